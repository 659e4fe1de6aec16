#pragma once
// The ledger's page table: per page its builder, its title key and its layout. Each page's
// contents live in a file of their own; a builder not written yet shows the title only.

class CStatisticsLedger;

enum class ELedgerLayout
{
  TABLE,
  GRAPH,
  PIE_CHARTS,
  ROWS,
};

struct SLedgerPage
{
  void (CStatisticsLedger::*build)();
  char const* titleKey;
  ELedgerLayout layout;
};

// The entry of a page 0..27; page 0's for any other number.
SLedgerPage const& LedgerPage(int page);

// The page each chapter button opens, in the window's button order.
struct SLedgerChapter
{
  char const* button;
  int page;
};
extern SLedgerChapter const kLedgerChapters[5];
