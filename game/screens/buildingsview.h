#pragma once
// The province panel's buildings page: one picture button per building of the rules, drawn in
// the owner's graphical culture, each with an overlay telling whether the province has it, the
// country does not know it yet, a work is under way there or it may not be built. The forts
// share one button that offers the next level. A click orders the building, or asks first
// where the building wants a confirmation.

#include <vector>

#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "game/screens/subprovinceview.h"

class CBuilding;
class CButtonStandard;
class CQRIcon;

class CBuildBuildingsView : public CSubProvinceView
{
public:
  CBuildBuildingsView(CFixedWindow* window, CProvinceView* owner);
  ~CBuildBuildingsView() override;

  void Show() override;
  void SetProvince(CProvince* province, CFixedWindow*) override { m_pProvince = province; }
  void Update() override;
  CToolTip GetToolTip(CGuiObject* widget) override;

  // The first button under the mouse orders its building.
  void Build();
  // Orders the building of that index in the current province, through its confirmation when
  // it wants one.
  void Order(int index);

  std::vector<CButtonStandard*> const& GetButtons() const { return m_Buttons; }
  std::vector<CQRIcon*> const& GetOverlays() const { return m_Overlays; }
  // The building a position stands for (from 0): ordinary buildings, the fort button's next
  // level, then the manufactories; null past the end.
  CBuilding* BuildingAt(size_t position) const;

private:
  void Back();
  void Add(CBuilding const* building, char const* name, CPoint<int>& at, CPoint<int> step);
  // The building of the province's last non-military construction, when it is a building.
  CBuilding const* UnderConstruction() const;

  std::vector<CBuilding*> m_Ordinary, m_Forts, m_Manufactories;
  std::vector<CButtonStandard*> m_Buttons;
  std::vector<CQRIcon*> m_Overlays;
  CButtonObserverGlue<CBuildBuildingsView> m_BackGlue;
  CButtonObserverGlue<CBuildBuildingsView> m_BuildGlue;
  int m_nOverlays = 0;
};
