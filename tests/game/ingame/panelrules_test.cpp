// The rules of the running game's side views and top bar, without a window: which battle and
// siege the selected units show as battles start and end, when a province shows its siege (on
// the staged sieges of the sample world), the top bar's texts, colours and speed frame, the
// stars of a rating, and when the statistics ledger pauses and resumes the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/panelrules.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"
#include "tools/headless/samplesiege.h"

namespace
{
// Battles and sieges are told apart by their address only: the rule never looks inside.
char gCombats[4];
CCombat* const A = reinterpret_cast<CCombat*>(&gCombats[0]);
CCombat* const B = reinterpret_cast<CCombat*>(&gCombats[1]);
CCombat* const S = reinterpret_cast<CCombat*>(&gCombats[2]);
CCombat* const T = reinterpret_cast<CCombat*>(&gCombats[3]);

char const* Name(CCombat const* combat)
{
  return combat == A ? "A" : combat == B ? "B" : combat == S ? "S" : combat == T ? "T" : "-";
}
} // namespace

TEST(SideViews, TheSelectedUnitsKeepTheirBattleAndABattleBeatsASiege)
{
  struct SCase
  {
    char const* what;
    SCombatViews shown;
    std::vector<SEngagement> units;
    CCombat* combat;
    CCombat* siege;
  };
  SCase const cases[] = {
      {"one army in a battle", {}, {{A, nullptr}}, A, nullptr},
      {"an army that fights and besieges", {}, {{A, S}}, A, nullptr},
      {"a battle begins at a shown siege", {nullptr, S}, {{A, S}}, A, nullptr},
      {"two battles: the first army's", {}, {{A, nullptr}, {B, nullptr}}, A, nullptr},
      {"the first battle ended", {A, nullptr}, {{nullptr, nullptr}, {B, nullptr}}, B, nullptr},
      {"a shown battle stays though another comes first", {B, nullptr}, {{A, nullptr}, {B, nullptr}}, B, nullptr},
      {"a siege alone", {}, {{nullptr, S}}, nullptr, S},
      {"a shown siege stays", {nullptr, T}, {{nullptr, S}, {nullptr, T}}, nullptr, T},
      {"the siege was lifted", {nullptr, S}, {{nullptr, nullptr}, {nullptr, T}}, nullptr, T},
      {"nothing left", {A, S}, {{nullptr, nullptr}}, nullptr, nullptr},
      {"no units", {A, S}, {}, nullptr, nullptr},
  };
  for (SCase const& c : cases)
  {
    SCombatViews const chosen = ChooseCombatViews(c.shown, c.units);
    EXPECT_EQ(Name(chosen.combat), std::string(Name(c.combat))) << c.what;
    EXPECT_EQ(Name(chosen.siege), std::string(Name(c.siege))) << c.what;
  }
}

// The sieges of the sample: Vardemark's army before Tirena (Tirenza's capital, 4) and
// Tirenza's storming Vardholm (Vardemark's capital, 1).
TEST(SideViews, AProvinceShowsItsSiegeWhenThePlayerHoldsItAndItIsNoForeignCapital)
{
  SHeadlessOptions options;
  options.idleOpponents = true;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  options.startDate = SAMPLE_SIEGE_START;
  CHeadlessGame game(options);
  ASSERT_TRUE(game.Start()) << game.Error();
  std::string error;
  ASSERT_TRUE(StageSampleSiege(game, error)) << error;
  CGameState& state = CCurrentGameState::AccessInstance();
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  CCountryTag const var = countries->GetTag("VAR"), tir = countries->GetTag("TIR"), oss = countries->GetTag("OSS");
  CProvince* vardholm = state.GetProvince(1);
  CProvince* tirena = state.GetProvince(4);
  ASSERT_NE(vardholm->GetSiege(), nullptr);
  ASSERT_NE(tirena->GetSiege(), nullptr);

  EXPECT_TRUE(WantsSiegeView(*vardholm, var)) << "the player's own besieged province";
  EXPECT_FALSE(WantsSiegeView(*tirena, var)) << "an enemy province the player besieges";
  EXPECT_FALSE(WantsSiegeView(*vardholm, tir)) << "the besieger sees the province";
  EXPECT_FALSE(WantsSiegeView(*state.GetProvince(2), var)) << "no siege";

  // Vardholm held by Vardemark for another country: a siege view, unless it is that country's
  // capital.
  vardholm->SetOwner(oss, state.GetDate(), false);
  ASSERT_EQ(vardholm->GetController(), var);
  CCountry* ossmeria = oss.GetCountry();
  int const capital = ossmeria->GetCapital();
  EXPECT_TRUE(WantsSiegeView(*vardholm, var)) << "an occupied province";
  ossmeria->SetCapital(1);
  EXPECT_FALSE(WantsSiegeView(*vardholm, var)) << "an occupied foreign capital under siege";
  ossmeria->SetCapital(capital);
}

TEST(TopBar, TextsColoursSpeedFramesAndStars)
{
  EXPECT_EQ(StabilityText(1).GetStdString(), "+1");
  EXPECT_EQ(StabilityText(0).GetStdString(), "+0");
  EXPECT_EQ(StabilityText(-1).GetStdString(), "-1");
  EXPECT_EQ(StabilityText(-3).GetStdString(), "-3");

  struct SEnvoy
  {
    int type, count;
    char colour;
  };
  SEnvoy const envoys[] = {{0, 0, 'G'}, {0, 1, 'W'}, {0, 4, 'W'}, {0, 5, 'G'}, {0, 6, 'G'},
                           {1, 0, 'g'}, {1, 3, 'W'}, {1, 5, 'G'}, {1, 6, 'g'}, {4, 0, 'g'}, {4, 5, 'G'}};
  for (SEnvoy const& e : envoys)
    EXPECT_EQ(EnvoyColour(e.type, e.count), e.colour) << e.type << " " << e.count;
  EXPECT_EQ(EnvoyText(1, 5).GetStdString(), "\xa7G5\xa7W");
  EXPECT_EQ(EnvoyText(0, 0).GetStdString(), "\xa7G0\xa7W");

  EXPECT_EQ(SpeedIndicatorFrame(true, 0), 1);
  EXPECT_EQ(SpeedIndicatorFrame(true, 4), 1);
  EXPECT_EQ(SpeedIndicatorFrame(false, 0), 2);
  EXPECT_EQ(SpeedIndicatorFrame(false, 4), 6);

  for (auto [rating, stars] : {std::pair{-2, 0}, {3, 0}, {4, 1}, {8, 5}, {9, 6}, {12, 6}})
    EXPECT_EQ(CInGameIdler::GetStars(rating), stars) << rating;
}

TEST(Ledger, APausedGameStaysPausedAndARunningOneResumesOnClose)
{
  struct SCase
  {
    char const* what;
    bool multiplayer, pausedAtOpen;
    bool pauses;
    bool pausedAtClose, resumes;
  };
  SCase const cases[] = {
      {"opened running alone", false, false, true, true, true},
      {"opened paused", false, true, false, true, false},
      {"the player resumed it meanwhile", false, false, true, false, false},
      {"a network game runs on", true, false, false, false, false},
      {"a network game paused by another", true, false, false, true, true},
  };
  for (SCase const& c : cases)
  {
    SLedgerPause pause;
    EXPECT_EQ(pause.Open(c.multiplayer, c.pausedAtOpen), c.pauses) << c.what;
    EXPECT_EQ(pause.Close(c.pausedAtClose), c.resumes) << c.what;
  }
}
