// The alert bar's clicks: each alert opens the screen where the player can act on it.
#include <memory>

#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/ingame/alertaction.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/screens/countryview.h"
#include "game/screens/provinceview.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
// The page of the statistics ledger that lists the provinces' buildings.
constexpr int BUILDINGS_LEDGER_PAGE = 9;
}  // namespace

void CInGameIdler::OnAlertAction(CString const& name)
{
  ClearSelection();
  // The country screen's pages and the ledger are the panels' own.
  if (name == "alert_deficits" || name == "alert_loan_due")
    ViewEconomy();
  else if (name == "alert_can_change_slider" || name == "alert_idea_slot")
    ViewPolicies();
  else if (name == "alert_low_maintenance")
    ViewMilitary();
  else if (name == "alert_advisor_slot")
    ViewCourt();
  else if (name == "alert_army_tradition_high_no_general" || name == "alert_navy_tradition_high_no_admiral")
    ViewLeader();
  else if (name == "alert_build_province_improvement")
    OpenStatisticsLedgerPage(BUILDINGS_LEDGER_PAGE);
  else if (name == "alert_country_at_war")
  {
    CCountryTag const player = GetPlayer();
    CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
    if (country == nullptr)
      return;
    CProvinceView const* view = m_pPanels != nullptr ? m_pPanels->provinceView.get() : nullptr;
    CProvince const* shown = view != nullptr && view->IsShown() ? view->GetProvince() : nullptr;
    CCountryTag const enemy = AlertAction::NextEnemy(*country, shown != nullptr ? shown->GetOwner() : CCountryTag());
    CCountry* target = enemy.IsCountry() ? enemy.GetCountry() : nullptr;
    // A country without a capital leaves the selection empty and the camera where it is.
    CProvince* capital = target != nullptr ? target->GetCapitalLocation() : nullptr;
    if (capital == nullptr)
      return;
    if (!capital->IsSelected())
      Select(capital);
    CenterToProvince(capital);
  }
}

CCountryTag AlertAction::NextEnemy(CCountry& player, CCountryTag const& shownOwner)
{
  CCountryTag target;
  if (shownOwner.IsCountry())
    if (CDiplomacyStatus const* relation = player.GetRelation(shownOwner))
      if (relation->GetWar() != nullptr)
        target = shownOwner;
  CCountryList const& enemies = player.GetCurrentAtWarWith();
  if (enemies.IsEmpty())
    return target;
  if (!target.IsCountry())
    return *enemies.GetHead();
  auto at = enemies.GetHead();
  while (at.IsValid() && at->GetIndex() != target.GetIndex())
    ++at;
  if (at.IsValid())
    ++at;
  return at.IsValid() ? *at : *enemies.GetHead();
}
