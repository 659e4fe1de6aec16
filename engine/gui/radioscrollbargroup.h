#pragma once
// Slider groups: scroll bars whose values always add up to one total, so that moving one bar
// moves the others the opposite way. The group (made from a `scrollbargroupType` record) keeps
// a discrete constraint with one value per bar, in the order the bars were made; a value a bar
// announces is applied to the constraint, which takes the difference from the other bars in
// whole steps, and then every bar is given its constrained value again. The total is the sum
// of half of each bar's span; the bars start at 0 and the constraint hands the total out.
//
// The group draws nothing and owns no bar: the bars are entries of the interface object's
// live-widget list and keep the group attached as an observer, so a group goes together with
// or after its bars. While the group sets its bars it ignores their announcements: one move,
// one pass over the bars.

#include "engine/foundation/constrainedvalue.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/guitype.h"
#include "engine/gui/scrollbarobserver.h"

class CGraphics;
class CGui;
class CRadioScrollbarGroupType;

class TRadioScrollBarGroup
{
public:
  virtual ~TRadioScrollBarGroup() = default;
  // The bar of the name (letter case aside), or null.
  virtual TScrollbar* GetScrollbar(CString const& name) = 0;
  // The value of the bar of the name; 0 for a name the group has no bar of.
  virtual float GetScrollBarValue(CString const& name) = 0;

protected:
  CTernary<TScrollbar*> m_Bars;
};

class CRadioScrollBarGroup : public CGuiObject, public TRadioScrollBarGroup, public CScrollbarObserver
{
public:
  // The bars of the names, made by the record in order; a name for which none is made is left
  // out. The parent name is not used.
  CRadioScrollBarGroup(CGuiType* type, CGraphics& graphics, CGui& gui, CRadioScrollbarGroupType& record,
                       unsigned short priority, CString const& parent, CList<CString> const& names);

  void OnValueChange() override {}
  void OnValueIncrease(TScrollbar* bar, CFixedPoint amount) override;
  void OnValueDecrease(TScrollbar* bar, CFixedPoint amount) override;
  void OnValueSet(TScrollbar* bar, CFixedPoint value) override;
  float GetScrollBarValue(CString const& name) override;
  TScrollbar* GetScrollbar(CString const& name) override;

  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  void Update(CMouse*) override {}
  // The group's own flag only; the bars are shown and hidden by their owner.
  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }

  // Every bar is given its constrained value.
  void UpdateScrollbars();
  CDiscreteConstraint const& GetConstraint() const { return m_Constraint; }
  int GetBarCount() const { return m_Constraint.GetSize(); }

private:
  // The bar's index in the constraint; -1 for a bar that is not the group's.
  int IndexOf(TScrollbar* bar);

  CGraphics& m_Graphics;  // kept; the group does not draw
  CRadioScrollbarGroupType* m_pRecord;
  CDiscreteConstraint m_Constraint;
  std::vector<TScrollbar*> m_Order;  // the bars in the order of their indices
  bool m_bUpdating = false;          // UpdateScrollbars runs
};

class CRadioScrollbarGroupType : public CGuiType, public CFactory
{
public:
  CRadioScrollbarGroupType(CGraphics& graphics, CGui& gui);
  ~CRadioScrollbarGroupType() override;

  void ReadMember(CReader& reader, int token) override;
  // A scroll-bar record for scrollbarType; any other keyword is the default factory's.
  CPersistent* Create(CReader& reader, int token) override;
  using CFactory::Create;
  // The nested records against the group's own registry, then a priority of 0 from the
  // record named by parent.
  void InitPostRead(Registry* registry) override;
  using CGuiType::InitPostRead;
  // Always empty: the parent key is not reported.
  CString GetParent() override { return CString(); }
  // A required key is still missing.
  bool ElementLeft() const;

  // A new group of the record, owned by the caller.
  CRadioScrollBarGroup* Instantiate(CGraphics& graphics, CGui& gui);
  // A bar of the nested record of the name (else of the parent record's), entered in the
  // interface's list; null when there is none.
  TScrollbar* CreateScrollbar(CString const& name);

  CList<CString> const& GetRadioScrollbars() const { return m_RadioScrollbars; }
  CString const& GetParentName() const { return m_Parent; }
  unsigned short GetPriority() const { return m_nPriority; }
  void SetPriority(unsigned short priority) { m_nPriority = priority; }
  Registry& GetNestedTypes() { return m_Nested; }

private:
  CList<CString> m_RadioScrollbars;
  CString m_Parent;
  unsigned short m_nPriority = 0;  // 0: not given
  CGraphics* m_pGraphics;
  CGui* m_pGui;
  CTernary<CGuiType*> m_Nested;    // owns the nested scroll-bar records
  std::vector<int> m_Required;     // the keys that count as missing while unset
};
