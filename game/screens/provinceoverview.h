#pragma once
// The province panel's first page, on "province_info_window": the province's numbers, its
// religion and trade-good icons, a row of core shields and a row of timed-modifier icons, the
// siege and occupation marks, the centre-of-trade button, the build buttons and the missionary
// box. Its own orders, a missionary and moving the capital, go through a confirmation.

#include <vector>

#include "engine/foundation/string.h"
#include "engine/gui/buttonobserver.h"
#include "game/country/countrytag.h"
#include "game/screens/subprovinceview.h"

class CQRIcon;
class TButton;
class CTimedModifier;

class CProvinceOverview : public CSubProvinceView
{
public:
  CProvinceOverview(CProvinceView* view, CFixedWindow* pageWindow);
  ~CProvinceOverview() override;

  void Show() override;
  void Hide() override;
  void SetProvince(CProvince* province, CFixedWindow* panelWindow) override;
  void Update() override;
  CToolTip GetToolTip(CGuiObject* widget) override;

  // The missionary button: a confirmation first, the button off meanwhile.
  void Convert();
  // The missionary was declined.
  void CancelConvert();
  // The panel's move-capital button: a confirmation first.
  void MoveCapital();
  void UpdateReligion();
  void UpdateResourceA();

  std::vector<CQRIcon*> const& GetCoreShields() const { return m_CoreShields; }
  std::vector<CQRIcon*> const& GetModifierIcons() const { return m_ModifierIcons; }
  int GetShownCitySize() const { return m_nShownCitySize; }
  CString const& GetShownOccupier() const { return m_ShownOccupier; }

private:
  void SetText(char const* box, CString const& text) const;
  void ShowWidget(char const* name, bool shown) const;
  TButton* Button(char const* name) const;
  bool RowsStale() const;
  void RebuildRows();
  void ClearRows();
  void HideOwnerlessWidgets() const;
  // The first reason the player may not found or dissolve a centre here, or the offer.
  CString CreateCotReason() const;
  CString DestroyCotReason() const;
  CToolTip CoreTip(CGuiObject* widget) const;
  CToolTip ModifierTip(CGuiObject* widget) const;

  CButtonObserverGlue<CProvinceOverview> m_MissionaryGlue;
  CButtonObserverGlue<CProvinceOverview> m_CapitalGlue;
  std::vector<CQRIcon*> m_CoreShields;          // the page window's
  std::vector<CCountryTag> m_ShownCores;
  int m_nShownCitySize = 0;
  CString m_ShownOccupier;
  std::vector<CTimedModifier*> m_ShownModifiers;  // the province's
  std::vector<CQRIcon*> m_ModifierIcons;          // the page window's
  CFixedWindow* m_pPanelWindow = nullptr;
  TButton* m_pCapitalButton = nullptr;          // where the capital glue hangs
};
