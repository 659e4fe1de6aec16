// The province panel's own tooltips, and its answers to the town's hover and click.
#include <cstdio>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/textbox.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/defines.h"
#include "game/screens/colonyview.h"
#include "game/screens/diplomacyview.h"
#include "game/screens/provinceview.h"
#include "game/screens/spyview.h"
#include "game/screens/subprovinceview.h"
#include "game/state/gamestate.h"

namespace
{
STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CText TextOf(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

// Null stands for "not a building" to all callers: it covers an empty name and a missing database
// as well as a failed lookup.
CBuilding* BuildingNamed(CString const& name)
{
  CBuildingDataBase* buildings = CBuildingDataBase::AccessInstance();
  return buildings != nullptr && !name.IsEmpty() ? buildings->GetBuilding(name) : nullptr;
}
} // namespace

CToolTip CProvinceView::MoveCapitalTip() const
{
  CToolTip tip;
  CDefines const& defines = *CDefines::AccessInstance();
  float const cost = defines.GetValue(ECONOMY_CAPITAL_MOVE_COST).Get();
  // The define is negated, so s is the change in stability rather than its price: a define of 1
  // gives s = -1, and the cost text shows -1.
  int const s = (CFixedPoint(0) - defines.GetValue(ECONOMY_CAPITAL_MOVE_STABILITY)).GetTruncated();
  CString const money = CString(cost, 0) + CString("\xA4");
  CText costText = TextOf("MOVE_CAPITAL_COST");
  costText.Set(CString("MONEY"), money);
  costText.Set(CString("STABILITY"), CString(s));
  tip.m_Delayed = TextOf("MOVE_CAPITAL_LONG").GetString(Condition());
  CCountryTag const player = Player();
  CCountry const* country = player.IsCountry() ? player.GetCountry() : nullptr;
  // The instant text has three forms, and a later one replaces an earlier: the plain one, the one
  // for a province that is not the player's core, and the shortage. The cost text is appended to
  // whichever is left.
  CString instant = TextOf("MOVE_CAPITAL_SHORT").GetString(Condition());
  if (m_pProvince != nullptr && !m_pProvince->IsCore(player))
    instant = TextOf("MOVE_CAPITAL_SHORT_CORE").GetString(Condition());
  // Too little money or too low a stability is enough for the shortage text. With s = -1 the limit
  // is -3 + 1 = -2, so a stability of -2 fails and -1 passes.
  if (country != nullptr &&
      (country->GetTreasury().Get() < cost || country->GetStability() <= CFixedPoint(-3 - s)))
  {
    CText shortage = TextOf("MOVE_CAPITAL_SHORT_MONEY");
    shortage.Set(CString("MONEY"), money);
    // The lowest whole stability that passes the test above, one more than its limit: s = -1 gives
    // 1 - 2 = -1. Change both together.
    shortage.Set(CString("STABILITY"), CString(-s - 2));
    instant = shortage.GetString(Condition());
  }
  tip.m_Instant = instant + costText.GetString(Condition());
  return tip;
}

// Names are tested before scopes, so the two capital widgets get their own tips whatever scope
// they report. The misspelt names are the lookup keys and must match the widgets' names exactly.
CToolTip CProvinceView::GetToolTip(CGuiObject* widget) const
{
  if (widget == nullptr)
    return CToolTip();
  CString const name = widget->GetName();
  if (name == CString("have_captial"))
  {
    CToolTip tip;
    tip.m_Instant = TextOf("MOVE_CAPITAL_CURRENT").GetString(Condition());
    return tip;
  }
  if (name == CString("move_captial"))
    return MoveCapitalTip();
  CString const scope = widget->GetScope();
  if (scope == CString("diplomacy_view"))
    return m_pDiplomacyView->GetToolTip(widget);
  if (scope == CString("colony_view"))
    return m_pColonyView->GetToolTip(widget);
  if (scope == CString("spy_view"))
    return m_pSpyView->GetToolTip(widget);
  // Widgets of no known scope fall to the current page, which is asked only while a province is
  // selected; otherwise the tip is empty.
  CSubProvinceView* page = GetPage(m_nCurrentPage);
  return page != nullptr && m_pProvince != nullptr ? page->GetToolTip(widget) : CToolTip();
}

CToolTip CProvinceView::GetToolTip() const
{
  CToolTip tip;
  if (!m_HoveredName.IsEmpty())
    tip.m_Instant = m_HoveredName;
  // A known building replaces the raw hovered name with its own name and adds the delayed
  // description. A hovered name that is no building keeps the raw name and has no delayed part.
  if (m_pHoveredBuilding != nullptr)
  {
    tip.m_Instant = m_pHoveredBuilding->GetName();
    tip.m_Delayed = m_pHoveredBuilding->GetFullDescription();
  }
  return tip;
}

bool CProvinceView::IsClickale(CString const& name) const
{
  return BuildingNamed(name) != nullptr;
}

// The name is stored even when no building matches it, so GetHoveredName can hold text while
// IsMouseOver is false.
void CProvinceView::SetMouseOver(CString const& name)
{
  m_pHoveredBuilding = BuildingNamed(name);
  m_HoveredName = name;
}

void CProvinceView::ResetMouseOver()
{
  m_HoveredName = CString();
  m_pHoveredBuilding = nullptr;
}

void CProvinceView::BuildingClicked(CString const& name)
{
  if (m_pWindow == nullptr)
    return;
  // Hidden before the building is looked up, so a click on something that is no building still
  // closes an open building window.
  m_pWindow->HideAllSubWindows();
  CBuilding const* building = BuildingNamed(name);
  CFixedWindow* info = m_pWindow->GetSubWindow(CString("building_info_window"));
  if (building == nullptr || info == nullptr)
    return;
  SetText(info, "name", building->GetName());
  SetText(info, "effect", building->GetFullDescription());
  // A province without a history record of its own takes no date.
  int year = 0;
  if (m_pProvince != nullptr)
    year = m_pProvince->FindBuildingYear(&m_pProvince->GetHistory(), building).GetYear();
  // Year 0, left when no province is selected, and year 1 both count as undated and read as built
  // before the start. A year such as 1520 is put into the dated text instead.
  if (year <= 1)
    SetText(info, "build_year", TextOf("BEFORE_START").GetString(Condition()));
  else
  {
    CText text = TextOf("BUILDING_YEAR");
    text.Set(CString("DATE"), year);
    SetText(info, "build_year", text.GetString(Condition()));
  }
  info->Show();
}
