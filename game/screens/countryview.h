#pragma once
// The pages of the country screen, each over its window of the "domesticpanel" family:
// overview, policies, economy, court, military, religion and leaders. Until their contents
// exist each page is its titled, empty window, hidden.

#include "engine/foundation/string.h"
#include "game/screens/standinwindow.h"

class CGuiObject;
class CInGameIdler;

class CCountryView
{
public:
  CCountryView(CString const& window, CInGameIdler& idler);
  virtual ~CCountryView() = default;
  CCountryView(CCountryView const&) = delete;
  CCountryView& operator=(CCountryView const&) = delete;

  virtual void Show() { m_Window.Show(); }
  virtual void Hide() { m_Window.Hide(); }
  // The page is left: what it changed is kept.
  virtual void AtClose() {}
  virtual void Update() {}
  virtual CString GetToolTip(CGuiObject*) { return CString(); }
  bool IsShown() const { return m_Window.IsShown(); }

protected:
  CInGameIdler& GetIdler() const { return m_Idler; }

private:
  CInGameIdler& m_Idler;
  CStandInWindow m_Window;
};

class COverviewView : public CCountryView
{
public:
  using CCountryView::CCountryView;
};

class CPoliciesView : public CCountryView
{
public:
  using CCountryView::CCountryView;
};

class CEconomyView : public CCountryView
{
public:
  using CCountryView::CCountryView;
  // The position of the budget slider of that index, in money a month: until the page has
  // its sliders, where the player's setting puts it.
  virtual float GetSliderPosition(int index) const;
};

class CCourtView : public CCountryView
{
public:
  using CCountryView::CCountryView;
};

class CMilitaryView : public CCountryView
{
public:
  using CCountryView::CCountryView;
};

class CReligionView : public CCountryView
{
public:
  using CCountryView::CCountryView;
};

class CLeadersView : public CCountryView
{
public:
  using CCountryView::CCountryView;
};
