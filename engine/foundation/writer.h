#pragma once
// CWriter produces the token stream of persistent objects in either encoding of the script
// format. The text form puts each statement on its own line (indentation, key, "=", value),
// indents four spaces per level above the first, writes blocks as key={ ... } with the "}" at
// the key's indentation, and writes the top-level list of a file without braces. The binary
// form carries the same tokens with no layout: punctuation and keywords as their 16-bit ids,
// values as typed tokens (engine/foundation/binlexer.h).
//
// Whatever a string holds, the file stays readable: strings are cut to the 254 characters a
// token holds, and in the text form a quotation mark inside a string (which nothing could
// escape) is written as an apostrophe. Fixed-point values travel in the binary form as their
// raw integer, lists included, so that they cross the wire exactly.

#include <cstdint>
#include <cstring>

#include "engine/foundation/array.h"
#include "engine/foundation/binlexer.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/token.h"
#include "engine/foundation/vector.h"

class CBlob;
class CFile;
template <class T>
class CRef;

class CWriter
{
public:
  // Writes to an open file (owned from now on); level 0; binary when the file says so.
  explicit CWriter(CFile* file);
  // Creates the named file: binary when the flag says so, else wide text when asked, else
  // text. Throws CFileException when the file cannot be created.
  CWriter(CString const& fileName, bool wideText, bool binary, int level);
  virtual ~CWriter();
  CWriter(CWriter const&) = delete;
  CWriter& operator=(CWriter const&) = delete;

  bool IsBinary() const { return m_bBinary; }
  int GetLevel() const { return m_nLevel; }
  void SetLevel(int level) { m_nLevel = level; }

  // Indentation, the key's keyword text (binary: its id) and "=".
  void WriteLabel(int key);
  // One token of the kind with the kind's text from the lookup (nothing for layout kinds in
  // the binary form).
  void WriteTokenType(int kind);
  void WriteMany(int kind, int count);
  // Text form only: level - 1 steps of four spaces.
  void WriteIndent();
  // "{" and a line feed, one level deeper; at level -1 the top-level list opens silently.
  void WriteStartList();
  // One level up, then the indentation, "}" and a line feed; nothing for the top-level list.
  void WriteEndList();

  // One token: the text form writes its text as it is; the binary form as a typed token.
  void Write(CToken const& token);
  // A string value and a line feed.
  void WriteString(CString const& text) { WriteString(text.GetCharPtr(), text.GetSize()); }
  void WriteString(char const* text, int length);

  void Write(int key, int value);
  void Write(int key, unsigned int value);
  void Write(int key, float value);
  void Write(int key, bool value);
  void Write(int key, CFixedPoint value);
  void Write(int key, CString const& value);
  // A NUL-terminated text, written as the CString of it would be, without making one.
  void Write(int key, char const* value);
  // The keyword given as the value.
  void WriteTokenValue(int key, int keyword);
  // A free-text key (binary: a string token) with a keyword as the value.
  void Write(CString const& key, int keyword);

  // The label, then the object's own Write (its members in a block).
  void Write(int key, CPersistent& object);
  void Write(int key, CPersistent* object);
  void Write(int key, CPersistent const& object) { Write(key, const_cast<CPersistent&>(object)); }
  void Write(int key, CPersistent const* object) { Write(key, const_cast<CPersistent*>(object)); }
  void Write(CString const& key, CPersistent* object);
  // The object's Write with no key: a braced block at the current level.
  void Write(CPersistent& object);
  void Write(CPersistent const* object);
  // The object's members as the top-level list of the file, without braces.
  void WriteTopLevelList(CPersistent& object);

  // A block of "id" and "idtype", both unsigned.
  void Write(CID const& id);
  void Write(int key, CID const& id);
  // The statements of the run with these values, in the order and form CBinLexer's
  // TakeWrittenRun gives them back (an integer's bits, a boolean as 0 or 1, an id's number
  // and type): the bytes each statement's own Write above writes, the binary ones in one step.
  // Inlined: the runs are constants of their WriteMembers, whose bytes then fold into the
  // stores.
  [[gnu::always_inline]] void Write(CWrittenRun const& run, uint32_t const* values)
  {
    // Ids go in one step only where Write(CID const&) writes their block in one step.
    bool hasId = false;
    for (int i = 0; i < run.m_nStatements; ++i)
      hasId = hasId || run.m_Statements[i].kind == TOKEN_OPEN_BRACE;
    if (!m_bBinary || (hasId && !WritesIdsInOneStep()))
    {
      WriteRunApart(run, values);
      return;
    }
    char* at = Room(run.m_nLength);
    std::memcpy(at, run.m_Bytes, static_cast<size_t>(run.m_nLength));
    for (int i = 0; i < run.m_nValues; ++i)
    {
      char* value = at + run.m_Values[i].offset;
      uint32_t const bits = values[i];
      if (run.m_Values[i].kind == CWrittenRun::VALUE_BYTE)
      {
        *value = static_cast<char>(bits != 0 ? 1 : 0);
        continue;
      }
      for (int shift = 0; shift < 32; shift += 8)
        *value++ = static_cast<char>((bits >> shift) & 0xFF);
    }
    m_pPos = at + run.m_nLength;
    Commit();
  }
  // The label, a block of "x" and "y", and one more line feed.
  void Write(int key, CPoint<float> const& point);
  void Write(int key, CPoint<int> const& point);
  // The label and a block of the Base64 text in pieces of 254 characters.
  void Write(int key, CBlob* blob);

  // Elements as single tokens between braces; nothing at all for an empty array.
  template <class T>
  void WriteUniform(int key, CArray<T> const& array);
  // The elements on one line between braces, each followed by a blank; nothing when empty.
  template <class T>
  void WriteUniformWithSpace(int key, CArray<T> const& array);
  template <class T>
  void WriteUniformWithSpace(int key, CList<T> const& list);
  // Each element as a block under elementKey; nothing when empty.
  template <class T>
  void Write(int key, CArray<T>& array, int elementKey);
  // Each command as a block under its own keyword; nothing when empty.
  template <class T>
  void Write(int key, CList<T*> const& commands);
  // The label, the reference's id block, then one more line feed (text form).
  template <class T>
  void Write(int key, CRef<T> const& reference)
  {
    Write(key, reference.GetID());
    NewLine();
    Commit();
  }
  template <class T>
  void WriteRemoteReference(int key, CRef<T> const& reference) { Write(key, reference); }

  // One list element as a single token.
  void WriteElement(int value);
  void WriteElement(unsigned int value);
  void WriteElement(unsigned short value) { WriteElement(static_cast<int>(value)); }
  void WriteElement(unsigned char value) { WriteElement(static_cast<int>(value)); }
  void WriteElement(float value);
  void WriteElement(bool value);
  void WriteElement(CFixedPoint value);
  void WriteElement(CString const& value);

private:
  // Output gathers in a buffer of the writer's own. It goes to the file when an operation
  // called from outside any object's Write ends, so callers see each such operation complete
  // in the file; while objects write themselves it goes only when the buffer is full, in large
  // pieces.
  static constexpr int BUFFER_START = 4096;
  static constexpr int BUFFER_LIMIT = 256 * 1024;

  // Room for n more bytes at the end of the buffer; the caller writes them and moves m_pPos.
  char* Room(int n)
  {
    if (m_pLimit - m_pPos < n)
      MakeRoom(n);
    return m_pPos;
  }
  void MakeRoom(int n);
  // Where both braces of an id block are written by the block itself: neither the top-level
  // list nor the level before it.
  bool WritesIdsInOneStep() const { return m_nLevel != -1 && !(m_bTopLevelOpen && m_nLevel == 0); }
  // Write(CWrittenRun) statement by statement: the text form, and ids where their block is
  // not written in one step.
  void WriteRunApart(CWrittenRun const& run, uint32_t const* values);
  void Put(char const* text, int length)
  {
    char* at = Room(length);
    std::memcpy(at, text, static_cast<size_t>(length));
    m_pPos = at + length;
  }
  void Put(char c)
  {
    char* at = Room(1);
    *at = c;
    m_pPos = at + 1;
  }
  // The end of an operation: outside objects the output goes to the file.
  void Commit()
  {
    if (m_nNesting == 0)
      Flush();
  }
  void Flush();
  // An object's own Write, with the output kept back until the outermost one ends.
  void WriteObject(CPersistent& object);
  void PutId(int kind);
  void PutInt32(int kind, uint32_t value);
  void PutQuoted(char const* text, int length);
  void PutBinaryString(char const* text, int length);
  void PutLabel(int key)
  {
    if (!m_bBinary)
    {
      PutTextLabel(key);
      return;
    }
    char* at = Room(4);
    at[0] = static_cast<char>(key & 0xFF);
    at[1] = static_cast<char>((key >> 8) & 0xFF);
    at[2] = static_cast<char>(TOKEN_EQUALS);
    at[3] = 0;
    m_pPos = at + 4;
  }
  void PutTextLabel(int key);
  void PutLongLabel(int key, int indent);
  void PutKeyword(int id);
  void PutIndent();
  void NewLine();
  void PutStartList();
  void PutEndList();
  void PutFloat(float value);
  template <class T>
  static CPersistent& AsPersistent(T& object) { return object; }
  template <class T>
  static CPersistent& AsPersistent(T* object) { return *object; }

  int32_t m_nLevel;       // list depth; -1: the next list opened is the top-level list
  CFile* m_pFile;         // owned
  bool m_bBinary;
  bool m_bTopLevelOpen;   // the outermost open list is the top-level list
  int m_nNesting = 0;     // objects writing themselves through this writer
  char* m_pBuffer = nullptr;  // owned
  char* m_pPos = nullptr;     // end of the bytes gathered
  char* m_pLimit = nullptr;   // end of the buffer
};

template <class T>
void CWriter::WriteUniform(int key, CArray<T> const& array)
{
  if (array.GetSize() == 0)
    return;
  PutLabel(key);
  if (m_bBinary)
    PutId(TOKEN_OPEN_BRACE);
  else
    Put('{');
  Commit();
  for (int i = 0; i < array.GetSize(); ++i)
  {
    WriteElement(array[i]);
    // Tokens glued together would read as one word; the text form needs a blank between.
    if (!m_bBinary)
      Put(' ');
  }
  if (m_bBinary)
    PutId(TOKEN_CLOSE_BRACE);
  else
  {
    Put('}');
    Put('\n');
  }
  Commit();
}

template <class T>
void CWriter::WriteUniformWithSpace(int key, CArray<T> const& array)
{
  if (array.GetSize() == 0)
    return;
  PutLabel(key);
  PutStartList();
  Commit();
  for (int i = 0; i < array.GetSize(); ++i)
  {
    WriteElement(array[i]);
    if (!m_bBinary)
      Put(' ');
  }
  NewLine();
  PutEndList();
  Commit();
}

template <class T>
void CWriter::WriteUniformWithSpace(int key, CList<T> const& list)
{
  if (list.GetSize() == 0)
    return;
  PutLabel(key);
  PutStartList();
  PutIndent();
  Commit();
  for (auto it = list.GetHead(); it.IsValid(); ++it)
  {
    WriteElement(*it);
    if (!m_bBinary)
      Put(' ');
  }
  NewLine();
  PutEndList();
  Commit();
}

template <class T>
void CWriter::Write(int key, CArray<T>& array, int elementKey)
{
  if (array.GetSize() == 0)
    return;
  PutLabel(key);
  PutStartList();
  Commit();
  for (int i = 0; i < array.GetSize(); ++i)
    Write(elementKey, AsPersistent(array[i]));
  PutEndList();
  Commit();
}

template <class T>
void CWriter::Write(int key, CList<T*> const& commands)
{
  if (commands.GetSize() == 0)
    return;
  PutLabel(key);
  PutStartList();
  Commit();
  for (auto it = commands.GetHead(); it.IsValid(); ++it)
    if (T* command = *it)
      Write(command->GetSpecificTokenType(), static_cast<CPersistent&>(*command));
  PutEndList();
  Commit();
}
