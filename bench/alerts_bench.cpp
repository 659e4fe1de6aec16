// The alert bar's worst evaluation: the first country of the large generated world, given 300
// provinces, all of them at risk of revolt, with every one of the fifteen alerts holding (a
// deficit that empties the treasury this year, a war with low maintenance, a loan due, a casus
// belli, a truce about to end, high traditions without leaders, a vassal ready for annexation,
// buildings it can afford, an army in a neutral's land), in a 1024x768 window (run under
// xvfb-run). Each iteration is one evaluation with every icon already shown, as every three
// seconds of a running game. Prints the alerts shown, the synchronised generator's draw count
// and the state digest before and after the runs (the evaluation must change neither).
// Reported, not judged: the target is an evaluation under 5 ms, within one frame.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/ledger.h"
#include "game/country/loan.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/screens/alertmanager.h"
#include "game/state/gamestate.h"
#include "game/state/statedigest.h"
#include "largeworld.h"
#include "largeworldgame.h"
#include "tests/game/screens/gamewindow.h"

namespace
{
namespace fs = std::filesystem;
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kProvinces = 300;

struct SWorld
{
  gamewindow::SGameWindow game;
  std::unique_ptr<gamewindow::CStillIdler> idler;
  CCountry* country = nullptr;
  CWar war;
  std::unique_ptr<CLoan> loan;
  std::string error;
};

template <class R>
void Start(CCountryTag const& first, CCountryTag const& second, CQRVDate const& date)
{
  auto* relation = new R();
  relation->Init(first, second, date);
  CCurrentGameState::AccessInstance().GetDiplomacy().AddActive(relation);
  relation->OnEnable();
}

// The other countries on the map that the player has no treaty with, in index order.
std::vector<CCountryTag> Others(CCountry& player)
{
  std::vector<CCountryTag> others;
  for (CDiplomacyStatus* status : player.GetDiplomacy())
    if (status != nullptr && status->GetTarget().IsCountry() && status->GetTarget().GetCountry() != nullptr &&
        !status->GetTarget().GetCountry()->GetOwnedProvinces().IsEmpty() && !status->HasAlliance() &&
        !status->HasMilitaryAccess() && status->GetDependency() == nullptr && status->GetWar() == nullptr)
      others.push_back(status->GetTarget());
  return others;
}

// Sets everything each alert asks for on the player's country.
void MakeEveryAlertHold(SWorld& w)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountry& player = *w.country;
  CCountryTag const tag = player.GetTag();
  CQRVDate const today = state.GetDate();
  std::vector<CCountryTag> const others = Others(player);
  if (others.size() < 5)
  {
    w.error = "fewer than five other countries";
    return;
  }
  CCountryTag const enemy = others[0], vassal = others[1], claimed = others[2], truce = others[3], neutral = others[4];

  // 300 provinces, none taken from the five.
  auto spared = [&](CCountryTag const& owner) {
    for (CCountryTag const& kept : {enemy, vassal, claimed, truce, neutral})
      if (owner == kept)
        return false;
    return true;
  };
  for (int id = 1; id < state.GetMaxNumberOfProvinces() && player.GetOwnedProvinces().GetSize() < kProvinces; ++id)
    if (CProvince* province = state.GetProvince(id);
        province != nullptr && province->HasSettlement() && !(province->GetOwner() == tag) && spared(province->GetOwner()))
    {
      province->SetOwner(tag, today, false);
      province->SetController(tag, today, false);
    }
  for (auto it = player.GetControlledProvinces().GetHead(); it.IsValid(); ++it)
    if (CProvince* province = state.GetProvince(*it))
      province->SetBaseRevoltRisk(CFixedPoint(2 + *it % 5), false);

  // At war with the first, at low land maintenance.
  player.GetRelation(enemy)->SetWar(&w.war);
  player.UpdateWarStatus();
  player.SetMaintenanceSlidersFromCommand(CFixedPoint::FromRaw(500), CFixedPoint::FromRaw(500));
  // The second a vassal of long standing, devoted, under a skilled ruler and a stable realm.
  CQRVDate longAgo = today;
  longAgo.AddMonths(-480);
  Start<CVassal>(tag, vassal, longAgo);
  player.GetRelation(vassal)->SetValue(CFixedPoint(200));
  if (player.GetCurrentMonarch() != nullptr)
    player.GetCurrentMonarch()->SetDiplomaticSkill(20);
  player.SetBadboy(CFixedPoint(0));
  player.IncreaseStability(CFixedPoint(1) - player.GetStability());
  // A claim on the third, a truce with the fourth that ends within three months.
  Start<CCasusBelli>(tag, claimed, today);
  CQRVDate lastWar = today;
  lastWar -= 4LL * CQRVDate::nDaysInYear * CQRVDate::nMySecondsInDay;
  lastWar.AddMonths(-10);
  player.GetRelation(truce)->SetLastWar(lastWar);
  // An army in the fifth's land.
  CUnit* army = new CArmy();
  army->Create(CID(CID::LAST_FIXED_TYPE + 1, 600000), CString());
  player.AddUnit(army);
  army->SetLocation(state.GetProvince(neutral.GetCountry()->GetOwnedProvinces().GetHeadData()));

  // A loan due within the year; a treasury that buys every building yet runs dry in five
  // months; traditions high without leaders.
  w.loan = std::make_unique<CLoan>(CCountryTag(), CID(), 5, 120, 0, true);
  CQRVDate due = today;
  due.AddMonths(12);
  w.loan->SetExpiryDate(due);
  player.GetLoans().Append(w.loan.get());
  CLedger& ledger = player.GetLedger();
  ledger.Clear();
  ledger.UpdateMonth();
  float const balance = player.CalcEstimatedMonthlyBalance();
  ledger.Clear();
  ledger.AddExpense(EXPENSE_INTEREST, CFixedPoint(balance + 2000.0f));
  ledger.UpdateMonth();
  player.ChangeTreasury(CFixedPoint(10000) - player.GetTreasury());
  player.SetArmyTradition(CFixedPoint(1));
  player.SetNavyTradition(CFixedPoint(1));
}

SWorld* World()
{
  static SWorld* world = [] {
    auto* w = new SWorld;
    CCountryTag tag;
    w->error = LargeWorldGame::Launch("Alerts bench", kWidth, kHeight,
                                      {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/messages.gfx"},
                                      {"interface/messages.gui"}, w->game, w->idler, tag);
    if (!w->error.empty())
      return w;
    w->country = tag.GetCountry();
    if (w->country == nullptr || w->country->GetOwnedProvinces().IsEmpty())
      w->error = "the first country owns no land";
    else
      MakeEveryAlertHold(*w);
    return w;
  }();
  return world;
}

void BM_AlertEvaluation(benchmark::State& run)
{
  SWorld* world = World();
  if (!world->error.empty())
  {
    run.SkipWithError(world->error.c_str());
    return;
  }
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  gamewindow::CSteppedClock clock;
  CClock* const systemClock = CSystem::_pClock;
  CSystem::_pClock = &clock;
  {
    CAlertManager alerts(world->idler.get(), *world->game.gui, *world->game.graphics);
    alerts.Update();
    std::string missing;
    int shown = 0;
    for (int alert = 0; alert < CAlertManager::ALERT_COUNT; ++alert)
      if (alerts.IsShown(static_cast<CAlertManager::ALERT>(alert)))
        ++shown;
      else
        missing += " " + alerts.GetAlert(static_cast<CAlertManager::ALERT>(alert)).name.GetStdString();
    int const draws = CSystem::_nRandomCount;
    uint32_t const digest = GameStateDigest(state);
    for (auto _ : run)
    {
      clock.now += CAlertManager::EVALUATION_PERIOD;
      alerts.Update();
    }
    std::printf("alerts shown %d of %d%s%s; provinces %d; draws %d digest %08x, after the runs draws %d digest %08x\n",
                shown, int(CAlertManager::ALERT_COUNT), missing.empty() ? "" : ", not:", missing.c_str(),
                world->country->GetOwnedProvinces().GetSize(), draws, digest, CSystem::_nRandomCount,
                GameStateDigest(state));
    run.counters["alerts"] = shown;
    run.counters["provinces"] = world->country->GetOwnedProvinces().GetSize();
  }
  CSystem::_pClock = systemClock;
}
BENCHMARK(BM_AlertEvaluation)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
