/*
 * Prepares a generated world, a window and the world-map graphics, then draws single frames and
 * reads their colours. The opened objects sit in static members, so one setup can serve several
 * tests, while the display window carrying the camera's view belongs to a single test. MakeWorld
 * comes first because LoadMap reads the map from its folder; OpenWindow must precede ReadTypes and
 * LoadMap, which use the graphics it creates. Draw then renders a frame for ColourOf, Frame and
 * Screenshot to look at, and CloseWindow followed by RemoveWorld undoes the setup.
 */
#include "tests/game/worldmap/worldmapwindow.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/graphicsprobe.h"
#include "game/map/map.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/window.h"
#include "tools/gfxview/framepixels.h"

using namespace Windows;
namespace fs = std::filesystem;

namespace
{
class CWindowedSettings : public CGraphicsSettings
{
public:
  // The size has to agree with kWidth and kHeight, since the read-back code addresses pixels by
  // those numbers. Without multisampling a pixel at a model's edge is not blended with what lies
  // behind it.
  CWindowedSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(WorldMapWindowTest::kWidth, WorldMapWindowTest::kHeight));
    _nMultisampling = 0;
  }
};

Halvik::CSdlWindowBackend& Backend()
{
  // A function-local static is built at the first call and lives until the process ends, so the
  // pointer handed to InstallWindowBackend stays valid however often the window is opened. The
  // event handler is an empty function.
  static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
  return backend;
}

CPoint<int> const kSize(WorldMapWindowTest::kWidth, WorldMapWindowTest::kHeight);
}  // namespace

void WorldMapWindowTest::MakeWorld(char const* pattern)
{
  // mkdtemp writes the generated name over the X's at the end of its argument, so it needs a
  // writable copy of the pattern.
  std::string folder = pattern;
  sRoot = mkdtemp(folder.data());
  std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' world '" +
                              (sRoot / "world").string() + "' 7 > /dev/null";
  // If the generator fails, the function ends here with sOldFolder not yet set, and RemoveWorld
  // then leaves the working folder as it is.
  ASSERT_EQ(std::system(command.c_str()), 0);
  sOldFolder = fs::current_path();
  fs::current_path(sRoot / "world");
  setenv("XDG_CACHE_HOME", (sRoot / "cache").c_str(), 1);
  fs::create_directories(sRoot / "cache");
}

void WorldMapWindowTest::OpenWindow(char const* title, bool ownSystem)
{
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
  // The backend is in place before the window is created and is taken out by CloseWindow after the
  // window is destroyed.
  Halvik::InstallWindowBackend(&Backend());
  sOwnSystem = ownSystem;
  if (ownSystem)
    CSystem::SetInstance(new CMSWIN_DX_System);
  sWindow = CreateWindowExA(0, "test", title, WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
  // The probe lives on this stack frame, so it is registered just around Init and withdrawn before
  // the function returns; otherwise the settings class would keep a pointer to a dead object.
  CD3dGraphicsProbe probe;
  CGraphicsSettings::SetProbe(&probe);
  sSettings = new CWindowedSettings();
  sSettings->Init();
  CGraphicsSettings::SetProbe(nullptr);
  sGraphics = new CQRVGraphics(sWindow, *sSettings);
  CBlob blob;
  // The map light as the sample data has it: without a direction the light's shadow box has
  // no axes (the shadow map stays empty) and the models are lit black.
  std::string const types = "objectTypes = { provinceType = { name = \"Provinces\" } "
                            "provinceWaterType = { name = \"ProvinceWater\" } }\n"
                            "lightTypes = { lightType = { name = \"MapSetLight\" light = \"DirectionalLight\" "
                            "direction = { 0.3 -1.0 0.4 } diffuse = { 1.0 0.95 0.85 1.0 } "
                            "ambient = { 0.35 0.35 0.4 1.0 } } }\n";
  blob.Append(types.data(), static_cast<unsigned long>(types.size()));
  // The memory file works on the blob's address, so the blob is declared before the reader and
  // outlives it.
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  sGraphics->Read(reader);
  sGraphics->InitGraphics();
}

// These types arrive after InitGraphics has run, so each named one is looked up and passed through
// InitLoadType here. A type in the text that is missing from names is read but not prepared; a
// name the text does not define stops the loop at the assertion, before the null type is used.
void WorldMapWindowTest::ReadTypes(std::string const& text, std::vector<char const*> const& names)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  sGraphics->Read(reader);
  // Prepared as the start-up prepares them, so that the models' render blocks are drawn.
  for (char const* name : names)
  {
    ASSERT_NE(sGraphics->GetType(CString(name)), nullptr) << name;
    sGraphics->InitLoadType(sGraphics->GetType(CString(name))->GetLoadType());
  }
}

// The record ends with a newline, so CubeType("a") + CubeType("b") makes one text with two types
// for ReadTypes. The name is pasted between quotes as it is and must not contain one.
std::string WorldMapWindowTest::CubeType(char const* name)
{
  return std::string("meshType = { name = \"") + name +
         "\" xFile = \"gfx/models/cube_text.x\" effectFile = \"gfx\\FX\\staticmesh.fx\" "
         "textureFile = \"gfx/models/city_color.dds\" textureFile = \"gfx/models/mesh_normal.dds\" }\n";
}

void WorldMapWindowTest::LoadMap(std::function<void(CMap&)> const& adjust)
{
  // release() takes the map out of its smart pointer; from here sMap owns it and CloseWindow
  // deletes it.
  sMap = CMap::CreateFromFile(CString((sRoot / "world" / "map").string()), false).release();
  ASSERT_NE(sMap, nullptr);
  // The default argument is an empty function, and calling that would throw.
  if (adjust)
    adjust(*sMap);
  sCache = new CQRVMapCache(*sMap, CString((sRoot / "cache" / "map.bin").string()));
  sGraphicalMap = new CQRVGraphicalMap(*sGraphics, *sMap, sCache);
}

// Works after a setup that stopped halfway too: deleting a null pointer does nothing, and the
// window handle is tested. The graphical map was built on the graphics, the map and the cache, so
// it goes before them.
void WorldMapWindowTest::CloseWindow()
{
  delete sGraphicalMap;
  delete sCache;
  delete sMap;
  delete sGraphics;
  delete sSettings;
  sGraphicalMap = nullptr;
  sCache = nullptr;
  sMap = nullptr;
  sGraphics = nullptr;
  sSettings = nullptr;
  if (sWindow != nullptr)
    DestroyWindow(sWindow);
  sWindow = nullptr;
  Halvik::InstallWindowBackend(nullptr);
  if (sOwnSystem)
    CSystem::Destroy();
  sOwnSystem = false;
}

void WorldMapWindowTest::RemoveWorld()
{
  CLexer::DestroyTokens();
  // The working folder lies inside sRoot. Leaving it first keeps the process from standing in a
  // deleted folder, where a later current_path() call would fail.
  if (!sOldFolder.empty())
    fs::current_path(sOldFolder);
  std::error_code error;
  // With the error code argument a failed removal does not throw, and the result is ignored.
  fs::remove_all(sRoot, error);
}

void WorldMapWindowTest::Draw(CQRVCamera& camera, CMapRenderingOptions::MODE mode, bool onmapObjects,
                              unsigned int options, double seconds)
{
  // The rendering options are shared by the whole process, so every call sets all three and
  // nothing carries over from the frame before.
  CMapRenderingOptions* rendering = CSettings::AccessInstance()->GetMapRenderOptions();
  rendering->SetMode(mode);
  rendering->SetOnmapObjects(onmapObjects);
  rendering->SetMapOptions(options);
  m_Window.SetCamera(camera.GetCamera());
  // The frustum follows from the camera set just above, and both Update and Render are given this
  // window.
  m_Window.UpdateFrustum();
  sGraphicalMap->Update(camera, &m_Window);
  sGraphics->BeginScene(true);
  sGraphicalMap->Render(camera, &m_Window, seconds);
  sGraphics->EndScene();
}

// The point is projected with the view the last Draw left in m_Window, so call it after Draw and
// before drawing through another camera.
unsigned int WorldMapWindowTest::ColourOf(CVector3<float> const& point)
{
  return PixelAt(sGraphics->GetDevice(), kSize, ScreenOf(m_Window, kSize, point));
}

void WorldMapWindowTest::Screenshot(char const* name)
{
  // xwd captures the X server's root window, not the back buffer, so the frame must be presented
  // first.
  sGraphics->PresentScene();
  std::system(("xwd -root -silent > '" + std::string(TEST_BINARY_DIR) + "/" + name + "'").c_str());
}

std::vector<unsigned int> WorldMapWindowTest::Frame()
{
  std::vector<unsigned int> pixels;
  IDirect3DDevice9* device = sGraphics->GetDevice();
  IDirect3DSurface9* copy = nullptr;
  // GetFrontBufferData copies into a system-memory surface of exactly this format. If it cannot be
  // made, the empty vector tells the caller.
  if (FAILED(device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr)) ||
      copy == nullptr)
    return pixels;
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(device->GetFrontBufferData(0, copy)) && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)) &&
      locked.pBits != nullptr)
  {
    pixels.reserve(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
    {
      // Pitch is the distance between rows in bytes and may exceed kWidth * 4, so each row start
      // is computed from it. In the result, pixel (10, 2) sits at 2 * 1024 + 10 = 2058.
      auto const* row = reinterpret_cast<unsigned int const*>(static_cast<unsigned char const*>(locked.pBits) +
                                                              static_cast<std::size_t>(y) * locked.Pitch);
      for (int x = 0; x < kWidth; ++x)
        pixels.push_back(row[x] & 0xFFFFFFu);
    }
    copy->UnlockRect();
  }
  copy->Release();
  return pixels;
}
