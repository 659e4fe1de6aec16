#pragma once
// The start-up's choices before the real settings load: the settings dialog (window or full
// screen, and the language among the six it offers) and the hardware checks after the window
// exists.

#include <functional>

class CSystemSettings;

// The dialog's list index of a language number: 1-3 give 0-2, 5-7 give 3-5, every other
// number (Polish, and the languages after Swedish) -1.
int DialogLanguageIndex(int language);
// The language number of a dialog index 0-5; 0 for any other index.
int LanguageOfDialogIndex(int index);

// The dialog as the desktop shows it: true when confirmed, the flags then holding the choice.
using TSettingsDialog = std::function<bool(bool* windowed, int* languageIndex)>;

// Loads the settings without examining the graphics hardware, shows the dialog and takes its
// choices: the window mode, and the language only when the settings' language is offered.
// The settings are saved when the dialog changed something. False when it was cancelled.
bool RunStartupSettingsDialog(CSystemSettings& settings, TSettingsDialog const& dialog);

enum class EVideoMemoryCheck
{
  UNKNOWN,  // the renderer did not say (0): logged, no warning
  LOW,      // 49 MB or less: the warning box, start-up goes on
  ENOUGH,
};
EVideoMemoryCheck CheckVideoMemory(int megabytes);

// Pixel shaders below 2.0 (version 511 or less) cannot run the game.
bool IsPixelShaderVersionEnough(int version);
