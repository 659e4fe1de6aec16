#pragma once
// CPersistent is the base of every object read from or written to the script format. A class
// states only its members: WriteMembers writes one statement per member, ReadMember reads one
// member for one key (a switch over keyword ids, engine/foundation/keywords.h) and hands every
// key it does not know to its base, so that it ends here and is reported as "Unexpected".
// The base supplies the block around the members, the reading loop, the report of errors and
// InitPostRead, which runs once the whole block has been read without error.
//
// CFactory creates the right persistent object for a key when a list holds objects of several
// classes; CProperty is the value type of the property maps handed to graphics and widgets.

#include <cstdint>

#include "engine/foundation/associativearray.h"
#include "engine/foundation/string.h"

class CReader;
class CWriter;

class CPersistent
{
public:
  CPersistent() = default;
  virtual ~CPersistent() = default;

  // The members as a braced block at the writer's level (or as the top-level list).
  virtual void Write(CWriter& writer);
  // One statement per member; the default writes nothing.
  virtual void WriteMembers(CWriter& writer);
  // Reads the statements of the block up to and including its "}" (or the end of the input),
  // then runs InitPostRead when the reader has no errors, else logs them with the file name.
  virtual void Read(CReader& reader);
  // One member for the key; the default reports the key as unexpected and skips its value.
  virtual void ReadMember(CReader& reader, int token);
  // Work that needs all members; the default does nothing.
  virtual void InitPostRead();
};

// The statement's block read into the object: false, with a log line naming `what`, the file
// and the line the block began on, when the value is no block (it is skipped) or when reading it
// reported an error. An object not read whole is never used: the caller drops it.
bool ReadWholeBlock(CReader& reader, CPersistent& object, char const* what);

class CFactory
{
public:
  virtual ~CFactory() = default;
  // A new object for the key, owned by the caller; the base reports the key as unexpected,
  // skips its value and returns null.
  virtual CPersistent* Create(CReader& reader, int token);
  virtual CPersistent* Create(CReader& reader, int token, CValueAssociativeArray<CString, void*> const& context);
};

class CProperty
{
public:
  // Empty text, null pointer; the value words start at 0 (nothing reads them but copies).
  CProperty() : m_Words{}, m_pPointer(nullptr) {}
  CProperty(CProperty const&) = default;
  CProperty& operator=(CProperty const&) = default;

  operator CString() const { return m_Text; }

  CString const& GetText() const { return m_Text; }
  void SetText(CString const& text) { m_Text = text; }
  void* GetPointer() const { return m_pPointer; }
  void SetPointer(void* pointer) { m_pPointer = pointer; }
  uint32_t GetWord(int index) const { return m_Words[index]; }
  void SetWord(int index, uint32_t value) { m_Words[index] = value; }

private:
  uint32_t m_Words[3];  // free value words; only copied
  CString m_Text;
  void* m_pPointer;
};

// The property map of a graphical object or widget: asking for a missing name adds it.
using CPropertyMap = CValueAssociativeArray<CString, CProperty>;
