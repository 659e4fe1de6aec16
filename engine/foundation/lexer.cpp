/*
 * Holds the keyword vocabulary that lexers share and the parts of a lexer that do not depend on
 * the encoding. The fixed table fills the tree on first need; later registrations append to the
 * dynamic array and raise _DesiredLookup, the exclusive upper bound of the ids. The id-to-text
 * array is not kept in step but refilled on the next lookup once its size differs from that bound.
 */
#include "engine/foundation/lexer.h"

#include <memory>

#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/system.h"

CTokenTreeContainer CLexer::_TokenTree;
bool CLexer::_bIsInitialised = false;
int CLexer::_DesiredLookup = 0;
CArray<CString> CLexer::_LookUp;
CArray<CToken*> CLexer::_DynamicTokens;
int CLexer::_nKeywordGeneration = 0;

namespace
{
// The ids are 16 bits wide on the wire.
constexpr int MAX_WIRE_ID = 65535;

// The lexer's own kinds that have a text, as the writer spells them.
constexpr CToken s_LexerTokens[] = {
    CToken(TOKEN_EQUALS, "="),          CToken(TOKEN_QUOTE, "\""),           CToken(TOKEN_OPEN_BRACE, "{"),
    CToken(TOKEN_CLOSE_BRACE, "}"),     CToken(TOKEN_OPEN_PARENTHESIS, "("), CToken(TOKEN_CLOSE_PARENTHESIS, ")"),
    CToken(TOKEN_COMMENT, "#"),         CToken(TOKEN_COMMA, ","),            CToken(TOKEN_NEWLINE, "\n"),
    CToken(TOKEN_INDENT, "    "),       CToken(TOKEN_BLANK, " "),
};
// The end of the input has no text.
constexpr CToken s_EndToken(TOKEN_END, "");

// The payload-free tokens below the first keyword by kind; null for the kinds with a payload
// and the unused ones.
struct SLexerKinds
{
  CToken const* byKind[TOKEN_FIRST_KEYWORD];
  constexpr SLexerKinds() : byKind{}
  {
    for (CToken const& token : s_LexerTokens)
      byKind[token.GetKind()] = &token;
    byKind[TOKEN_END] = &s_EndToken;
    // KW_id lies below TOKEN_FIRST_KEYWORD, yet its text is entry 0 of the fixed table. Keywords
    // from TOKEN_FIRST_KEYWORD on begin at entry 1, hence the + 1 in GetPayloadFreeToken.
    byKind[KW_id] = &tokDescriptor[0];
  }
};
// Filled at compile time, so the table is ready for static initialisers of other units that ask
// for a token.
constinit const SLexerKinds s_LexerKinds;

// Builds the fixed tree once, under the lexer's named lock.
void BuildKeywordTree()
{
  if (CLexer::_bIsInitialised)
    return;
  CLexer::_DesiredLookup = 0;
  std::unique_ptr<TMutex> mutex(CSystem::AccessInstance()->CreateMutexA("KELDANE_LEXER_MUTEX"));
  if (mutex)
    mutex->Acquire();
  CLexer::InitTokens();
  if (mutex)
    mutex->Release();
}
} // namespace

CTokenTreeContainer::~CTokenTreeContainer()
{
  DeleteValues();
}

void CTokenTreeContainer::DeleteValues()
{
  // The ids must go while the tree still reaches them; RemoveAll comes second.
  ForEach([](int* id) { delete id; });
  RemoveAll();
}

CLexer::CLexer(CFile* input)
    : m_pInput(input), m_nSavedResult(0), m_bReadAhead(false), m_bInputError(false)
{
}

CLexer::~CLexer()
{
  delete m_pInput;
}

void CLexer::Init()
{
  BuildKeywordTree();
  m_Current.Clear();
}

CString CLexer::GetFileName() const
{
  return m_pInput != nullptr ? m_pInput->GetFileName() : CString();
}

int CLexer::LineNumber() const
{
  return m_pInput != nullptr ? m_pInput->GetLineNo() : 0;
}

void CLexer::ReportInputError(CString const& what)
{
  // Only the first error is kept and logged, so GetInputError names the cause and not its
  // after-effects.
  if (m_bInputError)
    return;
  m_bInputError = true;
  m_InputError = what;
  Log(__FILE__, __LINE__, KeldaneError.GetKey())
      << "Bad binary input: " << what << " in file: \"" << GetFileName() << "\"." << std::endl;
}

void CLexer::Warn(CString const& what, int line)
{
  CString const text = what + " in " + GetFileName() + " # " + CString(line);
  ++m_nWarnings;
  m_Warnings += text;
  m_Warnings += CString("\n");
  Log(__FILE__, __LINE__, KeldaneError.GetKey()) << "Warning: " << text << std::endl;
}

// The first character decides before the tree is asked: "12abc" and "-x" are numbers, and a
// keyword starting with a digit would not be found. The last loop matters for text that starts
// otherwise: ".5" has only digits, dots and minus signs and is a number, "a.5" (if no keyword) a
// string. Empty text skips both tests and ends as a number.
int CLexer::isMultiCharTok() const
{
  char const* text = m_Current.GetString();
  if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-')
    return TOKEN_NUMBER;
  if (text[0] != 0)
  {
    if (int* id = _TokenTree.Get(text))
      return *id;
  }
  for (char const* p = text; *p != 0; ++p)
    if (!((*p >= '0' && *p <= '9') || *p == '-' || *p == '.'))
      return TOKEN_STRING;
  return TOKEN_NUMBER;
}

int CLexer::InitTokens()
{
  _TokenTree.Lock();
  int highest = 0;
  for (int i = 0; i < KEYWORD_COUNT; ++i)
  {
    CToken const& entry = tokDescriptor[i];
    // The empty keyword (194) is never a word of any input, so it stays out of the tree.
    if (entry.GetLength() > 0)
      _TokenTree.Add(CString(entry.GetString(), entry.GetLength()), new int(entry.GetKind()));
    if (entry.GetKind() > highest)
      highest = entry.GetKind();
  }
  _TokenTree.Unlock();
  ++_nKeywordGeneration;
  _bIsInitialised = true;
  _DesiredLookup = highest + 1;
  return _DesiredLookup;
}

int CLexer::AddDynamicToken(CString const& word)
{
  // Registering before any lexer exists must still find the fixed keywords.
  BuildKeywordTree();
  if (_TokenTree.GetRoot() != nullptr && !word.IsEmpty())
  {
    // A word already known, fixed or dynamic, keeps its id. Empty words are not looked up, so each
    // such call takes a new id that has no entry in the tree.
    if (int* id = _TokenTree.Get(word.GetCharPtr()))
      return *id;
  }
  int highest = 0;
  for (int i = 0; i < KEYWORD_COUNT; ++i)
    if (tokDescriptor[i].GetKind() > highest)
      highest = tokDescriptor[i].GetKind();
  // The array size numbers the newcomer, so this must run before the Add below: with a highest
  // fixed id of 1121, an empty array gives 1122 and two earlier words give 1124.
  int id = highest + _DynamicTokens.GetSize() + 1;
  if (id > MAX_WIRE_ID)
    Log(__FILE__, __LINE__, KeldaneError.GetKey())
        << "Dynamic keyword " << word << " gets id " << id << ", beyond the 16 bits of the binary encoding."
        << std::endl;
  CToken* token = new CToken(id, word);
  _DynamicTokens.Add(token);
  if (token->GetLength() > 0)
    _TokenTree.Add(CString(token->GetString(), token->GetLength()), new int(id));
  _DesiredLookup = id + 1;
  ++_nKeywordGeneration;
  return id;
}

void CLexer::RebuildLookup()
{
  _LookUp.RemoveAll();
  _LookUp.SetSize(_DesiredLookup);
  auto put = [](int id, CString const& text) {
    if (id >= 0 && id < _LookUp.GetSize())
      _LookUp[id] = text;
  };
  for (int i = 0; i < KEYWORD_COUNT; ++i)
    put(tokDescriptor[i].GetKind(), CString(tokDescriptor[i].GetString(), tokDescriptor[i].GetLength()));
  for (CToken* token : _DynamicTokens)
    put(token->GetKind(), CString(token->GetString(), token->GetLength()));
  for (CToken const& token : s_LexerTokens)
    put(token.GetKind(), CString(token.GetString(), token.GetLength()));
}

CToken const* CLexer::GetOtherPayloadFreeToken(int kind)
{
  if (kind >= 0 && kind < TOKEN_FIRST_KEYWORD)
    return s_LexerKinds.byKind[kind];
  int dynamic = kind - KEYWORD_LAST_FIXED - 1;
  // DestroyTokens clears the flag but leaves _DesiredLookup as it was, so the bound counts only
  // together with the flag.
  if (dynamic >= 0 && _bIsInitialised && kind < _DesiredLookup && dynamic < _DynamicTokens.GetSize())
    return _DynamicTokens[dynamic];
  return nullptr;
}

namespace
{
void EnsureLookup()
{
  // The build sets _DesiredLookup, so it has to come before the size comparison. One new word
  // moves the bound from 1122 to 1123 and thereby forces a refill.
  if (!CLexer::_bIsInitialised)
    BuildKeywordTree();
  if (CLexer::_LookUp.GetSize() != CLexer::_DesiredLookup)
    CLexer::RebuildLookup();
}
} // namespace

CString CLexer::GetString(int id)
{
  EnsureLookup();
  if (id < 0 || id >= _LookUp.GetSize())
    return CString();
  return _LookUp[id];
}

char const* CLexer::GetCharPtr(int id, int* length)
{
  EnsureLookup();
  if (id < 0 || id >= _LookUp.GetSize())
  {
    if (length != nullptr)
      *length = 0;
    return "";
  }
  CString const& text = _LookUp[id];
  if (length != nullptr)
    *length = text.GetSize();
  return text.GetCharPtr();
}

bool CLexer::IsKnownId(int id)
{
  switch (id)
  {
  case TOKEN_EQUALS:
  case TOKEN_QUOTE:
  case TOKEN_OPEN_BRACE:
  case TOKEN_CLOSE_BRACE:
  case TOKEN_OPEN_PARENTHESIS:
  case TOKEN_CLOSE_PARENTHESIS:
  case TOKEN_COMMA:
  case TOKEN_COMMENT:
  case KW_id:
  case TOKEN_NUMBER:
  case TOKEN_FLOAT:
  case TOKEN_BOOL:
  case TOKEN_STRING:
  case TOKEN_NEWLINE:
  case TOKEN_INDENT:
  case TOKEN_BLANK:
  case TOKEN_END:
  case TOKEN_UNSIGNED:
    return true;
  default:
    if (!_bIsInitialised)
      BuildKeywordTree();
    // Needs the bound of a built tree: 1122 is unknown until a first dynamic keyword is
    // registered.
    return id >= TOKEN_FIRST_KEYWORD && id < _DesiredLookup;
  }
}

void CLexer::DestroyTokens()
{
  for (CToken* token : _DynamicTokens)
    delete token;
  // Emptying the array also restarts the numbering, since new ids count from its size.
  _DynamicTokens.RemoveAll();
  _TokenTree.DeleteValues();
  ++_nKeywordGeneration;
  _bIsInitialised = false;
}
