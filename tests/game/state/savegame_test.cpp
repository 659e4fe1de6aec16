// Saved games of the sample world: written, read back and written again byte for byte; nothing
// of the state lost (the days after a load run as they would have); a failed load reported; a
// failed write leaving the old save whole; save names kept inside the save folder.

#include "game/state/savegame.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "game/map/revolts.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/religion.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"
#include "game/state/statedigest.h"
#include "tools/headless/headlessgame.h"

namespace
{
std::string Text(CBlob const& blob)
{
  return std::string(blob.GetData(), blob.GetSize());
}

std::string ReadFile(std::filesystem::path const& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Checks each province's own copy of its kind against its template's; returns how many are land.
int CountLandCheckingEachAgainstItsTemplate()
{
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  int land = 0;
  for (int id = 0; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince const* province = state.GetProvince(id))
    {
      CProvinceTemplate const* shape = province->GetTemplate();
      EXPECT_EQ(province->IsLand(), shape != nullptr && shape->IsLand()) << "province " << id;
      land += province->IsLand() ? 1 : 0;
    }
  return land;
}

class SavedGame : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Previous = std::filesystem::current_path();
    m_Scratch = std::filesystem::temp_directory_path() / ("savegame_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Scratch);
  }
  void TearDown() override
  {
    m_pGame.reset();
    std::filesystem::current_path(m_Previous);
    std::filesystem::remove_all(m_Scratch);
  }

  void Start(std::string const& load = std::string())
  {
    SHeadlessOptions options;
    // A load starts fresh opponents: what this checks is the save's own doing.
    options.idleOpponents = true;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    options.load = load;
    m_pGame = std::make_unique<CHeadlessGame>(options);
    m_bStarted = m_pGame->Start();
  }

  static CBlob SaveToBlob()
  {
    CBlob blob;
    CSaveGame::WriteToBlob(CCurrentGameState::AccessInstance(), blob);
    return blob;
  }

  static bool LoadFromBlob(CBlob& blob)
  {
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    return CCurrentGameState::AccessInstance().Load(reader);
  }

  std::filesystem::path m_Previous;
  std::filesystem::path m_Scratch;
  std::unique_ptr<CHeadlessGame> m_pGame;
  bool m_bStarted = false;
};
} // namespace

TEST_F(SavedGame, ASaveReadBackIsWrittenAgainByteForByte)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  m_pGame->RunDays(40);
  CBlob first = SaveToBlob();
  ASSERT_TRUE(LoadFromBlob(first));
  EXPECT_TRUE(CCurrentGameState::AccessInstance().IsSaveGame());
  CBlob second = SaveToBlob();
  EXPECT_EQ(Text(first), Text(second));
  EXPECT_NE(Text(first).find("date=\"1453.7.9\""), std::string::npos);
  EXPECT_NE(Text(first).find("monarch={"), std::string::npos);  // the rulers travel in the histories
}

TEST_F(SavedGame, TheYearlySeriesAreTheLastKeysAndComeBackWhole)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  m_pGame->RunDays(220);  // past the turn to 1454
  CBlob first = SaveToBlob();
  std::string const text = Text(first);
  size_t const income = text.find("\nincome_statistics={");
  size_t const size = text.find("\nnation_size_statistics={");
  size_t const inflation = text.find("\ninflation_statistics={");
  ASSERT_NE(income, std::string::npos);
  EXPECT_LT(income, size);
  EXPECT_LT(size, inflation);
  EXPECT_NE(text.find("ledger_data_x={1454 }", income), std::string::npos);
  // Nothing but the series' own blocks follows the first of them, up to the events' candidates,
  // the last key.
  size_t const events = text.find("\nevent={");
  ASSERT_NE(events, std::string::npos);
  EXPECT_LT(inflation, events);
  std::istringstream tail(text.substr(income + 1, events - income));
  for (std::string line; std::getline(tail, line);)
  {
    line.erase(0, line.find_first_not_of(" \t"));
    bool const own = line.rfind("ledger_data", 0) == 0 || line.rfind("name=", 0) == 0 || line.rfind("}", 0) == 0 ||
                     line.find("_statistics={") != std::string::npos || line.empty();
    EXPECT_TRUE(own) << line;
  }
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  int const items = state.GetIncomeStatistics().GetNumberOfItems();
  ASSERT_GT(items, 1);
  ASSERT_TRUE(LoadFromBlob(first));
  EXPECT_EQ(state.GetIncomeStatistics().GetNumberOfItems(), items);
  EXPECT_EQ(Text(SaveToBlob()), text);
}

TEST_F(SavedGame, ASecondGameInOneProcessStartsAsCleanAsTheFirst)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  m_pGame->RunDays(30);
  std::string const first = Text(SaveToBlob());
  // What a game leaves behind: queued deletions, a defender of the faith, discoveries.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.DeleteUnitNextUpdate(CID(4713, 77));
  CReligion* religion = CReligionDataBase::AccessInstance()->GetReligions()[1];
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag("VAR");
  religion->SetDefender(tag);
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
    state.GetProvince(id)->Discover(tag, state.GetDate(), true, false);
  m_pGame.reset();

  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  EXPECT_EQ(state.GetUnitsToDeleteCount(), 0);
  m_pGame->RunDays(30);
  EXPECT_EQ(Text(SaveToBlob()), first);
}

// A province keeps its template's kind beside its id: the copy agrees after the map is made, after
// a load in the game, and in a second game started from a save file.
TEST_F(SavedGame, EveryProvinceKeepsItsTemplatesKindThroughALoadAndASecondGame)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  int const land = CountLandCheckingEachAgainstItsTemplate();
  EXPECT_GT(land, 0);
  EXPECT_LT(land, CCurrentGameState::AccessInstance().GetMaxNumberOfProvinces() - 1);  // seas as well
  m_pGame->RunDays(5);
  CBlob save = SaveToBlob();
  ASSERT_TRUE(LoadFromBlob(save));
  EXPECT_EQ(CountLandCheckingEachAgainstItsTemplate(), land);

  std::filesystem::path const path = m_Scratch / "kinds.qrv";
  ASSERT_TRUE(CSaveGame::Save(CCurrentGameState::AccessInstance(), CString(path.string().c_str())));
  m_pGame.reset();
  Start(path.string());
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  EXPECT_EQ(CountLandCheckingEachAgainstItsTemplate(), land);
}

TEST_F(SavedGame, TheDaysAfterALoadRunAsTheyWouldHaveWithoutIt)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  m_pGame->RunDays(30);
  CBlob save = SaveToBlob();
  int const seed = CSystem::_nSeed;
  int const draws = CSystem::_nRandomCount;
  m_pGame->RunDays(100);
  std::string const straight = m_pGame->Summary();

  ASSERT_TRUE(LoadFromBlob(save));
  // Neither the generator nor the speed nor the opponents are part of a save: the game that
  // loads it sets them up again, with its provinces and countries, as a load in the game does.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.SetUpGame(false);
  CSystem::_nSeed = seed;
  CSystem::_nRandomCount = draws;
  CRandom::SynchronisedSeed();
  state.ClearSynchChecks();
  state.SetGamespeed(CGameState::MAX_SPEED);
  m_pGame->RunDays(100);
  EXPECT_EQ(m_pGame->Summary(), straight);
}

// History files may hold dated blocks with nothing in them, or blocks inside blocks (which are
// no change and go): every such game saves, loads and saves again byte for byte.
TEST_F(SavedGame, EmptyAndNestedHistoryBlocksReadBack)
{
  std::filesystem::path const data = m_Scratch / "data";
  std::filesystem::copy(PROJECT_SOURCE_DIR "/data", data, std::filesystem::copy_options::recursive);
  std::ofstream(data / "history/provinces/1 - Vardholm.txt", std::ios::app)
      << "\n1440.1.1 = { }\n1445.1.1 = { 1446.1.1 = { owner = KEL } }\n";
  std::ofstream(data / "history/countries/VAR - Vardemark.txt", std::ios::app) << "\n1430.2.2 = { }\n";
  SHeadlessOptions options;
  // A load starts fresh opponents: what this checks is the save's own doing.
  options.idleOpponents = true;
  options.dataFolder = data.string();
  m_pGame = std::make_unique<CHeadlessGame>(options);
  ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
  m_pGame->RunDays(5);
  CBlob first = SaveToBlob();
  EXPECT_NE(Text(first).find("1440.1.1={"), std::string::npos);
  EXPECT_NE(Text(first).find("1430.2.2={"), std::string::npos);
  ASSERT_TRUE(LoadFromBlob(first));
  CBlob second = SaveToBlob();
  EXPECT_EQ(Text(first), Text(second));
}

// With a history option on, the load reads the history database (whose rulers and leaders
// arrive during play) once the whole file is read: the counters stay what the file says, and a
// second save is the first byte for byte, for each of the three options.
TEST_F(SavedGame, HistoryOptionsKeepTheCountersAndTheSaveOverLoads)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  for (int option : {CGamePlaySettings::MONARCH, CGamePlaySettings::ADVISOR, CGamePlaySettings::LEADER})
  {
    CArray<int> values;
    for (int i = 0; i < 3; ++i)
      values.Add(i == option ? 1 : 0);
    CCurrentGameState::AccessInstance().GetGamePlaySettings().SetValues(values);
    int const monarchs = CMonarch::GetHistoricalMonarchIndex();
    int const leaders = CLeader::GetHistoricalLeaderIndex();
    CBlob first = SaveToBlob();
    for (int round = 0; round < 2; ++round)
    {
      ASSERT_TRUE(LoadFromBlob(first)) << option;
      EXPECT_EQ(CMonarch::GetHistoricalMonarchIndex(), monarchs) << option;
      EXPECT_EQ(CLeader::GetHistoricalLeaderIndex(), leaders) << option;
      CBlob again = SaveToBlob();
      EXPECT_EQ(Text(again), Text(first)) << option;
    }
  }
}

// Files a player might be handed: a repeated gameplaysettings block and counters at the top of
// int. Each loads with a log line and leaves a game whose save is read back the same.
TEST_F(SavedGame, RepeatedSettingsAndHugeCountersAreLoggedAndTamed)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  std::string text = Text(SaveToBlob());
  std::size_t const monarch = text.find("\nmonarch=");
  ASSERT_NE(monarch, std::string::npos);
  text.replace(monarch + 1, text.find('\n', monarch + 1) - monarch - 1, "monarch=2147483647");
  // Options that reload history, then the same block again after the countries started.
  std::size_t const settings = text.find("gameplaysettings={");
  ASSERT_NE(settings, std::string::npos);
  std::size_t const blockEnd = text.find("\n}\n", settings);
  ASSERT_NE(blockEnd, std::string::npos);
  std::string const options = "gameplaysettings={\n    setgameplayoptions={1 0 0 0 0 0 0 0 0 0 0 0 0 }\n}\n";
  text.replace(settings, blockEnd + 3 - settings, options);
  std::size_t const country = text.find("\nVAR={");
  ASSERT_NE(country, std::string::npos);
  text.insert(country + 1, options);
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  ASSERT_TRUE(LoadFromBlob(blob)) << [&] {
    std::string lines;
    for (std::string const& line : m_pGame->Journal())
      lines += line + "\n";
    return lines;
  }();
  EXPECT_EQ(CMonarch::GetHistoricalMonarchIndex(), 1000000000);
  bool repeated = false, clamped = false;
  for (std::string const& line : m_pGame->Journal())
  {
    repeated = repeated || line.find("second gameplaysettings block") != std::string::npos;
    clamped = clamped || line.find("out of range") != std::string::npos;
  }
  EXPECT_TRUE(repeated);
  EXPECT_TRUE(clamped);
  CBlob first = SaveToBlob();
  ASSERT_TRUE(LoadFromBlob(first));
  EXPECT_EQ(Text(SaveToBlob()), Text(first));
}

// The rebels' id counter rides in the save, goes on after a load, and a value past the int
// range is held to the counters' ceiling.
TEST_F(SavedGame, TheRebelCounterIsSavedAndTamed)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  CRevoltManager::SetRebelIDIndex(41);
  CBlob first = SaveToBlob();
  std::string text = Text(first);
  std::size_t const rebel = text.find("\nrebel=41\n");
  ASSERT_NE(rebel, std::string::npos);
  EXPECT_LT(rebel, text.find("\nunit=")) << "before the unit counter";
  CRevoltManager::SetRebelIDIndex(1);
  ASSERT_TRUE(LoadFromBlob(first));
  EXPECT_EQ(CRevoltManager::GetRebelIDIndex(), 41);
  EXPECT_EQ(Text(SaveToBlob()), text);
  text.replace(rebel + 1, std::string("rebel=41").size(), "rebel=2147483647");
  CBlob huge;
  huge.Append(text.data(), static_cast<unsigned long>(text.size()));
  ASSERT_TRUE(LoadFromBlob(huge));
  EXPECT_EQ(CRevoltManager::GetRebelIDIndex(), 1000000000);
}

TEST_F(SavedGame, AFileThatCannotBeReadFailsTheLoadAndTheGameIsReset)
{
  Start((m_Scratch / "missing.qrv").string());
  EXPECT_FALSE(m_bStarted);
  EXPECT_NE(m_pGame->Error().find("LOAD_GAME_FAILED"), std::string::npos);
  bool told = false;
  for (std::string const& line : m_pGame->Journal())
    told = told || line.find("notice LOAD_GAME_FAILED") != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_FALSE(CCurrentGameState::AccessInstance().IsSaveGame());
  EXPECT_EQ(CCurrentGameState::AccessInstance().GetDate(), CQRVDate(CString("1453.5.30")));
}

TEST_F(SavedGame, ABadValueFailsTheLoad)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  std::string const text = "date=\"1460.1.1\"\nVAR={\n    treasury={ 1 2 }\n}\n";
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  EXPECT_FALSE(LoadFromBlob(blob));
}

// A save cut short, at the end of a block's line or by a "}" that closes no block, is damaged:
// the load fails rather than play on with the half it read.
TEST_F(SavedGame, ASaveCutShortFailsTheLoad)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  std::string const text = Text(SaveToBlob());
  size_t const half = text.find('\n', text.size() / 2);
  ASSERT_NE(half, std::string::npos);
  size_t const open = text.find("={", half);
  ASSERT_NE(open, std::string::npos);
  std::string const stray = text.substr(0, half + 1) + "}\n" + text.substr(half + 1);
  for (std::string const& damaged : {text.substr(0, half + 1), text.substr(0, open + 2), stray})
  {
    CBlob blob;
    blob.Append(damaged.data(), static_cast<unsigned long>(damaged.size()));
    EXPECT_FALSE(LoadFromBlob(blob)) << damaged.size() << " of " << text.size() << " bytes";
  }
  CBlob whole;
  whole.Append(text.data(), static_cast<unsigned long>(text.size()));
  EXPECT_TRUE(LoadFromBlob(whole));
}

// The save goes to its file piece by piece as it is written: the file holds the very bytes of the
// save written into memory, and no temporary file stays.
TEST_F(SavedGame, ASaveStreamedToItsFileHoldsTheBytesWrittenIntoMemory)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  m_pGame->RunDays(40);
  std::filesystem::path const path = m_Scratch / "streamed.qrv";
  ASSERT_TRUE(CSaveGame::Save(CCurrentGameState::AccessInstance(), CString(path.string().c_str())));
  EXPECT_EQ(ReadFile(path), Text(SaveToBlob()));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST_F(SavedGame, AWriteCutShortLeavesTheOldSaveWhole)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  std::filesystem::path const path = m_Scratch / "game.qrv";
  ASSERT_TRUE(CSaveGame::Save(CCurrentGameState::AccessInstance(), CString(path.string().c_str())));
  std::string const old = ReadFile(path);
  ASSERT_GT(old.size(), 1000u);

  m_pGame->RunDays(10);
  // The disc fills up after 100 bytes of the new save.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool const saved = CSaveGame::Save(CCurrentGameState::AccessInstance(), CString(path.string().c_str()));
  ::setrlimit(RLIMIT_FSIZE, &previous);

  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST_F(SavedGame, AFailedRenameLeavesTheOldSaveWhole)
{
  Start();
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  // A folder where the save should go cannot be replaced by a file.
  std::filesystem::path const path = m_Scratch / "taken.qrv";
  std::filesystem::create_directories(path / "inside");
  EXPECT_FALSE(CSaveGame::Save(CCurrentGameState::AccessInstance(), CString(path.string().c_str())));
  EXPECT_TRUE(std::filesystem::exists(path / "inside"));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST(SaveNames, ANameStaysInsideTheSaveFolder)
{
  struct SCase
  {
    char const* name;
    char const* path;  // empty: refused
  };
  SCase const cases[] = {
      {"Vardemark 1460", "save games\\Vardemark 1460.qrv"},
      {"autosave.qrv", "save games\\autosave.qrv"},
      {"game.QRV", "save games\\game.QRV.qrv"},
      {".qrv", "save games\\.qrv.qrv"},
      {"a.qrv.bak", "save games\\a.qrv.bak.qrv"},
      {"../settings", ""},
      {"..", ""},
      {"/etc/passwd", ""},
      {"sub\\game", ""},
      {"sub/game", ""},
      {"c:game", ""},
      {"", ""},
      {"line\nfeed", ""},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(CSaveGame::GetSavePath(CString(c.name)).GetStdString(), std::string(c.path)) << c.name;
}
