// What a player reads in the running game, read back from screenshots by OCR: an event's window
// with its title and three options, the top bar's country and date, the in-game menu's six
// captions and a menu button's tooltip, a province's tooltip naming it, with no localisation key drawn raw anywhere on
// the window, and no error line in the logs of the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;

std::string Joined(std::vector<std::string> const& words)
{
  std::string text;
  for (std::string const& word : words)
    text += (text.empty() ? "" : " ") + word;
  return text;
}

// The screenshot whose region reads as the phrase, taken again until it does; the last one.
SScreenshot ShotReading(fs::path const& file, ocr::SRegion region, std::string const& phrase, int tries = 20)
{
  SScreenshot shot;
  for (int i = 0; i < tries; ++i)
  {
    shot = TakeScreenshot(file);
    if (shot.width > 0 && ocr::FindPhrase(ocr::ReadWords(shot, region), phrase))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  return shot;
}

void Click(int x, int y)
{
  std::string const line = kGameWindowId + "xdotool mousemove --window $id " + std::to_string(x) + " " +
                           std::to_string(y) + " && sleep 0.3 && xdotool click 1";
  ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

void MoveMouse(int x, int y)
{
  std::string const line = kGameWindowId + "xdotool mousemove --window $id " + std::to_string(x) + " " +
                           std::to_string(y);
  ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// The log lines that report an error, but the settings' check of the window's resolution
// against the virtual screen's modes (the test's display, not the game's data).
std::vector<std::string> ErrorLines(std::string const& log)
{
  std::vector<std::string> errors;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (line.find("Error[") != std::string::npos && line.find("graphicssettings.cpp") == std::string::npos)
      errors.push_back(line);
  return errors;
}
}  // namespace

TEST(ReadableTexts, TheEventTheBarsTheMenuAndAProvinceReadAsTextsWithNoKeyOnScreen)
{
  // No message pops up over what the test reads (the event's own window still opens).
  CGameRun game([](fs::path const& data) {
    std::string messages = ReadAll(data / "interface" / "messagetypes.txt");
    for (size_t at = messages.find("popup = yes"); at != std::string::npos; at = messages.find("popup = yes", at))
      messages.replace(at, 11, "popup = no");
    WriteAll(data / "interface" / "messagetypes.txt", messages);
  });
  game.Start("", {"--new-game", "1453.6.1", "VAR", "--console", "event 1001", "--positions"});
  ASSERT_TRUE(game.WaitFor("widget event_option2")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, SWidgetPlace> widgets = WidgetPlaces(game.Output());
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  SWidgetPlace const window = widgets["EventWindow"];
  ASSERT_GT(window.x, -1) << game.Output();

  // The event's window: its title and each option's caption on its button.
  ocr::SRegion const event{wx + window.x, wy + window.y, wx + window.x + 480, wy + window.y + 240};
  SScreenshot const opened = ShotReading(game.root / "event.xwd", event, "A Bountiful Harvest");
  std::vector<ocr::SWord> const eventWords = ocr::ReadWords(opened, event);
  EXPECT_TRUE(ocr::FindPhrase(eventWords, "A Bountiful Harvest")) << ocr::Text(eventWords);
  for (int i = 0; i < 3; ++i)
  {
    SWidgetPlace const& button = widgets["event_option" + std::to_string(i)];
    ocr::SRegion const caption{wx + button.x, wy + button.y, wx + button.x + button.w, wy + button.y + button.h};
    std::string const expected[] = {"Hold a feast for the realm", "Send a tithe to the Holy See",
                                    "Store the grain and trade the rest with our neighbours"};
    std::vector<ocr::SWord> const words = ocr::ReadWords(opened, caption);
    EXPECT_TRUE(ocr::FindPhrase(words, expected[i])) << i << ": " << ocr::Text(words);
  }
  // The top bar: the country and the date with its year.
  std::vector<ocr::SWord> const bar = ocr::ReadWords(opened, {wx, wy, wx + 1024, wy + 40});
  EXPECT_TRUE(ocr::FindPhrase(bar, "Vardemark")) << ocr::Text(bar);
  EXPECT_NE(ocr::Text(bar).find("1453"), std::string::npos) << ocr::Text(bar);
  KeepScreenshot(game.root / "event.xwd", "running_game.xwd");
  // The bars are framed: one of the top four rows of each draws its sprite's frame along its
  // length, unlike the ground the texts stand on.
  auto share = [&](int y, std::array<int, 3> colour) {
    int near = 0;
    for (int x = wx + 8; x < wx + 1016; ++x)
    {
      int const* p = &opened.rgb[(size_t(y) * opened.width + x) * 3];
      near += std::abs(p[0] - colour[0]) <= 12 && std::abs(p[1] - colour[1]) <= 12 && std::abs(p[2] - colour[2]) <= 12;
    }
    return double(near) / 1008;
  };
  for (auto [sprite, top] : {std::pair<char const*, int>{"ingame_topbar.tga", 0}, {"ingame_menubar.tga", 640}})
  {
    ASSERT_LT(wy + top + 1, opened.height);
    double frame = 0;
    for (int row = 0; row < 4; ++row)
      if (share(wy + top + row, PanelGround(sprite)) < 0.05)
        frame = std::max(frame, share(wy + top + row, SpriteTexel(sprite, 32, 1)));
    EXPECT_GT(frame, 0.9) << sprite << "'s frame";
  }
  // Each of the top bar's marks its own picture: no two neighbours draw the same pixels.
  char const* const icons[] = {"icon_stability", "icon_gold",       "icon_manpower", "icon_settler",
                               "icon_merchant",  "icon_missionary", "icon_spy",      "icon_diplomat"};
  auto iconPixels = [&](char const* name) {
    SWidgetPlace const& place = widgets[name];
    std::vector<int> pixels;
    for (int y = wy + place.y; y < wy + place.y + 16; ++y)
      for (int x = wx + place.x; x < wx + place.x + 16; ++x)
        for (int c = 0; c < 3; ++c)
          pixels.push_back(x >= 0 && y >= 0 && x < opened.width && y < opened.height
                               ? opened.rgb[(size_t(y) * opened.width + x) * 3 + c]
                               : -1);
    return pixels;
  };
  for (size_t i = 0; i + 1 < std::size(icons); ++i)
  {
    ASSERT_GT(widgets.count(icons[i]) * widgets.count(icons[i + 1]), 0u) << icons[i];
    std::vector<int> const a = iconPixels(icons[i]), b = iconPixels(icons[i + 1]);
    long difference = 0;
    for (size_t k = 0; k < a.size(); ++k)
      difference += std::abs(a[k] - b[k]);
    EXPECT_GT(difference / long(a.size()), 10) << icons[i] << " and " << icons[i + 1] << " look alike";
  }
  // The menu bar's buttons: each its own mark under its caption, and the caption still read.
  std::pair<char const*, char const*> const menuBar[2][6] = {
      {{"menu_button", "Menu"}, {"ledger_button", "Ledger"}, {"hre_button", "Empire"},
       {"vatican_button", "Papacy"}, {"button_home", "Home"}, {"button_goto", "Go to"}},
      {{"mapmode_1", "Terrain"}, {"mapmode_2", "Political"}, {"mapmode_3", "Religion"},
       {"mapmode_4", "Empire"}, {"mapmode_5", "Trade"}, {"mapmode_6", "Allies"}}};
  auto markPixels = [&](char const* name) {
    SWidgetPlace const& place = widgets[name];
    std::vector<int> pixels;
    for (int y = wy + place.y + 19; y <= wy + place.y + 22; ++y)
      for (int x = wx + place.x + 4; x < wx + place.x + 60; ++x)
        for (int c = 0; c < 3; ++c)
          pixels.push_back(x >= 0 && y >= 0 && x < opened.width && y < opened.height
                               ? opened.rgb[(size_t(y) * opened.width + x) * 3 + c]
                               : -1);
    return pixels;
  };
  for (auto const& row : menuBar)
    for (size_t i = 0; i < std::size(row); ++i)
    {
      ASSERT_GT(widgets.count(row[i].first), 0u) << row[i].first;
      SWidgetPlace const& place = widgets[row[i].first];
      std::vector<ocr::SWord> const words =
          ocr::ReadWords(opened, {wx + place.x, wy + place.y, wx + place.x + place.w, wy + place.y + place.h});
      EXPECT_EQ(ocr::Text(words), row[i].second) << row[i].first;
      if (i + 1 == std::size(row))
        continue;
      std::vector<int> const a = markPixels(row[i].first), b = markPixels(row[i + 1].first);
      long difference = 0;
      for (size_t k = 0; k < a.size(); ++k)
        difference += std::abs(a[k] - b[k]);
      EXPECT_GT(difference / long(a.size()), 10) << row[i].first << " and " << row[i + 1].first << " look alike";
    }
  std::vector<ocr::SWord> const whole = ocr::ReadWords(opened, {wx, wy, wx + 1024, wy + 768});
  EXPECT_TRUE(ocr::RawKeys(whole).empty()) << Joined(ocr::RawKeys(whole)) << "\n" << ocr::Text(whole);

  // The first option chosen by a click after the first second; then the in-game menu.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  SWidgetPlace const first = widgets["event_option0"];
  Click(first.x + first.w / 2, first.y + first.h / 2);
  ASSERT_GT(widgets.count("menu_button"), 0u) << game.Output();
  size_t const mark = game.Output().size();
  SWidgetPlace const menuButton = widgets["menu_button"];
  Click(menuButton.x + menuButton.w / 2, menuButton.y + menuButton.h / 2);
  ASSERT_TRUE(game.WaitPast(mark, "widget menu_close_button")) << game.Output();
  widgets = WidgetPlaces(game.Output().substr(mark));
  SWidgetPlace const resume = widgets["menu_close_button"];
  ocr::SRegion const menu{wx + resume.x - 8, wy + resume.y - 8, wx + resume.x + 392, wy + resume.y + 312};
  SScreenshot const menuShot = ShotReading(game.root / "menu.xwd", menu, "Resume");
  std::vector<ocr::SWord> const menuWords = ocr::ReadWords(menuShot, menu);
  for (char const* caption : {"Resume", "Resign", "Quit", "Save game", "Messages", "Settings"})
    EXPECT_TRUE(ocr::FindPhrase(menuWords, caption)) << caption << ": " << ocr::Text(menuWords);
  EXPECT_TRUE(ocr::RawKeys(menuWords).empty()) << Joined(ocr::RawKeys(menuWords));
  // A menu button's tooltip is its layout's text, under the pointer.
  SWidgetPlace const save = widgets["menu_save_button"];
  MoveMouse(save.x + save.w / 2, save.y + save.h / 2);
  ocr::SRegion const saveTip{wx + save.x - 60, wy + save.y, wx + save.x + 400, wy + save.y + 140};
  std::vector<ocr::SWord> const saveTipWords =
      ocr::ReadWords(ShotReading(game.root / "savetip.xwd", saveTip, "under a name"), saveTip);
  EXPECT_TRUE(ocr::FindPhrase(saveTipWords, "the game under a name")) << ocr::Text(saveTipWords);
  Click(resume.x + resume.w / 2, resume.y + resume.h / 2);

  // The capital's tooltip names it. Its army stands on the province's point, with a tooltip of
  // its own, so the pointer tries places around it.
  int px = -1, py = -1;
  for (std::string const& line : LinesAfter(game.Output(), "province 1 "))
    std::sscanf(line.c_str(), "%d %d", &px, &py);
  ASSERT_GE(px, 0) << game.Output();
  ASSERT_TRUE(px < 1024 && py > 60 && py < 600) << px << " " << py;
  std::vector<ocr::SWord> tipWords;
  bool named = false;
  for (auto const& [dx, dy] : {std::pair{-40, 0}, std::pair{0, 30}, std::pair{0, -30}, std::pair{40, 0}})
  {
    MoveMouse(px + dx, py + dy);
    // The map's tooltip stands where the chain puts it, anywhere between the two bars.
    ocr::SRegion const around{wx, wy + 44, wx + 1024, wy + 640};
    SScreenshot const tip = ShotReading(fs::path(TEST_BINARY_DIR) / "readabletexts-tooltip.xwd", around, "Vardholm", 6);
    tipWords = ocr::ReadWords(tip, around);
    named = ocr::FindPhrase(tipWords, "Vardholm");
    // A wide read may garble the name beside its owner's; the tooltip's first line, found by
    // the owner's name, is read again alone and larger.
    for (ocr::SWord const& word : std::vector<ocr::SWord>(tipWords))
      if (!named && word.text.find("Vardemark") != std::string::npos && word.top > wy + 44)
      {
        ocr::SRegion const line{std::max(word.left - 200, wx), word.top - 6, word.left + word.width + 40,
                                word.top + word.height + 6};
        tipWords = ocr::ReadWords(tip, line, ocr::Scaled(4));
        named = ocr::FindPhrase(tipWords, "Vardholm");
      }
    if (named)
      break;
  }
  EXPECT_TRUE(named) << ocr::Text(tipWords);
  EXPECT_EQ(ocr::Text(tipWords).find("PROV1"), std::string::npos) << ocr::Text(tipWords);
  EXPECT_TRUE(ocr::RawKeys(tipWords).empty()) << Joined(ocr::RawKeys(tipWords));

  // No error line at the start: every sprite, texture and parent record the data names is there.
  for (char const* log : {"system.log", "system_error.log", "error.log", "game.log"})
  {
    std::vector<std::string> const errors = ErrorLines(game.Log(log));
    EXPECT_TRUE(errors.empty()) << log << ":\n" << Joined(errors);
  }
}
