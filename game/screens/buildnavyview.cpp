/*
 * Supplies the ship-specific parts of the recruiting page that CRecruitView runs: the types to
 * list, the gauges of a row, whether a ship can be ordered, and the tooltips. The overrides keep
 * no state of their own and work from their arguments and the current province. MayRecruit and
 * RowToolTip both ask Occupied, so a disabled row can name occupation as its reason before cost.
 */
#include "game/screens/buildnavyview.h"

#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/recruittexts.h"

using namespace recruittexts;

CBuildNavyView::CBuildNavyView(CFixedWindow* window, CProvinceView* owner) : CRecruitView(window, owner, "naval_unit") {}

std::vector<CSubUnitDefinition const*> CBuildNavyView::TypesOf(CProvince const& province) const
{
  // Copies the province's ships one by one into the vector type the base class expects, keeping
  // their order.
  std::vector<CSubUnitDefinition const*> types;
  for (CSubUnitDefinition const* type : province.GetBuildableShips())
    types.push_back(type);
  return types;
}

void CBuildNavyView::FillRatings(CFixedWindow& row, CSubUnitDefinition const& type) const
{
  // Integer division turns each value into a step, and the added 1 makes the lowest frame 1. A
  // hull of 25 gives 25 / 10 + 1 = 3, 45 cannons give 3 and a speed of 7 gives 4.
  struct SGauge
  {
    char const* icon;
    int frame;
  } const gauges[] = {{"size_value", type.GetHullSize() / 10 + 1},
                      {"cannons_value", type.GetBaseCannons() / 20 + 1},
                      {"speed_value", type.GetSailSpeed() / 2 + 1}};
  for (SGauge const& gauge : gauges)
    if (CQRIcon* icon = row.GetIcon(CString(gauge.icon)))
      icon->SetFrame(gauge.frame);
}

bool CBuildNavyView::MayRecruit(CCountry&, CSubUnitDefinition const& type) const
{
  // The cost against the owner's treasury: a ship that takes all of it is not offered.
  CProvince const* province = m_pProvince;
  CCountry* owner = province != nullptr && province->GetOwner().IsCountry() ? province->GetOwner().GetCountry() : nullptr;
  // The owner is tested before its treasury is read below; a province without one offers no ship.
  if (Occupied() || owner == nullptr)
    return false;
  return owner->GetBuildCost(type.GetType(), false) < owner->GetTreasury();
}

// Returns true when the widget is one this row explains, and false leaves the tip untouched.
bool CBuildNavyView::RowToolTip(CGuiObject* widget, CFixedWindow& row, CSubUnitDefinition const& type, bool disabled,
                                CToolTip& tip) const
{
  if (Is(widget, row, "build_unit_banner"))
  {
    if (disabled)
      tip.m_Instant = Occupied() ? Localised("PROVINCE_OCCUPIED") : WithNumber("AFFORD_SHIP_COST", "COST", PlayerCost(type));
    else
    {
      tip.m_Instant = Localised("RECRUIT_SHIP");
      if (CCountry* player = Player())
        tip.m_Delayed = player->GetBuildTimeCostString(&type, m_pProvince, false);
    }
    return true;
  }
  struct SGauge
  {
    char const* icon;
    char const* key;
    int value;
    char const* delayed;
  } const gauges[] = {{"size_value", "HULL", type.GetHullSize(), "HULLDESC"},
                      {"cannons_value", "CANNON", type.GetBaseCannons(), "CANNONDESC"},
                      {"speed_value", "SPEED", type.GetSailSpeed(), "SPEEDDESC"}};
  for (SGauge const& gauge : gauges)
    if (Is(widget, row, gauge.icon))
    {
      // The tooltip gives the exact value where the gauge shows only its step: hulls of 21 and 25
      // share frame 3 but read differently here.
      tip.m_Instant = WithNumber(gauge.key, "VALUE", gauge.value);
      tip.m_Delayed = Localised(gauge.delayed);
      return true;
    }
  if (Is(widget, row, "icon_type") || Is(widget, row, "unit_name"))
  {
    // An enabled row describes the ship; a disabled one uses the same widgets to say why it cannot
    // be ordered.
    if (!disabled)
      tip.m_Instant = type.GetName() + CString(" (") + type.GetTypeName() + CString(")\n") + type.GetDescription();
    else if (Occupied())
      tip.m_Instant = Localised("AFFORD_SHIP");
    else
      tip.m_Instant = WithNumber("AFFORD_REGIMENT", "COST", PlayerCost(type));
    return true;
  }
  return false;
}

// The label indexes the table directly, so it must be 0, 1 or 2.
char const* CBuildNavyView::LabelKey(int label) const
{
  static char const* const KEYS[] = {"FIREDESCR", "FIRESHOCK", "FIREMORALE"};
  return KEYS[label];
}
