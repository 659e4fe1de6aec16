/*
 * Looks up (list, unit) keys in an open table, probing one slot after another. A miss is believed
 * only if the list's null mark is there; otherwise the list is read in and asked again. Slots
 * count for the current round alone, so probing stops at the first slot of another round, and Read
 * has to leave such slots free.
 */
#include "game/ai/aikinglistmembers.h"

#include <cassert>

bool CListMembers::HoldsLong(CUnitList const& list, CUnit* unit)
{
  bool held = Find(&list, unit);
  if (!held && !Find(&list, nullptr))
  {
    Read(list);
    held = Find(&list, unit);
  }
  assert(held == list.Contains(unit));
  return held;
}

void CListMembers::Restart()
{
  // Round 0 is that of a fresh slot.
  m_Slots.assign(m_Slots.size(), SSlot{});
  m_nRound = 1;
}

std::size_t CListMembers::SlotOf(CUnitList const* list, CUnit const* unit) const
{
  auto const key = reinterpret_cast<std::uintptr_t>(unit) ^ (reinterpret_cast<std::uintptr_t>(list) >> 3);
  // The mask works as a remainder only because Grow keeps the size a power of two.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_Slots.size() - 1);
}

bool CListMembers::Find(CUnitList const* list, CUnit const* unit) const
{
  if (m_Slots.empty())
    return false;
  for (std::size_t at = SlotOf(list, unit);; at = (at + 1) & (m_Slots.size() - 1))
  {
    SSlot const& slot = m_Slots[at];
    if (slot.round != m_nRound)
      return false;
    if (slot.list == list && slot.unit == unit)
      return true;
  }
}

void CListMembers::Add(CUnitList const* list, CUnit const* unit)
{
  for (std::size_t at = SlotOf(list, unit);; at = (at + 1) & (m_Slots.size() - 1))
  {
    SSlot& slot = m_Slots[at];
    if (slot.round != m_nRound)
    {
      slot = SSlot{list, unit, m_nRound};
      ++m_nUsed;
      return;
    }
    if (slot.list == list && slot.unit == unit)
      return;
  }
}

// The list's members and its mark, the table kept at most half full.
void CListMembers::Read(CUnitList const& list)
{
  // A list of 40 and an empty table want 2 * (0 + 40 + 1) = 82 slots, so Grow makes 128.
  std::size_t const wanted = 2 * (m_nUsed + static_cast<std::size_t>(list.GetSize()) + 1);
  if (wanted > m_Slots.size())
    Grow(wanted);
  for (CUnit* member : list)
    if (member != nullptr)
      Add(&list, member);
  Add(&list, nullptr);
}

void CListMembers::Grow(std::size_t wanted)
{
  std::size_t size = m_Slots.empty() ? 64 : m_Slots.size();
  while (size < wanted)
    size *= 2;
  std::vector<SSlot> old(size);
  old.swap(m_Slots);
  uint32_t const round = m_nRound;
  // Fresh slots carry round 0, so in round 1 they are free.
  m_nRound = 1;
  m_nUsed = 0;
  for (SSlot const& slot : old)
    if (slot.round == round)
      Add(slot.list, slot.unit);
}
