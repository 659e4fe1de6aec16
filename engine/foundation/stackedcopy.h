#pragma once
// A copy of a list to walk while the walk may change the list. Each depth of nested walks
// copies into a buffer of its own per element type, kept with its room from one walk to the
// next, so a daily walk allocates nothing and reads its elements through one pointer that no
// nested copy moves. Copies are given back in the reverse order they were taken, as scoped
// objects are.
#include <cassert>
#include <cstddef>
#include <vector>

template <typename T>
class CStackedCopy
{
public:
  template <typename List>
  explicit CStackedCopy(List const& list)
  {
    std::vector<T>& buffer = Take();
    for (T item : list)
      buffer.push_back(item);
    Settle(buffer);
  }
  // A copy of a block: taken in one piece.
  explicit CStackedCopy(std::vector<T> const& block)
  {
    std::vector<T>& buffer = Take();
    buffer.assign(block.begin(), block.end());
    Settle(buffer);
  }
  // The results of at(0) to at(count - 1) that are not null, in order. `at` may take copies of
  // its own, which may add buffers: this copy's buffer is found by its depth each time.
  template <typename At>
  CStackedCopy(int count, At at)
  {
    Take();
    std::size_t const depth = s_Buffers.depth - 1;
    for (int index = 0; index < count; ++index)
      if (T item = at(index))
        s_Buffers.buffers[depth].push_back(item);
    Settle(s_Buffers.buffers[depth]);
  }
  ~CStackedCopy()
  {
    assert(s_Buffers.depth > 0);
    --s_Buffers.depth;
  }
  CStackedCopy(CStackedCopy const&) = delete;
  CStackedCopy& operator=(CStackedCopy const&) = delete;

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

  // The next depth's buffer, emptied (its room kept).
  static std::vector<T>& Take()
  {
    if (s_Buffers.depth == s_Buffers.buffers.size())
      s_Buffers.buffers.emplace_back();
    std::vector<T>& buffer = s_Buffers.buffers[s_Buffers.depth++];
    buffer.clear();
    return buffer;
  }
  void Settle(std::vector<T> const& buffer)
  {
    m_pData = buffer.data();
    m_nSize = buffer.size();
  }

  // Initialised as a constant: read without a guard.
  static inline SBuffers s_Buffers{};

  T const* m_pData = nullptr;
  std::size_t m_nSize = 0;
};
