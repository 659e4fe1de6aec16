#pragma once
// The province view: the selected province's pages.
// Until its contents exist it is its titled, empty window "province_view", hidden.

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "game/state/tooltip.h"
#include "game/screens/standinwindow.h"

class CCityView;
class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CProvince;
class CQRVIdler;

class CProvinceView
{
public:
  CProvinceView(CInGameIdler* idler, CCityView* cityView);

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  void Update(float) {}
  void ChangeProvince(CProvince* province) { m_pProvince = province; }
  CProvince* GetProvince() const { return m_pProvince; }
  void PreformHide() { Hide(); }
  CString GetToolTip() const { return CString(); }
  // The centre-of-trade page of the province.
  void ShowCotView() { Show(); }
  // The other pages of the view: buildings, recruiting armies, mercenaries and navies, and
  // sending spies.
  void ShowBuildBuildingsView() { Show(); }
  void ShowBuildArmyView() { Show(); }
  void ShowBuildMercView() { Show(); }
  void ShowBuildNavyView() { Show(); }
  void ShowSendSpies() { Show(); }
  // The widget under the mouse belongs to the view's window.
  bool IsMouseOver() const;
  // The main window's corner on the screen, and its width.
  CVector2<short> GetMainWindowPosition() const;
  int GetMainWindowPositionSize() const;
  CFixedWindow* GetWindow() const { return m_Window.GetWindow(); }
  // The tooltip of one of its pages' widgets; nothing until it has pages.
  CToolTip GetToolTip(CGuiObject*) const { return CToolTip(); }
  // The town view the graphics made for the game (not owned).
  CCityView* GetCityView() const { return m_pCityView; }

private:
  CProvince* m_pProvince = nullptr;
  CCityView* m_pCityView = nullptr;
  CStandInWindow m_Window;
};
