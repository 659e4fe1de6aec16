#include "engine/foundation/reader.h"

#include <cstring>
#include <exception>
#include <utility>

#include "engine/foundation/blob.h"

CString CReaderErrorEntry::GetInfo() const
{
  return m_Kind + CString(" token: ") + m_Token + CString(", near line: ") + CString(m_nLine);
}

CReader::ELexerClass CReader::ClassOf(CLexer* lexer)
{
  if (lexer == nullptr)
    return LEXER_OTHER;
  // The binary lexer first: a reader is made for every command read, far more often than
  // for a text file, and a type that matches is told by its name's address alone.
  if (typeid(*lexer) == typeid(CBinLexer))
    return LEXER_BINARY;
  return typeid(*lexer) == typeid(CTextLexer) ? LEXER_TEXT : LEXER_OTHER;
}

CReader::CReader(CLexer* lexer, CString const& name)
    : m_pLexer(lexer), m_Name(name), m_bStatementComplete(false), m_bInputErrorNoted(false),
      m_bBinary(lexer != nullptr && lexer->IsBinary()),
      m_nLexerClass(ClassOf(lexer))
{
}

CReader::CReader(CLexer* lexer, CValueAssociativeArray<CString, void const*> context, CString const& name)
    : m_pLexer(lexer), m_Name(name), m_Context(std::move(context)), m_bStatementComplete(false),
      m_bInputErrorNoted(false), m_bBinary(lexer != nullptr && lexer->IsBinary()),
      m_nLexerClass(ClassOf(lexer))
{
}

CReader::~CReader()
{
  delete m_pLexer;
}

void CReader::Restart(CValueAssociativeArray<CString, void const*> const& context, CString const& name)
{
  // What is empty already is left as it is: a kept reader restarts for every order.
  m_Errors.RemoveAll();
  if (!m_ErrorText.IsEmpty())
    m_ErrorText = CString();
  m_nReportedLength = 0;
  m_Key.Clear();
  m_Operator.Clear();
  ClearValue();
  // Nearly always the name it had: a kept reader reads one session's orders.
  if (m_Name != name)
    m_Name = name;
  if (m_Context.GetSize() != 0 || context.GetSize() != 0)
    m_Context = context;
  m_bStatementComplete = false;
  m_bInputErrorNoted = false;
  m_bUnclosedNoted = false;
  m_bStrayNoted = false;
  m_nDepth = 0;
  m_nRefusedBlocks = 0;
}

void CReader::NoteInputError()
{
  // Input the lexer refused ends the stream; the reader must not be ok afterwards.
  if (!m_bInputErrorNoted && m_pLexer->HasInputError())
  {
    m_bInputErrorNoted = true;
    AddError("Malformed", m_pLexer->GetInputError());
  }
}

bool CReader::IsAtListEnd()
{
  if (m_pLexer == nullptr)
    return true;
  KeepValue();
  CToken* next = m_pLexer->Peek();
  if (next->Match(TOKEN_END))
  {
    NoteInputError();
    return true;
  }
  return next->Match(TOKEN_CLOSE_BRACE);
}

bool CReader::IsAtFileEnd()
{
  if (m_pLexer == nullptr)
    return true;
  KeepValue();
  return m_pLexer->Peek()->Match(TOKEN_END);
}

CToken* CReader::GetLast()
{
  // The token handed out may be the value itself, and writable.
  KeepValue();
  return m_pLexer->Tok();
}

// The hot path of a statement once its key has been taken from the lexer: everything that
// is not key "=" value goes to the functions after it, which leave the statement incomplete.
template <class L>
inline void CReader::ReadStatementAfterKey(L& lexer)
{
  CToken& current = *lexer.Tok();
  bool blockKey = current.Match(TOKEN_OPEN_BRACE);
  m_Key = current;
  if (blockKey) [[unlikely]]
  {
    ReadStatementWithBlockKey();
    return;
  }
  // The operator is taken rather than peeked at; what must stay unread is handed back. The
  // key has just been taken, so nothing is read ahead and GetTok reads the next token.
  int result = lexer.template GetTokAs<L>();
  // A read that found the end leaves the key as the current token.
  if (result == 0 || !current.Match(TOKEN_EQUALS)) [[unlikely]]
  {
    ReadStatementWithoutEquals(result, result == 0 ? static_cast<int>(TOKEN_END) : current.GetKind());
    return;
  }
  // Every "=" token is the same; only the first one is copied.
  if (!m_Operator.Match(TOKEN_EQUALS)) [[unlikely]]
    m_Operator = current;
  if (lexer.template GetTokAs<L>() == 0) [[unlikely]]
  {
    ReadStatementWithoutValue();
    return;
  }
  m_pValue = &current;
  m_bStatementComplete = true;
}

void CReader::ReadSimpleStatement()
{
  m_bStatementComplete = false;
  if (m_pLexer == nullptr)
    return;
  KeepValue();
  if (m_nLexerClass == LEXER_BINARY)
  {
    // The common statement in one step, as the list loops take it (a command's own keyword,
    // "=" and "{"); the "=" is kept as reading it token by token keeps it.
    CBinLexer& lexer = *static_cast<CBinLexer*>(m_pLexer);
    int taken = lexer.TakeStatement(m_Key);
    if (taken >= 0 && !m_Operator.Match(TOKEN_EQUALS))
      CBinLexer::ShareEquals(m_Operator);
    if (taken > 0) [[likely]]
    {
      m_pValue = lexer.Tok();
      m_bStatementComplete = true;
      return;
    }
    if (taken == 0)
    {
      ReadStatementWithoutValue();
      return;
    }
  }
  if (m_pLexer->Next() == 0)
  {
    // As a peek at the end leaves it.
    m_pLexer->Tok()->SetKind(TOKEN_END);
    NoteInputError();
    return;
  }
  ReadStatementAfterKey(*m_pLexer);
}

// ReadListStatement, inlined into the loops of this file. A loop that goes on to take the
// list's "}" anyway has it taken here instead of handed back.
template <bool TAKE_END, class L>
[[gnu::always_inline]] inline bool CReader::NextListStatement()
{
  L* lexer = static_cast<L*>(m_pLexer);
  if (lexer == nullptr) [[unlikely]]
    return false;
  if constexpr (std::is_same_v<L, CBinLexer> || std::is_same_v<L, CTextLexer>)
  {
    // The common statement in one step; the first "=" is kept the general way.
    if (m_Operator.Match(TOKEN_EQUALS)) [[likely]]
    {
      int taken = lexer->TakeStatement(m_Key);
      if (taken > 0) [[likely]]
      {
        m_pValue = lexer->Tok();
        m_bStatementComplete = true;
        return true;
      }
      if (taken == 0)
      {
        ReadStatementWithoutValue();
        return true;
      }
    }
  }
  // The value before is replaced, cleared or, at the end of the list, used up: it needs no
  // keeping.
  int result = lexer->template NextAs<L>();
  int kind = lexer->Tok()->GetKind();
  if (result == 0 || kind == TOKEN_CLOSE_BRACE || kind == TOKEN_END) [[unlikely]]
  {
    // The list ends here; the token stays unread, as IsAtListEnd leaves it.
    if (TAKE_END)
      EndBlock(result, kind);
    else
      EndList(result);
    return false;
  }
  ReadStatementAfterKey(*lexer);
  return true;
}

void CReader::EndList(int result)
{
  // The statements of the list are done with, and so is the last value.
  ClearValue();
  m_pLexer->PutBack(result);
  if (m_pLexer->Tok()->Match(TOKEN_END))
    NoteInputError();
}

void CReader::EndBlock(int result, int kind)
{
  // A "}" taken is where EndList and ReadToken would leave the lexer.
  ClearValue();
  if (result != 0 && kind == TOKEN_CLOSE_BRACE)
    return;
  EndList(result);
  ReadToken();
}

bool CReader::ReadListStatement()
{
  return NextListStatement<false>();
}

template <class L>
void CReader::ReadMembersWith(CPersistent& object)
{
  while (NextListStatement<true, L>())
  {
    // A statement without "=" or value has been reported; its key reads nothing.
    if (m_bStatementComplete)
      object.ReadMember(*this, m_Key.GetKind());
  }
}

void CReader::ReadMembers(CPersistent& object)
{
  if (m_nDepth >= MAX_RECORD_DEPTH) [[unlikely]]
  {
    RefuseDeepBlock();
    return;
  }
  EBlockStart const start = m_nLexerClass == LEXER_BINARY ? BLOCK_UNCHECKED : BlockStart();
  int const line = start == BLOCK_UNCHECKED ? 0 : GetLineNumber();
  struct Level
  {
    int& depth;
    explicit Level(int& d) : depth(d) { ++depth; }
    ~Level() { --depth; }
    Level(Level const&) = delete;
    Level& operator=(Level const&) = delete;
  } const level(m_nDepth);
  switch (m_nLexerClass)
  {
  case LEXER_TEXT: ReadMembersWith<CTextLexer>(object); break;
  case LEXER_BINARY: ReadMembersWith<CBinLexer>(object); break;
  default: ReadMembersWith<CLexer>(object); break;
  }
  if (start != BLOCK_UNCHECKED)
    CheckBlockEnd(start, line);
}

CReader::EBlockStart CReader::BlockStart()
{
  if (m_pLexer == nullptr)
    return BLOCK_UNCHECKED;
  CToken const* current = m_pLexer->Tok();
  if (m_pValue->Match(TOKEN_OPEN_BRACE) || current->Match(TOKEN_OPEN_BRACE))
    return BLOCK_OPENED;
  if (m_pValue->Match(TOKEN_NONE) && current->Match(TOKEN_NONE))
    return BLOCK_INPUT;
  return BLOCK_UNCHECKED;
}

void CReader::CheckBlockEnd(EBlockStart start, int line)
{
  // The statement loop leaves the block's "}" taken, or the end of the input.
  bool const closed = m_pLexer->Tok()->Match(TOKEN_CLOSE_BRACE);
  if (start == BLOCK_OPENED && !closed)
    NoteUnclosedBlock(line);
  else if (start == BLOCK_INPUT && closed && !m_bStrayNoted)
  {
    m_bStrayNoted = true;
    Warn("A \"}\" closes no block; the file is read no further");
  }
}

void CReader::NoteUnclosedBlock(int line)
{
  if (m_bUnclosedNoted || m_pLexer == nullptr || m_bBinary)
    return;
  m_bUnclosedNoted = true;
  m_pLexer->Warn("The file ends inside the block opened here; it is read as far as it goes", line);
}

void CReader::Warn(CString const& what)
{
  if (m_pLexer != nullptr)
    m_pLexer->Warn(what, GetLineNumber());
}

void CReader::RefuseDeepBlock()
{
  ++m_nRefusedBlocks;
  AddError("Malformed", CString("a block nested deeper than ") + CString(MAX_RECORD_DEPTH) + " levels");
  // Skipped by counting braces: what it holds is never read into records.
  if (m_pValue->Match(TOKEN_OPEN_BRACE))
    SkipToken();
  else if (m_pLexer != nullptr && m_pLexer->Tok()->Match(TOKEN_OPEN_BRACE))
    SkipBlockRest();
}

void CReader::DropRefusedRecord(CPersistent* record, int line)
{
  delete record;
  if (m_pLexer != nullptr)
    m_pLexer->Warn("A record holding a block nested too deep is dropped", line);
}

void CReader::ReadStatementWithBlockKey()
{
  m_bStatementComplete = false;
  // A block cannot be a key: it is skipped whole, so the statements after it keep their place.
  ClearValue();
  ReportMalformed();
  SkipBlockRest();
}

void CReader::ReadStatementWithoutEquals(int result, int kind)
{
  m_bStatementComplete = false;
  if (kind == TOKEN_END)
  {
    m_pLexer->PutBack(result);
    NoteInputError();
    ClearValue();
    AddError("Malformed", CString(m_Key.GetString(), m_Key.GetLength()));
    return;
  }
  // The key stands without "="; the intruder is consumed unless it closes the block, and a
  // block standing there is skipped whole.
  ClearValue();
  ReportMalformed();
  if (kind == TOKEN_CLOSE_BRACE)
    m_pLexer->PutBack(result);
  else if (kind == TOKEN_OPEN_BRACE)
    SkipBlockRest();
}

void CReader::ReadStatementWithoutValue()
{
  m_bStatementComplete = false;
  NoteInputError();
  ClearValue();
  AddError("Malformed", CString(m_Key.GetString(), m_Key.GetLength()));
}

void CReader::AddError(char const* kind, CString const& token)
{
  m_Errors.Append(CReaderErrorEntry(kind, GetLineNumber(), token));
  m_ErrorText += m_Errors.GetTailData().GetInfo();
  m_ErrorText += CString("\n");
}

void CReader::ReportUnexpected()
{
  AddError("Unexpected", CString(m_Key.GetString(), m_Key.GetLength()));
  SkipToken();
}

void CReader::ReportMalformed()
{
  CToken const* current = m_pLexer != nullptr ? m_pLexer->Tok() : &m_Value;
  AddError("Malformed", CString(current->GetString(), current->GetLength()));
}

void CReader::SkipBlockRest()
{
  // Counting braces keeps the place whatever the block holds (bare values included).
  int depth = 1;
  while (depth > 0 && ReadToken() != 0)
  {
    int kind = m_pLexer->Tok()->GetKind();
    if (kind == TOKEN_OPEN_BRACE)
      ++depth;
    else if (kind == TOKEN_CLOSE_BRACE)
      --depth;
  }
}

void CReader::SkipToken()
{
  if (!m_pValue->Match(TOKEN_OPEN_BRACE))
    return;
  // The block is skipped once; a second call for the same statement finds nothing to skip.
  ClearValue();
  SkipBlockRest();
}

bool CReader::SkipBlockValue()
{
  if (!m_pValue->Match(TOKEN_OPEN_BRACE))
    return false;
  ReportMalformed();
  SkipToken();
  return true;
}

bool CReader::OpensList()
{
  if (m_pValue->Match(TOKEN_OPEN_BRACE))
  {
    // The block is being read now; the statement's value is used up.
    ClearValue();
    return true;
  }
  if (m_pLexer == nullptr)
    return false;
  CToken const* current = m_pLexer->Tok();
  if (current->Match(TOKEN_OPEN_BRACE))
    return true;
  // Nothing read yet: the file itself is the list.
  if (current->Match(TOKEN_NONE) && m_pValue->Match(TOKEN_NONE))
    return true;
  ReportMalformed();
  return false;
}

CString CReader::TakeUnreportedErrors()
{
  std::string const& text = m_ErrorText.GetStdString();
  std::size_t const from = m_nReportedLength < text.size() ? m_nReportedLength : text.size();
  m_nReportedLength = text.size();
  return CString(text.data() + from, static_cast<int>(text.size() - from));
}

CString CReader::GetFileName() const
{
  return m_pLexer != nullptr ? m_pLexer->GetFileName() : CString();
}

int CReader::GetLineNumber() const
{
  return m_pLexer != nullptr ? m_pLexer->LineNumber() : 0;
}

void CReader::ReadFixedPointApart(CFixedPoint& value)
{
  if (SkipBlockValue())
    return;
  if (IsBinary())
  {
    int raw = value.GetRaw();
    if (!m_pValue->ReadValue(raw))
      ReportMalformed();
    value.SetRaw(raw);
    return;
  }
  // The conversion may rewrite the text, which is then the reader's own.
  KeepValue();
  bool clamped = false;
  if (!m_Value.ReadValue(value, clamped))
    ReportMalformed();
  else if (clamped)
    WarnClamped(m_Value);
}

void CReader::WarnClamped(CToken const& token)
{
  if (m_pLexer != nullptr)
    m_pLexer->Warn(CString("The number ") + CString(token.GetString(), token.GetLength()) +
                       " is beyond the fixed-point range and reads as its nearest end",
                   GetLineNumber());
}

void CReader::Read(CString& value, bool allowLineFeeds)
{
  CToken const& token = *m_pValue;
  if (allowLineFeeds && !token.Match(TOKEN_OPEN_BRACE) && token.ReadShortValue(value)) [[likely]]
    return;
  ReadStringApart(value, allowLineFeeds);
}

void CReader::ReadStringApart(CString& value, bool allowLineFeeds)
{
  if (SkipBlockValue())
    return;
  CToken const& token = *m_pValue;
  if (!allowLineFeeds && std::memchr(token.GetString(), '\n', static_cast<size_t>(token.GetLength())) != nullptr)
  {
    ReportMalformed();
    value = "Unreadable String";
    return;
  }
  value.Assign(token.GetString(), token.GetLength());
}

bool CReader::ReadElementApart(CToken& token, CFixedPoint& value)
{
  // The binary form carries fixed-point values as their raw integer everywhere, lists
  // included, so that they cross the wire exactly.
  if (IsBinary())
  {
    int raw = value.GetRaw();
    if (!token.ReadValue(raw))
      return false;
    value.SetRaw(raw);
    return true;
  }
  bool clamped = false;
  if (!token.ReadValue(value, clamped))
    return false;
  if (clamped)
    WarnClamped(token);
  return true;
}

void CReader::ReadUniformIntoArray(CArray<CFixedPoint>& array)
{
  if (!OpensList())
    return;
  int index = 0;
  while (TakeListToken())
  {
    CToken& token = *m_pLexer->Tok();
    if (token.Match(TOKEN_OPEN_BRACE))
    {
      ReportMalformed();
      SkipBlockRest();
      continue;
    }
    CFixedPoint value = index < array.GetSize() ? array[index] : CFixedPoint();
    if (!ReadElement(token, value))
      ReportMalformed();
    else if (index < array.GetSize())
      array[index] = value;
    ++index;
  }
  ReadToken();
}

void CReader::Read(CID& id)
{
  if (!m_pValue->Match(TOKEN_OPEN_BRACE))
  {
    ReportMalformed();
    return;
  }
  ClearValue();
  uint32_t number = id.GetNumber();
  uint32_t type = id.GetType();
  switch (m_nLexerClass)
  {
  case LEXER_TEXT: ReadIdMembersWith<CTextLexer>(number, type); break;
  case LEXER_BINARY:
    // The block as the writer writes it, in one step; the statement loop reads it otherwise.
    // The statement holding the block is complete, as the loop would leave it.
    if (!m_Operator.Match(TOKEN_EQUALS) || !static_cast<CBinLexer*>(m_pLexer)->TakeIdBlock(m_Key, number, type))
      ReadIdMembersWith<CBinLexer>(number, type);
    break;
  default: ReadIdMembersWith<CLexer>(number, type); break;
  }
  id = CID(type, number);
}

template <class L>
void CReader::ReadIdMembersWith(uint32_t& number, uint32_t& type)
{
  while (NextListStatement<true, L>())
  {
    if (!m_bStatementComplete)
      continue;
    if (SkipBlockValue())
      continue;
    switch (m_Key.GetKind())
    {
    case KW_id:
    {
      int value = static_cast<int>(number);
      if (!m_pValue->ReadValue(value))
        ReportMalformed();
      number = static_cast<uint32_t>(value);
      break;
    }
    case KW_idtype:
    case KW_type:
    {
      unsigned short value = static_cast<unsigned short>(type);
      if (!m_pValue->ReadValue(value))
        ReportMalformed();
      type = value;
      break;
    }
    case KW_machineid:
    {
      unsigned short dropped = 0;
      if (!m_pValue->ReadValue(dropped))
        ReportMalformed();
      break;
    }
    default:
      ReportMalformed();
      break;
    }
  }
}

template <class T>
bool CReader::ReadNumberInto(T& value)
{
  CToken& token = *m_pLexer->Tok();
  // Numbers come as kind 12 from text and as 12 or 13 from the binary form, whose floats
  // must read back as they were written.
  if (!token.Match(TOKEN_NUMBER) && !token.Match(TOKEN_FLOAT))
    return false;
  return token.ReadValue(value);
}

template <class T>
void CReader::ReadPointBlock(T& x, T& y)
{
  if (!m_pValue->Match(TOKEN_OPEN_BRACE) && !m_pLexer->Tok()->Match(TOKEN_OPEN_BRACE))
  {
    ReportMalformed();
    return;
  }
  ClearValue();
  // x = number y = number, in this order; each check that fails is reported and reading
  // goes on. A "}" met early ends the block; a nested block is skipped.
  int const expected[] = {KW_x, TOKEN_EQUALS, TOKEN_NUMBER, KW_y, TOKEN_EQUALS, TOKEN_NUMBER};
  for (int step = 0; step < 6; ++step)
  {
    if (ReadToken() == 0)
      return;
    CToken& token = *m_pLexer->Tok();
    if (token.Match(TOKEN_CLOSE_BRACE))
    {
      ReportMalformed();
      return;
    }
    if (token.Match(TOKEN_OPEN_BRACE))
    {
      ReportMalformed();
      SkipBlockRest();
      continue;
    }
    if (expected[step] == TOKEN_NUMBER)
    {
      if (!ReadNumberInto(step == 2 ? x : y))
        ReportMalformed();
    }
    else if (!token.Match(expected[step]))
      ReportMalformed();
  }
  ReadFixedBlockEnd();
}

// After the last value of a fixed-size block: its "}", or extra content reported and skipped.
void CReader::ReadFixedBlockEnd()
{
  if (ReadToken() == 0)
    return;
  if (!m_pLexer->Tok()->Match(TOKEN_CLOSE_BRACE))
  {
    ReportMalformed();
    if (m_pLexer->Tok()->Match(TOKEN_OPEN_BRACE))
      SkipBlockRest();
    SkipBlockRest();
  }
}

void CReader::Read(CPoint<float>& point)
{
  ReadPointBlock(point.x, point.y);
}

void CReader::Read(CPoint<int>& point)
{
  ReadPointBlock(point.x, point.y);
}

void CReader::ReadNumberBlock(float* values, int count)
{
  if (!m_pValue->Match(TOKEN_OPEN_BRACE) && !m_pLexer->Tok()->Match(TOKEN_OPEN_BRACE))
  {
    ReportMalformed();
    return;
  }
  ClearValue();
  for (int i = 0; i < count; ++i)
  {
    if (ReadToken() == 0)
      return;
    CToken& token = *m_pLexer->Tok();
    if (token.Match(TOKEN_CLOSE_BRACE))
    {
      ReportMalformed();
      return;
    }
    if (token.Match(TOKEN_OPEN_BRACE))
    {
      ReportMalformed();
      SkipBlockRest();
      continue;
    }
    if (!ReadNumberInto(values[i]))
      ReportMalformed();
  }
  ReadFixedBlockEnd();
}

void CReader::Read(CVector3<float>& vector)
{
  float values[3] = {vector.x, vector.y, vector.z};
  ReadNumberBlock(values, 3);
  vector = CVector3<float>(values[0], values[1], values[2]);
}

void CReader::Read(CVector4<float>& vector)
{
  float values[4] = {vector.x, vector.y, vector.z, vector.w};
  ReadNumberBlock(values, 4);
  vector = CVector4<float>(values[0], values[1], values[2], values[3]);
}

void CReader::Read(CBlob* blob)
{
  if (!m_pValue->Match(TOKEN_OPEN_BRACE))
  {
    ReportMalformed();
    return;
  }
  ClearValue();
  std::string joined;
  while (TakeListToken())
  {
    CToken& token = *m_pLexer->Tok();
    if (token.Match(TOKEN_OPEN_BRACE))
    {
      ReportMalformed();
      SkipBlockRest();
      continue;
    }
    if (std::memchr(token.GetString(), '\n', static_cast<size_t>(token.GetLength())) != nullptr)
    {
      ReportMalformed();
      joined += "Unreadable String";
      continue;
    }
    joined.append(token.GetString(), static_cast<size_t>(token.GetLength()));
  }
  ReadToken();
  if (blob == nullptr || joined.empty())
    return;
  bool decoded = false;
  try
  {
    decoded = blob->AppendBase64(CString(std::move(joined)));
  }
  catch (std::exception const&)
  {
    decoded = false;
  }
  if (!decoded)
    AddError("Malformed", "Base64 text of a blob");
}

CPersistent* CReader::CreateFromStatement(CFactory& factory)
{
  CPersistent* created = factory.Create(*this, m_Key.GetKind());
  if (created == nullptr)
    return nullptr;
  if (!m_pValue->Match(TOKEN_OPEN_BRACE))
  {
    // An object always reads a block; anything else would make it read the statements of
    // the block around it.
    delete created;
    ReportMalformed();
    return nullptr;
  }
  return created;
}

template <class L>
CPersistent* CReader::NextListObjectWith(CFactory& factory)
{
  while (NextListStatement<true, L>())
  {
    if (!m_bStatementComplete)
      continue;
    if (CPersistent* created = CreateFromStatement(factory))
      return created;
  }
  return nullptr;
}

CPersistent* CReader::NextListObject(CFactory& factory)
{
  switch (m_nLexerClass)
  {
  case LEXER_TEXT: return NextListObjectWith<CTextLexer>(factory);
  case LEXER_BINARY: return NextListObjectWith<CBinLexer>(factory);
  default: return NextListObjectWith<CLexer>(factory);
  }
}
