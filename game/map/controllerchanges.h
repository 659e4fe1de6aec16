#pragma once
// The provinces whose area controller changed, in order, as the owner areas hear of each
// change. A reader whose kept answer reads some provinces' controllers keeps the round and how
// many changes it has read, and looks only at those that came after. A round starts empty when
// every owner area goes (a game cleared, started or loaded) and when the record grows long: a
// reader of an older round reads everything again.

#include <cstddef>
#include <vector>

class CControllerChanges
{
public:
  static void Record(int province);
  static void StartRound();
  static unsigned long long GetRound();
  // The ids recorded in this round, oldest first.
  static std::vector<int> const& GetChanges();
};
