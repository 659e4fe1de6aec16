#pragma once
// CReader consumes the tokens of a lexer statement by statement (key, "=", value) and hands
// each key to an object's ReadMember switch (engine/foundation/persistent.h). It never stops at
// bad data: a key nobody knows is recorded as "Unexpected" and its value skipped, a value that
// does not convert as "Malformed" (the target keeps its value), each with the line it stood on;
// the errors accumulate over the whole pass and IsOk turns false with the first one.
//
// Values are converted from the value token: numbers with the token's conversions, fixed-point
// values from their text form (or, in the binary form, from their raw integer), and the small
// blocks of ids, points, vectors and blobs. The list templates read bare values or, through a
// factory, object blocks, up to the closing "}" or the end of the input.
//
// Whatever the input, reading keeps its place in the block structure: a block where a single
// value was expected is reported and skipped whole, an unknown key's value is skipped by
// counting braces, and binary input that no writer produces ends the stream with an error.
// Blocks read into records nest at most MAX_RECORD_DEPTH deep: a deeper one is refused and
// skipped by counting braces, so that no input makes reading recurse in proportion to its size,
// and a list drops the record that held it. Text input is also checked for its structure: an
// input that ends inside a block and a "}" that closes none are each reported once, with the
// file and the line, as warnings (the input is read as it stands).

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/foundation/array.h"
#include "engine/foundation/associativearray.h"
#include "engine/foundation/binlexer.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/id.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"
#include "engine/foundation/token.h"
#include "engine/foundation/vector.h"

class CBlob;
template <class T>
class CRef;

class CReaderErrorEntry
{
public:
  CReaderErrorEntry() : m_nLine(0) {}
  CReaderErrorEntry(CString const& kind, int line, CString const& token)
      : m_Kind(kind), m_nLine(line), m_Token(token)
  {
  }

  // kind, " token: ", the token text, ", near line: ", the line number.
  CString GetInfo() const;
  CString const& GetKind() const { return m_Kind; }
  int GetLine() const { return m_nLine; }
  CString const& GetToken() const { return m_Token; }

  bool operator==(CReaderErrorEntry const& other) const
  {
    return m_Kind == other.m_Kind && m_nLine == other.m_nLine && m_Token == other.m_Token;
  }

private:
  CString m_Kind;   // "Unexpected" or "Malformed"
  int32_t m_nLine;  // the lexer's line when reported
  CString m_Token;  // the offending token's text
};

// The plain values a single token converts to (CToken::ReadValue).
template <class T>
concept ReaderScalar = std::same_as<T, int> || std::same_as<T, unsigned int> || std::same_as<T, unsigned short> ||
                       std::same_as<T, unsigned char> || std::same_as<T, float> || std::same_as<T, bool>;

class CReader
{
public:
  // Takes ownership of the lexer.
  CReader(CLexer* lexer, CString const& name);
  CReader(CLexer* lexer, CValueAssociativeArray<CString, void const*> context, CString const& name);
  virtual ~CReader();
  CReader(CReader const&) = delete;
  CReader& operator=(CReader const&) = delete;

  // Starts over as a new reader of its lexer would, with this context and name: no statement
  // read, no error. For readers kept to read one short input after another; the lexer must
  // have been started over on its new input first.
  void Restart(CValueAssociativeArray<CString, void const*> const& context, CString const& name);

  // Reads one statement into the key, operator and value tokens. A statement whose "=" or
  // value is missing is reported "Malformed" and left incomplete (IsStatementComplete); a "}"
  // standing where the "=" belongs is not consumed, so the block around still ends there. A
  // block standing as the key or where the "=" belongs is reported and skipped whole.
  void ReadSimpleStatement();
  bool IsStatementComplete() const { return m_bStatementComplete; }
  // The loop of a block's statements in one step: false when the next token is "}" or the end
  // of the input (left unread, as IsAtListEnd leaves it), else ReadSimpleStatement and true.
  bool ReadListStatement();
  // The statements of a block handed to the object's ReadMember, up to and including the "}"
  // (or the end of the input): the loop of CPersistent::Read. A block deeper than
  // MAX_RECORD_DEPTH is refused instead: reported "Malformed", skipped, counted.
  void ReadMembers(CPersistent& object);
  static constexpr int MAX_RECORD_DEPTH = 64;
  // The record blocks being read around the current statement.
  int GetRecordDepth() const { return m_nDepth; }
  // The blocks refused as too deep so far.
  int GetRefusedBlockCount() const { return m_nRefusedBlocks; }
  // For a reading loop of its own: the block opened at the line has met the end of the input.
  // Text input only, once per reader: a warning with the file and the line.
  void NoteUnclosedBlock(int line);
  // A warning with the file and the current line (the lexer's Warn).
  void Warn(CString const& what);
  // One token from the lexer: 1, or 0 at the end of the input.
  int ReadToken()
  {
    if (m_pLexer == nullptr)
      return 0;
    KeepValue();
    int result = m_pLexer->Next();
    if (result == 0)
      NoteInputError();
    return result;
  }
  // The next token is "}" or the end of the input; nothing is consumed.
  bool IsAtListEnd();
  bool IsAtFileEnd();
  // The loop of a bare list in one step: false when the next token is "}" or the end of the
  // input (left unread, as IsAtListEnd leaves it), else that token is read (GetLast) and true.
  bool TakeListToken()
  {
    if (m_pLexer == nullptr)
      return false;
    KeepValue();
    int result = m_pLexer->Next();
    int kind = result == 0 ? static_cast<int>(TOKEN_END) : m_pLexer->Tok()->GetKind();
    if (kind != TOKEN_END && kind != TOKEN_CLOSE_BRACE)
      return true;
    m_pLexer->PutBack(result);
    if (kind == TOKEN_END)
      NoteInputError();
    return false;
  }
  // The lexer's current token (the one read or peeked last).
  CToken* GetLast();

  CToken const& GetKey() const { return m_Key; }
  CToken const& GetOperator() const { return m_Operator; }
  CToken& GetValue()
  {
    KeepValue();
    return m_Value;
  }
  // Whether the value is of the kind: a look that needs no copy of the value kept.
  bool ValueIs(int kind) const { return m_pValue->Match(kind); }

  // The object's own Read: the statements of its block up to and including the "}".
  void Read(CPersistent& object) { object.Read(*this); }

  // Conversions of the value token; a failure reports "Malformed" and the target keeps what
  // the conversion left in it. A block standing as the value is reported and skipped.
  template <ReaderScalar T>
  void Read(T& value)
  {
    if (m_pValue->Match(TOKEN_OPEN_BRACE)) [[unlikely]]
      SkipBlockValue();
    else if (!m_pValue->ReadValue(value)) [[unlikely]]
      ReportMalformed();
  }
  // Binary form: the raw value; text form: the fixed-point text.
  void Read(CFixedPoint& value)
  {
    CToken const& token = *m_pValue;
    if (m_bBinary) [[unlikely]]
    {
      uint32_t raw;
      if (!token.Match(TOKEN_OPEN_BRACE) && token.GetIntegerBits(raw)) [[likely]]
      {
        value.SetRaw(static_cast<int32_t>(raw));
        return;
      }
    }
    else if (!token.Match(TOKEN_OPEN_BRACE) && token.ReadWrittenValue(value)) [[likely]]
      return;
    ReadFixedPointApart(value);
  }
  // The text; without line feeds allowed, a text holding one is "Malformed" and becomes
  // "Unreadable String".
  void Read(CString& value, bool allowLineFeeds = true);
  // { id=... idtype=... } (also "type"; "machineid" is read and dropped).
  void Read(CID& id);
  // { x=... y=... }
  void Read(CPoint<float>& point);
  void Read(CPoint<int>& point);
  // { x y z } and { x y z w }
  void Read(CVector3<float>& vector);
  void Read(CVector4<float>& vector);
  // A block of strings holding Base64 text, decoded and appended to the blob.
  void Read(CBlob* blob);

  // Reads a statement, lets the factory create the object for its key and lets the object
  // read its block; *object is null when no object was read (the value is then skipped).
  template <class T>
  void ReadObject(T** object, CFactory& factory, CString unused = CString());

  // Skips the value of the current statement, a whole block included.
  void SkipToken();
  // "Unexpected" for the key token, then the value is skipped.
  void ReportUnexpected();
  // "Malformed" for the lexer's current token; nothing is skipped.
  void ReportMalformed();

  bool IsOk() const { return m_Errors.GetSize() == 0; }
  // The text ended inside a block, or a "}" that closes none stopped the reading: it was read
  // only as far as it went (a warning for data files, a damaged file where it must be whole).
  bool WasCutShort() const { return m_bUnclosedNoted || m_bStrayNoted; }
  // The errors reported so far: an object whose read added none was read whole.
  int GetErrorCount() const { return m_Errors.GetSize(); }
  // Every error's info followed by a line feed, in order (kept as errors arrive).
  CString const& GetErrors() const { return m_ErrorText; }
  // The part of GetErrors added since the last call: what a log line has not shown yet.
  CString TakeUnreportedErrors();
  CList<CReaderErrorEntry> const& GetErrorList() const { return m_Errors; }
  CString GetFileName() const;
  int GetLineNumber() const;
  CString const& GetName() const { return m_Name; }
  CValueAssociativeArray<CString, void const*>& GetContext() { return m_Context; }
  CLexer* GetLexer()
  {
    KeepValue();
    return m_pLexer;
  }
  bool IsBinary() const { return m_bBinary; }

  // Bare lists: until "}" or the end, one token per element converted as Read(T&) does; then
  // the "}". Fixed-point elements are read in their text form (binary: their raw value).
  template <class T>
  void Read(CArray<T>& array) { ReadUniform(array); }
  template <class T>
  void ReadUniform(CArray<T>& array);
  template <class T>
  void ReadUniform(CList<T>& list);
  // As ReadUniform, but each value overwrites the next existing element; values beyond the
  // array's size are read and dropped.
  void ReadUniformIntoArray(CArray<CFixedPoint>& array);

  // Lists of object blocks: until "}" or the end, a statement whose key the factory turns into
  // an object, which reads its block and is added; then the "}". T is a pointer type.
  template <class T>
  void Read(CArray<T>& array, CFactory& factory);
  template <class T>
  void Read(CList<T>& list, CFactory& factory);
  // Added under the object's GetName().
  template <class K, class T>
  void Read(CAssociativeArray<K, T>& array, CFactory& factory);
  // Added under the object's GetName(); the tree batches the inserts while the list is read.
  template <class T>
  void Read(CTernary<T>& tree, CFactory& factory);

  // An id block; the reference gets that id, no object, and this reader's name as session.
  template <class T>
  void Read(CRef<T>& reference)
  {
    CID id;
    Read(id);
    reference = CRef<T>(id, m_Name);
  }

  // The statements that follow in the block, when they are exactly the run as the binary
  // writer writes it (CBinLexer::TakeWrittenRun) and lie in the ready bytes: taken at once,
  // their values out as the lexer gives them, and the reader left as the statement loop and
  // Read leave it after reading them one by one. False, with nothing taken, for any other
  // input (the text form included), which the statement loop then reads the usual way. For a
  // ReadMember that knows what the writer puts after its key: a statement taken here spares
  // a pass of the loop. The values convert as Read converts them when the caller casts the
  // bits to its integer type, and a boolean is the value's truth. Inlined, as the lexer's
  // match is: the run is a constant of its ReadMember.
  [[gnu::always_inline]] bool TakeWrittenRun(CWrittenRun const& run, uint32_t* values)
  {
    // Only where the statement loop's quick path would take the statements: the first "=" is
    // kept already.
    if (m_nLexerClass != LEXER_BINARY || !m_Operator.Match(TOKEN_EQUALS))
      return false;
    CBinLexer& lexer = *static_cast<CBinLexer*>(m_pLexer);
    if (!lexer.TakeWrittenRun(m_Key, run, values))
      return false;
    // An id block's statement is used up, as Read(CID&) leaves it; any other value is the
    // lexer's current token, as the loop leaves it.
    if (run.GetLast().kind == TOKEN_OPEN_BRACE)
      ClearValue();
    else
      m_pValue = lexer.Tok();
    m_bStatementComplete = true;
    return true;
  }
  // A run of one id statement, the id made as Read(CID&) makes it; and a reference made from
  // it as Read makes one.
  [[gnu::always_inline]] bool TakeWrittenId(CWrittenRun const& run, CID& id)
  {
    uint32_t values[2];
    if (!TakeWrittenRun(run, values))
      return false;
    id = CID(values[1], values[0]);
    return true;
  }
  template <class T>
  [[gnu::always_inline]] bool TakeWrittenId(CWrittenRun const& run, CRef<T>& reference)
  {
    CID id;
    if (!TakeWrittenId(run, id))
      return false;
    reference = CRef<T>(id, m_Name);
    return true;
  }

  // Converts one bare list element; false when it does not convert.
  template <class T>
    requires ReaderScalar<T> || std::same_as<T, CString>
  bool ReadElement(CToken& token, T& value)
  {
    return token.ReadValue(value);
  }
  // Binary form: the raw value; text form: the fixed-point text.
  bool ReadElement(CToken& token, CFixedPoint& value)
  {
    if (m_bBinary) [[unlikely]]
    {
      uint32_t raw;
      if (token.GetIntegerBits(raw)) [[likely]]
      {
        value.SetRaw(static_cast<int32_t>(raw));
        return true;
      }
    }
    else if (token.ReadWrittenValue(value)) [[likely]]
      return true;
    return ReadElementApart(token, value);
  }

private:
  // The lexer's class when it is exactly one of the engine's two, whose GetTok the hot loops
  // then call directly.
  enum ELexerClass : uint8_t
  {
    LEXER_OTHER,
    LEXER_TEXT,
    LEXER_BINARY
  };
  static ELexerClass ClassOf(CLexer* lexer);

  // The loops shared by the list readers: each element read is handed to add.
  template <class T, class Add>
  void ReadUniformElements(Add add);
  template <class T, class Add>
  void ReadObjectElements(CFactory& factory, Add add);

  template <class U>
  static U* AsType(CPersistent* object);
  // The hot loops for a lexer of class L (see m_nLexerClass).
  template <class L>
  void ReadMembersWith(CPersistent& object);
  template <class L>
  CPersistent* NextListObjectWith(CFactory& factory);
  template <class L>
  void ReadIdMembersWith(uint32_t& number, uint32_t& type);
  // ReadSimpleStatement once its first token has been taken, and its rare endings.
  template <class L>
  void ReadStatementAfterKey(L& lexer);
  template <bool TAKE_END, class L = CLexer>
  bool NextListStatement();
  // The list's "}" or end, just taken, handed back unread.
  [[gnu::cold]] void EndList(int result);
  // The same for a block whose "}" is taken: a "}" stays taken, anything else is handed back
  // and taken again.
  void EndBlock(int result, int kind);
  [[gnu::cold]] void ReadStatementWithBlockKey();
  [[gnu::cold]] void ReadStatementWithoutEquals(int result, int kind);
  [[gnu::cold]] void ReadStatementWithoutValue();
  void AddError(char const* kind, CString const& token);
  // Read(CFixedPoint&) of a block or of the binary form.
  void ReadFixedPointApart(CFixedPoint& value);
  // A number read as the end of the fixed-point range: one warning with the file and line.
  [[gnu::cold]] void WarnClamped(CToken const& token);
  // ReadElement(CFixedPoint&) of the forms the quick conversions leave.
  [[gnu::noinline]] bool ReadElementApart(CToken& token, CFixedPoint& value);
  // Read(CString&) of a block, a long or shared text, or one where line feeds are refused.
  [[gnu::noinline]] void ReadStringApart(CString& value, bool allowLineFeeds);
  // A block where a single value belongs: reported and skipped; true when it was one.
  bool SkipBlockValue();
  // Skips to the "}" that closes a block whose "{" has been consumed.
  void SkipBlockRest();
  void ReadFixedBlockEnd();
  // The value opens a block (or nothing has been read yet: a file that is a bare list).
  bool OpensList();
  // After ReadSimpleStatement: a new object for the key through the factory, or null.
  CPersistent* CreateFromStatement(CFactory& factory);
  // The next object of a list of object blocks, its block unread: the statements' keys go to
  // the factory until it makes one for a block. Null once the list's "}" (or the end) is taken.
  CPersistent* NextListObject(CFactory& factory);
  template <class T>
  void ReadPointBlock(T& x, T& y);
  void ReadNumberBlock(float* values, int count);
  bool ExpectNumber(float& value);
  template <class T>
  bool ReadNumberInto(T& value);
  void NoteInputError();
  // How a block handed to ReadMembers began, for the structure checks of text input.
  enum EBlockStart : uint8_t
  {
    BLOCK_UNCHECKED,  // binary input, or a reading loop of its own
    BLOCK_OPENED,     // by a "{": it ends at its "}"
    BLOCK_INPUT       // nothing read yet: the input itself, which ends at its end
  };
  EBlockStart BlockStart();
  [[gnu::cold]] void CheckBlockEnd(EBlockStart start, int line);
  [[gnu::cold]] void RefuseDeepBlock();
  // A record of a list that held a refused block: logged and deleted.
  [[gnu::cold]] void DropRefusedRecord(CPersistent* record, int line);
  // The value as a token of the reader's own, before the lexer moves on or the value is
  // handed out.
  void KeepValue()
  {
    if (m_pValue != &m_Value)
    {
      m_Value = *m_pValue;
      m_pValue = &m_Value;
    }
  }
  void ClearValue()
  {
    m_Value.Clear();
    m_pValue = &m_Value;
  }

  CList<CReaderErrorEntry> m_Errors;
  CString m_ErrorText;               // GetErrors: every object that fails logs from it
  std::size_t m_nReportedLength = 0;  // the length of m_ErrorText once logged
  CLexer* m_pLexer;  // owned
  CToken m_Key;
  CToken m_Operator;
  CToken m_Value;
  // The statement's value: m_Value, or the lexer's current token for as long as the lexer has
  // not moved on since it read the value. Converting the value where the lexer has just
  // written it spares a copy that would have to wait for the lexer's stores; whatever moves
  // the lexer or hands the value out keeps it first.
  CToken* m_pValue = &m_Value;
  CString m_Name;
  CValueAssociativeArray<CString, void const*> m_Context;
  bool m_bStatementComplete;
  bool m_bInputErrorNoted;
  bool m_bBinary;  // the lexer's encoding, asked once: every fixed-point value needs it
  bool m_bUnclosedNoted = false;  // the structure warnings, once per reader
  bool m_bStrayNoted = false;
  int m_nDepth = 0;           // ReadMembers calls under way
  int m_nRefusedBlocks = 0;   // blocks refused as too deep
  ELexerClass m_nLexerClass;
};

// The object as a U, or null when it is none. A factory mostly makes exactly the class its
// list holds, which typeid settles at once; anything else takes dynamic_cast's search, so a
// factory tricked into making another class is still refused.
template <class U>
U* CReader::AsType(CPersistent* object)
{
  if constexpr (requires(CPersistent* p) { static_cast<U*>(p); })
  {
    if (typeid(*object) == typeid(U))
      return static_cast<U*>(object);
  }
  return dynamic_cast<U*>(object);
}

template <class T>
void CReader::ReadObject(T** object, CFactory& factory, CString)
{
  *object = nullptr;
  ReadSimpleStatement();
  if (!m_bStatementComplete)
    return;
  CPersistent* created = CreateFromStatement(factory);
  if (created == nullptr)
    return;
  T* typed = AsType<T>(created);
  if (typed == nullptr)
  {
    delete created;
    ReportMalformed();
    SkipToken();
    return;
  }
  *object = typed;
  Read(*typed);
}

template <class T, class Add>
void CReader::ReadUniformElements(Add add)
{
  if (!OpensList())
    return;
  while (TakeListToken())
  {
    CToken& token = *m_pLexer->Tok();
    if (token.Match(TOKEN_OPEN_BRACE))
    {
      ReportMalformed();
      SkipBlockRest();
      continue;
    }
    T value{};
    if (!ReadElement(token, value))
      ReportMalformed();
    add(value);
  }
  ReadToken();
}

template <class T>
void CReader::ReadUniform(CArray<T>& array)
{
  ReadUniformElements<T>([&array](T const& value) { array.Add(value); });
}

template <class T>
void CReader::ReadUniform(CList<T>& list)
{
  ReadUniformElements<T>([&list](T const& value) { list.Append(value); });
}

// Reads the statements up to and including the list's "}".
template <class T, class Add>
void CReader::ReadObjectElements(CFactory& factory, Add add)
{
  while (CPersistent* created = NextListObject(factory))
  {
    T typed = AsType<std::remove_pointer_t<T>>(created);
    if (typed == nullptr)
    {
      delete created;
      ReportMalformed();
      SkipToken();
      continue;
    }
    int const refused = m_nRefusedBlocks;
    int const line = GetLineNumber();
    created->Read(*this);
    if (m_nRefusedBlocks != refused) [[unlikely]]
    {
      DropRefusedRecord(created, line);
      continue;
    }
    add(typed);
  }
}

template <class T>
void CReader::Read(CArray<T>& array, CFactory& factory)
{
  if (!OpensList())
    return;
  ReadObjectElements<T>(factory, [&array](T typed) { array.Add(typed); });
}

template <class T>
void CReader::Read(CList<T>& list, CFactory& factory)
{
  if (!OpensList())
    return;
  ReadObjectElements<T>(factory, [&list](T typed) { list.Append(typed); });
}

template <class K, class T>
void CReader::Read(CAssociativeArray<K, T>& array, CFactory& factory)
{
  if (!OpensList())
    return;
  ReadObjectElements<T>(factory, [&array](T typed) { array.Add(typed->GetName(), typed); });
}

template <class T>
void CReader::Read(CTernary<T>& tree, CFactory& factory)
{
  if (!OpensList())
    return;
  tree.Lock();
  ReadObjectElements<T>(factory, [&tree](T typed) { tree.Add(typed->GetName(), typed); });
  tree.Unlock();
}
