#pragma once
// The country screen's military page: per unit category the preferred type and the number of
// regiments or ships the country has of it; the land and naval totals, force limits, morale and
// maintenance; and the two maintenance sliders, committed as one order whenever the page is
// left. A land category's button opens the list of the types of that category the country may
// use; a row posts the change of the preferred type, and the page leaves the list on the first
// frame after that order has run.

#include <array>

#include "engine/foundation/fixedpoint.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"
#include "game/screens/countryview.h"

class CCountry;
class CFixedWindow;
class CSubUnitDefinition;

// One row of the type list: the type's name and its six ratings.
class CSelectNewUnitType : public CStandardlistboxItem
{
public:
  CSelectNewUnitType(CInGameIdler& idler, CSubUnitDefinition const* type);
  ~CSelectNewUnitType() override;

  // Posts the change of the player's preferred type of the type's category.
  virtual void Select() override;
  // Whether the widget is the row's "name" or one of its six rating icons.
  bool HasGuiObject(CGuiObject* widget) const;
  CToolTip GetToolTip(CGuiObject* widget) const;
  CSubUnitDefinition const* GetType() const { return m_pType; }

private:
  CButtonObserverGlue<CSelectNewUnitType> m_SelectGlue;
  CSubUnitDefinition const* m_pType;  // the rules'
  CInGameIdler& m_Idler;
};

class CMilitaryView : public CCountryView
{
public:
  CMilitaryView(CString windowName, CInGameIdler& idler);
  ~CMilitaryView() override;

  void Show() override;
  void Hide() override;
  // Posts both slider positions (nothing when the page was never shown: the sliders would still
  // hold the layout's values).
  void AtClose() override;
  void Update() override;
  CToolTip GetToolTip(CGuiObject* widget) override;
  CString GetName() const override { return CString("MILITARY"); }

  // A land category's button: lists that category's types in place of the page.
  void UnitChange();
  void BackFromUnitChange();

  CFixedWindow* GetSelectWindow() const { return m_pSelect; }
  // A scrollbar value (the position in hundredths) as the position it commits, to thousandths.
  static CFixedPoint Position(float value);
  // The morale icon's frame: 0.85 of the morale, whole, at most 6.
  static int MoraleFrame(CFixedPoint morale);

private:
  CCountry* Player() const;
  CFixedPoint SliderPosition(char const* slider) const;
  CToolTip TypeButtonTip(int category) const;
  CToolTip MaintenanceTip(bool land) const;

  CFixedWindow* m_pSelect = nullptr;  // the interface's
  CButtonObserverGlue<CMilitaryView> m_ChangeGlue;
  CButtonObserverGlue<CMilitaryView> m_BackGlue;
  std::array<CSubUnitDefinition const*, 7> m_Preferred{};
  bool m_bShown = false;
};
