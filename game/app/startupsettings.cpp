/*
 * Turns the start-up dialog's answers into saved settings and judges the hardware figures; the two
 * language functions are inverses over the six languages offered.
 */
#include "game/app/startupsettings.h"

#include "engine/frame/systemsettings.h"

// The list closes the gap at language 4: 3 gives 2, and 5 gives 3.
int DialogLanguageIndex(int language)
{
  if (language >= 1 && language <= 3)
    return language - 1;
  if (language >= 5 && language <= 7)
    return language - 2;
  return -1;
}

int LanguageOfDialogIndex(int index)
{
  if (index >= 0 && index <= 2)
    return index + 1;
  if (index >= 3 && index <= 5)
    return index + 2;
  return 0;
}

bool RunStartupSettingsDialog(CSystemSettings& settings, TSettingsDialog const& dialog)
{
  settings.LoadSettings(true);
  CGraphicsSettings& graphics = settings.GetGraphicsSettings();
  bool const wasWindowed = !graphics.IsFullscreen();
  bool windowed = wasWindowed;
  int const language = settings.GetGUISettings().GetLanguage();
  int const index = DialogLanguageIndex(language);
  int chosen = index;
  // Cancelling returns before any setter is called, so nothing is changed or saved.
  if (!dialog(&windowed, &chosen))
    return false;
  bool changed = false;
  if (windowed != wasWindowed)
  {
    graphics.SetFullscreen(!windowed);
    changed = true;
  }
  // A language the dialog does not offer stays whatever was chosen in it.
  if (index >= 0 && chosen != index && LanguageOfDialogIndex(chosen) != 0)
  {
    settings.GetGUISettings().SetLanguage(LanguageOfDialogIndex(chosen));
    changed = true;
  }
  if (changed)
    settings.SaveSettings();
  return true;
}

EVideoMemoryCheck CheckVideoMemory(int megabytes)
{
  if (megabytes == 0)
    return EVideoMemoryCheck::UNKNOWN;
  // The limit is inclusive: 49 is LOW, 50 is ENOUGH.
  return megabytes <= 49 ? EVideoMemoryCheck::LOW : EVideoMemoryCheck::ENOUGH;
}

bool IsPixelShaderVersionEnough(int version)
{
  // With the major version in the high byte, 2.0 is 2 * 256 = 512, the first value to pass.
  return version > 511;
}
