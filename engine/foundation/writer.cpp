#include "engine/foundation/writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/numbertext.h"

namespace
{
constexpr int BLOB_PIECE = 254;
constexpr int INDENT = 4;
// Indentation up to this many blanks is written with one fixed-size move.
constexpr int SPACES = 32;
// The longest number written as text: "-2147483.648".
constexpr int MAX_NUMBER = 16;

// The keyword texts written last on this thread, each in a slot of fixed size, so that a label
// is copied with one fixed-size move. The lookup's texts change only with the keyword
// generation, which empties the slots. Plain data, so that the slots need no construction on a
// new thread and are never destroyed before a writer that runs late at exit.
constexpr int KEYWORD_SLOT = 32;
constexpr int SLOT_IDS = 2048;

struct SKeywordSlots
{
  int generation;
  unsigned char length[SLOT_IDS]; // 0 not held, else the text's length + 1
  char text[SLOT_IDS][KEYWORD_SLOT];
};
thread_local SKeywordSlots t_Slots;

char const* FillSlot(int id, int& length)
{
  char const* found = CLexer::GetCharPtr(id, &length);
  SKeywordSlots& slots = t_Slots;
  // The look-up may have built the keyword table just now.
  if (slots.generation != CLexer::_nKeywordGeneration)
  {
    slots.generation = CLexer::_nKeywordGeneration;
    std::memset(slots.length, 0, sizeof slots.length);
  }
  if (length <= 0 || length > KEYWORD_SLOT || id < 0 || id >= SLOT_IDS)
    return nullptr;
  std::memcpy(slots.text[id], found, static_cast<size_t>(length));
  slots.length[id] = static_cast<unsigned char>(length + 1);
  return slots.text[id];
}

// The id's text length + 1 when this thread's slot holds it, else 0.
inline int HeldLength(int id)
{
  SKeywordSlots const& slots = t_Slots;
  if (slots.generation == CLexer::_nKeywordGeneration && static_cast<unsigned>(id) < static_cast<unsigned>(SLOT_IDS))
    return slots.length[id];
  return 0;
}

// KEYWORD_SLOT readable bytes that begin with the id's text, or null when the text is empty
// or too long for a slot.
inline char const* SlotOf(int id, int& length)
{
  if (int held = HeldLength(id))
  {
    length = held - 1;
    return t_Slots.text[id];
  }
  return FillSlot(id, length);
}

using NumberText::FormatFixedPoint;
using NumberText::FormatSigned;
using NumberText::FormatUnsigned;

EFileType TypeFor(bool wideText, bool binary)
{
  if (binary)
    return FILE_TYPE_BINARY;
  return wideText ? FILE_TYPE_WIDE_TEXT : FILE_TYPE_TEXT;
}
} // namespace

CWriter::CWriter(CFile* file)
    : m_nLevel(0), m_pFile(file), m_bBinary(file != nullptr && file->IsBinary()), m_bTopLevelOpen(false)
{
}

CWriter::CWriter(CString const& fileName, bool wideText, bool binary, int level)
    : m_nLevel(level), m_pFile(nullptr), m_bBinary(binary), m_bTopLevelOpen(false)
{
  m_pFile = new CDiscFile(fileName, TypeFor(wideText, binary), true, "");
}

CWriter::~CWriter()
{
  // A failing write at this point has nowhere to be reported; the file is closed regardless.
  try
  {
    Flush();
  }
  catch (...)
  {
  }
  delete m_pFile;
  delete[] m_pBuffer;
}

void CWriter::MakeRoom(int n)
{
  int used = static_cast<int>(m_pPos - m_pBuffer);
  int capacity = static_cast<int>(m_pLimit - m_pBuffer);
  if (capacity >= BUFFER_LIMIT && used > 0)
  {
    Flush();
    used = 0;
  }
  if (capacity - used >= n)
    return;
  // Short writers (commands, messages) never need more than the first buffer.
  int grown = capacity < BUFFER_START ? BUFFER_START : capacity;
  while (grown - used < n && grown < BUFFER_LIMIT)
    grown *= 2;
  if (grown - used < n)
    grown = used + n;
  char* buffer = new char[static_cast<size_t>(grown)];
  if (used > 0)
    std::memcpy(buffer, m_pBuffer, static_cast<size_t>(used));
  delete[] m_pBuffer;
  m_pBuffer = buffer;
  m_pPos = buffer + used;
  m_pLimit = buffer + grown;
}

void CWriter::Flush()
{
  if (m_pPos == m_pBuffer)
    return;
  // Taken out first, so that a write that throws does not leave the bytes to be written again.
  unsigned long length = static_cast<unsigned long>(m_pPos - m_pBuffer);
  m_pPos = m_pBuffer;
  if (m_pFile != nullptr)
    m_pFile->WriteData(m_pBuffer, length);
}

void CWriter::WriteObject(CPersistent& object)
{
  struct SNested
  {
    int& nesting;
    explicit SNested(int& n) : nesting(n) { ++nesting; }
    ~SNested() { --nesting; }
  } nested(m_nNesting);
  object.Write(*this);
}

void CWriter::PutId(int kind)
{
  char* at = Room(2);
  at[0] = static_cast<char>(kind & 0xFF);
  at[1] = static_cast<char>((kind >> 8) & 0xFF);
  m_pPos = at + 2;
}

void CWriter::PutInt32(int kind, uint32_t value)
{
  char* at = Room(6);
  at[0] = static_cast<char>(kind & 0xFF);
  at[1] = static_cast<char>((kind >> 8) & 0xFF);
  at[2] = static_cast<char>(value & 0xFF);
  at[3] = static_cast<char>((value >> 8) & 0xFF);
  at[4] = static_cast<char>((value >> 16) & 0xFF);
  at[5] = static_cast<char>((value >> 24) & 0xFF);
  m_pPos = at + 6;
}

void CWriter::PutQuoted(char const* text, int length)
{
  if (length > CToken::MAX_STRING)
    length = CToken::MAX_STRING;
  char* at = Room(length + 2);
  at[0] = '"';
  std::memcpy(at + 1, text, static_cast<size_t>(length));
  char* end = at + 1 + length;
  // Nothing could escape a quotation mark inside; it would end the string early.
  for (char* q = at + 1; (q = static_cast<char*>(std::memchr(q, '"', static_cast<size_t>(end - q)))) != nullptr; ++q)
    *q = '\'';
  *end = '"';
  m_pPos = end + 1;
}

void CWriter::PutBinaryString(char const* text, int length)
{
  if (length > CToken::MAX_STRING)
    length = CToken::MAX_STRING;
  char* at = Room(length + 4);
  at[0] = static_cast<char>(TOKEN_STRING & 0xFF);
  at[1] = static_cast<char>((TOKEN_STRING >> 8) & 0xFF);
  at[2] = static_cast<char>(length & 0xFF);
  at[3] = static_cast<char>((length >> 8) & 0xFF);
  std::memcpy(at + 4, text, static_cast<size_t>(length));
  m_pPos = at + 4 + length;
}

void CWriter::PutIndent()
{
  if (m_bBinary || m_nLevel <= 1)
    return;
  int n = (m_nLevel - 1) * INDENT;
  char* at = Room(n > SPACES ? n : SPACES);
  if (n <= SPACES)
    std::memset(at, ' ', SPACES);
  else
    std::memset(at, ' ', static_cast<size_t>(n));
  m_pPos = at + n;
}

void CWriter::NewLine()
{
  if (!m_bBinary)
    Put('\n');
}

void CWriter::PutTextLabel(int key)
{
  int indent = m_nLevel > 1 ? (m_nLevel - 1) * INDENT : 0;
  int held = HeldLength(key);
  // Everything else goes apart, so that this common case calls nothing and needs no frame.
  if (held == 0 || indent > SPACES || m_pLimit - m_pPos < SPACES + KEYWORD_SLOT + 1)
  {
    PutLongLabel(key, indent);
    return;
  }
  // Fixed-size moves, then the end is set where the real lengths say.
  char* at = m_pPos;
  std::memset(at, ' ', SPACES);
  std::memcpy(at + indent, t_Slots.text[key], KEYWORD_SLOT);
  char* end = at + indent + held;
  end[-1] = '=';
  m_pPos = end;
}

void CWriter::PutLongLabel(int key, int indent)
{
  // This fills the slot for the next label with the key.
  int length = 0;
  FillSlot(key, length);
  char const* text = CLexer::GetCharPtr(key, &length);
  char* at = Room(indent + length + 1);
  std::memset(at, ' ', static_cast<size_t>(indent));
  std::memcpy(at + indent, text, static_cast<size_t>(length));
  at[indent + length] = '=';
  m_pPos = at + indent + length + 1;
}

void CWriter::PutKeyword(int id)
{
  int length = 0;
  if (char const* slot = SlotOf(id, length))
  {
    char* at = Room(KEYWORD_SLOT);
    std::memcpy(at, slot, KEYWORD_SLOT);
    m_pPos = at + length;
    return;
  }
  char const* text = CLexer::GetCharPtr(id, &length);
  Put(text, length);
}

void CWriter::PutStartList()
{
  if (m_nLevel == -1)
  {
    m_nLevel = 1;
    m_bTopLevelOpen = true;
    return;
  }
  if (m_bBinary)
    PutId(TOKEN_OPEN_BRACE);
  else
  {
    Put('{');
    Put('\n');
  }
  ++m_nLevel;
}

void CWriter::PutEndList()
{
  --m_nLevel;
  if (m_bTopLevelOpen && m_nLevel == 0)
  {
    m_bTopLevelOpen = false;
    return;
  }
  if (m_bBinary)
  {
    PutId(TOKEN_CLOSE_BRACE);
    return;
  }
  int indent = m_nLevel > 1 ? (m_nLevel - 1) * INDENT : 0;
  if (indent > SPACES)
  {
    PutIndent();
    Put("}\n", 2);
    return;
  }
  char* at = Room(SPACES + 2);
  std::memset(at, ' ', SPACES);
  at[indent] = '}';
  at[indent + 1] = '\n';
  m_pPos = at + indent + 2;
}

void CWriter::PutFloat(float value)
{
  // Both forms go through "%f": the binary value is the text read back, rounded to six
  // decimals like the text form.
  char text[64]; // "%f" of the largest float takes 47 characters
  int n = std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  if (n < 0)
    n = 0;
  if (m_bBinary)
  {
    float rounded = std::strtof(text, nullptr);
    uint32_t bits;
    std::memcpy(&bits, &rounded, sizeof bits);
    PutInt32(TOKEN_FLOAT, bits);
    return;
  }
  Put(text, n);
}

void CWriter::WriteLabel(int key)
{
  PutLabel(key);
  Commit();
}

void CWriter::WriteTokenType(int kind)
{
  if (m_bBinary)
  {
    // Layout has no binary form, and kinds with a payload cannot stand without one.
    switch (kind)
    {
    case TOKEN_NONE:
    case TOKEN_NUMBER:
    case TOKEN_FLOAT:
    case TOKEN_BOOL:
    case TOKEN_STRING:
    case TOKEN_NEWLINE:
    case TOKEN_INDENT:
    case TOKEN_BLANK:
    case TOKEN_END:
    case TOKEN_UNSIGNED:
      return;
    default:
      PutId(kind);
      Commit();
      return;
    }
  }
  PutKeyword(kind);
  Commit();
}

void CWriter::WriteMany(int kind, int count)
{
  for (int i = 0; i < count; ++i)
    WriteTokenType(kind);
}

void CWriter::WriteIndent()
{
  PutIndent();
  Commit();
}

void CWriter::WriteStartList()
{
  PutStartList();
  Commit();
}

void CWriter::WriteEndList()
{
  PutEndList();
  Commit();
}

void CWriter::Write(CToken const& token)
{
  if (!m_bBinary)
  {
    Put(token.GetString(), token.GetLength());
    Commit();
    return;
  }
  switch (token.GetKind())
  {
  case TOKEN_NUMBER:
  {
    int value = 0;
    token.ReadValue(value);
    PutInt32(TOKEN_NUMBER, static_cast<uint32_t>(value));
    break;
  }
  case TOKEN_UNSIGNED:
    PutInt32(TOKEN_UNSIGNED, static_cast<uint32_t>(std::strtoul(token.GetString(), nullptr, 10)));
    break;
  case TOKEN_FLOAT:
  {
    float value = std::strtof(token.GetString(), nullptr);
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt32(TOKEN_FLOAT, bits);
    break;
  }
  case TOKEN_BOOL:
  {
    bool value = false;
    token.ReadValue(value);
    PutId(TOKEN_BOOL);
    Put(static_cast<char>(value ? 1 : 0));
    break;
  }
  case TOKEN_STRING:
    PutBinaryString(token.GetString(), token.GetLength());
    break;
  default:
    WriteTokenType(token.GetKind());
    break;
  }
  Commit();
}

void CWriter::WriteString(char const* text, int length)
{
  if (m_bBinary)
    PutBinaryString(text, length);
  else
    PutQuoted(text, length);
  NewLine();
  Commit();
}

void CWriter::Write(int key, int value)
{
  PutLabel(key);
  if (m_bBinary)
    PutInt32(TOKEN_NUMBER, static_cast<uint32_t>(value));
  else
  {
    // The number and its line feed in one room.
    char* at = Room(MAX_NUMBER + 1);
    int n = FormatSigned(at, value);
    at[n] = '\n';
    m_pPos = at + n + 1;
  }
  Commit();
}

void CWriter::Write(int key, unsigned int value)
{
  PutLabel(key);
  if (m_bBinary)
    PutInt32(TOKEN_UNSIGNED, value);
  else
  {
    // The number and its line feed in one room.
    char* at = Room(MAX_NUMBER + 1);
    int n = FormatUnsigned(at, value);
    at[n] = '\n';
    m_pPos = at + n + 1;
  }
  Commit();
}

void CWriter::Write(int key, float value)
{
  PutLabel(key);
  PutFloat(value);
  NewLine();
  Commit();
}

void CWriter::Write(int key, bool value)
{
  PutLabel(key);
  if (m_bBinary)
  {
    PutId(TOKEN_BOOL);
    Put(static_cast<char>(value ? 1 : 0));
  }
  else
  {
    // Four bytes moved either way; "no\n" leaves the fourth to be written over.
    char* at = Room(4);
    std::memcpy(at, value ? "yes\n" : "no\n\n", 4);
    m_pPos = at + (value ? 4 : 3);
  }
  Commit();
}

void CWriter::Write(int key, CFixedPoint value)
{
  PutLabel(key);
  if (m_bBinary)
    PutInt32(TOKEN_NUMBER, static_cast<uint32_t>(value.GetRaw()));
  else
  {
    // The number and its line feed in one room.
    char* at = Room(MAX_NUMBER + 1);
    int n = FormatFixedPoint(at, value.GetRaw());
    at[n] = '\n';
    m_pPos = at + n + 1;
  }
  Commit();
}

void CWriter::Write(int key, CString const& value)
{
  PutLabel(key);
  WriteString(value);
}

void CWriter::Write(int key, char const* value)
{
  PutLabel(key);
  WriteString(value, static_cast<int>(std::strlen(value)));
}

void CWriter::WriteTokenValue(int key, int keyword)
{
  PutLabel(key);
  if (m_bBinary)
    PutId(keyword);
  else
    PutKeyword(keyword);
  NewLine();
  Commit();
}

void CWriter::Write(CString const& key, int keyword)
{
  if (m_bBinary)
  {
    PutBinaryString(key.GetCharPtr(), key.GetSize());
    PutId(TOKEN_EQUALS);
    PutId(keyword);
  }
  else
  {
    PutIndent();
    Put(key.GetCharPtr(), key.GetSize());
    Put('=');
    PutKeyword(keyword);
    Put('\n');
  }
  Commit();
}

void CWriter::Write(int key, CPersistent& object)
{
  PutLabel(key);
  WriteObject(object);
  Commit();
}

void CWriter::Write(int key, CPersistent* object)
{
  if (object != nullptr)
    Write(key, *object);
}

void CWriter::Write(CString const& key, CPersistent* object)
{
  if (object == nullptr)
    return;
  if (m_bBinary)
  {
    PutBinaryString(key.GetCharPtr(), key.GetSize());
    PutId(TOKEN_EQUALS);
  }
  else
  {
    PutIndent();
    Put(key.GetCharPtr(), key.GetSize());
    Put('=');
  }
  WriteObject(*object);
  Commit();
}

void CWriter::Write(CPersistent& object)
{
  WriteObject(object);
  Commit();
}

void CWriter::Write(CPersistent const* object)
{
  if (object != nullptr)
    Write(*const_cast<CPersistent*>(object));
}

void CWriter::WriteTopLevelList(CPersistent& object)
{
  m_nLevel = -1;
  WriteObject(object);
  Commit();
}

void CWriter::Write(CID const& id)
{
  // The binary block in one move (nearly every order names units by id), wherever the list
  // calls below would write both of its braces.
  if (m_bBinary && WritesIdsInOneStep())
  {
    constexpr int BLOCK = 2 + 2 + 2 + 6 + 2 + 2 + 6 + 2;
    char* at = Room(BLOCK);
    auto put16 = [&at](int kind) {
      at[0] = static_cast<char>(kind & 0xFF);
      at[1] = static_cast<char>((kind >> 8) & 0xFF);
      at += 2;
    };
    auto put32 = [&at](uint32_t value) {
      for (int shift = 0; shift < 32; shift += 8)
        *at++ = static_cast<char>((value >> shift) & 0xFF);
    };
    put16(TOKEN_OPEN_BRACE);
    put16(KW_id);
    put16(TOKEN_EQUALS);
    put16(TOKEN_UNSIGNED);
    put32(id.GetNumber());
    put16(KW_idtype);
    put16(TOKEN_EQUALS);
    put16(TOKEN_UNSIGNED);
    put32(id.GetType());
    put16(TOKEN_CLOSE_BRACE);
    m_pPos = at;
    Commit();
    return;
  }
  PutStartList();
  PutLabel(KW_id);
  WriteElement(static_cast<unsigned int>(id.GetNumber()));
  NewLine();
  PutLabel(KW_idtype);
  WriteElement(static_cast<unsigned int>(id.GetType()));
  NewLine();
  PutEndList();
  Commit();
}

void CWriter::Write(int key, CID const& id)
{
  PutLabel(key);
  Write(id);
}

void CWriter::WriteRunApart(CWrittenRun const& run, uint32_t const* values)
{
  for (int i = 0; i < run.m_nStatements; ++i)
  {
    int const key = run.m_Statements[i].key;
    switch (run.m_Statements[i].kind)
    {
    case TOKEN_NUMBER: Write(key, static_cast<int>(*values++)); break;
    case TOKEN_UNSIGNED: Write(key, static_cast<unsigned int>(*values++)); break;
    case TOKEN_BOOL: Write(key, *values++ != 0); break;
    default:
      Write(key, CID(values[1], values[0]));
      values += 2;
      break;
    }
  }
}

void CWriter::Write(int key, CPoint<float> const& point)
{
  PutLabel(key);
  PutStartList();
  PutLabel(KW_x);
  PutFloat(point.x);
  NewLine();
  PutLabel(KW_y);
  PutFloat(point.y);
  NewLine();
  PutEndList();
  NewLine();
  Commit();
}

void CWriter::Write(int key, CPoint<int> const& point)
{
  PutLabel(key);
  PutStartList();
  PutLabel(KW_x);
  WriteElement(point.x);
  NewLine();
  PutLabel(KW_y);
  WriteElement(point.y);
  NewLine();
  PutEndList();
  NewLine();
  Commit();
}

void CWriter::Write(int key, CBlob* blob)
{
  PutLabel(key);
  PutStartList();
  if (blob != nullptr)
  {
    CString text = blob->GetBase64();
    char const* data = text.GetCharPtr();
    int size = text.GetSize();
    for (int at = 0; at < size; at += BLOB_PIECE)
    {
      int length = size - at < BLOB_PIECE + 1 ? size - at : BLOB_PIECE;
      if (m_bBinary)
        PutBinaryString(data + at, length);
      else
      {
        // Base64 holds "=", which the text lexer would split a bare word at.
        PutIndent();
        PutQuoted(data + at, length);
        Put('\n');
      }
      if (length != BLOB_PIECE)
        break;
    }
  }
  PutEndList();
  Commit();
}

void CWriter::WriteElement(int value)
{
  if (m_bBinary)
  {
    PutInt32(TOKEN_NUMBER, static_cast<uint32_t>(value));
    return;
  }
  char* at = Room(MAX_NUMBER);
  m_pPos = at + FormatSigned(at, value);
}

void CWriter::WriteElement(unsigned int value)
{
  if (m_bBinary)
  {
    PutInt32(TOKEN_UNSIGNED, value);
    return;
  }
  char* at = Room(MAX_NUMBER);
  m_pPos = at + FormatUnsigned(at, value);
}

void CWriter::WriteElement(float value)
{
  PutFloat(value);
}

void CWriter::WriteElement(bool value)
{
  if (m_bBinary)
  {
    PutId(TOKEN_BOOL);
    Put(static_cast<char>(value ? 1 : 0));
    return;
  }
  if (value)
    Put("yes", 3);
  else
    Put("no", 2);
}

void CWriter::WriteElement(CFixedPoint value)
{
  if (m_bBinary)
  {
    PutInt32(TOKEN_NUMBER, static_cast<uint32_t>(value.GetRaw()));
    return;
  }
  char* at = Room(MAX_NUMBER);
  m_pPos = at + FormatFixedPoint(at, value.GetRaw());
}

void CWriter::WriteElement(CString const& value)
{
  if (m_bBinary)
    PutBinaryString(value.GetCharPtr(), value.GetSize());
  else
    PutQuoted(value.GetCharPtr(), value.GetSize());
}
