#pragma once
// The pages of the country screen, each over its window of the "domesticpanel" family:
// overview, policies, economy, court, military, religion and leaders. The base holds the page's
// window, which the derived page makes from its window type and the base kills. The pages whose
// contents are still to come are their titled, empty windows, hidden.

#include "engine/foundation/string.h"
#include "game/state/tooltip.h"

class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class TWindow;

class CCountryView
{
public:
  explicit CCountryView(CInGameIdler& idler);
  // Kills the page window.
  virtual ~CCountryView();
  CCountryView(CCountryView const&) = delete;
  CCountryView& operator=(CCountryView const&) = delete;

  virtual void Show();
  virtual void Hide();
  // The page is left: what it changed is kept (the idler calls it before every Hide).
  virtual void AtClose() {}
  // Every frame while the page is current.
  virtual void Update() = 0;
  virtual CToolTip GetToolTip(CGuiObject*) { return CToolTip(); }
  virtual CString GetName() const = 0;

  bool IsShown() const;
  // Whether Show ran since the page was built: the pages that commit their sliders on leaving
  // commit nothing they never showed.
  bool WasShownSinceBuilt() const { return m_bShownSinceBuilt; }
  TWindow* GetWindow() const { return m_pWindow; }

protected:
  CInGameIdler& GetIdler() const { return m_Idler; }
  // The page window of the type on the idler's interface and graphics set, hidden; null
  // without a window of that type.
  CFixedWindow* MakeWindow(CString const& type);
  // The page window killed and made anew from the type, hidden.
  CFixedWindow* RemakeWindow(CString const& type);
  CFixedWindow* GetFixedWindow() const;

private:
  TWindow* m_pWindow = nullptr;  // the interface's; killed by the destructor
  CInGameIdler& m_Idler;
  bool m_bShownSinceBuilt = false;
};

// A page whose contents come later: its titled window and nothing more.
class CCountryStandInPage : public CCountryView
{
public:
  CCountryStandInPage(CString const& window, CInGameIdler& idler, char const* name);
  void Update() override {}
  CString GetName() const override { return CString(m_pName); }

private:
  char const* m_pName;
};

