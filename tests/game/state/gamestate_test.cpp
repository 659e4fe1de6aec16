/*
 * Checks the central game state: who plays which country, lookups by id, what a clear keeps or
 * drops, and where the gameplay options come from. Most tests build a small world and act on its
 * state through CStateWorld. The options are read while that world is set up, so the tests about
 * the options file choose the working folder, write the files and load a mod before they create
 * the world. These settings and the religion database are shared by the process, so tests that set
 * them up also take them down.
 */
#include "game/state/gamestate.h"
#include "engine/foundation/logcategories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "game/rules/religion.h"
#include "stateworld.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
// Reads the options of the current state through a static call, so a CStateWorld must be alive
// here although none is passed in.
std::vector<int> Options()
{
  CArray<int> const values = CStateWorld::State().GetGamePlaySettings().GetValues();
  std::vector<int> out;
  for (int i = 0; i < values.GetSize(); ++i)
    out.push_back(values[i]);
  return out;
}

TEST(GameState, HumansAreLookedUpBySessionId)
{
  CStateWorld world;
  CGameState& state = world.State();
  // A session nobody has gives a placeholder human rather than a failure: session -1 and country
  // 0, whose tag is "---".
  EXPECT_EQ(state.GetHuman(5).GetSessionID(), -1);
  EXPECT_EQ(state.GetHuman(5).GetCountry().GetIndex(), 0);
  EXPECT_STREQ(state.GetHuman(5).GetCountry().GetTag(), "---");

  state.AddHuman(CHuman("first", 2));
  state.AddHuman(CHuman("second", 2));
  state.AddHuman(CHuman("third", 3));
  // Asking also resets the mark, so the second call in a row answers false until something changes
  // again.
  EXPECT_TRUE(state.HasHumansChanged());
  EXPECT_FALSE(state.HasHumansChanged());
  EXPECT_EQ(state.GetHumans().GetSize(), 3);
  // For a real session the id decides and the name is ignored: "anyone" removes "first", the first
  // entry with session 2, and "second" stays.
  state.RemoveHuman(CHuman("anyone", 2));
  ASSERT_EQ(state.GetHumans().GetSize(), 2);
  EXPECT_EQ(state.GetHuman(2).GetName(), CString("second"));
  // The human stays in the list but loses the session: "third" now has -1, and a lookup of 3 finds
  // nobody.
  state.ResetHumanId(3);
  EXPECT_EQ(state.GetHuman(3).GetSessionID(), -1);
  // Two who never arrived share -1: the removal takes the one of the name, not the first.
  state.AddHuman(CHuman("fourth", -1));
  state.RemoveHuman(CHuman("fourth", -1));
  ASSERT_EQ(state.GetHumans().GetSize(), 2);
  // Had the first entry with -1 been taken, "third" would be gone and "fourth" would be the tail.
  EXPECT_EQ(state.GetHumans().GetTail()->GetName(), CString("third"));
  // The local machine of a local session is machine 1.
  state.AddHuman(CHuman("me", 1));
  EXPECT_EQ(state.GetLocalHuman().GetName(), CString("me"));
}

TEST(GameState, ControllersAndThePlayer)
{
  CStateWorld world;
  CGameState& state = world.State();
  CCountryTag const a = world.Tag("AAA");
  CCountryTag const b = world.Tag("BBB");
  EXPECT_TRUE(state.IsControllerAI(a));
  state.SetController(b, CGameState::CONTROLLER_REMOTE);
  // A remote controller takes the country from the computer but does not make it this machine's
  // player; only the local controller below does that.
  EXPECT_EQ(state.GetPlayer().GetIndex(), 0);
  EXPECT_FALSE(state.IsControllerAI(b));
  state.SetController(a, CGameState::CONTROLLER_LOCAL);
  EXPECT_EQ(state.GetPlayer(), a);
  EXPECT_TRUE(state.HasHumansChanged());

  // Removing the humans also hands their countries back to the computer and resets the player to
  // country 0.
  state.ClearHumans();
  EXPECT_TRUE(state.IsControllerAI(a));
  EXPECT_TRUE(state.IsControllerAI(b));
  EXPECT_EQ(state.GetPlayer().GetIndex(), 0);
}

// Both countries are marked as played remotely, but only AAA has a human in the list. AAA keeps
// its controller, while BBB goes to the computer with an error in the log.
TEST(GameState, SynchControllersHandsCountriesWithoutHumansToTheComputer)
{
  CStateWorld world;
  CGameState& state = world.State();
  CHuman human("player", 2);
  human.SetCountry(world.Tag("AAA"));
  state.AddHuman(human);
  state.SetController(world.Tag("AAA"), CGameState::CONTROLLER_REMOTE);
  state.SetController(world.Tag("BBB"), CGameState::CONTROLLER_REMOTE);
  state.SynchControllers();
  EXPECT_FALSE(state.IsControllerAI(world.Tag("AAA")));
  EXPECT_TRUE(state.IsControllerAI(world.Tag("BBB")));
  EXPECT_TRUE(world.m_pLogger->Contains("Human controller set for ", LogCategory::GAME_ERROR));
  EXPECT_TRUE(world.m_pLogger->Contains(", human does not exist. AI takes over", LogCategory::GAME_ERROR));
}

TEST(GameState, ProvinceAndCountryIdsOutsideTheWorldGiveNone)
{
  // Six provinces have the ids 0 to 5, so 6 is the first id outside.
  CStateWorld world("AAA = { }\n", 6);
  CGameState& state = world.State();
  EXPECT_EQ(state.GetMaxNumberOfProvinces(), 6);
  ASSERT_NE(state.GetProvince(0), nullptr);
  EXPECT_EQ(state.GetProvince(5)->GetID(), 5);
  // This has to be asked before the loop, whose lookups put that very message in the log.
  EXPECT_FALSE(world.m_pLogger->Contains("outside the map"));
  // The id just past the end, a negative one and a huge one all give null instead of reaching
  // outside the table.
  for (int id : {6, -1, 1 << 30})
  {
    EXPECT_EQ(state.GetProvince(id), nullptr) << id;
  }
  EXPECT_TRUE(world.m_pLogger->Contains("Province id 6 is outside the map (0 to 5)", LogCategory::GAME_ERROR));
  EXPECT_EQ(state.GetCountryAt(state.GetMaxNumberOfCountries()), nullptr);
  EXPECT_EQ(state.GetCountryAt(-3), nullptr);
  // Index 0 belongs to "---", so the one country declared here gets index 1. The valid indices end
  // one below the count, which is why the count itself gave null above.
  EXPECT_EQ(state.GetCountryAt(1), world.Country("AAA"));
}

// The state and the database must number the countries alike, since an index from one is used in
// the other. In a new world the computer controls each of them.
TEST(GameState, CountriesAndControllersFollowTheDatabase)
{
  CStateWorld world;
  CGameState& state = world.State();
  EXPECT_EQ(state.GetMaxNumberOfCountries(), CCountryDataBase::AccessInstance()->GetNumberOfCountries());
  for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
  {
    EXPECT_EQ(state.GetCountryAt(i), CCountryDataBase::AccessInstance()->FindCountry(i));
    EXPECT_EQ(state.GetController(CCountryDataBase::AccessInstance()->IDToTag(i)), CGameState::CONTROLLER_AI);
  }
}

// Clear separates what belongs to the session (date, humans, player, options, sort columns) from
// what belongs to the running game (speed, day accumulator, revolution target). Each of the first
// group must survive and each of the second must be back at zero.
TEST(GameState, ClearKeepsTheDateTheHumansAndTheOptions)
{
  CStateWorld world;
  CCurrentGameState& state = world.State();
  state.AddHuman(CHuman("player", 2));
  state.SetController(world.Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  state.SetGamespeed(3);
  CArray<int> options;
  options.Add(1);
  state.GetGamePlaySettings().SetValues(options);
  state.SetLastSortColumn(27, "name", true);
  state.Tick(0.25f);
  state.Clear();
  EXPECT_EQ(state.GetDate().GetQrvString(), CString("1453.5.30"));
  EXPECT_EQ(state.GetHumans().GetSize(), 1);
  EXPECT_EQ(state.GetPlayer(), world.Tag("AAA"));
  EXPECT_EQ(state.GetGamePlaySettings().GetValue(0), 1);
  EXPECT_EQ(state.GetLastSortColumn(27), CString("name"));
  EXPECT_TRUE(state.GetLastSortOrder(27));
  EXPECT_EQ(state.GetGamespeed(), 0);
  EXPECT_EQ(state.GetDayAccumulator(), 0.0f);
  EXPECT_EQ(state.GetRevolutionTarget().GetIndex(), 0);
}

TEST(GameState, ClearLeavesNothingOfTheLastGameToTheNext)
{
  CStateWorld world;
  CCurrentGameState& state = world.State();
  // Catholic has no date and reformed has 1517.10.31, so the two fall on different sides of the
  // world's date of 1453.5.30 further down.
  SScriptInput input("christian = {\n catholic = { color = { 1 1 1 } }\n"
                     " reformed = { color = { 2 2 2 } date = 1517.10.31 }\n}\n");
  CReligionDataBase::AccessInstance()->InitFromFile(input.TextReader().get());
  CReligion* catholic = CReligionDataBase::AccessInstance()->GetReligion("catholic");
  CReligion* reformed = CReligionDataBase::AccessInstance()->GetReligion("reformed");
  ASSERT_NE(reformed, nullptr);
  catholic->SetDefender(world.Tag("AAA"));
  catholic->SetAmount(12);
  catholic->Enable();
  reformed->SetDefender(world.Tag("BBB"));
  reformed->Enable();
  // The queue holds bare ids, so an entry left over could match a unit of the next game.
  state.DeleteUnitNextUpdate(CID(4713, 5));
  state.DeleteUnitNextUpdate(CID(4713, 6));

  // The religions stay in their database across a clear; only what the game did to them, the
  // defender, the amount and the enabled state, is undone.
  state.Clear();
  EXPECT_EQ(state.GetUnitsToDeleteCount(), 0);
  for (CReligion* religion : {catholic, reformed})
  {
    EXPECT_FALSE(religion->HasDefender()) << religion->GetKey();
    EXPECT_EQ(religion->GetAmount(), 0);
  }
  // Both count as restricted (no date means 1.1.1): a new game enables them by its start date.
  EXPECT_FALSE(catholic->IsEnabled());
  EXPECT_FALSE(reformed->IsEnabled());

  // A new game enables what its start date has, a date equal to it included; a loaded one
  // leaves that to the save.
  state.SetUpGame(false);
  EXPECT_FALSE(catholic->IsEnabled());
  state.SetUpGame(true);
  // 1.1.1 is before 1453.5.30 and enables catholic; 1517.10.31 is still to come, so reformed stays
  // off.
  EXPECT_TRUE(catholic->IsEnabled());
  EXPECT_FALSE(reformed->IsEnabled());
  state.Clear();
  // The date is set after Clear, which would keep it, and before SetUpGame, which compares against
  // it. With both dates equal, reformed is enabled too.
  state.SetDate(CQRVDate(CString("1517.10.31")));
  state.SetUpGame(true);
  EXPECT_TRUE(catholic->IsEnabled());
  EXPECT_TRUE(reformed->IsEnabled());
  // The database is one instance for the whole process; releasing it keeps these two religions out
  // of later tests.
  CReligionDataBase::UninitialiseInstance();
}

// The last usable slot is 27, as the Clear test shows. A write to 28 or -1 is dropped, and a read
// there gives an empty name or false.
TEST(GameState, SortMemoryIgnoresSlotsOutsideItsTable)
{
  CStateWorld world;
  world.State().SetLastSortColumn(28, "x", true);
  world.State().SetLastSortColumn(-1, "x", true);
  EXPECT_EQ(world.State().GetLastSortColumn(28), CString());
  EXPECT_FALSE(world.State().GetLastSortOrder(-1));
}

// A data folder of its own for the options file, as the working folder.
class GamePlaySettingsFile : public ::testing::Test
{
protected:
  // The working folder changes before the system and the directory settings are created, so both
  // start out in the test's own folder. The process id in its name keeps test processes running
  // side by side apart, and remove_all drops what an earlier run under the same id may have left.
  void SetUp() override
  {
    m_Previous = std::filesystem::current_path();
    m_Folder = std::filesystem::temp_directory_path() / ("gamestate_options_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder / "mod" / "test");
    std::filesystem::current_path(m_Folder);
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    CDirectorySettings::Init();
  }
  // The working folder is put back before the test folder is deleted, so the process is never left
  // in a folder that no longer exists.
  void TearDown() override
  {
    CDirectorySettings::Deinit();
    std::filesystem::current_path(m_Previous);
    std::filesystem::remove_all(m_Folder);
  }
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // a world reads it. The parent folder must exist already.
  static void Write(std::filesystem::path const& path, std::string const& text) { std::ofstream(path) << text; }

  std::filesystem::path m_Previous;
  std::filesystem::path m_Folder;
};

TEST_F(GamePlaySettingsFile, MissingFileLeavesTheOptionsZero)
{
  CStateWorld world;
  EXPECT_EQ(Options(), std::vector<int>(13, 0));
}

TEST_F(GamePlaySettingsFile, BaseFileIsReadAsAGameStateFileAndAShortListIsPadded)
{
  // The second key stands beside the options block, not in it, and is still applied, because the
  // whole file is read as game state. The unknown third key is skipped, and the nine listed values
  // are filled up to thirteen.
  Write(m_Folder / "gameplaysettings.txt",
        "gameplaysettings = { setgameplayoptions = { 1 0 1 0 0 0 0 0 2 } }\nrevolution_target = \"BBB\"\nnonsense = 3\n");
  CStateWorld world;
  EXPECT_EQ(Options(), (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(world.State().GetRevolutionTarget(), world.Tag("BBB"));
}

// A second game of the process over a folder without the file starts with the defaults, as a
// fresh process would, not with the options the first game read.
TEST_F(GamePlaySettingsFile, ASecondWorldWithoutTheFileStartsWithTheDefaults)
{
  Write(m_Folder / "gameplaysettings.txt", "gameplaysettings = { setgameplayoptions = { 0 0 0 0 0 0 0 0 1 1 } }\n");
  CStateWorld world;
  ASSERT_EQ(Options(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}));
  std::filesystem::remove(m_Folder / "gameplaysettings.txt");
  // Initialise runs a second time on the same state, now without the file. Options kept from the
  // first run would show as the two ones at indices 8 and 9.
  world.State().Initialise(CArray<CProvince*>());
  EXPECT_EQ(Options(), std::vector<int>(13, 0));
}

// The base file sets all thirteen options to 1 and the mod's copy lists nine. The expected zeros
// after the 3 show that the two are not merged: the missing places are not taken from the base
// file.
TEST_F(GamePlaySettingsFile, ActiveModReadsOnlyItsOwnCopy)
{
  Write(m_Folder / "gameplaysettings.txt", "gameplaysettings = { setgameplayoptions = { 1 1 1 1 1 1 1 1 1 1 1 1 1 } }\n");
  Write(m_Folder / "mod" / "test.mod", "name = \"TEST_MOD\"\n");
  Write(m_Folder / "mod" / "test" / "gameplaysettings.txt",
        "gameplaysettings = { setgameplayoptions = { 0 0 0 0 0 0 0 0 3 } }\n");
  // The mod has to be active before the world is created, since that is when the options file is
  // chosen and read.
  ASSERT_TRUE(CDirectorySettings::AccessInstance()->LoadMod("test"));
  EXPECT_EQ(CCurrentGameState::GetGamePlaySettingsPath(), CString("mod\\test\\gameplaysettings.txt"));
  CStateWorld world;
  EXPECT_EQ(Options(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0}));
}

// With a mod active, the base file is not a fallback: its three ones must not appear.
TEST_F(GamePlaySettingsFile, ActiveModWithoutACopyKeepsTheDefaults)
{
  Write(m_Folder / "gameplaysettings.txt", "gameplaysettings = { setgameplayoptions = { 1 1 1 } }\n");
  Write(m_Folder / "mod" / "test.mod", "name = \"TEST_MOD\"\n");
  ASSERT_TRUE(CDirectorySettings::AccessInstance()->LoadMod("test"));
  CStateWorld world;
  EXPECT_EQ(Options(), std::vector<int>(13, 0));
}

// Runs on the real sample data instead of a temporary folder, so it sets up the folder and the
// directory settings itself and undoes both at the end.
TEST(GameState, SampleDataOptionsFromTheBaseFolderAndTheSampleMod)
{
  std::filesystem::path const previous = std::filesystem::current_path();
  std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
  CSystem::Destroy();
  CSystem::SetInstance(new CMSWIN_DX_System);
  CDirectorySettings::Init();
  {
    // This world ends with its block, before the mod is loaded; the next one then reads the
    // options afresh. Indices 8 and 9 go from 1 in the base folder to 2 in the sample mod.
    CStateWorld world;
    EXPECT_EQ(Options(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}));
  }
  ASSERT_TRUE(CDirectorySettings::AccessInstance()->LoadMod("sample"));
  {
    CStateWorld world;
    EXPECT_EQ(Options(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0}));
  }
  CDirectorySettings::Deinit();
  std::filesystem::current_path(previous);
}
} // namespace
