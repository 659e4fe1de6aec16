#pragma once
// The province panel's mercenary camp: up to four offers of the mercenary pool of the player's
// technology group, infantry and cavalry in turn, of the types the owner of the pool's first
// offer prefers; each row with the type's name, kind, ratings and the mercenary cost, and a
// banner that hires it. Rows are offered only in a city the player controls, on the capital's
// continent or in the home area, and while no hire of the player's is pending; otherwise the
// first row says none are available. Each frame a banner follows whether the hire is possible,
// and the rows fill again when the pool reports a change. The order checks again when it runs.
#include <vector>

#include "engine/gui/buttonobserver.h"
#include "game/screens/subprovinceview.h"

class CCountry;
class CSubUnitDefinition;

class CBuildMercView : public CSubProvinceView
{
public:
  static constexpr int ROWS = 4;

  CBuildMercView(CFixedWindow* window, CProvinceView* owner);
  ~CBuildMercView() override;

  // The window; the rows filled when a province is set.
  void Show() override;
  void SetProvince(CProvince* province, CFixedWindow* panelWindow) override;
  void Update() override;
  CToolTip GetToolTip(CGuiObject* widget) override;

  void Back();
  // A banner's click: the hire of the offer whose banner is under the mouse.
  void RecruitMerc();

  CFixedWindow* GetRow(int index) const;
  // The types of the rows shown with an offer, in row order.
  std::vector<CSubUnitDefinition const*> const& GetOfferedTypes() const { return m_Offered; }

private:
  void UpdateMercs();
  // Whether the row may qualify in the province at all: controlled by the player, a city, in
  // reach of the capital or the home area.
  bool Offers(CCountry& player) const;

  CButtonObserverGlue<CBuildMercView> m_BackGlue;
  CButtonObserverGlue<CBuildMercView> m_RecruitGlue;
  std::vector<CFixedWindow*> m_Rows;  // attached to the page's window
  std::vector<CSubUnitDefinition const*> m_Offered;
};
