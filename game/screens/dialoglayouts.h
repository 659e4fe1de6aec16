#pragma once
// The dialog layouts (`qrvdialogtype`) the game opens by name. Every screen that opens a new
// layout lists it here; tools/datacheck reports those the interface files lack.

#include <iterator>

inline constexpr char const* kDialogLayoutsInUse[] = {
  "DefaultInfoDialog",  // notices with one confirmation
  "DefaultConfirm",     // confirmations the player may refuse
  "DefaultDialog",      // answers to requests, with the two countries' shields
  "DefaultDiplomacyDialog",  // diplomatic actions and vassal releases to confirm
  "SellProvDialog",          // a province offered for sale
  "OfferLoanDialog",         // the terms of a loan offered
  "MessageSettingWindow",   // a message type's switches
  "DefaultPopup",           // message pop-ups: the default one, the battle results, the new colony
  "EndOfLandCombatPopup",
  "EndOfNavalCombatPopup",
  "NewColonyDialog",
  "WarSubsidyDialog",  // the sum and months of war subsidies granted
  "DefaultSpyDialog",  // a spy action to confirm
};
inline constexpr int kNumDialogLayoutsInUse = static_cast<int>(std::size(kDialogLayoutsInUse));
