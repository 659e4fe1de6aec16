// The running game's top bar, filled every frame from the player's country, and the tooltip the
// idler shows this frame: the province view's, a widget's or the map's under the mouse.
#include "engine/frame/mouse.h"
#include "engine/graphics/displaywindow.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/textbox.h"
#include "game/country/country.h"
#include "game/country/envoy.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/panelrules.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/screens/provinceview.h"
#include "game/screens/qrviconblink.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/map/provincetemplate.h"

namespace
{
constexpr char const* DATE_FORMAT = "dw w d , w mw w y";
// The top bar's values in their order: stability, then the envoys by type.
struct SEnvoyLine
{
  EnvoyType type;
  char const* text;
  char const* icon;
};
// The row order does not decide where a value is remembered, as that slot comes from the type. The
// array is sized by ENVOY_TYPE_COUNT, so a new envoy type without a row here would leave null
// names.
SEnvoyLine const ENVOYS[ENVOY_TYPE_COUNT] = {
    {ENVOY_COLONIST, "text_settlers", "icon_settler"},   {ENVOY_MERCHANT, "text_merchants", "icon_merchant"},
    {ENVOY_MISSIONARY, "text_missionaries", "icon_missionary"}, {ENVOY_SPY, "text_spies", "icon_spy"},
    {ENVOY_DIPLOMAT, "text_diplomats", "icon_diplomat"},
};
// The map's tooltip stands this far left of and above the minimap.
constexpr int MAP_TOOLTIP_LEFT = 60;
constexpr int MAP_TOOLTIP_UP = 20;
// Tutorial chapters without map tooltips.
constexpr int FIRST_QUIET_CHAPTER = 1;
constexpr int LAST_QUIET_CHAPTER = 5;
constexpr int MIN_STARS = 0;
constexpr int MAX_STARS = 6;
constexpr int STAR_OFFSET = 3;

// A text box missing from the window's layout is skipped without an error, so the other values are
// still filled in.
void SetText(CFixedWindow* window, char const* name, CString const& text)
{
  if (CTextBox* box = window->GetTextBox(CString(name)))
    box->ChangeString(text);
}
} // namespace

// Shifts the rating down by 3 and clamps it to 0 to 6: a rating of 5 gives 2 stars, 1 gives 0 and
// 12 gives 6.
int CInGameIdler::GetStars(int rating)
{
  int const stars = rating - STAR_OFFSET;
  return stars < MIN_STARS ? MIN_STARS : stars > MAX_STARS ? MAX_STARS : stars;
}

// Does nothing until the panels, the bar and a valid player country all exist. The remembered
// values then stay as they were, so the next full pass compares against the last one that ran.
void CInGameIdler::UpdateTopText()
{
  SInGamePanels* panels = m_pPanels.get();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const player = GetPlayer();
  CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
  if (panels == nullptr || m_pTopBar == nullptr || country == nullptr)
    return;
  CQRVDate const& date = state.GetDate();
  // The date text is rebuilt only when the day differs from the one shown. The other texts are
  // written on every pass.
  if (date.GetJulianDay() != panels->shownDay)
  {
    SetText(m_pTopBar, "DateText",
            date.GetString(CString(DATE_FORMAT), CSettings::AccessInstance()->GetTextFormatCondition()));
    panels->shownDay = date.GetJulianDay();
  }
  SetText(m_pTopBar, "PlayerNationText", player.GetName());
  if (TButton* shield = m_pTopBar->GetButton(CString("player_shield")))
    shield->SetCustomValue(player.GetIndex());
  SetText(m_pTopBar, "text_gold", CString(country->GetTreasury().GetTruncated()));
  SetText(m_pTopBar, "text_manpower", CRegiment::GetVisualStrength(country->GetManpower()));

  // An icon blinks when its value changed since the last pass (not at the first).
  auto follow = [this, panels](size_t slot, int value, char const* icon) {
    // A reference, so the assignment at the end of the lambda updates the stored slot for the next
    // pass.
    int& previous = panels->previousTopValues[slot];
    if (panels->previousTopValuesValid && previous != value)
    {
      AddUpdateable(new CQRIconBlink(m_pTopBar->GetIcon(CString(icon))));
      Trace("blink %s", icon);
    }
    previous = value;
  };
  // Blinking follows the truncated value, the one on show: a move from 1.2 to 1.8 does not blink,
  // one from 1.8 to 2.0 does.
  int const stability = country->GetStability().GetTruncated();
  SetText(m_pTopBar, "text_stability", StabilityText(stability));
  follow(0, stability, "icon_stability");
  for (SEnvoyLine const& line : ENVOYS)
  {
    int const count = country->GetAmountOfEnvoys(line.type).GetTruncated();
    SetText(m_pTopBar, line.text, EnvoyText(line.type, count));
    // Slot 0 belongs to stability, so each envoy type sits one place further on. The array of
    // remembered values must hold one more entry than there are envoy types.
    size_t const slot = static_cast<size_t>(line.type) + 1;
    // The ledger's trade figures follow the merchants, from the first pass on.
    if (line.type == ENVOY_MERCHANT && panels->previousTopValues[slot] != count && panels->ledger != nullptr)
      panels->ledger->Update();
    // Must come after the ledger test, because follow overwrites the remembered count and the
    // merchants would then never seem to have changed.
    follow(slot, count, line.icon);
  }
  if (CQRIcon* speed = m_pTopBar->GetIcon(CString("speed_indicator")))
    speed->SetFrame(SpeedIndicatorFrame(m_bPaused, state.GetGamespeed()));
  // Set only after every slot has been filled. Set any earlier, the first pass would compare
  // against values never shown and could make icons blink.
  panels->previousTopValuesValid = true;
}

// Refreshes the tooltip owners before choosing, so the choice works on this frame's state.
CToolTip CInGameIdler::GetCurrentTooltip()
{
  RefreshTooltipOwners();
  CToolTip const tooltip = ChooseTooltip();
  // The trace names each new tooltip once.
  if (m_pPanels != nullptr && tooltip.m_Instant != m_pPanels->tracedTooltip)
  {
    m_pPanels->tracedTooltip = tooltip.m_Instant;
    Trace("tooltip %s", tooltip.m_Instant.GetCharPtr());
  }
  return tooltip;
}

// The first match wins: the province view, then another widget under the mouse, then the map. A
// widget that gives an empty tooltip still ends the search, so the map does not show through the
// interface.
CToolTip CInGameIdler::ChooseTooltip()
{
  CToolTip tooltip;
  SInGamePanels* panels = m_pPanels.get();
  CProvinceView const* view = panels != nullptr ? panels->provinceView.get() : nullptr;
  auto placeOnProvinceView = [view](CToolTip& tip) {
    // The view is dereferenced without a test, so both callers check it for null first. The
    // tooltip is placed at half the window's size from its left edge and level with its top: x 100
    // and size 400 give 300.
    CVector2<short> const at = view->GetMainWindowPosition();
    tip.m_nX = static_cast<int16_t>(at.x + view->GetMainWindowPositionSize() / 2);
    tip.m_nY = at.y;
  };
  if (CGuiObject* under = GetGui().GetObjectUnderMouse())
  {
    if (view != nullptr && view->IsMouseOver())
    {
      tooltip = view->GetToolTip();
      placeOnProvinceView(tooltip);
      return tooltip;
    }
    return GetInterfaceToolTip(under);
  }
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Tested only after the interface, so widgets keep their tooltips in chapters 1 to 5 and only
  // the map falls silent.
  int const chapter = state.GetTutorialChapter();
  if (chapter >= FIRST_QUIET_CHAPTER && chapter <= LAST_QUIET_CHAPTER)
    return tooltip;
  CQRVGraphicalMap* map = GetGraphicalMap();
  if (map == nullptr || GetMouse() == nullptr)
    return tooltip;
  CPoint<int> const mouse = GetMouse()->GetAbsPos();
  // A pointer that left the game's window is reported outside the map's window, and nothing
  // of the map lies under it.
  if (m_pDisplayWindow != nullptr &&
      (mouse.x < static_cast<int>(m_pDisplayWindow->GetX()) || mouse.y < static_cast<int>(m_pDisplayWindow->GetY()) ||
       mouse.x >= static_cast<int>(m_pDisplayWindow->GetX() + m_pDisplayWindow->GetWidth()) ||
       mouse.y >= static_cast<int>(m_pDisplayWindow->GetY() + m_pDisplayWindow->GetHeight())))
    return tooltip;
  CVector2<float> const point(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
  // Handed to GetSelectable and tested after it. When nothing is found, it separates a point off
  // the map from unknown land, and the two get different texts.
  bool offMap = false;
  CSelectionList const none;
  if (CSelectable* object = map->GetSelectable(point, none, offMap))
  {
    // The object under the mouse may have no province behind it. It is then asked with a null
    // province, so its GetTooltip has to cope with that.
    CProvinceInterface* place = map->MouseOverProvince(point, m_pDisplayWindow, offMap);
    CProvince* province =
        place != nullptr && place->GetTemplate() != nullptr ? state.GetProvince(place->GetTemplate()->GetID()) : nullptr;
    tooltip = object->GetTooltip(province);
  }
  else if (offMap)
  {
    tooltip.m_Instant = PanelText("PTI");
    tooltip.m_Delayed = PanelText("PTI_DESC");
  }
  else
    tooltip.m_Instant = PanelText("TERRA_INCOGNITA");
  // Reached only by map tooltips; those of widgets and the province view returned earlier with
  // their own flags and position.
  tooltip.m_nFlags = 0;
  // An open province view takes the map's tooltip even though the mouse is elsewhere. Otherwise it
  // goes by the minimap: a minimap at 900, 700 puts it at 840, 680. With neither, the position
  // stays as it was.
  if (view != nullptr && view->IsShown())
    placeOnProvinceView(tooltip);
  else if (m_pMinimap != nullptr)
  {
    CVector2<short> const at = m_pMinimap->GetPositionAtScreen();
    tooltip.m_nX = static_cast<int16_t>(at.x - MAP_TOOLTIP_LEFT);
    tooltip.m_nY = static_cast<int16_t>(at.y - MAP_TOOLTIP_UP);
  }
  return tooltip;
}
