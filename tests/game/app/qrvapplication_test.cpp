// The game's application without a window: the databases, the world and the history of a
// copy of the sample data in the start-up order, the game brought back to its start with or
// without its human players or to another date, the sound switch of the settings, and the
// data sum on its own thread.
#include "game/app/qrvapplication.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/foundation/lexer.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/version.h"
#include "engine/session/commandfactory.h"
#include "game/country/country.h"
#include "game/map/map.h"
#include "game/state/commandinit.h"
#include "game/state/gamestate.h"
#include "game/state/human.h"
#include "game/state/qrvdate.h"
#include "game/state/statedigest.h"

namespace
{
namespace fs = std::filesystem;

class Application : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    char pattern[] = "/tmp/qrvapplicationXXXXXX";
    sFolder = mkdtemp(pattern);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", sFolder / "data", fs::copy_options::recursive);
    sPrevious = fs::current_path();
    fs::current_path(sFolder / "data");
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    CLogger::SetInstance(new CNullLogger);
    CDirectorySettings::Init();
    InitOrders();
    sSettings = new CSettings;
    sApplication = new CQRVApplication(nullptr, *sSettings);
    sApplication->LoadDatabases();
    sApplication->ResetGame(true);
  }
  static void TearDownTestSuite()
  {
    delete sApplication;
    delete sSettings;
    DeInitOrders();
    CDirectorySettings::Deinit();
    CLexer::DestroyTokens();
    CLogger::SetInstance(nullptr);
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }

  static inline fs::path sFolder, sPrevious;
  static inline CSettings* sSettings = nullptr;
  static inline CQRVApplication* sApplication = nullptr;
};
} // namespace

TEST_F(Application, LoadsTheSampleWorldInTheStartUpOrder)
{
  ASSERT_NE(sApplication->GetMapModel(), nullptr);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  EXPECT_EQ(state.GetDate().GetQrvString(), CString("1453.5.30"));
  EXPECT_EQ(sApplication->GetMapModel()->GetProvinces().GetSize(), 10);
  EXPECT_GT(state.GetMaxNumberOfCountries(), 1);
  EXPECT_FALSE(sApplication->IsMapInitialised());
  sApplication->InitMap();
  sApplication->InitMap();
  EXPECT_TRUE(sApplication->IsMapInitialised());
}

TEST_F(Application, ResetKeepsOrDropsTheHumansAndGoesBackToTheStart)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const tag = state.GetCountryAt(1)->GetTag();
  struct
  {
    bool clearHumans;
    CGameState::ControllerType controller;
    int humans;
  } const cases[] = {{false, CGameState::CONTROLLER_LOCAL, 1}, {true, CGameState::CONTROLLER_AI, 0}};
  for (auto const& c : cases)
  {
    state.ClearHumans();
    CHuman human(CString("player"), 1);
    human.SetCountry(tag);
    state.AddHuman(human);
    state.SetController(tag, CGameState::CONTROLLER_LOCAL);
    state.SetDate(CQRVDate(CString("1460.1.1")));
    sApplication->ResetGame(c.clearHumans);
    EXPECT_EQ(state.GetController(tag), c.controller) << c.clearHumans;
    EXPECT_EQ(state.GetHumans().GetSize(), c.humans) << c.clearHumans;
    EXPECT_EQ(state.GetDate().GetQrvString(), CString("1453.5.30")) << c.clearHumans;
  }
  // A launch at another date applies the history up to that date.
  sApplication->ResetGame(true, CQRVDate(CString("1500.1.1")));
  EXPECT_EQ(state.GetDate().GetQrvString(), CString("1500.1.1"));
  sApplication->ResetGame(true);
  state.ClearHumans();
}

TEST_F(Application, SoundIsOffOnlyBelowTheBound)
{
  struct
  {
    float volume;
    bool off;
  } const cases[] = {{100.0f, false}, {-0.005f, false}, {-0.01f, false}, {-0.011f, true}, {-1.0f, true}};
  for (auto const& c : cases)
  {
    CSettings settings;
    settings.SetMasterVolume(c.volume);
    CQRVApplication application(nullptr, settings);
    EXPECT_EQ(application.IsSoundOff(), c.off) << c.volume;
  }
}

// The sum begun on its own thread gives the version the main thread's sum gives; it is taken
// once, and an application that ends while it runs waits for it.
TEST_F(Application, ChecksumOnItsThreadEqualsTheDirectSum)
{
  CSettings settings;
  CQRVApplication application(nullptr, settings);
  CVersion expected = application.AccessVersion();
  int32_t const unsummed = expected.GetData();
  AddGameDataChecksum(expected);
  ASSERT_NE(expected.GetData(), unsummed);
  application.StartChecksum();
  application.FinishChecksum();
  EXPECT_EQ(application.AccessVersion().GetData(), expected.GetData());
  EXPECT_TRUE(application.AccessVersion() == expected);
  application.FinishChecksum();
  application.CalculateChecksum();
  EXPECT_EQ(application.AccessVersion().GetData(), expected.GetData());
  {
    CQRVApplication ending(nullptr, settings);
    ending.StartChecksum();
  }
}
