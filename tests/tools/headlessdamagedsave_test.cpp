// Damaged saves given to the headless game as a player would: a navy whose ship is a number
// instead of a block is refused with LOAD_GAME_FAILED and status 1, never a crash; a regiment
// without an id is refused alone, the game plays on and its save loads and saves again alike.

#include "toolrun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// The sample save with its first "key={ ... }" block replaced.
std::string WithBlockReplaced(std::string const& key, std::string const& by)
{
  std::string text = Contents(PROJECT_SOURCE_DIR "/data/save games/forces.qrv");
  std::size_t const begin = text.find(key + "={");
  if (begin == std::string::npos)
    return text;
  std::size_t end = begin + key.size() + 1;
  for (int depth = 0; end < text.size(); ++end)
  {
    depth += text[end] == '{' ? 1 : text[end] == '}' ? -1 : 0;
    if (depth == 0)
      break;
  }
  return text.replace(begin, end + 1 - begin, by);
}
} // namespace

TEST(HeadlessDamagedSave, AShipThatIsANumberFailsTheLoadAndAnEmptyRegimentIsRefusedAlone)
{
  fs::path const folder = fs::temp_directory_path() / ("headless_damaged_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::string const bad = (folder / "bad.qrv").string();
  std::ofstream(bad, std::ios::binary) << WithBlockReplaced("ship", "ship=5");
  SRun const refused = Headless("--load '" + bad + "' --days 10 --save '" + (folder / "out.qrv").string() + "'");
  EXPECT_EQ(refused.nStatus, 1) << refused.Output;
  EXPECT_NE(refused.Output.find("LOAD_GAME_FAILED"), std::string::npos) << refused.Output;
  EXPECT_FALSE(fs::exists(folder / "out.qrv"));

  std::string const empty = (folder / "empty.qrv").string();
  std::ofstream(empty, std::ios::binary) << WithBlockReplaced("regiment", "regiment={ }");
  std::string const first = (folder / "first.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  SRun const loaded = Headless("--load '" + empty + "' --days 3 --save '" + first + "'");
  ASSERT_EQ(loaded.nStatus, 0) << loaded.Output;
  SRun const reloaded = Headless("--load '" + first + "' --days 0 --save '" + again + "'");
  ASSERT_EQ(reloaded.nStatus, 0) << reloaded.Output;
  EXPECT_EQ(Contents(first), Contents(again));
  EXPECT_EQ(Contents(first).find("id=0\n"), std::string::npos);
  fs::remove_all(folder);
}
