/*
 * Runs an editor screen in place of the game: a click picks a province, and further clicks or the
 * window's buttons move, raise, scale or turn one of its anchors on the map. RestoreDeviceObjects
 * prepares the view, the world and the window, then Idle takes input, moves the camera and draws
 * once per frame. The selected province and the current anchor kind are shared by the handlers and
 * decide what a button edits. Edits go straight into the province's template and reach the disk
 * only through Save. A selected land province is lent a university and a centre of trade as
 * previews, which ReleaseSelection takes back.
 */
#include "game/app/nudgeidler.h"

#include <cstdio>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/system.h"
#include "engine/frame/clock.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/settings.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/radiogroup.h"
#include "engine/gui/textbox.h"
#include "game/app/nudgesteps.h"
#include "game/app/qrvapplication.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/qrvgui.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/selectable.h"
#include "game/rules/building.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"
#include "game/state/console.h"
#include "game/state/gamestate.h"
#include "game/state/qrvdate.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/win32/messagequeue.h"

namespace
{
constexpr float FIELD_OF_VIEW = 0.785f;
constexpr float NEAR_PLANE = 8.0f;
constexpr float FAR_PLANE = 250.0f;
// The city size every land province gets, so that every city model shows at its largest.
constexpr int CITY_SIZE_RAW = 999998976;

struct SButton
{
  char const* name;
  void (CNudgeIdler::*click)();
};
// The order matters: the constructor makes one glue object per entry, and RestoreDeviceObjects
// attaches the glue of index i to the button of index i.
SButton const BUTTONS[] = {
    {"nudge_up", &CNudgeIdler::NudgeUp},
    {"nudge_zero", &CNudgeIdler::NudgeZero},
    {"nudge_down", &CNudgeIdler::NudgeDown},
    {"nudge_x_plus", &CNudgeIdler::XPlus},
    {"nudge_x_minus", &CNudgeIdler::XMinus},
    {"nudge_z_plus", &CNudgeIdler::ZPlus},
    {"nudge_z_minus", &CNudgeIdler::ZMinus},
    {"nudge_save", &CNudgeIdler::Save},
    {"nudge_rotation_plus", &CNudgeIdler::Rotate},
    {"nudge_rotation_plus_plus", &CNudgeIdler::RotateMore},
    {"nudge_rotation_minus", &CNudgeIdler::RotateNegative},
    {"nudge_rotation_minus_minus", &CNudgeIdler::RotateNegativeMore},
};
char const* const ROTATION_BUTTONS[] = {"nudge_rotation_plus", "nudge_rotation_plus_plus", "nudge_rotation_minus",
                                        "nudge_rotation_minus_minus"};
// The selection boxes by kind: index 0 is kind 1 (city) ... index 5 kind 6 (name text).
char const* const SELECTION_BOXES[] = {"nudge_selection_city", "nudge_selection_unit", "nudge_selection_port",
                                       "nudge_selection_cot",  "nudge_selection_manufactory", "nudge_selection_text"};

CString Whole(float degrees) { return CString(NudgeSteps::WholeDegrees(degrees)); }
CString Decimal(int value) { return CString(value); }

// This and the land test below both answer false where the map gives no terrain, so one is not the
// negation of the other.
bool IsWaterAt(CMap const& map, CPixel const& pixel)
{
  CTerrain const* terrain = map.GetTerrain(pixel);
  return terrain != nullptr && terrain->IsWater();
}
bool IsLandAt(CMap const& map, CPixel const& pixel)
{
  CTerrain const* terrain = map.GetTerrain(pixel);
  return terrain != nullptr && !terrain->IsWater();
}
// The casts cut off the fraction: 12.9 becomes 12.
CPixel PixelOf(CMapPoint const& point) { return CPixel(static_cast<int>(point.x), static_cast<int>(point.y)); }
}  // namespace

CNudgeIdler::CNudgeIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication& application, CString const& tag)
    : CQRVWindowIdler(gui), m_Graphics(graphics), m_Application(application),
      m_pCamera(std::make_unique<CQRVCamera>(graphics)), m_RequestedTag(tag)
{
  // The glue objects need only this screen, so they can be made before the window exists. Only the
  // click callback is filled in; the others stay null.
  for (SButton const& button : BUTTONS)
    m_ButtonGlue.push_back(std::make_unique<CButtonObserverGlue<CNudgeIdler>>(
        *this, button.click, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  m_pSelectionGroup = std::make_unique<CRadioButtonGroup>(nullptr, graphics, gui);
  m_pSelectionGlue =
      std::make_unique<CRadioButtonGroupObserverGlue<CNudgeIdler>>(*this, &CNudgeIdler::SelectionChanged);
  // A switch shared with the provinces, which the destructor has to turn off again.
  bNudgeNudge = true;
  m_pClock.reset(CSystem::AccessInstance()->CreateClock());
  m_pClock->Start();
  m_pConsole = std::make_unique<CConsole>(this);
  // Console lines are echoed to standard output and flushed at once, so a program reading the pipe
  // sees each line as it is written.
  m_pConsole->SetListener([](CString const& line) {
    std::printf("nudge: %s\n", line.GetCharPtr());
    std::fflush(stdout);
  });
  m_pCamera->Set2dPosition(CVector2<float>(1000.0f, 600.0f));
  if (CQRVGraphicalMap* map = Map())
    map->SetQRVCamera(m_pCamera.get());
}

CNudgeIdler::~CNudgeIdler()
{
  // Comes first, while the selection and the map are still in place, so that the lent building and
  // centre of trade do not stay in the province.
  ReleaseSelection();
  // Only while the tool exists do the provinces refresh their sprites every frame.
  bNudgeNudge = false;
  // The map holds plain pointers to this tool's camera and display window, so they are cleared
  // before the members are destroyed.
  if (CQRVGraphicalMap* map = Map())
  {
    map->SetQRVCamera(nullptr);
    map->SetDisplayWindow(nullptr);
  }
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Cleared only while it is still this tool, so an owner set since then is left in place.
  if (state.GetGraphicsOwner() == this)
    state.SetGraphicsOwner(nullptr);
  if (CMap* model = m_Application.GetMapModel())
    model->SetGraphicsOwner(nullptr);
  // The group must let go of the glue before the glue is destroyed with the other members.
  if (m_pSelectionGroup != nullptr)
    m_pSelectionGroup->Detach(m_pSelectionGlue.get());
}

CQRVGraphicalMap* CNudgeIdler::Map() const { return m_Application.GetMap(); }

CGraphics* CNudgeIdler::GetGraphics() { return &m_Graphics; }

// The player reported here is the "---" tag, not the country that discovers the map; that one is
// given to the game state in RestoreDeviceObjects.
CCountryTag CNudgeIdler::GetPlayer() const { return CCountryDataBase::AccessInstance()->GetTag(CString("---")); }

// Null when nothing is selected or the selection is not a province. The button handlers use this
// as their guard, so a click on a button without a selection does nothing.
CProvince* CNudgeIdler::GetSelectedProvince() const
{
  if (m_pSelection == nullptr || m_pSelection->GetType() != CSelectable::SELECTABLE_PROVINCE)
    return nullptr;
  return static_cast<CProvince*>(m_pSelection);
}

void CNudgeIdler::RestoreDeviceObjects()
{
  m_Graphics.ShowLoadText(CString("Nudge nudge... "), true, false);
  // The front end's graphics are released before the in-game ones are loaded, so the two sets are
  // not held together.
  m_Graphics.DeInitLoadType(CObjectType::LOAD_TYPE_FRONTEND);
  m_Graphics.InitLoadType(CObjectType::LOAD_TYPE_INGAME);
  // Created only when there is none yet; a later call keeps the existing window.
  if (m_pDisplayWindow == nullptr)
  {
    CPoint<int> const screen = m_Graphics.GetResolution();
    CCamera const& camera = m_pCamera->GetCamera();
    m_pDisplayWindow = m_Graphics.CreateDisplayWindow(
        CRect<unsigned short>(0, 0, static_cast<unsigned short>(screen.x), static_cast<unsigned short>(screen.y)),
        camera.GetEye(), camera.GetTarget(), CVector3<float>(0.0f, 0.0f, 1.0f), false, FIELD_OF_VIEW,
        static_cast<float>(screen.x) / static_cast<float>(screen.y), NEAR_PLANE, FAR_PLANE, true);
    if (m_pDisplayWindow != nullptr)
    {
      // The set given here is also the one the nudge window is created in, and Render draws it
      // through this display window.
      m_pDisplayWindow->GetCamera().Activate();
      m_pDisplayWindow->AddSet(&m_Set);
    }
  }
  if (CQRVGraphicalMap* map = Map())
    map->SetDisplayWindow(m_pDisplayWindow);

  // The country that sees the whole world: the one asked for, else "SWE", else the first real one.
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  // Tested before each assignment below, so the first usable country wins and later candidates are
  // not tried. If the requested tag is usable, "SWE" is skipped; if it is unknown, "SWE" is looked
  // up next.
  auto usable = [](CCountryTag const& tag) { return tag.IsCountry() && tag.IsReal(); };
  for (CString const& name : {m_RequestedTag, CString("SWE")})
    if (!usable(m_Country) && !name.IsEmpty())
      m_Country = countries->GetTag(name);
  // Last resort: the first real country by index. The count starts at 1, as index 0 is treated
  // below as having no owner.
  for (int index = 1; index < countries->GetNumberOfCountries() && !usable(m_Country); ++index)
    if (CCountry const* candidate = countries->FindCountry(index); candidate != nullptr && candidate->GetTag().IsReal())
      m_Country = candidate->GetTag();
  // Falling back to another country is logged but does not stop the tool.
  if (!m_RequestedTag.IsEmpty() && !(m_Country.GetTag() == m_RequestedTag))
    Log(__FILE__, __LINE__, LOG_ERROR) << "No country " << m_RequestedTag << " for the nudge tool; "
                                       << m_Country.GetTag() << " discovers the map" << std::endl;

  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  if (CMap* model = m_Application.GetMapModel())
    model->SetGraphicsOwner(this);
  state.SetGraphicsOwner(this);
  ResetNeedsUpdate();
  CQRVDate const start;
  // Province ids start at 1. Ids without a province or a template are skipped, since the steps
  // below read the template.
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr || province->GetTemplate() == nullptr)
      continue;
    if (province->GetTemplate()->IsLand())
    {
      CCountryTag const owner = province->GetOwner();
      // Land without an owner, whether by index 0 or by the tag "XXX", goes to the discovering
      // country; land that has an owner keeps it.
      if (owner.GetIndex() == 0 || owner.GetTag() == CString("XXX"))
        province->Conquer(m_Country, start, false);
      province->SetCitySize(CFixedPoint::FromRaw(CITY_SIZE_RAW), false, false);
    }
    // Outside the land test, so sea provinces are discovered too.
    province->Discover(m_Country, start, false, false);
  }
  state.SetPlayer(m_Country);
  if (CBuildingDataBase const* buildings = CBuildingDataBase::AccessInstance())
    m_pUniversity = buildings->GetBuilding(CString("university"));
  if (m_pUniversity == nullptr)
    Log(__FILE__, __LINE__, LOG_ERROR) << "No building \"university\": the manufactory anchor moves without its model"
                                       << std::endl;

  m_pWindow = GetGui().CreateFixedWindow(CString("nudge_window"), m_Set);
  if (m_pWindow != nullptr)
  {
    // Stays hidden until Click selects a province.
    m_pWindow->Hide();
    // A button missing from the window's definition is passed over, and its glue is simply never
    // attached.
    for (std::size_t i = 0; i < std::size(BUTTONS); ++i)
      if (TButton* button = m_pWindow->GetButton(CString(BUTTONS[i].name)))
        button->Attach(m_ButtonGlue[i].get());
    // Each box is attached under its own name, which is the key SelectionChanged later uses to
    // find it.
    for (char const* name : SELECTION_BOXES)
      m_pSelectionGroup->Attach(m_pWindow->GetCheckbox(CString(name)), CString(name));
    // Ticked before the observer is attached below, so this first choice does not call
    // SelectionChanged.
    m_pSelectionGroup->SetSelected(CString(SELECTION_BOXES[0]));
  }
  m_pSelectionGroup->Attach(m_pSelectionGlue.get());
  if (CMap* model = m_Application.GetMapModel())
    model->SetGraphicsOwner(this);
  CMapRenderingOptions* rendering = CSettings::AccessInstance()->GetMapRenderOptions();
  rendering->SetMapOptions(0xFFFF);
  rendering->SetMode(CMapRenderingOptions::MODE_TERRAIN);
  if (CQRVGraphicalMap* map = Map())
  {
    // Every province's banner and models, with the owners and city sizes just given.
    map->InitialiseFlags();
    map->SetQRVCamera(m_pCamera.get());
    map->ForceUpdate();
  }
  if (CMouse* mouse = GetMouse())
    mouse->SetCursor(CMouse::CURSOR_NORMAL);
  std::printf("nudge: started %s\n", m_Country.GetTag());
  std::fflush(stdout);
}

// The order within a frame matters: the interface sees the input first, then clicks and keys are
// handled, then the camera reads the same queue before it is emptied, and drawing comes last with
// the new view.
void CNudgeIdler::Idle()
{
  m_Application.Update();
  float const now = static_cast<float>(m_pClock->GetTime());
  // A last time of zero gives a step of 0, so the camera does not leap by the whole clock reading.
  // After that the step is the difference: from 2.0 to 2.5 gives 0.5.
  float const step = m_fLastTime > 0.0f ? now - m_fLastTime : 0.0f;
  m_fLastTime = now;

  // Without a mouse an empty key event is queued instead; the loop below skips it.
  if (CMouse* mouse = GetMouse())
    AppendFrameInputEvents(*mouse, m_InputQueue);
  else
    m_InputQueue.Append(CInputEvent(CKeyEvent()));
  // While the cursor shows busy, the input is thrown away rather than kept for later.
  if (GetMouse() != nullptr && GetMouse()->GetCursor() == CMouse::CURSOR_BUSY)
    m_InputQueue.RemoveAll();
  else
    GetGui().HandelInput(GetMouse(), GetKeyBoard(), m_InputQueue);

  // Only noted in the loop: the frame is still finished and drawn before Quit is called.
  bool quit = false;
  for (CInputEvent& event : m_InputQueue)
  {
    if (event.GetType() == CInputEvent::MOUSE_EVENT)
    {
      // A click is acted on at the release, and only when the press was seen here before it; a
      // release on its own is ignored.
      if (event.GetMouseType() == CInputEvent::MOUSE_DOWN && event.GetMouseButton() == CInputEvent::MOUSE_LEFT)
        m_bLeftButtonDown = true;
      else if (event.GetMouseType() == CInputEvent::MOUSE_UP && event.GetMouseButton() == CInputEvent::MOUSE_LEFT &&
               m_bLeftButtonDown)
      {
        m_bLeftButtonDown = false;
        if (GetMouse() != nullptr)
        {
          // The place is the mouse's position now, not one stored in the event.
          CPoint<int> const at = GetMouse()->GetAbsPos();
          Click(CVector2<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
        }
      }
      // The wheel zooms only when the interface has not already used the event.
      if (event.GetMouseButton() == CInputEvent::MOUSE_WHEEL && !event.IsTaken())
        m_pCamera->UpdateZoom();
      continue;
    }
    CKeyEvent const& key = event.GetKeyEvent();
    if (key.IsEmpty())
      continue;
    // Only the low byte of the key is compared, so higher bits do not matter: 0x1A7 masks to 0xA7,
    // which is 167. The same key shows and hides the console.
    if ((key.GetKey() & 0xff) == 167)
      m_pConsole->IsShown() ? m_pConsole->Hide() : m_pConsole->Show();
    else if (key.IsEscape() && !key.IsCharMsg())
      quit = true;
  }
  if (CQRVGraphicalMap* map = Map())
  {
    CMap const* model = m_Application.GetMapModel();
    // The bounds come from the map model when there is one, else from the drawn map.
    m_pCamera->Update(GetKeyBoard(), GetMouse(), model != nullptr ? model->GetWidth() : map->GetWidth(),
                      model != nullptr ? model->GetHeight() : map->GetHeight(), m_InputQueue, step);
  }
  // Passed on after the camera's update, so the frame is drawn from this frame's view and not the
  // previous one.
  if (m_pDisplayWindow != nullptr)
    m_pDisplayWindow->SetCamera(m_pCamera->GetCamera());
  // Emptied only now, because the camera still needed the events; left in, they would be handled
  // again next frame.
  m_InputQueue.RemoveAll();
  if (GetKeyBoard() != nullptr)
    GetKeyBoard()->Refresh();
  Render();
  WriteWindowPlaces();
  if (quit)
    Quit();
}

// Does nothing until both the display window and the map exist.
void CNudgeIdler::Render()
{
  CQRVGraphicalMap* map = Map();
  if (m_pDisplayWindow == nullptr || map == nullptr)
    return;
  // The frustum is brought up to date before the map's update, which is given this window.
  m_pDisplayWindow->UpdateFrustum();
  map->Update(*m_pCamera, m_pDisplayWindow);
  // When the device cannot be used the frame is dropped here, before BeginScene, so no scene is
  // left open.
  if (!m_Graphics.CheckDevice())
    return;
  m_Graphics.BeginScene(false);
  m_Graphics.ClearScene();
  map->Render(*m_pCamera, m_pDisplayWindow, m_pClock->GetTime());
  // The map leaves its own render states; the interface draws under the usual ones.
  m_Graphics.ResetStates();
  m_Graphics.Render(m_pDisplayWindow, m_Set, false);
  // Objects drawn later cover earlier ones, so those that must be in front come last.
  m_Graphics.Render2dObjectsToScreen(false);
  m_Graphics.RenderAlwaysInFrontObjectsToScreen(false);
  m_Graphics.EndScene();
  m_Graphics.PresentScene();
}

// Lists the provinces still in the unsaved set but does not write them to disk. PostQuitMessage
// only queues the quit, so this function returns normally and the message loop ends the program
// afterwards.
void CNudgeIdler::Quit()
{
  for (int id : m_UnsavedProvinces)
  {
    CProvince const* province = CCurrentGameState::AccessInstance().GetProvince(id);
    std::printf("nudge: unsaved %d %s\n", id, province != nullptr ? province->GetName().GetCharPtr() : "");
  }
  std::printf("nudge: quit\n");
  std::fflush(stdout);
  Windows::PostQuitMessage(0);
}

void CNudgeIdler::WriteWindowPlaces()
{
  // The window tests' seam: where the window and its buttons stand, once it is first shown.
  if (m_bPlacesWritten || m_pWindow == nullptr || !m_pWindow->IsVisible())
    return;
  // Set before printing, so the places are written once even though Idle calls this every frame.
  m_bPlacesWritten = true;
  CVector2<short> const origin = m_pWindow->GetPositionAtScreen();
  CVector2<short> const size = m_pWindow->GetSize();
  std::printf("nudge: window %d %d %d %d\n", origin.x, origin.y, size.x, size.y);
  for (SButton const& entry : BUTTONS)
    if (TButton* button = m_pWindow->GetButton(CString(entry.name)))
    {
      // A button's position is relative to its window: with the window at 100, 50 and the button
      // at 10, 20, the line gives 110, 70.
      CVector2<short> const at = button->GetPosition(), extent = button->GetSize();
      std::printf("nudge: widget %s %d %d %d %d\n", entry.name, origin.x + at.x, origin.y + at.y, extent.x, extent.y);
    }
  std::fflush(stdout);
}

// Does nothing when the window or the named box is missing, so callers need no test of their own.
void CNudgeIdler::SetText(char const* box, CString const& text)
{
  if (m_pWindow != nullptr)
    if (CTextBox* found = m_pWindow->GetTextBox(CString(box)))
      found->ChangeString(text);
}

// Looks the name up among all of the window's objects, so it also works for the warning and the
// rotation's title and text.
void CNudgeIdler::ShowButton(char const* name, bool shown)
{
  if (m_pWindow == nullptr)
    return;
  if (CGuiObject* object = m_pWindow->GetGuiObject(CString(name)))
    shown ? object->Show() : object->Hide();
}

void CNudgeIdler::ShowRotation(bool shown)
{
  ShowButton("nudge_rotation_title", shown);
  ShowButton("nudge_rotation", shown);
  for (char const* name : ROTATION_BUTTONS)
    ShowButton(name, shown);
}

// For the text anchor these three change the name's scale instead of a height.
void CNudgeIdler::ShowNudgeButtons(bool shown)
{
  for (char const* name : {"nudge_up", "nudge_zero", "nudge_down"})
    ShowButton(name, shown);
}

// Shown when the port anchor of the selected province lies on land. No selection, no map model or
// no terrain at that pixel hides it.
void CNudgeIdler::ShowWarningForPort()
{
  CProvince* province = GetSelectedProvince();
  CMap const* model = m_Application.GetMapModel();
  bool const onLand = province != nullptr && model != nullptr &&
                      IsLandAt(*model, PixelOf(province->GetTemplate()->GetPortPosition()));
  ShowButton("nudge_warning", onLand);
}

// The common end of most edits: it has the province's sprites refreshed and counts the province as
// unsaved. The map is told to update even when no province is selected.
void CNudgeIdler::SetFlags()
{
  if (CProvince* province = GetSelectedProvince())
  {
    province->GetTemplate()->SetSpriteUpdate(true);
    m_UnsavedProvinces.insert(province->GetTemplate()->GetID());
  }
  if (CQRVGraphicalMap* map = Map())
    map->ForceUpdate();
}

// Takes the lent university off and adds it again. Callers change the manufactory anchor first, so
// the building is added with the new values already in the template.
void CNudgeIdler::ReAddUniversity()
{
  CProvince* province = GetSelectedProvince();
  if (province == nullptr || m_pUniversity == nullptr)
    return;
  province->RemoveBuilding(m_pUniversity, false);
  province->AddBuilding(m_pUniversity, false);
}

// Takes back what selecting lent to the province. It finds the province through m_pSelection and
// leaves that pointer alone, so it has to run before the pointer is changed.
void CNudgeIdler::ReleaseSelection()
{
  CProvince* province = GetSelectedProvince();
  if (province == nullptr)
    return;
  if (m_pUniversity != nullptr)
    province->RemoveBuilding(m_pUniversity, false);
  // The centre of trade the tool lent for the marker's preview goes with the selection.
  if (m_pTemporaryCenterOfTrade != nullptr && province->GetCenterOfTrade() == m_pTemporaryCenterOfTrade)
    province->SetCenterOfTrade(nullptr);
  // Deleting null does nothing, so this also holds for a selection without a lent centre.
  // Resetting the pointer keeps a second call from deleting it twice.
  delete m_pTemporaryCenterOfTrade;
  m_pTemporaryCenterOfTrade = nullptr;
}

// The lent objects are taken back while m_pSelection still names the province. The anchor kind is
// kept, so the next province opens on the same anchor.
void CNudgeIdler::Deselect()
{
  ReleaseSelection();
  ShowButton("nudge_warning", false);
  ShowRotation(false);
  m_pSelection = nullptr;
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

// Tries three meanings of a click in order: placing the port, moving the current anchor within the
// selected province, and selecting another province. A click that fits none of them ends the
// selection.
void CNudgeIdler::Click(CVector2<float> const& point)
{
  CQRVGraphicalMap* map = Map();
  CMap* model = m_Application.GetMapModel();
  if (map == nullptr || model == nullptr)
    return;
  bool offMap = false;
  CSelectable* hit = map->GetSelectable(point, CSelectionList(), offMap);
  CProvince* selected = GetSelectedProvince();

  // The port goes where the water is clicked; the sea there becomes its sea zone.
  if (m_nKind == KIND_PORT && selected != nullptr)
  {
    CPixel const pixel = model->GetPixelFromPosition(point);
    // A coordinate of 0 or less counts as no valid place on the map.
    if (pixel.x > 0 && pixel.y > 0 && IsWaterAt(*model, pixel))
    {
      ShowButton("nudge_warning", false);
      CProvinceTemplate* drawn = selected->GetTemplate();
      // The sea zone and the position are taken from the same pixel, so the port always faces the
      // sea it stands in.
      drawn->SetSeaZoneForPort(model->GetProvinceID(pixel.x, pixel.y));
      drawn->GetPortPosition() = pixel;
      SetFlags();
      SetText("nudge_x", Decimal(pixel.x));
      SetText("nudge_z", Decimal(pixel.y));
      return;
    }
    // With the port chosen, a click on anything but water ends the selection, even when it falls
    // on the selected province itself.
    Deselect();
    return;
  }

  // A second click on the selected province moves its current anchor to the clicked pixel instead
  // of selecting it again.
  if (hit != nullptr && hit == m_pSelection && selected != nullptr)
  {
    CPixel const pixel = model->GetPixelFromPosition(point);
    // Here a place off the map is ignored and the selection stays, unlike in the port case above.
    if (pixel.x <= 0 || pixel.y <= 0)
      return;
    CProvinceTemplate* drawn = selected->GetTemplate();
    switch (m_nKind)
    {
    case KIND_CITY: drawn->GetCityPosition() = pixel; break;
    case KIND_UNIT:
      drawn->SetUnitPoint(pixel);
      // The unit positions are worked out from the unit point, so they have to be calculated again
      // after it changes.
      drawn->CalculateUnitPositions();
      break;
    case KIND_TRADE: drawn->GetTradePosition() = pixel; break;
    case KIND_MANUFACTORY:
      drawn->GetManufactoryPosition() = pixel;
      // The building is added again after the anchor has its new place, not before.
      ReAddUniversity();
      break;
    case KIND_TEXT:
      drawn->GetTextPosition() = pixel;
      // The drawn name is held by the province manager, which has to be told of the new place
      // separately from the template.
      map->GetProvinceManager().SetProvinceTextPositionRotation(drawn->GetID(), drawn->GetTextPosition(),
                                                               drawn->GetTextRotation(), drawn->GetTextScale());
      break;
    default: break;
    }
    SetFlags();
    SetText("nudge_x", Decimal(pixel.x));
    SetText("nudge_z", Decimal(pixel.y));
    return;
  }

  if (hit != nullptr && hit->IsSelectable() && hit->GetType() == CSelectable::SELECTABLE_PROVINCE)
  {
    // Must come before m_pSelection is overwritten, or the previous province would keep the lent
    // building and centre.
    ReleaseSelection();
    auto* province = static_cast<CProvince*>(hit);
    CProvinceTemplate* drawn = province->GetTemplate();
    auto enableBoxes = [&](bool enabled) {
      // The name text's box is left out of this loop, so it keeps its state whether the province
      // is land or sea.
      for (int kind = KIND_CITY; kind <= KIND_MANUFACTORY; ++kind)
        if (CCheckBox* box = m_pWindow != nullptr ? m_pWindow->GetCheckbox(CString(SELECTION_BOXES[kind - 1])) : nullptr)
          enabled ? box->Enable() : box->Dissable();
    };
    if (drawn != nullptr && drawn->IsLand())
    {
      if (m_pUniversity != nullptr)
        province->AddBuilding(m_pUniversity, false);
      // ReleaseSelection has already freed the centre lent to the previous province, so
      // overwriting the pointer loses nothing.
      m_pTemporaryCenterOfTrade = new CCenterOfTrade(province);
      province->SetCenterOfTrade(m_pTemporaryCenterOfTrade);
      // Only the first selection gets a default kind; afterwards the last chosen anchor is kept
      // from one province to the next.
      if (m_nKind == KIND_NONE)
      {
        m_nKind = KIND_CITY;
        m_pSelectionGroup->SetSelected(CString(SELECTION_BOXES[0]));
      }
      enableBoxes(true);
      // Enabling puts a box up: the chosen anchor's box is ticked again.
      if (m_nKind >= KIND_CITY && m_nKind <= KIND_TEXT)
        m_pSelectionGroup->SetSelected(CString(SELECTION_BOXES[m_nKind - 1]));
      if (m_pWindow != nullptr)
        m_pWindow->Show();
      ShowButton("nudge_warning", false);
      ShowRotation(false);
      // Has to be set before SelectionChanged below, which finds the province through it.
      m_pSelection = hit;
      CCheckBox* port = m_pWindow != nullptr ? m_pWindow->GetCheckbox(CString(SELECTION_BOXES[KIND_PORT - 1])) : nullptr;
      // Only a coastal province can use the port box; inland it is disabled.
      if (drawn->IsCoastalLand())
      {
        if (port != nullptr)
          port->Enable();
        SetText("nudge_rotation", Whole(drawn->GetPortRotation() * NudgeSteps::DEGREES_PER_RADIAN));
        ShowWarningForPort();
      }
      else if (port != nullptr)
        port->Dissable();
      SetText("nudge_name", province->GetName());
      SetText("nudge_x", CString(drawn->GetCityPosition().x));
      SetText("nudge_z", CString(drawn->GetCityPosition().y));
      // Replaces the city coordinates just written with those of the chosen anchor and shows the
      // buttons that fit it.
      SelectionChanged();
      SetFlags();
      m_UnsavedProvinces.erase(drawn->GetID());
      std::printf("nudge: selected %d kind %d city %.1f %.1f\n", drawn->GetID(), m_nKind, drawn->GetCityPosition().x,
                  drawn->GetCityPosition().y);
      std::fflush(stdout);
      return;
    }
    if (drawn != nullptr)
    {
      // On a first selection at sea the default is the name text, as the boxes of the other
      // anchors are disabled there.
      if (m_nKind == KIND_NONE)
      {
        m_nKind = KIND_TEXT;
        m_pSelectionGroup->SetSelected(CString(SELECTION_BOXES[KIND_TEXT - 1]));
      }
      if (m_pWindow != nullptr)
        m_pWindow->Show();
      ShowButton("nudge_warning", false);
      m_pSelection = hit;
      enableBoxes(false);
      SetText("nudge_name", province->GetName());
      SetText("nudge_x", CString(drawn->GetTextPosition().x));
      SetText("nudge_z", CString(drawn->GetTextPosition().y));
      SetText("nudge_rotation", Whole(drawn->GetTextRotation() * NudgeSteps::DEGREES_PER_RADIAN));
      SetFlags();
      m_UnsavedProvinces.erase(drawn->GetID());
      std::printf("nudge: selected %d kind %d\n", drawn->GetID(), m_nKind);
      std::fflush(stdout);
      return;
    }
  }
  Deselect();
}

// Reads the anchor kind from the ticked box and fits the window to it. It runs as the group's
// observer and is also called directly when a land province is selected.
void CNudgeIdler::SelectionChanged()
{
  CProvince* province = GetSelectedProvince();
  if (province == nullptr)
    return;
  CProvinceTemplate* drawn = province->GetTemplate();
  ShowNudgeButtons(false);
  // m_nKind is still the former kind here, so the rotation controls disappear on leaving the port
  // or the text; the branches for those two show them again.
  if (m_nKind == KIND_PORT || m_nKind == KIND_TEXT)
    ShowRotation(false);
  TCheckBox* selected = m_pSelectionGroup->GetSelected();
  auto is = [&](int kind) {
    // Compares box pointers. With no box ticked no kind matches, so m_nKind keeps its value and
    // the city's position is shown.
    return selected != nullptr && selected == m_pSelectionGroup->GetCheckBox(CString(SELECTION_BOXES[kind - 1]));
  };
  // The starting value serves the city branch, which therefore sets no position itself.
  CMapPoint shown = drawn->GetCityPosition();
  if (is(KIND_CITY))
  {
    ShowNudgeButtons(true);
    m_nKind = KIND_CITY;
  }
  else if (is(KIND_UNIT))
  {
    // Units have neither a height nor a rotation here, so no extra buttons are shown.
    m_nKind = KIND_UNIT;
    shown = CMapPoint(drawn->GetUnitPoint());
  }
  else if (is(KIND_PORT))
  {
    ShowRotation(true);
    m_nKind = KIND_PORT;
    SetText("nudge_rotation", Whole(drawn->GetPortRotation() * NudgeSteps::DEGREES_PER_RADIAN));
    ShowWarningForPort();
    shown = drawn->GetPortPosition();
  }
  else if (is(KIND_TRADE))
  {
    ShowNudgeButtons(true);
    m_nKind = KIND_TRADE;
    shown = drawn->GetTradePosition();
  }
  else if (is(KIND_MANUFACTORY))
  {
    ShowNudgeButtons(true);
    m_nKind = KIND_MANUFACTORY;
    shown = drawn->GetManufactoryPosition();
  }
  else if (is(KIND_TEXT))
  {
    // The one anchor with both sets of buttons: one turns the name, the other scales it.
    ShowRotation(true);
    ShowNudgeButtons(true);
    SetText("nudge_rotation", Whole(drawn->GetTextRotation() * NudgeSteps::DEGREES_PER_RADIAN));
    m_nKind = KIND_TEXT;
    shown = drawn->GetTextPosition();
  }
  // The warning belongs to the port alone; the position shown is the chosen anchor's.
  if (m_nKind != KIND_PORT)
    ShowButton("nudge_warning", false);
  SetText("nudge_x", CString(shown.x));
  SetText("nudge_z", CString(shown.y));
}

// Raises the chosen anchor by one height step, or enlarges the name when the text is chosen.
void CNudgeIdler::NudgeUp()
{
  CProvince* province = GetSelectedProvince();
  if (province == nullptr)
    return;
  CProvinceTemplate* drawn = province->GetTemplate();
  switch (m_nKind)
  {
  case KIND_TEXT:
    drawn->GetTextScale() = NudgeSteps::TextScaleUp(drawn->GetTextScale());
    if (CQRVGraphicalMap* map = Map())
      map->GetProvinceManager().SetProvinceTextPositionRotation(drawn->GetID(), drawn->GetTextPosition(),
                                                               drawn->GetTextRotation(), drawn->GetTextScale());
    // The text case records the unsaved province itself and returns, so it skips the sprite
    // refresh and map update of SetFlags.
    m_UnsavedProvinces.insert(drawn->GetID());
    return;
  case KIND_CITY: drawn->GetCityNudge() += NudgeSteps::HEIGHT_STEP; break;
  case KIND_TRADE: drawn->GetTradeNudge() += NudgeSteps::HEIGHT_STEP; break;
  case KIND_MANUFACTORY:
    drawn->GetManufactoryNudge() += NudgeSteps::HEIGHT_STEP;
    // The lent university is added again so that it takes up the new height.
    ReAddUniversity();
    break;
  default: break;
  }
  SetFlags();
}

void CNudgeIdler::NudgeZero()
{
  CProvince* province = GetSelectedProvince();
  if (province == nullptr)
    return;
  CProvinceTemplate* drawn = province->GetTemplate();
  switch (m_nKind)
  {
  case KIND_TEXT:
    // The neutral scale is 1, while the heights below go back to 0.
    drawn->GetTextScale() = 1.0f;
    if (CQRVGraphicalMap* map = Map())
      map->GetProvinceManager().SetProvinceTextPositionRotation(drawn->GetID(), drawn->GetTextPosition(),
                                                               drawn->GetTextRotation(), drawn->GetTextScale());
    m_UnsavedProvinces.insert(drawn->GetID());
    return;
  case KIND_CITY: drawn->GetCityNudge() = 0.0f; break;
  case KIND_TRADE: drawn->GetTradeNudge() = 0.0f; break;
  case KIND_MANUFACTORY:
    drawn->GetManufactoryNudge() = 0.0f;
    ReAddUniversity();
    break;
  default: break;
  }
  SetFlags();
}

// The counterpart of NudgeUp. No lower bound is applied to the heights here, so repeated steps can
// take them below zero.
void CNudgeIdler::NudgeDown()
{
  CProvince* province = GetSelectedProvince();
  if (province == nullptr)
    return;
  CProvinceTemplate* drawn = province->GetTemplate();
  switch (m_nKind)
  {
  case KIND_TEXT:
    drawn->GetTextScale() = NudgeSteps::TextScaleDown(drawn->GetTextScale());
    if (CQRVGraphicalMap* map = Map())
      map->GetProvinceManager().SetProvinceTextPositionRotation(drawn->GetID(), drawn->GetTextPosition(),
                                                               drawn->GetTextRotation(), drawn->GetTextScale());
    m_UnsavedProvinces.insert(drawn->GetID());
    return;
  case KIND_CITY: drawn->GetCityNudge() -= NudgeSteps::HEIGHT_STEP; break;
  case KIND_TRADE: drawn->GetTradeNudge() -= NudgeSteps::HEIGHT_STEP; break;
  case KIND_MANUFACTORY:
    drawn->GetManufactoryNudge() -= NudgeSteps::HEIGHT_STEP;
    ReAddUniversity();
    break;
  default: break;
  }
  SetFlags();
}

void CNudgeIdler::Move(float dx, float dz)
{
  CProvince* province = GetSelectedProvince();
  if (province == nullptr)
    return;
  CProvinceTemplate* drawn = province->GetTemplate();
  float coordinate = 0.0f;
  if (m_nKind == KIND_UNIT)
  {
    CMapPoint point(drawn->GetUnitPoint());
    // The unit point is stored in whole pixels, so only the sign of the step counts: at x 100 a dx
    // of -0.3 gives 99. Adding a small positive step as it is would be cut off again by PixelOf.
    point.x += dx > 0.0f ? 1.0f : dx < 0.0f ? -1.0f : 0.0f;
    point.y += dz > 0.0f ? 1.0f : dz < 0.0f ? -1.0f : 0.0f;
    drawn->SetUnitPoint(PixelOf(point));
    drawn->CalculateUnitPositions();
    coordinate = dx != 0.0f ? point.x : point.y;
  }
  else
  {
    // Points at the template's own field, so the additions below change the template directly.
    CMapPoint* anchor = nullptr;
    switch (m_nKind)
    {
    case KIND_CITY: anchor = &drawn->GetCityPosition(); break;
    case KIND_PORT: anchor = &drawn->GetPortPosition(); break;
    case KIND_TRADE: anchor = &drawn->GetTradePosition(); break;
    case KIND_MANUFACTORY: anchor = &drawn->GetManufactoryPosition(); break;
    case KIND_TEXT: anchor = &drawn->GetTextPosition(); break;
    // Without a chosen anchor nothing moves and the province is not marked as unsaved.
    default: return;
    }
    anchor->x += dx;
    anchor->y += dz;
    coordinate = dx != 0.0f ? anchor->x : anchor->y;
    if (m_nKind == KIND_MANUFACTORY)
      ReAddUniversity();
    else if (m_nKind == KIND_TEXT)
    {
      if (CQRVGraphicalMap* map = Map())
        map->GetProvinceManager().SetProvinceTextPositionRotation(drawn->GetID(), drawn->GetTextPosition(),
                                                                 drawn->GetTextRotation(), drawn->GetTextScale());
    }
    else if (m_nKind == KIND_PORT)
      ShowWarningForPort();
  }
  SetText(dx != 0.0f ? "nudge_x" : "nudge_z", CString(coordinate));
  SetFlags();
}

// Turns the port or the name by a step in degrees. For the other kinds the turn starts from 0 and
// only the displayed angle changes; nothing is stored.
void CNudgeIdler::Turn(float degrees)
{
  CProvince* province = GetSelectedProvince();
  if (province == nullptr)
    return;
  CProvinceTemplate* drawn = province->GetTemplate();
  float const current = m_nKind == KIND_PORT   ? drawn->GetPortRotation()
                        : m_nKind == KIND_TEXT ? drawn->GetTextRotation()
                                               : 0.0f;
  // The current angle goes in as radians and the step as degrees. The result carries both: the
  // degrees are shown, the radians are stored.
  NudgeSteps::SRotation const turned = NudgeSteps::Rotate(current, degrees);
  SetText("nudge_rotation", Whole(turned.degrees));
  if (m_nKind == KIND_PORT)
  {
    drawn->GetPortRotation() = turned.radians;
    SetFlags();
  }
  else if (m_nKind == KIND_TEXT)
  {
    drawn->GetTextRotation() = turned.radians;
    // The province manager is given all the text values together, so the unchanged position and
    // scale are passed along with the new angle.
    if (CQRVGraphicalMap* map = Map())
      map->GetProvinceManager().SetProvinceTextPositionRotation(drawn->GetID(), drawn->GetTextPosition(),
                                                               drawn->GetTextRotation(), drawn->GetTextScale());
    m_UnsavedProvinces.insert(drawn->GetID());
  }
}

void CNudgeIdler::Save()
{
  CMap* model = m_Application.GetMapModel();
  if (model == nullptr)
    return;
  // The unsaved set is cleared as a whole, and only after a successful write; on failure it stays,
  // and the console names the file.
  if (model->WritePositions())
  {
    m_UnsavedProvinces.clear();
    m_pConsole->AddLine(CString("Positions saved!."));
  }
  else
    m_pConsole->AddLine(CString("The positions file could not be written: ") + model->GetPositionsFile());
}
