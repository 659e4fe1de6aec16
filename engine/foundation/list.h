#pragma once
// CList is the engine's doubly linked list, holding its elements by value in nodes of their own.
// Iterators are node pointers: they stay valid across insertions and across removals of other
// nodes, and the null iterator is the end and the answer of a failed search. A list can be
// locked around a traversal whose steps may remove elements: while locked, removal only marks
// a node (it stays in the chain, in the count and visible to iterators and Find) and Unlock
// purges the marked nodes. A list of pointers owns nothing; DeleteAll (functors.h) or ForEach
// with Delete deletes the objects.

#include "engine/foundation/functors.h"

template <class T>
class CList
{
public:
  struct Node
  {
    explicit Node(T const& element) : m_Data(element) {}
    T m_Data;
    Node* m_pPrev = nullptr;
    Node* m_pNext = nullptr;
    bool m_bRemoved = false; // removed while the list was locked; purged by Unlock

    T& GetData() { return m_Data; }
    Node* GetNext() const { return m_pNext; }
    Node* GetPrev() const { return m_pPrev; }
    bool IsRemoved() const { return m_bRemoved; }
  };

  // A node pointer with stepping: valid while non-null.
  class Iterator
  {
  public:
    Iterator(Node* node = nullptr) : m_pNode(node) {}

    bool IsValid() const { return m_pNode != nullptr; }
    explicit operator bool() const { return m_pNode != nullptr; }
    Node* GetNode() const { return m_pNode; }
    T& GetData() const { return m_pNode->m_Data; }
    T& operator*() const { return m_pNode->m_Data; }
    T* operator->() const { return &m_pNode->m_Data; }
    bool IsRemoved() const { return m_pNode->m_bRemoved; }

    Iterator& operator++() { m_pNode = m_pNode->m_pNext; return *this; }
    Iterator& operator--() { m_pNode = m_pNode->m_pPrev; return *this; }
    Iterator operator++(int) { Iterator old = *this; m_pNode = m_pNode->m_pNext; return old; }
    Iterator operator--(int) { Iterator old = *this; m_pNode = m_pNode->m_pPrev; return old; }
    Iterator& Next() { m_pNode = m_pNode->m_pNext; return *this; }

    bool operator==(Iterator const& other) const { return m_pNode == other.m_pNode; }

  private:
    Node* m_pNode;
  };
  // Read access through the same node pointer.
  using ConstIterator = Iterator;

  CList() = default;
  CList(CList const& other) { AppendAll(other); }
  CList& operator=(CList const& other)
  {
    if (&other == this)
      return *this;
    RemoveAll();
    m_bLocked = false;
    AppendAll(other);
    return *this;
  }
  ~CList() { RemoveAll(); }

  Iterator GetHead() const { return Iterator(m_pHead); }
  Iterator GetTail() const { return Iterator(m_pTail); }
  int GetSize() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }
  T& GetHeadData() const { return m_pHead->m_Data; }
  T& GetTailData() const { return m_pTail->m_Data; }

  void Append(T const& element) { LinkAfter(new Node(element), m_pTail); }
  void Insert(T const& element) { LinkBefore(new Node(element), m_pHead); }
  // After the iterator's node (at the tail this is Append).
  void InsertAfter(T const& element, Iterator position)
  {
    if (!position.IsValid())
    {
      Append(element);
      return;
    }
    LinkAfter(new Node(element), position.GetNode());
  }
  // After the first node holding the other element; at the end when no node holds it.
  void InsertAfter(T const& element, T const& after) { InsertAfter(element, Find(after)); }
  // Before the iterator's node (at the head this is Insert).
  void InsertBefore(T const& element, Iterator position)
  {
    if (!position.IsValid())
    {
      Insert(element);
      return;
    }
    LinkBefore(new Node(element), position.GetNode());
  }
  // Before the first node holding the other element; at the front when no node holds it.
  void InsertBefore(T const& element, T const& before) { InsertBefore(element, Find(before)); }

  // compare(listed, element) answers true when the listed element belongs after the new one.
  // The scan walks from the tail towards the head over every such node and inserts after the
  // first node for which it answers false (before the head when there is none). With a
  // not-less-than comparison the list stays ascending, a new value before its equals.
  template <class Compare>
  void InsertSorted(T const& element, Compare compare)
  {
    Node* node = m_pTail;
    while (node != nullptr && compare(node->m_Data, element))
      node = node->m_pPrev;
    if (node == nullptr)
      Insert(element);
    else
      LinkAfter(new Node(element), node);
  }

  Iterator Find(T const& element) const { return FindNext(GetHead(), element); }
  // The same search from the given node (included).
  Iterator FindNext(Iterator from, T const& element) const
  {
    for (Node* node = from.GetNode(); node != nullptr; node = node->m_pNext)
      if (node->m_Data == element)
        return Iterator(node);
    return Iterator();
  }
  bool Contains(T const& element) const { return Find(element).IsValid(); }
  // Steps index times from the head; the index must be below the count.
  Iterator GetIteratorAt(int index) const
  {
    Node* node = m_pHead;
    for (int i = 0; i < index && node != nullptr; ++i)
      node = node->m_pNext;
    return Iterator(node);
  }

  // Moves the node at the position (a node of the other list, which may be this one) to this
  // list's tail, element and all, without allocating. Neither list may be locked.
  void MoveToTail(CList& other, Iterator position)
  {
    Node* node = position.GetNode();
    other.Detach(node);
    LinkAfter(node, m_pTail);
  }
  // Moves every node of the other list, in order, to this list's tail, leaving the other
  // empty; nothing is allocated. Neither list may be locked.
  void MoveAllToTail(CList& other)
  {
    if (&other == this || other.m_pHead == nullptr)
      return;
    other.m_pHead->m_pPrev = m_pTail;
    if (m_pTail)
      m_pTail->m_pNext = other.m_pHead;
    else
      m_pHead = other.m_pHead;
    m_pTail = other.m_pTail;
    m_nCount += other.m_nCount;
    other.m_pHead = other.m_pTail = nullptr;
    other.m_nCount = 0;
  }

  bool Remove(Iterator position) { return RemoveNode(position.GetNode()); }
  bool Remove(T const& element) { return RemoveNode(Find(element).GetNode()); }
  bool RemoveHead() { return RemoveNode(m_pHead); }
  bool RemoveTail() { return RemoveNode(m_pTail); }
  // Releases every node, marked or not, whatever the lock; the lock flag keeps its value.
  void RemoveAll()
  {
    Node* node = m_pHead;
    while (node != nullptr)
    {
      Node* next = node->m_pNext;
      delete node;
      node = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
  }

  void Lock() { m_bLocked = true; }
  // Clears the lock and purges the nodes removed while it was set. The lock does not nest.
  void Unlock()
  {
    m_bLocked = false;
    Node* node = m_pHead;
    while (node != nullptr)
    {
      Node* next = node->m_pNext;
      if (node->m_bRemoved)
        Unlink(node);
      node = next;
    }
  }
  bool IsLocked() const { return m_bLocked; }

  // Appends copies of the other list's elements in order.
  void Merge(CList const& other)
  {
    if (&other == this)
    {
      CList copy(other);
      AppendAll(copy);
    }
    else
      AppendAll(other);
  }

  template <class F>
  void ForEach(F functor)
  {
    for (Node* node = m_pHead; node != nullptr; node = node->m_pNext)
      functor(node->m_Data);
  }
  template <class F>
  void ForEach(F functor) const
  {
    for (Node* node = m_pHead; node != nullptr; node = node->m_pNext)
      functor(static_cast<T const&>(node->m_Data));
  }

  // Standard iteration over every node in the chain, for range-for.
  class StdIterator
  {
  public:
    explicit StdIterator(Node* node) : m_pNode(node) {}
    T& operator*() const { return m_pNode->m_Data; }
    StdIterator& operator++() { m_pNode = m_pNode->m_pNext; return *this; }
    bool operator!=(StdIterator const& other) const { return m_pNode != other.m_pNode; }
    bool operator==(StdIterator const& other) const { return m_pNode == other.m_pNode; }

  private:
    Node* m_pNode;
  };
  StdIterator begin() const { return StdIterator(m_pHead); }
  StdIterator end() const { return StdIterator(nullptr); }

private:
  void AppendAll(CList const& other)
  {
    for (Node* node = other.m_pHead; node != nullptr; node = node->m_pNext)
      Append(node->m_Data);
  }

  void LinkAfter(Node* node, Node* after)
  {
    node->m_pPrev = after;
    node->m_pNext = after ? after->m_pNext : m_pHead;
    if (node->m_pNext)
      node->m_pNext->m_pPrev = node;
    else
      m_pTail = node;
    if (after)
      after->m_pNext = node;
    else
      m_pHead = node;
    ++m_nCount;
  }

  void LinkBefore(Node* node, Node* before)
  {
    if (before == nullptr)
    {
      LinkAfter(node, m_pTail);
      return;
    }
    LinkAfter(node, before->m_pPrev);
  }

  bool RemoveNode(Node* node)
  {
    if (node == nullptr)
      return false;
    if (m_bLocked)
    {
      node->m_bRemoved = true;
      return true;
    }
    Unlink(node);
    return true;
  }

  void Unlink(Node* node)
  {
    Detach(node);
    delete node;
  }

  void Detach(Node* node)
  {
    if (node->m_pPrev)
      node->m_pPrev->m_pNext = node->m_pNext;
    else
      m_pHead = node->m_pNext;
    if (node->m_pNext)
      node->m_pNext->m_pPrev = node->m_pPrev;
    else
      m_pTail = node->m_pPrev;
    --m_nCount;
  }

  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  int m_nCount = 0;       // nodes in the chain, marked ones included until purged
  bool m_bLocked = false; // removals only mark nodes while set
};
