/*
 * Makes the widget for a scroll-bar, slider-group or "resize..." window record and reports its
 * state as text lines. Making a widget also enters it in one of two lists that last until the
 * program ends. A later pass over those lists builds a line for each live entry and prints it only
 * when it differs from the entry's last one.
 */
#include "tools/widgetgallery/galleryscrollbars.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/gui/buttondrag.h"
#include "engine/gui/gui.h"
#include "engine/gui/radioscrollbargroup.h"
#include "engine/gui/resizeablewindow.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/scrollbartype.h"
#include "engine/gui/windowtype.h"
#include "tools/widgetgallery/galleryidler.h"

namespace
{
struct SWatchedBar
{
  CGui* gui;
  CScrollbar* bar;
  std::string shown;  // the line last printed
};
struct SWatchedWindow
{
  CGui* gui;
  CResizeableWindow* window;
  std::string shown;
};
std::vector<SWatchedBar>& Bars()
{
  static std::vector<SWatchedBar> bars;
  return bars;
}
std::vector<SWatchedWindow>& ResizeableWindows()
{
  static std::vector<SWatchedWindow> windows;
  return windows;
}

// "%g" keeps six significant digits and drops trailing zeros: 3.0 gives "3", 0.25 gives "0.25". A
// change beyond the sixth digit leaves the text as it was.
std::string Number(float value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The empty text differs from any built line, so the first pass prints the bar's starting state.
void Watch(CGui& gui, CScrollbar* bar)
{
  if (bar != nullptr)
    Bars().push_back({&gui, bar, std::string()});
}
} // namespace

CGuiObject* ShowGalleryScrollbars(CGui& gui, CGuiType* type)
{
  if (dynamic_cast<CScrollbarType*>(type) != nullptr)
  {
    CScrollbar* bar = gui.CreateScrollbar(type->GetName());
    Watch(gui, bar);
    return bar;
  }
  if (auto* record = dynamic_cast<CRadioScrollbarGroupType*>(type))
  {
    TRadioScrollBarGroup* group = gui.CreateRadioScrollbarGroup(type->GetName());
    if (group == nullptr)
      return nullptr;
    for (CString const& name : record->GetRadioScrollbars())
      if (auto* bar = dynamic_cast<CScrollbar*>(group->GetScrollbar(name)))
      {
        bar->Show();
        Watch(gui, bar);
      }
    return dynamic_cast<CGuiObject*>(group);
  }
  // rfind from position 0 tests the prefix only: "resize_a" matches, "a_resize" does not. A null
  // type fails every cast and ends at the null return.
  if (dynamic_cast<CWindowType*>(type) != nullptr && type->GetName().GetStdString().rfind("resize", 0) == 0)
  {
    CResizeableWindow* window = gui.CreateResizeableWindow(type->GetName());
    if (window == nullptr)
      return nullptr;
    ResizeableWindows().push_back({&gui, window, std::string()});
    Watch(gui, window->GetHorizontalScrollbar());
    Watch(gui, window->GetVerticalScrollbar());
    return window;
  }
  return nullptr;
}

void WatchGalleryScrollbars()
{
  for (SWatchedBar& watched : Bars())
  {
    // Asked before the pointer is used, since the list keeps entries whose widget is gone.
    if (!watched.gui->IsValid(watched.bar))
      continue;
    // The slider's x is part of the compared text, so a moved slider prints even at an unchanged
    // value.
    std::string const now = "scroll " + watched.bar->GetName().GetStdString() + " value " +
                            Number(watched.bar->GetValue()) + " slider " +
                            std::to_string(watched.bar->GetSliderButton()->GetPositionAtScreen().x);
    if (now != watched.shown)
      GalleryLine(now);
    watched.shown = now;
  }
  for (SWatchedWindow& watched : ResizeableWindows())
  {
    if (!watched.gui->IsValid(watched.window))
      continue;
    CVector2<short> const size = watched.window->GetSize();
    std::string const now = "resize " + watched.window->GetName().GetStdString() + " size " + std::to_string(size.x) +
                            " " + std::to_string(size.y);
    if (now != watched.shown)
      GalleryLine(now);
    watched.shown = now;
  }
}
