// Sieges through saved games of the sample world: the sieges and battles staged in the Border
// War, saved mid-assault, go on after a load as the unsaved run does (draws and digest), the
// save reads back byte for byte, and the committed sample save of sieges plays alike twice,
// rolling at one fort until it gives up, storming the other and settling its battles in the war.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/military/combatant.h"
#include "game/military/combatmanager.h"
#include "game/military/siegecombat.h"
#include "game/state/gamestate.h"
#include "game/state/savegame.h"
#include "tools/headless/headlessgame.h"
#include "tools/headless/samplesiege.h"

namespace
{
constexpr int RESUMED_DAYS = 40;

std::string Text(CBlob const& blob)
{
  return std::string(blob.GetData(), blob.GetSize());
}

std::string Written(CPersistent& object)
{
  CBlob blob;
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    object.WriteMembers(writer);
  }
  return Text(blob);
}

CBlob SaveToBlob()
{
  CBlob blob;
  CSaveGame::WriteToBlob(CCurrentGameState::AccessInstance(), blob);
  return blob;
}

bool LoadFromBlob(CBlob& blob)
{
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  return CCurrentGameState::AccessInstance().Load(reader);
}

std::shared_ptr<CSiegeCombat> SiegeOf(int province)
{
  return std::dynamic_pointer_cast<CSiegeCombat>(CCurrentGameState::AccessInstance().GetProvince(province)->GetSiege());
}

std::unique_ptr<CHeadlessGame> StartGame(std::string const& load = std::string())
{
  SHeadlessOptions options;
  // A load starts fresh opponents, whose bribes draw from the synchronised generator: what this
  // checks is the save's own doing.
  options.idleOpponents = true;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  options.load = load;
  options.startDate = SAMPLE_SIEGE_START;
  auto game = std::make_unique<CHeadlessGame>(options);
  EXPECT_TRUE(game->Start()) << game->Error();
  return game;
}

CCountry* Country(char const* tag)
{
  return CCurrentGameState::AccessInstance().GetCountry(CCountryDataBase::AccessInstance()->GetTag(tag));
}
} // namespace

TEST(SiegeSave, ASiegeSavedMidAssaultGoesOnAfterALoadAsItWouldHaveWithoutIt)
{
  std::unique_ptr<CHeadlessGame> game = StartGame();
  std::string error;
  ASSERT_TRUE(StageSampleSiege(*game, error)) << error;
  ASSERT_NE(SiegeOf(1), nullptr);
  ASSERT_TRUE(SiegeOf(1)->IsAssault());
  int const day = SiegeOf(1)->GetDay();
  CBlob save = SaveToBlob();
  int const seed = CSystem::_nSeed;
  int const draws = CSystem::_nRandomCount;
  game->RunDays(1);
  std::string const next = Text(SaveToBlob());
  int const nextDraws = CSystem::_nRandomCount;
  std::string const losses = SiegeOf(1)->GetAttacker()->GetLosses().ToText().GetStdString();
  game->RunDays(RESUMED_DAYS);
  int const laterDraws = CSystem::_nRandomCount;
  std::string const laterCombats = Written(CCurrentGameState::AccessInstance().GetCombatManager());

  ASSERT_TRUE(LoadFromBlob(save));
  EXPECT_EQ(Text(SaveToBlob()), Text(save)) << "save, load, save: the same bytes";
  ASSERT_NE(SiegeOf(1), nullptr);
  EXPECT_TRUE(SiegeOf(1)->IsAssault());
  EXPECT_EQ(SiegeOf(1)->GetDay(), day) << "the loaded assault keeps its day and its dice";
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.SetUpGame(false);
  CSystem::_nSeed = seed;
  CSystem::_nRandomCount = draws;
  CRandom::SynchronisedSeed();
  state.ClearSynchChecks();
  state.SetGamespeed(CGameState::MAX_SPEED);
  game->RunDays(1);
  // The day after: the draws and the whole saved state alike (the digest also folds the world
  // market of the last month's end, which a load leaves as it found it until the next month).
  EXPECT_EQ(CSystem::_nRandomCount, nextDraws);
  EXPECT_EQ(Text(SaveToBlob()), next);
  EXPECT_EQ(SiegeOf(1)->GetAttacker()->GetLosses().ToText().GetStdString(), losses);
  game->RunDays(RESUMED_DAYS);
  // Weeks after, the same draws and the same combats (the digest parts from the straight run
  // over what a load recomputes rather than reads).
  EXPECT_EQ(CSystem::_nRandomCount, laterDraws);
  EXPECT_EQ(Written(CCurrentGameState::AccessInstance().GetCombatManager()), laterCombats);
}

// Two runs of the sample save are compared by tests/tools/headlesssiege_test.cpp in processes of
// their own (loan ids are not reset between games in one process).
TEST(SiegeSave, TheSampleSaveOfSiegesTakesAFortAndSettlesItsBattlesInTheWar)
{
  std::string const path = PROJECT_SOURCE_DIR "/data/save games/siege.qrv";
  {
    std::unique_ptr<CHeadlessGame> game = StartGame(path);
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    ASSERT_EQ(state.GetCombatManager().GetCombats().GetSize(), 4);
    ASSERT_NE(SiegeOf(4), nullptr);
    ASSERT_NE(SiegeOf(1), nullptr);
    EXPECT_TRUE(SiegeOf(1)->IsAssault());
    ASSERT_EQ(state.GetCurrentWars().GetSize(), 1);
    CWar const* war = state.GetCurrentWars().GetHeadData();
    int const battles = war->GetBattleResults().GetSize();
    // The messages of a siege go to the local player.
    state.SetPlayer(CCountryDataBase::AccessInstance()->GetTag("VAR"));
    CFixedPoint const tradition = Country("VAR")->GetArmyTradition() + Country("VAR")->GetNavyTradition();
    std::size_t const journal = game->Journal().size();
    game->RunDays(120);
    EXPECT_GT(war->GetBattleResults().GetSize(), battles) << "the battles are in the war";
    EXPECT_GT(Country("VAR")->GetArmyTradition() + Country("VAR")->GetNavyTradition(), tradition);
    EXPECT_EQ(state.GetProvince(4)->GetController(), CCountryDataBase::AccessInstance()->GetTag("VAR"))
        << "Tirena gave up";
    bool told = false;
    for (std::size_t i = journal; i < game->Journal().size(); ++i)
      told = told || game->Journal()[i].rfind("message SIEGEOVER", 0) == 0;
    EXPECT_TRUE(told);
  }
}
