/*
 * Supplies the regiment side of the recruiting page that CRecruitView runs: which types a province
 * offers, whether the player may raise one, and the texts for a row's widgets. Ratings and their
 * tooltips are passed on to recruitrows, while the province and the player come from the base
 * class.
 */
#include "game/screens/buildarmyview.h"

#include "engine/gui/fixedwindow.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/recruitrows.h"
#include "game/screens/recruittexts.h"

using namespace recruittexts;

CBuildArmyView::CBuildArmyView(CFixedWindow* window, CProvinceView* owner) : CRecruitView(window, owner, "unit") {}

std::vector<CSubUnitDefinition const*> CBuildArmyView::TypesOf(CProvince const& province) const
{
  std::vector<CSubUnitDefinition const*> types;
  for (CSubUnitDefinition const* type : province.GetBuildableUnits())
    types.push_back(type);
  return types;
}

void CBuildArmyView::FillRatings(CFixedWindow& row, CSubUnitDefinition const& type) const
{
  recruitrows::FillRatings(row, type);
}

bool CBuildArmyView::MayRecruit(CCountry& player, CSubUnitDefinition const& type) const
{
  return player.CanBuild(m_pProvince, &type);
}

// Tests the widget against the row's parts in turn; true means tip was filled, false that no part
// matched. On a disabled row both the banner and the name explain the refusal, while type and
// ratings read the same either way. The build time and cost are added only for an enabled row with
// a player.
bool CBuildArmyView::RowToolTip(CGuiObject* widget, CFixedWindow& row, CSubUnitDefinition const& type, bool disabled,
                                CToolTip& tip) const
{
  // Why a row is off: occupation first, then manpower, then the money or a battle.
  auto refusal = [&] {
    CCountry* player = Player();
    if (Occupied())
      return Localised("PROVINCE_OCCUPIED");
    if (player != nullptr && player->GetManpower() < CFixedPoint(1))
      return Localised("NOMANPOWER");
    return WithNumber("AFFORD_REGIMENT", "COST", PlayerCost(type));
  };
  if (Is(widget, row, "build_unit_banner"))
  {
    if (disabled)
      tip.m_Instant = refusal();
    else
    {
      tip.m_Instant = Localised("RECRUIT_REGIMENT");
      if (CCountry* player = Player())
        tip.m_Delayed = player->GetBuildTimeCostString(&type, m_pProvince, false);
    }
    return true;
  }
  if (recruitrows::RatingToolTip(widget, row, type, tip))
    return true;
  if (Is(widget, row, "icon_type"))
  {
    tip.m_Instant = type.GetTypeName();
    return true;
  }
  if (Is(widget, row, "unit_name"))
  {
    tip.m_Instant = disabled ? refusal() : type.GetDescription();
    return true;
  }
  return false;
}

// The label must be 0, 1 or 2, as it indexes the table unchecked.
char const* CBuildArmyView::LabelKey(int label) const
{
  static char const* const KEYS[] = {"FIREDESCR", "SHOCKDESCR", "MORALEDESCR"};
  return KEYS[label];
}
