#pragma once
// A lexer turns one input (a file on disc or a blob in memory) into the token stream a reader
// consumes. The script format has two encodings behind this one interface: CTextLexer reads
// the text of data files, settings and saved games, CBinLexer the binary form that carries
// commands and lobby messages between machines. Both deliver tokens of the same kinds, so a
// persistent class reads either with one ReadMember switch.
//
// The process-wide keyword state lives in statics of CLexer: the case-insensitive keyword tree
// (word to id), the id-to-text lookup, and the dynamic keywords that rule databases register
// from id 1,122 upward in order of registration. The first lexer builds the tree from the fixed
// table (engine/foundation/keywords.h); the same data loaded in the same order gives the same
// dynamic ids on every machine, which the binary encoding relies on.

#include <type_traits>

#include "engine/foundation/array.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"
#include "engine/foundation/token.h"

class CFile;

// The keyword tree: keyword text to a heap-held id. Unlike a plain tree it owns its values.
class CTokenTreeContainer : public CTernary<int*>
{
public:
  ~CTokenTreeContainer() override;
  // Deletes every id held and empties the tree.
  void DeleteValues();
};

class CLexer
{
public:
  // Takes ownership of the input; a null input reads as empty.
  explicit CLexer(CFile* input);
  virtual ~CLexer();
  CLexer(CLexer const&) = delete;
  CLexer& operator=(CLexer const&) = delete;

  // Reads the next token into the current token: 1 when one was read, 0 at the end of the
  // input (the current token is then left as it was).
  virtual int GetTok() = 0;
  virtual bool IsBinary() const = 0;

  // GetTok, with the token Peek read ahead handed out here instead of through the virtual call.
  int Next()
  {
    if (m_bReadAhead)
    {
      m_bReadAhead = false;
      return m_nSavedResult;
    }
    return GetTok();
  }
  // GetTok and Next for a lexer known to be exactly of class L: the call goes straight to L's
  // GetTok. With L = CLexer they are the virtual call as ever.
  template <class L>
  int GetTokAs()
  {
    if constexpr (std::is_same_v<L, CLexer>)
      return GetTok();
    else
      return static_cast<L*>(this)->L::GetTok();
  }
  template <class L>
  int NextAs()
  {
    if (m_bReadAhead)
    {
      m_bReadAhead = false;
      return m_nSavedResult;
    }
    return GetTokAs<L>();
  }
  // The next token without consuming it; kind 19 at the end of the input. Repeated calls give
  // the same token; the next GetTok hands it out without reading.
  CToken* Peek()
  {
    if (!m_bReadAhead)
      ReadAhead();
    return &m_Current;
  }
  // Hands the token just taken with Next back, with the result Next gave, as if it had only
  // been peeked at: the lexer is then as Peek would have left it (kind 19 for a result of 0).
  // This lets a reader take a token and look at it, instead of peeking and then taking it.
  void PutBack(int result)
  {
    m_nSavedResult = result;
    if (result == 0)
      m_Current.SetKind(TOKEN_END);
    m_bReadAhead = true;
  }
  // The token read (or peeked) last.
  CToken* Tok() { return &m_Current; }
  CToken const* Tok() const { return &m_Current; }

  CString GetFileName() const;
  int LineNumber() const;

  // Set when the input held something no writer produces (binary input only: an unknown id,
  // a bad boolean, a payload cut off). The stream then ends; the reader reports it.
  bool HasInputError() const { return m_bInputError; }
  CString const& GetInputError() const { return m_InputError; }
  // Input delivered as read that was hardly meant so (a string cut off by the end of the file, a
  // number beyond the fixed-point range): each is logged once as a warning with the file and the
  // line, and kept. Reading goes on; a warning is no error.
  void Warn(CString const& what, int line);
  int GetWarningCount() const { return m_nWarnings; }
  // Every warning's text followed by a line feed, in order.
  CString const& GetWarnings() const { return m_Warnings; }

  // The kind of a character that forms a token by itself, 0 for any other character.
  static constexpr int isSingleCharTok(char c)
  {
    switch (c)
    {
    case '=': return TOKEN_EQUALS;
    case '"': return TOKEN_QUOTE;
    case '{': return TOKEN_OPEN_BRACE;
    case '}': return TOKEN_CLOSE_BRACE;
    case '(': return TOKEN_OPEN_PARENTHESIS;
    case ')': return TOKEN_CLOSE_PARENTHESIS;
    case ',': return TOKEN_COMMA;
    case '#':
    case '!':
    case ';': return TOKEN_COMMENT;
    default: return 0;
    }
  }
  // The kind of the current token's text taken as a word.
  int isMultiCharTok() const;

  // Builds the keyword tree the first time; clears the current token.
  void Init();

  // Enters the fixed keywords into the tree; returns the highest id plus one (1,122).
  static int InitTokens();
  // The id of a word, registering it as a new dynamic keyword when it is not known yet (in any
  // case). The first dynamic keyword gets 1,122, the next 1,123, and so on.
  static int AddDynamicToken(CString const& word);
  // The text of an id: a keyword, a dynamic keyword or a punctuation or layout kind; the empty
  // text for kinds without one and for ids not in use.
  static CString GetString(int id);
  // The same as a character string owned by the lookup (valid until the lookup is rebuilt).
  static char const* GetCharPtr(int id, int* length = nullptr);
  // The token of a kind that carries no payload (punctuation, layout, a keyword in use) with
  // the text GetString gives it; null for any other kind.
  static CToken const* GetPayloadFreeToken(int kind)
  {
    if (kind >= TOKEN_FIRST_KEYWORD && kind <= KEYWORD_LAST_FIXED)
      return &tokDescriptor[kind - TOKEN_FIRST_KEYWORD + 1];
    return GetOtherPayloadFreeToken(kind);
  }
  // True when the id names a token kind or keyword (fixed or dynamic) now in use.
  static bool IsKnownId(int id);
  static void RebuildLookup();
  // Frees the dynamic keywords and the tree (shut-down). A later lexer builds the tree again.
  static void DestroyTokens();

  static CTokenTreeContainer _TokenTree;
  static bool _bIsInitialised;
  static int _DesiredLookup;          // highest id in use plus one
  static CArray<CString> _LookUp;     // id to text
  static CArray<CToken*> _DynamicTokens; // in order of registration; owned
  // Changes whenever the keyword tree is built, extended or destroyed.
  static int _nKeywordGeneration;

protected:
  void ReportInputError(CString const& what);
  void ReadAhead()
  {
    m_nSavedResult = GetTok();
    if (m_nSavedResult == 0)
      m_Current.SetKind(TOKEN_END);
    m_bReadAhead = true;
  }
  static CToken const* GetOtherPayloadFreeToken(int kind);

  CFile* m_pInput;          // owned
  int m_nSavedResult;       // the result of the read Peek made ahead
  bool m_bReadAhead;        // Peek read a token GetTok has not handed out yet
  CToken m_Current;
  bool m_bInputError;
  CString m_InputError;
  int m_nWarnings = 0;
  CString m_Warnings;
};

#include "engine/foundation/binlexer.h"
#include "engine/foundation/textlexer.h"
