// The Direct3D object and device on a real window under the virtual display: creation,
// capabilities, modes, clear and read-back, and the OpenGL state the state calls leave.
#define LAYER_LOG_NAME "device"
#include "devicefixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d9/cardsettings.h"
#include "platform/d3d9/direct3d.h"
#include "platform/d3d9/surface.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;
using Halvik::CardSettings;

// The log read here is the file the fixture names before it creates the device, so lines written
// during suite set-up are part of the text searched.
TEST_F(DeviceOnDisplay, CreationNamesTheCardAndLogsTheDriver) {
  EXPECT_EQ(sDevice->TestCooperativeLevel(), 0);
  EXPECT_GE(Halvik::openGLVersion, 2.1f);
  const std::string log = LogText();
  EXPECT_NE(log.find("GlVersion"), std::string::npos) << log;
  EXPECT_NE(log.find("Driver vendor: '"), std::string::npos) << log;
  EXPECT_EQ(log.find("Cube maps"), std::string::npos) << "level-5 notes are below the log level";
  // Mesa's version text has no word of letters right after its number.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // The expected section is worked out from the running driver's own version string, so the check
  // holds for whichever Mesa version runs the test.
  CardSettings expected;
  expected.nameFromVersion(version);
  EXPECT_EQ(CardSettings::me()->section(), expected.section());
  // The shipped defaults switch the other desktop's storage extensions off for this card.
  EXPECT_FALSE(CardSettings::me()->get("GL_APPLE_client_storage"));
  EXPECT_FALSE(CardSettings::me()->checkExtension("GL_APPLE_texture_range"));
  EXPECT_TRUE(CardSettings::me()->get("GL_ARB_vertex_buffer_object"));
}

// The values pinned exactly are the same on any driver this test accepts; texture units, clip
// planes and dot3 depend on the driver, so they are checked as bounds or single bits.
TEST_F(DeviceOnDisplay, CapabilitiesAndIdentifier) {
  D3DCAPS9 caps{};
  ASSERT_EQ(sDevice->GetDeviceCaps(&caps), 0);
  EXPECT_EQ(caps.DevCaps, 0x195300u);
  EXPECT_EQ(caps.TextureCaps, 0x4027u);
  EXPECT_EQ(caps.MaxTextureWidth, 2048u);
  EXPECT_EQ(caps.MaxActiveLights, 8u);
  // Direct3D packs a vertex shader version as 0xFFFE0000 with the major number in bits 8 to 15 and
  // the minor in bits 0 to 7, so this is version 1.1.
  EXPECT_EQ(caps.VertexShaderVersion, 0xFFFE0101u);
  EXPECT_GE(caps.MaxSimultaneousTextures, 2u);
  EXPECT_LE(caps.MaxSimultaneousTextures, 8u);
  EXPECT_GT(caps.MaxUserClipPlanes, 0u);
  EXPECT_TRUE(caps.TextureOpCaps & 0x800000) << "Mesa offers dot3";

  D3DADAPTER_IDENTIFIER9 id{};
  // Filling the struct with 'x' leaves no zero byte in it. The length check on the description can
  // then pass only if GetAdapterIdentifier writes the terminator itself.
  std::memset(&id, 'x', sizeof id);
  ASSERT_EQ(sD3D->GetAdapterIdentifier(1, 0, &id), 0);
  EXPECT_EQ(id.DeviceId, 1u);
  EXPECT_STREQ(id.Driver, "Halvik Driver");
  EXPECT_LT(std::strlen(id.Description), sizeof id.Description) << "the description is terminated";
  // The description carries the OpenGL renderer's name, so this line ties the test to Mesa's
  // software renderer, llvmpipe.
  EXPECT_NE(std::string(id.Description).find("llvmpipe"), std::string::npos) << id.Description;
  sD3D->GetAdapterIdentifier(0, 0, &id);
  EXPECT_EQ(id.DeviceId, 0u);
}

// The driver's answers are asked once per process: a second Direct3D object (the game's
// device after the display probe) gives the device's capabilities and the adapter's name again,
// and they are the driver's as its own context tells them.
TEST_F(DeviceOnDisplay, ASecondObjectAnswersAsTheFirstAndAsTheDriver) {
  // Both structs start zeroed, because memcmp below compares the raw bytes, including any field
  // the layer does not fill in.
  D3DCAPS9 first{};
  ASSERT_EQ(sDevice->GetDeviceCaps(&first), 0);
  IDirect3D9* second = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(second, nullptr);
  D3DCAPS9 again{};
  ASSERT_EQ(second->GetDeviceCaps(0, D3DDEVTYPE_HAL, &again), 0);
  EXPECT_EQ(std::memcmp(&first, &again, sizeof first), 0);
  D3DADAPTER_IDENTIFIER9 one{}, other{};
  sD3D->GetAdapterIdentifier(0, 0, &one);
  second->GetAdapterIdentifier(0, 0, &other);
  EXPECT_STREQ(one.Description, other.Description);
  EXPECT_STREQ(one.Description, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  second->Release();

  GLint units = 0, planes = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  // The reported texture count is the driver's, capped at 8: a driver with 16 units gives 8, one
  // with 4 gives 4. The clip plane count is passed on without a cap.
  EXPECT_EQ(again.MaxSimultaneousTextures, DWORD(std::min(units, 8)));
  EXPECT_EQ(again.MaxUserClipPlanes, DWORD(planes));
  EXPECT_EQ(again.DeviceType, D3DDEVTYPE_HAL);
}

TEST_F(DeviceOnDisplay, ModesAreCachedPerAdapterAndFormatsChecked) {
  ASSERT_GE(sD3D->GetAdapterCount(), 1u);
  const UINT count = sD3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8);
  EXPECT_GT(count, 0u);
  // The format does not filter the list: asking for R5G6B5 gives the same count as X8R8G8B8.
  EXPECT_EQ(sD3D->GetAdapterModeCount(0, D3DFMT_R5G6B5), count) << "the list of adapter 0 is reused";
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(sD3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 0, &mode), 0);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
  EXPECT_GT(mode.Width, 0u);
  EXPECT_EQ(sD3D->GetAdapterDisplayMode(0, &mode), 0);
  EXPECT_EQ(sDevice->GetDisplayMode(1, &mode), kD3DFail);

  // Refusals come with two different codes, and callers can tell them apart: the INST surfaces
  // answer D3DERR_NOTAVAILABLE, while the refused texture, depth and vertex buffer cases answer
  // the general failure. The rule text names the row when one fails.
  struct Case {
    const char* rule;
    DWORD usage;
    D3DRESOURCETYPE type;
    D3DFORMAT format;
    HRESULT result;
  } cases[] = {
      {"32-bit texture", 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 0},
      {"DXT1 texture is refused", 0, D3DRTYPE_TEXTURE, D3DFMT_DXT1, kD3DFail},
      {"INST surface", 0, D3DRTYPE_SURFACE, MakeFourCC('I', 'N', 'S', 'T'), D3DERR_NOTAVAILABLE},
      {"INST depth surface", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, MakeFourCC('I', 'N', 'S', 'T'), D3DERR_NOTAVAILABLE},
      {"D16 depth surface", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, kD3DFail},
      {"D24S8 depth surface", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, 0},
      {"detected cube maps", 0, D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8, 0},
      {"vertex buffers", 0, D3DRTYPE_VERTEXBUFFER, D3DFMT_A8R8G8B8, kD3DFail},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.usage, c.type, c.format), c.result) << c.rule;
  EXPECT_TRUE(Halvik::gSupportsCubeTextures);
  // With no display format given, the back buffer format decides: R5G6B5 is accepted and A8R8G8B8,
  // which has an alpha channel, is refused.
  EXPECT_EQ(sD3D->CheckDeviceType(0, D3DDEVTYPE_HAL, 0, D3DFMT_R5G6B5, 1), 0);
  EXPECT_EQ(sD3D->CheckDeviceType(0, D3DDEVTYPE_HAL, 0, D3DFMT_A8R8G8B8, 1), kD3DFail);
  EXPECT_EQ(sD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1, 0, nullptr), 0);
  // Direct3D's multisample types end at 16 samples, so 17 is an invalid argument and gets
  // D3DERR_INVALIDCALL. An unsupported surface format, as in the next check, gets the general
  // failure instead.
  EXPECT_EQ(sD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1, 17, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(sD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, 1, 0, nullptr), kD3DFail);
}

TEST_F(DeviceOnDisplay, ClearFillsTheTargetAndRestoresDepthAndColourWrites) {
  MakeCurrent();
  // These states are set directly in OpenGL to values a clear would have to disturb: depth writes
  // off and a clear depth of 0.25. Finding them unchanged later shows that Clear puts back what it
  // touches.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glClearDepth(0.25);
  // 7 is red, green and blue without alpha (1 + 2 + 4), so the fourth entry of the OpenGL mask
  // below must be false.
  ASSERT_EQ(sDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 7), 0);
  ASSERT_EQ(sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF3366CC, 1.0f, 0), 0);
  EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2) & 0xFFFFFF, 0x3366CCu);
  DWORD colourWrite = 0;
  sDevice->GetRenderState(D3DRS_COLORWRITEENABLE, &colourWrite);
  EXPECT_EQ(colourWrite, 7u);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && !mask[3]);
  GLboolean depthMask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_FALSE(depthMask) << "a colour-only clear leaves the depth state alone";
  GLdouble depthClear = 0;
  glGetDoublev(GL_DEPTH_CLEAR_VALUE, &depthClear);
  EXPECT_DOUBLE_EQ(depthClear, 0.25);
  sDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 15);

  // OpenGL ignores a depth clear while depth writes are off, so Clear has to switch the mask on
  // and then restore both the mask and the 0.25.
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 0.5f, 0);
  glGetDoublev(GL_DEPTH_CLEAR_VALUE, &depthClear);
  EXPECT_DOUBLE_EQ(depthClear, 0.25) << "restored after the clear";
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_FALSE(depthMask);

  // The pixel stays black from the clear before, yet the clear values still reach OpenGL: the
  // stencil value becomes 5 and the red clear value 0x10 / 255.
  sDevice->Clear(0, nullptr, 0, 0xFF102030, 1.0f, 5);
  EXPECT_EQ(PixelAt(3, 3) & 0xFFFFFF, 0u) << "no flags clears nothing";
  EXPECT_EQ(Integer(GL_STENCIL_CLEAR_VALUE), 5);
  const std::vector<float> colour = Floats(GL_COLOR_CLEAR_VALUE, 4);
  EXPECT_NEAR(colour[0], 0x10 / 255.0f, 1e-6f);
  // The device is shared with the tests that follow, so depth testing and depth writes are
  // switched on again after the direct OpenGL calls above.
  sDevice->SetRenderState(D3DRS_ZENABLE, 1);
  sDevice->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}

TEST_F(DeviceOnDisplay, FrontBufferDataReadsTheClearedColourTopRowFirst) {
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204080, 1.0f, 0);
  // A band across the top drawn by a scissored clear.
  RECT band{0, 0, kWidth, 10};
  MakeCurrent();
  glEnable(GL_SCISSOR_TEST);
  // OpenGL counts the scissor box from the bottom, so the top ten rows start at 240 - 10 = 230.
  // The band starts at row 0, which lets its bottom edge serve as its height.
  glScissor(band.left, kHeight - band.bottom, band.right, band.bottom);
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFF00, 1.0f, 0);
  glDisable(GL_SCISSOR_TEST);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(sDevice->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface, nullptr), 0);
  ASSERT_EQ(sDevice->GetFrontBufferData(0, surface), 0);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), 0);
  // The alpha byte is masked off, so only the colour channels are compared.
  auto pixel = [&](int x, int y) {
    uint32_t p;
    std::memcpy(&p, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
    return p & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(5, 2), 0xFFFF00u) << "the top band comes first";
  EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), 0x204080u);
  surface->UnlockRect();
  surface->Release();
}

TEST_F(DeviceOnDisplay, ViewportScissorsOnlyPartOfTheTarget) {
  MakeCurrent();
  D3DVIEWPORT9 full{0, 0, kWidth, kHeight, 0, 1};
  sDevice->SetViewport(&full);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  // Starting at column 10 with a width of 319, this viewport reaches past the right edge at 320.
  // GetViewport must still give back 319, not a clipped width.
  D3DVIEWPORT9 part{10, 20, kWidth - 1, 100, 0, 1};
  sDevice->SetViewport(&part);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  GLint box[4];
  glGetIntegerv(GL_VIEWPORT, box);
  EXPECT_EQ(box[0], 10);
  // The lower edge in OpenGL's terms is 240 - 20 - 100 = 120.
  EXPECT_EQ(box[1], kHeight - 20 - 100) << "OpenGL's origin is the lower left";
  D3DVIEWPORT9 back{};
  sDevice->GetViewport(&back);
  EXPECT_EQ(back.Width, UINT(kWidth - 1));
  // Setting the full viewport again also turns the scissor test off, which would otherwise clip
  // the drawing of later tests.
  sDevice->SetViewport(&full);
}

TEST_F(DeviceOnDisplay, RenderTargetAndStreamsFollowTheirRules) {
  IDirect3DSurface9* target = nullptr;
  ASSERT_EQ(sDevice->GetRenderTarget(0, &target), 0);
  auto* imp = static_cast<Halvik::IDirect3DSurfaceImp*>(target);
  // The count is taken after GetRenderTarget has added its own reference, so it must be the same
  // once the target has been set to itself.
  const int32_t before = imp->RefCount();
  EXPECT_EQ(sDevice->SetRenderTarget(0, target), 0) << "the same target does nothing";
  EXPECT_EQ(imp->RefCount(), before);
  target->Release();
  // Stream 4 is out of range for a buffer, but clearing it with null is accepted.
  EXPECT_EQ(sDevice->SetStreamSource(4, nullptr, 0, 0), 0);
  IDirect3DVertexBuffer9* buffer = nullptr;
  ASSERT_EQ(sDevice->CreateVertexBuffer(64, 0, 0x2, 0, &buffer, nullptr), 0);
  EXPECT_EQ(sDevice->SetStreamSource(4, buffer, 0, 12), D3DERR_INVALIDCALL);
  sDevice->SetStreamSource(2, buffer, 0, 12);
  // This is the buffer's last reference: a stream does not keep its buffer alive, so the device
  // must forget the pointer when the buffer goes.
  buffer->Release();
  EXPECT_EQ(Imp()->StreamAt(2).buffer, nullptr) << "a destroyed buffer leaves its stream";
  EXPECT_EQ(sDevice->SetSamplerState(0, D3DSAMP_ADDRESSW, 1), kD3DFail);
  EXPECT_EQ(sDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), 0);
  EXPECT_EQ(Imp()->Stages().StageRecord(0).sampler.magFilter, DWORD(D3DTEXF_LINEAR));

  // A copy, because Reset writes into the parameters: the format left at 0 comes back as X8R8G8B8,
  // and the shared sParameters must stay as they are.
  D3DPRESENT_PARAMETERS p = sParameters;
  p.BackBufferFormat = 0;
  ASSERT_EQ(sDevice->Reset(&p), 0);
  EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
  EXPECT_EQ(PixelAt(1, 1) & 0xFFFFFF, 0x00FF00u) << "drawing goes on after a reset";
  EXPECT_EQ(sDevice->Present(nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(DeviceOnDisplay, DepthStencilSurfaceDescribesTheDepthBufferNotTheColourTarget) {
  IDirect3DSurface9* colour = nullptr;
  IDirect3DSurface9* depth = nullptr;
  ASSERT_EQ(sDevice->GetRenderTarget(0, &colour), 0);
  ASSERT_EQ(sDevice->GetDepthStencilSurface(&depth), 0);
  ASSERT_NE(depth, nullptr);
  EXPECT_NE(depth, colour);
  D3DSURFACE_DESC desc{};
  depth->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_D24S8);
  EXPECT_EQ(desc.Usage, D3DUSAGE_DEPTHSTENCIL);
  EXPECT_EQ(desc.Width, UINT(kWidth));
  EXPECT_EQ(desc.Height, UINT(kHeight));
  // Handing it back switches depth on again, as after a render-to-texture pass.
  sDevice->SetDepthStencilSurface(nullptr);
  // The null surface just before is what makes this call meaningful: depth has to come back on
  // through the handover, not because it was never off.
  sDevice->SetDepthStencilSurface(depth);
  DWORD z = 0;
  sDevice->GetRenderState(D3DRS_ZENABLE, &z);
  EXPECT_EQ(z, 1u);
  // GetRenderTarget and GetDepthStencilSurface both add a reference, so both surfaces are released
  // here.
  depth->Release();
  colour->Release();
}

TEST_F(DeviceOnDisplay, ObjectsTheLayerDoesNotMakeAreRefusedWithNull) {
  // The pointers start as 1 instead of null, so finding null afterwards proves that the refused
  // call wrote it. The value is never dereferenced.
  IDirect3DSurface9* surface = reinterpret_cast<IDirect3DSurface9*>(1);
  EXPECT_EQ(sDevice->CreateRenderTarget(64, 64, D3DFMT_A8R8G8B8, 0, 0, 0, &surface, nullptr), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(surface, nullptr);
  IDirect3DCubeTexture9* cube = reinterpret_cast<IDirect3DCubeTexture9*>(1);
  EXPECT_EQ(sDevice->CreateCubeTexture(64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(cube, nullptr);
  IDirect3DStateBlock9* block = reinterpret_cast<IDirect3DStateBlock9*>(1);
  EXPECT_EQ(sDevice->CreateStateBlock(1, &block), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(block, nullptr);
}

TEST_F(DeviceOnDisplay, CursorImageWithAnOddWidthIsCopiedRowByRow) {
  // 5 pixels wide: the rows of a 4-byte format still fill the pitch exactly, but the
  // surface's pitch is what the copy must follow.
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(sDevice->CreateOffscreenPlainSurface(5, 3, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface, nullptr), 0);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), 0);
  // Filling Pitch times three bytes covers the three rows whole, including any bytes between the
  // end of a row and the pitch.
  std::memset(locked.pBits, 0x7F, size_t(locked.Pitch) * 3);
  surface->UnlockRect();
  EXPECT_EQ(sDevice->SetCursorProperties(2, 1, surface), 0);
  EXPECT_NE(Halvik::getGameWindowWrapper(), nullptr);
  EXPECT_EQ(sDevice->SetCursorProperties(0, 0, nullptr), kD3DFail);
  surface->Release();
  // ShowCursor answers with the state before the call. The first call hides the cursor and returns
  // the old state; the second puts that state back and must answer 0, for hidden.
  const BOOL was = sDevice->ShowCursor(0);
  EXPECT_EQ(sDevice->ShowCursor(was), 0);
}
