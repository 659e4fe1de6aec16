/*
 * Searches probe linearly: SlotOf walks from an id's home to its entry or the first free slot, and
 * Add, Remove and Grow build on it. An id holds one slot however many objects share it, so
 * m_nFound counts ids while m_Hidden keeps the older objects. A free slot ends a search, so
 * removal has to close the gap it leaves.
 */
#include "engine/foundation/idtable.h"

#include <algorithm>

namespace
{
constexpr unsigned int FIRST_SLOT_BITS = 10;
}

CIdTable::CIdTable()
    : m_Slots(std::size_t{1} << FIRST_SLOT_BITS), m_nMask((std::size_t{1} << FIRST_SLOT_BITS) - 1),
      m_nShift(64 - FIRST_SLOT_BITS)
{
}

std::size_t CIdTable::SlotOf(CID const& id) const
{
  std::size_t slot = HomeOf(id);
  while (m_Slots[slot].m_pObject != nullptr && !(m_Slots[slot].m_ID == id))
    slot = (slot + 1) & m_nMask;
  return slot;
}

void CIdTable::Add(CID const& id, CReferenceObject* object)
{
  if (object == nullptr)
    return;
  std::size_t slot = SlotOf(id);
  SEntry& entry = m_Slots[slot];
  if (entry.m_pObject != nullptr)
  {
    // The id is taken: the object there now waits behind the newer one.
    m_Hidden.push_back(entry);
    entry.m_pObject = object;
    return;
  }
  entry.m_ID = id;
  entry.m_pObject = object;
  // The 513th id in 1024 slots doubles the table; the free half is what ends every probe.
  if (++m_nFound * 2 > m_Slots.size())
    Grow();
}

bool CIdTable::Remove(CID const& id, CReferenceObject* object)
{
  if (object == nullptr)
    return false;
  std::size_t const slot = SlotOf(id);
  SEntry& entry = m_Slots[slot];
  if (entry.m_pObject == nullptr)
    return false;
  auto sameId = [&id](SEntry const& hidden) { return hidden.m_ID == id; };
  if (entry.m_pObject == object)
  {
    // The newest of those it hid comes forward.
    auto newest = std::find_if(m_Hidden.rbegin(), m_Hidden.rend(), sameId);
    if (newest == m_Hidden.rend())
    {
      Vacate(slot);
      --m_nFound;
      return true;
    }
    entry.m_pObject = newest->m_pObject;
    // base() lies one past the element a reverse iterator names, hence the step first.
    m_Hidden.erase(std::next(newest).base());
    return true;
  }
  auto hidden = std::find_if(m_Hidden.rbegin(), m_Hidden.rend(),
                             [&](SEntry const& waiting) { return sameId(waiting) && waiting.m_pObject == object; });
  if (hidden == m_Hidden.rend())
    return false;
  m_Hidden.erase(std::next(hidden).base());
  return true;
}

void CIdTable::Vacate(std::size_t slot)
{
  std::size_t next = slot;
  for (;;)
  {
    next = (next + 1) & m_nMask;
    SEntry const& moving = m_Slots[next];
    if (moving.m_pObject == nullptr)
      break;
    // The entry may fill the gap when its home does not lie after the gap, up to it.
    std::size_t const home = HomeOf(moving.m_ID);
    // With the gap at 5 and the entry at 7, home 4 gives 3 >= 2 and it moves; home 6 gives 1 and
    // it stays, as a search from 6 never reaches 5.
    if (((next - home) & m_nMask) >= ((next - slot) & m_nMask))
    {
      m_Slots[slot] = moving;
      slot = next;
    }
  }
  m_Slots[slot] = SEntry{};
}

void CIdTable::Grow()
{
  std::vector<SEntry> old(m_Slots.size() * 2);
  old.swap(m_Slots);
  m_nMask = m_Slots.size() - 1;
  // One more bit of the hash now picks the home; mask and shift must both change before SlotOf
  // refiles the entries.
  --m_nShift;
  for (SEntry const& entry : old)
    if (entry.m_pObject != nullptr)
      m_Slots[SlotOf(entry.m_ID)] = entry;
}

void CIdTable::RemoveAll()
{
  std::fill(m_Slots.begin(), m_Slots.end(), SEntry{});
  m_nFound = 0;
  m_Hidden.clear();
}
