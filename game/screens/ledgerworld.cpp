/*
 * Builds two table pages of the statistics ledger, the wars being fought and the advisors of the
 * world, and hands each to BuildTablePage. A page is a plain definition: a title key, a scope,
 * columns and a fill function. The fill functions fetch the current game state when they run, so
 * defining a page reads no game data. Both search only the countries that own a province, and both
 * key their rows by name.
 */
#include "game/screens/ledgerworld.h"

#include <algorithm>
#include <set>
#include <string>

#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/rules/advisor.h"
#include "game/rules/advisorpool.h"
#include "game/rules/advisortype.h"
#include "game/rules/technology.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
// Turns one side of a war into a single cell. The tags become country indices in the order of the
// list, and an empty side gives a cell with no flags.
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
  // Each extent begins where the one before it ends, and the fill function adds its cells in this
  // same order. A new column therefore needs a cell at the same place in the row.
  page.columns = ExtentColumns(
      {{"LEDGER_WAR", {0, 200}}, {"LEDGER_ATTACKER", {200, 400}}, {"LEDGER_DEFENDER", {400, 600}}, {"LEDGER_SCORE", {600, 640}}});
  page.fill = [](CTableLedgerData& table) {
    CGameState& state = CCurrentGameState::AccessInstance();
    int const count = state.GetMaxNumberOfCountries();
    // An empty slot and a country without provinces both come back as null, so each loop needs a
    // single test.
    auto landed = [&](int i) -> CCountry* {
      CCountry* country = state.GetCountryAt(i);
      return country != nullptr && !country->GetOwnedProvinces().IsEmpty() ? country : nullptr;
    };
    // The loops try both (a, b) and (b, a), so one war can turn up many times: one attacker
    // against two defenders gives up to four such pairs. The insertion succeeds only the first
    // time, which leaves one row per war. Wars are told apart by name alone.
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

SLedgerTableDefinition AdvisorsPage()
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_ADVISORS";
  page.scope = CString("advisors");
  page.columns = ExtentColumns({{"LEDGER_NAME", {0, 200}},
                                {"LEDGER_EMPLOYER", {200, 300}},
                                {"LEDGER_HOME", {300, 400}},
                                {"LEDGER_TECH_GROUP", {400, 500}},
                                {"LEDGER_SKILL", {500, 550}},
                                // Wide enough for the longest type's name ("Quartermaster").
                                {"LEDGER_TYPE", {550, 690}}});
  page.fill = [](CTableLedgerData& table) {
    CGameState& state = CCurrentGameState::AccessInstance();
    auto text = [](CString const& value) { return CTableLedgerItem::TextAndPicture(value, CString()); };
    // Shared by both passes below, so advisors for hire and at court get the same cells in column
    // order. The employer is -1 for one without a court.
    auto add = [&](CAdvisor const& advisor, int employer, CTechnologyGroup const* group) {
      CTableLedgerData::Row cells;
      cells.Add(text(advisor.GetName()));
      // No flag for one waiting to be hired: the Employer column sorts those first.
      cells.Add(CTableLedgerItem::FlagWithText(employer, CString()));
      // A home that names no province of the world leaves the cell empty.
      int const location = advisor.GetLocation();
      // The range is tested before the lookup, so a location such as -1 never reaches GetProvince.
      // A null province within the range counts as no home too.
      CProvince const* home =
          location >= 0 && location < state.GetMaxNumberOfProvinces() ? state.GetProvince(location) : nullptr;
      cells.Add(text(home != nullptr ? home->GetName() : CString()));
      cells.Add(text(group != nullptr ? group->GetName() : CString()));
      cells.Add(text(CString(advisor.GetSkill())));
      cells.Add(text(advisor.GetType() != nullptr ? advisor.GetType()->GetName() : CString()));
      table.AddDataByKey(advisor.GetName(), cells, true);
    };
    // Without the technology database only this pass is skipped; the courts are still listed.
    if (CTechnologyDataBase const* technologies = CTechnologyDataBase::AccessInstance())
    {
      CAdvisorManagement& management = state.GetAdvisorManagement();
      // Group g is paired with pool g, so the loop stops at the smaller count: 5 groups and 4
      // pools give 0 to 3.
      int const groups = std::min(technologies->GetNumberOfGroups(), management.GetNumberOfPools());
      for (int g = 0; g < groups; ++g)
        if (CAdvisorPool* pool = management.GetAvailable(g))
          for (CAdvisor const* advisor : *pool)
            if (advisor != nullptr)
              add(*advisor, -1, technologies->GetGroup(g));
    }
    // Those at court come after, so one serving replaces one for hire of his name.
    for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
    {
      CCountry* country = state.GetCountryAt(i);
      if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
        continue;
      for (CAdvisor const* advisor : country->GetCourt())
        if (advisor != nullptr)
          add(*advisor, country->GetTag().GetIndex(), country->GetTechnologyGroup());
    }
  };
  return page;
}

void CStatisticsLedger::SetupAdvisors() { BuildTablePage(AdvisorsPage()); }

void CStatisticsLedger::SetupWar() { BuildTablePage(CurrentWarsPage()); }
