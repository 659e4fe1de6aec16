// The large generated world (worldgen large) in the game's program on the virtual display: the
// tooltip over the land under the camera at the start, read by OCR, gives a province's
// generated name, not its key ("PROV" and digits) nor the map's label ("Land" and digits).
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;
} // namespace

TEST(LargeWorld, TheTooltipOverAProvinceGivesItsGeneratedName)
{
  char pattern[] = "/tmp/largeworldXXXXXX";
  fs::path const root = mkdtemp(pattern);
  std::string const command =
      std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' large '" + (root / "game").string() + "' 1 200 > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Every word of the provinces' names in the world's text table.
  std::set<std::string> words;
  std::istringstream names(ReadAll(root / "game" / "localisation" / "worldprovinces.csv"));
  for (std::string line; std::getline(names, line);)
    if (line.rfind("PROV", 0) == 0)
    {
      std::size_t const from = line.find(';') + 1;
      std::istringstream name(line.substr(from, line.find(';', from) - from));
      for (std::string word; name >> word;)
        if (word.size() > 3)
          words.insert(word);
    }
  ASSERT_GT(words.size(), 1000u);
  CGameRun game([](fs::path const&) {}, root / "game");
  std::error_code error;
  fs::remove_all(root, error);
  game.Start("", {"--positions", "--frames", "100000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 300)) << game.Output() << ReadAll(game.root / "stderr.txt");
  x11::SPoint const window = x11::WindowPlace();
  ASSERT_GE(window.x, 0);
  ASSERT_EQ(x11::OnWindow("xdotool mousemove --window $id 512 400"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  SScreenshot const shot = x11::Window(TakeScreenshot(fs::path(TEST_BINARY_DIR) / "largeworld-tip.xwd"), window);
  ASSERT_GT(shot.width, 0);
  std::vector<ocr::SWord> const tooltip = ocr::ReadWords(shot, {640, 540, 1024, 640});
  std::string const text = ocr::Text(tooltip);
  bool named = false;
  for (ocr::SWord const& word : tooltip)
  {
    std::string letters;
    for (char c : word.text)
      if (std::isalpha(static_cast<unsigned char>(c)))
        letters += c;
    named = named || words.count(letters) > 0;
  }
  EXPECT_TRUE(named) << text;
  EXPECT_EQ(text.find("PROV"), std::string::npos) << text;
  EXPECT_EQ(text.find("Land "), std::string::npos) << text;
  EXPECT_FALSE(game.Ended()) << ReadAll(game.root / "stderr.txt");
}
