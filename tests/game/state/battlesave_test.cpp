// Battles through saved games of the sample world: a land battle saved on its third day of
// fire and a naval battle beside it resume after a load exactly as the unsaved run goes on
// (losses, draws and the saved state), the save reads back byte for byte, and the committed
// sample save of battles plays alike twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/combatmanager.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"
#include "game/state/savegame.h"
#include "tools/headless/headlessgame.h"
#include "tools/headless/samplebattles.h"

namespace
{
std::string Text(CBlob const& blob)
{
  return std::string(blob.GetData(), blob.GetSize());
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

std::shared_ptr<CCombat> LandBattle()
{
  return CCurrentGameState::AccessInstance().GetProvince(2)->GetCombat();
}

std::unique_ptr<CHeadlessGame> StartGame(std::string const& load = std::string())
{
  SHeadlessOptions options;
  // A load starts fresh opponents: what this checks is the save's own doing.
  options.idleOpponents = true;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  options.load = load;
  auto game = std::make_unique<CHeadlessGame>(options);
  EXPECT_TRUE(game->Start()) << game->Error();
  return game;
}
} // namespace

TEST(BattleSave, ABattleSavedOnItsThirdDayOfFireGoesOnAfterALoadAsItWouldHaveWithoutIt)
{
  std::unique_ptr<CHeadlessGame> game = StartGame();
  std::string error;
  ASSERT_TRUE(StageSampleBattles(*game, error)) << error;
  CBlob save = SaveToBlob();
  int const seed = CSystem::_nSeed;
  int const draws = CSystem::_nRandomCount;
  game->RunDays(1);
  ASSERT_NE(LandBattle(), nullptr);
  EXPECT_EQ(LandBattle()->GetPhase(), PHASE_FIRE);
  EXPECT_EQ(LandBattle()->GetDay(), 4);
  std::string const losses = LandBattle()->GetAttacker()->GetLosses().ToText().GetStdString();
  std::string const fourth = Text(SaveToBlob());
  int const fourthDraws = CSystem::_nRandomCount;

  ASSERT_TRUE(LoadFromBlob(save));
  EXPECT_EQ(Text(SaveToBlob()), Text(save)) << "save, load, save: the same bytes";
  ASSERT_EQ(CCurrentGameState::AccessInstance().GetCombatManager().GetCombats().GetSize(), 2);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.SetUpGame(false);
  // Each unit takes its side of its battle again.
  for (std::shared_ptr<CCombat> const& combat : state.GetCombatManager().GetCombats())
  {
    for (CUnit* unit : combat->GetAttacker()->GetUnits())
      EXPECT_TRUE(unit->IsAttacker());
    for (CUnit* unit : combat->GetDefender()->GetUnits())
      EXPECT_FALSE(unit->IsAttacker());
  }
  CSystem::_nSeed = seed;
  CSystem::_nRandomCount = draws;
  CRandom::SynchronisedSeed();
  state.ClearSynchChecks();
  state.SetGamespeed(CGameState::MAX_SPEED);
  game->RunDays(1);
  ASSERT_NE(LandBattle(), nullptr);
  EXPECT_EQ(LandBattle()->GetDay(), 4);
  EXPECT_EQ(LandBattle()->GetAttacker()->GetLosses().ToText().GetStdString(), losses);
  // The fourth day: the draws and the whole saved state as the unsaved run left them (the
  // digest also folds the world market of the last month's end, which a load keeps as it found
  // it until the next month).
  EXPECT_EQ(CSystem::_nRandomCount, fourthDraws);
  EXPECT_EQ(Text(SaveToBlob()), fourth);
}

TEST(BattleSave, TheSampleSaveOfBattlesPlaysAlikeTwice)
{
  std::string const path = PROJECT_SOURCE_DIR "/data/save games/battles.qrv";
  std::string summaries[2];
  for (std::string& summary : summaries)
  {
    std::unique_ptr<CHeadlessGame> game = StartGame(path);
    ASSERT_NE(LandBattle(), nullptr);
    EXPECT_EQ(LandBattle()->GetPhase(), PHASE_FIRE);
    EXPECT_EQ(LandBattle()->GetDay(), 3);
    EXPECT_NE(CCurrentGameState::AccessInstance().GetProvince(7)->GetCombat(), nullptr);
    game->RunDays(30);
    summary = game->Summary();
  }
  EXPECT_EQ(summaries[0], summaries[1]);
}
