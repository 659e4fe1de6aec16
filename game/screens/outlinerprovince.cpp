/*
 * Keeps two kinds of province rows in step with the province they stand for, reading it afresh
 * whenever a text, icon or tooltip is needed. A shared base supplies the name, the occupier's flag
 * and the tooltip texts. The kinds differ in the "occupied" box while the owner is in control: the
 * province row hides it, the colony row writes the colony level into it. m_Occupier remembers
 * whose flag was written last, so an unchanged occupier costs no rewrite. Update does nothing
 * while a row is hidden.
 */
#include "game/screens/outlinerprovince.h"

#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "game/map/province.h"
#include "game/military/siegecombat.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
// Takes null so that a widget lookup can be passed in directly; a layout without the widget is
// simply left alone.
template <class T>
void ShowIf(T* widget, bool shown)
{
  if (widget == nullptr)
    return;
  if (shown)
    widget->Show();
  else
    widget->Hide();
}
} // namespace

char const* SiegeResultKey(int result)
{
  // Results 1 and 2 share a key, so seven entries cover results 0 to 6.
  static char const* const KEYS[] = {"CRBSIEGE1", "CRBSIEGE2", "CRBSIEGE2", "CRBSIEGE3",
                                     "CRBSIEGE4", "CRBSIEGE5", "CRBSIEGE6"};
  // Clamped at both ends: -3 reads entry 0, 9 reads entry 6, and 4 reads entry 4, "CRBSIEGE4".
  return KEYS[result <= 0 ? 0 : result >= 6 ? 6 : result];
}

CProvinceRowBase::CProvinceRowBase(CProvince* province)
  : CProvinceKeyedMember(CString("outliner_province_entry"), province)
{
  SetText("entry_text", province->GetName());
}

bool CProvinceRowBase::HasGuiObject(CGuiObject* object) const
{
  return IsOneOf(object, {"entry_text", "outliner_standard", "occupied", "siege"});
}

bool CProvinceRowBase::IsOccupied() const
{
  return m_pProvince->GetController().GetIndex() != m_pProvince->GetOwner().GetIndex();
}

void CProvinceRowBase::FollowOccupier()
{
  CCountryTag const& controller = m_pProvince->GetController();
  // A province row keeps the tag when an occupation ends, because its box is only hidden and still
  // holds that flag; the same occupier coming back needs no new text.
  if (controller.GetIndex() == m_Occupier.GetIndex())
    return;
  m_Occupier = controller;
  SetText("occupied", FlagText(controller));
}

CString CProvinceRowBase::ProvinceTooltip() const
{
  CProvince const& p = *m_pProvince;
  CFixedPoint const income = p.GetCurrentTaxIncome() + p.GetManufactoryIncome() + p.GetProductionIncome();
  // A missing culture or religion leaves its value blank but keeps its line, so the tooltip has
  // the same four lines for every province.
  CString text = TooltipLine("CULTURE", p.GetCulture() != nullptr ? p.GetCulture()->GetName() : CString());
  text += "\n" + TooltipLine("RELIGION", p.GetReligion() != nullptr ? p.GetReligion()->GetName() : CString());
  text += "\n" + TooltipLine("OL_MANPOWER", CString(p.GetManpower(), 0));
  text += "\n" + OutlinerText("TAX_INCOME") + ": \xA7Y" + CString(income, 0) + "\xA7W \xA4";
  return text;
}

CString CProvinceRowBase::OccupierTooltip() const
{
  return OutlinerText("OCCUPIEDBY", "NATION", m_pProvince->GetController().GetName());
}

void CProvinceRowBase::CenterOnProvince() const
{
  if (CQRVIdler* owner = OutlinerOwner())
    owner->CenterToProvince(m_pProvince);
}

CProvinceMember::CProvinceMember(CProvince* province) : CProvinceRowBase(province) {}

void CProvinceMember::ShowState()
{
  if (IsOccupied())
  {
    FollowOccupier();
    ShowIf(Text("occupied"), true);
  }
  else
    ShowIf(Text("occupied"), false);
  ShowIf(Icon("siege"), m_pProvince->HasSiege());
}

void CProvinceMember::Show()
{
  CProvinceRowBase::Show();
  ShowState();
}

void CProvinceMember::Update()
{
  // A row scrolled out of the list's window waits for its next Show.
  if (!IsShown())
    return;
  ShowState();
}

CToolTip CProvinceMember::GetTooltip(CGuiObject* object) const
{
  CToolTip tip;
  CString const name = object != nullptr ? object->GetName() : CString();
  if (name == CString("siege"))
    tip.m_Instant = SiegeTooltip();
  else if (name == CString("occupied"))
    tip.m_Instant = OccupierTooltip();
  else
    tip.m_Instant = ProvinceTooltip();
  return tip;
}

CString CProvinceMember::SiegeTooltip() const
{
  CString text = OutlinerText("UNDER_SIEGE");
  if (!m_pProvince->HasSiege())
    return text;
  // The local shared pointer keeps the combat alive while the raw siege pointer taken from it is
  // in use.
  std::shared_ptr<CCombat> const combat = m_pProvince->GetSiege();
  auto const* siege = dynamic_cast<CSiegeCombat const*>(combat.get());
  if (siege == nullptr)
    return text;
  return text + "\n" + SiegeLines(*siege);
}

void CProvinceMember::OnClick()
{
  CenterOnProvince();
}

CColonyMember::CColonyMember(CProvince* province) : CProvinceRowBase(province) {}

void CColonyMember::Show()
{
  CProvinceRowBase::Show();
  if (IsOccupied())
    FollowOccupier();
  ShowIf(Icon("siege"), false);
}

void CColonyMember::Update()
{
  if (!IsShown())
    return;
  if (!IsOccupied())
  {
    SetText("occupied", CString(m_pProvince->GetColonyLevel()));
    // The box now holds a level instead of a flag. Forgetting the occupier makes FollowOccupier
    // write the flag again even when the same country returns.
    m_Occupier = CCountryTag();
  }
  else
    FollowOccupier();
}

CToolTip CColonyMember::GetTooltip(CGuiObject* object) const
{
  CToolTip tip;
  bool const occupied = object != nullptr && object->GetName() == CString("occupied");
  tip.m_Instant = occupied ? OccupierTooltip() : ProvinceTooltip();
  return tip;
}

void CColonyMember::OnClick()
{
  CenterOnProvince();
  if (CQRVIdler* owner = OutlinerOwner())
  {
    // Clearing comes first; done after Select it would drop the province just selected.
    owner->DeselectAll();
    owner->Select(m_pProvince);
  }
}
