/*
 * Ties scroll bars together so that their values keep a common sum, and reads the record such a
 * group is made from. The constructor makes the bars by name and gives each the same index in
 * m_Order and in the constraint. When a bar reports a change, the handler passes it to the
 * constraint and UpdateScrollbars writes the settled values back, with m_bUpdating shutting out
 * the notices this raises. The record keeps nested bar records by name and creates the bars from
 * them.
 */
#include "engine/gui/radioscrollbargroup.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/gui/grouptypepostread.h"
#include "engine/gui/gui.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/scrollbartype.h"

// ---- CRadioScrollBarGroup ----

CRadioScrollBarGroup::CRadioScrollBarGroup(CGuiType* type, CGraphics& graphics, CGui& gui,
                                           CRadioScrollbarGroupType& record, unsigned short priority, CString const&,
                                           CList<CString> const& names)
  : CGuiObject(type, &gui), m_Graphics(graphics), m_pRecord(&record), m_Constraint(CFixedPoint(0))
{
  CFixedPoint total(0);
  for (CString const& name : names)
  {
    TScrollbar* bar = record.CreateScrollbar(name);
    // A name that yields no bar is passed over and takes no index, so m_Order and the constraint
    // stay without gaps.
    if (bar == nullptr)
      continue;
    bar->Attach(this);
    m_Bars.Add(name, bar);
    // Each bar adds half its span to the sum: two bars from 0 to 100 give 50 + 50 = 100, and three
    // give 150.
    CDiscreteRange const range = bar->GetRange();
    // A fixed-point halving: what lies below a thousandth is dropped.
    total += (range.GetMax() - range.GetMin()) / CFixedPoint(2);
    CConstrainedValue value(0.0f, range);
    m_Constraint.AddValue(value);
    // The bar carries its own index, which IndexOf reads back. AddValue and push_back must stay
    // paired, or the index would point at different bars in the two lists.
    bar->SetConstrainedValue(static_cast<int>(m_Order.size()));
    m_Order.push_back(bar);
  }
  // The sum is known only after the last bar, and the bars get their values once the constraint
  // has been brought to it.
  m_Constraint.ChangeSum(total);
  m_Constraint.Maintain();
  UpdateScrollbars();
  SetPriority(static_cast<float>(priority));
}

int CRadioScrollBarGroup::IndexOf(TScrollbar* bar)
{
  if (bar == nullptr)
    return -1;
  // The number alone is no proof: a bar from elsewhere may carry 1 as well, so the slot must hold
  // this very bar.
  int const index = bar->GetConstrainedValue();
  if (index < 0 || index >= static_cast<int>(m_Order.size()) || m_Order[static_cast<size_t>(index)] != bar)
    return -1;
  return index;
}

void CRadioScrollBarGroup::UpdateScrollbars()
{
  // The bars announce what they are given; the group is not to hear itself.
  bool const updating = m_bUpdating;
  m_bUpdating = true;
  for (size_t i = 0; i < m_Order.size(); ++i)
    m_Order[i]->SetValue(m_Constraint.GetValue(static_cast<int>(i)), true);
  // Put back rather than cleared, so that a nested call leaves the outer one's guard up.
  m_bUpdating = updating;
}

void CRadioScrollBarGroup::OnValueSet(TScrollbar* bar, CFixedPoint value)
{
  int const index = IndexOf(bar);
  if (m_bUpdating || index < 0)
    return;
  m_Constraint.SetValue(index, value);
  // Writes the moved bar too, so it ends at the value the constraint settled on and not at the one
  // asked for.
  UpdateScrollbars();
}

void CRadioScrollBarGroup::OnValueIncrease(TScrollbar* bar, CFixedPoint amount)
{
  int const index = IndexOf(bar);
  if (m_bUpdating || index < 0)
    return;
  m_Constraint.IncreaseValue(index, amount);
  UpdateScrollbars();
}

void CRadioScrollBarGroup::OnValueDecrease(TScrollbar* bar, CFixedPoint amount)
{
  int const index = IndexOf(bar);
  if (m_bUpdating || index < 0)
    return;
  m_Constraint.DecreaseValue(index, amount);
  UpdateScrollbars();
}

TScrollbar* CRadioScrollBarGroup::GetScrollbar(CString const& name)
{
  return m_Bars.Get(name);
}

float CRadioScrollBarGroup::GetScrollBarValue(CString const& name)
{
  TScrollbar* bar = m_Bars.Get(name);
  // An unknown name gives 0, the same as a bar standing at 0.
  return bar != nullptr ? bar->GetValue() : 0.0f;
}

// ---- CRadioScrollbarGroupType ----

CRadioScrollbarGroupType::CRadioScrollbarGroupType(CGraphics& graphics, CGui& gui)
  : m_pGraphics(&graphics), m_pGui(&gui), m_Required{KW_priority}
{
}

CRadioScrollbarGroupType::~CRadioScrollbarGroupType()
{
  // The group record owns its nested bar records, which the table holds as plain pointers.
  m_Nested.ForEach([](CGuiType* type) { delete type; });
}

CPersistent* CRadioScrollbarGroupType::Create(CReader& reader, int token)
{
  if (token == KW_scrollbarType)
    return new CScrollbarType(*m_pGraphics, *m_pGui);
  return CFactory::Create(reader, token);
}

void CRadioScrollbarGroupType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_scrollbarType:
  {
    auto* bar = new CScrollbarType(*m_pGraphics, *m_pGui);
    reader.Read(*bar);
    if (!CTernary<CGuiType*>::CanHold(bar->GetName()))
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "Slider group record \"" << GetName() << "\": a scroll bar record without a name in "
          << reader.GetFileName() << " is dropped." << std::endl;
      delete bar;
      break;
    }
    // The later of two records of one name wins; the earlier one is deleted before its entry is
    // replaced.
    if (CGuiType* held = m_Nested.Get(bar->GetName()))
      delete held;
    m_Nested.Add(bar->GetName(), bar);
    break;
  }
  case KW_parent:
    reader.Read(m_Parent);
    break;
  case KW_priority:
  {
    int priority = 0;
    reader.Read(priority);
    m_nPriority = static_cast<unsigned short>(priority);
    break;
  }
  case KW_radioScrollbar:
  {
    CString name;
    reader.Read(name);
    if (!name.IsEmpty())
      m_RadioScrollbars.Append(name);
    break;
  }
  default:
    CGuiType::ReadMember(reader, token);
  }
}

bool CRadioScrollbarGroupType::ElementLeft() const
{
  // The first required key still unset ends the search; a priority of 0 counts as unset.
  for (int token : m_Required)
  {
    if (token == KW_priority)
    {
      if (m_nPriority == 0)
        return true;
    }
    else if (token == KW_radioScrollbar)
    {
      if (m_RadioScrollbars.IsEmpty())
        return true;
    }
    else
      return true;
  }
  return false;
}

void CRadioScrollbarGroupType::InitPostRead(Registry* registry)
{
  GroupTypePostRead::Complete(*this, m_Nested, registry);
}

CRadioScrollBarGroup* CRadioScrollbarGroupType::Instantiate(CGraphics& graphics, CGui& gui)
{
  return new CRadioScrollBarGroup(this, graphics, gui, *this, m_nPriority, m_Parent, m_RadioScrollbars);
}

TScrollbar* CRadioScrollbarGroupType::CreateScrollbar(CString const& name)
{
  // The record's own bar records come first, then those nested in the parent record, one level up
  // and no further.
  auto* type = dynamic_cast<CScrollbarType*>(m_Nested.Get(name));
  if (type == nullptr && !m_Parent.IsEmpty())
    if (auto* parent = dynamic_cast<CRadioScrollbarGroupType*>(m_pGui->GetGuiType(m_Parent)))
      type = dynamic_cast<CScrollbarType*>(parent->m_Nested.Get(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Slider group record \"" << GetName() << "\": no scroll bar record \"" << name
        << "\" here or in its parent; the group goes on without it." << std::endl;
    return nullptr;
  }
  CScrollbar* bar = type->Instantiate(*m_pGraphics, *m_pGui);
  if (bar == nullptr)
    return nullptr;
  // The bar joins the interface's list here; the group's constructor then observes it and keeps a
  // plain pointer.
  m_pGui->AppendGuiObject(bar);
  return bar;
}
