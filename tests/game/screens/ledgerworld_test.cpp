// The national comparison chapter over the sample world at 1500.1.1 with Vardemark (VAR) as the
// player, whose known countries the test moves: a row per country that owns land, whose capital
// the player has discovered and which has a name, with its standing (page 0) and its technology
// levels (page 1), read with the shipped English texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/screens/ledgercomparison.h"
#include "game/state/gamestate.h"
#include "tests/game/screens/ledgertexts.h"
#include "tools/headless/headlessgame.h"

namespace
{
using Texts = std::vector<std::string>;

class LedgerComparison : public ledgertexts::CShippedTexts
{
protected:
  void SetUp() override
  {
    SHeadlessOptions options;
    options.idleOpponents = true;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    options.startDate = "1500.1.1";
    m_pGame = std::make_unique<CHeadlessGame>(options);
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
    State().SetPlayer(Tag("VAR"));
  }
  void TearDown() override { m_pGame.reset(); }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry& Country(char const* letters) { return *Tag(letters).GetCountry(); }

  // The rows' cells after the default sort, and the headers.
  static std::vector<Texts> Rows(SLedgerTableDefinition const& page, Texts* headers = nullptr,
                                 std::vector<int>* flags = nullptr)
  {
    std::unique_ptr<CTableLedgerData> table = MakeLedgerTable(page);
    table->SortByColumns(table->GetColumnHeader(page.defaultSortColumn), true);
    if (headers != nullptr)
      for (int i = 0; i < static_cast<int>(page.columns.size()); ++i)
        headers->push_back(table->GetColumnHeader(i).GetStdString());
    std::vector<Texts> rows;
    for (CTableLedgerData::Row const& row : table->GetSortedRows())
    {
      Texts cells;
      for (int i = 0; i < row.GetSize(); ++i)
        cells.push_back(row[i].GetData().GetStdString());
      if (flags != nullptr)
        flags->push_back(row[0].GetFlagId());
      rows.push_back(cells);
    }
    return rows;
  }
  static Texts Names(std::vector<Texts> const& rows)
  {
    Texts names;
    for (Texts const& row : rows)
      names.push_back(row.front());
    return names;
  }

  std::unique_ptr<CHeadlessGame> m_pGame;
};

std::string Shown(float value, bool percent, bool money)
{
  return CTableLedgerItem::Float(value, percent, money).GetData().GetStdString();
}

TEST_F(LedgerComparison, TheStandingOfEachKnownCountry)
{
  Texts headers;
  std::vector<int> flags;
  std::vector<Texts> rows = Rows(CountryComparisonPage(Tag("VAR")), &headers, &flags);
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
}  // namespace
