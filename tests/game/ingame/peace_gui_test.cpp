// Making peace in the real program, by real clicks (xdotool), on the saved game where Vardemark
// and Ossmeria fight Solmarine: Solmara's diplomacy panel opens the peace window's first stage
// (shields, war score, the estimate, who leads), demand opens the negotiation, a core claim is
// ticked and gold added, the small map shows both sides in their colours, and send posts the
// request with those terms and closes the window; once the days run, Solmarine answers them.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/game/ingame/provincepanelrun.h"

using namespace gamerun;
using namespace gamewindow;
using namespace provincepanelrun;

namespace
{
// The diplomacy panel's action list and its send buttons (see the diplomacy panel's test).
constexpr int LIST_LEFT = DIPLO_LIST_LEFT, LIST_RIGHT = 520;

std::vector<ocr::SWord> ReadUntil(CGameRun& game, ocr::SRegion region, std::string const& phrase)
{
  std::vector<ocr::SWord> words;
  for (int i = 0; i < 8; ++i)
  {
    words = ocr::ReadWords(TakeScreenshot(game.root / "shot.xwd"), region);
    if (ocr::FindPhrase(words, phrase))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  return words;
}

// The last "widget NAME ..." place printed after the mark (rows built anew print theirs again).
SWidgetPlace LastPlace(std::string const& output, std::string const& name)
{
  SWidgetPlace place;
  for (std::string const& line : LinesAfter(output, "widget " + name + " "))
    std::sscanf(line.c_str(), "%d %d %d %d", &place.x, &place.y, &place.w, &place.h);
  return place;
}

void ClickOn(SWidgetPlace const& place)
{
  int const w = place.w > 0 ? place.w : 24, h = place.h > 0 ? place.h : 24;
  ClickAt(place.x + w / 2, place.y + h / 2);
}

bool Near(std::array<int, 3> const& p, std::array<int, 3> const& want)
{
  for (int c = 0; c < 3; ++c)
    if (std::abs(p[c] - want[c]) > 8)
      return false;
  return true;
}

// The digits of an OCR reading.
std::string Digits(std::string const& read)
{
  std::string digits;
  for (char c : read)
    if ((c >= '0' && c <= '9') || c == '-')
      digits += c;
    else if (c == 'O' || c == 'o')
      digits += '0';
  return digits;
}

std::string ReadNumber(CGameRun& game, SPoint window, SWidgetPlace const& at, int width)
{
  SScreenshot const shot = TakeScreenshot(game.root / "number.xwd");
  return Digits(ocr::Text(ocr::ReadWords(shot, InWindow(window, at.x - 4, at.y - 4, at.x + width, at.y + 22),
                                         ocr::Line("-0123456789%"))));
}
} // namespace

TEST(Peace, ADemandOfACoreClaimAndGoldIsComposedOnTheColouredMapAndSent)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    // Vardemark's last envoy to Solmarine has long arrived, so the panel's rows may send.
    fs::path const save = data / "save games" / "alerts.qrv";
    std::string const sent = "    SOL={\n        value=88.401\n        last_send_diplomat={\n            year=1456\n            month=6";
    std::string const text = ReadAll(save);
    ASSERT_NE(text.find(sent), std::string::npos);
    WriteAll(save, Replaced(text, sent, "    SOL={\n        value=88.401\n        last_send_diplomat={\n            year=1456\n            month=3"));
  });
  game.Start("", {"--load", "save games/alerts.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(5)) << game.Output();
  SPoint const window = WindowPlace();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));

  // Solmara's panel: the peace row opens the first stage.
  size_t mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(5), 5)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 5 foreign", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  std::vector<ocr::SWord> const rows = ReadUntil(game, InWindow(window, LIST_LEFT, DIPLO_TOP, LIST_RIGHT, DIPLO_BOTTOM), "peace");
  // The peace row stands first: its button is the topmost "Send".
  ocr::SWord row;
  ASSERT_TRUE(ocr::FindPhrase(rows, "peace", &row)) << ocr::Text(rows);
  for (ocr::SWord const& word : rows)
    if (word.text == "Send" && (row.text != "Send" || word.top < row.top))
      row = word;
  ASSERT_EQ(row.text, "Send") << ocr::Text(rows);
  mark = game.Output().size();
  ClickAt(row.CentreX() - window.x, row.CentreY() - window.y);
  ASSERT_TRUE(WaitPast(game, mark, "peace SOL shown", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "widget demand_button", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 1000 10");
  std::string const shown = game.Output().substr(mark);
  SWidgetPlace const demand = LastPlace(shown, "demand_button"), cancel = LastPlace(shown, "cancel_button");
  // The first stage spans from its shields above the buttons to its last row of buttons.
  ocr::SRegion const first = InWindow(window, demand.x - 20, demand.y - 190, demand.x + 420, cancel.y + 26);
  std::vector<ocr::SWord> const stage = ReadUntil(game, first, "Demand");
  for (char const* phrase : {"We lead our side.", "They lead theirs.", "Demand", "Offer", "White peace", "Back"})
    EXPECT_TRUE(ocr::FindPhrase(stage, phrase)) << phrase << " in: " << ocr::Text(stage);
  // A war score of 0: the estimate of its band. (Annexing is not allowed: its button is greyed.)
  EXPECT_TRUE(ocr::FindPhrase(stage, "0%")) << ocr::Text(stage);
  EXPECT_TRUE(ocr::FindPhrase(stage, "little more than a white")) << ocr::Text(stage);
  EXPECT_TRUE(ocr::RawKeys(stage).empty()) << ocr::Text(stage);
  // Both shields: Vardemark's and Solmarine's, each drawn in more than one colour, and unalike.
  SScreenshot const shields = TakeScreenshot(game.root / "shields.xwd");
  auto mean = [&](int left, int top) {
    std::array<long, 3> sum{0, 0, 0};
    int distinct = 0;
    std::array<int, 3> firstPixel = Pixel(shields, window, left + 4, top + 4);
    for (int y = top; y < top + 40; ++y)
      for (int x = left; x < left + 48; ++x)
      {
        std::array<int, 3> const p = Pixel(shields, window, x, y);
        distinct += Near(p, firstPixel) ? 0 : 1;
        for (int c = 0; c < 3; ++c)
          sum[c] += p[c];
      }
    EXPECT_GT(distinct, 100) << left << " " << top;
    return std::array<int, 3>{int(sum[0] / 1920), int(sum[1] / 1920), int(sum[2] / 1920)};
  };
  std::array<int, 3> const ours = mean(demand.x, demand.y - 162), theirs = mean(demand.x + 352, demand.y - 162);
  EXPECT_FALSE(Near(ours, theirs)) << ours[0] << " " << ours[1] << " " << ours[2];

  // Demand: the negotiation on its first tab; the core claims' tab lists Eastmarch.
  mark = game.Output().size();
  ClickOn(demand);
  ASSERT_TRUE(WaitPast(game, mark, "peace demand", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "widget give_up_cores", 10)) << game.Output().substr(mark);
  std::string const negotiation = game.Output().substr(mark);
  std::map<std::string, SWidgetPlace> const places = WidgetPlaces(negotiation);
  for (char const* name : {"give_up_cores", "inccash", "send", "cash", "offer_score"})
    ASSERT_TRUE(places.count(name)) << name << " in " << negotiation;
  mark = game.Output().size();
  ClickOn(places.at("give_up_cores"));
  ASSERT_TRUE(WaitPast(game, mark, "widget select", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 1000 10");
  SWidgetPlace const box = LastPlace(game.Output().substr(mark), "select");
  std::vector<ocr::SWord> const cores = ReadUntil(game, InWindow(window, box.x + 26, box.y - 4, box.x + 340, box.y + 28), "Eastmarch");
  ocr::SWord eastmarch;
  ASSERT_TRUE(ocr::FindPhrase(cores, "Eastmarch", &eastmarch)) << ocr::Text(cores);
  std::string share;
  for (ocr::SWord const& word : cores)
    if (word.text.find('%') != std::string::npos && std::abs(word.CentreY() - eastmarch.CentreY()) < 10)
      share = Digits(word.text);
  ASSERT_FALSE(share.empty()) << ocr::Text(cores);
  EXPECT_TRUE(ocr::RawKeys(cores).empty()) << ocr::Text(cores);

  // Ticked: the price reads the share on the next frame; gold in one step of 25.
  mark = game.Output().size();
  ClickOn(box);
  ASSERT_TRUE(WaitPast(game, mark, "peace map", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 1000 10");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(ReadNumber(game, window, places.at("offer_score"), 50), share);
  ClickOn(places.at("inccash"));
  X("xdotool mousemove --window $id 1000 10");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(ReadNumber(game, window, places.at("cash"), 50), "25");

  // The map: the takers dark green, the giver red, the others grey, the sea blue; the widget's
  // no-province blue only in the bands past the map's top and bottom edges.
  int mx = 0, my = 0, mw = 0, mh = 0;
  std::vector<std::string> const maps = LinesAfter(game.Output(), "peace map ");
  ASSERT_FALSE(maps.empty());
  ASSERT_EQ(std::sscanf(maps.back().c_str(), "%d %d %d %d", &mx, &my, &mw, &mh), 4) << maps.back();
  SScreenshot const map = TakeScreenshot(game.root / "map.xwd");
  struct SColour
  {
    char const* what;
    std::array<int, 3> rgb;
    int count = 0;
  } colours[] = {{"takers", {0, 178, 0}}, {"giver", {204, 0, 0}}, {"others", {178, 178, 178}}, {"sea", {0, 127, 255}}};
  // A row mostly of that blue lies past the map's edge: none in the picture's middle third.
  int blueRowsInMiddle = 0;
  for (int y = my; y < my + mh; ++y)
  {
    int blue = 0;
    for (int x = mx; x < mx + mw; ++x)
    {
      std::array<int, 3> const p = Pixel(map, window, x, y);
      for (SColour& colour : colours)
        colour.count += Near(p, colour.rgb) ? 1 : 0;
      blue += Near(p, {0, 0, 255}) ? 1 : 0;
    }
    if (y > my + mh / 3 && y < my + 2 * mh / 3 && blue > mw / 2)
      ++blueRowsInMiddle;
  }
  for (SColour const& colour : colours)
    EXPECT_GT(colour.count, 200) << colour.what;
  EXPECT_EQ(blueRowsInMiddle, 0) << "the map's middle rows";

  // Send: one request with the terms, the window closed.
  mark = game.Output().size();
  ClickOn(places.at("send"));
  ASSERT_TRUE(WaitPast(game, mark, "peace hidden", 10)) << game.Output().substr(mark);
  std::string const sent = game.Output().substr(mark);
  std::string const terms = "VAR SOL demand 1 annex 0 gold 25 religion 0 vassal 0 union 0 provinces - cores 6 vassals - nations -";
  EXPECT_EQ(Count(sent, "post diplomaticactioncommand requestpeace type 0 " + terms), 1u) << sent;

  // The days run: Solmarine answers, declining or accepting, with those terms.
  SWidgetPlace const pause = WidgetPlaces(game.Output())["button_pause"];
  ASSERT_GT(pause.w, 0) << game.Output();
  mark = game.Output().size();
  ClickOn(pause);
  bool answered = false;
  for (int i = 0; i < 120 && !answered; ++i)
  {
    std::string const after = game.Output().substr(mark);
    answered = after.find("execute diplomaticactioncommand requestpeace type 1 " + terms) != std::string::npos ||
               after.find("execute diplomaticactioncommand requestpeace type 2 " + terms) != std::string::npos;
    if (!answered)
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  EXPECT_TRUE(answered) << game.Output().substr(mark);
}
