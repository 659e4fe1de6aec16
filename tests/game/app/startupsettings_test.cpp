// The start-up's choices: the settings dialog's languages and when its choice is saved, and
// the hardware checks that warn or stop the start.
#include "game/app/startupsettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/foundation/system.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/systemsettings.h"

namespace
{
// A file that cannot be opened gives an empty string, not a failure.
std::string ReadAll(char const* path)
{
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A working folder of its own holding "settings.txt" with the language and window mode, and a
// comment line that only a save by the game takes away.
class StartupDialog : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp fills in the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/startupdialogXXXXXX";
    m_Folder = mkdtemp(pattern);
    m_Previous = std::filesystem::current_path();
    // The working directory belongs to the whole process; the relative "settings.txt" in the
    // helpers below resolves against it.
    std::filesystem::current_path(m_Folder);
    // The system instance outlives the test, so it is replaced only when it is not yet of this
    // type.
    if (dynamic_cast<CMSWIN_DX_System*>(CSystem::AccessInstance()) == nullptr)
    {
      CSystem::Destroy();
      CSystem::SetInstance(new CMSWIN_DX_System);
    }
  }
  void TearDown() override
  {
    // Step out of the folder before it is deleted, so that the process is not left in a directory
    // that no longer exists.
    std::filesystem::current_path(m_Previous);
    std::filesystem::remove_all(m_Folder);
  }
  void WriteSettings(int language, bool fullScreen)
  {
    CSystemSettings settings;
    settings.GetGUISettings().SetLanguage(language);
    settings.GetGraphicsSettings().SetFullscreen(fullScreen);
    settings.SaveSettings();
    // Appended after the save, so the marker is there when the dialog runs; the temporary stream
    // closes at the end of the statement, before anything reads the file.
    std::ofstream("settings.txt", std::ios::app) << "# not saved since\n";
  }
  bool Saved() const { return ReadAll("settings.txt").find("# not saved since") == std::string::npos; }

  std::filesystem::path m_Folder, m_Previous;
};
} // namespace

TEST(StartupLanguages, TheDialogOffersSixLanguagesAndMapsThemBack)
{
  struct
  {
    // Language 4 has no place in the dialog, so the index trails by one up to 3 and by two from 5
    // on: 3 gives 2, 5 gives 3.
    int language, index;
  } const cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, -1}, {5, 3}, {6, 4}, {7, 5}, {8, -1}, {13, -1}, {0, -1}};
  for (auto const& c : cases)
  {
    EXPECT_EQ(DialogLanguageIndex(c.language), c.index) << c.language;
    if (c.index >= 0)
    {
      EXPECT_EQ(LanguageOfDialogIndex(c.index), c.language) << c.index;
    }
  }
  EXPECT_EQ(LanguageOfDialogIndex(-1), 0);
  EXPECT_EQ(LanguageOfDialogIndex(6), 0);
}

TEST_F(StartupDialog, SavesOnlyWhatTheDialogChanged)
{
  // In the third case language 3 is shown as index 2, and choosing index 4 gives language 6. In
  // the last two the window mode already matches, so the chosen index alone must neither change
  // the language nor cause a save.
  struct
  {
    char const* name;
    int language;
    bool fullScreen;
    bool chooseWindowed;
    int chooseIndex;        // -2: leave the index as given
    bool saved;
    int languageAfter;
    int indexShown;
  } const cases[] = {
      {"nothing changed", 2, true, false, -2, false, 2, 1},
      {"window mode only", 2, true, true, -2, true, 2, 1},
      {"another offered language", 3, false, true, 4, true, 6, 2},
      {"Polish is not offered", 4, false, true, 1, false, 4, -1},
      {"nor the languages after Swedish", 9, false, true, 0, false, 9, -1},
  };
  for (auto const& c : cases)
  {
    WriteSettings(c.language, c.fullScreen);
    CSystemSettings settings;
    // No case expects -3, so a callback that never ran fails the check on the index shown.
    int shown = -3;
    ASSERT_TRUE(RunStartupSettingsDialog(settings, [&](bool* windowed, int* index) {
      shown = *index;
      *windowed = c.chooseWindowed;
      if (c.chooseIndex != -2)
        *index = c.chooseIndex;
      return true;
    })) << c.name;
    EXPECT_EQ(shown, c.indexShown) << c.name;
    EXPECT_EQ(Saved(), c.saved) << c.name;
    EXPECT_EQ(settings.GetGUISettings().GetLanguage(), c.languageAfter) << c.name;
    EXPECT_EQ(settings.GetGraphicsSettings().IsFullscreen(), !c.chooseWindowed) << c.name;
  }
}

TEST_F(StartupDialog, CancellingStopsTheStartAndSavesNothing)
{
  // Full screen in the file makes the windowed choice below a real change, one that a confirmed
  // dialog would save.
  WriteSettings(1, true);
  CSystemSettings settings;
  EXPECT_FALSE(RunStartupSettingsDialog(settings, [](bool* windowed, int*) {
    *windowed = true;
    return false;
  }));
  EXPECT_FALSE(Saved());
}

TEST(StartupHardware, VideoMemoryWarnsAtFortyNineAndBelowUnlessTheRendererDidNotSay)
{
  EXPECT_EQ(CheckVideoMemory(0), EVideoMemoryCheck::UNKNOWN);
  EXPECT_EQ(CheckVideoMemory(1), EVideoMemoryCheck::LOW);
  EXPECT_EQ(CheckVideoMemory(49), EVideoMemoryCheck::LOW);
  EXPECT_EQ(CheckVideoMemory(50), EVideoMemoryCheck::ENOUGH);
  EXPECT_FALSE(IsPixelShaderVersionEnough(0x1FF));
  EXPECT_TRUE(IsPixelShaderVersionEnough(0x200));
}
