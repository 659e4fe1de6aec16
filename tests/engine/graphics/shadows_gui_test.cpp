// The shadow map on a real window under the virtual display: the resources and their format,
// the three passes' state calls recorded on the way to the real device (a set without lights,
// shadows switched off, the fixed-function receiver pass, failed surface and scene calls), the
// resources around a reset, and the map's pixels under a caster.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/system.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsprobe.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "forwardingdevice.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace
{
using namespace Windows;
constexpr int kWidth = 320, kHeight = 240;

class CTestSettings : public CGraphicsSettings
{
public:
  // The size must match the window the suite opens. Setting the fields here, before Init() runs,
  // means the graphics see a windowed, single-sampled setup.
  CTestSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
    // The receiver test depends on this number: half a texel of a 1024 map is 0.5 / 1024 =
    // 0.00048828125, the excess over 0.5 it expects in the bias matrix. Change one and the other
    // must follow.
    _nShadowSize = 1024;
  }
};

// Every call of the passes on the way to the real device, by name; the caps and the scene can
// be scripted.
class CRecordingDevice : public CForwardingDevice
{
public:
  using CForwardingDevice::CForwardingDevice;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override
  {
    HRESULT r = m_pInner->GetDeviceCaps(caps);
    // Zero means no script, so the real device's version stands. Anything else replaces the
    // version after the real caps are filled in, leaving the other caps true.
    if (pixelShader != 0)
      caps->PixelShaderVersion = pixelShader;
    return r;
  }
  HRESULT CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** out, HANDLE* shared) override
  {
    // The format goes into its own list and not into calls, so a test that expects calls to be
    // empty says nothing about textures made.
    formats.push_back(format);
    // The layer makes the ordinary render-target format; what was asked for is recorded.
    return m_pInner->CreateTexture(w, h, levels, usage, D3DFMT_X1R5G5B5, pool, out, shared);
  }
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
  {
    Note("SetRenderState", state, value);
    return m_pInner->SetRenderState(state, value);
  }
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override
  {
    Note("SetTextureStageState", stage, type, value);
    return m_pInner->SetTextureStageState(stage, type, value);
  }
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override
  {
    // Only the stage is noted. Texture and surface pointers differ from run to run, so they cannot
    // be part of a text the tests spell out.
    Note("SetTexture", stage);
    return m_pInner->SetTexture(stage, texture);
  }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override
  {
    Note("SetTransform", type);
    // Keeps the last matrix set for texture stage 0, whose transform type is 16 in the recorded
    // text. A later call overwrites it, so a test must read it before the next pass.
    if (type == D3DTS_TEXTURE0)
      std::memcpy(texture0, matrix->m, sizeof texture0);
    return m_pInner->SetTransform(type, matrix);
  }
  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override
  {
    Note("SetRenderTarget", index);
    // Surfaces are kept as bare addresses without a reference. They serve for comparison only and
    // must not be dereferenced later.
    targets.push_back(surface);
    return m_pInner->SetRenderTarget(index, surface);
  }
  HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** out) override
  {
    Note("GetRenderTarget", index);
    return m_pInner->GetRenderTarget(index, out);
  }
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override
  {
    Note("SetDepthStencilSurface");
    // Null is recorded too, since taking the depth surface off the device is one of the steps the
    // tests look for.
    depths.push_back(surface);
    return m_pInner->SetDepthStencilSurface(surface);
  }
  HRESULT BeginScene() override
  {
    Note("BeginScene");
    // The attempt is noted even when it is scripted to fail. The real device then never enters a
    // scene, so the caller must not end one.
    return failScene ? HRESULT(-2020) : m_pInner->BeginScene();
  }
  HRESULT EndScene() override
  {
    Note("EndScene");
    return m_pInner->EndScene();
  }
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil) override
  {
    // Of the arguments only flags and colour reach the text; rectangles, depth and stencil values
    // are passed on unrecorded.
    Note("Clear", flags, colour);
    return m_pInner->Clear(count, rects, flags, colour, z, stencil);
  }
  // Compares the whole text, so the name, every number and the ", " between them must match. It
  // tells that a call happened, not when or how often.
  bool Has(std::string const& call) const
  {
    for (std::string const& c : calls)
      if (c == call)
        return true;
    return false;
  }
  // Empties the records only. The last texture matrix and the scripted shader version and scene
  // failure stay, so a test or SetUp() has to reset those itself.
  void Forget()
  {
    calls.clear();
    targets.clear();
    depths.clear();
    formats.clear();
  }

  std::vector<std::string> calls;
  std::vector<IDirect3DSurface9*> targets, depths;
  std::vector<D3DFORMAT> formats;
  float texture0[4][4] = {};
  DWORD pixelShader = 0;
  bool failScene = false;

private:
  // Builds the text the tests compare with. The separator is empty before the first value and ", "
  // after it, so stage 0, type 11, value 131072 gives "SetTextureStageState(0, 11, 131072)", and
  // no values give "BeginScene()".
  template <class... Values>
  void Note(char const* name, Values... values)
  {
    std::string line = std::string(name) + "(";
    char const* separator = "";
    ((line += separator + std::to_string(values), separator = ", "), ...);
    (void)separator;
    calls.push_back(line + ")");
  }
};

// The Direct3D object with a scripted list of render-target formats it accepts.
class CFormatsDirect3D : public IDirect3D9
{
public:
  // Borrows the real object without adding a reference. AddRef() and Release() go straight to it,
  // so they never free this wrapper; its maker deletes it.
  explicit CFormatsDirect3D(IDirect3D9* inner) : m_pInner(inner) {}
  virtual ~CFormatsDirect3D() = default;
  // clang-format off
  HRESULT QueryInterface(REFIID iid, void** out) override { return m_pInner->QueryInterface(iid, out); }
  ULONG AddRef() override { return m_pInner->AddRef(); }
  ULONG Release() override { return m_pInner->Release(); }
  HRESULT RegisterSoftwareDevice(void* initialize) override { return m_pInner->RegisterSoftwareDevice(initialize); }
  UINT GetAdapterCount() override { return m_pInner->GetAdapterCount(); }
  HRESULT GetAdapterIdentifier(UINT a, DWORD f, D3DADAPTER_IDENTIFIER9* out) override { return m_pInner->GetAdapterIdentifier(a, f, out); }
  UINT GetAdapterModeCount(UINT a, D3DFORMAT f) override { return m_pInner->GetAdapterModeCount(a, f); }
  HRESULT EnumAdapterModes(UINT a, D3DFORMAT f, UINT m, D3DDISPLAYMODE* out) override { return m_pInner->EnumAdapterModes(a, f, m, out); }
  HRESULT GetAdapterDisplayMode(UINT a, D3DDISPLAYMODE* out) override { return m_pInner->GetAdapterDisplayMode(a, out); }
  HRESULT CheckDeviceType(UINT a, D3DDEVTYPE t, D3DFORMAT d, D3DFORMAT b, BOOL w) override { return m_pInner->CheckDeviceType(a, t, d, b, w); }
  HRESULT CheckDeviceMultiSampleType(UINT a, D3DDEVTYPE t, D3DFORMAT f, BOOL w, D3DMULTISAMPLE_TYPE s, DWORD* q) override { return m_pInner->CheckDeviceMultiSampleType(a, t, f, w, s, q); }
  HRESULT CheckDepthStencilMatch(UINT a, D3DDEVTYPE t, D3DFORMAT f, D3DFORMAT r, D3DFORMAT d) override { return m_pInner->CheckDepthStencilMatch(a, t, f, r, d); }
  HRESULT CheckDeviceFormatConversion(UINT a, D3DDEVTYPE t, D3DFORMAT s, D3DFORMAT d) override { return m_pInner->CheckDeviceFormatConversion(a, t, s, d); }
  HRESULT GetDeviceCaps(UINT a, D3DDEVTYPE t, D3DCAPS9* caps) override { return m_pInner->GetDeviceCaps(a, t, caps); }
  void* GetAdapterMonitor(UINT a) override { return m_pInner->GetAdapterMonitor(a); }
  HRESULT CreateDevice(UINT a, D3DDEVTYPE t, HWND w, DWORD b, D3DPRESENT_PARAMETERS* p, IDirect3DDevice9** out) override { return m_pInner->CreateDevice(a, t, w, b, p, out); }
  // clang-format on
  HRESULT CheckDeviceFormat(UINT, D3DDEVTYPE type, D3DFORMAT, DWORD usage, D3DRESOURCETYPE resource,
                            D3DFORMAT format) override
  {
    // Noted before the verdict, so refused formats appear too and the order of asking can be
    // checked.
    asked.push_back(format);
    // The adapter and display format are ignored. A query for another device type, usage or
    // resource is refused even when its format is in the accepted list.
    bool ok = type == D3DDEVTYPE_HAL && usage == D3DUSAGE_RENDERTARGET && resource == D3DRTYPE_TEXTURE &&
              accepted.count(format) != 0;
    return ok ? 0 : HRESULT(-2020);
  }
  IDirect3D9* Inner() const { return m_pInner; }
  std::set<D3DFORMAT> accepted = {D3DFMT_X1R5G5B5};
  std::vector<D3DFORMAT> asked;

private:
  IDirect3D9* m_pInner;
};

// A shadow texture whose surface cannot be had.
class CNoSurfaceTexture : public IDirect3DTexture9
{
public:
  virtual ~CNoSurfaceTexture() = default;
  // clang-format off
  HRESULT QueryInterface(REFIID, void**) override { return -2020; }
  // The counts are fixed and Release() frees nothing, which lets a test keep this object on the
  // stack.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 0; }
  HRESULT GetDevice(IDirect3DDevice9**) override { return -2020; }
  HRESULT SetPrivateData(REFGUID, const void*, DWORD, DWORD) override { return -2020; }
  HRESULT GetPrivateData(REFGUID, void*, DWORD*) override { return -2020; }
  HRESULT FreePrivateData(REFGUID) override { return -2020; }
  DWORD SetPriority(DWORD) override { return 0; }
  DWORD GetPriority() override { return 0; }
  void PreLoad() override {}
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD SetLOD(DWORD) override { return 0; }
  DWORD GetLOD() override { return 0; }
  DWORD GetLevelCount() override { return 1; }
  HRESULT SetAutoGenFilterType(DWORD) override { return -2020; }
  DWORD GetAutoGenFilterType() override { return 0; }
  void GenerateMipSubLevels() override {}
  HRESULT GetLevelDesc(UINT, D3DSURFACE_DESC*) override { return -2020; }
  // The failure under test: no surface is handed out and the out pointer is left untouched.
  HRESULT GetSurfaceLevel(UINT, IDirect3DSurface9**) override { return -2020; }
  HRESULT LockRect(UINT, D3DLOCKED_RECT*, const RECT*, DWORD) override { return -2020; }
  HRESULT UnlockRect(UINT) override { return -2020; }
  HRESULT AddDirtyRect(const RECT*) override { return -2020; }
  // clang-format on
};

// A camera whose view and projection are the identity.
class CIdentityCamera : public CCamera
{
public:
  // The lens values only satisfy the base constructor; both matrix getters are overridden and do
  // not use them.
  CIdentityCamera() : CCamera(false, 0.8f, 1.0f, 1.0f, 100.0f) {}
  CMatrix4<float> const& GetViewMatrix() const override { return m_Identity; }
  CMatrix4<float> const& GetProjectionMatrix() const override { return m_Identity; }

private:
  CMatrix4<float> m_Identity;
};

// Graphics whose device and Direct3D object are wrapped once the base constructor has finished.
// What the base does while constructing is therefore not recorded, and everything it later sends
// through the two members is.
class CShadowGraphics : public CGraphics
{
public:
  CShadowGraphics(HWND window, CGraphicsSettings& settings) : CGraphics(window, settings)
  {
    recorder = new CRecordingDevice(m_pDevice);
    m_pDevice = recorder;
    formats = new CFormatsDirect3D(m_pD3D);
    m_pD3D = formats;
  }
  // The real pointers go back before the wrappers are deleted. The base destructor runs after this
  // body and would otherwise find the members pointing at freed objects.
  ~CShadowGraphics() override
  {
    m_pDevice = recorder->Inner();
    delete recorder;
    m_pD3D = formats->Inner();
    delete formats;
  }
  void ReleaseForReset() { CGraphics::ReleaseForReset(); }
  void RecreateAfterReset() { CGraphics::RecreateAfterReset(); }
  // Swaps the shadow texture; answers the one held before.
  IDirect3DTexture9* SwapShadowTexture(IDirect3DTexture9* texture)
  {
    // Only pointers change hands, with no reference counted. Whoever swaps in a substitute must
    // swap the real texture back before the substitute dies or the graphics release their
    // textures.
    std::swap(texture, m_pShadowTexture);
    return texture;
  }
  CRecordingDevice* recorder;
  CFormatsDirect3D* formats;
};
} // namespace

// One window, one settings object and one graphics object serve the whole suite. Each test can
// leave them changed, so SetUp() restores the scripted values and the shadow resources before
// every test.
class ShadowsOnDisplay : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-shadows.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    // The backend has to be in place before the window is created below, and it stays until the
    // window is destroyed.
    Halvik::InstallWindowBackend(&Backend());
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    CSystem::SetInstance(new CMSWIN_DX_System);
    sWindow = CreateWindowExA(0, "test", "Shadows test", WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(sWindow, nullptr);
    CD3dGraphicsProbe probe;
    CGraphicsSettings::SetProbe(&probe);
    sSettings = new CTestSettings();
    sSettings->Init();
    // The probe is a local object that ends with this function, so the settings must let go of its
    // address once Init() has used it.
    CGraphicsSettings::SetProbe(nullptr);
    sGraphics = new CShadowGraphics(sWindow, *sSettings);
  }
  // Undoes the setup from the last step back: the graphics were given the settings and the window,
  // so they go first, and the window goes while its backend is still installed.
  static void TearDownTestSuite()
  {
    delete sGraphics;
    delete sSettings;
    DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
  }
  void SetUp() override
  {
    graphics = sGraphics;
    device = graphics->recorder;
    device->pixelShader = 0;
    device->failScene = false;
    graphics->formats->accepted = {D3DFMT_X1R5G5B5};
    sSettings->UseShadows(true);
    // Comes after the scripts are reset, because it reads the shader version and the accepted
    // formats. It also brings back a map or effect that the previous test released.
    graphics->CreateShadowTextures();
    ASSERT_TRUE(graphics->AreShadowsAvailable());
    // Drops what the creation above recorded, so a test sees only its own calls.
    device->Forget();
  }
  // The light is released here and not in the test body, so it outlives the local set that was
  // given its address.
  void TearDown() override { light.reset(); }
  static Halvik::CSdlWindowBackend& Backend()
  {
    static Halvik::CSdlWindowBackend backend{std::function<void(SDL_Event const&)>()};
    return backend;
  }
  // Gives the set one active directional light, enough for the map pass to run. The fixture owns
  // the light; a second call frees the first one, so a set that was given it must not be used
  // afterwards.
  CLight* Light(CGraphicsSet& set)
  {
    light = std::make_unique<CLight>();
    light->SetType(D3DLIGHT_DIRECTIONAL);
    light->SetDirection(CVector3<float>(0.3f, -1.0f, 0.4f));
    light->Activate();
    set.AddLight(light.get());
    return light.get();
  }

  static inline HWND sWindow = nullptr;
  static inline CTestSettings* sSettings = nullptr;
  static inline CShadowGraphics* sGraphics = nullptr;
  CShadowGraphics* graphics = nullptr;
  CRecordingDevice* device = nullptr;
  std::unique_ptr<CLight> light;
};

TEST_F(ShadowsOnDisplay, TheMapTakesTheFirstAcceptedFormatAndNeedsPixelShader20)
{
  constexpr D3DFORMAT x1 = D3DFMT_X1R5G5B5, x4 = 30, r16 = 111, r32 = 114;
  struct
  {
    std::set<D3DFORMAT> accepted;
    D3DFORMAT chosen;
  } const cases[] = {{{x1, x4, r16, r32}, x1}, {{x4, r16, r32}, x4}, {{r16, r32}, r16}, {{r32}, r32}};
  for (auto const& c : cases)
  {
    device->Forget();
    graphics->formats->accepted = c.accepted;
    // Forget() clears the device's records only; the list of formats asked for belongs to the
    // other wrapper.
    graphics->formats->asked.clear();
    graphics->CreateShadowTextures();
    // One creation call makes exactly one texture, even when several formats would do.
    ASSERT_EQ(device->formats.size(), 1u);
    EXPECT_EQ(device->formats[0], c.chosen);
    EXPECT_EQ(graphics->formats->asked.front(), x1) << "asked in order";
    EXPECT_TRUE(graphics->AreShadowsAvailable());
    EXPECT_NE(graphics->GetShadowTexture(), nullptr);
    EXPECT_NE(graphics->GetShadowEffect(), nullptr);
  }
  // No format: the resources go, the flag stays as it was.
  device->Forget();
  graphics->formats->accepted.clear();
  graphics->CreateShadowTextures();
  EXPECT_TRUE(device->formats.empty());
  EXPECT_EQ(graphics->GetShadowTexture(), nullptr);
  // The flag alone does not prove that a map exists; code that needs the texture has to check the
  // pointer as well.
  EXPECT_TRUE(graphics->AreShadowsAvailable());
  // Below pixel shader 2.0 no format is even asked for.
  graphics->formats->accepted = {x1};
  graphics->formats->asked.clear();
  // One below 0xFFFF0200, the value for pixel shader 2.0: the highest number that must still be
  // refused.
  device->pixelShader = 0xFFFF01FFu;
  graphics->CreateShadowTextures();
  EXPECT_FALSE(graphics->AreShadowsAvailable());
  // The format is acceptable at this point, so an empty list shows that the shader check comes
  // first and ends the work.
  EXPECT_TRUE(graphics->formats->asked.empty());
  EXPECT_EQ(graphics->GetShadowTexture(), nullptr);
  EXPECT_EQ(graphics->GetShadowEffect(), nullptr);
}

TEST_F(ShadowsOnDisplay, ASetWithoutLightsAndShadowsSwitchedOffTouchNothing)
{
  CGraphicsSet set;
  CIdentityCamera camera;
  CLight lonely;
  graphics->RenderShadowTexture(graphics->GetDefaultDisplayWindow(), set, CVector3<float>(), 0.5f);
  EXPECT_TRUE(device->calls.empty()) << "not even the render target";
  sSettings->UseShadows(false);
  // Now the set does have a light, which leaves the switch as the only reason for the pass to stay
  // away.
  Light(set);
  graphics->RenderShadowTexture(graphics->GetDefaultDisplayWindow(), set, CVector3<float>(), 0.5f);
  EXPECT_FALSE(graphics->RenderShadowBegin(&camera, &lonely));
  // Ending a pass whose beginning was refused must not send a state call either.
  graphics->RenderShadowEnd();
  EXPECT_TRUE(device->calls.empty());
}

TEST_F(ShadowsOnDisplay, TheFixedFunctionReceiverPassProjectsTheMapWithAHalfTexelBias)
{
  // Without the effect (released, the flag kept) the fixed pipeline draws the receivers; with
  // identity camera and light matrices the texture matrix is the bias matrix itself.
  graphics->ReleaseShadowTextures();
  ASSERT_TRUE(graphics->AreShadowsAvailable());
  CIdentityCamera camera;
  CLight lit;
  D3DXMatrixIdentity(&lit.GetViewMatrix());
  D3DXMatrixIdentity(&lit.GetProjectionMatrix());
  ASSERT_TRUE(graphics->RenderShadowBegin(&camera, &lit));
  // 0.5 moves the centre of the clip range to the centre of the map and 0.5 / 1024 adds half a
  // texel. The sum is exact in binary, so plain equality works.
  EXPECT_EQ(device->texture0[3][0], 0.50048828125f);
  EXPECT_EQ(device->texture0[3][1], 0.50048828125f);
  // Negative because texture rows run downwards: y = 1 lands at about 0.0005, the top, and y = -1
  // at about 1.0005, the bottom.
  EXPECT_EQ(device->texture0[1][1], -0.5f);
  // Depth is scaled by 2 to the power 24 and then shifted by the -400000 below, so a depth of 0.5
  // becomes 8388608 - 400000 = 7988608.
  EXPECT_EQ(device->texture0[2][2], 16777216.0f);
  EXPECT_EQ(device->texture0[3][2], -400000.0f);
  for (char const* call :
       {"SetRenderState(137, 0)", "SetRenderState(14, 0)", "SetRenderState(27, 1)", "SetRenderState(19, 1)",
        "SetRenderState(20, 4)", "SetTextureStageState(0, 1, 2)", "SetTextureStageState(1, 1, 1)",
        "SetTextureStageState(0, 11, 131072)", "SetTextureStageState(0, 24, 260)", "SetTexture(0)",
        "SetTransform(16)"})
    EXPECT_TRUE(device->Has(call)) << call;
  // Both passes set the texture transform, so the first pass's record would satisfy the check on
  // the second.
  device->Forget();
  graphics->RenderShadowEnd();
  for (char const* call : {"SetTransform(16)", "SetTextureStageState(0, 11, 0)", "SetTextureStageState(0, 24, 0)",
                                  "SetTextureStageState(0, 1, 4)", "SetTextureStageState(0, 4, 4)",
                                  "SetRenderState(27, 0)", "SetRenderState(19, 5)", "SetRenderState(20, 6)",
                                  "SetRenderState(14, 1)"})
    EXPECT_TRUE(device->Has(call)) << call;
  // Forget() leaves the matrix alone, so this zero can only come from the transform that the
  // closing call set.
  EXPECT_EQ(device->texture0[3][0], 0.0f) << "the identity again";
}

TEST_F(ShadowsOnDisplay, TheTargetAndDepthSurfaceComeBackAfterAFailedSurfaceOrScene)
{
  CGraphicsSet set;
  Light(set);
  IDirect3DSurface9* back = nullptr;
  // Asked of the real device, so the query is not recorded among the calls under test.
  device->Inner()->GetRenderTarget(0, &back);
  ASSERT_NE(back, nullptr);
  // Gives back the reference the query added. Only the address is compared from here on, and the
  // device still holds its target.
  back->Release();

  CNoSurfaceTexture broken;
  IDirect3DTexture9* real = graphics->SwapShadowTexture(&broken);
  graphics->RenderShadowTexture(graphics->GetDefaultDisplayWindow(), set, CVector3<float>(), 0.5f);
  // Must happen before the test ends: the substitute lives on this stack frame, while the graphics
  // live on.
  graphics->SwapShadowTexture(real);
  EXPECT_EQ(device->targets, std::vector<IDirect3DSurface9*>{back}) << "only the restore";
  // The depth surface is taken off before the map's surface is asked for, so even this early
  // failure has to put it back.
  EXPECT_EQ(device->depths, (std::vector<IDirect3DSurface9*>{nullptr, graphics->GetDepthStencilSurface()}));

  device->Forget();
  // With the real texture the pass gets one step further: the map's surface is set as the target,
  // and then the scene refuses to begin.
  device->failScene = true;
  graphics->RenderShadowTexture(graphics->GetDefaultDisplayWindow(), set, CVector3<float>(), 0.5f);
  ASSERT_EQ(device->targets.size(), 2u);
  EXPECT_NE(device->targets[0], back) << "the map's surface";
  EXPECT_EQ(device->targets[1], back);
  EXPECT_EQ(device->depths, (std::vector<IDirect3DSurface9*>{nullptr, graphics->GetDepthStencilSurface()}));
  EXPECT_FALSE(device->Has("EndScene()"));
  // Searches for the name alone, since a clear with any flags or colour would be wrong here.
  for (std::string const& call : device->calls)
    EXPECT_EQ(call.find("Clear"), std::string::npos) << "nothing drawn";
}

TEST_F(ShadowsOnDisplay, TheMapIsClearedWhiteAndDrawnWithTheShadowTechnique)
{
  CGraphicsSet set;
  Light(set);
  graphics->RenderShadowTexture(graphics->GetDefaultDisplayWindow(), set, CVector3<float>(), 0.5f);
  // 4294967295 is 0xFFFFFFFF, opaque white; the flag 1 clears the colour target and no depth or
  // stencil.
  EXPECT_TRUE(device->Has("Clear(1, 4294967295)"));
  EXPECT_TRUE(device->Has("EndScene()"));
  for (char const* name : {"RenderShadow", "RenderShadowToScene"})
    EXPECT_NE(graphics->GetShadowEffect()->GetTechniqueByName(name), nullptr) << name;
  // The effect finds its parameters by these strings, so renaming one in the effect file shows up
  // here as a null handle.
  for (char const* name : {"ShadowTexture", "ProjectionMatrix", "ViewToLightProjectionMatrix", "WorldViewMatrix"})
    EXPECT_NE(graphics->GetShadowEffect()->GetParameterByName(nullptr, name), nullptr) << name;
  CIdentityCamera camera;
  ASSERT_TRUE(graphics->RenderShadowBegin(&camera, light.get()));
  EXPECT_TRUE(device->Has("SetRenderState(19, 1)")) << "D3DBLEND_ZERO";
  // Closes the pass so that the shared graphics do not carry its states into the next test.
  graphics->RenderShadowEnd();
}

TEST_F(ShadowsOnDisplay, AfterAResetTheMapAndEffectExistBeforeTheFirstFrame)
{
  // Direct3D 9 refuses to reset a device while resources in its default pool are alive, and a
  // render-target texture has to live there, so the release comes first.
  graphics->ReleaseForReset();
  EXPECT_EQ(graphics->GetShadowTexture(), nullptr);
  EXPECT_EQ(graphics->GetShadowEffect(), nullptr);
  // A copy, because Reset() takes a pointer it may write through.
  D3DPRESENT_PARAMETERS parameters = graphics->GetPresentParameters();
  ASSERT_EQ(device->Inner()->Reset(&parameters), 0);
  // The test does not call CreateShadowTextures() itself, so the map and the effect checked below
  // must come from this call.
  graphics->RecreateAfterReset();
  EXPECT_NE(graphics->GetShadowTexture(), nullptr);
  EXPECT_NE(graphics->GetShadowEffect(), nullptr);
  EXPECT_TRUE(graphics->AreShadowsAvailable());
}
