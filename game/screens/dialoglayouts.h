#pragma once
// The dialog layouts (`qrvdialogtype`) the game opens by name. Every screen that opens a new
// layout lists it here; tools/datacheck reports those the interface files lack.

#include <iterator>

inline constexpr char const* kDialogLayoutsInUse[] = {
  "DefaultInfoDialog",  // notices with one confirmation
  "DefaultConfirm",     // confirmations the player may refuse
  "DefaultDialog",      // answers to requests, with the two countries' shields
};
inline constexpr int kNumDialogLayoutsInUse = static_cast<int>(std::size(kDialogLayoutsInUse));
