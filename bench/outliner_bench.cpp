// One pass of the outliner with every kind ticked, for a country of the large generated world
// given 300 provinces, 100 armies and navies, 30 works under way (recruitments, buildings,
// missionaries), 10 battles, 10 sieges and merchants in 20 centres of trade, in a 1024x768
// window (run under xvfb-run).
// The pass recollects every kind's set and refreshes every row; nothing changes between
// passes, as in most frames of a running game. Reported, not judged: the target is a pass
// under 1 ms.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/foundation/random.h"
#include "game/app/launchgame.h"
#include "game/country/centeroftrade.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatmanager.h"
#include "game/military/unit.h"
#include "game/rules/building.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/outliner.h"
#include "game/state/gamestate.h"
#include "largeworld.h"
#include "largeworldgame.h"
#include "tests/game/screens/gamewindow.h"

namespace
{
namespace fs = std::filesystem;
constexpr int kWidth = 1024, kHeight = 768;
// Amounts to aim for. A smaller world yields fewer, and the counters show what was really made.
constexpr int kProvinces = 300, kUnits = 100;
constexpr int kWorks = 30, kBattles = 10, kSieges = 10, kCentres = 20;

// The launched world and the amounts made in it. A null idler marks a failed set-up, and the
// benchmark checks it before anything else.
struct SWorld
{
  gamewindow::SGameWindow game;
  std::unique_ptr<gamewindow::CStillIdler> idler;
  CCountry* country = nullptr;
  int provinces = 0, units = 0, works = 0, combats = 0, centres = 0;
};

// The caller picks the number, which must be unused among units of this id type: World counts from
// 500000 and AddCombats from 600000.
CUnit* NewArmy(CCountry& country, CProvince* place, uint32_t number)
{
  CUnit* unit = new CArmy();
  unit->Create(CID(CID::LAST_FIXED_TYPE + 1, number), CString());
  unit->SetName(country.GenerateUnitName(false));
  country.AddUnit(unit);
  unit->SetLocation(place);
  return unit;
}

// Works of three kinds in the country's first provinces, finishing in a month.
int AddWorks(CCountry& country)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CSubUnitDefinition const* militia = CSubUnitDataBase::AccessInstance()->GetSubUnit(CString("militia"));
  CBuilding* temple = CBuildingDataBase::AccessInstance()->GetBuilding(CString("temple"));
  CQRVDate finish = state.GetDate();
  finish += 30 * CGregorianDate::nMySecondsInDay;
  int made = 0;
  // One work to a province, so a country with fewer than 30 provinces gets fewer works.
  for (int id : country.GetOwnedProvinces())
  {
    if (made == kWorks)
      break;
    CConstruction* work = nullptr;
    // The kinds take turns: works 0, 3, 6 are recruitments, 1, 4, 7 buildings, the rest
    // missionaries. If the rules have no militia or temple, a missionary takes that turn, so the
    // total stays the same.
    if (made % 3 == 0 && militia != nullptr)
    {
      auto* recruitment = new CMilitaryConstruction();
      recruitment->SetUnit(militia);
      work = recruitment;
    }
    else if (made % 3 == 1 && temple != nullptr)
    {
      auto* building = new CBuildingConstruction();
      building->SetBuilding(temple);
      work = building;
    }
    else
      work = new CMissionaryConstruction();
    work->SetCountry(country.GetTag());
    work->SetDates(state.GetDate(), finish);
    state.GetProvince(id)->AddConstruction(work);
    ++made;
  }
  return made;
}

// Battles against another country in the country's last provinces, sieges in the other's.
int AddCombats(CCountry& country, CCountry& enemy)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCombatManager& combats = state.GetCombatManager();
  int made = 0;
  uint32_t number = 600000;
  // Walks back from the tail while AddWorks fills from the head, so with 300 provinces the battles
  // and the works share none.
  for (auto it = country.GetOwnedProvinces().GetTail(); it.IsValid() && made < kBattles; --it, ++made)
  {
    CProvince* place = state.GetProvince(*it);
    // Numbered one after the other: an argument list's order of evaluation is unspecified.
    CUnit* attacker = NewArmy(country, place, number++);
    CUnit* defender = NewArmy(enemy, place, number++);
    combats.CreateCombat(place, COMBAT_LAND, attacker, defender);
  }
  int sieges = 0;
  for (int id : enemy.GetOwnedProvinces())
  {
    if (sieges == kSieges)
      break;
    CProvince* place = state.GetProvince(id);
    // Leaves out provinces already fought over, so each siege gets a place of its own.
    if (place == nullptr || place->HasCombat() || place->HasSiege())
      continue;
    // A siege is made with no defending unit. The numbers run on from the battles: after ten of
    // those, 600000 to 600019 are used and the first besieger is 600020.
    combats.CreateCombat(place, COMBAT_SIEGE, NewArmy(country, place, number++), nullptr);
    ++sieges;
  }
  return made + sieges;
}

// The country's merchants in the first centres.
int AddMerchants(CCountry& country)
{
  int made = 0;
  // Once 20 merchants are placed the loop still runs to the end but changes nothing. Centres that
  // are not real or have no location are passed over, as are those that return no merchant for the
  // country.
  for (CCenterOfTrade* centre : CCurrentGameState::AccessInstance().GetTradeManagement().GetCenters())
    if (made < kCentres && IsRealCenter(centre) && centre->GetLocation() != nullptr)
      if (CCoTMerchant* merchant = centre->AccessMerchant(country.GetTag()))
      {
        merchant->SetLevel(2);
        ++made;
      }
  return made;
}

// The world launched for its first country, which then owns 300 provinces and 100 units.
SWorld* World()
{
  // Built on the first call and then shared, since the library may call the benchmark function
  // several times while it settles the iteration count. It is never deleted, so the window and
  // world last until the process ends.
  static SWorld* world = [] {
    auto* w = new SWorld;
    CCountryTag tag;
    // Launch returns an error text, empty on success, and fills in the game, the idler and the
    // country's tag.
    std::string const failed =
        LargeWorldGame::Launch("Outliner bench", kWidth, kHeight,
                               {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx"},
                               {"interface/outliner.gui"}, w->game, w->idler, tag);
    if (!failed.empty())
    {
      std::fprintf(stderr, "%s\n", failed.c_str());
      w->idler.reset();
      return w;
    }
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    // Lets the set-up draw from the synchronised generator; the ban is put back once the world is
    // filled.
    CRandom::SetForBidden(false);
    w->country = tag.GetCountry();
    // The owned count is read again at each step, so the handover stops as soon as it reaches 300.
    // Provinces without a settlement or already owned by the country are skipped.
    for (int id = 1; id < state.GetMaxNumberOfProvinces() && w->country->GetOwnedProvinces().GetSize() < kProvinces; ++id)
      if (CProvince* province = state.GetProvince(id); province != nullptr && province->HasSettlement())
        if (!(province->GetOwner() == tag))
        {
          province->SetOwner(tag, state.GetDate(), false);
          province->SetController(tag, state.GetDate(), false);
        }
    if (w->country->GetOwnedProvinces().IsEmpty())
    {
      w->idler.reset();
      return w;
    }
    CProvince* home = state.GetProvince(w->country->GetOwnedProvinces().GetHeadData());
    // Starts from the units the country already has: with 4 of them, n runs from 4 to 99 and adds
    // 96. Every n that leaves 3 when divided by 4 makes a navy, the others armies.
    for (int n = w->country->GetUnits()->GetSize(); n < kUnits; ++n)
    {
      CUnit* unit = n % 4 == 3 ? static_cast<CUnit*>(new CNavy()) : new CArmy();
      unit->Create(CID(CID::LAST_FIXED_TYPE + 1, 500000 + n), CString());
      unit->SetName(w->country->GenerateUnitName(unit->IsNavy()));
      w->country->AddUnit(unit);
      // All the new units stand in the one province, navies included.
      unit->SetLocation(home);
    }
    // A second country of the world to fight.
    CCountry* enemy = nullptr;
    CCountryDataBase* countries = CCountryDataBase::AccessInstance();
    // Searched after the handover, so a country that lost all its land to the first one is not
    // picked. With none left, there are no combats.
    for (int index = 1; index < countries->GetNumberOfCountries() && enemy == nullptr; ++index)
      if (CCountry* other = countries->FindCountry(index);
          other != nullptr && other != w->country && !other->GetOwnedProvinces().IsEmpty())
        enemy = other;
    w->works = AddWorks(*w->country);
    w->combats = enemy != nullptr ? AddCombats(*w->country, *enemy) : 0;
    w->centres = AddMerchants(*w->country);
    CRandom::SetForBidden(true);
    // This is the settings' own list, changed in place, so the outliner created later finds all
    // fifteen kinds ticked.
    CList<int>& kinds = *CSettings::AccessInstance()->GetVisibleOutlinerTypes();
    kinds.RemoveAll();
    for (int kind = 1; kind <= 15; ++kind)
      kinds.Append(kind);
    w->provinces = w->country->GetOwnedProvinces().GetSize();
    // Counted after the combats, so it includes the armies AddCombats gave this country: with 10
    // battles and 10 sieges, 100 becomes 120.
    w->units = w->country->GetUnits()->GetSize();
    return w;
  }();
  return world;
}

void BM_OutlinerPass(benchmark::State& run)
{
  SWorld* world = World();
  if (world->idler == nullptr)
  {
    run.SkipWithError("no world or no window");
    return;
  }
  COutLiner outliner;
  if (!outliner.IsShown())
  {
    run.SkipWithError("the outliner did not open");
    return;
  }
  // An untimed first pass, so that the timed ones meet a list that is already filled.
  outliner.Update();
  for (auto _ : run)
    outliner.Update();
  // The amounts really present, to be read beside the time: a pass over fewer rows is not
  // comparable.
  run.counters["provinces"] = world->provinces;
  run.counters["units"] = world->units;
  run.counters["works"] = world->works;
  run.counters["combats"] = world->combats;
  run.counters["centres"] = world->centres;
  run.counters["rows"] = outliner.GetList()->GetOptions().GetSize();
}
BENCHMARK(BM_OutlinerPass)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
