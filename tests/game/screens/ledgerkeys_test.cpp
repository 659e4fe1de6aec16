// Every text the ledger names by key has its English text in the shipped localisation: the
// pages' titles, the budget pages' headers and categories, and the window's own texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/country/ledger.h"
#include "game/screens/ledgereconomy.h"
#include "game/screens/ledgerpages.h"
#include "game/screens/ledgertablepage.h"
#include "game/screens/statisticsledger.h"
#include "tests/game/screens/ledgertexts.h"

namespace
{
using Ledger = ledgertexts::CShippedTexts;

// A key without a text comes back as itself.
void ExpectText(std::string const& key)
{
  std::string const text = LedgerText(key.c_str()).GetStdString();
  EXPECT_FALSE(text.empty()) << key;
  EXPECT_NE(text, key) << key << " has no text";
}

TEST_F(Ledger, EveryKeyItNamesHasAnEnglishText)
{
  std::vector<std::string> keys;
  for (int page = 0; page < LEDGER_PAGE_COUNT; ++page)
    keys.push_back(LedgerPage(page).titleKey);
  for (SLedgerTableDefinition const& page : {IncomeOverviewPage(nullptr), CostOverviewPage(nullptr)})
  {
    keys.push_back(page.titleKey);
    for (SLedgerColumn const& column : page.columns)
      if (!column.picture)
        keys.push_back(column.header.GetStdString());
  }
  for (int type = 0; type < INCOME_TYPE_COUNT; ++type)
    keys.push_back(CLedger::GetIncomeKey(type));
  for (int type = 0; type < EXPENSE_TYPE_COUNT; ++type)
    keys.push_back(CLedger::GetExpenseKey(type));
  for (char const* key : {"LEDGER_NEIGHBOUR", "LEDGER_LARGEST", "LEDGER_FRIENDS", "LEDGER_ENEMIES", "LEDGER_YES",
                          "LEDGER_NO", "LEDGER_NO_GRAPH_DATA", "LEDGER_TEXTBOX_AUTOSEND", "LEDGER_NEXT",
                          "LEDGER_PREVIOUS", "LEDGER_CLOSE", "LEDGER_KEY_SET_BACK", "LEDGER_KEY_SET_ON", "LEDGER_CHAPTER_NATION", "LEDGER_CHAPTER_COMPARISON",
                          "LEDGER_CHAPTER_ECONOMY", "LEDGER_CHAPTER_MILITARY", "LEDGER_CHAPTER_RELATIONS"})
    keys.push_back(key);
  for (std::string const& key : keys)
    ExpectText(key);
  // The title key with a blank in it is a key all the same.
  EXPECT_EQ(LedgerText("Nation Statistics").GetStdString(), "Nations");
}

TEST_F(Ledger, TheChaptersOpenTheirPagesInWindowOrder)
{
  std::vector<int> pages;
  for (SLedgerChapter const& chapter : kLedgerChapters)
    pages.push_back(chapter.page);
  EXPECT_EQ(pages, (std::vector<int>{7, 0, 18, 14, 25}));
  // A page number outside the ring reads the first page's entry.
  EXPECT_STREQ(LedgerPage(-1).titleKey, LedgerPage(0).titleKey);
  EXPECT_STREQ(LedgerPage(LEDGER_PAGE_COUNT).titleKey, LedgerPage(0).titleKey);
}
}  // namespace
