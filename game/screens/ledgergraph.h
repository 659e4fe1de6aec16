#pragma once
// The line graph of a ledger page: the curves of its data as polylines in a 640-pixel band
// over the ledger's "graph_background", the eight axis labels of that frame, and a legend
// entry per curve (a copy of the frame's "graph_entry": a colour sample, the name and a check
// box that hides or shows the curve of that name). The band runs from (origin x, origin y −
// height / 2), 640 x 400. Its mouse area lies over the band and takes no event.

#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiobject.h"

class C2dLineObject;
class C2dObject;
class CFixedWindow;
class CGraphLedgerData;
class CGraphics;
class CGui;
class CStatisticsLedger;

class CGraphLedgerGraphics : public CGuiObject
{
public:
  // The data stays the ledger's; size is 640 x 380 as the pages make it.
  CGraphLedgerGraphics(CGraphLedgerData* data, CGui& gui, CGraphics& graphics, CVector2<int> size,
                       CVector2<int> origin, CFixedWindow* background, CStatisticsLedger* ledger);
  ~CGraphLedgerGraphics() override;

  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  bool IsMouseOver(CVector2<float> const&) override { return true; }
  using CGuiObject::IsMouseOver;
  // Once the frame is drawn: the legend samples beside their labels, and the places printed.
  void Update(CMouse* mouse) override;
  void KillObject() override;
  void Show() override;
  // The graph goes when it is killed.
  void Hide() override {}
  CString GetName() const override { return CString(); }
  virtual void InitPostRead() {}

  // The curve lines anew from the data and the visible names.
  void CreateCurves();
  // A legend box went down or up.
  void CheckBoxChange();

  std::vector<C2dLineObject*> const& GetCurveLines() const { return m_CurveLines; }
  std::vector<C2dLineObject*> const& GetLegendLines() const { return m_LegendLines; }
  std::vector<CFixedWindow*> const& GetLegendEntries() const { return m_Entries; }
  std::vector<CString> const& GetVisibleNames() const { return m_VisibleNames; }
  CVector2<int> GetBandTopLeft() const;

private:
  void Clear();

  CCheckBoxObserverGlue<CGraphLedgerGraphics> m_Glue;
  CFixedWindow* m_pBackground;
  CGui& m_Gui;
  CGraphLedgerData* m_pData;
  std::vector<C2dLineObject*> m_CurveLines;
  std::vector<C2dLineObject*> m_LegendLines;
  CGraphics& m_Graphics;
  C2dObject* m_pArea = nullptr;
  CVector2<int> m_Size, m_Origin;
  std::vector<CString> m_VisibleNames;
  std::vector<CFixedWindow*> m_Entries;
  std::vector<CString> m_EntryNames;
  CStatisticsLedger* m_pLedger;
  bool m_bPlaced = false;  // the legend samples stand beside their labels
  int m_nUpdates = 0;
  bool m_bCleared = false;
};
