#pragma once
// A table of values by owner area, found by the area's address in one open block: a search
// over the areas meets most of the world's, and a node for each would cost an allocation.
// The value type is default-constructed for an area met the first time.

#include <cstddef>
#include <cstdint>
#include <vector>

class COwnerArea;

template <class Value>
class CAreaTable
{
public:
  CAreaTable() : m_Slots(1024) {}

  // The area's value; `added` tells whether the area was new to the table. The reference
  // holds until the next Find.
  Value& Find(COwnerArea const* area, bool* added = nullptr)
  {
    if (2 * (m_nUsed + 1) > m_Slots.size())
      Grow();
    return Place(area, added);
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

  std::vector<SSlot> m_Slots;  // a power of two long, at most half full
  std::size_t m_nUsed = 0;
};
