// The running game's map input: the frame's key and mouse events that no widget took select
// units, start and end the drag box, open the province menu, give orders, set the speed, recall
// unit groups and zoom; and the cursor tells what a click would do.
#include <cmath>

#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/gui/fixedwindow.h"
#include "game/ingame/qrvgui.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/ingame/consolewindow.h"
#include "game/ingame/ingameidler.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"
#include "game/state/ingamempcommands.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/qrvcamera.h"

namespace
{
constexpr int KEY_F11 = 122;
constexpr int KEY_CONSOLE = CConsoleWindow::TOGGLE_CHARACTER;
constexpr int KEY_TAB = 9;

// Null while the player's tag names no country, so callers have to test the result.
CCountry* PlayerCountry()
{
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

// Compares the indices alone; two null tags therefore count as the same country.
bool SameCountry(CCountryTag const& a, CCountryTag const& b)
{
  return a.GetIndex() == b.GetIndex();
}

// Reads the relation from the player's side. A null player, a tag that is no country or a missing
// relation all count as no access.
bool GivesAccess(CCountry const* player, CCountryTag const& other)
{
  CDiplomacyStatus const* relation = player != nullptr && other.IsCountry() ? player->GetRelation(other) : nullptr;
  return relation != nullptr && relation->HasMilitaryAccess();
}

// A navy in the province of a country that counts the player as an enemy.
bool HoldsHostileNavy(CProvince const* province, CCountryTag const& player)
{
  for (CUnit const* unit : province->GetUnits())
    if (unit != nullptr && unit->IsNavy() && unit->GetCountry().IsCountry())
      if (CCountry const* owner = unit->GetCountry().GetCountry(); owner != nullptr && owner->IsEnemy(player))
        return true;
  return false;
}
} // namespace

// Looks through the queued keys for those that act whatever else is open. It marks the event as
// taken but leaves it in the queue, so later readers must ask IsTaken themselves.
void CInGameIdler::PreviewInput()
{
  for (auto it = m_InputQueue.GetHead(); it.IsValid(); ++it)
  {
    if (it->GetType() != CInputEvent::KEY_EVENT)
      continue;
    CKeyEvent const& key = it->GetKeyEvent();
    // F11 asks for a screenshot of the next frame.
    if (!key.IsCharMsg() && key.GetKey() == KEY_F11)
    {
      it->Take();
      m_bScreenshotRequested = true;
    }
  }
}

// Walks the queue once, in order. A mouse event ends with its own continue, so the key part below
// sees key events only. Clicks use the pointer's position at the time of this call, not one stored
// in the event.
void CInGameIdler::HandleMapInput()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CMouse* mouse = GetMouse();
  CKeyBoard* keyboard = GetKeyBoard();
  CQRVGraphicalMap* map = GetGraphicalMap();
  bool const shift = keyboard != nullptr && keyboard->IsShiftDown();
  CKeyEvent previousKey;
  for (auto it = m_InputQueue.GetHead(); it.IsValid(); ++it)
  {
    CInputEvent& event = *it;
    // Stands ahead of the menu, repeat and chat checks, so none of them holds the pause key back.
    if (event.GetType() == CInputEvent::KEY_EVENT && event.GetKeyEvent().IsPause())
      PauseGameSpeed();
    CPoint<int> const at = mouse != nullptr ? mouse->GetAbsPos() : CPoint<int>(0, 0);
    CVector2<float> const point(static_cast<float>(at.x), static_cast<float>(at.y));
    if (event.GetType() == CInputEvent::MOUSE_EVENT)
    {
      // The open in-game menu takes every click, over it or not: none reaches the map.
      if (m_pMenu != nullptr && m_pMenu->IsVisible())
        continue;
      CInputEvent::EMouseButton const button = event.GetMouseButton();
      if (event.GetMouseType() == CInputEvent::MOUSE_DOWN && button == CInputEvent::MOUSE_LEFT)
      {
        // The drag starts on every left press that gets here; whether it was a box or a plain
        // click is decided at the release. m_bLeftPressed remembers the press, so a left release
        // without one does nothing.
        StartDrag(GetMouseMapPoint());
        m_bLeftPressed = true;
      }
      else if (event.GetMouseType() == CInputEvent::MOUSE_UP)
      {
        bool handledLeft = false;
        // The province menu is for a player with nothing in hand: no left press under way, no unit
        // views and an empty selection.
        if (button == CInputEvent::MOUSE_RIGHT && !m_bLeftPressed && !HasUnitViews() && GetSelection().IsEmpty() &&
            map != nullptr)
        {
          bool offMap = false;
          OpenRightClickMenu(map->MouseOverProvince(point, m_pDisplayWindow, offMap), at);
        }
        else if (button == CInputEvent::MOUSE_LEFT && m_bLeftPressed)
        {
          handledLeft = true;
          // Any left release that completes a press closes the province menu, and the remembered
          // province goes with it.
          if (m_pRightClickMenu != nullptr)
            m_pRightClickMenu->Hide();
          m_pRightClickProvince = nullptr;
          m_bLeftPressed = false;
          // IsTrulyDragBoxing has to be asked before m_bDragging is cleared in either branch,
          // since the drag is over from then on.
          if (IsTrulyDragBoxing())
          {
            m_bDragging = false;
            SelectInBox(GetMouseMapPoint(), shift);
          }
          else
          {
            m_bDragging = false;
            bool offMap = false;
            CSelectable* under = map != nullptr ? map->GetSelectable(point, GetSelection(), offMap) : nullptr;
            SelectByClick(under, shift);
          }
        }
        // A right release sends the selection to the province under the pointer. The map yields an
        // interface object, so the province itself is fetched from the game state by its
        // template's id; a point without a province or template gives no order.
        if (!handledLeft && button == CInputEvent::MOUSE_RIGHT && map != nullptr)
        {
          bool offMap = false;
          if (CProvinceInterface* province = map->MouseOverProvince(point, m_pDisplayWindow, offMap))
            if (province->GetTemplate() != nullptr)
              GetSelection().PerformAction(state.GetProvince(province->GetTemplate()->GetID()), shift);
        }
      }
      // Tested apart from the press and release chain, because the wheel is told by its button. A
      // widget that took the event keeps the map from zooming.
      if (button == CInputEvent::MOUSE_WHEEL && !event.IsTaken())
        m_pCamera->UpdateZoom();
      continue;
    }
    CKeyEvent const& key = event.GetKeyEvent();
    if (key.IsEmpty())
      continue;
    // A press that brings its key-down and its character with the same code acts once.
    bool const repeat = key.IsCharMsg() && previousKey.GetMessage() == CKeyEvent::KEY_DOWN_MESSAGE &&
                        previousKey.GetKey() == key.GetKey();
    // Remembered even when the event is dropped as a repeat. For the key "1" the key-down and the
    // character both carry 49, so the character is dropped; for the letter a they are 65 and 97,
    // so both pass.
    previousKey = key;
    if (repeat)
      continue;
    int const code = key.GetKey() & 0xff;
    // The chat's line takes the keys while it is open; Tab closes it.
    if (IsChatOpen() && code != KEY_TAB)
      continue;
    // In a network game only the host sets the speed; without a session nobody does.
    bool const mayChangeSpeed = !IsMultiplayer() || (GetSession() != nullptr && GetSession()->IsHost());
    // "+" and "-" by their characters only: the key-down codes of Insert (45) and of other
    // keys share those numbers.
    if (code == '+' && key.IsCharMsg() && mayChangeSpeed)
      IncreaseGameSpeed();
    else if (code == '-' && key.IsCharMsg() && mayChangeSpeed)
      DecreaseGameSpeed();
    else if (code >= '0' && code <= '9')
      PerformGroupAction(code - '0');
    else if (code == KEY_CONSOLE)
      ToggleConsole();
    else if (code == KEY_TAB && !key.IsCharMsg())
      ToggleChat();
    else if (key.IsHome())
      HomeButton();
    // Outside the chain above, so that Escape is tested whatever the code matched. If a widget
    // took it, the selection stays.
    if (!event.IsTaken() && key.IsEscape())
      DeselectAll();
  }
  // Cleared on every call; ChooseCursor sets it again while exactly one province is selected.
  if (map != nullptr)
    map->SetSelectedProvince(0);
}

// With shift the click adds or removes one object and leaves the rest selected. Without it, or
// with shift over nothing, the click replaces the selection, and over nothing it just clears it.
void CInGameIdler::SelectByClick(CSelectable* under, bool shift)
{
  CSelectionList& selection = GetSelection();
  if (shift && under != nullptr)
  {
    if (selection.Contains(under))
      Deselect(under);
    else if (selection.CanSelect(under))
    {
      Select(under);
      m_nLastGroup = -1;
    }
    else if (selection.IsEmpty())
      ClearSelection();
    return;
  }
  // The windows closing with the old selection see what the click selects.
  m_pNewSelection = under;
  ClearSelection();
  if (under != nullptr && selection.CanSelect(under))
  {
    Select(under);
    m_nLastGroup = -1;
  }
  // Valid only during the change above; left set, it would make a later closing window see an old
  // choice.
  m_pNewSelection = nullptr;
}

// The rules run in order and the first that fits decides. Only the first object of the selection
// is judged, so it speaks for a whole group.
CMouse::MOUSE_CURSOR CInGameIdler::ChooseCursor(CSelectable* hovered, bool overWidget)
{
  // 1-2.
  if (IsTrulyDragBoxing())
    return CMouse::CURSOR_DRAGSELECT;
  CSelectionList& selection = GetSelection();
  // The empty test must come before the head of the list is read below.
  if (selection.IsEmpty() || m_bDragging)
    return CMouse::CURSOR_NORMAL;
  CSelectable* first = *selection.GetHead();
  int const kind = first->GetType();
  // 3.
  if (kind >= CSelectable::SELECTABLE_PROVINCE && kind <= CSelectable::SELECTABLE_CONSTRUCTION)
  {
    // A side effect besides the cursor: the map is told which single province is selected.
    if (kind == CSelectable::SELECTABLE_PROVINCE && selection.GetSize() == 1 && first->IsSelected())
      if (CQRVGraphicalMap* map = GetGraphicalMap())
        map->SetSelectedProvince(static_cast<CProvince*>(first)->GetID());
    return CMouse::CURSOR_NORMAL;
  }
  // 4-5.
  if (overWidget)
    return CMouse::CURSOR_SELECTED;
  if (hovered == nullptr)
    return kind > CSelectable::SELECTABLE_NAVY ? CMouse::CURSOR_NORMAL : CMouse::CURSOR_SELECTED;
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry* country = PlayerCountry();
  // Holds because UpdateHoverCursor looks for a hovered object only when the first selected kind
  // is at most SELECTABLE_NAVY.
  CUnit* firstUnit = static_cast<CUnit*>(first);
  bool const navies = kind == CSelectable::SELECTABLE_NAVY;
  // 6. A unit.
  if (hovered->GetType() == CSelectable::SELECTABLE_ARMY || hovered->GetType() == CSelectable::SELECTABLE_NAVY)
  {
    CUnit const* unit = static_cast<CUnit const*>(hovered);
    if (SameCountry(unit->GetCountry(), player))
      return CMouse::CURSOR_SELECTED;
    // Fleets attack fleets and armies attack armies. A fleet over an enemy army, or an army over
    // an enemy fleet, shows no move.
    if (country != nullptr && country->IsEnemy(unit->GetCountry()))
      return (navies && unit->IsNavy()) || (!navies && unit->IsArmy()) ? CMouse::CURSOR_ATTACK_MOVE
                                                                      : CMouse::CURSOR_NO_MOVE;
    if (GivesAccess(country, unit->GetCountry()))
      return unit->IsArmy() ? CMouse::CURSOR_FRIENDLY_MOVE : CMouse::CURSOR_NO_MOVE;
    return CMouse::CURSOR_NO_MOVE;
  }
  // 8. Another object.
  if (hovered->GetType() != CSelectable::SELECTABLE_PROVINCE)
    return CMouse::CURSOR_SELECTED;
  // 7. A province.
  CProvince* province = static_cast<CProvince*>(hovered);
  bool const land = province->IsLand();
  if (navies)
  {
    if (land)
    {
      // A fleet enters a land province only through a port, either the player's own or one the
      // first unit can move to.
      if (!province->HasPort())
        return CMouse::CURSOR_NO_MOVE;
      return SameCountry(province->GetOwner(), player) || firstUnit->CanMoveTo(province) ? CMouse::CURSOR_FRIENDLY_MOVE
                                                                                         : CMouse::CURSOR_NO_MOVE;
    }
    // Enemy ships are tested before discovery, so they show an attack even in an undiscovered sea.
    if (HoldsHostileNavy(province, player))
      return CMouse::CURSOR_ATTACK_MOVE;
    return province->IsDiscovered(player) ? CMouse::CURSOR_FRIENDLY_MOVE : CMouse::CURSOR_EXPLORATION;
  }
  // The first army stands at sea: the province needs a port and must be open to the player's
  // country.
  if (firstUnit->GetLocation() != nullptr && !firstUnit->GetLocation()->IsLand())
    return province->HasPort() && country != nullptr && country->HaveAccess(province) ? CMouse::CURSOR_EMBARK
                                                                                      : CMouse::CURSOR_NO_MOVE;
  CCountryTag const owner = province->GetOwner();
  // Own land, enemy land and granted access are settled in this order, before terrain, wider
  // relations and discovery.
  if (SameCountry(owner, player))
    return CMouse::CURSOR_FRIENDLY_MOVE;
  if (country != nullptr && owner.IsCountry() && country->IsEnemy(owner))
    return CMouse::CURSOR_ATTACK_MOVE;
  if (GivesAccess(country, owner))
    return CMouse::CURSOR_FRIENDLY_MOVE;
  if (!land)
  {
    // An army goes to sea only aboard: some fleet of the player in that province must be able to
    // load the first unit.
    for (CUnit const* unit : province->GetUnits())
      if (unit != nullptr && unit->IsNavy() && SameCountry(unit->GetCountry(), player) &&
          unit->GetNavy()->CanLoad(firstUnit))
        return CMouse::CURSOR_EMBARK;
    return CMouse::CURSOR_NO_MOVE;
  }
  CDiplomacyStatus const* relation = country != nullptr && owner.IsCountry() ? country->GetRelation(owner) : nullptr;
  // Any one of these ties with the owner is enough, and so is access granted by the country that
  // controls the province at present.
  if ((relation != nullptr &&
       (relation->HasAlliance() || relation->HasMilitaryAccess() || relation->HasTruce() || relation->HasUnion())) ||
      GivesAccess(country, province->GetController()))
    return CMouse::CURSOR_FRIENDLY_MOVE;
  if (!province->IsDiscovered(player))
    return CMouse::CURSOR_EXPLORATION;
  // Land without an owner is open: the null index or the tag XXX marks it.
  bool const unowned = owner.GetIndex() == 0 || CString(owner.GetTag()) == "XXX";
  return unowned ? CMouse::CURSOR_FRIENDLY_MOVE : CMouse::CURSOR_NO_MOVE;
}

// Finds what lies under the pointer, lets ChooseCursor decide and applies the result.
void CInGameIdler::UpdateHoverCursor()
{
  CMouse* mouse = m_Application.AccessMouse();
  if (mouse == nullptr)
    return;
  CSelectable* hovered = nullptr;
  bool const overWidget = GetGui().GetObjectUnderMouse() != nullptr;
  CSelectionList& selection = GetSelection();
  // The map is searched only when a unit leads the selection and the pointer is over the bare map;
  // in other cases hovered stays null and ChooseCursor needs no more.
  if (!selection.IsEmpty() && !overWidget && !m_bDragging && selection.GetHead().IsValid() &&
      (*selection.GetHead())->GetType() <= CSelectable::SELECTABLE_NAVY)
    if (CQRVGraphicalMap* map = GetGraphicalMap())
    {
      CPoint<int> const at = mouse->GetAbsPos();
      bool offMap = false;
      // An empty selection is passed here, where a click passes the real one, so what is already
      // selected has no say in what is hovered.
      CSelectionList const none;
      hovered = map->GetSelectable(CVector2<float>(static_cast<float>(at.x), static_cast<float>(at.y)), none, offMap);
    }
  CMouse::MOUSE_CURSOR const cursor = ChooseCursor(hovered, overWidget);
  // Set only on a change, which also keeps the trace to one line for each new cursor.
  if (mouse->GetCursor() != cursor)
  {
    mouse->SetCursor(cursor);
    Trace("cursor %d", static_cast<int>(cursor));
  }
}
