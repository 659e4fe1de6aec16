#pragma once
// The start-up settings dialog: before the game window exists the player may choose window
// or full screen, the accelerated video mode, a mod (or the base game) and whether the dialog
// comes back at the next start. The choices persist in the user's defaults under three keys;
// the mod's name and the accelerated-video flag are also kept in two process-wide variables
// that the game's entry function and the Direct3D layer read.
//
// `CSettingsDialog` is the dialog's behaviour over its controls; a view (the SDL window of
// settingsdialogwindow.h, or a test's script) shows the controls and runs the modal session,
// which the button actions end.
#include <string>
#include <vector>

#include "platform/shell/userdefaults.h"

// The chosen mod's name (at most 255 characters, empty for the base game).
extern char gUsedMod[256];
// The accelerated-video choice; when off the Direct3D layer flushes before render-target changes.
extern bool gAcceleratedVideoMode;

// "QLDXAcceleratedVideoMode": true when missing or true.
bool QLDXAcceleratedVideoMode();
// Copies "QLDXGameModUsed" into out (256 bytes, longer names cut); empty when missing.
void GetUsedMod(char* out);
// Loads gAcceleratedVideoMode and gUsedMod; true when "QLDXShowSettingsDialogAgain" is
// missing or true.
bool QLDXCheckShowSettingsDialog();
// Runs the dialog in its SDL window. True when confirmed (the windowed flag then holds the
// new choice), false when cancelled (nothing stored). The language is passed through.
bool QLDXShowSettingsDialog(bool* windowed, int* language);

namespace Halvik {

extern const char* const kUserDefaultShowSettingsDialogAgain;
extern const char* const kUserDefaultAcceleratedVideoMode;
extern const char* const kUserDefaultGameModUsed;
// The first entry of the mod list: the base game.
extern const char* const kOriginalGameEntry;

class CSettingsDialog;

// Shows the dialog's controls and runs its modal session until a button action ends it.
class TSettingsDialogView {
 public:
  virtual ~TSettingsDialogView() = default;
  virtual void RunModal(CSettingsDialog& dialog) = 0;
  // Runs the credits modally from within the dialog (the settings hidden meanwhile).
  virtual void RunCredits(CSettingsDialog& dialog) = 0;
};

class CSettingsDialog {
 public:
  // modFolder: the folder whose *.mod files (any case) are the mods; empty lists none.
  explicit CSettingsDialog(std::string modFolder) : mModFolder(std::move(modFolder)) {}

  // The dialog: fills the controls from the user defaults, runs the view's session and,
  // when confirmed, stores the choices and writes the defaults. True when confirmed.
  bool Show(bool* windowed, int* language, TSettingsDialogView& view);

  // Button actions.
  void PressedOKButton();
  void PressedCancelButton();
  void PressedCreditsButton(TSettingsDialogView& view);
  void PressedCreditsOKButton() { mCreditsSessionDone = true; }

  // Controls.
  bool mWindowedMode = false;
  bool mDontShowAgain = false;
  bool mAcceleratedVideoMode = true;
  std::vector<std::string> mGameMod;  // entry titles, "Original game" first
  int mSelectedMod = -1;              // -1: none selected
  bool mPressedCancel = false;
  bool mSessionDone = false;         // the settings session has ended
  bool mSettingsVisible = false;
  bool mCreditsSessionDone = false;

 private:
  void FillModList();

  std::string mModFolder;
};

// The mods of a folder: the names of its items whose extension is "mod" in any case, less
// that extension, sorted; a missing folder gives none.
std::vector<std::string> ListModNames(const std::string& folder);

}  // namespace Halvik
