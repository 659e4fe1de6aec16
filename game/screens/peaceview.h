#pragma once
// The peace negotiation with one country at war with the player.
// Until its contents exist it is its titled, empty window "peace_view", hidden.

#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/screens/standinwindow.h"
#include "game/state/tooltip.h"

class CGuiObject;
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
  // The country peace is made with.
  void SetTarget(CCountryTag const& target) { m_Target = target; }
  CCountryTag const& GetTarget() const { return m_Target; }
  bool Update() { return true; }
  // "warscore" tells the score of the player's war with the target; nothing else has a tooltip.
  CToolTip GetToolTip(CGuiObject* element) const;

private:
  CStandInWindow m_Window;
  CCountryTag m_Target;
};
