// The ledger window on the large generated world at 1024 x 768 (run under xvfb-run): its
// opening, each page built from the page before it, a whole ring of next clicks, a wheel step
// and its print, a header sort and a refresh, for a country given 300 provinces, 100 armies and
// navies and merchants in 40 centres of trade, every country with 400 years of the three yearly
// series. The game's own idler runs over the benchmark's window. Reports, never fails.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/foundation/random.h"
#include "engine/frame/inputevent.h"
#include "engine/gui/scrollbar.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/trademanagement.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerhandler.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/graphicaltableledger.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"
#include "largeworld.h"
#include "largeworldgame.h"
#include "tests/game/screens/gamewindow.h"

namespace
{
constexpr int kWidth = 1024, kHeight = 768;
// Targets the set-up fills towards, not exact results: a country that starts with more keeps what
// it has, and a world with too few provinces or centres gives fewer.
constexpr int kProvinces = 300, kUnits = 100, kSubUnits = 4, kCentres = 40;
// The pages with a table of their own so far: the sort and scroll benchmarks use the expense
// page, the refresh the income page.
constexpr int kTablePage = 19, kRefreshPage = 18;

// What the benchmarks share. It is filled once by World() and never freed, so the window and the
// idlers live until the process ends.
struct SWorld
{
  gamewindow::SGameWindow game;
  std::unique_ptr<gamewindow::CStillIdler> still;
  // Set last in the set-up, so null means the launch failed; LEDGER_WORLD tests it before anything
  // else is used.
  CInGameIdler* idler = nullptr;
  CCountry* country = nullptr;
  gamewindow::CPointerMouse mouse;
};

// Never returns null. The static's initialiser runs the costly set-up at the first call only,
// although the library may call a benchmark function several times while it looks for an iteration
// count. After a failed launch the reason is printed once and each benchmark then skips itself.
SWorld* World()
{
  static SWorld* world = [] {
    auto* w = new SWorld;
    CCountryTag tag;
    std::string const failed = LargeWorldGame::Launch(
        "Ledger bench", kWidth, kHeight,
        {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/messages.gfx",
         "interface/map.gfx", "interface/ledger.gfx"},
        {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/messages.gui",
         "interface/outliner.gui", "interface/ledger.gui"},
        w->game, w->still, tag);
    if (!failed.empty())
    {
      std::fprintf(stderr, "%s\n", failed.c_str());
      return w;
    }
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    // Launch leaves random draws forbidden; they are allowed while the country is filled and
    // forbidden again before the idler is made.
    CRandom::SetForBidden(false);
    w->country = tag.GetCountry();
    // Provinces the country already owns count towards the 300. Ids without a settlement are
    // passed over, and the loop also ends when the ids run out.
    for (int id = 1; id < state.GetMaxNumberOfProvinces() && w->country->GetOwnedProvinces().GetSize() < kProvinces; ++id)
      if (CProvince* province = state.GetProvince(id); province != nullptr && province->HasSettlement())
        if (!(province->GetOwner() == tag))
        {
          province->SetOwner(tag, state.GetDate(), false);
          province->SetController(tag, state.GetDate(), false);
        }
    // The units and their regiments need a home province, so a country without provinces gets none
    // of them.
    if (!w->country->GetOwnedProvinces().IsEmpty())
    {
      CProvince* home = state.GetProvince(w->country->GetOwnedProvinces().GetHeadData());
      // Starts at the number of units already there, so the total comes to 100. Every fourth one
      // is a navy: from an empty list, n = 3, 7, ... 99 gives 25 navies and 75 armies.
      for (int n = w->country->GetUnits()->GetSize(); n < kUnits; ++n)
      {
        CUnit* unit = n % 4 == 3 ? static_cast<CUnit*>(new CNavy()) : new CArmy();
        unit->Create(CID(CID::LAST_FIXED_TYPE + 1, 600000 + n), CString());
        unit->SetName(w->country->GenerateUnitName(unit->IsNavy()));
        w->country->AddUnit(unit);
        unit->SetLocation(home);
      }
      // Four regiments or ships in every unit: 400 rows on the regiments and ships pages.
      CSubUnitDefinition const* regimentType = nullptr;
      CSubUnitDefinition const* shipType = nullptr;
      // The first regiment type and the first ship type in the database serve for all the added
      // sub-units.
      for (CSubUnitDefinition* type : CSubUnitDataBase::AccessInstance()->GetSubUnits())
      {
        if (regimentType == nullptr && type->IsRegiment())
          regimentType = type;
        if (shipType == nullptr && type->IsShip())
          shipType = type;
      }
      for (CUnit* unit : *w->country->GetUnits())
        for (int s = unit->GetSubUnits().GetSize(); s < kSubUnits; ++s)
        {
          CSubUnit* subUnit = unit->IsNavy() ? static_cast<CSubUnit*>(new CShip()) : new CRegiment();
          subUnit->Create(CUnit::GetNextID(), CString());
          subUnit->SetSubUnitType(unit->IsNavy() ? shipType : regimentType);
          subUnit->SetName(unit->GetName() + CString(" ") + CString(s + 1));
          subUnit->SetCountry(tag);
          subUnit->SetHome(home);
          unit->AddSubUnit(subUnit);
        }
      // A settlement of 500 in every tenth province: rows on the colonies page.
      int index = 0;
      // With 300 provinces the indices 0, 10, ... 290 are taken, which makes 30 settlements.
      for (int id : w->country->GetOwnedProvinces())
        if (index++ % 10 == 0)
          state.GetProvince(id)->SetCitySize(CFixedPoint(500), false, false);
    }
    int centres = 0;
    // Only a centre that yields a merchant for the country counts towards the 40; once they are
    // reached the rest are passed over.
    for (CCenterOfTrade* centre : state.GetTradeManagement().GetCenters())
      if (centres < kCentres && IsRealCenter(centre) && centre->GetLocation() != nullptr)
        if (CCoTMerchant* merchant = centre->AccessMerchant(tag))
        {
          merchant->SetLevel(2);
          ++centres;
        }
    CCountryDataBase* countries = CCountryDataBase::AccessInstance();
    for (int index = 0; index < countries->GetNumberOfCountries(); ++index)
      if (CCountry* other = countries->FindCountry(index))
      {
        CString const name(other->GetTag().GetTag());
        // The years 1100 to 1499 end just before the start date of 1500. The remainders make the
        // values differ from year to year and repeat from run to run: 1100 gives 33, 15 and 8.
        for (int year = 1100; year < 1500; ++year)
        {
          state.GetIncomeStatistics().AddDataByKey(name, year % 97, year);
          state.GetNationSizeStatistics().AddDataByKey(name, year % 31, year);
          state.GetInflationStatistics().AddDataByKey(name, year % 13, year);
        }
      }
    CRandom::SetForBidden(true);
    // The ledger needs the game's own idler over the same window, graphics and interface.
    CMultiplayerConfiguration configuration;
    w->idler = new CInGameIdler(*w->game.graphics, *w->game.gui, *w->game.application, false, configuration);
    w->idler->RestoreDeviceObjects();
    return w;
  }();
  return world;
}

// The interface's pass: killed widgets are deleted, the rest updated.
void Pass(SWorld& world)
{
  // No events, so the pass delivers no click to the widgets.
  CList<CInputEvent> none;
  world.game.gui->HandelInput(&world.mouse, nullptr, none);
}

// The caller destroys the ledger and then calls Pass, so that its killed widgets are deleted
// before the next benchmark counts objects.
std::unique_ptr<CStatisticsLedger> OpenAt(SWorld& world, int page)
{
  auto ledger = std::make_unique<CStatisticsLedger>(world.game.gui.get(), world.game.graphics.get(),
                                                    &world.idler->GetSet(), world.idler, page);
  ledger->Open();
  return ledger;
}

// Call it while the ledger is still open. A page without table data reports 0 rows.
void Counters(benchmark::State& run, SWorld& world, CStatisticsLedger& ledger)
{
  run.counters["rows"] = ledger.GetTableData() != nullptr ? ledger.GetTableData()->GetRows().size() : 0;
  run.counters["objects"] = world.game.gui->GetObjectCount();
  int subUnits = 0;
  for (CUnit* unit : *world.country->GetUnits())
    subUnits += unit->GetSubUnits().GetSize();
  run.counters["units"] = world.country->GetUnits()->GetSize();
  run.counters["sub-units"] = subUnits;
}

// Declares the variable in the caller's scope and may return from it, so it fits only at the top
// of a void function whose state is named run.
#define LEDGER_WORLD(world)                   \
  SWorld* world = World();                    \
  if (world->idler == nullptr)                \
  {                                           \
    run.SkipWithError("no world or no window"); \
    return;                                   \
  }

// Times construction and Open together; closing and deleting the widgets stay outside the clock.
void BM_LedgerOpen(benchmark::State& run)
{
  LEDGER_WORLD(world);
  for (auto _ : run)
  {
    std::unique_ptr<CStatisticsLedger> ledger = OpenAt(*world, 7);
    run.PauseTiming();
    ledger.reset();
    Pass(*world);
    run.ResumeTiming();
  }
  // Counted with the ledger closed, so this is what the interface holds without it.
  run.counters["objects"] = world->game.gui->GetObjectCount();
}
BENCHMARK(BM_LedgerOpen)->Unit(benchmark::kMillisecond);

void BM_LedgerPage(benchmark::State& run)
{
  LEDGER_WORLD(world);
  int const page = static_cast<int>(run.range(0));
  // Page 0 is reached from the last page, any other from the one before: page 5 opens at 4, is
  // built by the timed step, and the untimed step back returns to 4.
  std::unique_ptr<CStatisticsLedger> ledger = OpenAt(*world, page > 0 ? page - 1 : LEDGER_PAGE_COUNT - 1);
  for (auto _ : run)
  {
    ledger->NextLedger();
    run.PauseTiming();
    ledger->LastLedger();
    Pass(*world);
    run.ResumeTiming();
  }
  // The loop ends on the page before, so one more step makes the counters describe the page
  // measured.
  ledger->NextLedger();
  Counters(run, *world, *ledger);
  ledger.reset();
  Pass(*world);
}
// DenseRange includes both ends, which gives one run for each page.
BENCHMARK(BM_LedgerPage)->DenseRange(0, LEDGER_PAGE_COUNT - 1)->Unit(benchmark::kMillisecond);

void BM_LedgerRing(benchmark::State& run)
{
  LEDGER_WORLD(world);
  std::unique_ptr<CStatisticsLedger> ledger = OpenAt(*world, 0);
  // One full ring before the timing sets the object count that later rings are compared with.
  for (int i = 0; i < LEDGER_PAGE_COUNT; ++i)
    ledger->NextLedger();
  Pass(*world);
  int const afterOne = world->game.gui->GetObjectCount();
  for (auto _ : run)
  {
    for (int i = 0; i < LEDGER_PAGE_COUNT; ++i)
      ledger->NextLedger();
    run.PauseTiming();
    Pass(*world);
    run.ResumeTiming();
  }
  // Untimed: if pages left widgets behind, the count after these rings would stand above the count
  // after the first.
  for (int ring = 0; ring < 100; ++ring)
  {
    for (int i = 0; i < LEDGER_PAGE_COUNT; ++i)
      ledger->NextLedger();
    Pass(*world);
  }
  run.counters["objects after one ring"] = afterOne;
  run.counters["objects after 100 more"] = world->game.gui->GetObjectCount();
  ledger.reset();
  Pass(*world);
}
BENCHMARK(BM_LedgerRing)->Unit(benchmark::kMillisecond);

void BM_LedgerScroll(benchmark::State& run)
{
  LEDGER_WORLD(world);
  std::unique_ptr<CStatisticsLedger> ledger = OpenAt(*world, kTablePage);
  CGraphicalTableLedger* table = ledger->GetTable();
  if (table == nullptr || table->GetScrollbar() == nullptr)
  {
    run.SkipWithError("no table");
    return;
  }
  float value = 0.0f;
  for (auto _ : run)
  {
    // Flips between the two values, so no two iterations in a row set the same one and the table
    // has a new position to print.
    value = value > 0.0f ? 0.0f : 1.0f;
    table->GetScrollbar()->SetValue(value, true);
    table->Update(&world->mouse);
    run.PauseTiming();
    Pass(*world);
    run.ResumeTiming();
  }
  Counters(run, *world, *ledger);
  ledger.reset();
  Pass(*world);
}
BENCHMARK(BM_LedgerScroll)->Unit(benchmark::kMicrosecond);

void BM_LedgerHeaderSort(benchmark::State& run)
{
  LEDGER_WORLD(world);
  std::unique_ptr<CStatisticsLedger> ledger = OpenAt(*world, kTablePage);
  CGraphicalTableLedger* table = ledger->GetTable();
  if (table == nullptr || table->GetRealHeaderPosition().size() < 2)
  {
    run.SkipWithError("no table");
    return;
  }
  CVector4<int> const header = table->GetRealHeaderPosition()[1];
  // The middle of the second column's header, its position read as two corners: x = 100 and z =
  // 180 give 140.
  world->mouse.at = CPoint<int>((header.x + header.z) / 2, (header.y + header.w) / 2);
  // Done once before the loop, since the mouse stays on the header for the whole run.
  world->game.graphics->CheckMouseOver(CVector2<float>(float(world->mouse.at.x), float(world->mouse.at.y)));
  world->game.graphics->Render2dObjectsToScreen(true);
  for (auto _ : run)
  {
    CList<CInputEvent> events;
    events.Append(CInputEvent(&world->mouse, CInputEvent::MOUSE_DOWN, CInputEvent::MOUSE_LEFT));
    // The whole interface pass is inside the clock here, the deletion of killed widgets included,
    // unlike in the scroll and refresh benchmarks.
    world->game.gui->HandelInput(&world->mouse, nullptr, events);
  }
  Counters(run, *world, *ledger);
  ledger.reset();
  Pass(*world);
}
BENCHMARK(BM_LedgerHeaderSort)->Unit(benchmark::kMicrosecond);

void BM_LedgerUpdate(benchmark::State& run)
{
  LEDGER_WORLD(world);
  std::unique_ptr<CStatisticsLedger> ledger = OpenAt(*world, kRefreshPage);
  for (auto _ : run)
  {
    // Only the refresh is timed; widgets it killed are deleted by the untimed pass, so they do not
    // pile up over the iterations.
    ledger->Update();
    run.PauseTiming();
    Pass(*world);
    run.ResumeTiming();
  }
  Counters(run, *world, *ledger);
  ledger.reset();
  Pass(*world);
}
BENCHMARK(BM_LedgerUpdate)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
