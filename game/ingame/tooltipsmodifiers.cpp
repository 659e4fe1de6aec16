// Modifier icons and event options: the icon's scope names a modifier, the option button's
// scope the event, the option and the event scope it was drawn for. The texts come from the
// live state; an event option's description draws only from a scope of its own, started at
// the seed the event window kept, so it neither moves the synchronised generator nor differs
// between two hovers.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/ingame/tooltips.h"
#include "game/map/province.h"
#include "game/military/unitorders.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/triggeredmodifier.h"
#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventscope.h"

namespace tooltips
{
namespace
{
// The last timed modifier of the list named by the scope: its name, its end date and its
// values; empty when none is.
CToolTip TimedModifierText(CList<CTimedModifier*> const& modifiers, CString const& scope)
{
  CToolTip tooltip;
  for (CTimedModifier const* timed : modifiers)
  {
    CStaticModifier const* modifier = timed != nullptr ? timed->GetModifier() : nullptr;
    if (modifier == nullptr || modifier->GetKey() != scope)
      continue;
    tooltip.m_Instant = modifier->GetName() + CString("\n(") + timed->GetEndDate().GetQrvString() + CString(")\n") +
                        modifier->GetFullDescription();
  }
  return tooltip;
}

// A whole decimal piece within the range; false for anything else.
bool ParsePiece(std::string const& piece, long long low, long long high, long long& value)
{
  // Digits with an optional minus: strtoll alone would also take blanks and a plus before them.
  if (piece.empty() || !(piece[0] == '-' || (piece[0] >= '0' && piece[0] <= '9')))
    return false;
  errno = 0;
  char* end = nullptr;
  long long const parsed = std::strtoll(piece.c_str(), &end, 10);
  if (errno != 0 || end != piece.c_str() + piece.size() || parsed < low || parsed > high)
    return false;
  value = parsed;
  return true;
}
}  // namespace

CToolTip CountryModifier(CCountry* player, CString const& scope)
{
  if (CTriggeredModifier const* triggered = CTriggeredModifierDataBase::AccessInstance()->GetTriggeredModifier(scope))
  {
    CToolTip tooltip;
    tooltip.m_Instant = triggered->GetName() + CString("\n(TODO: trigger explained here)\n") + triggered->GetFullDescription();
    return tooltip;
  }
  if (player == nullptr)
    return CToolTip();
  return TimedModifierText(player->GetTemporaryModifiers(), scope);
}

CToolTip ProvinceModifier(CProvince const* province, CString const& scope)
{
  return province != nullptr ? TimedModifierText(province->GetTemporaryModifiers(), scope) : CToolTip();
}

bool ParseEventOptionScope(CString const& scope, SEventOptionScope& option)
{
  // "event_option_seed_province": four decimal numbers; the window writes no more, and what
  // follows a fourth piece is not read.
  std::vector<std::string> pieces;
  std::string const& text = scope.GetStdString();
  for (std::size_t start = 0;;)
  {
    std::size_t const end = text.find('_', start);
    pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  if (pieces.size() < 4)
    return false;
  long long event = 0, index = 0, seed = 0, province = 0;
  if (!ParsePiece(pieces[0], INT_MIN, INT_MAX, event) || !ParsePiece(pieces[1], INT_MIN, INT_MAX, index) ||
      !ParsePiece(pieces[2], INT32_MIN, INT32_MAX, seed) || !ParsePiece(pieces[3], INT_MIN, INT_MAX, province))
    return false;
  option.event = static_cast<int>(event);
  option.option = static_cast<int>(index);
  option.seed = static_cast<int32_t>(seed);
  option.province = static_cast<int>(province);
  return true;
}

CEventScope EventOptionScope(CCountry* player, SEventOptionScope const& option)
{
  CEventScope scope;
  scope.SetSeed(option.seed);
  // A province event's scope is the province alone, though the event is the player's.
  if (option.province != 0)
    scope.SetProvince(option.province);
  else if (player != nullptr)
    scope.SetCountry(player->GetTag());
  scope.ResetRandom();
  return scope;
}

CToolTip EventOption(CCountry* player, CString const& scope)
{
  CToolTip tooltip;
  SEventOptionScope parsed;
  if (!ParseEventOptionScope(scope, parsed) || !CEventManager::HasInstance())
    return tooltip;
  CEvent const* event = CEventManager::AccessInstance()->FindEvent(parsed.event);
  if (event == nullptr || parsed.option < 0 || parsed.option >= event->GetOptions().GetSize())
    return tooltip;
  if (parsed.province != 0 && ProvinceInWorld(parsed.province) == nullptr)
    return tooltip;
  CEventScope eventScope = EventOptionScope(player, parsed);
  tooltip.m_Instant = event->GetEffectDescription(eventScope, parsed.option);
  return tooltip;
}
}  // namespace tooltips
