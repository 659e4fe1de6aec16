#pragma once
// Colonising unowned land and growing the player's colonies, on the window "colonize" that
// hangs in the province panel. For now its titled window. It is no page of the panel: a reset
// of the panel would hide it.

#include "game/state/tooltip.h"

class CFixedWindow;
class CGuiObject;
class CProvince;
class CProvinceView;

class CColonyView
{
public:
  CColonyView(CProvinceView* panel, CFixedWindow* window) : m_pPanel(panel), m_pWindow(window) {}
  void SetProvince(CProvince* province) { m_pProvince = province; }
  CProvince* GetProvince() const { return m_pProvince; }
  // Its widgets answer in the scope "colony_view".
  void Show();
  void Hide();
  bool IsShown() const;
  void Update() {}
  CToolTip GetToolTip(CGuiObject*) const { return CToolTip(); }
  CFixedWindow* GetWindow() const { return m_pWindow; }

private:
  CProvinceView* m_pPanel;
  CFixedWindow* m_pWindow;  // the panel's sub-window
  CProvince* m_pProvince = nullptr;
};
