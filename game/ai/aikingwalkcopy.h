#pragma once
// A copy of a block for one of the king's walks that may change the block. Each depth of
// nested walks copies into a buffer of its own, kept with its room from one walk to the next,
// so a walk reads its elements through one pointer that no nested copy moves, and a daily walk
// allocates nothing. Host-only scratch: nothing is kept from one walk to the next.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

class CProvince;
class CUnit;

template <typename T>
class CKingWalkCopy
{
public:
  // Taken on every walk of the day: the common case, a buffer at hand, is read here.
  explicit CKingWalkCopy(std::vector<T> const& block)
  {
    if (s_Buffers.depth == s_Buffers.buffers.size())
      AddBuffer();
    std::vector<T>& buffer = s_Buffers.buffers[s_Buffers.depth++];
    // A buffer only grows: the copy is its first elements.
    if (buffer.size() < block.size())
      buffer.resize(block.size());
    std::copy(block.begin(), block.end(), buffer.begin());
    m_pData = buffer.data();
    m_nSize = block.size();
  }
  ~CKingWalkCopy()
  {
    assert(s_Buffers.depth > 0);
    --s_Buffers.depth;
  }
  CKingWalkCopy(CKingWalkCopy const&) = delete;
  CKingWalkCopy& operator=(CKingWalkCopy const&) = delete;

  std::size_t size() const { return m_nSize; }
  T operator[](std::size_t index) const { return m_pData[index]; }
  T const* begin() const { return m_pData; }
  T const* end() const { return m_pData + m_nSize; }

  // How many copies of this element type are alive: the depth of the nested walks.
  static std::size_t Depth() { return s_Buffers.depth; }

private:
  // One buffer per depth; a deeper walk adds one. Moving the outer vector moves each buffer's
  // storage with it, so an outer walk's pointer stays valid.
  struct SBuffers
  {
    std::vector<std::vector<T>> buffers;
    std::size_t depth = 0;
  };
  static void AddBuffer();
  static SBuffers s_Buffers;

  T const* m_pData = nullptr;
  std::size_t m_nSize = 0;
};

template <>
CKingWalkCopy<CUnit*>::SBuffers CKingWalkCopy<CUnit*>::s_Buffers;
template <>
CKingWalkCopy<CProvince*>::SBuffers CKingWalkCopy<CProvince*>::s_Buffers;
extern template class CKingWalkCopy<CUnit*>;
extern template class CKingWalkCopy<CProvince*>;
