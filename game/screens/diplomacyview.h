#pragma once
// The diplomacy panel of a foreign province's owner, on the province panel's sub-window
// "diplomacy". For now its titled window; the spy button beside it is the panel's.

#include "game/country/countrytag.h"
#include "game/state/tooltip.h"

class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CProvinceView;

class CDiplomacyView
{
public:
  CDiplomacyView(CInGameIdler* idler, CProvinceView* panel, CFixedWindow* window)
    : m_pIdler(idler), m_pPanel(panel), m_pWindow(window)
  {
  }
  void SetCountry(CCountryTag const& country) { m_Country = country; }
  CCountryTag const& GetCountry() const { return m_Country; }
  // Its widgets answer in the scope "diplomacy_view".
  void Show();
  void Hide();
  bool IsShown() const;
  void Update() {}
  CToolTip GetToolTip(CGuiObject*) const { return CToolTip(); }
  CFixedWindow* GetWindow() const { return m_pWindow; }

private:
  CInGameIdler* m_pIdler;
  CProvinceView* m_pPanel;
  CFixedWindow* m_pWindow;  // the panel's
  CCountryTag m_Country;
};
