#pragma once
// The land unit types a province offers (CProvince::GetBuildableUnits), held in place: at
// most four, so that the daily callers fill one on the stack without a list node each.
#include <cassert>
#include <cstddef>

class CSubUnitDefinition;

class CLandOffer
{
public:
  static constexpr std::size_t CAPACITY = 4;  // land unit types offered at most

  void Clear() { m_nSize = 0; }
  void Add(CSubUnitDefinition const* definition)
  {
    assert(m_nSize < CAPACITY);
    m_Types[m_nSize++] = definition;
  }
  void ReplaceLast(CSubUnitDefinition const* definition) { m_Types[m_nSize - 1] = definition; }

  std::size_t size() const { return m_nSize; }
  bool empty() const { return m_nSize == 0; }
  CSubUnitDefinition const* front() const { return m_Types[0]; }
  CSubUnitDefinition const* const* begin() const { return m_Types; }
  CSubUnitDefinition const* const* end() const { return m_Types + m_nSize; }

private:
  CSubUnitDefinition const* m_Types[CAPACITY] = {};
  std::size_t m_nSize = 0;
};
