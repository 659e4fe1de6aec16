#pragma once
// CTernary maps names to values (always pointers, never owned) with a ternary search tree whose
// character comparisons fold the letters A to Z to lower case; every other byte compares as a
// signed 8-bit value, so bytes of 128 and more order below ASCII. Nodes keep the case of the name
// that created them, and a name differing from a stored one only in case replaces its value.
//
// Inserts can be batched: while locked, Add only queues the entry in a list sorted by CString's
// case-sensitive order, and Unlock inserts the queue middle first, then the middles of the
// halves and so on, so that a table filled with many names at once ends up balanced whatever
// the order of the adds. The lexer builds its keyword tree this way.
//
// The walks are iterative: a long name read from a data file makes a deep eq chain.

#include <cstdint>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"

template <class T>
class CTernary
{
public:
  struct Node
  {
    T m_Value = T();       // null where no name ends
    char m_cChar = 0;      // as written in the name that created the node
    Node* m_pLo = nullptr; // characters that compare lower
    Node* m_pHi = nullptr; // characters that compare higher
    Node* m_pEq = nullptr; // the characters that follow this one
  };

  // A queued entry while the tree is locked.
  struct LockData
  {
    T m_Value;
    CString m_Name;
    bool m_bInserted;
  };

  CTernary() = default;
  CTernary(CTernary const&) = delete;
  CTernary& operator=(CTernary const&) = delete;
  virtual ~CTernary() { RemoveAll(); }

  // The value stored under the name; null when absent or only the beginning of longer names.
  virtual T Get(char const* name) { return Find(&m_pRoot, name); }
  virtual T Get(CString const& name) { return Get(name.GetCharPtr()); }
  virtual void Lock() { m_bLocked = true; }
  // Clears the lock and inserts the queue in balanced order.
  virtual void Unlock();
  virtual void Erase() { RemoveAll(); }
  // Queues the entry while locked, inserts it at once otherwise. The empty name is ignored.
  virtual void Add(CString const& name, T value)
  {
    if (m_bLocked)
      AddLocked(name, value);
    else
      Insert(&m_pRoot, name.GetCharPtr(), value);
  }
  // Releases a node and its whole subtree; the values are not deleted.
  virtual void RemoveNode(Node* node);

  // Releases every node and every queued entry; the lock flag keeps its value.
  void RemoveAll();

  T Find(Node** subtree, char const* name) const;
  void Insert(Node** subtree, char const* name, T value);
  void AddLocked(CString const& name, T value);

  // Applies the functor to every non-null value of the subtree: lo, value, eq, hi.
  template <class F>
  void ForEach(Node* node, F functor);
  template <class F>
  void ForEach(F functor) { ForEach(m_pRoot, functor); }

  Node* GetRoot() const { return m_pRoot; }
  // Insertions performed (replacements count too), since construction or RemoveAll.
  int GetCount() const { return m_nCount; }
  bool IsLocked() const { return m_bLocked; }
  int GetQueuedCount() const { return m_Queue.GetSize(); }

  // Whether a name can be stored: Add ignores one that is empty or begins with a zero byte, so
  // an owner that gives the tree its values drops those itself.
  static bool CanHold(CString const& name) { return !name.IsEmpty() && *name.GetCharPtr() != '\0'; }

  // The comparison key of a character: A to Z folded, taken as a signed byte.
  static int Fold(char c)
  {
    int value = static_cast<signed char>(c);
    if (value >= 'A' && value <= 'Z')
      value += 'a' - 'A';
    return value;
  }

private:
  Node* m_pRoot = nullptr;
  bool m_bLocked = false;
  int32_t m_nCount = 0;
  LockData** m_ppEntries = nullptr; // the queue as an array, alive only during Unlock
  CList<LockData*> m_Queue;         // sorted by name, case-sensitive
};

template <class T>
T CTernary<T>::Find(Node** subtree, char const* name) const
{
  if (name == nullptr || *name == 0)
    return T();
  Node* node = *subtree;
  while (node != nullptr)
  {
    int c = Fold(*name);
    int n = Fold(node->m_cChar);
    if (c < n)
      node = node->m_pLo;
    else if (c > n)
      node = node->m_pHi;
    else
    {
      if (name[1] == 0)
        return node->m_Value;
      ++name;
      node = node->m_pEq;
    }
  }
  return T();
}

template <class T>
void CTernary<T>::Insert(Node** subtree, char const* name, T value)
{
  if (name == nullptr || *name == 0)
    return;
  Node** place = subtree;
  for (;;)
  {
    if (*place == nullptr)
    {
      *place = new Node;
      (*place)->m_cChar = *name;
    }
    Node* node = *place;
    int c = Fold(*name);
    int n = Fold(node->m_cChar);
    if (c < n)
      place = &node->m_pLo;
    else if (c > n)
      place = &node->m_pHi;
    else if (name[1] == 0)
    {
      node->m_Value = value;
      ++m_nCount;
      return;
    }
    else
    {
      ++name;
      place = &node->m_pEq;
    }
  }
}

template <class T>
void CTernary<T>::AddLocked(CString const& name, T value)
{
  LockData* entry = new LockData{value, name, false};
  for (typename CList<LockData*>::Iterator it = m_Queue.GetHead(); it.IsValid(); ++it)
    if (name < (*it)->m_Name)
    {
      m_Queue.InsertBefore(entry, it);
      return;
    }
  m_Queue.Append(entry);
}

template <class T>
void CTernary<T>::Unlock()
{
  m_bLocked = false;
  int const n = m_Queue.GetSize();
  if (n == 0)
    return;
  m_ppEntries = new LockData*[static_cast<unsigned int>(n)];
  int index = 0;
  for (typename CList<LockData*>::Iterator it = m_Queue.GetHead(); it.IsValid(); ++it)
    m_ppEntries[index++] = *it;

  int step = (n + 1) / 2;
  int start = n / 2;
  while (step > 0)
  {
    for (int i = start; i < n; i += step)
    {
      LockData* entry = m_ppEntries[i];
      if (!entry->m_bInserted)
        Insert(&m_pRoot, entry->m_Name.GetCharPtr(), entry->m_Value);
      entry->m_bInserted = true;
    }
    start = start / 2;
    step = step > 2 ? (step + 1) / 2 : step / 2;
  }
  for (int i = 0; i < n; ++i)
    if (!m_ppEntries[i]->m_bInserted)
    {
      Insert(&m_pRoot, m_ppEntries[i]->m_Name.GetCharPtr(), m_ppEntries[i]->m_Value);
      m_ppEntries[i]->m_bInserted = true;
    }

  for (int i = 0; i < n; ++i)
    delete m_ppEntries[i];
  m_Queue.RemoveAll();
  delete[] m_ppEntries;
  m_ppEntries = nullptr;
}

template <class T>
void CTernary<T>::RemoveNode(Node* node)
{
  if (node == nullptr)
    return;
  std::vector<Node*> pending{node};
  while (!pending.empty())
  {
    Node* current = pending.back();
    pending.pop_back();
    if (current->m_pHi)
      pending.push_back(current->m_pHi);
    if (current->m_pLo)
      pending.push_back(current->m_pLo);
    if (current->m_pEq)
      pending.push_back(current->m_pEq);
    delete current;
  }
}

template <class T>
void CTernary<T>::RemoveAll()
{
  RemoveNode(m_pRoot);
  m_pRoot = nullptr;
  for (typename CList<LockData*>::Iterator it = m_Queue.GetHead(); it.IsValid(); ++it)
    delete *it;
  m_Queue.RemoveAll();
  m_nCount = 0;
}

template <class T>
template <class F>
void CTernary<T>::ForEach(Node* node, F functor)
{
  // In-order walk with an explicit stack; a frame is visited twice: first it pushes its lo
  // subtree, then it yields its value and continues with eq and hi.
  struct Frame
  {
    Node* node;
    bool expanded;
  };
  std::vector<Frame> pending;
  if (node)
    pending.push_back({node, false});
  while (!pending.empty())
  {
    Frame frame = pending.back();
    pending.pop_back();
    if (!frame.expanded)
    {
      if (frame.node->m_pHi)
        pending.push_back({frame.node->m_pHi, false});
      if (frame.node->m_pEq)
        pending.push_back({frame.node->m_pEq, false});
      pending.push_back({frame.node, true});
      if (frame.node->m_pLo)
        pending.push_back({frame.node->m_pLo, false});
    }
    else if (frame.node->m_Value)
    {
      T value = frame.node->m_Value;
      functor(value);
    }
  }
}
