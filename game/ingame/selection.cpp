// The player's selection of map objects in the running game: selecting now or at the next
// frame, the ten unit groups, the drag box and its outline.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/foundation/referenceobject.h"
#include "engine/frame/sound.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/fixedwindow.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/military/organisationorders.h"
#include "game/military/unit.h"
#include "game/screens/reorgpanel.h"
#include "game/screens/unitview.h"
#include "game/ingame/consolewindow.h"
#include "engine/session/session.h"
#include "game/state/gamestate.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxfont/line.h"

namespace
{
// The drag becomes a box once the mouse is this far from its start, in map units.
constexpr float DRAG_THRESHOLD = 1.0f;
// Units this far outside the box are still caught.
constexpr float BOX_MARGIN = 2.0f;

// "unit 75", "province 2" or the kind's number, for the trace.
void Describe(CSelectable const* object, char* text, std::size_t size)
{
  // The type is tested before each cast, since the cast itself checks nothing. Longer text is cut
  // to the given size.
  if (object->GetType() == CSelectable::SELECTABLE_ARMY || object->GetType() == CSelectable::SELECTABLE_NAVY)
    std::snprintf(text, size, "unit %u", static_cast<CUnit const*>(object)->GetID().GetNumber());
  else if (object->GetType() == CSelectable::SELECTABLE_PROVINCE)
    std::snprintf(text, size, "province %d", static_cast<CProvince const*>(object)->GetID());
  else
    std::snprintf(text, size, "object %d", object->GetType());
}

bool InBox(CVector3<float> const& at, float left, float right, float top, float bottom)
{
  // Only x and z count; height is ignored. For a box from 10 to 20 in x, 8.5 is caught (10.5 >=
  // 10) and 7.5 is not (9.5 < 10). The edges must come in order, lesser first, as SelectInBox
  // passes them.
  return at.x + BOX_MARGIN >= left && at.x - BOX_MARGIN <= right && at.z + BOX_MARGIN >= top &&
         at.z - BOX_MARGIN <= bottom;
}
} // namespace

void CInGameIdler::Trace(char const* format, ...) const
{
  if (!m_Application.GetLaunchOptions().trace)
    return;
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  // The line end is added here, so formats are passed without one; the flush brings each line out
  // at once, even into a pipe.
  std::printf("\n");
  std::fflush(stdout);
}

void CInGameIdler::Select(CSelectable* object)
{
  // MaySelect reads the object, so the null test has to come first.
  if (object == nullptr || !MaySelect(object))
    return;
  GetSelection().Select(object);
  char text[64];
  Describe(object, text, sizeof text);
  Trace("select %s", text);
}

bool CInGameIdler::MaySelect(CSelectable* object)
{
  CSelectionList& selection = GetSelection();
  if (selection.CanSelect(object))
    return true;
  // The list's refusal is final for an object already selected or not selectable; only a clash of
  // kinds can still be overruled below.
  if (selection.Contains(object) || !object->IsSelectable())
    return false;
  // Objects leaving at the next pass do not hold back another kind: a fleet's troops take its
  // place in the selection.
  for (CSelectable* selected : selection)
    if (selected->GetType() != object->GetType() && !m_DeferredDeselection.Contains(selected))
      return false;
  return true;
}

void CInGameIdler::Deselect(CSelectable* object)
{
  CSelectionList& selection = GetSelection();
  // Null stands for the whole selection, taken one by one so that each gets its own trace line.
  if (object == nullptr)
  {
    for (auto it = selection.GetHead(); it.IsValid();)
    {
      CSelectable* next = *it;
      // The iterator moves on before the call, because deselecting takes the current entry out of
      // the list being walked.
      ++it;
      Deselect(next);
    }
    return;
  }
  if (!selection.Contains(object))
    return;
  selection.DeSelect(object);
  char text[64];
  Describe(object, text, sizeof text);
  Trace("deselect %s", text);
}

void CInGameIdler::DeselectAsSoonAsPossible(CSelectable* object)
{
  // Nothing is checked here: an object may be unselected or be appended twice, and
  // ProcessDeferredDeselection sorts that out. Null marks everything selected at this moment.
  if (object != nullptr)
    m_DeferredDeselection.Append(object);
  else
    for (CSelectable* selected : GetSelection())
      m_DeferredDeselection.Append(selected);
}

void CInGameIdler::ProcessDeferredDeselection()
{
  for (CSelectable* object : m_DeferredDeselection)
    if (GetSelection().Contains(object))
      Deselect(object);
  // Emptied so that a mark counts for one pass only; a mark left over would keep letting other
  // kinds past MaySelect.
  m_DeferredDeselection.RemoveAll();
}

void CInGameIdler::ClearSelection()
{
  // What the old selection opened goes with it: the unit panels, the peace view and the
  // country screen.
  DeselectAll();
  // The views are owned by this list, so clearing it destroys them. Pointers to a view must not be
  // kept across this call.
  if (m_pPanels != nullptr)
    m_pPanels->unitViews.clear();
  HidePeace();
  // The call is a toggle, so without this test it would open a closed country screen.
  if (IsCountryViewOpen())
    ToggleCountry();
}

int CInGameIdler::GetGroup(CUnit const* unit) const
{
  if (unit == nullptr)
    return -1;
  // Storing a group does not take its units out of the others, so a unit can be in several; the
  // lowest number is returned.
  for (int group = 0; group < 10; ++group)
    if (m_Groups[group].Contains(unit->GetID()))
      return group;
  return -1;
}

void CInGameIdler::PerformGroupAction(int group)
{
  // The number indexes the ten groups directly, so anything outside 0 to 9 is turned away first.
  if (group < 0 || group > 9)
    return;
  // The groups are of the units whose windows are open.
  CList<CUnit*> units;
  // Collected before anything is cleared, since ClearSelection below destroys these windows.
  if (SInGamePanels const* panels = m_pPanels.get())
    for (std::unique_ptr<CUnitView> const& view : panels->unitViews)
      if (view->GetUnit() != nullptr)
        units.Append(view->GetUnit());
  CKeyBoard* keyboard = GetKeyBoard();
  // One key does three things. With Control it stores the units; without it, a first press recalls
  // the group and a repeated press centres the map on it.
  if (keyboard != nullptr && keyboard->IsControlDown())
  {
    // Storing with no unit window open leaves the old group as it was.
    if (units.IsEmpty())
      return;
    // Storing replaces the group instead of adding to it. The last recalled group is not changed,
    // so the next plain press may still recall before it centres.
    m_Groups[group].RemoveAll();
    for (CUnit* unit : units)
      m_Groups[group].Append(unit->GetID());
    Trace("group %d stored %d", group, m_Groups[group].GetSize());
    return;
  }
  // A repeated press counts as such only while unit windows are open; otherwise the group is
  // recalled again.
  if (group != m_nLastGroup || units.IsEmpty())
  {
    ClearSelection();
    for (CID const& id : m_Groups[group])
    {
      // A unit gone since leaves its id behind; it resolves to nothing.
      CReferenceObject* object = CReferenceObject::GetObjectFromID(id, CString());
      // The cast gives null both for an id that resolves to nothing and for an object that is not
      // a unit.
      CUnit* unit = dynamic_cast<CUnit*>(object);
      if (unit != nullptr && GetSelection().CanSelect(unit))
        Select(unit);
    }
    // Remembered even if no unit could be recalled; the empty list of windows then makes the next
    // press recall again.
    m_nLastGroup = group;
    Trace("group %d recalled %d", group, GetSelection().GetSize());
    return;
  }
  // The map goes to the first selected unit, wherever the others are. The type test below has to
  // come before the cast to a unit.
  CSelectable* first = GetSelection().IsEmpty() ? nullptr : *GetSelection().GetHead();
  if (first != nullptr &&
      (first->GetType() == CSelectable::SELECTABLE_ARMY || first->GetType() == CSelectable::SELECTABLE_NAVY))
  {
    CProvince const* location = static_cast<CUnit*>(first)->GetLocation();
    CenterToProvince(location);
    Trace("group %d centred on province %d", group, location != nullptr ? location->GetID() : 0);
  }
}

CVector3<float> CInGameIdler::GetMouseMapPoint()
{
  // A point set for a test replaces the mouse and needs neither mouse, map nor window.
  if (m_pMapPointForTest != nullptr)
    return *m_pMapPointForTest;
  CMouse* mouse = GetMouse();
  CMap const* model = m_Application.GetMapModel();
  // Without these the answer is the map's origin, which a caller cannot tell from a mouse that is
  // really there.
  if (mouse == nullptr || model == nullptr || m_pDisplayWindow == nullptr)
    return CVector3<float>(0.0f, 0.0f, 0.0f);
  using namespace Windows;
  D3DXMATRIX view, projection;
  // The engine's and Direct3D's matrices are different types, so the numbers are copied as bytes;
  // this relies on both having the same layout.
  std::memcpy(static_cast<void*>(view.m), m_pDisplayWindow->GetCamera().GetViewMatrix().m, sizeof view.m);
  std::memcpy(static_cast<void*>(projection.m), m_pDisplayWindow->GetCamera().GetProjectionMatrix().m,
              sizeof projection.m);
  D3DVIEWPORT9 const viewport = m_pDisplayWindow->GetViewport();
  SMapView mapView;
  // The view holds pointers to local variables, so it is good only for the call below.
  mapView.view = &view;
  mapView.projection = &projection;
  mapView.viewport = &viewport;
  mapView.cameraPosition = m_pCamera->Get2dPosition();
  CPoint<int> const at = mouse->GetAbsPos();
  return model->GetCoordinatesFromMouse(CVector2<float>(static_cast<float>(at.x), static_cast<float>(at.y)), &mapView);
}

void CInGameIdler::StartDrag(CVector3<float> const& start)
{
  // From here the drag is only a candidate; IsTrulyDragBoxing decides whether it has become a box.
  m_bDragging = true;
  m_DragStart = start;
}

bool CInGameIdler::IsTrulyDragBoxing()
{
  if (!m_bDragging)
    return false;
  CVector3<float> const now = GetMouseMapPoint();
  float const dx = now.x - m_DragStart.x, dy = now.y - m_DragStart.y, dz = now.z - m_DragStart.z;
  float const length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // A NaN length compares false with everything, so it is tested by itself and counts as a box.
  // Otherwise a move of 3 in x and 4 in z has length 5 and passes, while 0.5 in x alone does not.
  return std::isnan(length) || length >= DRAG_THRESHOLD;
}

void CInGameIdler::SelectInBox(CVector3<float> const& end, bool add)
{
  // Ended before the early return below, so the drag is over even when there is no country to
  // select for.
  m_bDragging = false;
  // The mouse may have been dragged in any direction, so the corners are sorted into the order
  // that InBox needs.
  float const left = std::min(m_DragStart.x, end.x), right = std::max(m_DragStart.x, end.x);
  float const top = std::min(m_DragStart.z, end.z), bottom = std::max(m_DragStart.z, end.z);
  // Adding to an empty selection is treated as a new one, so panels still open from before are
  // closed too.
  bool const keep = add && !GetSelection().IsEmpty();
  if (!keep)
    ClearSelection();
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
  if (country == nullptr)
    return;
  Trace("box %.1f %.1f %.1f %.1f", left, top, right, bottom);
  // Armies on land first (an army aboard at sea is never taken), then everything else.
  for (int pass = 0; pass < 2; ++pass)
    for (CUnit* unit : *country->GetUnits())
    {
      CProvince* location = unit->GetLocation();
      if (location == nullptr)
        continue;
      // The first pass skips all but armies on land, and the second skips every army. An army at
      // sea fits neither pass, and no unit is taken in both.
      if (pass == 0 ? !(unit->IsArmy() && location->IsLand()) : unit->IsArmy())
        continue;
      // CanSelect is asked again for each unit, against what this box has already selected, so the
      // order of the passes can decide which units get in.
      if (InBox(unit->GetPositionFor(location), left, right, top, bottom) && GetSelection().CanSelect(unit))
      {
        Select(unit);
        // The selection is no longer a recalled group, so the next group key recalls its group
        // instead of centring on a unit caught here.
        m_nLastGroup = -1;
      }
    }
}

void CInGameIdler::DrawDragBox()
{
  using namespace Windows;
  if (m_pLine == nullptr || m_pDisplayWindow == nullptr)
    return;
  CVector3<float> const now = GetMouseMapPoint();
  // Five points for four corners: the first is repeated to close the outline. All lie at height 0,
  // whatever the ground's height.
  D3DXVECTOR3 const points[5] = {{m_DragStart.x, 0.0f, m_DragStart.z},
                                 {now.x, 0.0f, m_DragStart.z},
                                 {now.x, 0.0f, now.z},
                                 {m_DragStart.x, 0.0f, now.z},
                                 {m_DragStart.x, 0.0f, m_DragStart.z}};
  CVector2<float> const& camera = m_pCamera->Get2dPosition();
  CMatrix4<float> translation;
  translation.SetIdentity();
  // The camera's 2D position lies on the map's plane, so its y moves the world along z. The
  // translation stands first in the product below, which shifts the points before the view turns
  // them.
  translation.m[3][0] = -camera.x;
  translation.m[3][2] = -camera.y;
  CMatrix4<float> const transform = translation * m_pDisplayWindow->GetCamera().GetViewMatrix() *
                                    m_pDisplayWindow->GetCamera().GetProjectionMatrix();
  D3DXMATRIX matrix;
  std::memcpy(static_cast<void*>(matrix.m), transform.m, sizeof matrix.m);
  IDirect3DDevice9* device = m_Graphics.GetDevice();
  m_pLine->SetWidth(2.0f);
  if (device != nullptr)
  {
    // Without the depth test the outline shows through terrain and units in front of it. Both
    // states are set to 1 afterwards, not to whatever they were before.
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  }
  m_pLine->Begin();
  m_pLine->DrawTransform(points, 5, &matrix, 0xffffffff);
  if (device != nullptr)
  {
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  }
  m_pLine->End();
}

bool CInGameIdler::HasUnitViews() const
{
  return m_pPanels != nullptr && !m_pPanels->unitViews.empty();
}

void CInGameIdler::PlaySoundOnce(CString const& name)
{
  CSound* sound = CSound::AccessInstance();
  int const id = CSound::GetIdFromName(name, false);
  // A negative id means there is no such sound. One still playing is not started again, so quick
  // repeats do not pile up; it can play again once it has ended.
  if (sound != nullptr && id >= 0 && !sound->IsPlaying(id))
    sound->Play(id);
}

namespace
{
// The selected armies and navies, in selection order.
CList<CUnit*> SelectedUnits(CSelectionList& selection)
{
  // Other kinds, such as provinces, are left out, so the cast is reached for armies and navies
  // alone and the result may be shorter than the selection.
  CList<CUnit*> units;
  for (CSelectable* object : selection)
    if (object->GetType() == CSelectable::SELECTABLE_ARMY || object->GetType() == CSelectable::SELECTABLE_NAVY)
      units.Append(static_cast<CUnit*>(object));
  return units;
}
} // namespace

void CInGameIdler::Merge()
{
  CSession* session = GetSession();
  if (session == nullptr)
    return;
  // The merge is posted to the session as a command, not carried out here. The sound follows the
  // posting and says nothing of the outcome.
  session->Post(new CMergeCommand(SelectedUnits(GetSelection())), false);
  PlaySoundOnce(CString("mergearmynavy"));
}

void CInGameIdler::Reinforce()
{
  CSession* session = GetSession();
  if (session == nullptr)
    return;
  CList<CUnit*> const units = SelectedUnits(GetSelection());
  bool navy = false;
  // One navy is enough to choose the navy's sound; the command gets the same units either way.
  for (CUnit* unit : units)
    navy = navy || unit->IsNavy();
  session->Post(new CReinforceCommand(units), false);
  PlaySoundOnce(CString(navy ? "reinforce_navy" : "reinforce_army"));
}

void CInGameIdler::Reorg()
{
  if (m_pPanels == nullptr || GetAmountSelected() != 2)
    return;
  CList<CUnit*> const units = SelectedUnits(GetSelection());
  // Two objects may be selected without both being units. SelectedUnits drops the others, so the
  // size is tested again before two entries are read.
  if (units.GetSize() != 2)
    return;
  auto it = units.GetHead();
  CUnit* first = *it;
  ++it;
  // The units are set before the panel is shown, so it does not appear with an earlier pair.
  m_pPanels->reorgPanel->SetUnits(first, *it);
  m_pPanels->reorgPanel->Show();
  m_pPanels->reorgPanel->MoveToFront();
  Trace("reorganise unit %u unit %u", first->GetID().GetNumber(), (*it)->GetID().GetNumber());
}

void CInGameIdler::HideReorganise()
{
  if (m_pPanels != nullptr)
    m_pPanels->reorgPanel->Hide();
}

void CInGameIdler::ToggleConsole()
{
  if (m_pConsole == nullptr)
    return;
  m_pConsole->IsShown() ? m_pConsole->Hide() : m_pConsole->Show();
  // Asked again after the switch, so the trace gives the new state: 1 for shown.
  Trace("console %d", m_pConsole->IsShown() ? 1 : 0);
}
