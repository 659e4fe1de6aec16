/*
 * Lets the player set the start-up choices and keeps them in the user defaults. Show() loads the
 * stored choices into the dialog's public fields, lists the mods, and hands control to the view,
 * whose events change those fields and call the button actions. When the view returns, a cancelled
 * session leaves before anything is written; a confirmed one updates the two process-wide
 * variables and the defaults together.
 */
#include "platform/shell/settingsdialog.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/shell/settingsdialogwindow.h"
#include "platform/win32/path.h"

char gUsedMod[256] = "";
bool gAcceleratedVideoMode = true;

namespace Halvik {

const char* const kUserDefaultShowSettingsDialogAgain = "QLDXShowSettingsDialogAgain";
const char* const kUserDefaultAcceleratedVideoMode = "QLDXAcceleratedVideoMode";
const char* const kUserDefaultGameModUsed = "QLDXGameModUsed";
const char* const kOriginalGameEntry = "Original game";

namespace {

void CopyCut(char* out, const std::string& text) {
  // Leaves room for the ending zero, so out must hold 256 bytes.
  const size_t n = std::min(text.size(), size_t(255));
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

}  // namespace

std::vector<std::string> ListModNames(const std::string& folder) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const size_t dot = name.rfind('.');
    // Names without a dot, and a bare ".mod", give no mod. The last dot counts: "Arena.v2.MOD"
    // becomes "Arena.v2".
    if (dot == std::string::npos || dot == 0) continue;
    if (strcasecmp(name.c_str() + dot + 1, "mod") != 0) continue;
    names.push_back(name.substr(0, dot));
  }
  closedir(dir);
  // readdir() promises no order. This one goes by byte value, so capitals come before small
  // letters.
  std::sort(names.begin(), names.end());
  return names;
}

void CSettingsDialog::FillModList() {
  mGameMod.clear();
  mGameMod.push_back(kOriginalGameEntry);
  for (std::string& name : ListModNames(mModFolder)) mGameMod.push_back(std::move(name));
}

bool CSettingsDialog::Show(bool* windowed, int* language, TSettingsDialogView& view) {
  (void)language;  // the dialog has no language control
  mPressedCancel = false;
  mSessionDone = false;
  mWindowedMode = windowed && *windowed;
  // This call also loads gUsedMod from the defaults, so it has to come before the search through
  // the mod list below.
  mDontShowAgain = !QLDXCheckShowSettingsDialog();
  mAcceleratedVideoMode = QLDXAcceleratedVideoMode();
  FillModList();
  mSelectedMod = -1;
  for (size_t i = 0; i < mGameMod.size(); ++i)
    if (mGameMod[i] == gUsedMod) {
      mSelectedMod = int(i);
      break;
    }
  // Reached when no mod is stored or the stored one has left the folder; confirming then clears
  // the stored name.
  if (mSelectedMod < 0) mSelectedMod = 0;

  mSettingsVisible = true;
  view.RunModal(*this);
  if (mPressedCancel) return false;

  if (windowed) *windowed = mWindowedMode;
  CUserDefaults& defaults = CUserDefaults::Standard();
  // Entry 0 is the base game, stored as an empty name and not by its title.
  if (mSelectedMod <= 0 || mSelectedMod >= int(mGameMod.size())) {
    gUsedMod[0] = 0;
    defaults.SetString(kUserDefaultGameModUsed, "");
  } else {
    CopyCut(gUsedMod, mGameMod[mSelectedMod]);
    defaults.SetString(kUserDefaultGameModUsed, mGameMod[mSelectedMod]);
  }
  defaults.SetBool(kUserDefaultShowSettingsDialogAgain, !mDontShowAgain);
  gAcceleratedVideoMode = mAcceleratedVideoMode;
  defaults.SetBool(kUserDefaultAcceleratedVideoMode, mAcceleratedVideoMode);
  defaults.Synchronize();
  return true;
}

void CSettingsDialog::PressedOKButton() {
  mSettingsVisible = false;
  mSessionDone = true;
}

void CSettingsDialog::PressedCancelButton() {
  mPressedCancel = true;
  mSettingsVisible = false;
  mSessionDone = true;
}

void CSettingsDialog::PressedCreditsButton(TSettingsDialogView& view) {
  mSettingsVisible = false;
  // Cleared on each press, or a second visit to the credits would end at once.
  mCreditsSessionDone = false;
  view.RunCredits(*this);
  mSettingsVisible = true;
}

}  // namespace Halvik

bool QLDXAcceleratedVideoMode() {
  return Halvik::CUserDefaults::Standard().GetBool(Halvik::kUserDefaultAcceleratedVideoMode).value_or(true);
}

void GetUsedMod(char* out) {
  Halvik::CopyCut(out, Halvik::CUserDefaults::Standard().GetString(Halvik::kUserDefaultGameModUsed).value_or(""));
}

bool QLDXCheckShowSettingsDialog() {
  // Both variables are refreshed whatever the answer, so the stored choices also apply when the
  // dialog is not shown.
  gAcceleratedVideoMode = QLDXAcceleratedVideoMode();
  GetUsedMod(gUsedMod);
  return Halvik::CUserDefaults::Standard().GetBool(Halvik::kUserDefaultShowSettingsDialogAgain).value_or(true);
}

bool QLDXShowSettingsDialog(bool* windowed, int* language) {
  Halvik::CSettingsDialog dialog(Halvik::dataFolderPath() + "/mod");
  Halvik::CSettingsDialogWindow window;
  return dialog.Show(windowed, language, window);
}
