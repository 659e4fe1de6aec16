#pragma once
// Nodes kept from removals for later appends, for lists of one element type whose elements come
// and go all day (the opponents' views of sub-units, a province's units): an append takes a kept
// node in place of a new one and a removal keeps the node. Every call leaves the list as the
// plain call would. A kept node's element is stale and never read. A locked list gets the plain
// calls.
#include "engine/foundation/list.h"

template <class T>
class CSpareNodes
{
public:
  // Past the bound removals free their nodes again: removals that no append follows keep
  // little memory.
  explicit CSpareNodes(int bound = 4096) : m_nBound(bound) {}

  // The nodes every list of the element type shares.
  static CSpareNodes& Shared()
  {
    static CSpareNodes spare;
    return spare;
  }

  // list.Append(element).
  void Append(CList<T>& list, T const& element)
  {
    if (m_Nodes.IsEmpty() || list.IsLocked())
    {
      list.Append(element);
      return;
    }
    list.MoveToTail(m_Nodes, m_Nodes.GetTail());
    list.GetTailData() = element;
  }

  // list.Remove(element): the first node holding it.
  bool Remove(CList<T>& list, T const& element)
  {
    if (list.IsLocked() || m_Nodes.GetSize() >= m_nBound)
      return list.Remove(element);
    typename CList<T>::Iterator const node = list.Find(element);
    if (!node.IsValid())
      return false;
    m_Nodes.MoveToTail(list, node);
    return true;
  }

  // list.RemoveAll().
  void RemoveAll(CList<T>& list)
  {
    if (list.IsLocked() || m_Nodes.GetSize() >= m_nBound)
      list.RemoveAll();
    else
      m_Nodes.MoveAllToTail(list);
  }

  int GetKept() const { return m_Nodes.GetSize(); }

private:
  int m_nBound;
  CList<T> m_Nodes;
};
