#pragma once
// A copy of a list to walk while the walk may change the list. It is taken on top of one buffer
// per element type that keeps its room from one walk to the next, so a daily walk allocates
// nothing; a walk nested inside another stacks its copy above the outer one's. Elements are
// read by index: a nested copy may move the buffer.
#include <cstddef>
#include <vector>

template <typename T>
class CStackedCopy
{
public:
  template <typename List>
  explicit CStackedCopy(List const& list) : m_Base(Buffer().size())
  {
    for (T item : list)
      Buffer().push_back(item);
    m_End = Buffer().size();
  }
  ~CStackedCopy() { Buffer().resize(m_Base); }
  CStackedCopy(CStackedCopy const&) = delete;
  CStackedCopy& operator=(CStackedCopy const&) = delete;

  std::size_t size() const { return m_End - m_Base; }
  T operator[](std::size_t index) const { return Buffer()[m_Base + index]; }

private:
  static std::vector<T>& Buffer()
  {
    static std::vector<T> buffer;
    return buffer;
  }

  std::size_t m_Base;
  std::size_t m_End = 0;
};
