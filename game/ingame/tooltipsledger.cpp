// The ledger window's column icons, chapter buttons and country flags. A column icon's scope is
// its table's scope and the icon's name in upper case; a flag's custom value the country's
// index in the game state's list.
#include <string>

#include "game/country/country.h"
#include "game/country/envoy.h"
#include "game/ingame/tooltips.h"
#include "game/state/gamestate.h"

namespace tooltips
{
namespace
{
// The ledger page that sends merchants by a click on a flag: the centres of trade.
constexpr int kCentresOfTradePage = 21;

struct SLedgerChapter
{
  char const* name;
  char const* key;
};
SLedgerChapter const kChapters[] = {
    {"ledger_national_stastistics", "LEDGER_NATIONAL_STASTISTICS"},
    {"ledger_national_comparison", "LEDGER_NATIONAL_COMPARISON"},
    {"ledger_economics", "LEDGER_ECONOMICS"},
    {"ledger_military_statistics", "LEDGER_MILITARY_STATISTICS"},
    {"ledger_relations", "LEDGER_RELATIONS"},
};
}  // namespace

CToolTip LedgerColumn(CString const& scope)
{
  // Two columns have keys of their own; every other reads the scope's short and long texts.
  std::string const& s = scope.GetStdString();
  if (s == "HOSTILE_RELATIONLEDGER_TRUCE")
    return Keys("LEDGER_TRUCE_S", "LEDGER_TRUCE_L");
  std::string const instant = s + (s == "HOSTILE_RELATIONLEDGER_EMBARGO_LEFT" ? "_T" : "_S");
  std::string const delayed = s + "_L";
  return Keys(instant.c_str(), delayed.c_str());
}

CToolTip LedgerChapter(CString const& name)
{
  for (SLedgerChapter const& chapter : kChapters)
    if (name.GetStdString() == chapter.name)
      return Keys(chapter.key);
  return CToolTip();
}

CToolTip LedgerFlag(CCountry* player, int country, int ledgerPage)
{
  CToolTip tooltip;
  CGameState& state = CCurrentGameState::AccessInstance();
  // The custom value comes from the cell: an index outside the list names no one.
  if (country > 0 && country < state.GetMaxNumberOfCountries())
    if (CCountry const* flagged = state.GetCountryAt(country))
      tooltip.m_Instant = flagged->GetName();
  if (ledgerPage != kCentresOfTradePage)
    return tooltip;
  tooltip.m_Delayed = Say("LEDGER_CLICK_TO_SEND_MERCHANT");
  if (player != nullptr && player->GetAmountOfEnvoys(ENVOY_MERCHANT).GetTruncated() == 0)
    tooltip.m_Delayed += CString("\n") + Say("LEDGER_CLICK_TO_SEND_MERCHANT2");
  return tooltip;
}
}  // namespace tooltips
