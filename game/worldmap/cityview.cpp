/*
 * Runs a small 3D city scene in its own window, with one graphics set per graphical culture, two
 * water planes and a camera that flies between the whole city and single buildings. Setters switch
 * the current culture's objects on and off by name. ProcessInput and Update both feed Pick, which
 * turns a pointer position into a hovered or clicked building, tells the host and starts flights
 * through ChangeToCamera. Update moves camera and water, and Render draws the result with fog
 * timed by the same flight. An empty m_CameraBuilding means the whole-city view; fog, highlighting
 * and clicks depend on it.
 */
#include "game/worldmap/cityview.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"
#include "engine/frame/sound.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/light.h"
#include "game/map/graphicalculture.h"
#include "game/rules/gamelog.h"
#include "game/worldmap/cityviewobject.h"
#include "platform/d3d9/d3d9.h"

namespace
{
// Only the window's first place and size: MoveTo can shift it later, so picking and projection ask
// the window itself.
constexpr int VIEW_X = 10, VIEW_Y = 10, VIEW_WIDTH = 480, VIEW_HEIGHT = 320;

// The buildings whose camera is the university's.
bool FliesToUniversity(std::string const& name)
{
  for (char const* shared : {"refinery", "warf", "weapons", "textile", "fine_arts_academy", "university"})
    if (name == shared)
      return true;
  return false;
}

// The part of a scene object's name before its last "_".
std::string BaseOf(std::string const& name)
{
  // Cutting at the last underscore keeps names that contain underscores whole:
  // "fine_arts_academy_0" gives "fine_arts_academy". A name without one comes back unchanged.
  std::size_t const cut = name.rfind('_');
  return cut == std::string::npos ? name : name.substr(0, cut);
}

// Changes only the letters A to Z, whatever the locale.
std::string Lower(std::string text)
{
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The clock of the camera flights. It is separate from the time handed to Update, which drives
// only the water.
double Now()
{
  return CSystem::AccessInstance()->GetTime();
}

// t is not clamped, so callers keep it between 0 and 1.
CVector3<float> Lerp(CVector3<float> const& a, CVector3<float> const& b, float t)
{
  return CVector3<float>(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}
} // namespace

// Without graphics the culture entries and their sets are still made, but there is no window,
// light or water; hence the null checks on m_pWindow, m_pCityLight and m_pWater throughout.
CCityView::CCityView(CGraphics* graphics) : m_pGraphics(graphics)
{
  CGraphicalCultureTypeDataBase* cultures = CGraphicalCultureTypeDataBase::AccessInstance();
  int const count = cultures != nullptr ? cultures->GetSize() : 0;
  if (m_pGraphics != nullptr)
  {
    // The camera starts out looking straight along z, its target one unit ahead of its position.
    // ResetCamera replaces both from the culture's locators.
    m_pWindow = m_pGraphics->CreateDisplayWindow(CRect<unsigned short>(VIEW_X, VIEW_Y, VIEW_WIDTH, VIEW_HEIGHT),
                                                 CVector3<float>(47.4f, 180.997f, -820.0f),
                                                 CVector3<float>(47.4f, 180.997f, -819.0f),
                                                 CVector3<float>(0.0f, 1.0f, 0.0f), false, 0.61f, 1.5f, 100.0f,
                                                 5000.0f, false);
    m_pCityLight = m_pGraphics->CreateLight(CString("CityLight"));
    if (m_pCityLight != nullptr)
      m_pCityLight->Activate();
  }
  // One entry per culture of the database, in its order, so a culture number indexes both;
  // ChangeToCamera relies on this when it asks the database for the temple's culture.
  for (int i = 0; i < count; ++i)
  {
    auto culture = std::make_unique<SCulture>();
    culture->set = new CGraphicsSet();
    if (m_pCityLight != nullptr)
      culture->set->AddLight(m_pCityLight);
    m_Cultures.push_back(std::move(culture));
  }
  if (m_pWindow != nullptr)
    m_pWindow->GetCamera().Activate();
  if (m_pGraphics != nullptr)
    for (int i = 0; i < 2; ++i)
    {
      m_pWater[i] = m_pGraphics->CreateVisible3dObj(CString(i == 0 ? "WaterPlane" : "WaterPlane2"), m_WaterSet);
      if (m_pWater[i] != nullptr)
      {
        // The planes stay hidden until DeactivateOcean has given them a resting place.
        m_pWater[i]->Deactivate();
        m_pWater[i]->SetTransparent(true);
      }
    }
  if (m_pCityLight != nullptr)
    m_WaterSet.AddLight(m_pCityLight);
}

CCityView::~CCityView()
{
  // The sets go before the window, the registered types and the light: their objects are deleted
  // first, and the light they were given is deleted last.
  for (auto& culture : m_Cultures)
    if (culture->set != nullptr)
    {
      culture->set->DeleteAndRemoveAll();
      delete culture->set;
    }
  m_Cultures.clear();
  m_WaterSet.DeleteAndRemoveAll();
  m_WaterSet.RemoveLights();
  if (m_pGraphics != nullptr)
  {
    m_pGraphics->DeleteDisplayWindow(m_pWindow);
    m_pGraphics->UnloadTypes(m_RegisteredTypes);
    if (m_pCityLight != nullptr)
      m_pGraphics->DeleteLight(m_pCityLight);
  }
}

// Null while no valid culture is chosen. Update, Render and Pick all stop on that, so they may be
// called before a culture is set.
CCityView::SCulture* CCityView::Current() const
{
  if (m_nCulture < 0 || m_nCulture >= static_cast<int>(m_Cultures.size()))
    return nullptr;
  return m_Cultures[static_cast<std::size_t>(m_nCulture)].get();
}

CGraphicsSet* CCityView::CurrentSet() const
{
  SCulture* culture = Current();
  return culture != nullptr ? culture->set : nullptr;
}

CGraphicsSet* CCityView::GetCultureSet(int culture) const
{
  if (culture < 0 || culture >= static_cast<int>(m_Cultures.size()))
    return nullptr;
  return m_Cultures[static_cast<std::size_t>(culture)]->set;
}

std::vector<CCityView::SObjectContainer> const* CCityView::GetObjects(int culture) const
{
  if (culture < 0 || culture >= static_cast<int>(m_Cultures.size()))
    return nullptr;
  return &m_Cultures[static_cast<std::size_t>(culture)]->objects;
}

// Needs the full, exact name, suffix included, and returns the first match. An invalid culture
// gives null just like an unknown name.
CGraphicalObject* CCityView::FindObject(int culture, std::string const& name) const
{
  if (std::vector<SObjectContainer> const* objects = GetObjects(culture))
    for (SObjectContainer const& entry : *objects)
      if (entry.name == name)
        return entry.object;
  return nullptr;
}

bool CCityView::HasCulture(int culture) const
{
  return GetCultureSet(culture) != nullptr;
}

void CCityView::MoveTo(CVector2<short> position)
{
  m_Position = position;
  if (m_pWindow != nullptr)
    m_pWindow->MoveTo(CPoint<int>(position.x, position.y));
}

// Replaces every light of the current culture's set, the city light included. Other cultures and
// the water keep theirs, and a null light leaves the set with none.
void CCityView::SetLight(CLight* light)
{
  m_pLight = light;
  if (CGraphicsSet* set = CurrentSet())
  {
    set->RemoveLights();
    if (light != nullptr)
      set->AddLight(light);
  }
}

// On failure out is left untouched, so a caller that ignores the result goes on with the matrix it
// passed in.
bool CCityView::GetLocator(CString const& name, CMatrix4<float>& out, int culture)
{
  if (culture < 0 || culture >= static_cast<int>(m_Cultures.size()))
    return false;
  CMatrix4<float>* found = m_Cultures[static_cast<std::size_t>(culture)]->locators.Get(name);
  if (found == nullptr)
    return false;
  // The flips are made on the copy, so the stored locator keeps its own signs and repeated calls
  // agree. They mirror the placement along z: a translation of (10, 0, 50) comes out as (10, 0,
  // -50), and a turn about the y axis is reversed to match.
  out = *found;
  out.m[0][2] = -out.m[0][2];
  out.m[2][0] = -out.m[2][0];
  out.m[3][2] = -out.m[3][2];
  return true;
}

// ---- what the panel feeds

void CCityView::SetBuilding(CString const& name, bool active)
{
  // The state is kept under the name exactly as given, even when the current culture has no such
  // object. The object itself is sought in lower case with "_0" added: "Barracks" switches
  // "barracks_0".
  m_Buildings[name.GetStdString()] = active;
  if (CGraphicalObject* object = FindObject(m_nCulture, Lower(name.GetStdString() + "_0")))
  {
    if (active)
      object->Activate();
    else
      object->Deactivate();
  }
}

void CCityView::ActivateBuilding(CString const& name)
{
  SetBuilding(name, true);
}

void CCityView::DeacivateBuilding(CString const& name)
{
  SetBuilding(name, false);
}

// Three answers: -1 for a building never set, otherwise 1 or 0 for the last state given. The
// lookup is case-sensitive, unlike the search for the object.
int CCityView::IsBuildingActive(CString const& name) const
{
  auto const at = m_Buildings.find(name.GetStdString());
  return at == m_Buildings.end() ? -1 : (at->second ? 1 : 0);
}

// Shows "antiwater_0" and leaves the water planes as they are; it is DeactivateOcean that brings
// the planes up.
void CCityView::ActivateOcean()
{
  m_bOcean = true;
  if (CGraphicalObject* land = FindObject(m_nCulture, "antiwater_0"))
    land->Activate();
}

void CCityView::DeactivateOcean()
{
  m_bOcean = false;
  if (CGraphicalObject* land = FindObject(m_nCulture, "antiwater_0"))
    land->Deactivate();
  // Without a "water_0" locator the planes are neither moved nor activated, though the flag and
  // "antiwater_0" have already changed.
  CMatrix4<float> water;
  if (!GetLocator(CString("water_0"), water, m_nCulture))
    return;
  // About half a turn, in radians. Both rest matrices are taken after it, so the two planes face
  // the same way and differ only in height, the second lying 5 units higher.
  water.RotateLocalY(3.14f);
  m_WaterRest[0] = water;
  CVector3<float> raised = water.GetTranslation();
  raised.y += 5.0f;
  m_WaterRest[1] = water;
  m_WaterRest[1].SetTranslation(raised);
  for (int i = 0; i < 2; ++i)
    if (m_pWater[i] != nullptr)
    {
      m_pWater[i]->SetWorldMatrix(m_WaterRest[i]);
      m_pWater[i]->Activate();
    }
}

void CCityView::SetActivityLevel(float level, int seed)
{
  m_fActivity = level;
  m_nActivitySeed = seed;
  // All houses are hidden first because the loop below counts only those it switches on itself; a
  // house left active would be passed over and never counted.
  for (CGraphicalObject* house : m_Houses)
    house->Deactivate();
  int const n = static_cast<int>(m_Houses.size());
  if (n == 0)
    return;
  // At least five houses show for a level from 0 up, or all of them when there are fewer. With 25
  // houses, level 0 shows 5, level 0.5 shows 20 * 0.5 + 5 = 15 and level 1 shows all 25. The cap
  // at n also lets the loop end, since it needs k different houses.
  int const k = std::min(n, static_cast<int>(static_cast<float>(n - 5) * level) + 5);
  CSimpleRandom random;
  // Seeding on each call makes the choice depend on the seed and the houses, not on earlier calls.
  random.Seed(static_cast<unsigned int>(seed));
  for (int shown = 0; shown < k;)
  {
    float const x = static_cast<float>(n) * random.GetNumber();
    // A draw that lands on n, by its own value or by rounding, would index past the last house, so
    // it is drawn again. A draw of a house already shown is likewise repeated.
    if (x >= static_cast<float>(n))
      continue;
    CGraphicalObject* house = m_Houses[static_cast<std::size_t>(x)];
    if (!house->IsActive())
    {
      house->Activate();
      ++shown;
    }
  }
}

void CCityView::SetFortSize(int level)
{
  m_nFortSize = level;
  if (level <= 0)
  {
    for (CGraphicalObject* part : m_FortParts)
      part->Deactivate();
    return;
  }
  // Height factor of the fort: level 1 gives about 0.67, level 3 gives 1.0 and level 6 gives 1.5.
  float const f = static_cast<float>(level) / 6.0f + 0.5f;
  for (std::size_t i = 0; i < m_FortParts.size(); ++i)
  {
    CMatrix4<float> m;
    // m_FortNames runs parallel to m_FortParts: entry i names the locator of part i. Starting from
    // the locator each time keeps the scale from building up over repeated calls.
    GetLocator(CString(m_FortNames[i].c_str()), m, m_nCulture);
    CVector3<float> const t = m.GetTranslation();
    // The translation is taken out before scaling and put back after, so a part grows in height
    // without its position being multiplied too.
    m.SetTranslation(CVector3<float>(0.0f, 0.0f, 0.0f));
    CMatrix4<float> scale;
    scale.m[1][1] = f;
    m = m * scale;
    m.SetTranslation(t);
    m_FortParts[i]->SetWorldMatrix(m);
    m_FortParts[i]->Activate();
  }
}

// ---- showing and the camera

void CCityView::Show()
{
  // A repeated call changes nothing; only the first after a Hide restarts the camera and the
  // ambience and asks for the positions again.
  if (m_bShown)
    return;
  m_bShown = true;
  m_bPositionsDue = true;
  if (m_pWindow != nullptr)
  {
    m_pWindow->GetCamera().Activate();
    Report("cityview viewport %u %u %u %u", m_pWindow->GetX(), m_pWindow->GetY(), m_pWindow->GetWidth(),
           m_pWindow->GetHeight());
  }
  CSound* sound = CSound::AccessInstance();
  int const id = CSound::GetIdFromName(CString("cityambience"), false);
  // Ambience that is fading out counts as stopped, so showing the city again soon after Hide
  // starts the loop anew.
  if (sound != nullptr && id >= 0 && !(sound->IsPlaying(id) && !sound->IsFading(id)))
    sound->Play(id, CSound::PLAY_LOOP);
}

void CCityView::Hide()
{
  m_bShown = false;
  // Render checks the camera's active state, so this is what stops the drawing; m_bShown stops the
  // picking.
  if (m_pWindow != nullptr)
    m_pWindow->GetCamera().Deactivate();
  CSound* sound = CSound::AccessInstance();
  int const id = CSound::GetIdFromName(CString("cityambience"), false);
  if (sound != nullptr && id >= 0 && sound->IsPlaying(id))
    sound->Fadeout(id);
}

void CCityView::ChangeToCamera(CString const& name)
{
  // A request during a flight is dropped, not queued, and its sound is not played either.
  if (m_bMoving)
    return;
  std::string const building = name.GetStdString();
  std::string cameraName = "camera_" + building;
  std::string target = building;
  // Only camera and target are shared: for "refinery" the flight goes to "camera_university",
  // while m_CameraBuilding and the sound keep "refinery".
  if (FliesToUniversity(building))
  {
    target = "university";
    cameraName = "camera_university";
  }
  CMatrix4<float> camera;
  // A missing camera is logged and the view stays where it is, but the building's sound below
  // still plays.
  if (!GetLocator(CString(cameraName.c_str()), camera, m_nCulture))
    Log(__FILE__, __LINE__, LOG_ERROR) << "Failed to find camera " << cameraName.c_str() << std::endl;
  else
  {
    // The flight starts from the last destination, which is where the camera stands, as no flight
    // is under way here.
    m_StartPosition = m_EndPosition;
    m_StartTarget = m_EndTarget;
    // Set at the start of the flight, not on arrival, so fog and highlighting follow the
    // destination at once.
    m_CameraBuilding = building == "main" ? CString() : name;
    CMatrix4<float> look;
    GetLocator(CString(("target_" + target).c_str()), look, m_nCulture);
    m_EndPosition = camera.GetTranslation();
    m_EndTarget = look.GetTranslation();
    m_bMoving = true;
    m_fStartTime = Now();
    Report("cityview camera %s", building.c_str());
  }
  if (building == "main")
    return;
  std::string sound = building;
  if (building == "temple")
  {
    CGraphicalCultureTypeDataBase* cultures = CGraphicalCultureTypeDataBase::AccessInstance();
    CGraphicalCultureType* type = cultures != nullptr ? cultures->GetCultureType(m_nCulture) : nullptr;
    // The temple's sound depends on the culture: "temple_" followed by the culture's key.
    sound = "temple_" + (type != nullptr ? type->GetKey().GetStdString() : std::string());
  }
  if (CSound* player = CSound::AccessInstance())
  {
    int const id = CSound::GetIdFromName(CString(sound.c_str()), true);
    if (id >= 0)
      player->Play(id);
  }
}

// Jumps to the main view without a flight. Start and end are both set, so the next flight begins
// here, and one still under way has no distance left to cover. The counter rises even when there
// is no culture to show.
void CCityView::ResetCamera()
{
  ++m_nCameraResets;
  if (CurrentSet() == nullptr)
    return;
  m_CameraBuilding = CString();
  CMatrix4<float> camera, target;
  GetLocator(CString("camera_main"), camera, m_nCulture);
  GetLocator(CString("target_main"), target, m_nCulture);
  m_StartPosition = m_EndPosition = camera.GetTranslation();
  m_StartTarget = m_EndTarget = target.GetTranslation();
  if (m_pWindow != nullptr)
  {
    m_pWindow->GetCamera().SetPosition(m_EndPosition);
    m_pWindow->GetCamera().LookAt(m_EndTarget);
  }
}

// The planes sway with different widths and periods, so they do not move as one. At time 0 the
// first is at its rest and the second 30 units to the side; the height is never changed.
CVector3<float> CCityView::WaterOffset(int plane, float time)
{
  if (plane == 0)
    return CVector3<float>(90.0f * std::sin(time / 3.0f), 0.0f, 44.4f * std::sin(time));
  return CVector3<float>(-30.0f * std::cos(time), 0.0f, 36.0f * std::sin(time / 2.0f));
}

void CCityView::Update(float time)
{
  if (CurrentSet() == nullptr)
    return;
  if (m_bMoving)
  {
    // A flight takes one unit of the system clock, and d doubles as the interpolation factor.
    double const d = Now() - m_fStartTime;
    CVector3<float> position, target;
    if (d >= 1.0)
    {
      // Arrival takes the end values themselves, so no rounding or late frame leaves the camera
      // short of or beyond its goal.
      position = m_EndPosition;
      target = m_EndTarget;
      m_StartPosition = m_EndPosition;
      m_StartTarget = m_EndTarget;
      m_bMoving = false;
      Report("cityview camera %s arrived", m_CameraBuilding.IsEmpty() ? "main" : m_CameraBuilding.GetCharPtr());
      // Objects now appear elsewhere in the window, so the next Render reports their positions
      // again.
      m_bPositionsDue = true;
    }
    else
    {
      position = Lerp(m_StartPosition, m_EndPosition, static_cast<float>(d));
      target = Lerp(m_StartTarget, m_EndTarget, static_cast<float>(d));
    }
    if (m_pWindow != nullptr)
    {
      m_pWindow->GetCamera().SetPosition(position);
      m_pWindow->GetCamera().LookAt(target);
    }
  }
  if (!m_bMoving && m_pLastMouse != nullptr && m_pWindow != nullptr)
  {
    // The latch Pick sets on a click opens only here, once the button is up and no flight is
    // running, so holding the button down cannot click twice.
    if (!m_pLastMouse->IsPressedLeft())
      m_bClickLatch = false;
    CPoint<int> const at = m_pLastMouse->GetAbsPos();
    int const x = static_cast<int>(m_pWindow->GetX()), y = static_cast<int>(m_pWindow->GetY());
    int const w = static_cast<int>(m_pWindow->GetWidth()), h = static_cast<int>(m_pWindow->GetHeight());
    // The edges count as outside, matching the strict test in Pick, which returns early out there;
    // this is where the host learns that the pointer has left the window.
    if ((at.x <= x || at.x >= x + w || at.y <= y || at.y >= y + h) && m_pHost != nullptr)
      m_pHost->ResetMouseOver();
  }
  // The interface hands on no movement of the mouse: a pointer moved since the last pick is
  // picked again.
  if (m_pLastMouse != nullptr && m_bShown)
  {
    CPoint<int> const at = m_pLastMouse->GetAbsPos();
    // Passes no press, so this path can change the hover but never click.
    if (at.x != m_LastPick.x || at.y != m_LastPick.y)
      Pick(at, false);
  }
  // The water sways about its rest by the time alone, whatever the frame rate.
  for (int i = 0; i < 2; ++i)
    if (m_pWater[i] != nullptr)
    {
      CMatrix4<float> offset;
      offset.SetTranslation(WaterOffset(i, time));
      // The offset is multiplied on the right, after the rest matrix, so it shifts the plane along
      // the world's axes whatever its turn. Starting from the rest matrix keeps the sway from
      // adding up.
      m_pWater[i]->SetWorldMatrix(m_WaterRest[i] * offset);
    }
  m_WaterSet.Update();
}

// ---- drawing

void CCityView::FogRange(bool atBuilding, double t, float& start, float& end)
{
  float const vStart0 = 2500.0f, vStart1 = 400.0f, vEnd0 = 8000.0f, vEnd1 = 4000.0f;
  float const f = static_cast<float>(t);
  if (!atBuilding)
  {
    start = vStart1 + (vStart0 - vStart1) * f;
    end = vEnd1 + (vEnd0 - vEnd1) * f;
  }
  else
  {
    start = vStart0 + (vStart1 - vStart0) * f;
    end = vEnd0 + (vEnd1 - vEnd0) * f;
  }
}

void CCityView::Render()
{
  CGraphicsSet* set = CurrentSet();
  if (m_pGraphics == nullptr || m_pWindow == nullptr || set == nullptr || !m_pWindow->GetCamera().IsActive())
    return;
  Windows::IDirect3DDevice9* device = m_pGraphics->GetDevice();
  if (device == nullptr)
    return;
  Windows::D3DVIEWPORT9 viewport = m_pWindow->GetViewport();
  // Set before Clear, which without rectangles clears just the viewport, so the rest of the frame
  // keeps its picture.
  device->SetViewport(&viewport);
  device->Clear(0, nullptr, Windows::D3DCLEAR_TARGET | Windows::D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  unsigned int const fogColour = (0u << 24) | (221u << 16) | (238u << 8) | 255u;
  device->SetRenderState(Windows::D3DRS_FOGCOLOR, fogColour);
  device->SetRenderState(Windows::D3DRS_FOGVERTEXMODE, 3);
  device->SetRenderState(Windows::D3DRS_FOGENABLE, 0);
  device->SetRenderState(Windows::D3DRS_ZENABLE, 1);
  device->SetRenderState(Windows::D3DRS_ZWRITEENABLE, 1);
  // A camera at rest counts as a finished flight, which gives the full fog of the current view.
  double t = 1.0;
  if (m_bMoving)
    t = std::min(1.0, Now() - m_fStartTime);
  float start = 0.0f, end = 0.0f;
  FogRange(!m_CameraBuilding.IsEmpty(), t, start, end);
  m_pGraphics->SetFog(start, end);
  set->MaintainConstraints();
  m_WaterSet.MaintainConstraints();
  set->AddAllToVisibleList();
  m_WaterSet.AddAllToVisibleList();
  m_pGraphics->Render(m_pWindow, *set, false);
  // The water has a set and a pass of its own after the city, so the transparent planes blend over
  // what is already drawn.
  m_pGraphics->Render(m_pWindow, m_WaterSet, false);
  device->SetRenderState(Windows::D3DRS_FOGENABLE, 0);
  m_pGraphics->Setup2dGraphics();
  // Done after drawing, once per request from Show or an arrival, and not on each frame.
  if (m_bPositionsDue)
  {
    m_bPositionsDue = false;
    PrintPositions();
  }
}

// Projects the object's origin, not its middle, to screen pixels. The window must exist;
// PrintPositions checks that first.
CPoint<int> CCityView::ScreenPointOf(CGraphicalObject const& object)
{
  CCamera const& camera = m_pWindow->GetCamera();
  CVector3<float> const p = object.GetAbsoluteMatrix().GetTranslation();
  float const in[4] = {p.x, p.y, p.z, 1.0f};
  float view[4] = {0, 0, 0, 0}, clip[4] = {0, 0, 0, 0};
  CMatrix4<float> const& v = camera.GetViewMatrix();
  CMatrix4<float> const& pr = camera.GetProjectionMatrix();
  // Row vector times matrix, so the translation sits in row 3; the view transform comes first,
  // then the projection.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      view[j] += in[i] * v.m[i][j];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      clip[j] += view[i] * pr.m[i][j];
  // Avoids a division by zero for a point in the camera's own plane.
  float const w = clip[3] != 0.0f ? clip[3] : 1.0f;
  // Maps -1..1 to the window's pixels, with y turned over since screen rows grow downwards. At 0.5
  // on both axes in a 480 by 320 window at (10, 10), the offsets are 360 and 80, giving the point
  // (370, 90).
  float const sx = (clip[0] / w + 1.0f) * 0.5f * static_cast<float>(m_pWindow->GetWidth());
  float const sy = (1.0f - clip[1] / w) * 0.5f * static_cast<float>(m_pWindow->GetHeight());
  return CPoint<int>(static_cast<int>(m_pWindow->GetX()) + static_cast<int>(std::lround(sx)),
                     static_cast<int>(m_pWindow->GetY()) + static_cast<int>(std::lround(sy)));
}

void CCityView::PrintPositions()
{
  SCulture* culture = Current();
  if (m_pHost == nullptr || culture == nullptr || m_pWindow == nullptr)
    return;
  for (SObjectContainer const& entry : culture->objects)
    if (entry.object->IsActive())
    {
      CPoint<int> const at = ScreenPointOf(*entry.object);
      m_pHost->PrintCityPosition("city " + entry.name + " " + std::to_string(at.x) + " " + std::to_string(at.y));
    }
}

void CCityView::Report(char const* format, ...) const
{
  if (m_pHost == nullptr)
    return;
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  // A line longer than 511 characters is cut, not overrun.
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  m_pHost->TraceCity(line);
}

// ---- the mouse

void CCityView::ProcessInput(CInputEvent& event, CMouse* mouse)
{
  // Kept for Update, which reads the pointer between events, so the mouse must outlive its use
  // there. It is stored before the event type is tested, so any event refreshes it.
  m_pLastMouse = mouse;
  if (event.GetType() != CInputEvent::MOUSE_EVENT || mouse == nullptr)
    return;
  // A click may be let go before its event is read: the press is the event's as well.
  bool const press = mouse->IsPressedLeft() ||
                     (event.GetMouseType() == CInputEvent::MOUSE_DOWN && event.GetMouseButton() == CInputEvent::MOUSE_LEFT);
  Pick(mouse->GetAbsPos(), press);
}

void CCityView::Pick(CPoint<int> const& at, bool press)
{
  // Recorded before the early returns, so Update does not pick the same spot again when nothing
  // could be picked.
  m_LastPick = at;
  SCulture* culture = Current();
  if (culture == nullptr || culture->set == nullptr || !m_bShown || m_pWindow == nullptr)
    return;
  float const mx = static_cast<float>(at.x), my = static_cast<float>(at.y);
  float const x = static_cast<float>(m_pWindow->GetX()), y = static_cast<float>(m_pWindow->GetY());
  float const w = static_cast<float>(m_pWindow->GetWidth()), h = static_cast<float>(m_pWindow->GetHeight());
  if (!(x < mx && mx < x + w && y < my && my < y + h))
    return;
  culture->set->MaintainConstraints();
  CCamera const& camera = m_pWindow->GetCamera();
  CMatrix4<float> const& p = camera.GetProjectionMatrix();
  CMatrix4<float> const& v = camera.GetViewMatrix();
  std::string bestName;
  CCityViewObject* best = nullptr;
  float bestDistance = 10000.0f;
  for (SObjectContainer const& entry : culture->objects)
  {
    if (!entry.object->IsActive())
      continue;
    // The reverse of the projection: pixel to -1..1, then divided by the projection's scales,
    // giving a view-space ray with z = 1. The window's centre gives (0, 0, 1).
    CVector3<float> const direction((2.0f * (mx - x) / w - 1.0f) / p.m[0][0], -(2.0f * (my - y) / h - 1.0f) / p.m[1][1],
                                    1.0f);
    CVector3<float> hit;
    float const d = entry.object->IntersectDistance(CVector2<float>(mx, my), v, direction, hit,
                                                    m_pWindow->IsOrthogonal());
    // Keeps the nearest clickable hit at a distance above 1 and below 10000. Objects the host does
    // not call clickable are passed over, so they do not block a building behind them.
    if (d > 1.0f && d < bestDistance && m_pHost != nullptr &&
        m_pHost->IsClickale(CString(BaseOf(entry.name).c_str())))
    {
      bestName = entry.name;
      // Unchecked cast: an entry whose base name is clickable must really be a CCityViewObject.
      best = static_cast<CCityViewObject*>(entry.object);
      bestDistance = d;
    }
  }
  std::string const base = BaseOf(bestName);
  // The old highlight is cleared before the new one is decided, so at most one building is lit.
  // The hovered object must still exist here.
  if (m_pHovered != nullptr)
    m_pHovered->SetHighlighted(false);
  CString const building(base.c_str());
  bool const hovered = best != nullptr && best->IsActive() && m_pHost != nullptr && m_pHost->IsClickale(building);
  if (hovered)
  {
    if (m_pHovered != best)
      Report("cityview hover %s", base.c_str());
    m_pHost->SetMouseOver(building);
    // Highlighting belongs to the whole-city view; at a building the hover is still reported to
    // the host, but nothing lights up.
    if (m_CameraBuilding.IsEmpty())
      best->SetHighlighted(true);
    m_pHovered = best;
  }
  else
  {
    if (m_pHovered != nullptr)
      m_pHovered = nullptr;
    if (m_pHost != nullptr)
      m_pHost->ResetMouseOver();
  }
  if (hovered && press && !m_bClickLatch)
  {
    Report("cityview click %s", base.c_str());
    NotifyHouseClicked(building);
    // Closed before the host is told and the camera moves, so further events from the same press
    // cannot click again.
    m_bClickLatch = true;
    m_pHost->BuildingClicked(building);
    if (m_CameraBuilding.IsEmpty())
      ChangeToCamera(building);
    else
    {
      // At a building, a click on any clickable building flies back to the whole city instead of
      // on to the one clicked.
      ChangeToCamera(CString("main"));
      m_pHost->ResetCityView();
    }
  }
}
