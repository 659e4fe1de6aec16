#pragma once
// A table of values by owner area. A search over the areas meets most of the world's and asks
// for each several times, so the table finds an area through the area itself: each area keeps,
// in the table's lane, the number of the last table that met it and its value's index there,
// and a table's number is never given again, so a mark left by a table gone means nothing. A
// lane serves one table at a time; a table made while its lane is taken (a nested use) keeps
// its values by the area's address in one open block instead, as one of no lane does.
// The value type is default-constructed for an area met the first time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/map/ownerarea.h"

// The lanes in use and the next table number, shared by every value type.
class CAreaTableLanes
{
protected:
  // The lane taken, or -1 when it (or no lane: `lane` below 0) was free.
  static int Take(int lane)
  {
    if (lane < 0 || lane >= COwnerArea::TABLE_LANES || s_bTaken[lane])
      return -1;
    s_bTaken[lane] = true;
    return lane;
  }
  static void Release(int lane)
  {
    if (lane >= 0)
      s_bTaken[lane] = false;
  }
  static unsigned long long NextNumber() { return ++s_nNumbers; }

private:
  inline static bool s_bTaken[COwnerArea::TABLE_LANES] = {};
  inline static unsigned long long s_nNumbers = 0;
};

template <class Value>
class CAreaTable : private CAreaTableLanes
{
public:
  explicit CAreaTable(int lane = 0) : m_nLane(Take(lane)), m_nNumber(NextNumber())
  {
    if (m_nLane >= 0)
      m_Values.reserve(1024);
    else
      m_Slots.resize(1024);
  }
  ~CAreaTable() { Release(m_nLane); }
  CAreaTable(CAreaTable const&) = delete;
  CAreaTable& operator=(CAreaTable const&) = delete;

  // The area's value; `added` tells whether the area was new to the table. The reference
  // holds until the next Find.
  Value& Find(COwnerArea const* area, bool* added = nullptr)
  {
    if (m_nLane < 0)
    {
      if (2 * (m_nUsed + 1) > m_Slots.size())
        Grow();
      return Place(area, added);
    }
    SAreaTableMark& mark = area->AccessTableMark(m_nLane);
    bool const fresh = mark.table != m_nNumber;
    if (added != nullptr)
      *added = fresh;
    if (fresh)
    {
      mark.table = m_nNumber;
      mark.index = static_cast<int>(m_Values.size());
      m_Values.emplace_back();
    }
    return m_Values[static_cast<std::size_t>(mark.index)];
  }

private:
  struct SSlot
  {
    COwnerArea const* area = nullptr;  // null: free
    Value value{};
  };

  static std::size_t Hash(COwnerArea const* area)
  {
    auto const bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(area));
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20);
  }
  Value& Place(COwnerArea const* area, bool* added)
  {
    std::size_t const mask = m_Slots.size() - 1;
    for (std::size_t slot = Hash(area) & mask;; slot = (slot + 1) & mask)
    {
      SSlot& entry = m_Slots[slot];
      if (entry.area == area || entry.area == nullptr)
      {
        if (added != nullptr)
          *added = entry.area == nullptr;
        if (entry.area == nullptr)
        {
          entry.area = area;
          ++m_nUsed;
        }
        return entry.value;
      }
    }
  }
  void Grow()
  {
    std::vector<SSlot> old(2 * m_Slots.size());
    old.swap(m_Slots);
    m_nUsed = 0;
    for (SSlot const& entry : old)
      if (entry.area != nullptr)
        Place(entry.area, nullptr) = entry.value;
  }

  int m_nLane;                        // -1: the open block
  unsigned long long m_nNumber;
  std::vector<Value> m_Values;        // in a lane: by the areas' marks
  std::vector<SSlot> m_Slots;         // without: a power of two long, at most half full
  std::size_t m_nUsed = 0;
};

// A set of owner areas in the same lanes: an area belongs when its mark in the set's lane names
// the set, so asking costs one read of the area. A set made while its lane is taken (or of no
// lane) keeps its areas by address in one open block instead.
class CAreaSet : private CAreaTableLanes
{
public:
  explicit CAreaSet(int lane = 0) : m_nLane(Take(lane)), m_nNumber(NextNumber())
  {
    if (m_nLane < 0)
      m_Slots.resize(1024);
  }
  ~CAreaSet() { Release(m_nLane); }
  CAreaSet(CAreaSet const&) = delete;
  CAreaSet& operator=(CAreaSet const&) = delete;

  bool Contains(COwnerArea const* area) const
  {
    if (m_nLane >= 0)
      return area->AccessTableMark(m_nLane).table == m_nNumber;
    return m_Slots[Slot(area)] == area;
  }
  // Whether the area was new to the set.
  bool Insert(COwnerArea const* area)
  {
    if (m_nLane >= 0)
    {
      SAreaTableMark& mark = area->AccessTableMark(m_nLane);
      if (mark.table == m_nNumber)
        return false;
      mark.table = m_nNumber;
      return true;
    }
    if (m_Slots[Slot(area)] == area)
      return false;
    if (2 * (m_nUsed + 1) > m_Slots.size())
    {
      std::vector<COwnerArea const*> old(2 * m_Slots.size(), nullptr);
      old.swap(m_Slots);
      for (COwnerArea const* kept : old)
        if (kept != nullptr)
          m_Slots[Slot(kept)] = kept;
    }
    m_Slots[Slot(area)] = area;
    ++m_nUsed;
    return true;
  }

private:
  // The area's slot, or the free one it would take.
  std::size_t Slot(COwnerArea const* area) const
  {
    auto const bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(area));
    std::size_t const mask = m_Slots.size() - 1;
    std::size_t slot = static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
    while (m_Slots[slot] != nullptr && m_Slots[slot] != area)
      slot = (slot + 1) & mask;
    return slot;
  }

  int m_nLane;  // -1: the open block
  unsigned long long m_nNumber;
  std::vector<COwnerArea const*> m_Slots;  // without a lane: a power of two long, at most half full
  std::size_t m_nUsed = 0;
};
