#pragma once
// The peace negotiation with one country at war with the player.
// Until its contents exist it is its titled, empty window "peace_view", hidden.

#include "engine/foundation/string.h"
#include "game/screens/standinwindow.h"

class CCountryTag;
class CInGameIdler;
class CQRVIdler;

class CPeaceView
{
public:
  explicit CPeaceView(CInGameIdler* idler);

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  bool IsShow() const { return IsShown(); }
  void SetTarget(CCountryTag const&) {}
  bool Update() { return true; }

private:
  CStandInWindow m_Window;
};
