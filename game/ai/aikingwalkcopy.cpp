#include "game/ai/aikingwalkcopy.h"

#include <algorithm>
#include <cassert>

namespace
{
// One buffer per depth; a deeper walk adds one. Moving the outer vector moves each buffer's
// storage with it, so an outer walk's pointer stays valid.
template <typename T>
struct SWalkBuffers
{
  std::vector<std::vector<T>> buffers;
  std::size_t depth = 0;
};

// Initialised as constants: read without a guard.
template <typename T>
SWalkBuffers<T> g_Buffers;
} // namespace

template <typename T>
CKingWalkCopy<T>::CKingWalkCopy(std::vector<T> const& block)
{
  SWalkBuffers<T>& kept = g_Buffers<T>;
  if (kept.depth == kept.buffers.size())
    kept.buffers.emplace_back();
  std::vector<T>& buffer = kept.buffers[kept.depth++];
  // A buffer only grows: the copy is its first elements.
  if (buffer.size() < block.size())
    buffer.resize(block.size());
  std::copy(block.begin(), block.end(), buffer.begin());
  m_pData = buffer.data();
  m_nSize = block.size();
}

template <typename T>
CKingWalkCopy<T>::~CKingWalkCopy()
{
  assert(g_Buffers<T>.depth > 0);
  --g_Buffers<T>.depth;
}

template <typename T>
std::size_t CKingWalkCopy<T>::Depth()
{
  return g_Buffers<T>.depth;
}

template class CKingWalkCopy<CUnit*>;
template class CKingWalkCopy<CProvince*>;
