/*
 * Answers how far the land owners of a technology group are ahead of a given level, from one count
 * shared by all countries. Touch marks the count as out of date by raising a number, and the next
 * LevelsAhead recounts if that number or the table list has changed. Many touches between two
 * questions therefore cost a single recount. A change that is not followed by Touch leaves the old
 * count in use.
 */
#include "game/country/researchspread.h"

#include <algorithm>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"

namespace
{
struct SGroupCount
{
  CTechnologyGroup const* group = nullptr;
  std::vector<std::vector<uint32_t>> owners;  // [table position][level]: land owners there
};

struct SCount
{
  unsigned long long touches = 1;  // differs from `counted`: nothing counted yet
  unsigned long long counted = 0;
  std::vector<CTechnologyTable const*> tables;
  std::vector<SGroupCount> groups;
};

// Never destroyed: countries left at exit still touch it.
SCount& Count()
{
  static SCount& s_Count = *new SCount;
  return s_Count;
}

bool SameTables(std::vector<CTechnologyTable const*> const& counted, CArray<CTechnologyTable*> const& tables)
{
  // Compares the pointers in order, since the counts are stored by table position; a reordered or
  // replaced list forces a recount.
  if (counted.size() != static_cast<size_t>(tables.GetSize()))
    return false;
  for (int t = 0; t < tables.GetSize(); ++t)
    if (counted[static_cast<size_t>(t)] != tables[t])
      return false;
  return true;
}

void Recount(SCount& count, CArray<CTechnologyTable*> const& tables)
{
  count.tables.assign(tables.begin(), tables.end());
  count.groups.clear();
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  for (int index = 0; index < database->GetNumberOfCountries(); ++index)
  {
    // Countries without land are left out, so a group with no land owners gets no entry at all.
    CCountry* country = database->FindCountry(index);
    if (country == nullptr || country->GetOwnedProvinces().GetSize() <= 0)
      continue;
    auto group = std::find_if(count.groups.begin(), count.groups.end(),
                              [&](SGroupCount const& known) { return known.group == country->GetTechnologyGroup(); });
    if (group == count.groups.end())
    {
      count.groups.push_back({country->GetTechnologyGroup(), {}});
      // Adding an entry can move the vector's storage, so the iterator is taken anew.
      group = count.groups.end() - 1;
      group->owners.resize(count.tables.size());
    }
    for (size_t t = 0; t < count.tables.size(); ++t)
    {
      // Levels are never below 0 (the status holds them to the table).
      size_t const level = static_cast<size_t>(std::max(0, country->GetTechnologyStatus()->GetLevel(count.tables[t])));
      std::vector<uint32_t>& owners = group->owners[t];
      // The row grows to the highest level met, so its length differs between tables and groups.
      if (owners.size() <= level)
        owners.resize(level + 1);
      ++owners[level];
    }
  }
  // Records which state was counted; until the next Touch the same numbers are reused.
  count.counted = count.touches;
}
} // namespace

void ResearchSpread::Touch()
{
  ++Count().touches;
}

unsigned long long ResearchSpread::Touches()
{
  return Count().touches;
}

uint32_t ResearchSpread::LevelsAhead(CTechnologyGroup const* group, int table, int level)
{
  SCount& count = Count();
  CArray<CTechnologyTable*> const& tables = CTechnologyDataBase::AccessInstance()->GetTables();
  if (count.counted != count.touches || !SameTables(count.tables, tables))
    Recount(count, tables);
  auto const known = std::find_if(count.groups.begin(), count.groups.end(),
                                  [&](SGroupCount const& counted) { return counted.group == group; });
  // An unknown group or a table position outside the list has nobody ahead.
  if (known == count.groups.end() || table < 0 || static_cast<size_t>(table) >= known->owners.size())
    return 0;
  std::vector<uint32_t> const& owners = known->owners[static_cast<size_t>(table)];
  uint32_t ahead = 0;
  // With 2, 0, 1 and 3 owners at levels 0 to 3, level 1 gives 1 x 1 + 3 x 2 = 7. Owners at the
  // asked level or below add nothing, the asking country included. A negative level starts at 0,
  // and the unsigned subtraction still yields the right distance: 0 - (-1) is 1.
  for (size_t above = level < 0 ? 0 : static_cast<size_t>(level) + 1; above < owners.size(); ++above)
    ahead += owners[above] * (static_cast<uint32_t>(above) - static_cast<uint32_t>(level));
  return ahead;
}
