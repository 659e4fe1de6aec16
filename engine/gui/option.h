#pragma once
// Options and choices: the selection model of the list widgets. An option is anything that can
// be selected; Select and Unselect set its flag and tell its observers, SetSelected sets it
// silently. A choice keeps an ordered list of options it does not own, watches each, keeps at
// most one selected in single-choice mode (the others are put down silently) and tells its own
// observers of every change. Selecting is done on the options; the choice only reacts.

#include <vector>

#include "engine/foundation/exception.h"
#include "engine/foundation/list.h"
#include "engine/foundation/observer.h"

class COption;

// The error number of CChoiceException (engine/foundation/exception.h) when single choice is
// asked for while several options are selected.
constexpr int kSingleChoiceWithMany = 234;

class COptionObserver
{
public:
  virtual ~COptionObserver() = default;
  virtual void OnSelected(COption* option) = 0;
  virtual void OnDeSelected(COption* option) = 0;
};

// Exists as a name only: the class-wide observable is never created.
class COptionClassObservable;

class COptionObservable : public CObservable<COptionObserver, COptionClassObservable>
{
public:
  void NotifySelected(COption* option)
  {
    NotifyObservers([option](COptionObserver* o) { o->OnSelected(option); });
  }
  void NotifyDeSelected(COption* option)
  {
    NotifyObservers([option](COptionObserver* o) { o->OnDeSelected(option); });
  }
};

class COption : public COptionObservable
{
public:
  virtual ~COption() = default;
  virtual void Select()
  {
    m_bSelected = true;
    NotifySelected(this);
  }
  virtual void Unselect()
  {
    m_bSelected = false;
    NotifyDeSelected(this);
  }
  virtual bool IsSelected() { return m_bSelected; }
  // Tells nobody.
  virtual void SetSelected(bool selected) { m_bSelected = selected; }
  virtual void Update() {}

private:
  bool m_bSelected = false;
};

template <class T>
class TChoice;

template <class T>
class CChoiceObserver
{
public:
  virtual ~CChoiceObserver() = default;
  virtual void OnChange(TChoice<T>* choice) = 0;
};

// Exists as a name only: the class-wide observable is never created.
template <class T>
class CChoiceClassObservable;

template <class T>
class CChoiceObservable : public CObservable<CChoiceObserver<T>, CChoiceClassObservable<T>>
{
public:
  void NotifyChange(TChoice<T>* choice)
  {
    this->NotifyObservers([choice](CChoiceObserver<T>* o) { o->OnChange(choice); });
  }
};

template <class T>
class TChoice : public TObservable<CChoiceObserver<T>, CChoiceClassObservable<T>>
{
public:
  // The bool arguments are the list boxes' (whether to lay the rows out again).
  virtual void Add(T* option, bool update) = 0;
  virtual void Insert(T* option, bool update) = 0;
  virtual void InsertBefore(T* option, typename CList<T*>::Iterator position, bool update) = 0;
  virtual void Remove(T* option, bool update) = 0;
  virtual void RemoveAll() = 0;
  virtual int GetNoOfOptions() = 0;
  virtual CList<T*>& GetOptions() = 0;
  virtual CList<T*>& GetSelected() = 0;
  virtual void SetSingleChoice(bool single) = 0;
  virtual bool IsSingleChoice() = 0;
};

template <class T>
class CChoice : public TChoice<T>, public COptionObserver
{
public:
  CChoice() = default;
  CChoice(CChoice const&) = delete;
  CChoice& operator=(CChoice const&) = delete;
  // Stops watching the options; they are their owners'.
  ~CChoice() override { RemoveAll(); }

  void Attach(CChoiceObserver<T>* observer) override { m_Observers.Attach(observer); }
  void Detach(CChoiceObserver<T>* observer) override { m_Observers.Detach(observer); }
  CChoiceClassObservable<T>* GetClassObservable() override { return m_Observers.GetClassObservable(); }

  void Add(T* option, bool) override
  {
    m_Options.Append(option);
    option->COptionObservable::Attach(this);
  }
  void Insert(T* option, bool) override
  {
    m_Options.Insert(option);
    option->COptionObservable::Attach(this);
  }
  void InsertBefore(T* option, typename CList<T*>::Iterator position, bool) override
  {
    m_Options.InsertBefore(option, position);
    option->COptionObservable::Attach(this);
  }
  void Remove(T* option, bool) override
  {
    if (m_Options.Remove(option))
      option->COptionObservable::Detach(this);
  }
  void RemoveAll() override
  {
    for (T* option : Options())
      option->COptionObservable::Detach(this);
    m_Options.RemoveAll();
  }
  int GetNoOfOptions() override { return static_cast<int>(Options().size()); }
  CList<T*>& GetOptions() override { return m_Options; }
  // Refilled at each call, in list order.
  CList<T*>& GetSelected() override
  {
    m_Selection.RemoveAll();
    for (T* option : Options())
      if (option->IsSelected())
        m_Selection.Append(option);
    return m_Selection;
  }
  // Throws (and keeps the mode) while two or more options are selected.
  void SetSingleChoice(bool single) override
  {
    if (GetSelected().GetSize() >= 2)
      // The error number stands where the exception keeps a line.
      throw CChoiceException(kSingleChoiceWithMany, CString("choice"),
                             CString("Error: Single Choice set while multiple choices selected."));
    m_bSingleChoice = single;
  }
  bool IsSingleChoice() override { return m_bSingleChoice; }

  void OnSelected(COption* selected) override
  {
    if (m_bSingleChoice)
    {
      for (T* option : Options())
        if (static_cast<COption*>(option) != selected)
          option->SetSelected(false);
      selected->SetSelected(true);
    }
    m_Observers.NotifyChange(this);
  }
  void OnDeSelected(COption*) override { m_Observers.NotifyChange(this); }

private:
  // A copy: observers told of a change may add or remove options.
  std::vector<T*> Options() const
  {
    std::vector<T*> options;
    for (typename CList<T*>::Iterator it = m_Options.GetHead(); it.IsValid(); ++it)
      if (!it.IsRemoved())
        options.push_back(*it);
    return options;
  }

  CList<T*> m_Options;    // in display order; not owned
  CList<T*> m_Selection;  // as GetSelected last collected it
  bool m_bSingleChoice = false;
  CChoiceObservable<T> m_Observers;
};
