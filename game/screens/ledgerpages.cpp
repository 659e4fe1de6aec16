/*
 * Holds the table that ties a page number to its builder method, title key and layout, and the
 * list of pages the chapter buttons open. The table stays in the unnamed namespace and is read
 * through LedgerPage. The chapter list refers to pages by their index in the table, so the two
 * have to change together.
 */
#include "game/screens/ledgerpages.h"

#include "game/screens/statisticsledger.h"

namespace
{
using L = CStatisticsLedger;
// The position of an entry is its page number, counted from 0: SetupCountryOverView is page 7. An
// entry put in the middle renumbers those that follow. The array has a fixed length, so with too
// few entries the rest would be filled with null builders.
SLedgerPage const kPages[LEDGER_PAGE_COUNT] = {
    {&L::SetupCountry, "Nation Statistics", ELedgerLayout::TABLE},
    {&L::SetupCountryTechLevel, "LEDGER_NATION_TECHNOLOGY", ELedgerLayout::TABLE},
    {&L::SetupAdvisors, "LEDGER_ADVISORS", ELedgerLayout::TABLE},
    {&L::SetupLeaders, "LEDGER_LEADER_TITLE", ELedgerLayout::TABLE},
    {&L::SetupAllArmies, "LEDGER_ALLARMIES_TITLE", ELedgerLayout::TABLE},
    {&L::SetupAllNavies, "LEDGER_ALLNAVIES_TITLE", ELedgerLayout::TABLE},
    {&L::SetupGraphOverNationsSize, "LEDGER_NATION_SIZE", ELedgerLayout::GRAPH},
    {&L::SetupCountryOverView, "LEDGER_COUNTRY_OVERVIEW", ELedgerLayout::TABLE},
    {&L::SetupPreviousRulers, "LEDGER_PREVIOUS_RULERS", ELedgerLayout::TABLE},
    {&L::SetupStructureBuildingPage, "LEDGER_STRUCTURE_BUILDING_OVERVIEW", ELedgerLayout::TABLE},
    {&L::SetupStructures, "LEDGER_BUILDINGS_OVERVIEW", ELedgerLayout::TABLE},
    {&L::SetupColony, "LEDGER_COLONIES", ELedgerLayout::TABLE},
    {&L::SetupCountryPieChart, "LEDGER_PIE_CHARTS", ELedgerLayout::PIE_CHARTS},
    {&L::SetupRows, "LEDGER_TECHNOLOGY_OVERVIEW", ELedgerLayout::ROWS},
    {&L::SetupArmies, "LEDGER_NATION_ARMIES", ELedgerLayout::TABLE},
    {&L::SetupNavies, "LEDGER_NATION_NAVIES", ELedgerLayout::TABLE},
    {&L::SetupArmyRegiments, "LEDGER_ARMY_REGIMENTS", ELedgerLayout::TABLE},
    {&L::SetupShips, "LEDGER_SHIPS", ELedgerLayout::TABLE},
    {&L::SetupIncomeOverView, "LEDGER_INCOME_OVERVIEW", ELedgerLayout::TABLE},
    {&L::SetupCostOverView, "LEDGER_COST_OVERVIEW", ELedgerLayout::TABLE},
    {&L::SetupLoans, "LEDGER_LOANS", ELedgerLayout::TABLE},
    {&L::SetupCOTOverView, "LEDGER_COT", ELedgerLayout::TABLE},
    {&L::SetupGraphOverTest, "LEDGER_NATION_INCOME", ELedgerLayout::GRAPH},
    {&L::SetupGraphOverInflation, "LEDGER_NATION_INFLATION", ELedgerLayout::GRAPH},
    {&L::SetupTradeGoods, "LEDGER_TRADE_GOODS", ELedgerLayout::TABLE},
    {&L::SetupFriendlyRelation, "LEDGER_FRIENDLY_RELATION", ELedgerLayout::TABLE},
    {&L::SetupHostileRelation, "LEDGER_HOSTILE_RELATION", ELedgerLayout::TABLE},
    {&L::SetupWar, "LEDGER_CURRENT_WARS", ELedgerLayout::TABLE},
};
}  // namespace

// Each number is the first page of a run in the table: 14 opens the armies, and fleets, regiments
// and ships follow.
SLedgerChapter const kLedgerChapters[5] = {
    {"ledger_national_stastistics", 7}, {"ledger_national_comparison", 0}, {"ledger_economics", 18},
    {"ledger_military_statistics", 14}, {"ledger_relations", 25},
};

// Both -1 and 28 give page 0, so the result always refers to an entry of the table.
SLedgerPage const& LedgerPage(int page)
{
  return kPages[page >= 0 && page < LEDGER_PAGE_COUNT ? page : 0];
}
