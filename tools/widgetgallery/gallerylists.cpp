/*
 * Fills list boxes and overlapping elements boxes with rows built from the layout "<box
 * name>_row". A CGalleryRow connects the button in its window to its own selection: a click
 * reaches Clicked through the glue, Select changes the state, and Mark disables or enables the
 * button to match. List boxes are also entered in Lists, which WatchGalleryLists goes through to
 * print a state line when it differs from the last one. Overlapping boxes are reported once, when
 * made.
 */
#include "tools/widgetgallery/gallerylists.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/listboxtype.h"
#include "engine/gui/overlappingelementsbox.h"
#include "engine/gui/overlappingelementsboxtype.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/standardlistbox.h"
#include "tools/widgetgallery/galleryidler.h"

namespace
{
// A row whose button selects it; the selected row's button is disabled.
class CGalleryRow : public CStandardlistboxItem
{
public:
  // Only the click callback is given to the glue; the other notices are left null.
  CGalleryRow(CGui& gui, CString const& layout, int index)
    : CStandardlistboxItem(gui, gui.GetNullGraphicsSet(), layout), m_Gui(gui), m_nIndex(index),
      m_Glue(*this, &CGalleryRow::Clicked, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
  {
    if (CFixedWindow* window = GetWindow())
      for (CGuiObject* child : window->GetChildren())
        if (auto* button = dynamic_cast<CButtonStandard*>(child))
        {
          // The first standard button among the window's direct children becomes the row's button;
          // further ones are not connected.
          m_pButton = button;
          button->Attach(&m_Glue);
          break;
        }
  }
  ~CGalleryRow() override
  {
    // The glue is a member and dies with the row, so a button that lives on must let go of it. The
    // interface may have destroyed the button first, hence the check.
    if (m_pButton != nullptr && m_Gui.IsValid(m_pButton))
      m_pButton->Detach(&m_Glue);
  }
  void Select() override
  {
    Mark(true);
    CStandardlistboxItem::Select();
  }
  // Marks the button just as Select does, so it follows the selection whichever of the two is
  // called.
  void SetSelected(bool selected) override
  {
    Mark(selected);
    CStandardlistboxItem::SetSelected(selected);
  }
  int GetIndex() const { return m_nIndex; }

private:
  void Clicked()
  {
    // A click on a row that is already selected changes nothing.
    if (!IsSelected())
      Select();
  }
  void Mark(bool selected)
  {
    // A row without a button, or whose button is gone, can still be selected; only the marking is
    // skipped.
    if (m_pButton == nullptr || !m_Gui.IsValid(m_pButton))
      return;
    if (selected)
      m_pButton->Disable();
    else
      m_pButton->Enable();
  }

  CGui& m_Gui;
  int m_nIndex;
  CButtonObserverGlue<CGalleryRow> m_Glue;
  CButtonStandard* m_pButton = nullptr;
};

struct SWatchedList
{
  CGui* gui;
  CStandardlistbox* box;
  std::string shown;
};
std::vector<SWatchedList>& Lists()
{
  static std::vector<SWatchedList> lists;
  return lists;
}
} // namespace

CGuiObject* ShowGalleryList(CGui& gui, CGuiType* type, int rows)
{
  auto* record = dynamic_cast<CListboxType*>(type);
  if (record == nullptr)
    return nullptr;
  CStandardlistbox* box = record->InstantiateStandardListbox(gui.GetGraphics(), gui);
  box->SetSingleChoice(true);
  // A list named "names" takes its rows from the layout "names_row".
  CString const layout(std::string(type->GetName().GetStdString() + "_row").c_str());
  for (int i = 0; i < rows; ++i)
    box->Add(new CGalleryRow(gui, layout, i), false);
  // Called once after the loop, when the rows are in; with rows at 0 the box stays empty.
  box->UpdateGraphics();
  // The empty text differs from any state line, so the first watch prints the list's starting
  // state.
  Lists().push_back({&gui, box, std::string()});
  return box;
}

CGuiObject* ShowGalleryOverlap(CGui& gui, CGuiType* type, int rows)
{
  if (dynamic_cast<COverlappingElementsBoxType*>(type) == nullptr)
    return nullptr;
  COverlappingElementsBox* box = gui.CreateOverlappingElementsBox(type->GetName());
  if (box == nullptr)
    return nullptr;
  CString const layout(std::string(type->GetName().GetStdString() + "_row").c_str());
  for (int i = 0; i < rows; ++i)
    box->Add(new CGalleryRow(gui, layout, i), false);
  box->UpdateGraphics();
  GalleryLine("overlap " + type->GetName().GetStdString() + " rows " + std::to_string(rows));
  return box;
}

void WatchGalleryLists()
{
  for (SWatchedList& watched : Lists())
  {
    if (!watched.gui->IsValid(watched.box))
      continue;
    CStandardlistbox* box = watched.box;
    CScrollbar* bar = box->GetScrollbar();
    int selected = -1;
    // The unchecked cast holds because ShowGalleryList puts only CGalleryRow items into these
    // boxes; another item type would break it. With single choice the head is the selected row.
    if (!box->GetSelected().IsEmpty())
      selected = static_cast<CGalleryRow*>(box->GetSelected().GetHeadData())->GetIndex();
    char value[32];
    // %g drops trailing zeros, so 0.5 prints as "0.5" and 0 as "0". A list without a scroll bar
    // prints value 0 and thumb -1.
    std::snprintf(value, sizeof value, "%g", bar != nullptr ? bar->GetValue() : 0.0f);
    int const thumb = bar != nullptr ? bar->GetSliderButton()->GetPositionAtScreen().y : -1;
    std::string const now = "list " + box->GetName().GetStdString() + " value " + value + " selected " +
                            std::to_string(selected) + " thumb " + std::to_string(thumb);
    // The whole line is compared, so a change of value, selection or thumb alone is enough to
    // print it.
    if (now != watched.shown)
      GalleryLine(now);
    watched.shown = now;
  }
}
