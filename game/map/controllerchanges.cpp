#include "game/map/controllerchanges.h"

namespace
{
// A round holds at most this many changes: a few months of a world at war.
constexpr std::size_t ROUND_LIMIT = 4096;

unsigned long long s_nRound = 1;

// Never destroyed: readers may ask while the process ends.
std::vector<int>& Changes()
{
  static auto* changes = new std::vector<int>();
  return *changes;
}
} // namespace

void CControllerChanges::Record(int province)
{
  if (Changes().size() >= ROUND_LIMIT)
    StartRound();
  Changes().push_back(province);
}

void CControllerChanges::StartRound()
{
  ++s_nRound;
  Changes().clear();
}

unsigned long long CControllerChanges::GetRound()
{
  return s_nRound;
}

std::vector<int> const& CControllerChanges::GetChanges()
{
  return Changes();
}
