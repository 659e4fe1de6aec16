// The national comparison chapter over the sample world at 1500.1.1 with Vardemark (VAR) as the
// player, whose known countries the test moves: a row per country that owns land, whose capital
// the player has discovered and which has a name, with its standing (page 0) and its technology
// levels (page 1), and the friendly and hostile relations with the player (pages 25 and 26),
// the advisors (page 2), the leaders, armies and navies of the landed countries (pages 3, 4 and 5)
// and the wars (page 27), read with the shipped English texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/advisor.h"
#include "game/rules/advisorpool.h"
#include "game/rules/advisortype.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/ledgercomparison.h"
#include "game/screens/ledgerrelations.h"
#include "game/screens/ledgerworld.h"
#include "game/state/gamestate.h"
#include "tests/game/screens/ledgersample.h"

namespace
{
using ledgersample::Texts;

class LedgerComparison : public ledgersample::CSampleLedger
{
protected:
  template <class R>
  static void Bond(char const* first, char const* second)
  {
    R* relation = new R();
    relation->Init(Tag(first), Tag(second), State().GetDate());
    State().GetDiplomacy().AddActive(relation, false);
    relation->OnEnable();
  }
};

std::string Shown(float value, bool percent, bool money)
{
  return CTableLedgerItem::Float(value, percent, money).GetData().GetStdString();
}

TEST_F(LedgerComparison, TheStandingOfEachKnownCountry)
{
  Texts headers;
  std::vector<int> flags;
  std::vector<Texts> rows = Rows(CountryComparisonPage(Tag("VAR")), &headers, nullptr, &flags);
  EXPECT_EQ(headers, (Texts{"Country", "Prestige", "Stability", "Inflation", "Income", "Trade", "Output"}));
  // Kelvar's and Solmarine's capitals are undiscovered; the player is listed like any other.
  EXPECT_EQ(Names(rows), (Texts{"Ossmeria", "Tirenza", "Vardemark"}));
  CCountry& var = Country("VAR");
  EXPECT_EQ(rows[2], (Texts{"Vardemark", Shown(var.GetPrestige().Get(), true, false), "2.0",
                            Shown(var.GetInflation().Get() / 100.0f, true, false),
                            Shown(var.GetEstimatedMonthlyIncome().Get(), false, true),
                            Shown(var.GetTradeEfficiency().Get(), true, false),
                            Shown(var.GetProductionEfficiency().Get(), true, false)}));
  EXPECT_EQ(flags[2], Tag("VAR").GetIndex()) << "the country's own shield";
  // The formats.
  EXPECT_EQ(Shown(0.456f, true, false), "45%");
  EXPECT_EQ(Shown(0.053f, true, false), "5%");
  EXPECT_EQ(Shown(12.34f, false, true), "\xA4" "12.3");
  // Kelvar's capital discovered: a row; Tirenza without land: none.
  State().GetProvince(3)->SetDiscoveredBy(Tag("VAR"), true);
  State().GetProvince(4)->SetOwner(Tag("OSS"), State().GetDate(), false);
  rows = Rows(CountryComparisonPage(Tag("VAR")));
  EXPECT_EQ(Names(rows), (Texts{"Kelvar", "Ossmeria", "Vardemark"}));
  // Sorted by prestige, the exact values order two that show alike.
  for (auto [tag, raw] : {std::pair{"KEL", 459}, std::pair{"OSS", 451}})
    Country(tag).AddPrestige(CFixedPoint::FromRaw(raw) - Country(tag).GetPrestige());
  ASSERT_EQ(Country("KEL").GetPrestige().GetRaw(), 459);
  std::unique_ptr<CTableLedgerData> table = MakeLedgerTable(CountryComparisonPage(Tag("VAR")));
  table->SortByColumns(table->GetColumnHeader(1), false);
  Texts order;
  for (CTableLedgerData::Row const& row : table->GetSortedRows())
    order.push_back(row[0].GetData().GetStdString() + " " + row[1].GetData().GetStdString());
  EXPECT_EQ(order[0], "Kelvar 45%");
  EXPECT_EQ(order[1], "Ossmeria 45%");
}

TEST_F(LedgerComparison, TheTechnologyLevelsShareTheirWidth)
{
  SLedgerTableDefinition const page = TechnologyComparisonPage(Tag("VAR"));
  CArray<CTechnologyTable*> const& tables = CTechnologyDataBase::AccessInstance()->GetTables();
  ASSERT_EQ(tables.GetSize(), 5);
  ASSERT_EQ(page.columns.size(), 6u);
  for (int k = 0; k < 5; ++k)
  {
    EXPECT_EQ(page.columns[size_t(k) + 1].headerRect, CVector4<int>(150 + 90 * k, 0, 240 + 90 * k, 30)) << k;
    EXPECT_EQ(page.columns[size_t(k) + 1].header, tables[k]->GetShortName()) << "the short name as written";
  }
  Texts headers;
  std::vector<Texts> const rows = Rows(page, &headers);
  for (std::string const& header : headers)
    EXPECT_EQ(header.find('_'), std::string::npos) << "a shipped text: " << header;
  ASSERT_EQ(Names(rows), (Texts{"Ossmeria", "Tirenza", "Vardemark"}));
  CTechnologyStatus const& status = *Country("VAR").GetTechnologyStatus();
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(rows[2][size_t(k) + 1], std::to_string(status.GetLevel(tables[k]))) << k;
}
// Each row as its name and its cells' pictures ("-" for a blank).
std::vector<Texts> Marks(SLedgerTableDefinition const& page, int sortColumn = 0)
{
  std::unique_ptr<CTableLedgerData> table = MakeLedgerTable(page);
  table->SortByColumns(table->GetColumnHeader(sortColumn), true);
  std::vector<Texts> rows;
  for (CTableLedgerData::Row const& row : table->GetSortedRows())
  {
    Texts cells{row[0].GetData().GetStdString()};
    for (int i = 1; i < row.GetSize(); ++i)
    {
      EXPECT_EQ(row[i].GetData(), CString(" ")) << "marks and blanks share their text";
      cells.push_back(row[i].GetPicture().IsEmpty() ? "-" : row[i].GetPicture().GetStdString());
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST_F(LedgerComparison, TheFriendlyRelationsMarkEachLinkAndMilitaryAccessHasItsColumn)
{
  std::string const f = "ledger_friendly_relations";
  SLedgerTableDefinition const page = FriendlyRelationsPage(Tag("VAR"));
  ASSERT_EQ(page.columns.size(), 8u);
  EXPECT_EQ(page.columns[7].cellRect, CVector4<int>(620, 60, 705, 90)) << "the Access column's cells";
  EXPECT_EQ(Marks(page), (std::vector<Texts>{{"Kelvar", "-", f, "-", "-", "-", "-", "-"},
                                             {"Ossmeria", f, "-", "-", "-", "-", "-", "-"}}));
  // Military access alone: a row with the Access mark only.
  Country("VAR").GetRelation(Tag("TIR"))->SetMilitaryAccess(true);
  // Ossmeria without land: gone whatever its treaties.
  State().GetProvince(2)->SetOwner(Tag("VAR"), State().GetDate(), false);
  EXPECT_EQ(Marks(FriendlyRelationsPage(Tag("VAR"))),
            (std::vector<Texts>{{"Kelvar", "-", f, "-", "-", "-", "-", "-"}, {"Tirenza", "-", "-", "-", "-", "-", "-", f}}));
  // A mark column sorts every row as equal: the rows keep their order.
  EXPECT_EQ(Marks(FriendlyRelationsPage(Tag("VAR")), 2).front().front(), "Kelvar");
}

TEST_F(LedgerComparison, TheHostileRelationsMarkClaimsAndEmbargoesBothWaysAndTruces)
{
  std::string const h = "ledger_hostile_marker", t = "ledger_truce";
  SLedgerTableDefinition const page = HostileRelationsPage(Tag("VAR"));
  EXPECT_EQ(page.scope, CString("Hostile_relation"));
  for (size_t i = 1; i < page.columns.size(); ++i)
    EXPECT_TRUE(page.columns[i].picture) << i;
  EXPECT_EQ(page.columns[5].headerRect, CVector4<int>(475, 0, 500, 30)) << "the 25-pixel truce column";
  // At the start: Tirenza's truce alone (Solmarine's claim has lapsed).
  EXPECT_EQ(Marks(page), (std::vector<Texts>{{"Tirenza", "-", "-", "-", "-", t}}));
  // Kelvar's claim on the player: the right cell only; the player's embargo on Solmarine: left.
  Country("KEL").GetRelation(Tag("VAR"))->SetPermanentCasusBelli(true);
  Country("VAR").GetRelation(Tag("SOL"))->SetEmbargoing(true);
  EXPECT_EQ(Marks(HostileRelationsPage(Tag("VAR"))), (std::vector<Texts>{{"Kelvar", "-", h, "-", "-", "-"},
                                                                         {"Solmarine", "-", "-", h, "-", "-"},
                                                                         {"Tirenza", "-", "-", "-", "-", t}}));
  // At war with Tirenza, no claim, no embargo: five blanks.
  CWar* war = new CWar();
  war->SetName("War");
  State().GetCurrentWars().Append(war);
  war->AddAttacker(Tag("VAR"), false, false);
  war->AddDefender(Tag("TIR"), false, false);
  Country("VAR").UpdateWarStatus();
  Country("TIR").UpdateWarStatus();
  EXPECT_EQ(Marks(HostileRelationsPage(Tag("VAR"))).back(), (Texts{"Tirenza", "-", "-", "-", "-", "-"}));
  // Kelvar without land: gone.
  State().GetProvince(3)->SetOwner(Tag("OSS"), State().GetDate(), false);
  EXPECT_EQ(Marks(HostileRelationsPage(Tag("VAR"))).front().front(), "Solmarine");
}
TEST_F(LedgerComparison, EveryWarOnceWithItsSidesInTheWarsOrder)
{
  std::unique_ptr<CTableLedgerData> table = MakeLedgerTable(CurrentWarsPage());
  EXPECT_EQ(table->GetScope(), CString("Current_wars"));
  EXPECT_TRUE(table->GetRows().empty()) << "no war: headers only";
  // Three against two, the leaders first; a war of two landless countries is not found.
  CWar* war = new CWar();
  war->SetName("The Long War");
  State().GetCurrentWars().Append(war);
  for (char const* tag : {"TIR", "VAR", "OSS"})
    war->AddAttacker(Tag(tag), false, false);
  for (char const* tag : {"SOL", "KEL"})
    war->AddDefender(Tag(tag), false, false);
  for (char const* tag : {"TIR", "VAR", "OSS", "SOL", "KEL"})
    Country(tag).UpdateWarStatus();
  table = MakeLedgerTable(CurrentWarsPage());
  table->SortByColumns(table->GetColumnHeader(0), true);
  ASSERT_EQ(table->GetSortedRows().GetSize(), 1);
  CTableLedgerData::Row const& row = table->GetSortedRows()[0];
  EXPECT_EQ(row[0].GetData(), CString("The Long War"));
  auto indices = [](CTableLedgerItem const& cell) {
    std::vector<int> out;
    for (int id : cell.GetFlagIds())
      out.push_back(id);
    return out;
  };
  EXPECT_EQ(indices(row[1]), (std::vector<int>{Tag("TIR").GetIndex(), Tag("VAR").GetIndex(), Tag("OSS").GetIndex()}));
  EXPECT_EQ(indices(row[2]), (std::vector<int>{Tag("SOL").GetIndex(), Tag("KEL").GetIndex()}));
  EXPECT_EQ(row[1].GetData(), CString("3"));
  EXPECT_EQ(row[3].GetData(), CString(war->GetBattleScore()));
  // Its countries all landless: gone.
  for (int id = 1; id <= 6; ++id)
    State().GetProvince(id)->SetOwner(Tag("PAP"), State().GetDate(), false);
  EXPECT_TRUE(MakeLedgerTable(CurrentWarsPage())->GetRows().empty());
}
TEST_F(LedgerComparison, TheLeadersOfTheLandedCountries)
{
  Texts headers;
  std::vector<int> flags;
  std::vector<Texts> rows = Rows(LeadersPage(), &headers, nullptr);
  EXPECT_EQ(headers, (Texts{"Name", "Category", "Country", "Fire", "Shock", "Move", "Siege", "Total"}));
  // VAR's general of the save: fire 2, shock 3, manoeuvre 3, siege 1.
  auto eirik = std::find_if(rows.begin(), rows.end(), [](Texts const& r) { return r[0] == "Eirik Stone"; });
  ASSERT_NE(eirik, rows.end());
  EXPECT_EQ(Texts(eirik->begin() + 3, eirik->end()), (Texts{"2", "3", "3", "1", "9"}));
  EXPECT_EQ((*eirik)[2], "") << "the flag alone";
  // Vardemark without land: its leaders go.
  for (int id : {1, 6})
    State().GetProvince(id)->SetOwner(Tag("OSS"), State().GetDate(), false);
  rows = Rows(LeadersPage());
  EXPECT_EQ(std::find_if(rows.begin(), rows.end(), [](Texts const& r) { return r[0] == "Eirik Stone"; }), rows.end());
}

TEST_F(LedgerComparison, VassalageAndGuaranteeMarkTheirDirectionAndSubsidiesGiveNoRow)
{
  std::string const f = "ledger_friendly_relations", l = "ledger_friendly_relations_lesser";
  // Subsidies alone: no row for Solmarine.
  Bond<CSubsidies>("VAR", "SOL");
  EXPECT_EQ(Names(Marks(FriendlyRelationsPage(Tag("VAR")))), (Texts{"Kelvar", "Ossmeria"}));
  // The player over Kelvar and under Tirenza; guaranteeing Ossmeria, guaranteed by Solmarine.
  Bond<CVassal>("VAR", "KEL");
  Bond<CVassal>("TIR", "VAR");
  Bond<CGuarantee>("VAR", "OSS");
  Bond<CGuarantee>("SOL", "VAR");
  EXPECT_EQ(Marks(FriendlyRelationsPage(Tag("VAR"))), (std::vector<Texts>{{"Kelvar", "-", f, f, "-", "-", "-", "-"},
                                                                          {"Ossmeria", f, "-", "-", "-", "-", f, "-"},
                                                                          {"Solmarine", "-", "-", "-", "-", "-", l, "-"},
                                                                          {"Tirenza", "-", "-", l, "-", "-", "-", "-"}}));
}

TEST_F(LedgerComparison, TheArmiesAndNaviesOfTheLandedCountries)
{
  Texts headers;
  std::vector<Texts> rows = Rows(AllArmiesPage(), &headers);
  EXPECT_EQ(headers, (Texts{"Country", "Infantry", "Cavalry", "Artillery", "Manpower", "Total"}));
  Texts const landed{"Kelvar", "Ossmeria", "Solmarine", "Tirenza", "Vardemark"};
  ASSERT_EQ(Names(rows), landed);
  // Vardemark's regiment a quarter down; the manpower stays out of the total.
  CCountry& var = Country("VAR");
  CSubUnit* regiment = nullptr;
  for (CUnit* unit : *var.GetUnits())
    for (CSubUnit* sub : unit->GetSubUnits())
      if (regiment == nullptr && sub->GetSubUnitType() != nullptr && sub->GetSubUnitType()->GetType() == SUBUNIT_INFANTRY)
        regiment = sub;
  ASSERT_NE(regiment, nullptr) << "Vardemark's army of the history";
  regiment->SetStrength(CFixedPoint::FromRaw(750));
  rows = Rows(AllArmiesPage());
  float const infantry = var.GetUnits()->GetTotal(SUBUNIT_INFANTRY).Get() * 1000.0f;
  float const cavalry = var.GetUnits()->GetTotal(SUBUNIT_CAVALRY).Get() * 1000.0f;
  float const artillery = var.GetUnits()->GetTotal(SUBUNIT_ARTILLERY).Get() * 1000.0f;
  EXPECT_EQ(rows[4], (Texts{"Vardemark", Shown(infantry, false, false), Shown(cavalry, false, false),
                            Shown(artillery, false, false), Shown(var.GetMaxManpower().Get() * 1000.0f, false, false),
                            Shown((infantry + cavalry) + artillery, false, false)}));
  EXPECT_EQ(rows[4][1].substr(rows[4][1].size() - 4), "50.0") << "a damaged regiment's remaining men";
  EXPECT_EQ(Shown(CFixedPoint::FromRaw(12000).Get() * 1000.0f, false, false), "12000.0");

  headers.clear();
  rows = Rows(AllNaviesPage(), &headers);
  EXPECT_EQ(headers, (Texts{"Country", "Big ships", "Light ships", "Galleys", "Transports", "Total"}));
  ASSERT_EQ(Names(rows), landed);
  for (size_t r = 0; r < rows.size(); ++r)
  {
    CUnitList const& units = *Country(std::vector<char const*>{"KEL", "OSS", "SOL", "TIR", "VAR"}[r]).GetUnits();
    int total = 0;
    for (SubUnitType type : {SUBUNIT_BIG_SHIP, SUBUNIT_LIGHT_SHIP, SUBUNIT_GALLEY, SUBUNIT_TRANSPORT})
    {
      EXPECT_EQ(rows[r][size_t(type) - 2], std::to_string(units.GetCount(type))) << landed[r] << " " << int(type);
      total += units.GetCount(type);
    }
    EXPECT_EQ(rows[r][5], std::to_string(total)) << landed[r];
  }
  // Vardemark without land: gone from both, whatever its units.
  for (int id : {1, 6})
    State().GetProvince(id)->SetOwner(Tag("OSS"), State().GetDate(), false);
  EXPECT_EQ(Names(Rows(AllArmiesPage())), (Texts{"Kelvar", "Ossmeria", "Solmarine", "Tirenza"}));
  EXPECT_EQ(Names(Rows(AllNaviesPage())), (Texts{"Kelvar", "Ossmeria", "Solmarine", "Tirenza"}));
}

TEST_F(LedgerComparison, TheAdvisorsForHireThenAtCourt)
{
  Texts headers;
  std::vector<Texts> rows = Rows(AdvisorsPage(), &headers);
  EXPECT_EQ(headers, (Texts{"Name", "Employer", "Home", "Tech group", "Skill", "Type"}));
  // The sample's pools at the start: Harald Ivar of Vardholm waits in the western pool.
  auto row = [](std::vector<Texts> const& all, char const* name) {
    auto at = std::find_if(all.begin(), all.end(), [&](Texts const& r) { return r[0] == name; });
    return at != all.end() ? *at : Texts();
  };
  EXPECT_EQ(row(rows, "Harald Ivar"), (Texts{"Harald Ivar", "", "Vardholm", "Western", "4", "Treasurer"}));
  CAdvisorPool& western = *State().GetAdvisorManagement().GetAvailable(Tag("VAR"));
  CAdvisor* harald = nullptr;
  for (CAdvisor* advisor : western)
    if (advisor->GetName() == CString("Harald Ivar"))
      harald = advisor;
  ASSERT_NE(harald, nullptr);
  // Hired by Kelvar (still listed in the pool): one row, Kelvar's flag and its eastern group.
  Country("KEL").GetCourt().Append(harald);
  // One for hire of skill 10 whose home names no province; a namesake of another pool's advisor.
  CAdvisor stranger;
  stranger.SetName(CString("Zoran Quill"));
  stranger.SetSkill(10);
  stranger.SetLocation(9999);
  stranger.SetType(harald->GetType());
  western.Append(&stranger);
  std::unique_ptr<CTableLedgerData> table = MakeLedgerTable(AdvisorsPage());
  auto sorted = [&](int column, bool ascending) {
    table->SortByColumns(table->GetColumnHeader(column), ascending);
    std::vector<CTableLedgerData::Row> out;
    for (CTableLedgerData::Row const& r : table->GetSortedRows())
      out.push_back(r);
    return out;
  };
  std::vector<CTableLedgerData::Row> byName = sorted(0, true);
  EXPECT_EQ(byName.size(), rows.size()) << "the hired one and the namesake replace rows, they add none";
  auto find = [&](char const* name) {
    for (CTableLedgerData::Row const& r : byName)
      if (r[0].GetData() == CString(name))
        return r;
    return CTableLedgerData::Row();
  };
  CTableLedgerData::Row const hired = find("Harald Ivar"), zoran = find("Zoran Quill");
  ASSERT_EQ(hired.GetSize(), 6);
  EXPECT_EQ(hired[1].GetFlagId(), Tag("KEL").GetIndex());
  EXPECT_EQ(hired[3].GetData(), Country("KEL").GetTechnologyGroup()->GetName());
  EXPECT_EQ(hired[3].GetData(), CString("Eastern"));
  ASSERT_EQ(zoran.GetSize(), 6);
  EXPECT_EQ(zoran[1].GetFlagId(), -1);
  EXPECT_EQ(zoran[2].GetData(), CString()) << "no province 9999";
  EXPECT_EQ(zoran[4].GetData(), CString("10"));
  // By Skill the texts compare: "10" before "2"; by Employer those for hire first.
  std::vector<CTableLedgerData::Row> const bySkill = sorted(4, true);
  EXPECT_EQ(bySkill.front()[4].GetData(), CString("1"));
  auto position = [](std::vector<CTableLedgerData::Row> const& all, char const* name) {
    return std::find_if(all.begin(), all.end(), [&](CTableLedgerData::Row const& r) { return r[0].GetData() == CString(name); }) -
           all.begin();
  };
  EXPECT_LT(position(bySkill, "Zoran Quill"), position(bySkill, "Dunstan Dunstan")) << "10 before 2";
  std::vector<CTableLedgerData::Row> const byEmployer = sorted(1, true);
  EXPECT_EQ(byEmployer.back()[0].GetData(), CString("Harald Ivar"));
  // Kelvar without land: its court goes, the pool's entry shows again.
  State().GetProvince(3)->SetOwner(Tag("OSS"), State().GetDate(), false);
  EXPECT_EQ(row(Rows(AdvisorsPage()), "Harald Ivar")[3], "Western");
  western.Remove(&stranger);
  Country("KEL").GetCourt().RemoveAll();
}

// Every column of every page of the comparison, world and relation chapters sorts both ways, a
// row shorter than the headers among them.
TEST_F(LedgerComparison, EveryHeaderSortsEvenOverAShortRow)
{
  for (SLedgerTableDefinition const& page :
       {CountryComparisonPage(Tag("VAR")), TechnologyComparisonPage(Tag("VAR")), AdvisorsPage(), LeadersPage(),
        AllArmiesPage(), AllNaviesPage(), FriendlyRelationsPage(Tag("VAR")), HostileRelationsPage(Tag("VAR")),
        CurrentWarsPage()})
  {
    std::unique_ptr<CTableLedgerData> table = MakeLedgerTable(page);
    CTableLedgerData::Row shortRow;
    shortRow.Add(CTableLedgerItem::TextAndPicture(CString("Short"), CString()));
    table->AddDataByKey(CString("Short"), shortRow, true);
    size_t const count = table->GetRows().size();
    for (int column = 0; column < static_cast<int>(page.columns.size()); ++column)
      for (bool ascending : {true, false})
      {
        table->SortByColumns(table->GetColumnHeader(column), ascending);
        EXPECT_EQ(static_cast<size_t>(table->GetSortedRows().GetSize()), count) << page.titleKey << " " << column;
      }
  }
}
}  // namespace
