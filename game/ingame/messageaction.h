#pragma once
// What the running game opens for a message the player clicks: decided from the message alone
// (its extra text, its type's name), so that the rule reads as one table.

class CMessage;

enum class EMessageAction
{
  NONE,
  VIEW_MILITARY,   // the land and naval technology messages
  VIEW_ECONOMY,    // production and trade technology
  VIEW_POLICIES,   // government technology
  TRADE_CENTRE,    // merchants and mercenaries: the province selected, the trade centre shown
  PAPACY,          // the curia and the cardinals, for a catholic player only
  COURT,           // advisors
  LEADER,          // leaders
  BUILDING         // a finished building: its province
};

// The first rule that matches; papacy messages give NONE unless the player is catholic.
EMessageAction MessageActionOf(CMessage const& message, bool playerCatholic);
