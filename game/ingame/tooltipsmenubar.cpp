// The menu bar's map-mode and zoom buttons and the camera's home and go-to buttons: one fixed
// text each, whatever mode or zoom is on; any other button by its layout record's texts.
#include "game/ingame/tooltips.h"

#include "engine/gui/buttonstandard.h"

namespace tooltips
{
CToolTip KeyOfName(CString const& name, std::initializer_list<SNamedKey> table)
{
  for (SNamedKey const& row : table)
    if (name.GetStdString() == row.name)
      return Keys(row.key);
  return CToolTip();
}

CToolTip MenuBarButton(CString const& name)
{
  // The map modes' keys are the ones their buttons write into the mode's label.
  return KeyOfName(name, {{"mapmode_1", "MAPMODE_TER"},
                          {"mapmode_2", "MAPMODE_POL"},
                          {"mapmode_3", "MAPMODE_REL"},
                          {"mapmode_4", "MAPMODE_EMP"},
                          {"mapmode_5", "MAPMODE_TRA"},
                          {"mapmode_6", "MAPMODE_DIP"},
                          {"zoom_in", "ZOOM_IN"},
                          {"zoom_out", "ZOOM_OUT"}});
}

CToolTip CameraButton(CString const& name)
{
  return KeyOfName(name, {{"button_home", "M_HOME_BUTTON"}, {"button_goto", "M_GOTO_BUTTON"}});
}

CToolTip ButtonRecord(CGuiObject* element)
{
  CToolTip tooltip;
  auto const* button = dynamic_cast<CButtonStandard const*>(element);
  if (button == nullptr || button->GetTooltipBox() != nullptr)
    return tooltip;
  tooltip.m_Instant = button->GetTooltipText();
  tooltip.m_Delayed = button->GetDelayedTooltipText();
  return tooltip;
}
}  // namespace tooltips
