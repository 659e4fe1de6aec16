// The tutorial as a player meets it, in the game's program with real input: the main menu's
// Tutorial opens the chapter buttons; the first chapter's game starts alone on its country and
// date, its reading pages steer the views and hold the pause and the camera, its task page
// waits for the treasury and shows the done window, and the chapter's end returns to the
// tutorial screen, whose Back leads to the main menu. The second chapter starts from its saved
// war; a damaged save starts nothing and says so.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;

// The main menu's Tutorial button, and the tutorial panel at (312, 184), 400 x 300.
constexpr int kTutorialX = 412 + 20 + 80, kTutorialY = 180 + 108 + 16;
constexpr int kPanelX = 312, kPanelY = 184;

// The centre of the last "tutorial: widget NAME X Y W H" line of that name; (-1, -1) when none.
SPlace WidgetCentre(std::string const& output, std::string const& name)
{
  SPlace centre{-1, -1};
  std::string const prefix = "tutorial: widget " + name + " ";
  for (size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1))
  {
    std::istringstream line(output.substr(at + prefix.size(), output.find('\n', at) - at - prefix.size()));
    int x = 0, y = 0, w = 0, h = 0;
    if (line >> x >> y >> w >> h)
      centre = {x + w / 2, y + h / 2};
  }
  return centre;
}

// Clicks the widget the output placed until the output past the mark holds the text.
bool ClickWidget(CGameRun& game, std::string const& name, std::string const& text)
{
  if (!game.WaitFor("tutorial: widget " + name + " ", 60))
    return false;
  SPlace const at = WidgetCentre(game.Output(), name);
  return ClickUntil(game, at.x, at.y, text);
}

// The words of a window rectangle, read once the screen has settled.
std::vector<ocr::SWord> Read(CGameRun& game, char const* file, int left, int top, int right, int bottom)
{
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  SScreenshot const shot = Window(TakeScreenshot(game.root / file), WindowPlace());
  return ocr::ReadWords(shot, {left, top, right, bottom});
}

void OpenTutorialScreen(CGameRun& game)
{
  ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output();
  size_t const mark = game.Output().size();
  ASSERT_TRUE(ClickUntil(game, kTutorialX, kTutorialY, "frontend: page 6")) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "tutorial: widget tutorial_button_2c ")) << game.Output().substr(mark);
}

bool PastMark(CGameRun& game, size_t mark, std::string const& text, int seconds = 60)
{
  return game.WaitPast(mark, text, seconds);
}

TEST(TutorialProgram, AChapterRunsItsPagesOverTheGameAndReturnsToTheChapters)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  game.Start("", {"--trace"});
  OpenTutorialScreen(game);
  // The panel's title, the two chapters' captions and Back; no key drawn raw.
  std::vector<ocr::SWord> const panel = Read(game, "panel.xwd", kPanelX, kPanelY, kPanelX + 400, kPanelY + 300);
  for (char const* caption : {"Tutorial", "The realm", "War", "Back"})
    EXPECT_TRUE(ocr::FindPhrase(panel, caption)) << caption << " in: " << ocr::Text(panel);
  EXPECT_TRUE(ocr::RawKeys(panel).empty()) << ocr::Text(panel);
  // The buttons of chapters the folder does not hold start nothing.
  size_t const idle = game.Output().size();
  for (char const* name : {"tutorial_button_1c", "tutorial_button_1d", "tutorial_button_3a", "tutorial_button_2a",
                           "tutorial_button_2b", "tutorial_button_2c"})
  {
    SPlace const at = WidgetCentre(game.Output(), name);
    Click(at.x, at.y);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(game.Output().find("frontend: launched", idle), std::string::npos) << game.Output().substr(idle);

  // The first chapter: its country on the first start date, paused, its first page shown.
  size_t const start = game.Output().size();
  ASSERT_TRUE(ClickWidget(game, "tutorial_button_1a", "frontend: launched start date 1453.5.30"))
      << game.Output().substr(start);
  ASSERT_TRUE(PastMark(game, start, "ingame: first frame 1453.5.30 VAR paused 1")) << game.Output().substr(start);
  ASSERT_TRUE(PastMark(game, start, "tutorial: chapter 1 page 1 shown")) << game.Output().substr(start);
  ASSERT_TRUE(PastMark(game, start, "tutorial action exclusive yes  0")) << game.Output().substr(start);
  std::string const first = game.Output().substr(start);
  size_t const open = first.find("tutorial action province open  1");
  size_t const zoom = first.find("tutorial action zoom   60");
  size_t const mode = first.find("mapmode 1 ");
  size_t const economy = first.find("tutorial action economy   0");
  size_t const exclusive = first.find("tutorial action exclusive yes  0");
  EXPECT_NE(open, std::string::npos) << first;
  EXPECT_LT(open, zoom) << first;
  EXPECT_LT(zoom, mode) << first;
  EXPECT_LT(mode, economy) << first;
  EXPECT_LT(economy, exclusive) << first;
  // The page window's texts, in the lower right corner.
  std::vector<ocr::SWord> const page = Read(game, "page1.xwd", 600, 518, 1000, 688);
  for (char const* text : {"Welcome to Vardemark", "Next"})
    EXPECT_TRUE(ocr::FindPhrase(page, text)) << text << " in: " << ocr::Text(page);
  EXPECT_TRUE(ocr::RawKeys(page).empty()) << ocr::Text(page);
  // A reading page holds the pause and the camera.
  size_t const held = game.Output().size();
  Keys("Pause");
  Keys("Left Left Up");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  std::string const keys = game.Output().substr(held);
  EXPECT_EQ(keys.find("paused"), std::string::npos) << keys;
  EXPECT_EQ(keys.find("ingame: camera"), std::string::npos) << keys;

  // Next: the second page closes the country screen.
  size_t const second = game.Output().size();
  ASSERT_TRUE(ClickWidget(game, "tutorial_window_basic.NextButton", "tutorial: chapter 1 page 1 done"))
      << game.Output().substr(second);
  ASSERT_TRUE(PastMark(game, second, "tutorial: chapter 1 page 2 shown")) << game.Output().substr(second);
  ASSERT_TRUE(PastMark(game, second, "tutorial action close_all   0")) << game.Output().substr(second);
  EXPECT_TRUE(PastMark(game, second, "countryview closed", 10)) << game.Output().substr(second);

  // The task page: its text with the argument filled in, the hint on demand, the pause free.
  size_t const third = game.Output().size();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(ClickWidget(game, "tutorial_window_basic.NextButton", "tutorial: chapter 1 page 3 shown"))
      << game.Output().substr(third);
  std::vector<ocr::SWord> const task = Read(game, "task.xwd", 600, 518, 1000, 618);
  EXPECT_TRUE(ocr::FindPhrase(task, "treasury to 1000 ducats")) << ocr::Text(task);
  EXPECT_TRUE(ocr::RawKeys(task).empty()) << ocr::Text(task);
  ASSERT_TRUE(game.WaitFor("tutorial: widget tutorial_task.HintButton "));
  SPlace const hint = WidgetCentre(game.Output(), "tutorial_task.HintButton");
  Click(hint.x, hint.y);
  ASSERT_TRUE(PastMark(game, third, "tutorial: widget tutorial_hint.CloseButton ", 20)) << game.Output().substr(third);
  std::vector<ocr::SWord> const shown = Read(game, "hint.xwd", 600, 368, 1000, 508);
  EXPECT_TRUE(ocr::FindPhrase(shown, "wait while taxes")) << ocr::Text(shown);
  SPlace const close = WidgetCentre(game.Output(), "tutorial_hint.CloseButton");
  Click(close.x, close.y);
  std::vector<ocr::SWord> const hidden = Read(game, "hidden.xwd", 600, 368, 1000, 508);
  EXPECT_FALSE(ocr::FindPhrase(hidden, "wait while taxes")) << ocr::Text(hidden);
  size_t const pause = game.Output().size();
  Keys("Pause");
  EXPECT_TRUE(PastMark(game, pause, "paused 0", 20)) << game.Output().substr(pause);

  // Money through the developer console: the treasury passes 1000 and the done window shows.
  size_t const done = game.Output().size();
  // A click off the windows first, so that no widget holds the keys; a key pressed while a
  // frame is slow may be lost: the console key again until it opens.
  std::system((kGameWindowId + "xdotool mousemove --window $id 200 560 && sleep 0.3 && xdotool click 1").c_str());
  bool opened = false;
  for (int attempt = 0; attempt < 5 && !opened; ++attempt)
  {
    size_t const mark = game.Output().size();
    Keys("sterling");
    opened = PastMark(game, mark, "console 1\n", 15);
  }
  ASSERT_TRUE(opened) << game.Output().substr(done);
  std::system((kGameWindowId + "xdotool type --window $id --delay 80 cash && xdotool key --window $id Return").c_str());
  ASSERT_TRUE(PastMark(game, done, "tutorial: widget tutorial_done.NextButton ", 60)) << game.Output().substr(done);
  Keys("sterling");
  std::vector<ocr::SWord> const well = Read(game, "done.xwd", 600, 518, 1000, 618);
  EXPECT_TRUE(ocr::FindPhrase(well, "Well done")) << ocr::Text(well);
  size_t const end = game.Output().size();
  ASSERT_TRUE(ClickWidget(game, "tutorial_done.NextButton", "tutorial: chapter 1 finished")) << game.Output().substr(end);
  ASSERT_TRUE(PastMark(game, end, "frontend: first frame")) << game.Output().substr(end);
  ASSERT_TRUE(PastMark(game, end, "frontend: page 6")) << game.Output().substr(end);

  // Back to the main menu; the second chapter starts from its saved war.
  size_t const back = game.Output().size();
  ASSERT_TRUE(game.WaitPast(end, "tutorial: widget back_button ")) << game.Output().substr(end);
  ASSERT_TRUE(ClickWidget(game, "back_button", "frontend: page 0")) << game.Output().substr(back);
  size_t const again = game.Output().size();
  ASSERT_TRUE(ClickUntil(game, kTutorialX, kTutorialY, "frontend: page 6")) << game.Output().substr(again);
  ASSERT_TRUE(ClickWidget(game, "tutorial_button_1b", "frontend: launched start date 1453.6.1"))
      << game.Output().substr(again);
  EXPECT_TRUE(PastMark(game, again, "ingame: first frame 1453.6.1 VAR")) << game.Output().substr(again);
  EXPECT_TRUE(PastMark(game, again, "tutorial: chapter 2 page 1 shown")) << game.Output().substr(again);
  // The chapters, windows and texts ship whole: no log holds an error line.
  for (char const* log : {"system_error.log", "error.log", "game.log"})
  {
    std::istringstream lines(game.Log(log));
    for (std::string line; std::getline(lines, line);)
      EXPECT_EQ(line.find("Error["), std::string::npos) << log << ": " << line;
  }
}

TEST(TutorialProgram, ADamagedChapterSaveStartsNothingAndSaysSo)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    std::string const save = ReadAll(data / "tutorial" / "war.qrv");
    // Cut in half, where a block stops for good and the rest is no statement.
    WriteAll(data / "tutorial" / "war.qrv", save.substr(0, save.size() / 2) + "\n= = }");
  });
  game.Start("", {"--trace"});
  OpenTutorialScreen(game);
  size_t const click = game.Output().size();
  SPlace const at = WidgetCentre(game.Output(), "tutorial_button_1b");
  Click(at.x, at.y);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  // The notice stands in the middle of the screen.
  std::vector<ocr::SWord> const notice = Read(game, "notice.xwd", 312, 314, 712, 454);
  EXPECT_TRUE(ocr::FindPhrase(notice, "saved game could not")) << ocr::Text(notice);
  EXPECT_EQ(game.Output().find("frontend: launched", click), std::string::npos) << game.Output().substr(click);
  // The notice answered, Back still leads to the main menu.
  std::system((kGameWindowId + "xdotool key --window $id Return").c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(ClickWidget(game, "back_button", "frontend: page 0")) << game.Output().substr(click);
}
} // namespace
