#pragma once
// The radio button group: check boxes tied together so that one of them is down. Ticking a
// box of the group puts every other box up and tells the group's observers once (OnChanged);
// a click on the ticked box changes nothing, as a box in radio mode does not untick itself.
// The group draws nothing and owns no boxes: they are the interface object's widgets, held
// here by name (names compared without regard to case).
//
// Handlers may select, attach or kill boxes from OnChanged or from the boxes' own notices:
// the group walks a copy of its boxes, passes over those killed or deleted meanwhile, and
// ignores the notices that its own ticking and unticking raise (the boxes' other observers
// still hear them). A group that goes before its boxes stops observing them.

#include <memory>
#include <vector>

#include "engine/foundation/observer.h"
#include "engine/foundation/string.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiobject.h"

class CGraphics;
class CRadioButtonGroupType;

class CRadioButtonGroupObserver
{
public:
  virtual ~CRadioButtonGroupObserver() = default;
  virtual void OnChanged() = 0;
};

// Exists as a name only: the class-wide observable is never created.
class CRadioButtonGroupClassObservable;

class CRadioButtonGroupObservable : public CObservable<CRadioButtonGroupObserver, CRadioButtonGroupClassObservable>
{
public:
  void NotifyChanged()
  {
    NotifyObservers([](CRadioButtonGroupObserver* o) { o->OnChanged(); });
  }
};

// Forwards OnChanged to a member function of the owner; a null member ignores it.
template <class T>
class CRadioButtonGroupObserverGlue : public CRadioButtonGroupObserver
{
public:
  using Member = void (T::*)();
  CRadioButtonGroupObserverGlue(T& owner, Member changed) : m_Owner(owner), m_pChanged(changed) {}
  void OnChanged() override
  {
    if (m_pChanged != nullptr)
      (m_Owner.*m_pChanged)();
  }

private:
  T& m_Owner;
  Member m_pChanged;
};

class TRadioButtonGroup
{
public:
  virtual ~TRadioButtonGroup() = default;
  virtual TCheckBox* GetCheckBox(CString const& name) = 0;
};

class CRadioButtonGroup : public CGuiObject,
                          public TRadioButtonGroup,
                          public CCheckBoxObserver,
                          public CRadioButtonGroupObservable
{
public:
  // An empty group made in code (type may be null).
  CRadioButtonGroup(CGuiType* type, CGraphics& graphics, CGui& gui);
  // The group of a record: a box for each name the record can make (put up with notice, into
  // radio mode, observed), then the priority. The parent name is not used.
  CRadioButtonGroup(CGuiType* type, CGraphics& graphics, CGui& gui, CRadioButtonGroupType& record,
                    unsigned short priority, CString parent, std::vector<CString> const& names);
  ~CRadioButtonGroup() override;

  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  void Update(CMouse*) override {}
  // Only the group's own visible flag: the boxes are shown and hidden by their owner.
  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }

  // Check-box notices.
  void OnClick() override;
  void OnDown() override {}
  void OnUp() override {}
  void OnSelected(TCheckBox* box) override;

  TCheckBox* GetCheckBox(CString const& name) override;
  // A null box is ignored; otherwise it is put up with notice, into radio mode and observed,
  // under the name (a box already held under that name is let go). Nothing is selected.
  virtual void Attach(CCheckBox* box, CString const& name);
  virtual void Clear() {}
  using CRadioButtonGroupObservable::Attach;
  using CRadioButtonGroupObservable::Detach;

  // The box last selected, or null (also once it is killed or deleted).
  TCheckBox* GetSelected() const;
  // Selects without telling anyone: every box up, the named one down. A name the group does
  // not hold only puts the boxes up and leaves the selection as it was.
  void SetSelected(CString const& name);
  int GetBoxCount() const;

private:
  struct SMember
  {
    CString key;  // the name, lower case
    CCheckBox* box;
    std::shared_ptr<bool const> alive;
  };
  // The members whose boxes still live and are not killed, copied.
  std::vector<SMember> LiveMembers() const;
  static bool IsLive(SMember const& member);
  SMember* Find(CString const& name);

  CGraphics& m_Graphics;                // kept, not used
  CRadioButtonGroupType* m_pType;       // null for a group made in code
  TCheckBox* m_pSelected = nullptr;
  std::vector<SMember> m_Members;       // in attach order
  int m_nWalking = 0;                   // the group is ticking or unticking its boxes
};
