#pragma once
// What the screens' benchmarks on the large generated world share: the world given the
// sample data's interface, pictures and texts, the tag of its first country, and the world
// opened in a window and launched for that country (run under xvfb-run).
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/random.h"
#include "game/app/launchgame.h"
#include "game/country/countrydatabase.h"
#include "game/state/gamestate.h"
#include "largeworld.h"
#include "tests/game/screens/gamewindow.h"

namespace LargeWorldGame
{
inline void CopySampleParts(std::filesystem::path const& world)
{
  std::filesystem::path const sample = std::filesystem::path(PROJECT_SOURCE_DIR) / "data";
  for (char const* part : {"localisation", "interface", "gfx"})
  {
    std::filesystem::remove_all(world / part);
    std::filesystem::copy(sample / part, world / part, std::filesystem::copy_options::recursive);
  }
}

// The first country of the world's history files ("TAG - Name.txt"), once the databases are read.
inline CCountryTag FirstCountry(std::filesystem::path const& world)
{
  std::vector<std::string> names;
  for (auto const& entry : std::filesystem::directory_iterator(world / "history" / "countries"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return CCountryDataBase::AccessInstance()->GetTag(names.empty() ? "---" : names.front().substr(0, 3).c_str());
}

// The world with the sample parts opened in a window of the size with the drawn types and
// layouts named, launched on 1 January 1500 for its first country (the tag) with an idler over
// its session, and set up as a new game starts (its draws allowed, forbidden again after).
// Empty, or what failed.
inline std::string Launch(char const* title, int width, int height, std::initializer_list<char const*> drawnTypes,
                          std::initializer_list<char const*> layouts, gamewindow::SGameWindow& game,
                          std::unique_ptr<gamewindow::CStillIdler>& idler, CCountryTag& tag)
{
  std::filesystem::path const folder = LargeWorld::Folder() / "world";
  CopySampleParts(folder);
  std::filesystem::current_path(folder);
  if (!game.Open(title, "/dev/null", width, height, drawnTypes, layouts))
    return "no window: " + game.error;
  tag = FirstCountry(folder);
  CString error;
  if (!LaunchGame(*game.application, CQRVDate(CString("1500.1.1")), tag, 1, error))
    return std::string("no launch: ") + error.GetCharPtr();
  idler = game.MakeIdler();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.SetGraphicsOwner(idler.get());
  CRandom::SetForBidden(false);
  state.SetUpGame(!state.IsSaveGame());
  CRandom::SetForBidden(true);
  return std::string();
}
} // namespace LargeWorldGame
