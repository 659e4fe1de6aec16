// The town view on a real device over the fixture towns of fixtures/cityview and the sample
// towns of the data: what the loader makes of each frame (objects, locators, mesh types, the
// lines it logs), the houses and the fort the panel's numbers show, the camera's flight and
// the fog on a stepped clock, the click latch, the water's sway, and what goes at the end.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/system.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphicsprobe.h"
#include "engine/graphics/meshtype.h"
#include "game/map/graphicalculture.h"
#include "game/rules/gamelog.h"
#include "game/worldmap/cityview.h"
#include "game/worldmap/cityviewobject.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/window.h"
#include "tests/engine/foundation/textlogcapture.h"
#include "tests/game/app/gamerun.h"
#include "tests/game/rules/tablefixture.h"

namespace
{
namespace fs = std::filesystem;
// Runs the city view in a real window on a real device, with test doubles for the clock, the
// pointer, the log and the panel. Window, settings and culture list are made once and shared by
// the suite, while graphics, view and log are made anew for each test. A test usually loads a
// town, steps m_Clock or moves m_Mouse, calls Update or PointAt, and then reads the view, m_Host
// or the captured log. The view is given a raw pointer to the graphics and the system clock points
// at a fixture member, so the teardown order matters.
constexpr int kWidth = 640, kHeight = 480;
std::string const kFixtures = PROJECT_SOURCE_DIR "/tests/game/worldmap/fixtures/cityview/";
std::string const kTowns = PROJECT_SOURCE_DIR "/data/gfx/cityview/";
// These ids follow the order of the names in the culture list that SetUpTestSuite reads, so the
// two have to be changed together.
constexpr int LATIN = 1, NORTH = 2, SOUTH = 3;

class CWindowedSettings : public CGraphicsSettings
{
public:
  CWindowedSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
  }
};

// The system's clock, stepped by the test.
class CSteppedClock : public CClock
{
public:
  // The control calls do nothing, so time stands still between two Updates unless a test writes to
  // it.
  void Start() override {}
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  double GetTime() override { return time; }
  bool IsRunning() override { return true; }
  double time = 100.0;
};

// A pointer standing where the test puts it, its left button as told.
class CPlacedMouse : public CNullMouse
{
public:
  CPoint<int> GetAbsPos() override { return at; }
  bool IsPressedLeft() override { return left; }
  CPoint<int> at{0, 0};
  bool left = false;
};

// The panel's side: every call counted, the clickable buildings those of the fixture rules.
class CHost : public CCityViewHost
{
public:
  bool IsClickale(CString const& name) const override
  {
    // The comparison is by exact case and without a number: the view passes "temple" for the
    // object temple_0.
    std::set<std::string> const buildings = {"temple", "marketplace", "refinery", "university"};
    return buildings.count(name.GetStdString()) > 0;
  }
  void SetMouseOver(CString const& building) override { hovered = building.GetStdString(); }
  void ResetMouseOver() override
  {
    // The count tells a hover that was reset from one that never was; an empty string alone would
    // look the same in both cases.
    hovered.clear();
    ++resets;
  }
  // Repeats are kept, so one press reported twice shows up as two entries.
  void BuildingClicked(CString const& building) override { clicked.push_back(building.GetStdString()); }
  void ResetCityView() override { ++overviews; }
  std::string hovered;
  std::vector<std::string> clicked;
  int resets = 0, overviews = 0;
};

class CityView : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::InstallWindowBackend(&Backend());
    CSystem::SetInstance(new CMSWIN_DX_System);
    // The effect is found under gfx of the working folder.
    char pattern[] = "/tmp/cityviewXXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a string literal.
    sFolder = mkdtemp(pattern);
    // Kept so that teardown can step out of the temporary folder before deleting it.
    sPrevious = fs::current_path();
    fs::create_directories(fs::path(sFolder) / "gfx" / "FX");
    fs::copy_file(PROJECT_SOURCE_DIR "/data/gfx/FX/highlight.fx", fs::path(sFolder) / "gfx" / "FX" / "highlight.fx");
    fs::current_path(sFolder);
    sWindow = Windows::CreateWindowExA(0, "test", "City view test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       nullptr, nullptr, nullptr, nullptr);
    // The probe lives on the stack, so the settings must let go of it again, through
    // SetProbe(nullptr), before this function returns.
    CD3dGraphicsProbe probe;
    CGraphicsSettings::SetProbe(&probe);
    sSettings = new CWindowedSettings();
    sSettings->Init();
    CGraphicsSettings::SetProbe(nullptr);
    SScriptInput cultures("latingfx northgfx southgfx\n");
    CGraphicalCultureTypeDataBase::AccessInstance()->InitFromFile(cultures.TextReader().release());
  }
  static void TearDownTestSuite()
  {
    CGraphicalCultureTypeDataBase::UninitialiseInstance();
    delete sSettings;
    // The window goes while the backend that made it is still installed; the working folder is
    // left before it is removed.
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    // A function-local static, so set-up and every later call get the same backend object. Its
    // event callback is empty.
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }

  void SetUp() override
  {
    m_pLog = new CTextLogCapture;
    CLogger::SetInstance(m_pLog);
    // Saved because the test's clock is a member of the fixture: the system must have its own
    // clock back before the fixture dies.
    m_pSystemClock = CSystem::_pClock;
    CSystem::_pClock = &m_Clock;
    m_pGraphics = std::make_unique<CQRVGraphics>(sWindow, *sSettings);
    // The harbour's sheets as the interface files define them.
    for (char const* name : {"WaterPlane", "WaterPlane2"})
      m_pGraphics->Add3dType(CString(name), new CMeshType(CString((kTowns + "objects/common/waterplane.x").c_str()),
                                                          CString("gfx/FX/highlight.fx"), nullptr,
                                                          &m_pGraphics->GetEffectHandler()));
    // Made after the two water sheet types are registered, since a fresh view is expected to have
    // both water planes.
    m_pView = std::make_unique<CCityView>(m_pGraphics.get());
    m_pView->SetProvinceView(&m_Host);
  }
  void TearDown() override
  {
    // The view goes before the graphics it was given a pointer to, and both go while the stepped
    // clock is still in place. A test may already have reset the view itself; a second reset does
    // nothing.
    m_pView.reset();
    m_pGraphics.reset();
    CSystem::_pClock = m_pSystemClock;
    CLogger::SetInstance(nullptr);
  }

  // Loads a fixture town as the culture and shows it from its overview camera.
  void Load(char const* town, int culture = LATIN, std::string const& folder = kFixtures)
  {
    // The culture is made current before the camera is reset, so that the overview is that of the
    // town just loaded. A failed scene still passes through all three calls, which the southern
    // town relies on.
    m_pView->CreateScene(CString(folder.c_str()), CString(town), culture);
    m_pView->SetCurrentCulture(culture);
    m_pView->ResetCamera();
  }
  std::vector<std::string> Names(int culture) const
  {
    // The names come in the container's order, and the tests compare whole lists, so a change in
    // creation order fails them too.
    std::vector<std::string> names;
    for (CCityView::SObjectContainer const& entry : *m_pView->GetObjects(culture))
      names.push_back(entry.name);
    return names;
  }
  CCityViewObject* Object(std::string const& name) const
  {
    // Looks in the current culture only. The callers use the result unchecked, so the name must be
    // one the town has as an object.
    return static_cast<CCityViewObject*>(m_pView->FindObject(m_pView->GetCurrentCulture(), name));
  }
  // Counts error lines only; other log levels are asked of m_pLog directly.
  int Count(std::string const& prefix) const { return m_pLog->Count(LOG_ERROR, prefix); }
  int ActiveHouses() const
  {
    // GetHouses gathers the houses of every town loaded into the view, so a count for one town
    // needs a view that has loaded no other.
    int active = 0;
    for (CGraphicalObject* house : m_pView->GetHouses())
      active += house->IsActive() ? 1 : 0;
    return active;
  }
  // A pointer event at the object's centre on the screen.
  void PointAt(std::string const& name, CInputEvent::EMouseEventType type)
  {
    // The constraints are brought up to date first, so that the projected point belongs to the
    // object's present place.
    m_pView->GetCultureSet(m_pView->GetCurrentCulture())->MaintainConstraints();
    // The pointer stays here after the event, and later Updates read it again. The event names the
    // left button even for a move; whether the button is down is told by m_Mouse.left, which the
    // test sets itself.
    m_Mouse.at = m_pView->ScreenPointOf(*Object(name));
    CInputEvent event(&m_Mouse, type, CInputEvent::MOUSE_LEFT);
    m_pView->ProcessInput(event, &m_Mouse);
  }

  static inline Windows::HWND sWindow = nullptr;
  static inline CWindowedSettings* sSettings = nullptr;
  static inline fs::path sFolder, sPrevious;
  CTextLogCapture* m_pLog = nullptr;
  CClock* m_pSystemClock = nullptr;
  CSteppedClock m_Clock;
  CPlacedMouse m_Mouse;
  CHost m_Host;
  std::unique_ptr<CQRVGraphics> m_pGraphics;
  std::unique_ptr<CCityView> m_pView;
};

CVector3<float> Eye(CCityView const& view)
{
  return view.GetDisplayWindow()->GetCamera().GetEye();
}

void ExpectNear(CVector3<float> const& a, CVector3<float> const& b, char const* what)
{
  // Non-fatal checks, so one failure reports every axis that is off, with the label telling which
  // comparison it was.
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}
} // namespace

TEST_F(CityView, ItIsMadeWithItsViewportCameraAndSleepingWater)
{
  CDisplayWindow const* window = m_pView->GetDisplayWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetX(), 10u);
  EXPECT_EQ(window->GetY(), 10u);
  EXPECT_EQ(window->GetWidth(), 480u);
  EXPECT_EQ(window->GetHeight(), 320u);
  EXPECT_FALSE(window->IsOrthogonal());
  EXPECT_FALSE(window->CanCollideWith3dObjects());
  ExpectNear(window->GetCamera().GetEye(), CVector3<float>(47.4f, 180.997f, -820.0f), "eye");
  // The target lies one unit from the eye along z (-819 against -820), so the camera starts by
  // looking straight along positive z.
  ExpectNear(window->GetCamera().GetTarget(), CVector3<float>(47.4f, 180.997f, -819.0f), "target");
  for (int i = 0; i < 2; ++i)
  {
    ASSERT_NE(m_pView->GetWaterPlane(i), nullptr);
    EXPECT_FALSE(m_pView->GetWaterPlane(i)->IsActive());
    EXPECT_TRUE(m_pView->GetWaterPlane(i)->IsTransparent());
  }
  // Every culture has a set until its scene fails.
  for (int culture : {LATIN, NORTH, SOUTH})
    EXPECT_TRUE(m_pView->HasCulture(culture)) << culture;
  // The position is absolute: from (10, 10) the window goes to (118, 98), not to (128, 108).
  m_pView->MoveTo(CVector2<short>(118, 98));
  EXPECT_EQ(m_pView->GetDisplayWindow()->GetX(), 118u);
  EXPECT_EQ(m_pView->GetDisplayWindow()->GetY(), 98u);
  // Once in the graphics' list, gone from it with the view.
  CDisplayWindow* const made = m_pView->GetDisplayWindow();
  // Compares addresses and never follows the pointer, so it may be called after the view and its
  // window are gone.
  auto listed = [&] {
    for (auto it = m_pGraphics->GetDisplayWindows().GetHead(); it.IsValid(); ++it)
      if (*it == made)
        return true;
    return false;
  };
  EXPECT_TRUE(listed());
  m_pView.reset();
  EXPECT_FALSE(listed());
}

TEST_F(CityView, TheLoaderMakesObjectsLocatorsAndTypesByTheFrameNames)
{
  Load("edges");
  // temple_1 shares the common temple; the marketplace is the culture's own; "nounderscore",
  // the case twin "Temple_0", the meshless statue and the cameras make no object.
  EXPECT_EQ(Names(LATIN), (std::vector<std::string>{"temple_0", "marketplace_0", "temple_1", "antiwater_0", "skybox_0"}));
  std::vector<std::string> types;
  for (int i = 0; i < m_pView->GetRegisteredTypes().GetSize(); ++i)
    types.push_back(m_pView->GetRegisteredTypes()[i].GetStdString());
  // A mesh from the common folder registers under its plain name, the town's own under town name
  // plus building name: "edges" and "marketplace" give "edgesmarketplace". The two temples share
  // one entry.
  EXPECT_EQ(types, (std::vector<std::string>{"temple", "edgesmarketplace", "antiwater", "skybox"}));
  EXPECT_EQ(Count("Building statue not found for citytype edges"), 1) << "once per frame of the kind";
  EXPECT_EQ(Count("Building camera"), 0);
  EXPECT_EQ(Count("Building target"), 0);
  EXPECT_EQ(m_pLog->Count(LOG_SETUP, "Loading cityscene edges"), 1);

  // The marketplace's frame holds a mesh before its matrix: the matrix is the locator.
  CMatrix4<float> place;
  // A fatal check, because the matrix is written only when the locator is found and the next lines
  // read it.
  ASSERT_TRUE(m_pView->GetLocator(CString("marketplace_0"), place, LATIN));
  ExpectNear(place.GetTranslation(), CVector3<float>(40, 5, 20), "marketplace");
  ExpectNear(Object("marketplace_0")->GetRelativeMatrix().GetTranslation(), CVector3<float>(40, 5, 20), "placed");
  // The case twin keeps the first matrix; an unknown name leaves the matrix alone.
  ASSERT_TRUE(m_pView->GetLocator(CString("TEMPLE_0"), place, LATIN));
  ExpectNear(place.GetTranslation(), CVector3<float>(10, 5, 0), "the first temple_0");
  // Filled with a value that no locator here has, so any write by the failed lookup would show.
  CMatrix4<float> untouched(2.0f);
  EXPECT_FALSE(m_pView->GetLocator(CString("nothing_0"), untouched, LATIN));
  EXPECT_EQ(untouched, CMatrix4<float>(2.0f));
  // The name list above has no water_0: a frame can give a place without giving an object.
  EXPECT_TRUE(m_pView->GetLocator(CString("water_0"), place, LATIN)) << "a locator only";

  // Techniques: the sky unlit, the rest plain and glowing while highlighted.
  EXPECT_EQ(Object("skybox_0")->GetTec().GetStdString(), "NoLighting");
  // The sky is highlighted on purpose, to show that its technique does not follow the flag as the
  // temple's does below.
  Object("skybox_0")->SetHighlighted(true);
  EXPECT_EQ(Object("skybox_0")->GetTec().GetStdString(), "NoLighting");
  EXPECT_EQ(Object("temple_0")->GetTec().GetStdString(), "NoGlow");
  Object("temple_0")->SetHighlighted(true);
  EXPECT_EQ(Object("temple_0")->GetTec().GetStdString(), "TGlowAndTexture");

  // Every object starts active; only a building's "_0" follows the province.
  for (char const* name : {"temple_0", "temple_1", "marketplace_0", "antiwater_0", "skybox_0"})
    EXPECT_TRUE(Object(name)->IsActive()) << name;
  // The capital here and the small letter in the call to ActivateBuilding reach the same object,
  // so this lookup ignores case as well.
  m_pView->DeacivateBuilding(CString("Temple"));
  EXPECT_FALSE(Object("temple_0")->IsActive());
  EXPECT_TRUE(Object("temple_1")->IsActive());
  m_pView->ActivateBuilding(CString("temple"));
  EXPECT_TRUE(Object("temple_0")->IsActive());

  // A second culture needing the common temple does not register it again.
  Load("works", NORTH);
  // Counted over the whole list, as a plain search would not notice a second entry.
  int temples = 0;
  for (int i = 0; i < m_pView->GetRegisteredTypes().GetSize(); ++i)
    temples += m_pView->GetRegisteredTypes()[i].GetStdString() == "temple" ? 1 : 0;
  EXPECT_EQ(temples, 1);
  EXPECT_EQ(Names(NORTH), (std::vector<std::string>{"refinery_0", "temple_0", "marketplace_0"}));

  // What the view registered goes with it.
  m_pView.reset();
  for (char const* name : {"temple", "edgesmarketplace", "refinery"})
    EXPECT_EQ(m_pGraphics->GetType(CString(name)), nullptr) << name;
}

TEST_F(CityView, TheExcludedWordsCountOnlyInTheirCase)
{
  Load("words");
  // Number and case both decide: persp_1 makes an object while persp_0, in the list below, is held
  // back, and scene_root_0 makes one while SCENE_ROOT does not.
  EXPECT_EQ(Names(LATIN), (std::vector<std::string>{"scene_root_0", "groundplane_transform_0", "persp_1", "top_1",
                                                   "front_1", "side_1", "water_0"}));
  CMatrix4<float> place;
  for (char const* name : {"SCENE_ROOT", "groundPlane_transform", "persp_0", "top_0", "front_0", "side_0", "oldwater_0"})
    EXPECT_TRUE(m_pView->GetLocator(CString(name), place, LATIN)) << name << " is a locator all the same";
}

TEST_F(CityView, ALocatorReadTurnsTheFilesHandednessBack)
{
  Load("houses3");
  CMatrix4<float> fort;
  ASSERT_TRUE(m_pView->GetLocator(CString("fort_0"), fort, LATIN));
  // The fort is turned by half a radian, so c is about 0.878 and s about 0.479. The cosines are
  // equal for either handedness; the signs of the two sine terms are what tells them apart.
  float const c = std::cos(0.5f), s = std::sin(0.5f);
  EXPECT_NEAR(fort.m[0][0], c, 1e-5f);
  EXPECT_NEAR(fort.m[0][2], -s, 1e-5f);
  EXPECT_NEAR(fort.m[2][0], s, 1e-5f);
  EXPECT_NEAR(fort.m[2][2], c, 1e-5f);
  ExpectNear(fort.GetTranslation(), CVector3<float>(-50, 0, 10), "fort_0");
}

TEST_F(CityView, SampleTownsLoadWithoutAnErrorAndTheCulturesMeshWins)
{
  Load("northgfx", NORTH, kTowns);
  Load("latingfx", LATIN, kTowns);
  // Has to run before the southern town is loaded, since that load logs an error on purpose.
  for (auto const& line : m_pLog->m_Lines)
    EXPECT_NE(line.first, LOG_ERROR) << line.second;
  std::vector<std::string> types;
  for (int i = 0; i < m_pView->GetRegisteredTypes().GetSize(); ++i)
    types.push_back(m_pView->GetRegisteredTypes()[i].GetStdString());
  // Both names are expected: one town takes the common temple, while the Latin one has a mesh of
  // its own, registered with the town's name in front.
  EXPECT_NE(std::find(types.begin(), types.end(), "temple"), types.end());
  EXPECT_NE(std::find(types.begin(), types.end(), "latingfxtemple"), types.end());
  EXPECT_EQ(m_pView->GetHouses().size(), 16u) << "eight in each town";
  // No scene for the south: logged, its set gone.
  Load("southgfx", SOUTH, kTowns);
  EXPECT_EQ(Count("Failed to find city for southgfx"), 1);
  EXPECT_FALSE(m_pView->HasCulture(SOUTH));
  EXPECT_EQ(m_pView->GetCultureSet(SOUTH), nullptr);
  // The current culture now has no set. These calls carry no expectation; the point is that they
  // get through without one.
  m_pView->ResetCamera();
  m_pView->Update(1.0f);
  m_pView->Render();
}

TEST_F(CityView, TheHousesShownFollowTheLevelAndTheSeed)
{
  struct SCase
  {
    char const* town;
    float level;
    // The numbers fit a minimum of five plus the level's share of the rest, cut to a whole number:
    // 20 houses at 0.5 give 5 + 0.5 * 15 = 12.5, so 12. With five houses there is no rest to
    // share, and a town of three shows its three at any level.
    int shown;
  } const cases[] = {{"houses20", 0.0f, 5}, {"houses20", 1.0f, 20}, {"houses20", 0.5f, 12},
                     {"houses3", 0.0f, 3},  {"houses3", 1.0f, 3},   {"houses5", 0.0f, 5}, {"houses5", 0.7f, 5}};
  int culture = 0;
  for (SCase const& c : cases)
  {
    // A new view for each case, so that the house list holds the houses of this town alone.
    m_pView = std::make_unique<CCityView>(m_pGraphics.get());
    // Cycles through the culture ids as it goes: 0 gives 1, then 2, 3 and 1 again, so the rule is
    // tried under each of them.
    Load(c.town, culture = culture % 3 + 1);
    m_pView->SetActivityLevel(c.level, 7);
    EXPECT_EQ(ActiveHouses(), c.shown) << c.town << " at " << c.level;
  }
  m_pView = std::make_unique<CCityView>(m_pGraphics.get());
  Load("houses20");
  auto shown = [&] {
    std::vector<bool> active;
    for (CGraphicalObject* house : m_pView->GetHouses())
      active.push_back(house->IsActive());
    return active;
  };
  m_pView->SetActivityLevel(0.3f, 41);
  // One flag per house in list order, so the later comparison checks which houses are shown and
  // not just how many.
  std::vector<bool> const first = shown();
  // Full level turns every house on in between. The repeated call must therefore make its choice
  // afresh and cannot pass by leaving the old flags alone.
  m_pView->SetActivityLevel(1.0f, 41);
  m_pView->SetActivityLevel(0.3f, 41);
  EXPECT_EQ(shown(), first) << "the same seed, the same houses";
}

TEST_F(CityView, TheFortStretchesUpwardsWithItsLevel)
{
  Load("houses3");
  ASSERT_EQ(m_pView->GetFortParts().size(), 2u);
  m_pView->SetFortSize(0);
  for (CGraphicalObject* part : m_pView->GetFortParts())
    EXPECT_FALSE(part->IsActive());
  // The heights fit 0.5 + level / 6: level 1 gives 0.667, 3 gives 1 and 6 gives 1.5. The levels
  // are set one after another on the same parts, so a stretch multiplied onto the previous one
  // would miss the later values.
  for (auto [level, stretch] : {std::pair{1, 0.6667f}, std::pair{3, 1.0f}, std::pair{6, 1.5f}})
  {
    m_pView->SetFortSize(level);
    for (CGraphicalObject* part : m_pView->GetFortParts())
    {
      EXPECT_TRUE(part->IsActive());
      CMatrix4<float> const& m = part->GetRelativeMatrix();
      EXPECT_NEAR(m.m[1][1], stretch, 1e-3f) << level;
      // The fort stands turned, so this also shows that the stretch runs along the upright axis
      // without shearing the parts.
      EXPECT_NEAR(m.m[0][1], 0.0f, 1e-5f) << level;
    }
    ExpectNear(m_pView->GetFortParts()[0]->GetRelativeMatrix().GetTranslation(), CVector3<float>(-50, 0, 10), "kept");
  }
}

TEST_F(CityView, TheCameraFliesInOneSecondAndTheFogFollows)
{
  Load("edges");
  ExpectNear(Eye(*m_pView), CVector3<float>(0, 100, -500), "at the overview");
  double const start = m_Clock.time;
  m_pView->ChangeToCamera(CString("temple"));
  EXPECT_TRUE(m_pView->IsMoving());
  EXPECT_EQ(m_pView->GetCameraBuilding().GetStdString(), "temple");
  // Asked for while the flight to the temple is under way, so it must be dropped and not queued;
  // the arrival point below is the temple's.
  m_pView->ChangeToCamera(CString("marketplace"));
  m_Clock.time = start + 0.5;
  // The flight is timed by the system clock and not by this argument, which stays zero throughout.
  // Half a second is half the way: from (0, 100, -500) to (10, 50, -200) that is (5, 75, -350).
  m_pView->Update(0.0f);
  ExpectNear(Eye(*m_pView), CVector3<float>(5, 75, -350), "halfway");
  ExpectNear(m_pView->GetDisplayWindow()->GetCamera().GetTarget(), CVector3<float>(5, 2.5f, 0), "halfway target");
  m_Clock.time = start + 1.0;
  m_pView->Update(0.0f);
  EXPECT_FALSE(m_pView->IsMoving());
  ExpectNear(Eye(*m_pView), CVector3<float>(10, 50, -200), "arrived, the second call ignored");
  // Two seconds past the end, to show that the eye stops at its goal and is not carried on along
  // the line.
  m_Clock.time = start + 3.0;
  m_pView->Update(0.0f);
  ExpectNear(Eye(*m_pView), CVector3<float>(10, 50, -200), "still");

  // The fog closes in at a building and opens at the overview.
  struct SFog
  {
    bool building;
    // The share of the flight done, from 0 to 1. Halfway to a building the start is (2500 + 400) /
    // 2 = 1450 and the end (8000 + 4000) / 2 = 6000.
    double t;
    float start, end;
  } const fogs[] = {{true, 0.0, 2500, 8000}, {true, 1.0, 400, 4000}, {true, 0.5, 1450, 6000},
                    {false, 0.0, 400, 4000}, {false, 1.0, 2500, 8000}};
  for (SFog const& f : fogs)
  {
    float s = 0, e = 0;
    CCityView::FogRange(f.building, f.t, s, e);
    EXPECT_FLOAT_EQ(s, f.start) << f.building << " " << f.t;
    EXPECT_FLOAT_EQ(e, f.end) << f.building << " " << f.t;
  }

  // The overview at once; a flight under way goes on.
  m_pView->ChangeToCamera(CString("main"));
  // Clears the building at once although the camera is still on its way, so an empty name does not
  // mean that the flight is over.
  m_pView->ResetCamera();
  EXPECT_TRUE(m_pView->GetCameraBuilding().IsEmpty());
  EXPECT_TRUE(m_pView->IsMoving());
}

TEST_F(CityView, MissingCamerasAndTheUniversitysSharedCamera)
{
  Load("works");
  Windows::D3DVIEWPORT9 const before = m_pView->GetDisplayWindow()->GetViewport();
  (void)before;
  // A copy, so it still holds the old position after the view has been asked to move.
  CVector3<float> const eye = Eye(*m_pView);
  m_pView->ChangeToCamera(CString("temple"));
  EXPECT_EQ(Count("Failed to find camera camera_temple"), 1);
  EXPECT_FALSE(m_pView->IsMoving());
  ExpectNear(Eye(*m_pView), eye, "the camera stays");
  // Without its target the camera looks at the origin.
  m_pView->ChangeToCamera(CString("marketplace"));
  // One second ends the flight. Without it the camera would still be moving and the refinery
  // request below would be ignored.
  m_Clock.time += 1.0;
  m_pView->Update(0.0f);
  ExpectNear(m_pView->GetDisplayWindow()->GetCamera().GetTarget(), CVector3<float>(0, 0, 0), "the origin");
  // A refinery flies to the university's camera and keeps its own name.
  m_pView->ChangeToCamera(CString("refinery"));
  EXPECT_EQ(m_pView->GetCameraBuilding().GetStdString(), "refinery");
  m_Clock.time += 1.0;
  m_pView->Update(0.0f);
  ExpectNear(Eye(*m_pView), CVector3<float>(30, 40, -100), "camera_university");
  ExpectNear(m_pView->GetDisplayWindow()->GetCamera().GetTarget(), CVector3<float>(30, 0, 0), "target_university");
}

TEST_F(CityView, OnePressIsOneClickAndTheHoverWaitsForTheFlight)
{
  Load("edges");
  m_pView->Show();
  m_pView->Update(0.0f);
  PointAt("temple_0", CInputEvent::MOUSE_MOVED);
  // The panel gets the building's name without the object's number.
  EXPECT_EQ(m_Host.hovered, "temple");
  EXPECT_TRUE(Object("temple_0")->IsHighlighted());
  // Out of the view: the panel's hover goes, the glow stays until the next pass inside.
  CPoint<int> const temple = m_Mouse.at;
  // The view covers x from 10 to 490 and y from 10 to 330, so this point is in the window but
  // outside the view.
  m_Mouse.at = CPoint<int>(600, 470);
  m_pView->Update(0.0f);
  EXPECT_TRUE(m_Host.hovered.empty());
  EXPECT_TRUE(Object("temple_0")->IsHighlighted());
  m_Mouse.at = temple;
  // Two events of one press: one click, the flight to the temple.
  m_Mouse.left = true;
  PointAt("temple_0", CInputEvent::MOUSE_DOWN);
  PointAt("temple_0", CInputEvent::MOUSE_DOWN);
  EXPECT_EQ(m_Host.clicked, (std::vector<std::string>{"temple"}));
  EXPECT_TRUE(m_pView->IsMoving());
  // The button let go during the flight: the latch holds until the flight ends.
  m_Mouse.left = false;
  m_pView->Update(0.0f);
  EXPECT_TRUE(m_pView->IsClickLatched());
  // The pointer leaves during the flight: the hover stays until it has ended.
  m_Mouse.at = CPoint<int>(600, 470);
  // Taken before the pass, so that the check is about this Update and not about earlier resets.
  int const resets = m_Host.resets;
  m_pView->Update(0.0f);
  EXPECT_EQ(m_Host.resets, resets);
  m_Clock.time += 1.0;
  // The first pass brings the flight to its end, the second runs with the camera at rest; latch
  // and hover are checked after both.
  m_pView->Update(0.0f);
  m_pView->Update(0.0f);
  EXPECT_FALSE(m_pView->IsClickLatched());
  // More than before, not exactly one more: how many passes report the reset is left open.
  EXPECT_GT(m_Host.resets, resets);

  // At the building nothing glows; a click flies back and returns the overview page.
  m_pView->GetCultureSet(LATIN)->MaintainConstraints();
  // The camera has moved, so PointAt works out the temple's screen point anew; the one saved
  // earlier no longer fits.
  PointAt("temple_0", CInputEvent::MOUSE_MOVED);
  EXPECT_EQ(m_Host.hovered, "temple");
  EXPECT_FALSE(Object("temple_0")->IsHighlighted());
  m_Mouse.left = true;
  PointAt("temple_0", CInputEvent::MOUSE_DOWN);
  // The click that leaves the building is still reported under its name, and ResetCityView comes
  // on top of it.
  EXPECT_EQ(m_Host.clicked, (std::vector<std::string>{"temple", "temple"}));
  EXPECT_EQ(m_Host.overviews, 1);
  EXPECT_TRUE(m_pView->GetCameraBuilding().IsEmpty());
}

TEST_F(CityView, TheWaterLiesAtItsLocatorAndSwaysByTheTimeAlone)
{
  Load("edges");
  m_pView->DeactivateOcean();
  EXPECT_FALSE(Object("antiwater_0")->IsActive());
  CMatrix4<float> water;
  ASSERT_TRUE(m_pView->GetLocator(CString("water_0"), water, LATIN));
  CMatrix4<float> turned = water;
  // Must be this same rounded 3.14, not a closer pi, because the plane's matrix is compared for
  // exact equality below.
  turned.RotateLocalY(3.14f);
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(m_pView->GetWaterPlane(i)->IsActive()) << i;
  EXPECT_EQ(m_pView->GetWaterPlane(0)->GetRelativeMatrix(), turned);
  CVector3<float> raised = turned.GetTranslation();
  raised.y += 5.0f;
  ExpectNear(m_pView->GetWaterPlane(1)->GetRelativeMatrix().GetTranslation(), raised, "five higher");
  m_pView->ActivateOcean();
  EXPECT_TRUE(Object("antiwater_0")->IsActive());

  float const half = 3.14159265f / 2;
  ExpectNear(CCityView::WaterOffset(0, 0.0f), CVector3<float>(0, 0, 0), "plane 1 at 0");
  ExpectNear(CCityView::WaterOffset(1, 0.0f), CVector3<float>(-30, 0, 0), "plane 2 at 0");
  ExpectNear(CCityView::WaterOffset(0, half), CVector3<float>(45, 0, 44.4f), "plane 1 at pi/2");
  // half / 2 is a quarter of pi, so the second plane stands at about 36 * 0.707 = 25.5 in z.
  ExpectNear(CCityView::WaterOffset(1, half), CVector3<float>(0, 0, 36 * std::sin(half / 2)), "plane 2 at pi/2");
  // Any number of frames at one time leave the planes at one place.
  for (int frame = 0; frame < 50; ++frame)
    m_pView->Update(half);
  CVector3<float> at = turned.GetTranslation();
  CVector3<float> const offset = CCityView::WaterOffset(0, half);
  ExpectNear(m_pView->GetWaterPlane(0)->GetRelativeMatrix().GetTranslation(),
             CVector3<float>(at.x + offset.x, at.y, at.z + offset.z), "no drift");
}

TEST_F(CityView, BadScenesAreBounded)
{
  std::string const edges = gamerun::ReadAll(kFixtures + "scenes/edges/positions.x");
  // Makes sure that the 40 characters and the half taken below really are cut-off pieces of a
  // longer file.
  ASSERT_GT(edges.size(), 100u);
  struct SCase
  {
    char const* town;
    std::string text;
  } const cases[] = {{"short", edges.substr(0, 40)},
                     {"cut", edges.substr(0, edges.size() / 2)},
                     {"plain", "not a model at all\n"},
                     {"empty", ""}};
  for (SCase const& c : cases)
  {
    // A relative path, so the towns are written in the suite's temporary folder and go with it.
    fs::create_directories(fs::path("town") / "scenes" / c.town);
    gamerun::WriteAll(fs::path("town") / "scenes" / c.town / "positions.x", c.text);
    m_pView->CreateScene(CString("town\\"), CString(c.town), NORTH);
    // The log runs on through all the cases; the town's name in the message keeps each count at
    // one.
    EXPECT_EQ(Count(std::string("Failed to find city for ") + c.town), 1) << c.town;
    EXPECT_FALSE(m_pView->HasCulture(NORTH)) << c.town;
    // The failed load took the northern set away, and a new view has it again for the next case.
    m_pView = std::make_unique<CCityView>(m_pGraphics.get());
  }
  // A name longer than the reader's buffer is read as none: its matrix is nobody's.
  std::string const longName(600, 'a');
  std::string scene = edges;
  // The 15 characters are "Frame temple_1 " with its closing space, so the new text must bring
  // that space along to keep the frame's name apart from what follows.
  scene.replace(scene.find("Frame temple_1 "), 15, "Frame " + longName + "_1 ");
  fs::create_directories("town/scenes/long");
  gamerun::WriteAll("town/scenes/long/positions.x", scene);
  fs::create_directories("town/objects/common");
  // Only the temple's mesh is copied, so temple_0 is the object that can be relied on here; the
  // town's other buildings are not checked.
  fs::copy_file(kFixtures + "objects/common/temple.x", "town/objects/common/temple.x", fs::copy_options::overwrite_existing);
  m_pView->CreateScene(CString("town\\"), CString("long"), LATIN);
  m_pView->SetCurrentCulture(LATIN);
  std::vector<std::string> const names = Names(LATIN);
  EXPECT_EQ(std::count(names.begin(), names.end(), "temple_0"), 1);
  // Along with the failed lookup below, this shows that the long name turns up neither as an
  // object nor as a locator, while the rest of the scene still loads.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](std::string const& n) { return n.size() > 500; }), 0);
  CMatrix4<float> place;
  EXPECT_FALSE(m_pView->GetLocator(CString((longName + "_1").c_str()), place, LATIN));
}
