// A busy day's messages: 100 game messages in one tick through the message handler, each of a
// type with the log line and the map text on, to an idler that keeps every log line (a clone,
// as the message log does) and every map text. On the sample data's headless game; prints the
// synchronised generator's draw count and the state digest, which the messages leave alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/messages/messagehandler.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"
#include "tools/headless/headlessgame.h"

#ifndef MESSAGES_BENCH_DATA_FOLDER
#define MESSAGES_BENCH_DATA_FOLDER "data"
#endif

namespace
{
constexpr int MESSAGES = 100;

class CBenchIdler : public CQRVIdler
{
public:
  explicit CBenchIdler(CQRVIdler* game) : m_pGame(game) {}
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return m_pGame != nullptr ? m_pGame->GetSession() : nullptr; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
  void LogMessage(CMessage const& message) override { log.emplace_back(message.Clone()); }
  void AddMapText(CProvince const* province, CString const& text) override { texts.emplace_back(province, text); }

  std::vector<std::unique_ptr<CMessage>> log;
  std::vector<std::pair<CProvince const*, CString>> texts;

private:
  CQRVIdler* m_pGame;
};

struct SWorld
{
  std::unique_ptr<CHeadlessGame> game;
  bool started = false;
};

SWorld& World()
{
  static SWorld s_World = [] {
    SWorld world;
    SHeadlessOptions options;
    options.dataFolder = MESSAGES_BENCH_DATA_FOLDER;
    world.game = std::make_unique<CHeadlessGame>(options);
    world.started = world.game->Start();
    return world;
  }();
  return s_World;
}

void BM_HundredMessagesInOneTick(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the sample game did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  CBenchIdler idler(game.GetGraphicsOwner());
  CQRVIdler* previous = game.GetGraphicsOwner();
  game.SetGraphicsOwner(&idler);
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->Enable();
  // A log and map type of the sample data, with values to set into both texts.
  CMessageType const* type = handler->GetMessageType("REVOLT");
  std::vector<CCountryTag> tags;
  for (int index = 1; index < CCountryDataBase::AccessInstance()->GetNumberOfCountries() && tags.size() < 10; ++index)
    if (CCountry* country = game.GetCountryAt(index); country != nullptr && country->GetCapitalLocation() != nullptr)
      tags.push_back(country->GetTag());
  CList<CMessageValue> values;
  values.Append(CMessageValue("MESSENGER", "MESSAGE_HEAD_MARS"));
  values.Append(CMessageValue("PROV", "Somewhere"));
  for (auto _ : state)
  {
    for (int i = 0; i < MESSAGES; ++i)
      handler->DoMessage(CMessage(type, values, tags.empty() ? CCountryTag() : tags[i % tags.size()], nullptr,
                                  CCountryTag()),
                         handler, &CMessageHandler::ZoomToProvince);
    state.PauseTiming();
    state.counters["log_lines"] = static_cast<double>(idler.log.size());
    state.counters["map_texts"] = static_cast<double>(idler.texts.size());
    idler.log.clear();
    idler.texts.clear();
    state.ResumeTiming();
  }
  game.SetGraphicsOwner(previous);
  std::printf("100 messages a tick (target under 5 ms): %zu capitals; %s\n", tags.size(),
              world.game->Summary().c_str());
}
BENCHMARK(BM_HundredMessagesInOneTick)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  World().game.reset();
  benchmark::Shutdown();
  return 0;
}
