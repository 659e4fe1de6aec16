#pragma once
// The settings screen opened from the in-game menu.
// Until its contents exist it is its titled, empty window "ingame_settings", hidden.

#include "engine/foundation/string.h"
#include "game/screens/standinwindow.h"

class CInGameIdler;
class CQRVIdler;

class CIngameSettingsScreen
{
public:
  explicit CIngameSettingsScreen(CInGameIdler* idler);

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  void Update() {}

private:
  CStandInWindow m_Window;
};
