// The settings dialog's behaviour over the user's defaults, driven by a scripted view.
#include "platform/shell/settingsdialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/shell/userdefaults.h"

using namespace Halvik;
namespace fs = std::filesystem;

namespace {

// Plays the player's part: changes the controls, then presses a button.
class CScriptedView : public TSettingsDialogView {
 public:
  std::function<void(CSettingsDialog&)> script;
  int creditsRuns = 0;
  void RunModal(CSettingsDialog& dialog) override {
    // Copied before the script runs, so that seen holds what the dialog offered and not what the
    // script made of it.
    seen = dialog;
    if (script) script(dialog);
    // A script that pressed Cancel has already ended the session, and pressing OK as well would
    // turn the answer round. Otherwise OK is pressed, so a view without a script confirms the
    // dialog unchanged.
    if (!dialog.mSessionDone) dialog.PressedOKButton();
  }
  // Closes the credits as soon as they open, so PressedCreditsButton() returns straight away.
  void RunCredits(CSettingsDialog& dialog) override {
    ++creditsRuns;
    EXPECT_FALSE(dialog.mSettingsVisible) << "the settings hide while the credits run";
    dialog.PressedCreditsOKButton();
  }
  CSettingsDialog seen{""};  // the controls as the session began
};

// The standard defaults, gUsedMod and gAcceleratedVideoMode belong to the whole process. SetUp()
// points the defaults at a new file in the test's own folder and resets both variables, so no
// choice carries over from an earlier test.
class SettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(TEST_BINARY_DIR) / "settingsdialog" / ::testing::UnitTest::GetInstance()->current_test_info()->name();  // cases run in parallel
    fs::remove_all(root);
    fs::create_directories(root / "mod");
    prefsPath = (root / "preferences.plist").string();
    CUserDefaults::Standard().Open(prefsPath);
    gUsedMod[0] = 0;
    gAcceleratedVideoMode = true;
  }
  void TearDown() override { CUserDefaults::Standard().Open(""); }
  void Touch(const std::string& name) { std::ofstream(root / "mod" / name) << "name = x\n"; }
  // What the next start reads from the file.
  CUserDefaults Stored() const { return CUserDefaults(prefsPath); }
  // Builds a new dialog for each session and returns what Show() answers: true when confirmed,
  // false when cancelled. The 7 is an arbitrary mark that must come back unchanged.
  bool Run(CScriptedView& view, bool* windowed) {
    CSettingsDialog dialog((root / "mod").string());
    int language = 7;
    const bool answer = dialog.Show(windowed, &language, view);
    EXPECT_EQ(language, 7) << "the language passes through";
    return answer;
  }

  fs::path root;
  std::string prefsPath;
};

}  // namespace

TEST_F(SettingsDialog, FirstStartShowsTheDialogWithAcceleratedVideoAndTheBaseGame) {
  EXPECT_TRUE(QLDXCheckShowSettingsDialog());
  EXPECT_TRUE(QLDXAcceleratedVideoMode());
  CScriptedView view;
  bool windowed = true;
  EXPECT_TRUE(Run(view, &windowed));
  // The caller's windowed flag goes in as well as out: passed as true, it is already ticked when
  // the session begins.
  EXPECT_TRUE(view.seen.mWindowedMode) << "the box starts from the caller's flag";
  EXPECT_FALSE(view.seen.mDontShowAgain);
  EXPECT_TRUE(view.seen.mAcceleratedVideoMode);
  ASSERT_FALSE(view.seen.mGameMod.empty());
  EXPECT_EQ(view.seen.mSelectedMod, 0);
  EXPECT_EQ(view.seen.mGameMod[0], "Original game");
  // Confirming unchanged writes all three keys.
  const CUserDefaults stored = Stored();
  // The stored key is the opposite of the box: mDontShowAgain false is kept as "show again" true.
  EXPECT_EQ(stored.GetBool("QLDXShowSettingsDialogAgain"), true);
  EXPECT_EQ(stored.GetBool("QLDXAcceleratedVideoMode"), true);
  EXPECT_EQ(stored.GetString("QLDXGameModUsed"), "");
}

// The folder Test is ignored because it lacks the extension, and ".mod" because no name is left
// without it. The list is sorted with the base game in front: Other comes before Test although it
// was created later. ListModNames() returns mods alone, so a missing folder gives an empty list.
TEST_F(SettingsDialog, ListsModFilesOfAnyCaseLessTheirExtension) {
  Touch("Test.mod");
  Touch("Other.MOD");
  Touch("readme.txt");
  Touch(".mod");
  fs::create_directories(root / "mod" / "Test");
  CScriptedView view;
  bool windowed = false;
  Run(view, &windowed);
  EXPECT_EQ(view.seen.mGameMod, (std::vector<std::string>{"Original game", "Other", "Test"}));
  EXPECT_TRUE(ListModNames((root / "missing").string()).empty());
}

TEST_F(SettingsDialog, ConfirmedChoicesAreStoredAndReadAtTheNextStart) {
  Touch("Test.mod");
  CScriptedView view;
  view.script = [](CSettingsDialog& d) {
    d.mWindowedMode = true;
    d.mDontShowAgain = true;
    d.mAcceleratedVideoMode = false;
    // Entry 0 is the base game, so 1 is the first mod found.
    d.mSelectedMod = 1;
  };
  bool windowed = false;
  ASSERT_TRUE(Run(view, &windowed));
  EXPECT_TRUE(windowed);
  EXPECT_STREQ(gUsedMod, "Test");
  EXPECT_FALSE(gAcceleratedVideoMode);
  // Stored() opens the file in a separate object, so these values must really have reached the
  // disk.
  const CUserDefaults stored = Stored();
  EXPECT_EQ(stored.GetBool("QLDXShowSettingsDialogAgain"), false);
  EXPECT_EQ(stored.GetBool("QLDXAcceleratedVideoMode"), false);
  EXPECT_EQ(stored.GetString("QLDXGameModUsed"), "Test");

  // The next start reads the file anew.
  gUsedMod[0] = 0;
  gAcceleratedVideoMode = true;
  CUserDefaults::Standard().Open(prefsPath);
  EXPECT_FALSE(QLDXCheckShowSettingsDialog()) << "the next start skips the dialog";
  EXPECT_STREQ(gUsedMod, "Test");
  EXPECT_FALSE(gAcceleratedVideoMode);
  CScriptedView again;
  Run(again, &windowed);
  EXPECT_TRUE(again.seen.mDontShowAgain);
  EXPECT_EQ(again.seen.mSelectedMod, 1) << "the remembered mod is selected";
}

// The variable holds 255 characters and the closing zero, so a name of 300 is cut there, while the
// defaults keep it whole. The buffer given to GetUsedMod() needs the same 256 bytes.
TEST_F(SettingsDialog, ALongModNameIsStoredWholeAndCutInTheVariable) {
  const std::string name(300, 'm');
  CScriptedView view;
  view.script = [&](CSettingsDialog& d) {
    d.mGameMod.push_back(name);
    // The index of the entry just appended, whatever the list held before it.
    d.mSelectedMod = int(d.mGameMod.size()) - 1;
  };
  bool windowed = false;
  ASSERT_TRUE(Run(view, &windowed));
  EXPECT_EQ(Stored().GetString("QLDXGameModUsed"), name);
  EXPECT_EQ(std::string(gUsedMod), name.substr(0, 255));
  char out[256];
  GetUsedMod(out);
  EXPECT_EQ(std::string(out), name.substr(0, 255));
}

// A remembered name that matches no listed mod falls back to entry 0, and confirming the dialog
// then replaces the old name in the file as well.
TEST_F(SettingsDialog, ARememberedModThatIsGoneSelectsTheBaseGame) {
  CUserDefaults::Standard().SetString("QLDXGameModUsed", "Vanished");
  CUserDefaults::Standard().Synchronize();
  CScriptedView view;
  bool windowed = false;
  ASSERT_TRUE(Run(view, &windowed));
  EXPECT_EQ(view.seen.mSelectedMod, 0);
  EXPECT_EQ(Stored().GetString("QLDXGameModUsed"), "");
  EXPECT_STREQ(gUsedMod, "");
}

// The script changes two controls before cancelling, so the test would notice if they were copied
// out anyway. The caller's flag stays false, and the preferences file, which opening the defaults
// did not create, is still absent.
TEST_F(SettingsDialog, CancelStoresNothingAndKeepsTheWindowedFlag) {
  CScriptedView view;
  view.script = [](CSettingsDialog& d) {
    d.mWindowedMode = true;
    d.mDontShowAgain = true;
    d.PressedCancelButton();
  };
  bool windowed = false;
  EXPECT_FALSE(Run(view, &windowed));
  EXPECT_FALSE(windowed);
  EXPECT_FALSE(fs::exists(prefsPath)) << "nothing is written";
  EXPECT_TRUE(QLDXCheckShowSettingsDialog());
}

// The credits run to their end inside PressedCreditsButton(), so the settings are visible again
// when it returns. The session is still open then, RunModal() goes on to press OK, and the answer
// is true.
TEST_F(SettingsDialog, CreditsRunFromTheDialogAndTheSettingsComeBack) {
  CScriptedView view;
  view.script = [&](CSettingsDialog& d) {
    d.PressedCreditsButton(view);
    EXPECT_TRUE(d.mSettingsVisible);
    EXPECT_FALSE(d.mSessionDone) << "the credits do not end the dialog";
  };
  bool windowed = false;
  EXPECT_TRUE(Run(view, &windowed));
  EXPECT_EQ(view.creditsRuns, 1);
}
