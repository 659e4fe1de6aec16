#pragma once
// The settings screen of the in-game menu. The in-game idler builds it with its device
// objects, hides it at once, shows it from its menu and updates it every frame while shown.

#include "game/screens/settingsscreen.h"

class CInGameIdler;

class CIngameSettingsScreen : public CSettingsScreen
{
public:
  explicit CIngameSettingsScreen(CInGameIdler* idler);

  void Show() override { CSettingsScreen::Show(); }
  // The volumes of the last Show or Apply back, and the screen closed.
  void Back() override;
  CInGameIdler* GetInGameIdler() const { return m_pInGameIdler; }

private:
  CInGameIdler* m_pInGameIdler;
};
