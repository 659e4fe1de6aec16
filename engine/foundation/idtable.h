#pragma once
// CIdTable files registered objects under their ids for the registry (referenceobject.h). A
// lookup runs for every id a command names, with the game's data all around it in the cache,
// so the ids sit in the table itself, next to their objects, in one open-addressed array:
// finding an object, or finding that there is none, mostly reads one cache line and never the
// objects passed over. An object filed under an id already taken hides the older one until it
// leaves; the hidden ones wait in a list of their own (ids are taken twice only by mistake).
// The table never owns its objects.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/id.h"

class CReferenceObject;

class CIdTable
{
public:
  CIdTable();

  // Files the object under the id; it is what Find answers for the id until it is removed.
  void Add(CID const& id, CReferenceObject* object);
  // The object filed last under the id of those still filed, or null.
  CReferenceObject* Find(CID const& id) const
  {
    for (std::size_t slot = HomeOf(id);; slot = (slot + 1) & m_nMask)
    {
      SEntry const& entry = m_Slots[slot];
      if (entry.m_pObject == nullptr || entry.m_ID == id)
        return entry.m_pObject;
    }
  }
  // Takes out the entry of this very object under the id (its newest one); false when it has
  // none there. The object is not touched.
  bool Remove(CID const& id, CReferenceObject* object);
  // Forgets every entry; the room stays for the next game.
  void RemoveAll();

  // Every filed object once per entry, hidden ones included, in no particular order. The
  // functor must not change the table.
  template <class F>
  void ForEach(F functor) const
  {
    for (SEntry const& entry : m_Slots)
      if (entry.m_pObject != nullptr)
        functor(entry.m_pObject);
    for (SEntry const& entry : m_Hidden)
      functor(entry.m_pObject);
  }

  int GetCount() const { return static_cast<int>(m_nFound + m_Hidden.size()); }

private:
  struct SEntry
  {
    CID m_ID;
    CReferenceObject* m_pObject = nullptr; // null: a free slot
  };

  std::size_t HomeOf(CID const& id) const
  {
    uint64_t const key = (static_cast<uint64_t>(id.GetType()) << 32) | id.GetNumber();
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_nShift);
  }
  // The slot holding the id, or the free slot where it would go.
  std::size_t SlotOf(CID const& id) const;
  // Empties the slot, moving up the entries after it that could not stand in their home.
  void Vacate(std::size_t slot);
  void Grow();

  std::vector<SEntry> m_Slots;   // a power of two of them, at most half in use
  std::size_t m_nMask;           // slots - 1
  unsigned int m_nShift;         // 64 - log2(slots)
  std::size_t m_nFound = 0;      // slots in use
  std::vector<SEntry> m_Hidden;  // objects hidden by a newer one under their id, oldest first
};
