/*
 * Maps a message to the view it opens through a fixed sequence of string comparisons in which the
 * first match wins. The message's text is tested before its type's name, so a technology text
 * decides whatever the type is.
 */
#include "game/ingame/messageaction.h"

#include <string>

#include "game/messages/message.h"
#include "game/messages/messagetype.h"

namespace
{
// Exact, case-sensitive comparison with each candidate.
bool IsOneOf(std::string const& name, std::initializer_list<char const*> names)
{
  for (char const* candidate : names)
    if (name == candidate)
      return true;
  return false;
}
} // namespace

EMessageAction MessageActionOf(CMessage const& message, bool playerCatholic)
{
  std::string const text = message.GetText().GetStdString();
  // A message without a type gets an empty name, which matches none of the names below.
  std::string const type = message.GetType() != nullptr ? message.GetType()->GetName().GetStdString() : std::string();
  if (text == "land_tech" || text == "naval_tech")
    return EMessageAction::VIEW_MILITARY;
  if (text == "production_tech" || text == "trade_tech")
    return EMessageAction::VIEW_ECONOMY;
  if (text == "government_tech")
    return EMessageAction::VIEW_POLICIES;
  if (IsOneOf(type, {"MERCTHEYLOOSE", "MERCWELOOSE", "MERCCOMPETEFAIL", "MERCHANTSUCCESS", "MERCHANTFAIL"}))
    return EMessageAction::TRADE_CENTRE;
  // A papacy message ends here for other faiths too; no later rule is tried.
  if (IsOneOf(type, {"CURIACONTROLLER", "CURIACONTROLLEROTHER", "CARDINALDEATH", "CARDINALBRIBE", "WECARDINALBRIBE",
                     "OTHERCARDINALBRIBE"}))
    return playerCatholic ? EMessageAction::PAPACY : EMessageAction::NONE;
  if (IsOneOf(type, {"ADVISOR_ARRIVED_PROV", "ADVISOR_ARRIVED_TECH"}))
    return EMessageAction::COURT;
  if (IsOneOf(type, {"LEADERDIED", "LEADER_ARRIVED"}))
    return EMessageAction::LEADER;
  if (type == "BUILDING_DONE")
    return EMessageAction::BUILDING;
  return EMessageAction::NONE;
}
