#include "game/screens/ledgerworld.h"

#include <set>
#include <string>

#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
CTableLedgerItem Side(CCountryList const& side)
{
  CArray<int> flags;
  for (CCountryTag const& tag : side)
    flags.Add(tag.GetIndex());
  return CTableLedgerItem::Flags(flags);
}
}  // namespace

SLedgerTableDefinition CurrentWarsPage()
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_CURRENT_WARS";
  page.scope = CString("Current_wars");
  page.columns = ExtentColumns(
      {{"LEDGER_WAR", {0, 200}}, {"LEDGER_ATTACKER", {200, 400}}, {"LEDGER_DEFENDER", {400, 600}}, {"LEDGER_SCORE", {600, 640}}});
  page.fill = [](CTableLedgerData& table) {
    CGameState& state = CCurrentGameState::AccessInstance();
    int const count = state.GetMaxNumberOfCountries();
    auto landed = [&](int i) -> CCountry* {
      CCountry* country = state.GetCountryAt(i);
      return country != nullptr && !country->GetOwnedProvinces().IsEmpty() ? country : nullptr;
    };
    std::set<std::string> met;
    for (int a = 0; a < count; ++a)
      if (CCountry* first = landed(a))
        for (int b = 0; b < count; ++b)
          if (CCountry* second = landed(b))
            if (CDiplomacyStatus* status = first->GetRelation(second->GetTag()))
              if (CWar const* war = status->GetWar(); war != nullptr && met.insert(war->GetName().GetStdString()).second)
              {
                CTableLedgerData::Row cells;
                cells.Add(CTableLedgerItem::TextAndPicture(war->GetName(), CString()));
                cells.Add(Side(war->GetAttackers()));
                cells.Add(Side(war->GetDefenders()));
                cells.Add(CTableLedgerItem::Integer(war->GetBattleScore()));
                table.AddDataByKey(war->GetName(), cells, true);
              }
  };
  return page;
}

void CStatisticsLedger::SetupWar() { BuildTablePage(CurrentWarsPage()); }
