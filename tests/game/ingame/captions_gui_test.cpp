// The captions of pop-up and event buttons as the player reads them in the running game (OCR
// over real screenshots, real xdotool clicks at the printed widget places): the curia's pop-up
// with its one "Good" button or, with the type's option switched on, "Good" and "Go"; a right
// click on a pop-up sent to the back opens its settings over every pop-up; an event's three
// options read whole on their buttons and the second one, clicked after the first second,
// is the one order posted and executed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;

constexpr int kWidth = 1024, kHeight = 768;
// The default pop-up's body and the settings window's background (the in-game dialogs' panel,
// as its sprite draws it inside its frame).
constexpr int kPopup[3] = {220, 140, 40};
std::array<int, 3> const kSettings = PanelGround("ingame_dialog.tga");

// Every "widget NAME X Y W H" line of the name, in the order printed.
std::vector<SWidgetPlace> AllPlaces(std::string const& output, std::string const& name)
{
  std::vector<SWidgetPlace> places;
  for (std::string const& line : LinesAfter(output, "widget " + name + " "))
  {
    SWidgetPlace place;
    if (std::sscanf(line.c_str(), "%d %d %d %d", &place.x, &place.y, &place.w, &place.h) == 4)
      places.push_back(place);
  }
  return places;
}

SScreenshot Shot(CGameRun& game, char const* name)
{
  return x11::WindowShot(game.root / name, kWidth, kHeight);
}

// A screenshot once the test holds for it (frames come late on a loaded machine); the last.
template <class F>
SScreenshot ShotWhen(CGameRun& game, char const* name, F const& holds, int seconds = 30)
{
  SScreenshot shot;
  for (int i = 0; i < seconds * 2; ++i)
  {
    shot = Shot(game, name);
    if (shot.width > 0 && holds(shot))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return shot;
}

double PopupShare(SScreenshot const& shot, SWidgetPlace const& at, int w, int h)
{
  int inside = 0;
  for (int y = at.y; y < at.y + h && y < shot.height; ++y)
    for (int x = at.x; x < at.x + w && x < shot.width; ++x)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      inside += std::abs(p[0] - kPopup[0]) <= 12 && std::abs(p[1] - kPopup[1]) <= 12 && std::abs(p[2] - kPopup[2]) <= 12;
    }
  return double(inside) / (w * h);
}

std::string ButtonText(SScreenshot const& shot, SWidgetPlace const& button)
{
  return ocr::Text(ocr::ReadWords(shot, {button.x, button.y, button.x + button.w, button.y + button.h}));
}

// A copy of the sample data on which nothing fires by chance.
void NoEvents(fs::path const& data)
{
  for (fs::directory_entry const& events : fs::directory_iterator(data / "events"))
    WriteAll(events.path(), "");
}

// The run's pop-up (the layout's body colour drawn) and its printed widgets.
struct SPopupRun
{
  explicit SPopupRun(std::function<void(fs::path const&)> const& change, std::vector<std::string> const& messages)
      : game(change)
  {
    std::vector<std::string> options{"--new-game", "1500.1.1", "VAR", "--positions", "--trace"};
    for (std::string const& message : messages)
      options.insert(options.end(), {"--message", message});
    game.Start("", options);
  }
  CGameRun game;
};

TEST(Captions, TheCuriasPopupReadsItsTextsAndItsGoodButtonClosesIt)
{
  SPopupRun run(NoEvents, {"CURIACONTROLLER"});
  CGameRun& game = run.game;
  ASSERT_TRUE(game.WaitFor("widget CenterOK ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::vector<SWidgetPlace> const windows = AllPlaces(game.Output(), "DefaultPopup");
  ASSERT_EQ(windows.size(), 1u) << game.Output();
  SWidgetPlace const ok = AllPlaces(game.Output(), "CenterOK").front();
  EXPECT_TRUE(AllPlaces(game.Output(), "AgreeButton").empty());
  EXPECT_TRUE(AllPlaces(game.Output(), "DeclineButton").empty());
  SScreenshot const shot = ShotWhen(game, "curia.xwd", [&](SScreenshot const& s) { return PopupShare(s, windows[0], 440, 60) > 0.3; });
  ASSERT_GT(shot.width, 0);
  std::vector<ocr::SWord> const words = ocr::ReadWords(shot, {windows[0].x, windows[0].y, windows[0].x + 440, ok.y + ok.h + 4});
  std::string const text = ocr::Text(words);
  for (char const* phrase : {"The Curia", "We now control the curia.", "Our cardinals speak for the Pope."})
    EXPECT_TRUE(ocr::FindPhrase(words, phrase)) << phrase << " in: " << text;
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;
  EXPECT_EQ(ButtonText(shot, ok), "Good");

  ASSERT_EQ(x11::Click(ok.x + ok.w / 2, ok.y + ok.h / 2), 0);
  SScreenshot const closed = ShotWhen(game, "closed.xwd", [&](SScreenshot const& s) { return PopupShare(s, windows[0], 440, 60) < 0.05; });
  EXPECT_LT(PopupShare(closed, windows[0], 440, 60), 0.05) << "the pop-up is gone";
}

TEST(Captions, WithItsOptionOnTheCuriasPopupOffersGoodAndGo)
{
  SPopupRun run(
      [](fs::path const& data) {
        NoEvents(data);
        fs::path const types = data / "interface" / "messagetypes.txt";
        WriteAll(types, Replaced(ReadAll(types), "CURIACONTROLLER = {\n\tpopup = yes\n",
                                 "CURIACONTROLLER = {\n\tpopup = yes\n\toption = yes\n"));
      },
      {"CURIACONTROLLER"});
  CGameRun& game = run.game;
  ASSERT_TRUE(game.WaitFor("widget DeclineButton ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget AgreeButton ")) << game.Output();
  EXPECT_TRUE(AllPlaces(game.Output(), "CenterOK").empty()) << "hidden";
  SWidgetPlace const window = AllPlaces(game.Output(), "DefaultPopup").front();
  SWidgetPlace const agree = AllPlaces(game.Output(), "AgreeButton").front();
  SWidgetPlace const decline = AllPlaces(game.Output(), "DeclineButton").front();
  SScreenshot const shot = ShotWhen(game, "option.xwd", [&](SScreenshot const& s) { return PopupShare(s, window, 440, 60) > 0.3; });
  EXPECT_EQ(ButtonText(shot, agree), "Good");
  EXPECT_EQ(ButtonText(shot, decline), "Go");

  // The sender gave no action: "Go" only closes the pop-up too.
  ASSERT_EQ(x11::Click(decline.x + decline.w / 2, decline.y + decline.h / 2), 0);
  SScreenshot const closed = ShotWhen(game, "closed.xwd", [&](SScreenshot const& s) { return PopupShare(s, window, 440, 60) < 0.05; });
  EXPECT_LT(PopupShare(closed, window, 440, 60), 0.05) << "the pop-up is gone";
}

TEST(Captions, ARightClickOnAPopupAtTheBackOpensItsSettingsOverEveryPopup)
{
  SPopupRun run(NoEvents, {"NEWMON", "CURIACONTROLLER"});
  CGameRun& game = run.game;
  ASSERT_TRUE(game.WaitFor("ingame: message CURIACONTROLLER")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(WaitForOutput(game, "widget CenterOK ", 30));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<SWidgetPlace> windows = AllPlaces(game.Output(), "DefaultPopup");
  ASSERT_EQ(windows.size(), 2u) << game.Output();
  // The later pop-up stands a step right of and below the first; the curia's, sent last, is in
  // front and NEWMON's shows only in the strip at its left.
  std::sort(windows.begin(), windows.end(), [](SWidgetPlace const& a, SWidgetPlace const& b) { return a.x < b.x; });
  SWidgetPlace const back = windows[0], front = windows[1];
  ASSERT_GT(front.x, back.x + 4) << game.Output();
  SScreenshot const both = ShotWhen(game, "both.xwd", [&](SScreenshot const& s) { return PopupShare(s, front, 440, 60) > 0.3; });
  std::vector<ocr::SWord> const header = ocr::ReadWords(both, {front.x, front.y, front.x + 440, front.y + 40});
  ASSERT_TRUE(ocr::FindPhrase(header, "The Curia")) << ocr::Text(header);
  ASSERT_GT(PopupShare(both, {back.x, front.y + 20, 0, 0}, front.x - back.x, 80), 0.5) << "the back pop-up's strip";

  // A right click on the back pop-up's strip: its settings, the corner 150 above the pointer,
  // 240 x 160 over both pop-ups.
  int const px = back.x + (front.x - back.x) / 2, py = front.y + 100;
  ASSERT_EQ(x11::Click(px, py, 3), 0);
  int const sx = px, sy = py - 150;
  auto settingsAt = [&](SScreenshot const& s, int x, int y) {
    if (s.width == 0)
      return false;
    int const* p = &s.rgb[(size_t(y) * s.width + x) * 3];
    return std::abs(p[0] - kSettings[0]) <= 12 && std::abs(p[1] - kSettings[1]) <= 12 && std::abs(p[2] - kSettings[2]) <= 12;
  };
  int const overBackX = back.x + 1, overFrontX = sx + 230, overY = py + 4;
  SScreenshot const opened = ShotWhen(game, "settings.xwd", [&](SScreenshot const& s) { return settingsAt(s, overFrontX, overY); });
  EXPECT_TRUE(settingsAt(opened, overFrontX, overY)) << "drawn over the front pop-up";
  EXPECT_FALSE(settingsAt(opened, overBackX, overY)) << "the back pop-up left of the settings' corner";
  EXPECT_TRUE(settingsAt(opened, px + 6, overY)) << "drawn over the back pop-up";
  std::vector<ocr::SWord> const title = ocr::ReadWords(opened, {sx, sy, sx + 240, sy + 30});
  EXPECT_TRUE(ocr::FindPhrase(title, "New ruler")) << ocr::Text(title);

  // A right click on the curia's pop-up, right of the first settings: a second window, the
  // first one kept.
  int const qx = front.x + 330, qy = front.y + 100;
  ASSERT_EQ(x11::Click(qx, qy, 3), 0);
  SScreenshot const second = ShotWhen(game, "second.xwd", [&](SScreenshot const& s) { return settingsAt(s, qx + 100, qy + 4); });
  EXPECT_TRUE(settingsAt(second, qx + 100, qy + 4)) << "the second window";
  std::vector<ocr::SWord> const titles = ocr::ReadWords(second, {sx, qy - 150, std::min(qx + 240, kWidth), qy - 120});
  EXPECT_TRUE(ocr::FindPhrase(titles, "New ruler")) << ocr::Text(titles);
  EXPECT_TRUE(ocr::FindPhrase(titles, "Curia controller")) << ocr::Text(titles);
}
TEST(Captions, AnEventsOptionsReadWholeOnTheirButtonsAndTheSecondIsChosenAfterASecond)
{
  // The game starts paused: no day passes, so nothing fires by chance.
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1453.6.1", "VAR", "--console", "event 1001", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("widget event_option2 ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, SWidgetPlace> const widgets = WidgetPlaces(game.Output());
  EXPECT_EQ(widgets.count("event_option3"), 0u);
  char const* const texts[] = {"Hold a feast for the realm", "Send a tithe to the Holy See",
                               "Store the grain and trade the rest with our neighbours"};
  // A click within the first second does nothing (only checked when the click came in time).
  SWidgetPlace const second = widgets.at("event_option1");
  auto const shown = std::chrono::steady_clock::now();
  ASSERT_EQ(x11::OnWindow("xdotool mousemove --window $id " + std::to_string(second.x + second.w / 2) + " " +
                          std::to_string(second.y + second.h / 2) + " click 1"),
            0);
  if (std::chrono::steady_clock::now() - shown < std::chrono::milliseconds(700))
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(Count(game.Output(), "post select_event_option"), 0) << game.Output();
  }
  MouseAway();
  SWidgetPlace const last = widgets.at("event_option2");
  SScreenshot const shot = ShotWhen(game, "event.xwd", [&](SScreenshot const& s) {
    return !ocr::ReadWords(s, {last.x, last.y, last.x + last.w, last.y + last.h}).empty();
  });
  for (int i = 0; i < 3; ++i)
  {
    SWidgetPlace const& button = widgets.at("event_option" + std::to_string(i));
    // Read over the button and a margin: a text past the button's edge reads outside it. The
    // margin stays inside the window's frame (12 pixels beside the widest button): tesseract
    // takes a frame's lines beside a line of text for part of it.
    // Specks of the map beside the button read as lone punctuation; they are left out.
    std::vector<ocr::SWord> words = ocr::ReadWords(shot, {button.x - 8, button.y, button.x + button.w + 8, button.y + button.h});
    std::erase_if(words, [](ocr::SWord const& word) {
      return std::none_of(word.text.begin(), word.text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
    });
    ocr::SWord box;
    EXPECT_TRUE(ocr::FindPhrase(words, texts[i], &box)) << i << ": " << ocr::Text(words);
    EXPECT_GE(box.left, button.x) << i;
    EXPECT_LE(box.left + box.width, button.x + button.w) << i;
  }

  // The buttons wake after the first second: the second option, clicked then, is the one order.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(x11::Click(second.x + second.w / 2, second.y + second.h / 2), 0);
  ASSERT_TRUE(game.WaitFor("execute select_event_option", 30)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(Count(game.Output(), "post select_event_option"), 1) << game.Output();
  EXPECT_EQ(Count(game.Output(), "execute select_event_option"), 1) << game.Output();
  EXPECT_EQ(Count(game.Output(), "execute select_event_option option 1\n"), 1) << game.Output();
}
} // namespace
