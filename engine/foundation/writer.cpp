#include "engine/foundation/writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"

namespace
{
constexpr int BLOB_PIECE = 254;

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
    Commit();
  }
  catch (...)
  {
  }
  delete m_pFile;
}

void CWriter::Commit()
{
  if (m_Pending.empty())
    return;
  // Taken out first, so that a write that throws does not leave the text to be written again.
  std::string text;
  text.swap(m_Pending);
  if (m_pFile != nullptr)
    m_pFile->WriteData(text.data(), static_cast<unsigned long>(text.size()));
  text.clear();
  m_Pending.swap(text);
}

void CWriter::PutId(int kind)
{
  Put(static_cast<char>(kind & 0xFF));
  Put(static_cast<char>((kind >> 8) & 0xFF));
}

void CWriter::PutInt32(int kind, uint32_t value)
{
  PutId(kind);
  Put(static_cast<char>(value & 0xFF));
  Put(static_cast<char>((value >> 8) & 0xFF));
  Put(static_cast<char>((value >> 16) & 0xFF));
  Put(static_cast<char>((value >> 24) & 0xFF));
}

void CWriter::PutQuoted(char const* text, int length)
{
  if (length > CToken::MAX_STRING)
    length = CToken::MAX_STRING;
  Put('"');
  for (int i = 0; i < length; ++i)
    Put(text[i] == '"' ? '\'' : text[i]);
  Put('"');
}

void CWriter::PutBinaryString(char const* text, int length)
{
  if (length > CToken::MAX_STRING)
    length = CToken::MAX_STRING;
  PutId(TOKEN_STRING);
  Put(static_cast<char>(length & 0xFF));
  Put(static_cast<char>((length >> 8) & 0xFF));
  Put(text, length);
}

void CWriter::PutIndent()
{
  if (m_bBinary)
    return;
  for (int i = 1; i < m_nLevel; ++i)
    Put("    ", 4);
}

void CWriter::NewLine()
{
  if (!m_bBinary)
    Put('\n');
}

void CWriter::PutLabel(int key)
{
  if (m_bBinary)
  {
    PutId(key);
    PutId(TOKEN_EQUALS);
    return;
  }
  PutIndent();
  int length = 0;
  char const* text = CLexer::GetCharPtr(key, &length);
  Put(text, length);
  Put('=');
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
  PutIndent();
  Put('}');
  Put('\n');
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
  int length = 0;
  char const* text = CLexer::GetCharPtr(kind, &length);
  Put(text, length);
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

void CWriter::WriteString(CString const& text)
{
  if (m_bBinary)
    PutBinaryString(text.GetCharPtr(), text.GetSize());
  else
    PutQuoted(text.GetCharPtr(), text.GetSize());
  NewLine();
  Commit();
}

void CWriter::Write(int key, int value)
{
  PutLabel(key);
  WriteElement(value);
  NewLine();
  Commit();
}

void CWriter::Write(int key, unsigned int value)
{
  PutLabel(key);
  WriteElement(value);
  NewLine();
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
  WriteElement(value);
  NewLine();
  Commit();
}

void CWriter::Write(int key, CFixedPoint value)
{
  PutLabel(key);
  WriteElement(value);
  NewLine();
  Commit();
}

void CWriter::Write(int key, CString const& value)
{
  PutLabel(key);
  WriteString(value);
}

void CWriter::WriteTokenValue(int key, int keyword)
{
  PutLabel(key);
  if (m_bBinary)
    PutId(keyword);
  else
  {
    int length = 0;
    char const* text = CLexer::GetCharPtr(keyword, &length);
    Put(text, length);
  }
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
    int length = 0;
    char const* text = CLexer::GetCharPtr(keyword, &length);
    Put(text, length);
    Put('\n');
  }
  Commit();
}

void CWriter::Write(int key, CPersistent& object)
{
  PutLabel(key);
  Commit();
  object.Write(*this);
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
  Commit();
  object->Write(*this);
}

void CWriter::Write(CPersistent& object)
{
  object.Write(*this);
}

void CWriter::Write(CPersistent const* object)
{
  if (object != nullptr)
    const_cast<CPersistent*>(object)->Write(*this);
}

void CWriter::WriteTopLevelList(CPersistent& object)
{
  m_nLevel = -1;
  object.Write(*this);
}

void CWriter::Write(CID const& id)
{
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
  CToken token(value);
  Put(token.GetString(), token.GetLength());
}

void CWriter::WriteElement(unsigned int value)
{
  if (m_bBinary)
  {
    PutInt32(TOKEN_UNSIGNED, value);
    return;
  }
  CToken token(value);
  Put(token.GetString(), token.GetLength());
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
  CToken token(value);
  Put(token.GetString(), token.GetLength());
}

void CWriter::WriteElement(CString const& value)
{
  if (m_bBinary)
    PutBinaryString(value.GetCharPtr(), value.GetSize());
  else
    PutQuoted(value.GetCharPtr(), value.GetSize());
}
