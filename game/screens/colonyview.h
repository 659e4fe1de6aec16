#pragma once
// Colonising unowned land and growing the player's colonies, on the window "colonize" that
// hangs in the province panel as "ColonyWindow": the province's name and base tax, what a
// colonist costs, how long it travels and its chance, the natives, the colony's size and the
// sea. Its button sends a colonist. It is no page of the panel (a reset of the panel would hide
// it); it rebuilds its texts only when one of the values it shows changes, and hands a colony
// that grew into a city back to the panel's town.

#include "engine/gui/buttonobserver.h"
#include "game/country/countrytag.h"
#include "game/state/tooltip.h"

class CFixedWindow;
class CGuiObject;
class CProvince;
class CProvinceView;

class CColonyView
{
public:
  CColonyView(CProvinceView* panel, CFixedWindow* window);
  ~CColonyView();
  CColonyView(CColonyView const&) = delete;
  CColonyView& operator=(CColonyView const&) = delete;

  // The panel's province, kept for a panel without one (tests); the panel's own wins.
  void SetProvince(CProvince* province) { m_pProvince = province; }
  CProvince* GetProvince() const;
  // Takes the values shown, then writes every widget.
  void Show();
  void Hide();
  bool IsShown() const { return m_bShown; }
  void Update();
  void Refresh();
  CToolTip GetToolTip(CGuiObject* widget) const;
  // The button: one colonist order, the button off until the next frame allows another.
  void Colonize();
  CFixedWindow* GetWindow() const { return m_pWindow; }
  int GetRefreshCount() const { return m_nRefreshes; }

private:
  struct SShown
  {
    int owner = 0, time = 0, citySize = 0, chance = 0, natives = 0, cost = 0;
    bool operator==(SShown const&) const = default;
  };
  SShown Current() const;
  void SetText(char const* box, CString const& text) const;

  CButtonObserverGlue<CColonyView> m_ColonizeGlue;
  CProvinceView* m_pPanel;
  CFixedWindow* m_pWindow;  // the panel's sub-window
  CProvince* m_pProvince = nullptr;
  bool m_bShown = false;
  bool m_bSwitching = false;
  SShown m_Shown;
  int m_nRefreshes = 0;
};
