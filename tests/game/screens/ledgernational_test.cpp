// The national statistics chapter over the sample world at 1500.1.1 with Vardemark (VAR) as the
// player: its provinces 1 and 6 with their yields, its rulers with their reigns, the pies'
// shares, and the technology rows with their wrap into columns, read with the shipped English
// texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/map/provincemodifier.h"
#include "game/rules/defines.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/rules/tradegoods.h"
#include "game/rules/technologystatus.h"
#include "game/screens/ledgergraphpages.h"
#include "game/screens/ledgernational.h"
#include "game/screens/ledgerpie.h"
#include "game/screens/ledgerrows.h"
#include "game/state/gamestate.h"
#include "tests/game/screens/ledgersample.h"

namespace
{
using ledgersample::Texts;

// Builds each page, row group and pie of the chapter from a country and compares the result as
// text or as slices. The fixture tests get a freshly started game each, so a test may alter
// provinces or rulers without touching the next one. Rows builds the table, sorts it by the page's
// default column and hands back plain strings. Expected values are fixed where the sample data
// settles them and otherwise asked from the same province, ruler or technology objects the page
// shows. The layout, number and share tests need no world and run as plain tests on made-up input.
class LedgerNational : public ledgersample::CSampleLedger
{
};

// Formats an amount through the same cell factory as the table, so a comparison with it tests
// which amount is shown and not how it is written. The format itself is pinned elsewhere only for
// percentages and plain figures.
std::string Money(float value)
{
  return CTableLedgerItem::Float(value, false, true).GetData().GetStdString();
}

TEST_F(LedgerNational, TheProvincesPageListsEachOwnedProvinceWithItsYields)
{
  SLedgerTableDefinition const page = CountryOverviewPage(&Country("VAR"));
  EXPECT_STREQ(page.titleKey, "LEDGER_COUNTRY_OVERVIEW");
  EXPECT_EQ(page.wider, 30);
  EXPECT_FALSE(page.smallScrollbar);
  Texts headers, keys;
  // Rows appends to headers and keys and does not clear them, so both have to be empty when they
  // are passed in.
  std::vector<Texts> const rows = Rows(page, &headers, &keys);
  EXPECT_EQ(headers, (Texts{"Province", "Tax", "Output", "Men", "Culture", "Religion", "Goods", "Ft."}));
  ASSERT_EQ(rows.size(), 2u);
  // Sorted by name, ascending; the key is the province's id.
  std::vector<int> ids = {1, 6};
  // The expected order follows the names the provinces carry, so the test holds whichever of the
  // two sorts first.
  if (CCurrentGameState::AccessInstance().GetProvince(6)->GetName() < CCurrentGameState::AccessInstance().GetProvince(1)->GetName())
    std::swap(ids[0], ids[1]);
  for (size_t r = 0; r < rows.size(); ++r)
  {
    CProvince const& p = *CCurrentGameState::AccessInstance().GetProvince(ids[r]);
    EXPECT_EQ(keys[r], std::to_string(ids[r]));
    // The output column is the sum of production and manufactory income. A province without trade
    // goods gives an empty cell, while culture and religion are read without a null check and so
    // must be set for both provinces.
    EXPECT_EQ(rows[r], (Texts{p.GetName().GetStdString(), Money(p.GetCurrentTaxIncome().Get()),
                              Money(p.GetProductionIncome().Get() + p.GetManufactoryIncome().Get()),
                              std::to_string(LedgerMen(p.GetCurrentManpowerIncome().Get())),
                              p.GetCulture()->GetName().GetStdString(), p.GetReligion()->GetName().GetStdString(),
                              p.GetTradeGoods() != nullptr ? p.GetTradeGoods()->GetName().GetStdString() : "",
                              std::to_string(p.GetFortLevel())}))
        << ids[r];
  }
  // Manpower in whole men: six significant digits, read back.
  struct
  {
    // The value is in thousands of men held as a float, which cannot store 2.456 or 0.001 exactly.
    // The cases demand the exact whole number all the same: 2.456 gives 2456 and 0.001 gives 1,
    // not 0.
    float thousands;
    int men;
  } const men[] = {{2.456f, 2456}, {0.001f, 1}, {0.0f, 0}, {1.5f, 1500}};
  for (auto const& c : men)
    EXPECT_EQ(LedgerMen(c.thousands), c.men) << c.thousands;
  // A country without provinces: the headers alone.
  EXPECT_TRUE(Rows(CountryOverviewPage(&Country("PAP"))).empty());
}

TEST_F(LedgerNational, TheRulersPageGivesEachReignItsStartAndItsEnd)
{
  CCountry& var = Country("VAR");
  Texts headers;
  std::vector<Texts> rows = Rows(PreviousRulersPage(&var), &headers);
  EXPECT_EQ(headers, (Texts{"Name", "Adm", "Dip", "Mil", "From", "Until"}));
  // A reign ends on the day the next one starts: Harald II's end, 1460 July 12, is Ingrid I's
  // start. She still reigns, so her last cell is empty.
  EXPECT_EQ(rows, (std::vector<Texts>{{"Harald II", "5", "4", "6", "1400 March 1", "1460 July 12"},
                                      {"Ingrid I", "4", "6", "3", "1460 July 12", ""}}));
  // A ruler the history does not know began on 1 January 1, and his predecessor's reign ended
  // then; a ruler of a name already listed replaces the earlier row.
  CArray<CMonarch*>& previous = var.GetPreviousMonarchs();
  // The indices 1 and 2 removed further down are right only if the list holds exactly one ruler
  // here, so the test stops otherwise.
  ASSERT_EQ(previous.GetSize(), 1);
  // Both rulers live on the stack while the country's list holds their addresses. They must be out
  // of the list again before this test returns, or the game would be torn down with dangling
  // pointers in it.
  CMonarch stranger, namesake;
  stranger.SetName(CString("Olaf the Unknown"));
  namesake.SetName(CString("Harald II"));
  // Only the namesake gets a skill of 9, which shows in the row which of the two rulers called
  // Harald II was kept. The skills left unset read as 3.
  namesake.SetAdministrativeSkill(9);
  previous.Add(&stranger);
  previous.Add(&namesake);
  rows = Rows(PreviousRulersPage(&var));
  // Removed from the back, so that the first removal does not shift the index of the second. It is
  // done before the assertion below, which may leave the test early.
  previous.RemoveAt(2);
  previous.RemoveAt(1);
  ASSERT_EQ(rows.size(), 3u);
  // Equal starts keep the order of their keys.
  EXPECT_EQ(rows[0], (Texts{"Harald II", "9", "3", "3", "1 January 1", "1460 July 12"})) << "the later of one name";
  EXPECT_EQ(rows[1], (Texts{"Olaf the Unknown", "3", "3", "3", "1 January 1", "1 January 1"}));
  EXPECT_EQ(rows[2][0], "Ingrid I");
  // Only the reigning ruler: one row without an end.
  CMonarch* harald = previous[0];
  // The pointer is kept aside so the ruler can be put back. As he was the only entry, adding him
  // at the end restores the list as it was.
  previous.RemoveAt(0);
  rows = Rows(PreviousRulersPage(&var));
  previous.Add(harald);
  EXPECT_EQ(rows, (std::vector<Texts>{{"Ingrid I", "4", "6", "3", "1460 July 12", ""}}));
}
TEST(LedgerRows, GroupsWrapIntoColumnsAfterAPairThatPassesTheHeight)
{
  // Items are a flat list of label, value, label, value. The last pair is a blank one, as in the
  // land technology group, and it takes up a line like any other pair.
  auto group = [](char const* heading, int pairs) {
    SRowLedgerData data{CString("H"), CString("I"), CString(heading), {}};
    for (int i = 0; i < pairs; ++i)
    {
      data.items.push_back(CString(i == pairs - 1 ? " " : ("label " + std::to_string(i)).c_str()));
      data.items.push_back(CString(i == pairs - 1 ? " " : std::to_string(i).c_str()));
    }
    return data;
  };
  // Line height 20, a column of 200: the land heading and its ten pairs (the last blank) fill
  // lines 0 to 10; the check after line 10's pair (220 > 200) starts the next column.
  std::vector<SRowLedgerBox> const boxes =
      LayoutLedgerRows({group("Land", 10), group("Trade", 2)}, CVector2<int>(100, 50), 200, 175, 20, 100);
  // Each group gives one box for its heading and two for each pair: 1 + 2 * 10 for Land and 1 + 2
  // * 2 for Trade, 26 in all. A pair's label sits at an odd index within Land and its value right
  // after it.
  ASSERT_EQ(boxes.size(), 1u + 20u + 1u + 4u);
  EXPECT_EQ(boxes[0].text, CString("Land"));
  EXPECT_EQ(boxes[0].at, CVector2<int>(100, 50));
  EXPECT_EQ(boxes[1].at, CVector2<int>(100, 70)) << "the first label";
  // The value begins 100 - 30 = 70 to the right of the label, which leaves the label 70 wide and
  // the value 175 - 70 = 105 up to the next column.
  EXPECT_EQ(boxes[1].width, 70) << "up to its value";
  EXPECT_EQ(boxes[2].width, 105) << "up to the next column";
  EXPECT_EQ(boxes[2].at, CVector2<int>(170, 70)) << "its value 30 short of the value box's width";
  EXPECT_EQ(boxes[20].text, CString(" "));
  EXPECT_EQ(boxes[20].at, CVector2<int>(170, 250)) << "the blank pair at line 10";
  EXPECT_EQ(boxes[21].text, CString("Trade"));
  // The second column starts one column width further right, 100 + 175 = 275, and at the top
  // again.
  EXPECT_EQ(boxes[21].at, CVector2<int>(275, 50)) << "line 0 of the second column";
  EXPECT_EQ(boxes[22].at, CVector2<int>(275, 70));
}

// Percentages are cut, not rounded: 999 thousandths are 99.9 % and read 99%, and 355 read 35%.
// Plain numbers keep their three decimals but drop trailing zeros.
TEST(LedgerRows, PercentagesComeFromTheThousandthsAndNumbersStayUnrounded)
{
  struct
  {
    CFixedPoint value;
    char const* text;
  } const percents[] = {{CFixedPoint(1), "100%"}, {CFixedPoint::FromRaw(999), "99%"}, {CFixedPoint::FromRaw(355), "35%"},
                        {CFixedPoint(0), "0%"}};
  for (auto const& c : percents)
    EXPECT_EQ(LedgerPercent(c.value.GetRaw()), CString(c.text)) << c.text;
  EXPECT_EQ(LedgerGraphNumber(CFixedPoint::FromRaw(2125).Get()), "2.125");
  EXPECT_EQ(LedgerGraphNumber(CFixedPoint(3).Get()), "3");
}

TEST_F(LedgerNational, TheTechnologyRowsHoldTheFiveGroupsWithTheirValues)
{
  CCountry& var = Country("VAR");
  CTechnologyStatus const& t = *var.GetTechnologyStatus();
  std::vector<SRowLedgerData> const groups = TechnologyRows(var);
  Texts headings;
  std::vector<size_t> pairs;
  for (SRowLedgerData const& g : groups)
  {
    headings.push_back(g.heading.GetStdString());
    // Labels and values alternate in one list, so a group has half as many pairs as items. The
    // blank pair counts too, which makes Land's ten out of nine real ones.
    pairs.push_back(g.items.size() / 2);
    EXPECT_EQ(g.headingType, CString("TableHeaderText"));
    EXPECT_EQ(g.itemType, CString("TableItemText"));
    // A key without a text comes back as the key itself, so a leftover prefix in an item reveals a
    // missing text.
    for (CString const& item : g.items)
      EXPECT_EQ(item.GetStdString().find("LEDGER_"), std::string::npos) << "a shipped text: " << item.GetStdString();
  }
  EXPECT_EQ(headings, (Texts{"Land technology", "Trade technology", "Naval technology", "Production technology",
                             "Government technology"}));
  EXPECT_EQ(pairs, (std::vector<size_t>{10, 6, 13, 3, 2}));
  // Takes the label at 2 * index and the value right behind it; pair(1, 2), for instance, reads
  // items 4 and 5 of the trade group.
  auto pair = [&](size_t group, size_t index) {
    return Texts{groups[group].items[2 * index].GetStdString(), groups[group].items[2 * index + 1].GetStdString()};
  };
  EXPECT_EQ(pair(0, 0), (Texts{"Land morale", LedgerGraphNumber(t.GetLandMorale().Get())}));
  EXPECT_EQ(pair(0, 1), (Texts{"Discipline", LedgerGraphNumber(var.GetDiscipline().Get())}));
  EXPECT_EQ(pair(0, 9), (Texts{" ", " "}));
  EXPECT_EQ(pair(1, 0), (Texts{"Trade efficiency", LedgerPercent(t.GetTradeEfficiency().GetRaw()).GetStdString()}));
  EXPECT_EQ(pair(1, 2), (Texts{"Monopolies allowed", t.MayHaveMonopoly() ? "Yes" : "No"}));
  EXPECT_EQ(pair(2, 9), (Texts{"Colonial range", LedgerGraphNumber(t.GetColonialRange().Get())}));
  EXPECT_EQ(pair(3, 1),
            (Texts{"Production in all", LedgerPercent(var.GetProductionEfficiency().GetRaw()).GetStdString()}));
  EXPECT_EQ(pair(4, 0), (Texts{"National ideas", std::to_string(t.GetAllowedIdeas())}));
  EXPECT_EQ(GetYesOrNo(true), CString("Yes"));
  EXPECT_EQ(GetYesOrNo(false), CString("No"));
}
// Slices as (name, value, palette place) triples.
struct SSliceText
{
  std::string name;
  int value;
  // The index of the slice's colour in the palette, or -1 for a colour that is not in it.
  int colour;
  bool operator==(SSliceText const&) const = default;
};
// Lets a failed comparison print readable slices.
std::ostream& operator<<(std::ostream& out, SSliceText const& s) { return out << s.name << " " << s.value << " " << s.colour; }

std::vector<CColor> Palette()
{
  // Ten colours that differ in red and blue at each step, so a slice's colour leads back to
  // exactly one place.
  std::vector<CColor> palette;
  for (int i = 0; i < 10; ++i)
    palette.emplace_back(i / 10.0f, 0.5f, 1.0f - i / 10.0f, 1.0f);
  return palette;
}

std::vector<SSliceText> Slices(CPieChartData const& pie, std::vector<CColor> const& palette)
{
  std::vector<SSliceText> out;
  for (SPieSlice const& slice : pie.GetSlices())
  {
    int place = -1;
    for (size_t i = 0; i < palette.size(); ++i)
      if (palette[i] == slice.colour)
        place = static_cast<int>(i);
    out.push_back({slice.name.GetStdString(), slice.value, place});
  }
  return out;
}

TEST(LedgerPies, SharesRoundOneByOneAndTheEighthGathersTheRest)
{
  // One in 300 is a third of a percent and is raised to 1, so a religion that is present stays
  // visible.
  EXPECT_EQ(LedgerReligionShare(1, 300), 1) << "never a slice of 0";
  EXPECT_EQ(LedgerReligionShare(1, 3), 33);
  EXPECT_EQ(LedgerReligionShare(2, 2), 100);
  std::vector<CColor> const palette = Palette();
  CPieChartData three(100);
  AddLedgerShareSlices(three, {{CString("Salt"), 20}, {CString("Grain"), 50}, {CString("Wine"), 30}}, palette, 0,
                       CString("Other"));
  // The slices come out by falling share whatever the order of the input, and the colours are
  // given out after that sorting.
  EXPECT_EQ(Slices(three, palette), (std::vector<SSliceText>{{"Grain", 50, 0}, {"Wine", 30, 1}, {"Salt", 20, 2}}));
  // Eleven goods: the seven largest, then the rest as one; equal shares by name.
  std::vector<SLedgerShare> eleven;
  // Three goods at 20 and eight at 5 make 100. The seven largest take 80, so the last slice
  // gathers the remaining four at 5 each, which is 20.
  for (int i = 0; i < 11; ++i)
    eleven.push_back({CString(std::string(1, char('a' + i)).c_str()), i < 3 ? 20.0f : 5.0f});
  CPieChartData many(100);
  AddLedgerShareSlices(many, eleven, palette, 0, CString("Other"));
  EXPECT_EQ(Slices(many, palette), (std::vector<SSliceText>{{"a", 20, 0}, {"b", 20, 1}, {"c", 20, 2}, {"d", 5, 3},
                                                            {"e", 5, 4}, {"f", 5, 5}, {"g", 5, 6}, {"Other", 20, 7}}));
  // Cultures under 2 % get no share; the primary one takes the shortfall; colours from red on.
  CPieChartData cultures(100);
  // Culture shares arrive as fractions of 1. Both 0.01 entries fall away, and the missing 2 %
  // bring the primary culture from 98 to 100. The offset of 1 makes its colour start at palette
  // place 1.
  AddLedgerShareSlices(cultures,
                       LedgerCultureShares({{CString("Vardic"), 0.98f}, {CString("Kelvan"), 0.01f}, {CString("Oss"), 0.01f}},
                                           CString("Vardic")),
                       palette, 1, CString("Other"));
  EXPECT_EQ(Slices(cultures, palette), (std::vector<SSliceText>{{"Vardic", 100, 1}}));
  EXPECT_TRUE(CPieChartData(100).GetSlices().empty());
}

TEST_F(LedgerNational, ThePiesOfThePlayersProvinces)
{
  CCountry& var = Country("VAR");
  std::vector<CColor> const palette = Palette();
  // Both provinces dawnfaith and cores.
  CPieChartData const religions = LedgerReligionPie(var);
  ASSERT_EQ(religions.GetSlices().size(), 1u);
  EXPECT_EQ(religions.GetSlices()[0].name, CString("Dawnfaith"));
  EXPECT_EQ(religions.GetSlices()[0].value, 100);
  // Only names and values are read from these slices. The pie's own red and blue are not in the
  // palette, so the colours are compared directly below.
  std::vector<SSliceText> const cores = Slices(LedgerProvincePie(var), palette);
  ASSERT_EQ(cores.size(), 2u);
  EXPECT_EQ(cores[0].name, "Core provinces");
  EXPECT_EQ(cores[0].value, 100);
  EXPECT_EQ(cores[1].name, "Other provinces");
  // A share of 0 is still a slice here, unlike the country without provinces, whose pie has no
  // slices at all.
  EXPECT_EQ(cores[1].value, 0);
  EXPECT_EQ(LedgerProvincePie(var).GetSlices()[0].colour, CColor(1, 0, 0, 1));
  EXPECT_EQ(LedgerProvincePie(var).GetSlices()[1].colour, CColor(0, 0, 1, 1));
  // One good for both (the null good where the history names none): white, all of it.
  EXPECT_EQ(Slices(LedgerProductionPie(var, palette), palette), (std::vector<SSliceText>{{"None", 100, 0}}));
  // Vardholm and Eastmarch, vardic and kelvan: two cultures from red on, the larger first.
  std::vector<SSliceText> const cultures = Slices(LedgerCulturePie(var, palette), palette);
  ASSERT_FALSE(cultures.empty());
  EXPECT_EQ(cultures[0].colour, 1);
  // A country without provinces: every pie without slices.
  CCountry& pap = Country("PAP");
  EXPECT_TRUE(LedgerReligionPie(pap).GetSlices().empty());
  EXPECT_TRUE(LedgerProductionPie(pap, palette).GetSlices().empty());
  EXPECT_TRUE(LedgerCulturePie(pap, palette).GetSlices().empty());
  EXPECT_TRUE(LedgerProvincePie(pap).GetSlices().empty());
}

TEST_F(LedgerNational, TheColoniesPageListsSettlementsUnder1000)
{
  CCountry& var = Country("VAR");
  CProvince& eastmarch = *CCurrentGameState::AccessInstance().GetProvince(6);
  Texts headers;
  EXPECT_TRUE(Rows(ColoniesPage(&var), &headers).empty()) << "cities only at the start";
  EXPECT_EQ(headers, (Texts{"Province", "Settlers", "Growth", "Cost", "Chance", "Days", "Natives", "Ferocity"}));
  // A cell is either a percentage or money, so the one flag sets both arguments in opposite ways.
  auto money = [](CFixedPoint value, bool percent) {
    return CTableLedgerItem::Float(value.Get(), percent, !percent).GetData().GetStdString();
  };
  // At 500 the city falls under the limit and counts as a settlement. Each later change needs a
  // new call of Rows, since the page is built from the world at that moment.
  eastmarch.SetCitySize(CFixedPoint(500), false, false);
  std::vector<Texts> rows = Rows(ColoniesPage(&var));
  ASSERT_EQ(rows.size(), 1u);
  // The growth: the base define (0.030 by default) and the province's own modifier.
  EXPECT_EQ(CDefines::GetDefault(COUNTRY_CITY_BASE_GROWTH).GetRaw(), 30);
  char growth[16];
  std::snprintf(growth, sizeof growth, "%.2f",
                double(CDefines::AccessInstance()->GetValue(COUNTRY_CITY_BASE_GROWTH).Get() +
                       eastmarch.GetModifier().GetValue(MT_population_growth).Get()));
  EXPECT_EQ(rows[0], (Texts{"Eastmarch", "500", growth, money(var.GetColonistCost(&eastmarch), false),
                            money(var.GetColonistChance(&eastmarch), true),
                            CTableLedgerItem::Float(float(var.GetColonistTime(&eastmarch)), false, false).GetData().GetStdString(),
                            CTableLedgerItem::Float(eastmarch.GetNativeSize().Get(), false, false).GetData().GetStdString(),
                            std::to_string(eastmarch.GetNativeFerocity())}));
  // The formats of the figures.
  EXPECT_EQ(CTableLedgerItem::Float(CFixedPoint::FromRaw(456).Get(), true, false).GetData(), CString("45%"));
  EXPECT_EQ(CTableLedgerItem::Float(CFixedPoint(45).Get(), false, false).GetData(), CString("45.0"));
  // A city of 1000, or no settlement: no row.
  eastmarch.SetCitySize(CFixedPoint(1000), false, false);
  // The limit itself is excluded: 500 gives a row, 1000 does not.
  EXPECT_TRUE(Rows(ColoniesPage(&var)).empty());
  eastmarch.SetCitySize(CFixedPoint(0), false, false);
  EXPECT_TRUE(Rows(ColoniesPage(&var)).empty());
}
}  // namespace
