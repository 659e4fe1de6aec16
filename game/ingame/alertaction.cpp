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

template <class View>
std::unique_ptr<CCountryView> Open(char const* layout, CInGameIdler& idler)
{
  auto view = std::make_unique<View>(CString(layout), idler);
  view->Show();
  return view;
}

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
  if (name == "alert_deficits" || name == "alert_loan_due")
    m_pAlertView = Open<CEconomyView>("domesticpanel_economy", *this);
  else if (name == "alert_can_change_slider" || name == "alert_idea_slot")
    m_pAlertView = Open<CPoliciesView>("domesticpanel_policies", *this);
  else if (name == "alert_low_maintenance")
    m_pAlertView = Open<CMilitaryView>("domesticpanel_military", *this);
  else if (name == "alert_advisor_slot")
    m_pAlertView = Open<CCourtView>("domesticpanel_court", *this);
  else if (name == "alert_army_tradition_high_no_general" || name == "alert_navy_tradition_high_no_admiral")
    m_pAlertView = Open<CLeadersView>("domesticpanel_leaders", *this);
  else if (name == "alert_build_province_improvement")
  {
    m_pAlertLedger = std::make_unique<CStatisticsLedger>(&GetGui(), GetGraphics(), &GetSet(), this, BUILDINGS_LEDGER_PAGE);
    m_pAlertLedger->Open();
  }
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
