#pragma once
// Element functors: small function objects that the containers' ForEach applies to every
// element. A container of pointers owns nothing; Delete (through ForEach) or DeleteAll is the
// only way its objects are deleted. Only Delete skips null elements; the member-calling functors
// need non-null elements. A held member function may be virtual and then dispatches on the
// element (or, for MemberFunction, on the object it calls).

#include <type_traits>

namespace functors_detail
{
// The object an element stands for: the pointee of a pointer element, the element otherwise.
template <class P>
decltype(auto) Target(P& element)
{
  if constexpr (std::is_pointer_v<std::remove_cv_t<P>>)
    return (*element);
  else
    return (element);
}
}

// Deletes the element when it is not null. Delete<CFoo>, Delete<CFoo*> and Delete<> all work.
template <class T = void>
struct Delete
{
  template <class P>
  void operator()(P* element) const
  {
    delete element;
  }
};

// Calls a member function without arguments on each element.
template <class T, class R = void>
class UnaryMember
{
public:
  explicit UnaryMember(R (T::*member)()) : m_pMember(member), m_pConstMember(nullptr) {}
  explicit UnaryMember(R (T::*member)() const) : m_pMember(nullptr), m_pConstMember(member) {}

  template <class P>
  void operator()(P& element) const
  {
    auto& target = functors_detail::Target(element);
    if (m_pMember)
      (target.*m_pMember)();
    else
      (target.*m_pConstMember)();
  }

private:
  R (T::*m_pMember)();
  R (T::*m_pConstMember)() const;
};

// Calls a member function with one held argument on each element.
template <class T, class A, class R = void>
class BinaryMember
{
public:
  BinaryMember(R (T::*member)(A), A argument) : m_pMember(member), m_Argument(argument) {}

  template <class P>
  void operator()(P& element) const
  {
    (functors_detail::Target(element).*m_pMember)(m_Argument);
  }

private:
  R (T::*m_pMember)(A);
  std::decay_t<A> m_Argument;
};

// Calls a member function with three held arguments on each element.
template <class T, class A1, class A2, class A3, class R = void>
class QuadMember
{
public:
  QuadMember(R (T::*member)(A1, A2, A3), A1 a1, A2 a2, A3 a3)
    : m_pMember(member), m_A1(a1), m_A2(a2), m_A3(a3) {}

  template <class P>
  void operator()(P& element) const
  {
    (functors_detail::Target(element).*m_pMember)(m_A1, m_A2, m_A3);
  }

private:
  R (T::*m_pMember)(A1, A2, A3);
  std::decay_t<A1> m_A1;
  std::decay_t<A2> m_A2;
  std::decay_t<A3> m_A3;
};

// Calls a member function of a held object with each element as its argument.
template <class C, class E, class R = void>
class MemberFunction
{
public:
  MemberFunction(C& object, R (C::*member)(E)) : m_pObject(&object), m_pMember(member) {}
  MemberFunction(C* object, R (C::*member)(E)) : m_pObject(object), m_pMember(member) {}

  template <class P>
  void operator()(P& element) const
  {
    (m_pObject->*m_pMember)(element);
  }

private:
  C* m_pObject;
  R (C::*m_pMember)(E);
};

// Asks each element for a copy of itself (its virtual Clone) and hands the copy to a member
// function of a held object, which takes ownership of it.
template <class C, class E, class R = void>
class CloneThenMemberFunction
{
public:
  CloneThenMemberFunction(C& object, R (C::*member)(E)) : m_pObject(&object), m_pMember(member) {}
  CloneThenMemberFunction(C* object, R (C::*member)(E)) : m_pObject(object), m_pMember(member) {}

  template <class P>
  void operator()(P& element) const
  {
    (m_pObject->*m_pMember)(static_cast<E>(element->Clone()));
  }

private:
  C* m_pObject;
  R (C::*m_pMember)(E);
};

// Deletes every element of a list (or array) of pointers, null elements skipped, and empties it.
template <class Container>
void DeleteAll(Container& container)
{
  container.ForEach(Delete<>());
  container.RemoveAll();
}
