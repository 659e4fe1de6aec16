#pragma once
// The shape every rule database shares. A rule database is a singleton (XDataBase, reached
// through AccessInstance) holding the entries of one rule file: a name table (a hash table of
// 511 buckets from the entry's name to the entry) and an index array in file order whose
// position is the entry's index. Most databases enter a null entry first, at index 0: it
// stands for "no entry" and is the default of every field that names one.
//
// Names are compared byte by byte (case-sensitive). The name table puts a new entry at the
// head of its chain and finds the first match, so of two entries with one name both stay in
// the array under consecutive indices and the later one is found. A lookup of a name that is
// not held gives null; the null entry is found only under its own name.
//
// Null entries live for the process: code holds them as defaults from the moment it is built,
// before and after any database, so a database never deletes its null entry, and the rules
// can be torn down and read again in one process.
//
// CRuleTable<X> is the name table and index array; CRuleDataBaseInstance<D> gives a database
// class D its singleton; ReadRuleEntries is the reading loop of the one-level form and
// LogRuleEntry the report line every database writes per entry.

#include <memory>

#include "engine/foundation/array.h"
#include "engine/foundation/hashtable.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/string.h"

// Entry classes answer their name through GetKey(); the table holds pointers only.
template <class X>
class CRuleTable
{
public:
  static constexpr unsigned int BUCKETS = 511;

  CRuleTable() : m_Names(BUCKETS) {}
  ~CRuleTable() { DeleteEntries(); }
  CRuleTable(CRuleTable const&) = delete;
  CRuleTable& operator=(CRuleTable const&) = delete;

  // Empties the table and the array, deleting every entry but the null entry.
  void DeleteEntries()
  {
    m_Names.RemoveAll();
    for (int i = 0; i < m_Entries.GetSize(); ++i)
      if (m_Entries[i] != m_pNull)
        delete m_Entries[i];
    m_Entries.RemoveAll();
    m_pNull = nullptr;
  }

  // Enters the null entry at the next index (0 in an empty table); it is never deleted here.
  void AddNull(X* null)
  {
    m_pNull = null;
    Add(null);
  }
  // Enters an entry at the next index; the table owns it from now on.
  void Add(X* entry)
  {
    m_Names.Add(entry);
    m_Entries.Add(entry);
  }

  // The entry read last under that name, or null.
  X* Find(CString const& name) const { return m_Names.Find(name); }
  // The entry at an index; the caller passes 0 to GetSize() - 1.
  X* Get(int index) const { return m_Entries[index]; }
  // The same for an index from outside (a file, a peer): null outside the array.
  X* GetChecked(int index) const
  {
    return index >= 0 && index < m_Entries.GetSize() ? m_Entries[index] : nullptr;
  }
  int GetSize() const { return m_Entries.GetSize(); }
  // The index the next entry gets.
  int GetNextIndex() const { return m_Entries.GetSize(); }
  CArray<X*>& GetArray() { return m_Entries; }
  CArray<X*> const& GetArray() const { return m_Entries; }

private:
  CHashTable<CString, X> m_Names;  // name to entry, newest first; owns nothing
  CArray<X*> m_Entries;            // index order; owns all but m_pNull
  X* m_pNull = nullptr;            // the null entry, held for the process elsewhere
};

// The singleton of a database class D (D derives CRuleDataBaseInstance<D>).
template <class D>
class CRuleDataBaseInstance
{
public:
  // The database, built empty on the first call.
  static D* AccessInstance()
  {
    if (!_pInstance)
      _pInstance.reset(new D());
    return _pInstance.get();
  }
  // Destroys the database; harmless when there is none.
  static void UninitialiseInstance() { _pInstance.reset(); }
  static bool HasInstance() { return static_cast<bool>(_pInstance); }

protected:
  inline static std::unique_ptr<D> _pInstance;
};

// The name of the current statement's key.
CString GetStatementName(CReader& reader);

// True when the current statement's value opens a block; otherwise logs the statement as
// out of place (category Error, with the file) and answers false.
bool IsBlockStatement(CReader& reader);

// Reads a rule file of the one-level form: every statement "name = { ... }" becomes one entry
// made by make(name, index) at the next index, entered into the table and then reading its
// own block. A statement whose value is no block is logged and passed over. With inBlock the
// entries are those of the block just opened (a group of a two-level file), up to and
// including its closing brace.
template <class X, class Make>
void ReadRuleEntries(CReader& reader, CRuleTable<X>& table, Make make, bool inBlock = false)
{
  while (inBlock ? !reader.IsAtListEnd() : !reader.IsAtFileEnd())
  {
    reader.ReadSimpleStatement();
    if (!reader.IsStatementComplete())
      continue;
    if (!IsBlockStatement(reader))
      continue;
    X* entry = make(GetStatementName(reader), table.GetNextIndex());
    table.Add(entry);
    entry->Read(reader);
  }
  if (inBlock)
    reader.ReadToken();
}

// The Setup lines of a database whose entries carry no index of their own: numbered by
// position from 0, each entry's GetKey() as the tag and GetName() as the name.
template <class X>
void LogRuleEntriesByPosition(char const* prefix, CRuleTable<X> const& table);

// The Setup line of one entry: prefix (such as "Building #"), index, " tag = ", name,
// " name = ", display name and the extra text.
void LogRuleEntry(char const* prefix, int index, CString const& name, CString const& display,
                  CString const& extra = CString());

template <class X>
void LogRuleEntriesByPosition(char const* prefix, CRuleTable<X> const& table)
{
  for (int i = 0; i < table.GetSize(); ++i)
    LogRuleEntry(prefix, i, table.Get(i)->GetKey(), table.Get(i)->GetName());
}
