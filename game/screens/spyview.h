#pragma once
// Sending spies into a foreign country, on the province panel's sub-window "spies". For now
// its titled window.

#include "game/country/countrytag.h"
#include "game/state/tooltip.h"

class CFixedWindow;
class CGuiObject;

class CSpyView
{
public:
  explicit CSpyView(CFixedWindow* window) : m_pWindow(window) {}
  void SetCountry(CCountryTag const& country) { m_Country = country; }
  CCountryTag const& GetCountry() const { return m_Country; }
  // Its widgets answer in the scope "spy_view".
  void Show();
  void Hide();
  bool IsShown() const;
  CToolTip GetToolTip(CGuiObject*) const { return CToolTip(); }
  CFixedWindow* GetWindow() const { return m_pWindow; }

private:
  CFixedWindow* m_pWindow;  // the panel's
  CCountryTag m_Country;
};
