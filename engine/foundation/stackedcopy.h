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
  // A copy of a block: taken in one piece.
  explicit CStackedCopy(std::vector<T> const& block) : m_Base(Buffer().size())
  {
    Buffer().insert(Buffer().end(), block.begin(), block.end());
    m_End = Buffer().size();
  }
  // The results of at(0) to at(count - 1) that are not null, in order.
  template <typename At>
  CStackedCopy(int count, At at) : m_Base(Buffer().size())
  {
    for (int index = 0; index < count; ++index)
      if (T item = at(index))
        Buffer().push_back(item);
    m_End = Buffer().size();
  }
  ~CStackedCopy() { Buffer().resize(m_Base); }
  CStackedCopy(CStackedCopy const&) = delete;
  CStackedCopy& operator=(CStackedCopy const&) = delete;

  std::size_t size() const { return m_End - m_Base; }
  T operator[](std::size_t index) const { return Buffer()[m_Base + index]; }

  // By index too, for the same reason.
  struct SIterator
  {
    CStackedCopy const* copy;
    std::size_t index;
    T operator*() const { return (*copy)[index]; }
    SIterator& operator++()
    {
      ++index;
      return *this;
    }
    bool operator!=(SIterator const& other) const { return index != other.index; }
  };
  SIterator begin() const { return {this, 0}; }
  SIterator end() const { return {this, size()}; }

private:
  static std::vector<T>& Buffer()
  {
    static std::vector<T> buffer;
    return buffer;
  }

  std::size_t m_Base;
  std::size_t m_End = 0;
};
