// The alert bar's clicks: each alert opens the screen where the player can act on it.
#include <memory>

#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/screens/countryview.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
// The page of the statistics ledger that lists the provinces' buildings.
constexpr int BUILDINGS_LEDGER_PAGE = 9;

// The capital of the player's war enemy after the one centred on last (the first after the
// last one, then round again); null when the player is at war with nobody.
CProvince* NextEnemyCapital(CCountry& player, int& lastIndex)
{
  CList<CCountryTag> enemies;
  for (CDiplomacyStatus* status : player.GetDiplomacy())
    if (status != nullptr && status->GetTarget().IsCountry() && status->GetWar() != nullptr)
      enemies.Append(status->GetTarget());
  if (enemies.IsEmpty())
    return nullptr;
  auto at = enemies.GetHead();
  while (at.IsValid() && at->GetIndex() != lastIndex)
    ++at;
  if (at.IsValid())
    ++at;
  if (!at.IsValid())
    at = enemies.GetHead();
  lastIndex = at->GetIndex();
  CCountry* enemy = at->GetCountry();
  return enemy != nullptr ? enemy->GetCapitalLocation() : nullptr;
}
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
    CCountry* player = CCurrentGameState::AccessInstance().GetPlayer().GetCountry();
    if (CProvince* capital = player != nullptr ? NextEnemyCapital(*player, m_nLastAlertEnemy) : nullptr)
    {
      CenterToProvince(capital);
      Select(capital);
    }
  }
}
