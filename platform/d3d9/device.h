#pragma once
// The layer's one Direct3D device. Render states, texture-stage and sampler states,
// transforms, lights and the material go to three state objects that translate them into
// OpenGL, partly at once and partly at the next draw (Update); the device itself keeps
// only its streams, index buffer, layout, render target, viewport and capability record.
// Drawing happens in the context of the current render target, made current before every
// draw (and only switched when it is not current already). The device is never lost.
#include <memory>
#include <vector>

#include "platform/d3d9/glcontext.h"
#include "platform/d3d9/iunknownimp.h"
#include "platform/d3d9/lighting.h"
#include "platform/d3d9/texturestages.h"
#include "platform/d3d9/transforms.h"

namespace Halvik {

class IDirect3DSurfaceImp;
class IDirect3DBackSurface;
class IDirect3DVertexBufferImp;
class IDirect3DIndexBufferImp;
class IDirect3DVertexDeclarationImp;
struct dxVertexHandler;
class dxPrimitives;

class IDirect3DDeviceImp : public TUnknown<Windows::IDirect3DDevice9> {
 public:
  using HRESULT = Windows::HRESULT;
  using DWORD = Windows::DWORD;
  using UINT = Windows::UINT;
  using BOOL = Windows::BOOL;

  IDirect3DDeviceImp(Windows::HWND focusWindow, DWORD behaviourFlags, uint32_t display);
  ~IDirect3DDeviceImp() override;

  // Frame and presentation.
  // The device is lost while the player's window has another size than the one it was
  // opened at: a reset makes the back buffer again.
  HRESULT TestCooperativeLevel() override;
  UINT GetAvailableTextureMem() override { return 0; }
  HRESULT EvictManagedResources() override { return 0; }
  HRESULT GetDirect3D(Windows::IDirect3D9**) override { return 0; }
  HRESULT GetDeviceCaps(Windows::D3DCAPS9* out) override;
  HRESULT GetDisplayMode(UINT swapChain, Windows::D3DDISPLAYMODE* out) override;
  HRESULT GetCreationParameters(Windows::D3DDEVICE_CREATION_PARAMETERS*) override { return 0; }
  HRESULT SetCursorProperties(UINT hotX, UINT hotY, Windows::IDirect3DSurface9* image) override;
  void SetCursorPosition(int, int, DWORD) override {}
  BOOL ShowCursor(BOOL show) override;
  HRESULT CreateAdditionalSwapChain(Windows::D3DPRESENT_PARAMETERS* parameters, Windows::IDirect3DSwapChain9** out) override;
  HRESULT GetSwapChain(UINT, Windows::IDirect3DSwapChain9**) override { return 0; }
  UINT GetNumberOfSwapChains() override { return 0; }
  HRESULT Reset(Windows::D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const Windows::RECT*, const Windows::RECT*, Windows::HWND, const Windows::RGNDATA*) override;
  HRESULT GetBackBuffer(UINT, UINT, Windows::D3DBACKBUFFER_TYPE, Windows::IDirect3DSurface9** out) override;
  HRESULT GetRasterStatus(UINT, Windows::D3DRASTER_STATUS*) override { return 0; }
  HRESULT SetDialogBoxMode(BOOL) override { return 0; }
  // The ramp goes to the game window's display; a display that refuses it (a virtual one may)
  // is logged once and the game goes on.
  void SetGammaRamp(UINT, DWORD, const Windows::D3DGAMMARAMP* ramp) override;
  void GetGammaRamp(UINT, Windows::D3DGAMMARAMP*) override {}

  // Resources.
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, Windows::D3DFORMAT format,
                        Windows::D3DPOOL pool, Windows::IDirect3DTexture9** out, Windows::HANDLE* shared) override;
  // Objects the layer does not make: the caller is told so and gets null.
  HRESULT CreateVolumeTexture(UINT, UINT, UINT, UINT, DWORD, Windows::D3DFORMAT, Windows::D3DPOOL,
                              Windows::IDirect3DVolumeTexture9** out, Windows::HANDLE*) override {
    return NotMade(out);
  }
  HRESULT CreateCubeTexture(UINT, UINT, DWORD, Windows::D3DFORMAT, Windows::D3DPOOL,
                            Windows::IDirect3DCubeTexture9** out, Windows::HANDLE*) override {
    return NotMade(out);
  }
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, Windows::D3DPOOL pool,
                             Windows::IDirect3DVertexBuffer9** out, Windows::HANDLE* shared) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, Windows::D3DFORMAT format, Windows::D3DPOOL pool,
                            Windows::IDirect3DIndexBuffer9** out, Windows::HANDLE* shared) override;
  HRESULT CreateRenderTarget(UINT, UINT, Windows::D3DFORMAT, Windows::D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                             Windows::IDirect3DSurface9** out, Windows::HANDLE*) override {
    return NotMade(out);
  }
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, Windows::D3DFORMAT format,
                                    Windows::D3DMULTISAMPLE_TYPE samples, DWORD quality, BOOL discard,
                                    Windows::IDirect3DSurface9** out, Windows::HANDLE* shared) override;
  HRESULT UpdateSurface(Windows::IDirect3DSurface9*, const Windows::RECT*, Windows::IDirect3DSurface9*,
                        const Windows::POINT*) override { return 0; }
  HRESULT UpdateTexture(Windows::IDirect3DBaseTexture9*, Windows::IDirect3DBaseTexture9*) override { return 0; }
  HRESULT GetRenderTargetData(Windows::IDirect3DSurface9*, Windows::IDirect3DSurface9*) override { return 0; }
  HRESULT GetFrontBufferData(UINT swapChain, Windows::IDirect3DSurface9* target) override;
  HRESULT StretchRect(Windows::IDirect3DSurface9*, const Windows::RECT*, Windows::IDirect3DSurface9*,
                      const Windows::RECT*, DWORD) override { return 0; }
  HRESULT ColorFill(Windows::IDirect3DSurface9*, const Windows::RECT*, Windows::D3DCOLOR) override { return 0; }
  HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, Windows::D3DFORMAT format, Windows::D3DPOOL pool,
                                      Windows::IDirect3DSurface9** out, Windows::HANDLE* shared) override;
  HRESULT SetRenderTarget(DWORD index, Windows::IDirect3DSurface9* surface) override;
  HRESULT GetRenderTarget(DWORD index, Windows::IDirect3DSurface9** out) override;
  HRESULT SetDepthStencilSurface(Windows::IDirect3DSurface9* surface) override;
  HRESULT GetDepthStencilSurface(Windows::IDirect3DSurface9** out) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override { return 0; }
  HRESULT Clear(DWORD count, const Windows::D3DRECT* rects, DWORD flags, Windows::D3DCOLOR colour, float z,
                DWORD stencil) override;

  // States.
  HRESULT SetTransform(Windows::D3DTRANSFORMSTATETYPE type, const Windows::D3DMATRIX* matrix) override;
  HRESULT GetTransform(Windows::D3DTRANSFORMSTATETYPE type, Windows::D3DMATRIX* out) override;
  HRESULT MultiplyTransform(Windows::D3DTRANSFORMSTATETYPE, const Windows::D3DMATRIX*) override { return 0; }
  HRESULT SetViewport(const Windows::D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(Windows::D3DVIEWPORT9* out) override;
  HRESULT SetMaterial(const Windows::D3DMATERIAL9* material) override { return mLighting.SetMaterial(material); }
  HRESULT GetMaterial(Windows::D3DMATERIAL9*) override { return 0; }
  HRESULT SetLight(DWORD index, const Windows::D3DLIGHT9* light) override { return mLighting.SetLight(index, light); }
  HRESULT GetLight(DWORD, Windows::D3DLIGHT9*) override { return 0; }
  HRESULT LightEnable(DWORD index, BOOL enable) override { return mLighting.LightEnable(index, enable != 0); }
  HRESULT GetLightEnable(DWORD, BOOL*) override { return 0; }
  HRESULT SetClipPlane(DWORD, const float*) override;
  HRESULT GetClipPlane(DWORD, float*) override { return 0; }
  HRESULT SetRenderState(Windows::D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(Windows::D3DRENDERSTATETYPE state, DWORD* out) override;
  HRESULT CreateStateBlock(DWORD, Windows::IDirect3DStateBlock9** out) override { return NotMade(out); }
  HRESULT BeginStateBlock() override { return 0; }
  HRESULT EndStateBlock(Windows::IDirect3DStateBlock9** out) override { return NotMade(out); }
  HRESULT SetClipStatus(const Windows::D3DCLIPSTATUS9*) override { return 0; }
  HRESULT GetClipStatus(Windows::D3DCLIPSTATUS9*) override { return 0; }
  HRESULT GetTexture(DWORD, Windows::IDirect3DBaseTexture9**) override { return 0; }
  HRESULT SetTexture(DWORD stage, Windows::IDirect3DBaseTexture9* texture) override;
  HRESULT GetTextureStageState(DWORD, Windows::D3DTEXTURESTAGESTATETYPE, DWORD*) override { return 0; }
  HRESULT SetTextureStageState(DWORD stage, Windows::D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetSamplerState(DWORD, Windows::D3DSAMPLERSTATETYPE, DWORD*) override { return 0; }
  HRESULT SetSamplerState(DWORD sampler, Windows::D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT ValidateDevice(DWORD* passes) override;
  HRESULT SetPaletteEntries(UINT, const Windows::PALETTEENTRY*) override { return 0; }
  HRESULT GetPaletteEntries(UINT, Windows::PALETTEENTRY*) override { return 0; }
  HRESULT SetCurrentTexturePalette(UINT) override { return 0; }
  HRESULT GetCurrentTexturePalette(UINT*) override { return 0; }
  HRESULT SetScissorRect(const Windows::RECT* rect) override;
  HRESULT GetScissorRect(Windows::RECT* out) override;
  HRESULT SetSoftwareVertexProcessing(BOOL) override { return 0; }
  BOOL GetSoftwareVertexProcessing() override { return 0; }
  HRESULT SetNPatchMode(float) override { return 0; }
  float GetNPatchMode() override { return 0; }

  // Drawing.
  HRESULT DrawPrimitive(Windows::D3DPRIMITIVETYPE type, UINT startVertex, UINT count) override;
  HRESULT DrawIndexedPrimitive(Windows::D3DPRIMITIVETYPE type, Windows::INT baseVertex, UINT minIndex,
                               UINT vertexCount, UINT startIndex, UINT count) override;
  HRESULT DrawPrimitiveUP(Windows::D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) override;
  HRESULT DrawIndexedPrimitiveUP(Windows::D3DPRIMITIVETYPE, UINT, UINT, UINT, const void*, Windows::D3DFORMAT,
                                 const void*, UINT) override { return 0; }
  HRESULT ProcessVertices(UINT, UINT, UINT, Windows::IDirect3DVertexBuffer9*, Windows::IDirect3DVertexDeclaration9*,
                          DWORD) override { return 0; }
  HRESULT CreateVertexDeclaration(const Windows::D3DVERTEXELEMENT9* elements,
                                  Windows::IDirect3DVertexDeclaration9** out) override;
  HRESULT SetVertexDeclaration(Windows::IDirect3DVertexDeclaration9* declaration) override;
  HRESULT GetVertexDeclaration(Windows::IDirect3DVertexDeclaration9**) override { return 0; }
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT GetFVF(DWORD*) override { return 0; }
  HRESULT CreateVertexShader(const DWORD* function, Windows::IDirect3DVertexShader9** out) override;
  HRESULT SetVertexShader(Windows::IDirect3DVertexShader9* shader) override;
  HRESULT GetVertexShader(Windows::IDirect3DVertexShader9**) override { return 0; }
  HRESULT SetVertexShaderConstantF(UINT, const float*, UINT) override { return 0; }
  HRESULT GetVertexShaderConstantF(UINT, float*, UINT) override { return 0; }
  HRESULT SetVertexShaderConstantI(UINT, const int*, UINT) override { return 0; }
  HRESULT GetVertexShaderConstantI(UINT, int*, UINT) override { return 0; }
  HRESULT SetVertexShaderConstantB(UINT, const BOOL*, UINT) override { return 0; }
  HRESULT GetVertexShaderConstantB(UINT, BOOL*, UINT) override { return 0; }
  HRESULT SetStreamSource(UINT stream, Windows::IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
  HRESULT GetStreamSource(UINT, Windows::IDirect3DVertexBuffer9**, UINT*, UINT*) override { return 0; }
  HRESULT SetStreamSourceFreq(UINT, UINT) override { return 0; }
  HRESULT GetStreamSourceFreq(UINT, UINT*) override { return 0; }
  HRESULT SetIndices(Windows::IDirect3DIndexBuffer9* buffer) override;
  HRESULT GetIndices(Windows::IDirect3DIndexBuffer9**) override { return 0; }
  HRESULT CreatePixelShader(const DWORD* function, Windows::IDirect3DPixelShader9** out) override;
  HRESULT SetPixelShader(Windows::IDirect3DPixelShader9* shader) override;
  HRESULT GetPixelShader(Windows::IDirect3DPixelShader9**) override { return 0; }
  HRESULT SetPixelShaderConstantF(UINT, const float*, UINT) override { return 0; }
  HRESULT GetPixelShaderConstantF(UINT, float*, UINT) override { return 0; }
  HRESULT SetPixelShaderConstantI(UINT, const int*, UINT) override { return 0; }
  HRESULT GetPixelShaderConstantI(UINT, int*, UINT) override { return 0; }
  HRESULT SetPixelShaderConstantB(UINT, const BOOL*, UINT) override { return 0; }
  HRESULT GetPixelShaderConstantB(UINT, BOOL*, UINT) override { return 0; }
  HRESULT DrawRectPatch(UINT, const float*, const void*) override { return 0; }
  HRESULT DrawTriPatch(UINT, const float*, const void*) override { return 0; }
  HRESULT DeletePatch(UINT) override { return 0; }
  HRESULT CreateQuery(Windows::D3DQUERYTYPE type, Windows::IDirect3DQuery9** out) override;

  // Services to the rest of the layer.
  void Update(bool full, bool skipTransforms);
  void Push();
  void Pop();
  void SetEffectInControl(ID3DXEffectImp* effect) { mStages.SetEffectInControl(effect); }
  void FlushOpenGL();
  // Around the layer's fixed-pipeline drawing inside an effect: the effect in control is
  // paused (or vertex programs switched off) and resumed (or the shader set again).
  void StartTemporaryNoVertexPrograms();
  void CleanTemporaryNoVertexPrograms();
  Windows::IDirect3DVertexShader9* CurrentVertexShader() const { return mVertexShader; }
  uint32_t FragmentProgram() const { return mFragmentProgram; }
  IDirect3DBackSurface* BackSurface() const { return mBackSurface; }
  static void warnIndexBufferDelete(Windows::IDirect3DIndexBuffer9* buffer);
  static void warnVertexBufferDelete(Windows::IDirect3DVertexBuffer9* buffer);
  // The handler of the current layout (declaration, else the buffer's FVF, else SetFVF).
  const dxVertexHandler* GetCurrentVertexHandler(IDirect3DVertexBufferImp* buffer);
  HRESULT PrepareUnityBuffer(UINT count);
  // A copy of the vertices the indices reach, blended by the world matrices (vertexblend.h);
  // reachable becomes the vertices of the copy. Throws on an index past the bytes left.
  const uint8_t* BlendForDraw(uint32_t weights, DWORD fvf, const uint8_t* vertices, uint32_t stride,
                              size_t bytesLeft, const uint8_t* indices, bool wide, uint32_t count,
                              size_t& reachable);

  GLContext* Context() const { return mContext; }
  IDirect3DSurfaceImp* RenderTargetSurface() const { return mRenderTarget; }
  dxTransforms& Transforms() { return mTransforms; }
  dxTextureStages& Stages() { return mStages; }
  dxLighting& Lighting() { return mLighting; }
  Windows::D3DCAPS9& Caps() { return mCaps; }
  uint32_t Display() const { return mDisplay; }
  IDirect3DVertexDeclarationImp* Declaration() const { return mDeclaration; }

  struct Stream {
    Windows::IDirect3DVertexBuffer9* buffer = nullptr;
    uint32_t stride = 0, offset = 0;
  };
  const Stream& StreamAt(int index) const { return mStreams[index]; }

 private:
  template <typename T>
  static HRESULT NotMade(T** out) {
    if (out) *out = nullptr;
    return Windows::D3DERR_NOTAVAILABLE;
  }

  GLContext* mContext = nullptr;
  dxTransforms mTransforms;
  std::unique_ptr<dxPrimitives> mPrimitives;
  dxTextureStages mStages;
  dxLighting mLighting;
  Stream mStreams[4];
  Windows::IDirect3DIndexBuffer9* mIndexBuffer = nullptr;
  DWORD mFVF = 0;
  Windows::IDirect3DVertexShader9* mVertexShader = nullptr;
  uint32_t mFragmentProgram = 0;
  IDirect3DSurfaceImp* mRenderTarget = nullptr;
  Windows::D3DVIEWPORT9 mViewport = {};
  IDirect3DVertexDeclarationImp* mDeclaration = nullptr;
  Windows::HWND mFocusWindow;
  bool mOpened = false;  // the first reset, at creation, has been made
  DWORD mBehaviourFlags;
  uint32_t mDisplay;
  Windows::D3DCAPS9 mCaps = {};
  IDirect3DBackSurface* mBackSurface = nullptr;
  IDirect3DSurfaceImp* mDepthStencil = nullptr;  // stands for the window's depth and stencil buffer
  IDirect3DIndexBufferImp* mUnityIndexBuffer = nullptr;
  IDirect3DVertexBufferImp* mScratchVertexBuffer = nullptr;
  std::vector<uint8_t> mBlendedVertices;  // the last blended draw's vertices
  void* mCursor = nullptr;  // the desktop cursor made from the last cursor surface
  bool mLastTargetWasTexture = false;
};

// The first device made; null after it is destroyed.
extern IDirect3DDeviceImp* gMainDevice;
// Forces the immediate path (set for the length of one DrawPrimitiveUP).
extern bool gDontUseDrawRangeElements;
// The effect in control when the layer's own drawing paused it, and the effect library's
// pause and resume, which it installs (null: no effect library, nothing to pause).
extern ID3DXEffectImp* CGEffectInControl;
extern void (*gPauseEffect)(ID3DXEffectImp* effect);
extern void (*gResumeEffect)(ID3DXEffectImp* effect);

}  // namespace Halvik

namespace Windows {
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** out);
}  // namespace Windows
