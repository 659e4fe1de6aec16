#pragma once
// Whether a list holds a unit, each list read once until Forget: for a walk that asks many
// units of the same few lists and seldom changes one. The members read are kept as (list,
// unit) keys in one open table, beside a key (list, null) marking the list as read; Forget
// starts a new round, which leaves every slot of the old one free without clearing it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/military/unitlist.h"

class CListMembers
{
public:
  // The unit is not null.
  bool Holds(CUnitList const& list, CUnit* unit)
  {
    // A short list is asked as it stands: cheaper than reading it into the table.
    if (list.GetSize() <= SHORT_LIST)
      return list.Contains(unit);
    return HoldsLong(list, unit);
  }
  // A list may have changed.
  void Forget()
  {
    m_nUsed = 0;
    if (++m_nRound == 0)
      Restart();
  }

private:
  static constexpr int SHORT_LIST = 16;
  struct SSlot
  {
    CUnitList const* list = nullptr;
    CUnit const* unit = nullptr;
    uint32_t round = 0;  // the slot is taken in this round only
  };

  bool HoldsLong(CUnitList const& list, CUnit* unit);
  void Restart();
  std::size_t SlotOf(CUnitList const* list, CUnit const* unit) const;
  bool Find(CUnitList const* list, CUnit const* unit) const;
  void Add(CUnitList const* list, CUnit const* unit);
  void Read(CUnitList const& list);
  void Grow(std::size_t wanted);

  std::vector<SSlot> m_Slots;
  std::size_t m_nUsed = 0;
  uint32_t m_nRound = 1;
};
