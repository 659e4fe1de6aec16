/*
 * Draws the curves of a ledger graph as line objects over its background window and lets the
 * player hide or show them by check boxes in the legend. The constructor fills the axis labels,
 * copies a legend entry per curve and creates the curve lines inactive; Show activates them. A box
 * change gathers the visible names anew and rebuilds the curve lines from the data. Update puts
 * the legend samples in place once the labels have screen positions. KillObject takes everything
 * down through Clear, except the mouse area, which the destructor frees.
 */
#include "game/screens/ledgergraph.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/graphics.h"
#include "engine/graphics/lineobject.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/graphledgerdata.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "game/screens/statisticsledger.h"

namespace
{
// The box names stand in the order in which the label texts are added to the data: times from
// early to late, values from high to low.
char const* const kTimeLabels[] = {"horizontal_2", "horizontal_3", "horizontal_4", "horizontal_5"};
char const* const kValueLabels[] = {"vertical_1", "vertical_2", "vertical_3", "vertical_4"};
constexpr int kBandHeight = 400;
constexpr int kSampleLength = 30, kSampleGap = 5;
}  // namespace

// Data, ledger and background are borrowed pointers and have to stay valid while the graph can
// still redraw or clear itself. Both handlers given to the glue are CheckBoxChange, which can
// serve either direction because it reads the state of the boxes itself.
CGraphLedgerGraphics::CGraphLedgerGraphics(CGraphLedgerData* data, CGui& gui, CGraphics& graphics, CVector2<int> size,
                                           CVector2<int> origin, CFixedWindow* background, CStatisticsLedger* ledger)
  : CGuiObject(nullptr, &gui),
    m_Glue(*this, nullptr, &CGraphLedgerGraphics::CheckBoxChange, &CGraphLedgerGraphics::CheckBoxChange, nullptr),
    m_pBackground(background), m_Gui(gui), m_pData(data), m_Graphics(graphics), m_Size(size), m_Origin(origin),
    m_pLedger(ledger)
{
  // The mouse area over the band (a plain 2D object is picked at its translation, which MoveTo
  // gives as the position less half the screen).
  CPoint<int> const screen = graphics.GetResolution();
  m_pArea = new C2dObject(CVector2<unsigned short>(static_cast<unsigned short>(screen.x),
                                                   static_cast<unsigned short>(screen.y)));
  graphics.AppendToOrigo(m_pArea);
  m_pArea->SetPixelSize(CVector2<short>(static_cast<short>(size.x), static_cast<short>(size.y - 30)));
  CVector2<int> const band = GetBandTopLeft();
  m_pArea->MoveTo(CPoint<int>(band.x + screen.x / 2, band.y + screen.y / 2));

  // The pattern for the legend: its position and size lay out the copies, and it is hidden again
  // once they are made.
  CFixedWindow* entry = background != nullptr ? background->GetSubWindow(CString("graph_entry")) : nullptr;
  if (entry != nullptr)
    entry->Show();
  if (background != nullptr && m_pData != nullptr)
  {
    for (int i = 0; i < 4; ++i)
    {
      // The names cross over: the boxes of the time axis take the data's vertical names, the value
      // boxes its horizontal ones. A box without a text is emptied, so no label of an earlier
      // graph stays.
      if (CInstantTextBox* box = background->GetInstantTextBox(CString(kTimeLabels[i])))
        box->ChangeString(i < m_pData->GetVerticalNames().GetSize() ? m_pData->GetVerticalNames()[i] : CString());
      if (CInstantTextBox* box = background->GetInstantTextBox(CString(kValueLabels[i])))
        box->ChangeString(i < m_pData->GetHorizontalNames().GetSize() ? m_pData->GetHorizontalNames()[i] : CString());
    }
    int column = 0, row = 0;
    for (int i = 0; i < m_pData->GetCurves().GetSize() && entry != nullptr; ++i)
    {
      CGraphLedgerCurve const& curve = m_pData->GetCurves()[i];
      // The copy gets the curve's name as its window name, and Clear later kills it by that name.
      CFixedWindow* legend = background->CreateSubWindow(CString("graph_entry"), curve.GetName());
      if (legend == nullptr)
        break;
      if (CInstantTextBox* label = legend->GetInstantTextBox(CString("legend_label")))
        label->ChangeString(curve.GetName());
      // The legend breaks once, at the fifth entry.
      if (i == 4)
      {
        // With entries 150 wide the first four stand at offsets 10, 160, 310 and 460; the fifth
        // starts at 10 again, one entry height lower. Eight curves make two rows of four.
        row += entry->GetSize().y;
        column = 0;
      }
      CVector2<short> const at = entry->GetPosition();
      legend->MoveTo(CVector2<short>(static_cast<short>(at.x + column + 10), static_cast<short>(at.y + row)));
      // The sample has no points yet; Update adds them when the label's place on the screen is
      // known.
      C2dLineObject* sample = graphics.Create2dLineObject(nullptr);
      if (sample != nullptr)
      {
        sample->SetColor(curve.GetColour());
        sample->SetWidth(2.0f);
        sample->Deactivate();
        m_LegendLines.push_back(sample);
      }
      m_VisibleNames.push_back(curve.GetName());
      column += entry->GetSize().x;
      legend->Show();
      if (CCheckBox* box = legend->GetCheckbox(CString("checkbox")))
      {
        // Set down before the glue is attached, so this cannot reach CheckBoxChange while the
        // graph is still being built.
        box->SetDownWithoutNotify();
        box->Attach(&m_Glue);
      }
      m_Entries.push_back(legend);
      m_EntryNames.push_back(curve.GetName());
    }
  }
  m_Graphics.Attach2dCollisionObserver(m_pArea, *this);
  m_pArea->Activate();
  if (entry != nullptr)
    entry->Hide();
  SetVisible(true);
  gui.AppendGuiObject(this);
  // Comes last because it draws only curves whose names were gathered in m_VisibleNames above.
  CreateCurves();
}

CGraphLedgerGraphics::~CGraphLedgerGraphics()
{
  // Deleted without being killed, the interface is deleting every widget: the legend entries
  // and their boxes may be gone already, so only the graph's own objects are freed.
  if (!m_bCleared)
  {
    for (C2dLineObject* line : m_CurveLines)
      m_Graphics.Delete2dObject(line, false);
    for (C2dLineObject* line : m_LegendLines)
      m_Graphics.Delete2dObject(line, false);
    m_Graphics.Detach2dCollisionObserver(m_pArea, *this);
  }
  // The area is deleted on both paths, after its observer was detached either here or in Clear.
  m_Graphics.Delete2dObject(m_pArea, false);
}

// The origin lies at half the layout's height: an origin y of 324 with a height of 380 gives a top
// of 134.
CVector2<int> CGraphLedgerGraphics::GetBandTopLeft() const
{
  return CVector2<int>(m_Origin.x, m_Origin.y - m_Size.y / 2);
}

void CGraphLedgerGraphics::Clear()
{
  if (m_bCleared)
    return;
  // Makes a second call do nothing and tells the destructor that only the area is left to free.
  m_bCleared = true;
  for (C2dLineObject* line : m_CurveLines)
    m_Graphics.Delete2dObject(line, false);
  for (C2dLineObject* line : m_LegendLines)
    m_Graphics.Delete2dObject(line, false);
  m_CurveLines.clear();
  m_LegendLines.clear();
  for (size_t i = 0; i < m_Entries.size(); ++i)
  {
    // The glue is a member of this object, so no box may keep hold of it after the clear.
    if (CCheckBox* box = m_Entries[i]->GetCheckbox(CString("checkbox")))
      box->Detach(&m_Glue);
    if (m_pBackground != nullptr)
      m_pBackground->KillFixedWindow(m_EntryNames[i]);
  }
  m_Entries.clear();
  m_EntryNames.clear();
  m_Graphics.Detach2dCollisionObserver(m_pArea, *this);
  m_pArea->DetachFromAll();
}

// Runs while the legend windows still exist, which is why Clear may reach into them here.
void CGraphLedgerGraphics::KillObject()
{
  CGuiObject::KillObject();
  SetVisible(false);
  Clear();
}

void CGraphLedgerGraphics::CreateCurves()
{
  // Starts from nothing each time. The new lines are left inactive, so a caller that wants them
  // seen has to call Show afterwards.
  for (C2dLineObject* line : m_CurveLines)
    m_Graphics.Delete2dObject(line, false);
  m_CurveLines.clear();
  if (m_pData == nullptr)
    return;
  for (CGraphLedgerCurve const& curve : m_pData->GetCurves())
  {
    if (std::find(m_VisibleNames.begin(), m_VisibleNames.end(), curve.GetName()) == m_VisibleNames.end())
      continue;
    C2dLineObject* line = m_Graphics.Create2dLineObject(nullptr);
    if (line == nullptr)
      continue;
    // The curve's points count from the top-left of the band, so (0, 0) lands on GetBandTopLeft.
    for (CPoint<int> const& point : curve.GetScreenPoints())
      line->AddPoint(m_Origin.x + point.x, m_Origin.y + point.y - m_Size.y / 2);
    line->SetWidth(2.0f);
    line->SetColor(curve.GetColour());
    line->Deactivate();
    m_CurveLines.push_back(line);
  }
}

void CGraphLedgerGraphics::CheckBoxChange()
{
  // The old names serve only to trace the boxes that changed; the new list is read from the boxes.
  std::vector<CString> const before = m_VisibleNames;
  m_VisibleNames.clear();
  for (size_t i = 0; i < m_Entries.size(); ++i)
    if (CCheckBox* box = m_Entries[i]->GetCheckbox(CString("checkbox")); box != nullptr && box->IsDown())
      m_VisibleNames.push_back(m_EntryNames[i]);
  if (m_pLedger != nullptr)
    for (CString const& name : m_EntryNames)
    {
      bool const was = std::find(before.begin(), before.end(), name) != before.end();
      bool const is = std::find(m_VisibleNames.begin(), m_VisibleNames.end(), name) != m_VisibleNames.end();
      if (was != is)
        m_pLedger->Trace("ledger legend %d %s", is ? 1 : 0, name.GetCharPtr());
    }
  CreateCurves();
  Show();
}

void CGraphLedgerGraphics::Show()
{
  SetVisible(true);
  for (C2dLineObject* line : m_CurveLines)
  {
    line->Activate();
    m_Graphics.Move2dObjectToFront(line, nullptr);
  }
  for (C2dLineObject* line : m_LegendLines)
  {
    line->Activate();
    m_Graphics.Move2dObjectToFront(line, nullptr);
  }
  // The keys go last, so that they lie above the lines just brought to the front.
  if (m_pLedger != nullptr)
    m_pLedger->MoveKeysToFront();
}

void CGraphLedgerGraphics::Update(CMouse*)
{
  // The entries' places on the screen are known once a whole frame that holds them was drawn.
  if (m_bPlaced || ++m_nUpdates < 2)
    return;
  // The first call only raises the counter to 1; the second places the samples, and from then on
  // the flag ends each call at once.
  m_bPlaced = true;
  for (size_t i = 0; i < m_Entries.size() && i < m_LegendLines.size(); ++i)
    if (CInstantTextBox* label = m_Entries[i]->GetInstantTextBox(CString("legend_label")))
    {
      CVector2<short> const at = label->GetPositionAtScreen();
      // A label at (100, 50) with a height of 20 gets a sample from (65, 60) to (95, 60): 30 long,
      // ending 5 before the text.
      int const y = at.y + label->GetMaxHeight() / 2;
      m_LegendLines[i]->RemovePoints();
      m_LegendLines[i]->AddPoint(at.x - kSampleGap - kSampleLength, y);
      m_LegendLines[i]->AddPoint(at.x - kSampleGap, y);
    }
  if (m_pLedger == nullptr || !m_pLedger->WritesPositions())
    return;
  CVector2<int> const band = GetBandTopLeft();
  std::printf("ledger: graph %d %d %d %d\n", band.x, band.y, m_Size.x, kBandHeight);
  for (size_t i = 0; i < m_Entries.size(); ++i)
    if (CCheckBox* box = m_Entries[i]->GetCheckbox(CString("checkbox")))
    {
      CVector2<short> const at = box->GetPositionAtScreen(), size = box->GetSize();
      std::printf("ledger: legend %d %d %d %d %s\n", at.x, at.y, size.x, size.y, m_EntryNames[i].GetCharPtr());
    }
  std::fflush(stdout);
}
