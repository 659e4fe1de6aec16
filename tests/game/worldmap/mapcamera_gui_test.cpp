// The map camera and the province objects on a real window over the generated world: every
// land province drawn plainly in a colour coded from its id, seen through the camera at height
// 110 over a known province, then moved by real X key and wheel events (xdotool). The pixel
// where the province's mean pixel lands carries its code before and after the move.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphicsprobe.h"
#include "engine/graphics/graphicsset.h"
#include "game/map/map.h"
#include "game/map/provincetemplate.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3d9/primitives.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/window.h"
#include "tools/gfxview/framepixels.h"

using namespace Windows;

namespace
{
namespace fs = std::filesystem;
// The window, the settings, the pointer position and the pixel lookup all use this one size.
// CodeAtProvince projects to the right pixel only while they agree.
constexpr int kWidth = 640, kHeight = 480;
char const* const kTitle = "Map camera test";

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

// The keys and the wheel as the window's X events left them.
class CEventKeys : public CNullKeyBoard
{
public:
  // A key counts as down from its press event until its release event, however many frames lie
  // between.
  bool IsKeyDown(unsigned int key) override { return held.count(key) != 0; }
  std::set<unsigned int> held;
};
class CEventMouse : public CNullMouse
{
public:
  // Fixed at the centre, 320, 240, wherever the real pointer is.
  CPoint<int> GetAbsPos() override { return CPoint<int>(kWidth / 2, kHeight / 2); }
  // Reading doesn't clear the value. The frame loops in the test set it to 0 after each camera
  // update, otherwise one turn would count again in every frame.
  int GetRelMouseWheel() override { return wheel; }
  int wheel = 0;
};
// Both stay null until the end of SetUpTestSuite and are null again in the teardown. Dispatch
// drops events during those times.
CEventKeys* gKeys = nullptr;   // made once the system is installed
CEventMouse* gMouse = nullptr;

// Turns SDL key codes into the Win32 virtual key codes of the arrows, 37 to 40. 0 stands for a key
// the test doesn't follow.
unsigned int VirtualKey(SDL_Keycode key)
{
  switch (key) {
  case SDLK_LEFT: return 37;
  case SDLK_UP: return 38;
  case SDLK_RIGHT: return 39;
  case SDLK_DOWN: return 40;
  default: return 0;
  }
}

// The window backend calls this for the SDL events it pumps, so the state changes only inside
// ProcessEventsForMs. A repeated key press changes nothing because held is a set, and releasing an
// unmapped key erases 0, which is never inserted. Wheel steps add up until the frame loop clears
// them.
void Dispatch(SDL_Event const& event)
{
  if (gKeys == nullptr || gMouse == nullptr)
    return;
  if (event.type == SDL_KEYDOWN && VirtualKey(event.key.keysym.sym) != 0)
    gKeys->held.insert(VirtualKey(event.key.keysym.sym));
  else if (event.type == SDL_KEYUP)
    gKeys->held.erase(VirtualKey(event.key.keysym.sym));
  else if (event.type == SDL_MOUSEWHEEL)
    gMouse->wheel += event.wheel.y;
}

// 0xRRGGBB of a province id: one code per id up to 2,047.
unsigned int CodeOf(int id) { return static_cast<unsigned int>((id & 0xFF) << 16 | (64 + (id >> 8) * 24) << 8 | 200); }

// Collects the standard output only; the command's exit status is dropped. If the pipe can't be
// opened the result is empty, and lines longer than the buffer are joined again from their pieces.
std::string Output(std::string const& command)
{
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
      out += buffer;
    pclose(pipe);
  }
  return out;
}

// The pause gives the X server time to deliver the event to the window's queue. It reaches
// Dispatch only when the test next pumps the backend. A failed assertion here leaves this helper,
// not the test that called it.
void Xdotool(std::string const& arguments)
{
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

class MapCameraOnScreen : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    char pattern[] = "/tmp/mapcameraXXXXXX";
    sRoot = mkdtemp(pattern);
    std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' world '" +
                                (sRoot / "world").string() + "' 7 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::InstallWindowBackend(&Backend());
    CSystem::SetInstance(new CMSWIN_DX_System);
    sWindow = CreateWindowExA(0, "test", kTitle, WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr,
                              nullptr);
    // The probe is a local object needed while Init runs. It is unregistered right after, so the
    // settings don't keep a pointer to it beyond this function.
    CD3dGraphicsProbe probe;
    CGraphicsSettings::SetProbe(&probe);
    // The graphics object is built from these settings, so they are initialised first and deleted
    // after it.
    sSettings = new CWindowedSettings();
    sSettings->Init();
    CGraphicsSettings::SetProbe(nullptr);
    sGraphics = new CQRVGraphics(sWindow, *sSettings);
    gKeys = new CEventKeys;
    gMouse = new CEventMouse;
  }
  // Takes things down in the reverse of their dependence: the graphics before its settings and
  // window, and the window before the backend that serves it.
  static void TearDownTestSuite()
  {
    delete gKeys;
    delete gMouse;
    gKeys = nullptr;
    gMouse = nullptr;
    delete sGraphics;
    delete sSettings;
    DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
    CLexer::DestroyTokens();
    std::error_code error;
    fs::remove_all(sRoot, error);
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    // Built at the first call and kept until the program ends. The object installed in the setup
    // is thus the same one whose events the test pumps.
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>(Dispatch)};
    return backend;
  }

  // Every land object drawn plainly, placed relative to the camera's map position.
  void Draw(CQRVCamera& camera)
  {
    IDirect3DDevice9* device = sGraphics->GetDevice();
    sGraphics->BeginScene(false);
    // The background is opaque black. Every province code has a blue part of 200, so a pixel that
    // no land covers can't match one.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    D3DXMATRIX matrix;
    // Copies the 16 floats as they lie, which relies on both matrix types having the same element
    // order.
    std::memcpy(matrix.m, camera.GetViewMatrix().m, sizeof matrix.m);
    device->SetTransform(D3DTS_VIEW, &matrix);
    std::memcpy(matrix.m, camera.GetProjectionMatrix().m, sizeof matrix.m);
    device->SetTransform(D3DTS_PROJECTION, &matrix);
    // The colour is the texture factor; a bound texture makes the stage run at all.
    device->SetRenderState(D3DRS_LIGHTING, 0);
    // Made at the first Draw and reused by the later ones. Its content doesn't matter, because the
    // stage below selects the texture factor alone.
    if (m_pBlank == nullptr)
      device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pBlank, nullptr);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetTexture(0, m_pBlank);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    device->SetFVF(D3DFVF_XYZ);
    for (CProvinceObject* object : m_Land) {
      CPixel const& at = object->GetOrigo();
      // The camera's map position is taken off each object rather than put into the view matrix,
      // and map y becomes world z. An object at x 500 with the camera at 480 is drawn at 20.
      // CodeAtProvince must subtract the same position, or its pixel misses the province.
      CMatrix4<float> world;
      world.SetTranslation(CVector3<float>(static_cast<float>(at.x) - camera.Get2dPosition().x, 0.0f,
                                           static_cast<float>(at.y) - camera.Get2dPosition().y));
      std::memcpy(matrix.m, world.m, sizeof matrix.m);
      device->SetTransform(D3DTS_WORLD, &matrix);
      // For id 300 the red part is 300 & 255 = 44, the green part 64 + 1 * 24 = 88 and the blue
      // part 200, so the code is 0x2C58C8. The alpha added below isn't part of the code that is
      // compared.
      unsigned int const code = CodeOf(object->GetProvinceID());
      device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000u | code);
      object->RenderPlain();
    }
    // Device state outlasts the frame, so the colour operation is put back and the blank texture
    // unbound, which keeps the device from using it after the fixture releases it.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTexture(0, nullptr);
    sGraphics->EndScene();
  }
  // The frame's pixel where the province's mean pixel lies, seen through the camera.
  unsigned int CodeAtProvince(CQRVCamera& camera, CProvinceTemplate const& province, CPoint<int>& at)
  {
    // Works out the pixel with a display window of the same size and the same camera as Draw, then
    // reads it from the device. Call it after Draw and before PresentScene, while the frame just
    // drawn can still be read.
    CDisplayWindow window(CVector2<int>(kWidth, kHeight));
    window.SetCamera(camera.GetCamera());
    window.UpdateFrustum();
    CPixel const& mean = province.GetMeanPixel();
    // The half moves the point to the middle of the map pixel, and the cached height puts it on
    // the ground. A mean pixel of 500, 350 with the camera at 480, 340 gives x 20.5 and z 10.5.
    CVector3<float> const point(static_cast<float>(mean.x) + 0.5f - camera.Get2dPosition().x,
                                m_pCache->GetHeight(mean.x, mean.y),
                                static_cast<float>(mean.y) + 0.5f - camera.Get2dPosition().y);
    // Also handed back to the caller, which compares the positions before and after the move.
    at = ScreenOf(window, CPoint<int>(kWidth, kHeight), point);
    return PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), at);
  }
  static void Screenshot(char const* name)
  {
    std::string const file = std::string(TEST_BINARY_DIR) + "/" + name;
    // The result isn't checked: the picture is for people to look at, and the test doesn't depend
    // on it.
    std::system(("xwd -root -silent > '" + file + "'").c_str());
  }

  static inline HWND sWindow = nullptr;
  static inline CWindowedSettings* sSettings = nullptr;
  static inline CQRVGraphics* sGraphics = nullptr;
  static inline fs::path sRoot;
  // gtest destroys the fixture object after its test and before the suite's teardown, so the
  // texture is released while sGraphics still exists.
  ~MapCameraOnScreen() override
  {
    if (m_pBlank)
      m_pBlank->Release();
  }

  std::unique_ptr<CQRVMapCache> m_pCache;
  // Holds land objects only. Water provinces are created in the test but not added, so Draw leaves
  // their area black.
  std::vector<CProvinceObject*> m_Land;
  IDirect3DTexture9* m_pBlank = nullptr;  // 1 x 1, only bound
};
}  // namespace

TEST_F(MapCameraOnScreen, ProvincesSitWhereTheCameraSaysAndMoveWithRealKeysAndTheWheel)
{
  // The two names defined here are the ones the create calls below ask for, so the types are read
  // before any object is made.
  CBlob blob;
  std::string const types = "objectTypes = { provinceType = { name = \"Provinces\" } "
                            "provinceWaterType = { name = \"ProvinceWater\" } }\n";
  blob.Append(types.data(), static_cast<unsigned long>(types.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  sGraphics->Read(reader);
  sGraphics->InitGraphics();
  ASSERT_NO_THROW(sGraphics->CheckMapTypes());

  std::unique_ptr<CMap> map = CMap::CreateFromFile(CString((sRoot / "world" / "map").string()), false);
  ASSERT_NE(map, nullptr);
  // The root folder is new for this suite, so the cache constructor finds no map.bin from an
  // earlier run.
  fs::create_directories(sRoot / "cache");
  m_pCache = std::make_unique<CQRVMapCache>(*map, CString((sRoot / "cache" / "map.bin").string()));
  CGraphicsSet set;
  CProvinceTemplate const* known = nullptr;
  int knownId = 0;
  for (int id = 1; id < map->GetMaxNumberOfProvinces(); ++id) {
    CProvinceTemplate const* province = map->GetProvinceTemplate(id);
    // Ids without a template or without pixels have nothing to draw and are passed over.
    if (province == nullptr || province->GetPixels().GetSize() == 0)
      continue;
    if (!province->IsLand()) {
      ASSERT_NE(sGraphics->CreateProvinceWater(CString("ProvinceWater"), set, province->GetCenter(), id), nullptr);
      continue;
    }
    CProvinceObject* object = sGraphics->CreateProvince(CString("Provinces"), set, province->GetPixels(),
                                                        province->GetMeanPixel(), *m_pCache, id, false);
    ASSERT_NE(object, nullptr);
    m_Land.push_back(object);
    // A province in the middle band whose mean pixel is its own.
    CPixel const& mean = province->GetMeanPixel();
    // Takes the first province that fits. The mean pixel of a bent province can lie in a
    // neighbour, whose colour would then be found there, so the map is asked whose pixel it is.
    if (known == nullptr && mean.y > 300 && mean.y < 450 && mean.x > 400 && map->GetProvinceID(mean.x, mean.y) == id)
    {
      known = province;
      knownId = id;
    }
  }
  ASSERT_NE(known, nullptr);
  ASSERT_GT(m_Land.size(), 200u);

  Halvik::gIsGameFrontmost = true;
  CQRVCamera camera(*sGraphics);
  EXPECT_EQ(camera.GetHeight(), 110.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(known->GetMeanPixel().x),
                                    static_cast<float>(known->GetMeanPixel().y)));
  Draw(camera);
  CPoint<int> before;
  EXPECT_EQ(CodeAtProvince(camera, *known, before), CodeOf(knownId))
      << "province " << knownId << " at " << before.x << "," << before.y;
  // Presented only after the pixel has been read, since the back buffer's content can't be counted
  // on afterwards.
  sGraphics->PresentScene();
  Screenshot("mapcamera-before.xwd");

  // --sync makes the search wait until a window with this title exists, and head keeps a single
  // id.
  std::string id = Output(std::string("xdotool search --sync --name '") + kTitle + "' | head -n1");
  // A newline left in the id would end the shell command in the middle when the id is put into the
  // calls below.
  while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
    id.pop_back();
  ASSERT_FALSE(id.empty());
  std::system(("xdotool windowfocus --sync " + id + " 2>/dev/null").c_str());
  std::system(("xdotool mousemove --window " + id + " " + std::to_string(kWidth / 2) + " " +
               std::to_string(kHeight / 2)).c_str());
  // Lets the events caused by the focus and the pointer pass before the start position is taken.
  Backend().ProcessEventsForMs(50);

  // Up held for some frames pans north; one wheel turn toward the screen zooms in.
  CVector2<float> const start = camera.Get2dPosition();
  Xdotool("keydown --window " + id + " Up");
  // The first pump puts code 38 into held, where it stays for all 20 frames. Each update gets a
  // fixed step of 0.1, so the distance moved doesn't hang on the machine's speed.
  for (int frame = 0; frame < 20; ++frame) {
    Backend().ProcessEventsForMs(10);
    CList<CInputEvent> events;
    events.Append(CInputEvent(CKeyEvent()));
    camera.UpdateZoom();
    camera.Update(gKeys, gMouse, map->GetWidth(), map->GetHeight(), events, 0.1f);
    gMouse->wheel = 0;
  }
  Xdotool("keyup --window " + id + " Up");
  // X reports a wheel turn as a button click, with button 4 for up, and SDL turns it into a wheel
  // event. The key release and this click are both still queued here and reach Dispatch in the
  // loop below.
  Xdotool("click --window " + id + " 4");
  for (int frame = 0; frame < 5; ++frame) {
    Backend().ProcessEventsForMs(20);
    CList<CInputEvent> events;
    camera.UpdateZoom();
    camera.Update(gKeys, gMouse, map->GetWidth(), map->GetHeight(), events, 0.1f);
    gMouse->wheel = 0;
  }
  EXPECT_GT(camera.Get2dPosition().y, start.y + 5.0f) << "the up key pans north";
  // Exact equality is meant: the up key alone must leave x untouched.
  EXPECT_EQ(camera.Get2dPosition().x, start.x);
  EXPECT_LT(camera.GetHeight(), 110.0f) << "the wheel zooms in";

  Draw(camera);
  CPoint<int> after;
  // The same province must still be in view and carry its code at its new pixel, which shows that
  // drawing and projection followed the camera together.
  EXPECT_EQ(CodeAtProvince(camera, *known, after), CodeOf(knownId))
      << "province at " << after.x << "," << after.y;
  // Screen y grows downward, so a larger value is lower in the window.
  EXPECT_GT(after.y, before.y) << "the map moved down the screen as the camera went north";
  sGraphics->PresentScene();
  Screenshot("mapcamera-after.xwd");
  // The flag is global to the process, so it doesn't stay set for tests that run later.
  Halvik::gIsGameFrontmost = false;
}
