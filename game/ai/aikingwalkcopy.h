#pragma once
// A copy of a block for one of the king's walks that may change the block. Each depth of
// nested walks copies into a buffer of its own, kept with its room from one walk to the next,
// so a walk reads its elements through one pointer that no nested copy moves, and a daily walk
// allocates nothing. Host-only scratch: nothing is kept from one walk to the next.
#include <cstddef>
#include <vector>

class CProvince;
class CUnit;

template <typename T>
class CKingWalkCopy
{
public:
  explicit CKingWalkCopy(std::vector<T> const& block);
  ~CKingWalkCopy();
  CKingWalkCopy(CKingWalkCopy const&) = delete;
  CKingWalkCopy& operator=(CKingWalkCopy const&) = delete;

  std::size_t size() const { return m_nSize; }
  T operator[](std::size_t index) const { return m_pData[index]; }
  T const* begin() const { return m_pData; }
  T const* end() const { return m_pData + m_nSize; }

  // How many copies of this element type are alive: the depth of the nested walks.
  static std::size_t Depth();

private:
  T const* m_pData = nullptr;
  std::size_t m_nSize = 0;
};

extern template class CKingWalkCopy<CUnit*>;
extern template class CKingWalkCopy<CProvince*>;
