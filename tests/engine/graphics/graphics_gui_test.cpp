// The graphics device owner on a real window under the virtual display: the probe, the device
// and its black first frame, the default states, the lost-device protocol through a scripted
// device, the resolution change, the .gfx registries with a game-style factory override, and
// the effect and texture handlers on the real device.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsprobe.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/graphics/lighttype.h"
#include "engine/graphics/lostdeviceinterface.h"
#include "engine/graphics/object3d.h"
#include "forwardingdevice.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace
{
// The window, the settings and the pixel row flip in PixelAt() share this size, so they have to
// change together.
constexpr int kWidth = 320, kHeight = 240;

// Keeps each logged line as "category text", so a test can match the category too, as in "3 Reset
// occurred.". The lines pile up over the whole suite and SetUp() does not clear them: a match
// means the text was logged at some time since the logger was installed, not necessarily in the
// current test.
class CRecordingLogger : public CLogger
{
public:
  void Log(int category, CString const&, int, CString const& text) override
  {
    lines.push_back(std::to_string(category) + " " + text.GetStdString());
  }
  bool Has(std::string const& part) const
  {
    for (std::string const& line : lines)
      if (line.find(part) != std::string::npos)
        return true;
    return false;
  }
  std::vector<std::string> lines;
};

// Windowed settings of the test window's size, as the settings file would give them.
class CTestSettings : public CGraphicsSettings
{
public:
  CTestSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
  }
  // Needed beside the constructor because the fixture calls it after Init(): the device is then
  // opened with the given count, whatever Init() left there.
  void SetMultisampling(int samples) { _nMultisampling = samples; }
};

// A 3D type of the game's own keyword (meshType stands in for it), recording its preparation.
class CTestType : public C3dObjectType
{
public:
  // Plain counters instead of entries in the event list, so the load type test can check how many
  // times each single type was prepared and released.
  void InitForDevice(CGraphics&) override { ++inits; }
  void DeInitForDevice(CGraphics&) override { ++deinits; }
  // Needs events to be set, which CTestGraphics::Create() does right after construction. The text
  // carries no type name, so two registered types give two equal entries.
  void OnLostDevice() override { events->push_back("type lost"); }
  void OnResetDevice() override { events->push_back("type reset"); }
  int inits = 0, deinits = 0;
  std::vector<std::string>* events = nullptr;
};

// The device scripted for the lost-device protocol; everything else reaches the real one.
class CScriptedDevice : public CForwardingDevice
{
public:
  using CForwardingDevice::CForwardingDevice;
  // Hands out the scripted results one per call and in order, then answers 0, the success code,
  // once the queue is empty. A test therefore scripts just the failures and gets a working device
  // afterwards without further setup.
  Windows::HRESULT TestCooperativeLevel() override
  {
    if (cooperative.empty())
      return 0;
    Windows::HRESULT r = cooperative.front();
    cooperative.pop_front();
    return r;
  }
  // Counts every call, scripted or not. A scripted result is returned without reaching the real
  // device, so a loss can be played while the real one keeps working.
  Windows::HRESULT Present(Windows::RECT const* a, Windows::RECT const* b, Windows::HWND c,
                           Windows::RGNDATA const* d) override
  {
    ++presents;
    if (!present.empty())
    {
      Windows::HRESULT r = present.front();
      present.pop_front();
      return r;
    }
    return m_pInner->Present(a, b, c, d);
  }
  // Notes the event before forwarding, so "reset" marks the moment of the attempt; callbacks
  // listed before it ran while the old device state still stood.
  Windows::HRESULT Reset(Windows::D3DPRESENT_PARAMETERS* parameters) override
  {
    events->push_back("reset");
    return m_pInner->Reset(parameters);
  }
  // The layer does not answer texture stage reads: they are recorded on the way.
  Windows::HRESULT SetTextureStageState(Windows::DWORD stage, Windows::D3DTEXTURESTAGESTATETYPE type,
                                        Windows::DWORD value) override
  {
    stages[{stage, type}] = value;
    return m_pInner->SetTextureStageState(stage, type, value);
  }
  // Last value written for each pair of stage and state. It holds just what was set since the
  // wrapper was installed, and reading an unset pair through operator[] yields 0.
  std::map<std::pair<Windows::DWORD, Windows::DWORD>, Windows::DWORD> stages;
  // The wrapper lives as long as the shared graphics object, so entries a test leaves unused would
  // be served to the next test.
  std::deque<Windows::HRESULT> cooperative, present;
  // Runs on across tests and is not reset by SetUp().
  int presents = 0;
  std::vector<std::string>* events = nullptr;
};

// The game's graphics class as the engine expects it: its own keywords first.
class CTestGraphics : public CGraphics
{
public:
  CTestGraphics(Windows::HWND window, CGraphicsSettings& settings) : CGraphics(window, settings) {}
  // The real device goes back into m_pDevice before the wrapper is deleted. The base destructor
  // runs after this body and would otherwise find a pointer to the deleted wrapper.
  ~CTestGraphics() override
  {
    if (m_pScripted != nullptr)
    {
      m_pDevice = m_pScripted->Inner();
      delete m_pScripted;
    }
  }
  // Handles the game's keyword here and passes every other token to the engine's own factory. Each
  // type made is given the same event list that the listeners and the scripted device write to,
  // which is what makes the order between them comparable.
  CPersistent* Create(CReader& reader, int token) override
  {
    if (token == KW_meshType)
    {
      auto* type = new CTestType();
      type->events = &events;
      return type;
    }
    return CGraphics::Create(reader, token);
  }
  // Puts the wrapper in front of the real device on the first call and returns the same one later,
  // so repeated calls do not stack wrappers. There is no way back before destruction: after one
  // test has called it, later tests run through the wrapper as well.
  CScriptedDevice& Script()
  {
    if (m_pScripted == nullptr)
    {
      m_pScripted = new CScriptedDevice(m_pDevice);
      m_pScripted->events = &events;
      m_pDevice = m_pScripted;
    }
    return *m_pScripted;
  }
  // One common timeline for types, listeners and Reset(); SetUp() empties it before each test.
  std::vector<std::string> events;

private:
  CScriptedDevice* m_pScripted = nullptr;
};

class CListener : public CLostDeviceInterface
{
public:
  // Keeps a reference to the list, not a copy, so the list must outlive the listener. The name
  // tells several listeners apart in the shared timeline.
  CListener(std::vector<std::string>& events, char const* name) : m_Events(events), m_Name(name) {}
  void OnLostDevice() override { m_Events.push_back(m_Name + " lost"); }
  void OnResetDevice() override { m_Events.push_back(m_Name + " reset"); }

private:
  std::vector<std::string>& m_Events;
  std::string m_Name;
};

// Feeds text to the object through the text lexer, as if it came from a file held in memory. The
// blob is declared before the reader and so is destroyed after it, which keeps the bytes valid
// while reading. Parse errors reach the caller just when errors is given.
void ReadText(CPersistent& object, std::string const& text, std::string* errors = nullptr)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  object.Read(reader);
  if (errors != nullptr)
    *errors = reader.GetErrors().GetStdString();
}
} // namespace

// Making a device is slow on a software renderer: the suite probes once and shares one owner.
class GraphicsOnDisplay : public ::testing::Test
{
protected:
  // The order matters: the preferences are named and the window backend installed before the
  // window is made, the logger is in place before the device is opened so that its creation
  // messages are caught, and the owner comes last because it needs both the window and the
  // settings.
  static void SetUpTestSuite()
  {
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-graphics.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    // A name in the build folder is used so that the preferences of the user running the tests do
    // not influence the results.
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    Halvik::InstallWindowBackend(&Backend());
    CSystem::SetInstance(new CMSWIN_DX_System);
    sLogger = new CRecordingLogger();
    CLogger::SetInstance(sLogger);
    sWindow = Windows::CreateWindowExA(0, "test", "Graphics test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    // The probe is a local object, so the settings class may point at it just for the length of
    // Init(). The pointer is set back to null below, before the probe goes out of scope.
    CD3dGraphicsProbe probe;
    CGraphicsSettings::SetProbe(&probe);
    sSettings = new CTestSettings();
    sSettings->Init();
    sSettings->SetMultisampling(0);
    CGraphicsSettings::SetProbe(nullptr);
    sProbeDeviceCount = probe.GetLastDeviceCount();
    sGraphics = new CTestGraphics(sWindow, *sSettings);
  }
  // Takes things down against the order of creation: the graphics object first, since it was built
  // on the settings and the window, then the window, and the backend after the window it served.
  static void TearDownTestSuite()
  {
    delete sGraphics;
    sGraphics = nullptr;
    delete sSettings;
    CLogger::SetInstance(nullptr);
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
  }
  // Copies the shared pointers into the members the tests use and empties the event list.
  // Registered types, log lines, the scripted device and its counters carry over from test to
  // test.
  void SetUp() override
  {
    graphics = sGraphics;
    logger = sLogger;
    graphics->events.clear();
  }
  // Built on the first call and kept until the program ends, so the pointer given to
  // InstallWindowBackend() stays valid for the whole suite. The event callback is left empty.
  static Halvik::CSdlWindowBackend& Backend()
  {
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }
  Windows::IDirect3DDevice9* Device() { return graphics->GetDevice(); }
  // Reads one pixel with the origin at the top left and returns it as 0xAARRGGBB, the layout of
  // the D3D clear colours. OpenGL counts rows from the bottom, so y = 10 becomes row 240 - 1 - 10
  // = 229. The bytes arrive as R, G, B, A: opaque red, {255, 0, 0, 255}, becomes 0xFFFF0000.
  uint32_t PixelAt(int x, int y)
  {
    // The cast needs the real device. graphics->GetDevice() may give the wrapper once Script() has
    // been called, while Script() does not touch the texture handler's pointer.
    auto* imp = static_cast<Halvik::IDirect3DDeviceImp*>(graphics->GetTextureHandler().GetDevice());
    Halvik::EnsureCurrentContext(imp->Context());
    glFinish();
    uint8_t rgba[4] = {};
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }

  static inline Windows::HWND sWindow = nullptr;
  static inline CTestSettings* sSettings = nullptr;
  static inline CRecordingLogger* sLogger = nullptr;
  static inline CTestGraphics* sGraphics = nullptr;
  // Starts at a value other than the expected 0, so the probe test cannot pass on a count that was
  // never stored.
  static inline unsigned long sProbeDeviceCount = 99;
  CTestGraphics* graphics = nullptr;
  CRecordingLogger* logger = nullptr;
};

TEST_F(GraphicsOnDisplay, TheProbeReleasesItsDeviceBeforeTheOwnerOpensOne)
{
  EXPECT_EQ(sSettings->GetVertexProcessing(), CGraphicsSettings::HARDWARE_VERTEXPROCESSING);
  EXPECT_EQ(sProbeDeviceCount, 0u);
  EXPECT_NE(graphics->GetDevice(), nullptr);
}

TEST_F(GraphicsOnDisplay, OpensTheDeviceAndShowsABlackFirstFrame)
{
  EXPECT_EQ(CGraphics::_pGraphics, graphics);
  EXPECT_TRUE(graphics->IsDeviceOK());
  Windows::D3DPRESENT_PARAMETERS const& p = graphics->GetPresentParameters();
  // Direct3D 9 requires a refresh rate of 0 for a windowed device.
  EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
  EXPECT_EQ(p.Windowed, 1);
  EXPECT_EQ(p.BackBufferFormat, Windows::D3DFMT_A8R8G8B8);
  EXPECT_EQ(p.AutoDepthStencilFormat, Windows::D3DFMT_D24X8);
  EXPECT_EQ(p.hDeviceWindow, sWindow);
  EXPECT_NE(graphics->GetBackBufferSurface(), nullptr);
  EXPECT_TRUE(logger->Has("3 Direct3D Created"));
  EXPECT_TRUE(logger->Has("Fullscreen=no"));
  EXPECT_TRUE(logger->Has("Done creating device."));
  EXPECT_FALSE(sSettings->UseShadows()) << "no shadow resources yet";
  // The first frame was cleared to opaque black; draw white, then clear again through the owner.
  Device()->Clear(0, nullptr, Windows::D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
  // Seeing white first shows that PixelAt() really reads what was drawn; without it the black
  // below could be left over from the first frame.
  EXPECT_EQ(PixelAt(10, 10), 0xFFFFFFFFu);
  graphics->BeginScene(true);
  graphics->EndScene();
  EXPECT_EQ(PixelAt(10, 10), 0xFF000000u);
  // The far corner, x = 319 and y = 239, which is OpenGL row 0, shows that the clear covers the
  // window up to its edges.
  EXPECT_EQ(PixelAt(kWidth - 1, kHeight - 1), 0xFF000000u);
}

TEST_F(GraphicsOnDisplay, ResetStatesReadsBack)
{
  // Both states are moved away from their defaults first, so that ResetStates() has to write them
  // and cannot pass by finding them already right.
  Device()->SetRenderState(Windows::D3DRS_CULLMODE, Windows::D3DCULL_CW);
  Device()->SetTextureStageState(2, Windows::D3DTSS_COLOROP, Windows::D3DTOP_MODULATE);
  graphics->ResetStates();
  struct Case
  {
    Windows::D3DRENDERSTATETYPE state;
    Windows::DWORD value;
  };
  for (Case const& c : {Case{Windows::D3DRS_ALPHABLENDENABLE, 1}, Case{Windows::D3DRS_CULLMODE, Windows::D3DCULL_NONE},
                        Case{Windows::D3DRS_LIGHTING, 0}, Case{Windows::D3DRS_ALPHAREF, 8},
                        Case{Windows::D3DRS_ALPHAFUNC, Windows::D3DCMP_GREATEREQUAL},
                        Case{Windows::D3DRS_SRCBLEND, Windows::D3DBLEND_ONE},
                        Case{Windows::D3DRS_DESTBLEND, Windows::D3DBLEND_ZERO},
                        Case{Windows::D3DRS_FILLMODE, Windows::D3DFILL_SOLID}})
  {
    // No case expects 12345, so a read that fails to fill the variable shows up as a mismatch.
    Windows::DWORD value = 12345;
    Device()->GetRenderState(c.state, &value);
    EXPECT_EQ(value, c.value) << "render state " << c.state;
  }
  // The states are reset a second time because the wrapper records stage writes just from here on;
  // those of the first call went straight to the real device.
  CScriptedDevice& device = graphics->Script();
  graphics->ResetStates();
  // D3DTOP_DISABLE is 1, so a stage that was never written, which reads as 0 from the map, fails
  // here instead of passing by chance.
  EXPECT_EQ((device.stages[{2, Windows::D3DTSS_COLOROP}]), Windows::D3DTOP_DISABLE);
  EXPECT_EQ((device.stages[{3, Windows::D3DTSS_ALPHAOP}]), Windows::D3DTOP_DISABLE);
  EXPECT_EQ((device.stages[{0, Windows::D3DTSS_COLOROP}]), Windows::D3DTOP_MODULATE);
  EXPECT_EQ((device.stages[{1, Windows::D3DTSS_COLORARG1}]), Windows::D3DTA_TEXTURE);
  EXPECT_EQ((device.stages[{1, Windows::D3DTSS_ALPHAARG2}]), Windows::D3DTA_CURRENT);
  graphics->SetTFactor(0x80FF0000u, false, true, false);
  EXPECT_EQ((device.stages[{1, Windows::D3DTSS_COLOROP}]), Windows::D3DTOP_ADD) << "the factor is added";
  EXPECT_EQ((device.stages[{0, Windows::D3DTSS_ALPHAARG2}]), Windows::D3DTA_TFACTOR);
  // Undoes both halves of SetTFactor(): stage 1 is switched off again and the factor returns to
  // opaque white, which changes nothing when multiplied.
  graphics->ResetTFactor();
  EXPECT_EQ((device.stages[{1, Windows::D3DTSS_COLOROP}]), Windows::D3DTOP_DISABLE);
  Windows::DWORD op = 0;
  Device()->GetRenderState(Windows::D3DRS_TEXTUREFACTOR, &op);
  EXPECT_EQ(op, 0xFFFFFFFFu);
  // Wireframe is a lasting choice that ResetStates() applies, so the fill mode it writes depends
  // on this flag and is not fixed to solid.
  graphics->SetWireframe(true);
  graphics->ResetStates();
  Device()->GetRenderState(Windows::D3DRS_FILLMODE, &op);
  EXPECT_EQ(op, Windows::D3DFILL_WIREFRAME);
}

TEST_F(GraphicsOnDisplay, ALostDeviceIsResetAndTheFirstFrameAfterIsNotDrawn)
{
  CListener listener(graphics->events, "listener");
  graphics->AddLostDeviceInterface(&listener);
  std::string errors;
  ReadText(*graphics, "objectTypes = { meshType = { name = \"box\" } }\n", &errors);
  ASSERT_EQ(errors, "");
  CScriptedDevice& device = graphics->Script();

  // Present reports the loss; frames go on being counted without presenting.
  device.present = {Windows::D3DERR_DEVICELOST};
  int frames = graphics->GetFrameNumber();
  graphics->PresentScene();
  EXPECT_FALSE(graphics->IsDeviceOK());
  graphics->PresentScene();
  // From N the count reaches N + 2, though Present was called once: the first PresentScene() met
  // the loss and the second skipped the device.
  EXPECT_EQ(graphics->GetFrameNumber(), frames + 2);
  EXPECT_EQ(device.presents, 1);

  constexpr Windows::HRESULT notReset = int32_t(0x88760869);
  // One answer for each of the next two checks. The first says still lost, so nothing may be
  // touched; the second says the device can be reset, which starts the whole sequence. The third
  // check finds the queue empty, gets 0 and allows drawing.
  device.cooperative = {Windows::D3DERR_DEVICELOST, notReset};
  EXPECT_FALSE(graphics->CheckDevice()) << "still lost";
  EXPECT_TRUE(graphics->events.empty());
  EXPECT_FALSE(graphics->CheckDevice()) << "reset now, not drawn";
  // Resources are given up before the reset and rebuilt after it, because a Direct3D 9 reset fails
  // while default pool resources are still held. The exact list also relies on "box" being the one
  // type registered so far; a second type would add entries.
  EXPECT_EQ(graphics->events,
            (std::vector<std::string>{"type lost", "listener lost", "reset", "type reset", "listener reset"}));
  EXPECT_TRUE(graphics->HasResetOccured());
  EXPECT_TRUE(graphics->IsDeviceOK());
  EXPECT_NE(graphics->GetBackBufferSurface(), nullptr) << "taken again";
  EXPECT_TRUE(graphics->CheckDevice());
  // The listener is a local variable and the graphics object outlives the test, so it has to be
  // unregistered before it goes out of scope.
  graphics->RemoveLostDeviceInterface(&listener);
}

TEST_F(GraphicsOnDisplay, ANewLossWaitsBeforeTheFirstResetAttempt)
{
  CScriptedDevice& device = graphics->Script();
  // A single lost answer, after which the empty queue reports success. The owner must first turn
  // to not OK and then recover as soon as the device answers well.
  device.cooperative = {Windows::D3DERR_DEVICELOST};
  EXPECT_FALSE(graphics->CheckDevice());
  EXPECT_FALSE(graphics->IsDeviceOK());
  EXPECT_TRUE(graphics->CheckDevice()) << "the device answers OK again";
  EXPECT_TRUE(graphics->IsDeviceOK());
}

TEST_F(GraphicsOnDisplay, SetResolutionTellsTheListenersAroundTheReset)
{
  CListener first(graphics->events, "first"), second(graphics->events, "second");
  graphics->AddLostDeviceInterface(&first);
  graphics->AddLostDeviceInterface(&second);
  std::string errors;
  ReadText(*graphics, "objectTypes = { meshType = { name = \"listening\" } }\n", &errors);
  // Without the wrapper no "reset" entry would be written and the order around it could not be
  // checked.
  graphics->Script();
  // The size is the one already in use: the reset and its notifications must happen even when the
  // resolution stays the same.
  graphics->SetResolution(CResolution(kWidth, kHeight), 0, false);
  // Every registered type hears of it before the listeners (the earlier test's type too).
  std::vector<std::string> const& e = graphics->events;
  // Gives the position of the first matching entry, or e.size() when there is none. The chain of
  // strict comparisons ends with a check against the size, so it also proves that every event took
  // place: a missing "first reset" would sit at the size and could not be below "second reset".
  auto at = [&e](char const* event) { return std::find(e.begin(), e.end(), event) - e.begin(); };
  EXPECT_LT(at("type lost"), at("first lost"));
  EXPECT_LT(at("first lost"), at("second lost"));
  EXPECT_LT(at("second lost"), at("reset"));
  EXPECT_LT(at("reset"), at("type reset"));
  EXPECT_LT(at("type reset"), at("first reset"));
  EXPECT_LT(at("first reset"), at("second reset"));
  EXPECT_LT(at("second reset"), static_cast<long>(e.size()));
  EXPECT_TRUE(logger->Has("3 Reset occurred."));
  EXPECT_TRUE(graphics->HasResetOccured());
  EXPECT_EQ(graphics->GetPresentParameters().Windowed, 1);
  graphics->RemoveLostDeviceInterface(&first);
  graphics->RemoveLostDeviceInterface(&second);
}

TEST_F(GraphicsOnDisplay, RegistriesTakeTheGamesKeywordsFirstAndKeepTheFirstOfTwoNames)
{
  std::string errors;
  ReadText(*graphics,
           "lightTypes = {\n"
           "  lightType = { name = \"MapSetLight\" light = \"DirectionalLight\" direction = { 0 -1 0 } }\n"
           "  lightType = { name = \"MapSetLight\" light = \"PointLight\" }\n"
           "}\n"
           "objectTypes = {\n"
           "  meshType = { name = \"always\" }\n"
           "  meshType = { name = \"ingame\" loadType = \"INGAME\" }\n"
           "  windowType = { name = \"later\" }\n"
           "}\n",
           &errors);
  EXPECT_NE(errors.find("Unexpected"), std::string::npos) << "a keyword of the layout files, not of the graphics";
  ASSERT_NE(graphics->GetLightType("MapSetLight"), nullptr);
  EXPECT_EQ(graphics->GetLightType("MapSetLight")->GetLightKind(), CString("DirectionalLight")) << "the first wins";
  // The cast holds because Create() makes a CTestType for every meshType.
  auto* always = static_cast<CTestType*>(graphics->GetType("always"));
  auto* ingame = static_cast<CTestType*>(graphics->GetType("ingame"));
  ASSERT_NE(always, nullptr);
  ASSERT_NE(ingame, nullptr);
  // The unexpected keyword leaves no entry behind, while the types read before it are kept.
  EXPECT_EQ(graphics->GetType("later"), nullptr);

  graphics->InitGraphics();
  EXPECT_EQ(always->inits, 1);
  EXPECT_EQ(ingame->inits, 0) << "INGAME waits for its load type";
  // Neither type belongs to the front end, so this call must leave both counters as they are; the
  // checks after the next call would show a change.
  graphics->DeInitLoadType(CObjectType::LOAD_TYPE_FRONTEND);
  graphics->InitLoadType(CObjectType::LOAD_TYPE_INGAME);
  EXPECT_EQ(ingame->inits, 1);
  EXPECT_EQ(always->inits, 1);
  graphics->DeInitLoadType(CObjectType::LOAD_TYPE_INGAME);
  EXPECT_EQ(ingame->deinits, 1);
  EXPECT_EQ(always->deinits, 0);

  CGraphicsSet set;
  CLight* light = graphics->CreateLight("MapSetLight", set);
  ASSERT_NE(light, nullptr);
  // The kind comes from the first definition of the name, so the ignored second one has not
  // altered the type either.
  EXPECT_EQ(light->GetLight().Type, Windows::D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(set.GetLightList().GetSize(), 1);
  EXPECT_NE(graphics->CreateVisible3dObj("always", set), nullptr);
  EXPECT_EQ(set.Get3dObjects().size(), 1u);
  // Unknown names are logged and give nothing.
  EXPECT_EQ(graphics->CreateLight("NoSuchLight"), nullptr);
  EXPECT_EQ(graphics->CreateVisible3dObj("nothing", set), nullptr);
  CString text;
  EXPECT_EQ(graphics->CreateVisible2dObj("nothing", nullptr, false, text), nullptr);
  EXPECT_TRUE(logger->Has("NoSuchLight"));
  // The list mixes a held name with an unknown one, which must be passed over without disturbing
  // the removal of the other.
  CArray<CString> unload;
  unload.Add("ingame");
  unload.Add("not held");
  graphics->UnloadTypes(unload);
  EXPECT_EQ(graphics->GetType("ingame"), nullptr);
}

TEST_F(GraphicsOnDisplay, EffectHandlerNumbersEffectsAndKeepsFailures)
{
  CEffectHandler& effects = graphics->GetEffectHandler();
  std::string const fx = PROJECT_SOURCE_DIR "/data/gfx/FX/";
  // Numbers start at 1 and 0 stands for no effect, as the null result for 0 below shows. The
  // expected 1 and 2 also require that nothing else has added an effect to this shared handler
  // before.
  int first = effects.AddEffect((fx + "mesh.fx").c_str(), "mesh", Device());
  int second = effects.AddEffect((fx + "button.fx").c_str(), "button", Device());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_NE(std::as_const(effects).GetEffect(1), nullptr);
  // The name alone is looked up: the path differs and does not even exist, yet the known number
  // comes back and the count stays at 2.
  EXPECT_EQ(effects.AddEffect("whatever.fx", "mesh", Device()), 1) << "the name keeps its file";
  EXPECT_EQ(effects.GetCount(), 2);
  EXPECT_EQ(std::as_const(effects).GetEffect(0), nullptr);
  EXPECT_EQ(effects.GetEffect(CString("never")), nullptr);
  // A failed load still takes the next number and keeps a null entry under it, so callers have to
  // check the effect and not the number.
  int missing = effects.AddEffect("no/such/file.fx", "never", Device());
  EXPECT_EQ(missing, 3) << "a name first asked for still compiles";
  EXPECT_EQ(std::as_const(effects).GetEffect(missing), nullptr);
  EXPECT_TRUE(logger->Has("4096 D3DXCreateEffectFromFile failed for file: no/such/file.fx"));
  effects.OnLostDevice();  // skips the null entry
  effects.OnResetDevice();
}

TEST_F(GraphicsOnDisplay, TextureHandlerServesTgaFromDds)
{
  std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "texturehandler";
  std::filesystem::create_directories(folder);
  // The folder is given just the .dds file, so a request for picture.tga can be met from nowhere
  // else. Overwriting lets the test run again in the same build folder.
  std::filesystem::copy_file(PROJECT_SOURCE_DIR "/data/gfx/test/argb_64.dds", folder / "picture.dds",
                             std::filesystem::copy_options::overwrite_existing);
  CTextureHandler& textures = graphics->GetTextureHandler();
  CString tga((folder / "picture.tga").string());
  int slot = textures.AddTexture(tga, true);
  ASSERT_GE(slot, 0);
  EXPECT_NE(textures.GetTexture(slot), nullptr);
  // The texture stays registered under the name that was asked for, .tga, and not under that of
  // the file it was read from.
  EXPECT_EQ(textures.GetTexture(tga), textures.GetTexture(slot));
  EXPECT_EQ(textures.GetSize(slot), CVector2<int>(64, 64));
  EXPECT_EQ(textures.AddTexture(tga, true), slot);
  CString missing((folder / "absent.tga").string());
  // A missing file still yields a slot, with a null texture in it, and that slot is given back
  // below like any other.
  int empty = textures.AddTexture(missing, true);
  EXPECT_EQ(textures.GetTexture(empty), nullptr);
  EXPECT_TRUE(logger->Has("4096 Couldn't find texture file: "));
  // Two removals answer the two AddTexture() calls that returned this slot. After them the name is
  // no longer known, and its number reads -1.
  textures.RemoveTexture(slot);
  textures.RemoveTexture(slot);
  textures.RemoveTexture(empty);
  EXPECT_EQ(textures.GetTextureNumber(tga), -1);
}
