#pragma once
// The sample world at 1500.1.1 with Vardemark (VAR) as the player, for the ledger's headless page
// tests, with the shipped English texts; a page's rows read as their texts after its default sort.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/screens/ledgertablepage.h"
#include "game/state/gamestate.h"
#include "tests/game/screens/ledgertexts.h"
#include "tools/headless/headlessgame.h"

namespace ledgersample
{
using Texts = std::vector<std::string>;

class CSampleLedger : public ledgertexts::CShippedTexts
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

  // The headers and the rows' texts after the page's default sort, with each row's key and its
  // first cell's flag; every cell carries its row's key.
  static std::vector<Texts> Rows(SLedgerTableDefinition const& page, Texts* headers = nullptr, Texts* keys = nullptr,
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
      {
        cells.push_back(row[i].GetData().GetStdString());
        EXPECT_EQ(row[i].GetKey(), row[0].GetKey()) << "every cell carries the row's key";
      }
      if (keys != nullptr)
        keys->push_back(row[0].GetKey().GetStdString());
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
} // namespace ledgersample
