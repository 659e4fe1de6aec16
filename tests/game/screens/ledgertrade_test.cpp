// The economy chapter's loans (page 20), centres of trade (page 21) and world market (page 24),
// and the buildings overview (page 10), over the sample world at
// 1500.1.1 with Vardemark (VAR) as the player, with loans the test adds, read with the shipped
// English texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/country/centeroftrade.h"
#include "game/country/loan.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/technologystatus.h"
#include "game/rules/tradegoods.h"
#include "game/screens/statisticsledger.h"
#include "game/screens/ledgerbuildings.h"
#include "game/screens/ledgereconomy.h"
#include "tests/game/screens/ledgersample.h"

namespace
{
using ledgersample::Texts;

// Fixture for the page tests below: each builds a page definition from the sample world, reads it
// back as texts, changes countries or provinces and builds it again. Lend adds the loans that the
// loans page needs.
class LedgerTrade : public ledgersample::CSampleLedger
{
protected:
  // A loan of the lender's due on the date, registered under its own id.
  static CLoan* Lend(char const* lender, int amount, int interest, char const* due, uint32_t id)
  {
    // The constructor takes the interest before the amount, the reverse of Lend's own order;
    // swapped, 200 at 5% would become 5 at 200%. A null lender gives the empty country tag, which
    // stands for the bank. The first half of the id is fixed at 77, so the second half must differ
    // for each loan.
    auto* loan = new CLoan(lender != nullptr ? Tag(lender) : CCountryTag(), CID(77, id), interest, amount, 0, true);
    loan->SetExpiryDate(CQRVDate(CString(due)));
    return loan;
  }
};

// A loan hangs on its borrower's list and only names its lender, so the player's granted loans
// have to be found in the lists of other countries.
TEST_F(LedgerTrade, TheLoansOwedAndGranted)
{
  Texts headers, keys;
  EXPECT_TRUE(Rows(LoansPage(Tag("VAR")), &headers).empty()) << "no loans: headers only";
  EXPECT_EQ(headers, (Texts{"Lender", "Borrower", "Due", "Amount", "Rate", "Yearly"}));
  // Two owed to Ossmeria, one to the bank; two granted to Kelvar.
  Country("VAR").GetLoans().Append(Lend("OSS", 200, 5, "1460.7.12", 9001));
  // 100 at 10% yields the same 10.0 a year as 200 at 5%, so the two rows are told apart by amount
  // and rate, not by the yearly figure.
  Country("VAR").GetLoans().Append(Lend("OSS", 100, 10, "1461.1.1", 9002));
  Country("VAR").GetLoans().Append(Lend(nullptr, 4, 14, "1458.7.9", 9003));
  Country("KEL").GetLoans().Append(Lend("VAR", 200, 5, "1460.7.12", 9004));
  Country("KEL").GetLoans().Append(Lend("VAR", 50, 8, "1462.3.1", 9005));
  // Vardemark is neither lender nor borrower here, so this loan must add no row: six loans are
  // registered and five are listed.
  Country("KEL").GetLoans().Append(Lend("OSS", 70, 8, "1462.3.1", 9006));  // not the player's
  std::vector<Texts> const rows = Rows(LoansPage(Tag("VAR")), nullptr, &keys);
  ASSERT_EQ(rows.size(), 5u);
  // Keys and rows run in parallel, so a key's position gives its row. An unknown key returns an
  // empty row, which fails the comparison instead of reading past the end.
  auto row = [&](std::string const& key) {
    auto at = std::find(keys.begin(), keys.end(), key);
    return at != keys.end() ? rows[size_t(at - keys.begin())] : Texts();
  };
  // Owed: keyed by id, the long date; granted: a counter and the player's name, the short date.
  EXPECT_EQ(row("9001"), (Texts{"Ossmeria", "Vardemark", "12 July, 1460", "\xA4" "200.0", "5%", "\xA4" "10.0"}));
  // The literal is split after \xA4 because a hex escape takes in every hex digit that follows it;
  // joined, the digits of the amount would become part of the escape.
  EXPECT_EQ(row("9002"), (Texts{"Ossmeria", "Vardemark", "1 January, 1461", "\xA4" "100.0", "10%", "\xA4" "10.0"}));
  // 4 at 14% is 0.56 a year, shown rounded to one decimal as 0.6.
  EXPECT_EQ(row("9003"), (Texts{"", "Vardemark", "9 July, 1458", "\xA4" "4.0", "14%", "\xA4" "0.6"}))
      << "the bank's tag has no name";
  // Both granted loans carry the same player name, so the counter in front is what keeps their
  // keys distinct.
  EXPECT_EQ(row("0Vardemark"), (Texts{"Vardemark", "Kelvar", "1460.7.12", "\xA4" "200.0", "5%", "\xA4" "10.0"}));
  EXPECT_EQ(row("1Vardemark"), (Texts{"Vardemark", "Kelvar", "1462.3.1", "\xA4" "50.0", "8%", "\xA4" "4.0"}));
  // By lender: the bank's nameless one first, the granted ones together.
  EXPECT_EQ(Names(rows), (Texts{"", "Ossmeria", "Ossmeria", "Vardemark", "Vardemark"}));
}

// Checks each row against the good it names. Expected cells go through the same formatter as the
// page, so the loop proves which value stands in which column, while the literals after it pin the
// format itself.
TEST_F(LedgerTrade, TheWorldMarket)
{
  Texts headers;
  std::vector<Texts> const rows = Rows(TradeGoodsPage(), &headers);
  EXPECT_EQ(headers, (Texts{"Name", "Base price", "Supply", "Demand", "Price"}));
  CTradeGoodsDataBase const& goods = *CTradeGoodsDataBase::AccessInstance();
  // Index 0 of the database holds the null good, so the page has one row fewer than the database
  // has entries, and the search below starts at 1.
  ASSERT_EQ(rows.size(), size_t(goods.GetSize() - 1)) << "every good but the null one";
  // A value is shown either as a percentage or as money, never both: supply and demand pass true,
  // the two prices false.
  auto shown = [](CFixedPoint value, bool percent) {
    return CTableLedgerItem::Float(value.Get(), percent, !percent).GetData().GetStdString();
  };
  for (Texts const& row : rows)
  {
    // The row offers only its displayed name to search by, so the good is found by comparing names
    // over the whole database.
    CTradeGoods const* good = nullptr;
    for (int i = 1; i < goods.GetSize(); ++i)
      if (goods.GetTradeGoodsChecked(i)->GetName().GetStdString() == row[0])
        good = goods.GetTradeGoodsChecked(i);
    ASSERT_NE(good, nullptr) << row[0];
    EXPECT_EQ(row, (Texts{row[0], shown(good->GetBasePrice(), false), shown(good->GetSupply(), true),
                          shown(good->GetDemand(), true), shown(good->GetCurrentPrice(), false)}));
  }
  auto grain = std::find_if(rows.begin(), rows.end(), [](Texts const& r) { return r[0] == "Grain"; });
  ASSERT_NE(grain, rows.end());
  EXPECT_EQ((*grain)[1], "\xA4" "2.0");
  // Supply factors as the page converts them.
  for (auto [raw, shown] : {std::pair{10, "1%"}, std::pair{1750, "175%"}, std::pair{530, "53%"}, std::pair{1170, "117%"}})
    EXPECT_EQ(CTableLedgerItem::Float(CFixedPoint::FromRaw(raw).Get(), true, false).GetData(), CString(shown)) << raw;
}

// Compares the one centre's row as texts first, then reads the table items for the shields and the
// picture, and at the end takes away each condition for the row in turn.
TEST_F(LedgerTrade, TheCentresOfTradeThePlayerKnows)
{
  Texts headers, keys;
  std::vector<int> flags;
  SLedgerTableDefinition const page = CentresOfTradePage(Tag("VAR"));
  EXPECT_EQ(page.scope, CString("CoT"));
  std::vector<Texts> rows = Rows(page, &headers, &keys, &flags);
  EXPECT_EQ(Texts(headers.begin(), headers.begin() + 4), (Texts{"Location", "Owner", "Value", "Income"}));
  EXPECT_EQ(headers[4], "ledger_COT_autosend") << "the icon headers keep their pictures";
  // The sample's one centre, in Ossgard.
  CCenterOfTrade* centre = State().GetProvince(2)->GetCenterOfTrade();
  ASSERT_NE(centre, nullptr);
  // The key is the province id. Exactly one key also means exactly one row, which the reads of
  // rows[0] and of the table's first row rely on.
  ASSERT_EQ(keys, (Texts{"2"}));
  CCountry& var = Country("VAR");
  CCoTMerchant const* stake = centre->GetMerchant(Tag("VAR"));
  ASSERT_NE(stake, nullptr);
  auto money = [](float value) { return CTableLedgerItem::Float(value, false, true).GetData().GetStdString(); };
  // The blanks at 1, 4 and 5 are the cells that show a shield or a picture instead of text. The
  // seventh cell is 20 less the centre's total level: a total of 12 would show 8.
  EXPECT_EQ(rows[0], (Texts{"Ossgard", "", money(centre->GetTotalValue().Get()), money(stake->GetValue().Get()), "", "",
                            std::to_string(20 - centre->GetTotalLevel()), std::to_string(stake->GetLevel()),
                            money(var.GetMerchantCost(centre).Get()), std::to_string(var.GetPlacementChance(centre)) + "%",
                            "0"}));
  std::unique_ptr<CTableLedgerData> table = MakeLedgerTable(page);
  // This is a reference into the table, so the table has to stay alive for as long as the row is
  // read.
  CTableLedgerData::Row const& row = table->GetRows().begin()->second;
  EXPECT_EQ(row[1].GetFlagId(), Tag("OSS").GetIndex()) << "the owner's shield";
  // The blank shield expected next holds only without a monopoly, so the sample's state is
  // confirmed first.
  ASSERT_FALSE(centre->HasAMonopoly());
  EXPECT_EQ(row[5].GetFlagId(), -1) << "no monopoly, no shield";
  EXPECT_EQ(row[4].GetPicture(), CString("ledger_autosend_priorities_small_none"));
  // Undiscovered, or under an owner without a name: no row.
  State().GetProvince(2)->SetDiscoveredBy(Tag("VAR"), false);
  EXPECT_TRUE(Rows(CentresOfTradePage(Tag("VAR"))).empty());
  // Discovery is restored before the owner is cleared, so that the second empty page can only come
  // from the missing owner.
  State().GetProvince(2)->SetDiscoveredBy(Tag("VAR"), true);
  State().GetProvince(2)->SetOwner(CCountryTag(), State().GetDate(), false);
  EXPECT_TRUE(Rows(CentresOfTradePage(Tag("VAR"))).empty());
}

// Checks the column layout first, then follows the cells of Vardholm's row while its buildings and
// the treasury change.
TEST_F(LedgerTrade, TheBuildingsOverviewMarksBuiltAndBuildable)
{
  SLedgerTableDefinition const page = BuildingsOverviewPage(&Country("VAR"));
  EXPECT_EQ(page.scope, CString("Buildings"));
  // The sample's columns: temple, marketplace, dockyard, admiralty, royal court in their slots;
  // no fort or manufactory column; the slot left over (460) ends the click area.
  std::vector<std::string> names;
  std::vector<std::pair<int, int>> extents;
  // The first three columns are not building icons; the building columns start at index 3.
  for (size_t i = 3; i < page.columns.size(); ++i)
  {
    names.push_back(page.columns[i].header.GetStdString());
    extents.emplace_back(page.columns[i].headerRect.x, page.columns[i].headerRect.z);
    EXPECT_TRUE(page.columns[i].picture);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ledger_buildings_temple", "ledger_buildings_marketplace",
                                             "ledger_buildings_dockyard", "ledger_buildings_admiralty",
                                             "ledger_buildings_royal_court"}));
  // x and z are a column's left and right edges. Positions come from fixed slots 30 wide and not
  // from a running count: the admiralty is the fourth column shown yet starts at 400, leaving 340
  // to 400 empty.
  EXPECT_EQ(extents, (std::vector<std::pair<int, int>>{{250, 280}, {280, 310}, {310, 340}, {400, 430}, {430, 460}}));
  ASSERT_TRUE(page.endCell.has_value());
  EXPECT_EQ(*page.endCell, CVector4<int>(460, 60, 490, 90));

  CBuildingDataBase const& buildings = *CBuildingDataBase::AccessInstance();
  CBuilding* temple = buildings.GetBuilding(CString("temple"));
  CBuilding* weavery = buildings.GetBuilding(CString("weavery"));
  CBuilding* mint = buildings.GetBuilding(CString("mint"));
  ASSERT_TRUE(temple && weavery && mint);
  CCountry& var = Country("VAR");
  CProvince& vardholm = *State().GetProvince(1);
  // Builds the page anew on each call, so every change to the province or treasury shows up. Each
  // cell becomes "text|picture|key", which lets one comparison cover all three; a province without
  // a row makes at() throw.
  auto marks = [&](int id) {
    std::unique_ptr<CTableLedgerData> table = MakeLedgerTable(BuildingsOverviewPage(&var));
    Texts cells;
    for (CTableLedgerItem const& cell : table->GetRows().at(CString(std::to_string(id))))
      cells.push_back(cell.GetData().GetStdString() + "|" + cell.GetPicture().GetStdString() + "|" + cell.GetKey().GetStdString());
    return cells;
  };
  // With a treasury above every cost, an allowed building shows its index; a built one "Done".
  var.ChangeTreasury(CFixedPoint(100000) - var.GetTreasury());
  Texts cells = marks(1);
  ASSERT_EQ(cells.size(), 3u + 5u);
  EXPECT_EQ(cells[0], "Vardholm||1");
  EXPECT_EQ(cells[1], " ||Vardholm") << "no manufactory: one blank";
  std::string const templeMark = vardholm.HasBuilding(temple) ? "|ledger_building|Done"
                                 : var.IsBuildingAllowed(temple, &vardholm)
                                     ? "|ledger_no_building|" + std::to_string(temple->GetIndex())
                                     : "||0";
  // Built is tested before allowed, and a temple that is neither leaves an empty cell with key 0.
  EXPECT_EQ(cells[3], templeMark);
  vardholm.AddBuilding(temple, false);
  EXPECT_EQ(marks(1)[3], "|ledger_building|Done") << "built, whatever the treasury";
  // Two manufactories: a cell each, in database order, the rest one column on.
  vardholm.AddBuilding(weavery, false);
  vardholm.AddBuilding(mint, false);
  cells = marks(1);
  // The second manufactory adds a cell, so the temple's mark moves from index 3 to index 4.
  ASSERT_EQ(cells.size(), 4u + 5u);
  EXPECT_EQ(cells[1], weavery->GetShortName().GetStdString() + "||Vardholm");
  EXPECT_EQ(cells[2], mint->GetShortName().GetStdString() + "||Vardholm");
  EXPECT_EQ(cells[4], "|ledger_building|Done");
  // A cost equal to the treasury: no buildable mark.
  size_t open = 0;
  // The search starts at 4, past the name and manufactory cells, so an index of 0 can serve as
  // "none found".
  cells = marks(1);
  for (size_t i = 4; i < cells.size() && open == 0; ++i)
    if (cells[i].find("|ledger_no_building|") != std::string::npos)
      open = i;
  ASSERT_NE(open, 0u) << "a building Vardemark may build in Vardholm";
  // The key after the last bar is the building's index: "|ledger_no_building|7" would give 7.
  CBuilding* building = buildings.GetBuilding(std::stoi(cells[open].substr(cells[open].rfind('|') + 1)));
  // ChangeTreasury takes a difference, so cost minus treasury leaves exactly the cost: with 100000
  // in hand and a cost of 50 the change is -99950. The mark needs a treasury strictly above the
  // cost.
  var.ChangeTreasury(var.GetBuildCost(building) - var.GetTreasury());
  EXPECT_EQ(marks(1)[open], "||0");
  // A landless country: the headers only.
  EXPECT_TRUE(MakeLedgerTable(BuildingsOverviewPage(&Country("PAP")))->GetRows().empty());
}

// Works out independently which owned provinces may take a building, then expects the page to list
// just those under each of the three layouts.
TEST_F(LedgerTrade, TheStructureBuildingTablesListWhereTheSelectionMayGo)
{
  CBuildingDataBase const& buildings = *CBuildingDataBase::AccessInstance();
  CCountry& var = Country("VAR");
  // The first building type Vardemark may build somewhere now.
  CBuilding* temple = nullptr;
  // The variable takes whichever building type is allowed first, not necessarily the temple. The
  // null checks in both loops keep the first match from being replaced.
  for (int i = 1; i < buildings.GetSize() && temple == nullptr; ++i)
    for (int id : var.GetOwnedProvinces())
      if (temple == nullptr && var.IsBuildingAllowed(buildings.GetBuilding(i), State().GetProvince(id)))
        temple = buildings.GetBuilding(i);
  ASSERT_NE(temple, nullptr);
  // The three layouts' headers and extents.
  struct SLayout
  {
    // The category picks the layout; headers and extents run in parallel, one pair of left and
    // right edges per column. Without an Output column, the space from 175 to 250 stays empty and
    // Men starts at 250, where the economic layout has Risk.
    int category;
    Texts headers;
    std::vector<std::pair<int, int>> extents;
  } const layouts[] = {
      {LEDGER_BUILDINGS_OTHER, {"Province", "Tax", "Men", "Culture", "Religion"},
       {{0, 125}, {125, 175}, {250, 325}, {325, 425}, {425, 525}}},
      {LEDGER_BUILDINGS_ECONOMIC, {"Province", "Tax", "Output", "Risk", "Culture", "Religion"},
       {{0, 125}, {125, 175}, {175, 250}, {250, 325}, {325, 425}, {425, 525}}},
      {LEDGER_BUILDINGS_MILITARY, {"Province", "Tax", "Men", "Culture", "Religion", "Ft."},
       {{0, 125}, {125, 175}, {250, 325}, {325, 425}, {425, 525}, {525, 605}}},
  };
  Texts expectedKeys;
  for (int id : var.GetOwnedProvinces())
    if (var.IsBuildingAllowed(temple, State().GetProvince(id)))
      expectedKeys.push_back(std::to_string(id));
  // With no province expected, an empty page would pass the key comparison without proving
  // anything.
  ASSERT_FALSE(expectedKeys.empty());
  // The ids are sorted as text, so "10" comes before "2"; the page's keys are sorted the same way
  // below, which leaves the page's own row order out of the comparison.
  std::sort(expectedKeys.begin(), expectedKeys.end());
  for (SLayout const& layout : layouts)
  {
    SLedgerTableDefinition const page = StructureBuildingPage(&var, temple, layout.category);
    EXPECT_TRUE(page.smallScrollbar);
    EXPECT_EQ((std::vector<int>{page.lower, page.wider, page.shorter}), (std::vector<int>{120, 30, 120}));
    std::vector<std::pair<int, int>> extents;
    for (SLedgerColumn const& column : page.columns)
      extents.emplace_back(column.headerRect.x, column.headerRect.z);
    EXPECT_EQ(extents, layout.extents) << layout.category;
    Texts headers, keys;
    std::vector<Texts> const rows = Rows(page, &headers, &keys);
    EXPECT_EQ(headers, layout.headers) << layout.category;
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, expectedKeys) << "a row where the building may go, keyed by the province";
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].size(), layout.headers.size());
  }
  // The economic row's figures against the province.
  Texts keys;
  std::vector<Texts> const rows = Rows(StructureBuildingPage(&var, temple, LEDGER_BUILDINGS_ECONOMIC), nullptr, &keys);
  // The first key names the province of the first row, whichever one the page puts there.
  CProvince const& first = *State().GetProvince(std::stoi(keys[0]));
  EXPECT_EQ(rows[0][0], first.GetName().GetStdString());
  EXPECT_EQ(rows[0][1], CTableLedgerItem::Float(first.GetCurrentTaxIncome().Get(), false, true).GetData().GetStdString());
  // The risk is held in per cent while the percent format expects a fraction: 5.3 becomes 0.053
  // and shows as 5%.
  EXPECT_EQ(rows[0][3],
            CTableLedgerItem::Float(first.GetPureRevoltRisk().Get() / 100.0f, true, false).GetData().GetStdString());
  // No building, or a category outside the three: no rows, no columns.
  EXPECT_TRUE(Rows(StructureBuildingPage(&var, nullptr, LEDGER_BUILDINGS_OTHER)).empty());
  EXPECT_TRUE(StructureBuildingPage(&var, temple, 3).columns.empty());
  EXPECT_TRUE(Rows(StructureBuildingPage(&Country("PAP"), temple, LEDGER_BUILDINGS_OTHER)).empty()) << "landless";
}
}  // namespace

namespace
{
// Fixes the list and categories of the buttons, then derives each button's icon from technology
// and provinces, and finally drives one building from buildable to nowhere and back.
TEST_F(LedgerTrade, TheBuildingButtonsTheirCategoriesAndTheirMarks)
{
  // Manufactories and the capital's royal court get no button; the rest keep database order.
  Texts keys;
  std::vector<int> categories;
  for (CBuilding* building : LedgerButtonBuildings())
  {
    keys.push_back(building->GetKey().GetStdString());
    categories.push_back(LedgerBuildingCategory(*building));
  }
  EXPECT_EQ(keys, (Texts{"temple", "marketplace", "fortress", "citadel", "dockyard", "admiralty"}));
  // Categories stand in the order of the keys above: of the two naval buildings, the dockyard
  // counts as other and the admiralty as military.
  EXPECT_EQ(categories, (std::vector<int>{LEDGER_BUILDINGS_ECONOMIC, LEDGER_BUILDINGS_ECONOMIC, LEDGER_BUILDINGS_MILITARY,
                                          LEDGER_BUILDINGS_MILITARY, LEDGER_BUILDINGS_OTHER, LEDGER_BUILDINGS_MILITARY}));
  // The marks against the technology and the provinces, tested in that order.
  CCountry& var = Country("VAR");
  for (CBuilding* building : LedgerButtonBuildings())
  {
    bool somewhere = false;
    for (int id : var.GetOwnedProvinces())
      somewhere = somewhere || var.IsBuildingAllowed(building, State().GetProvince(id));
    // Technology decides first: a building not yet available shows that icon whatever the
    // provinces allow. Only then does one permitting province make it buildable.
    int const expected = !var.GetTechnologyStatus()->IsBuildingAvailable(building) ? LEDGER_ICON_NO_TECHNOLOGY
                         : somewhere                                               ? LEDGER_ICON_BUILDABLE
                                                                                   : LEDGER_ICON_NOWHERE;
    EXPECT_EQ(LedgerBuildingIconFrame(&var, building), expected) << building->GetKey().GetStdString();
  }
  // A province holding the building is no place for it: the last such makes it nowhere.
  CBuilding* fortress = LedgerButtonBuildings()[2];
  // The index 2 used for the fortress relies on the button order checked above. It must start out
  // buildable, or the change to nowhere below would show nothing.
  ASSERT_EQ(LedgerBuildingIconFrame(&var, fortress), LEDGER_ICON_BUILDABLE);
  // Remembers only the provinces that receive a fortress here, so the clean-up leaves alone any
  // that stood before.
  std::vector<CProvince*> built;
  for (int id : var.GetOwnedProvinces())
    if (CProvince* province = State().GetProvince(id); var.IsBuildingAllowed(fortress, province))
    {
      province->AddBuilding(fortress, false);
      built.push_back(province);
    }
  EXPECT_EQ(LedgerBuildingIconFrame(&var, fortress), LEDGER_ICON_NOWHERE);
  for (CProvince* province : built)
    province->RemoveBuilding(fortress, false);
  // No country, no building, a landless country: never buildable.
  EXPECT_EQ(LedgerBuildingIconFrame(nullptr, fortress), LEDGER_ICON_NO_TECHNOLOGY);
  EXPECT_EQ(LedgerBuildingIconFrame(&var, nullptr), LEDGER_ICON_NO_TECHNOLOGY);
  // The landless country may lack the technology or merely a place to build; either icon is
  // accepted, so only buildable is ruled out.
  EXPECT_NE(LedgerBuildingIconFrame(&Country("PAP"), fortress), LEDGER_ICON_BUILDABLE);
}
}  // namespace
