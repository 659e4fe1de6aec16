/*
 * Carries out Direct3D 9 device calls on OpenGL. Most state calls are handed to helpers for
 * texture stages, lighting and transforms, and Update brings those up to date in the device's
 * context before drawing. Reset has to come first: it opens the window, publishes its context for
 * sharing, and sets the back surface as the render target, which in turn fixes the context,
 * viewport and scissor box. Streams, indices and declarations are held as bare pointers, so
 * buffers report their own deletion through the warn methods. Errors leave as result codes, with
 * exceptions from the object constructors caught at the creating calls.
 */
#include "platform/d3d9/device.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "platform/d3d9/backsurface.h"
#include "platform/d3d9/buffers.h"
#include "platform/d3d9/cardsettings.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3d9/query.h"
#include "platform/d3d9/rendertargettexture.h"
#include "platform/d3d9/standardtexture.h"
#include "platform/d3d9/surface.h"
#include "platform/d3d9/updatedtexture.h"
#include "platform/d3d9/vertexdeclaration.h"
#include "platform/shell/gamewindow.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace Halvik {

using namespace Windows;

// The first device built claims this, and its destructor clears it. A second device alive at the
// same time doesn't take it over, even after the first is gone.
IDirect3DDeviceImp* gMainDevice = nullptr;
bool gDontUseDrawRangeElements = false;

namespace {

// The game window's context, handed over as the shared context when it appears or changes.
GLContext gWindowContext;

// Lets a saved glIsEnabled answer be put back in one call, as Clear does with the depth test.
void Enable(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

}  // namespace

// No OpenGL work is started directly here; the window and its context are dealt with in Reset.
IDirect3DDeviceImp::IDirect3DDeviceImp(HWND focusWindow, DWORD behaviourFlags, uint32_t display)
    : mPrimitives(std::make_unique<dxPrimitives>()),
      mFocusWindow(focusWindow),
      mBehaviourFlags(behaviourFlags),
      mDisplay(display) {
  // The device owns the creation reference and gives it up in the destructor. The buffer is told
  // not to use a buffer object straight after construction, before anything else can reach it.
  mScratchVertexBuffer = new IDirect3DVertexBufferImp(this, 4, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, 0);
  mScratchVertexBuffer->SetNeverUseBufferObject();
  if (!gMainDevice) gMainDevice = this;
}

// The render target and the back surface are released separately even when they are the same
// object, because SetRenderTarget adds a reference of its own on top of the creation one.
IDirect3DDeviceImp::~IDirect3DDeviceImp() {
  if (mRenderTarget) mRenderTarget->Release();
  if (mBackSurface) mBackSurface->Release();
  if (mDepthStencil) mDepthStencil->Release();
  if (mUnityIndexBuffer) mUnityIndexBuffer->Release();
  if (mScratchVertexBuffer) {
    mScratchVertexBuffer->setBuffer(nullptr);
    mScratchVertexBuffer->Release();
  }
  if (mCursor)
    if (TWindowBackend* backend = GetWindowBackend()) {
      // The window lets go of the cursor before it is released, so it isn't left holding a dead
      // handle.
      if (TGameWindow* window = getGameWindowWrapper()) window->SetCursor(nullptr);
      backend->ReleaseDesktopCursor(mCursor);
    }
  if (gMainDevice == this) gMainDevice = nullptr;
}

HRESULT IDirect3DDeviceImp::GetDeviceCaps(D3DCAPS9* out) {
  *out = mCaps;
  return 0;
}

// The first swap chain is the one that exists. The mode starts zeroed, so a failed SDL query
// yields a size of 0 by 0 rather than stray values.
HRESULT IDirect3DDeviceImp::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* out) {
  if (swapChain != 0) return kD3DFail;
  SDL_DisplayMode mode{};
  SDL_GetCurrentDisplayMode(0, &mode);
  out->Width = UINT(mode.w);
  out->Height = UINT(mode.h);
  out->RefreshRate = UINT(mode.refresh_rate);
  // SDL reports 24 bits for formats that pad three colour bytes to four, and Direct3D calls those
  // 32-bit. So 24 becomes 32 and then X8R8G8B8; 8 gives A8, and whatever remains, such as 16,
  // gives R5G6B5.
  const int bits = SDL_BITSPERPIXEL(mode.format) == 24 ? 32 : int(SDL_BITSPERPIXEL(mode.format));
  out->Format = bits == 8 ? D3DFMT_A8 : bits == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
  return 0;
}

// Reports "not reset" once the window's view has changed size, which is Direct3D's cue for the
// program to call Reset. With no window the device counts as ready.
HRESULT IDirect3DDeviceImp::TestCooperativeLevel() {
  constexpr HRESULT kDeviceNotReset = int32_t(0x88760869);
  auto* window = reinterpret_cast<TGameWindow*>(mFocusWindow);
  return window && window->ViewSizeChanged() ? kDeviceNotReset : 0;
}

// The order matters throughout: the window is opened first, the size it really got is read back,
// and the surfaces are then made to that size. The caller's record is updated on the way, so it
// should be read again afterwards.
HRESULT IDirect3DDeviceImp::Reset(D3DPRESENT_PARAMETERS* p) {
  if (p->BackBufferFormat == 0) p->BackBufferFormat = D3DFMT_X8R8G8B8;
  auto* window = reinterpret_cast<TGameWindow*>(mFocusWindow);
  // One zero dimension is enough to replace both, so a request of 800 by 0 takes the whole window
  // size and drops the 800.
  if (window && p->Windowed && (p->BackBufferWidth == 0 || p->BackBufferHeight == 0)) {
    // A windowed back buffer of no size is the window's size.
    RECT frame{0, 0, window->GetWidth(), window->GetHeight()};
    window->GetFrame(frame);
    p->BackBufferWidth = UINT(frame.right - frame.left);
    p->BackBufferHeight = UINT(frame.bottom - frame.top);
  }
  if (window) {
    const unsigned scale = 1;  // the window opens at the back buffer's size; the player may resize it later
    // Details are narrowed on the way: R5G6B5 asks for 16 bits and other formats for 32, and a
    // nonzero MultiSampleType of whatever value is passed as 4.
    window->OpenOnAdapter(mDisplay, float(p->BackBufferWidth / scale), float(p->BackBufferHeight / scale),
                          p->BackBufferFormat == D3DFMT_R5G6B5 ? 16 : 32, p->Windowed == 0,
                          int32_t(p->FullScreen_RefreshRateInHz),
                          p->PresentationInterval == D3DPRESENT_INTERVAL_ONE, p->MultiSampleType ? 4 : 0, false);
    // The back buffer is the size the window got: the display's mode at the first full-screen
    // opening, and a window's size (no larger than the screen) at every windowed one. A later
    // full-screen reset keeps the size asked for and the window stretches it over itself.
    const ScreenState* now = window->GetNow();
    // A 1600x1200 window that could open only at 1280x960 gets a 1280x960 back buffer. A
    // full-screen reset to 800x600 after the first opening skips this and stays 800x600. mOpened
    // is set just below, after the test, so that the first opening is still recognised.
    if ((!mOpened || p->Windowed) && now && now->mWide > 0 && now->mHigh > 0) {
      p->BackBufferWidth = UINT(now->mWide);
      p->BackBufferHeight = UINT(now->mHigh);
    }
    mOpened = true;
    // Must follow the correction above, or the window would be told the requested size instead of
    // the one in use.
    window->SetBackBufferSize(int32_t(p->BackBufferWidth), int32_t(p->BackBufferHeight));
    if (auto* game = dynamic_cast<CGameWindow*>(window)) {
      // Published again if the context, the window or the shared pointer itself differs, since a
      // reopened window may bring a new context. A window that is not a CGameWindow has none to
      // offer and leaves the shared context as it was.
      if (game->Context() != gWindowContext.context || game->Window() != gWindowContext.window ||
          GetSharedContext() != &gWindowContext) {
        // Overwritten in place, so whoever already holds a pointer to gWindowContext sees the new
        // window and context at once.
        gWindowContext = {game->Window(), game->Context()};
        SetSharedContext(&gWindowContext);
      }
    }
  }
  // OpenGL calls act on the current context, so this has to come before the first of them below.
  UseSharedContext();
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  // Created once and resized on later resets, which keeps references that callers already hold
  // pointing at the live back surface.
  if (!mBackSurface) mBackSurface = new IDirect3DBackSurface();
  mContext = GetSharedContext();
  mBackSurface->SetContext(mContext);
  mBackSurface->SetSize(p->BackBufferWidth, p->BackBufferHeight, p->BackBufferFormat);
  // Asked once the shared context has been made current and the back surface knows it.
  CardSettings::me()->askTheSystem(mBackSurface->Context());
  // The window's own depth and stencil buffer, described as Direct3D's automatic one.
  if (!mDepthStencil) mDepthStencil = new IDirect3DSurfaceImp();
  // Wiped before SetSize so that nothing from an earlier reset lingers. Usage, pool and sample
  // type are filled in afterwards for the same reason: wiping later would lose them.
  mDepthStencil->Desc() = {};
  mDepthStencil->SetSize(p->BackBufferWidth, p->BackBufferHeight,
                         p->AutoDepthStencilFormat ? p->AutoDepthStencilFormat : D3DFMT_D24S8);
  mDepthStencil->Desc().Usage = D3DUSAGE_DEPTHSTENCIL;
  mDepthStencil->Desc().Pool = D3DPOOL_DEFAULT;
  mDepthStencil->Desc().MultiSampleType = p->MultiSampleType;
  // A reset always sets the target up again for the (possibly new) context.
  if (mRenderTarget == mBackSurface) {
    // SetRenderTarget returns early for a surface it already has, so the pointer is dropped to
    // force the full set-up. mBackSurface holds its own reference, which keeps the surface alive
    // through this Release.
    mRenderTarget->Release();
    mRenderTarget = nullptr;
  }
  SetRenderTarget(0, mBackSurface);
  getGLErrors("Device::Reset");
  SetRenderState(11, 50);
  return 0;
}

// Presents the whole screen; the rectangles, the window override and the dirty region are ignored.
HRESULT IDirect3DDeviceImp::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
  presentScreen();
  return 0;
}

// Both indices are ignored and the current render target is the answer. It comes with an added
// reference that the caller must release.
HRESULT IDirect3DDeviceImp::GetBackBuffer(UINT, UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface9** out) {
  return GetRenderTarget(0, out);
}

// The caller owns the one creation reference. The record is cleared before it is sized, and the
// sample type is written last so that it stands.
HRESULT IDirect3DDeviceImp::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                      D3DMULTISAMPLE_TYPE samples, DWORD, BOOL,
                                                      IDirect3DSurface9** out, HANDLE*) {
  auto* surface = new IDirect3DSurfaceImp();
  surface->Desc() = {};
  surface->SetSize(width, height, format);
  surface->Desc().MultiSampleType = samples;
  *out = surface;
  return 0;
}

// Made in the offscreen-plain kind, which starts without a render target role. The pool is noted
// for callers that later read the description; GetFrontBufferData passes it on to the texture it
// makes.
HRESULT IDirect3DDeviceImp::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                        IDirect3DSurface9** out, HANDLE*) {
  auto* surface = new IDirect3DSurfaceImp(IDirect3DSurfaceImp::kOffscreenPlain);
  surface->SetSize(width, height, format);
  surface->Desc().Pool = pool;
  *out = surface;
  return 0;
}

// Works in two halves: close down the old target while its context is still current, then switch
// context and set every state holder up again for the new one. The index is ignored, so there is a
// single target, and null just leaves the device without one.
HRESULT IDirect3DDeviceImp::SetRenderTarget(DWORD, IDirect3DSurface9* target) {
  auto* surface = static_cast<IDirect3DSurfaceImp*>(target);
  if (surface == mRenderTarget) return 0;
  if (mRenderTarget) {
    getGLErrors("pre-SetRenderTarget");
    // The shader is dropped and, where framebuffer objects are missing, the drawing so far is
    // flushed before the change, as the next target may bring another context.
    SetVertexShader(nullptr);
    if (!gFramebufferObjectsSupported) glFlush();
    mRenderTarget->Release();
  }
  mRenderTarget = surface;
  if (!surface) return 0;
  // Adding the reference after releasing the old target is fine here because the early return
  // above has ruled out that both are the same surface.
  surface->AddRef();
  const bool toTexture = surface->Texture() && surface->Texture()->IsRenderTexture();
  // A plain surface is drawn through the window's back-buffer framebuffer, or through framebuffer
  // 0 when there is no window. Texture targets are bound later by PrepareForRenderTo. The check
  // for a current context is needed because the bind comes before SetCurrentContext.
  if (!toTexture && gFramebufferObjectsSupported && SDL_GL_GetCurrentContext()) {
    auto* window = reinterpret_cast<TGameWindow*>(mFocusWindow);
    glBindFramebuffer(GL_FRAMEBUFFER, window ? window->BackBufferFramebuffer() : 0);
  }
  // The transforms are told just when the kind of target flips, and before their ResetDevice
  // below, so they reset already knowing which kind they serve.
  if (toTexture != mLastTargetWasTexture) {
    mTransforms.SetRenderToTexture(toTexture);
    mLastTargetWasTexture = toTexture;
  }
  // A surface without a context of its own goes on using the previous one.
  if (surface->Context()) mContext = surface->Context();
  SetCurrentContext(mContext);
  // OpenGL state belongs to a context, so these resets must wait until the new one is current.
  mStages.ResetDevice(this);
  mLighting.ResetDevice(this);
  mTransforms.ResetDevice(this);
  mPrimitives->ResetDevice(this);
  // The cast is sound because toTexture has already confirmed a render texture.
  if (toTexture) static_cast<ID3DXRenderTextureImp*>(surface->Texture())->PrepareForRenderTo();
  const D3DSURFACE_DESC& desc = surface->Desc();
  if (!toTexture) glViewport(0, 0, GLsizei(desc.Width), GLsizei(desc.Height));
  glScissor(0, 0, GLsizei(desc.Width), GLsizei(desc.Height));
  // Direct3D puts the viewport back to the whole target with depth 0 to 1 whenever the target
  // changes, and GetViewport has to report that.
  mViewport = {0, 0, desc.Width, desc.Height, 0, 1};
  SetVertexShader(nullptr);
  getGLErrors("SetRenderTarget");
  return 0;
}

HRESULT IDirect3DDeviceImp::GetRenderTarget(DWORD, IDirect3DSurface9** out) {
  *out = mRenderTarget;
  if (mRenderTarget) mRenderTarget->AddRef();
  return 0;
}

// Before the first Reset there is no depth surface: the caller then gets null and NOTFOUND.
// Otherwise a reference is added for the caller to release.
HRESULT IDirect3DDeviceImp::GetDepthStencilSurface(IDirect3DSurface9** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = mDepthStencil;
  if (!mDepthStencil) return D3DERR_NOTFOUND;
  mDepthStencil->AddRef();
  return 0;
}

// The surface is neither stored nor referenced; what counts is whether it is null. Null turns
// depth testing and writing off, and a real surface turns both on, whatever they were before.
HRESULT IDirect3DDeviceImp::SetDepthStencilSurface(IDirect3DSurface9* surface) {
  SetRenderState(D3DRS_ZENABLE, surface ? 1 : 0);
  SetRenderState(D3DRS_ZWRITEENABLE, surface ? 1 : 0);
  return 0;
}

HRESULT IDirect3DDeviceImp::BeginScene() {
  getGLErrors("BeginScene");
  return 0;
}

// The rectangle list is ignored, but glClear obeys the scissor box, so a partial viewport set
// through SetViewport limits the clear. It also obeys the write masks, so each mask in the way is
// opened first and put back after. The clear colour and stencil value are not restored, as each
// call sets them anew.
HRESULT IDirect3DDeviceImp::Clear(DWORD, const D3DRECT*, DWORD flags, D3DCOLOR colour, float z, DWORD stencil) {
  EnsureCurrentContext(mContext);
  // Unpacks 0xAARRGGBB: 0xFF804020 becomes red 128/255, green 64/255, blue 32/255 and alpha 1.
  glClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
               float(colour & 0xFF) / 255.0f, float((colour >> 24) & 0xFF) / 255.0f);
  glClearStencil(GLint(stencil));
  GLboolean depthTest = GL_FALSE, depthMask = GL_FALSE;
  GLdouble depthClear = 1;
  if (flags & D3DCLEAR_ZBUFFER) {
    depthTest = glIsEnabled(GL_DEPTH_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &depthClear);
    // With depth writes masked off, glClear would leave the depth buffer untouched without any
    // error.
    glDepthMask(GL_TRUE);
    glClearDepth(z);
  }
  GLint stencilMask = 0;
  glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
  if (flags & D3DCLEAR_STENCIL) glStencilMask(0xFFFFFFFF);
  // Fifteen is all four channel bits, so that value means there is nothing to open. Otherwise the
  // mask goes through SetRenderState, not straight to OpenGL, which leaves the stored state right
  // afterwards: a mask of 7 becomes 15 for the clear and then 7 again.
  DWORD colourWrite = 15;
  const bool restoreColourWrite = (flags & D3DCLEAR_TARGET) && GetRenderState(D3DRS_COLORWRITEENABLE, &colourWrite) == 0 &&
                                  colourWrite != 15;
  if (restoreColourWrite) SetRenderState(D3DRS_COLORWRITEENABLE, 15);
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
  if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
  if (flags & D3DCLEAR_STENCIL) mask |= GL_STENCIL_BUFFER_BIT;
  // Flags that name no buffer lead to no clear at all, though the clear values have been set by
  // then.
  if (mask) glClear(mask);
  if (flags & D3DCLEAR_STENCIL) glStencilMask(GLuint(stencilMask));
  if (flags & D3DCLEAR_ZBUFFER) {
    glClearDepth(depthClear);
    glDepthMask(depthMask);
    Enable(GL_DEPTH_TEST, depthTest);
  }
  if (restoreColourWrite) SetRenderState(D3DRS_COLORWRITEENABLE, colourWrite);
  return 0;
}

// Texture matrices belong to the stages, the rest to the transform helper. Types 16 to 23 map to
// stages 0 to 7, so 18 reaches stage 2.
HRESULT IDirect3DDeviceImp::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
  if (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7) {
    mStages.SetTextureMatrixForStage(int(type - D3DTS_TEXTURE0), matrix);
    return 0;
  }
  return mTransforms.SetTransform(type, matrix);
}

HRESULT IDirect3DDeviceImp::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* out) {
  return mTransforms.GetTransform(type, out);
}

// Direct3D measures Y from the top and OpenGL from the bottom, so the rectangle is flipped within
// the target's height. On a target 600 high, Y 100 with height 200 starts at 600 - 100 - 200 =
// 300.
HRESULT IDirect3DDeviceImp::SetViewport(const D3DVIEWPORT9* v) {
  const UINT W = mRenderTarget ? mRenderTarget->Desc().Width : 0;
  const UINT H = mRenderTarget ? mRenderTarget->Desc().Height : 0;
  mViewport = *v;
  const GLint y = GLint(H) - GLint(v->Y) - GLint(v->Height);
  glViewport(GLint(v->X), y, GLsizei(v->Width), GLsizei(v->Height));
  // glViewport scales drawing but does not confine glClear, so a partial viewport also needs the
  // scissor test. One that covers the whole target switches the test off.
  if (v->X == 0 && v->Y == 0 && v->Width == W && v->Height == H) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glScissor(GLint(v->X), y, GLsizei(v->Width), GLsizei(v->Height));
    glEnable(GL_SCISSOR_TEST);
  }
  QuickErrorCheck("glScissor");
  return 0;
}

HRESULT IDirect3DDeviceImp::GetViewport(D3DVIEWPORT9* out) {
  *out = mViewport;
  return 0;
}

HRESULT IDirect3DDeviceImp::SetClipPlane(DWORD, const float*) {
  QuickErrorCheck("SetClipPlane");
  return 0;
}

// The stages are asked first, and an answer of 1 means the state is not theirs, so lighting gets
// its turn. Other answers from the stages go back to the caller as they are.
HRESULT IDirect3DDeviceImp::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  const int answer = mStages.SetState(state, value);
  if (answer != 1) return answer;
  mLighting.SetState(state, value);  // a state neither takes is stored and answers 0
  return 0;
}

// Follows the same order as SetRenderState, so a state is read from the helper that took it. A 1
// from both is turned into 0, matching what setting such a state answers.
HRESULT IDirect3DDeviceImp::GetRenderState(D3DRENDERSTATETYPE state, DWORD* out) {
  const int answer = mStages.GetState(state, out);
  if (answer != 1) return answer;
  const int lighting = mLighting.GetState(state, out);
  return lighting == 1 ? 0 : lighting;
}

HRESULT IDirect3DDeviceImp::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  // Casts down without a check, so the texture must be one of this layer's two-dimensional ones.
  // Null passes through the casts as null.
  mStages.SetTexture(int(stage), static_cast<ID3DXTextureImp*>(static_cast<IDirect3DTexture9*>(texture)));
  return 0;
}

HRESULT IDirect3DDeviceImp::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  return mStages.SetState(stage, type, value);
}

// Samplers and stages share their index here: the sampler state is renumbered and stored with the
// stage of the same number. A type with no counterpart fails before anything changes.
HRESULT IDirect3DDeviceImp::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  DWORD stageState;
  switch (type) {
    case D3DSAMP_ADDRESSU: stageState = kTSS_ADDRESSU; break;
    case D3DSAMP_ADDRESSV: stageState = kTSS_ADDRESSV; break;
    case D3DSAMP_MAGFILTER: stageState = kTSS_MAGFILTER; break;
    case D3DSAMP_MINFILTER: stageState = kTSS_MINFILTER; break;
    case D3DSAMP_MIPFILTER: stageState = kTSS_MIPFILTER; break;
    case D3DSAMP_MIPMAPLODBIAS: stageState = kTSS_MIPMAPLODBIAS; break;
    default: return kD3DFail;
  }
  return mStages.SetState(sampler, stageState, value);
}

// The pass count is written even when the stages can't be validated, so the return value is the
// one to test.
HRESULT IDirect3DDeviceImp::ValidateDevice(DWORD* passes) {
  *passes = 1;
  return mStages.Validate() ? 0 : kD3DFail;
}

// Turns edges into a corner and a size: {10, 20, 110, 70} becomes x 10, y 20, width 100, height
// 50. GetScissorRect adds them back together.
HRESULT IDirect3DDeviceImp::SetScissorRect(const RECT* r) {
  glScissor(r->left, r->top, r->right - r->left, r->bottom - r->top);
  return 0;
}

HRESULT IDirect3DDeviceImp::GetScissorRect(RECT* out) {
  GLint box[4] = {};
  // Reads OpenGL's own box, so a box set by SetViewport or SetRenderTarget shows up here as well.
  glGetIntegerv(GL_SCISSOR_BOX, box);
  if (out) *out = {box[0], box[1], box[0] + box[2], box[1] + box[3]};
  return 0;
}

HRESULT IDirect3DDeviceImp::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                    IDirect3DVertexDeclaration9** out) {
  *out = new IDirect3DVertexDeclarationImp(elements, this);
  return 0;
}

HRESULT IDirect3DDeviceImp::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  // Kept without a reference, so the declaration must outlive its use by the device.
  mDeclaration = static_cast<IDirect3DVertexDeclarationImp*>(declaration);
  return 0;
}

HRESULT IDirect3DDeviceImp::SetFVF(DWORD fvf) {
  // A declaration and an FVF are two ways to describe the same vertices. Clearing the declaration
  // lets the FVF take effect; SetVertexDeclaration, by contrast, leaves mFVF as it was.
  SetVertexDeclaration(nullptr);
  mFVF = fvf;
  return 0;
}

HRESULT IDirect3DDeviceImp::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
  // Streams 0 to 3 exist. Clearing a higher one is harmless and succeeds, so a program may blank
  // all the streams it knows of, but binding a buffer there is an error.
  if (stream > 3) return buffer ? D3DERR_INVALIDCALL : 0;
  // The stored order is buffer, stride, offset, while the parameters come as offset, then stride.
  // Swapping them would compile silently, as both are UINT.
  mStreams[stream] = {buffer, stride, offset};
  return 0;
}

HRESULT IDirect3DDeviceImp::SetIndices(IDirect3DIndexBuffer9* buffer) {
  mIndexBuffer = buffer;
  return 0;
}

HRESULT IDirect3DDeviceImp::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                               IDirect3DVertexBuffer9** out, HANDLE*) {
  // A constructor that throws must not let the exception out through an interface that reports by
  // result code. The caller gets null and a failure instead.
  try {
    *out = new IDirect3DVertexBufferImp(this, length, usage, fvf, pool);
    return 0;
  } catch (const std::exception&) {
    QLDX_Log(15, "Exception caught in IDirect3DDeviceImp::CreateVertexBuffer()");
    *out = nullptr;
    return kD3DFail;
  }
}

HRESULT IDirect3DDeviceImp::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                              IDirect3DIndexBuffer9** out, HANDLE*) {
  try {
    *out = new IDirect3DIndexBufferImp(this, length, usage, format, pool);
    return 0;
  } catch (const std::exception&) {
    QLDX_Log(15, "Exception caught in IDirect3DDeviceImp::CreateIndexBuffer()");
    *out = nullptr;
    return kD3DFail;
  }
}

// The context is made current before the helpers run, since the state they send lands in whichever
// context is current. Callers with their own matrices can skip the transform step.
void IDirect3DDeviceImp::Update(bool full, bool skipTransforms) {
  EnsureCurrentContext(mContext);
  if (!skipTransforms) mTransforms.PrepareRenderMatrix(full);
  mStages.Update(full);
  mLighting.Update(full);
}

// Updates first, so that what is saved is the state as last set and not changes still waiting to
// be sent. Pop undoes the two pushes in reverse order.
void IDirect3DDeviceImp::Push() {
  Update(false, false);
  mStages.Push();
  mTransforms.Push();
}

void IDirect3DDeviceImp::Pop() {
  mTransforms.Pop();
  mStages.Pop();
}

void IDirect3DDeviceImp::FlushOpenGL() {
  // Without a current context a glFlush has nothing to act on, so the call becomes a no-op.
  if (SDL_GL_GetCurrentContext()) glFlush();
}

void IDirect3DDeviceImp::warnIndexBufferDelete(IDirect3DIndexBuffer9* buffer) {
  // The device holds no reference on its index buffer, so a dying buffer has to be forgotten here
  // or mIndexBuffer would dangle. Just the main device is told.
  if (gMainDevice && gMainDevice->mIndexBuffer == buffer) gMainDevice->mIndexBuffer = nullptr;
}

void IDirect3DDeviceImp::warnVertexBufferDelete(IDirect3DVertexBuffer9* buffer) {
  if (!gMainDevice) return;
  // The loop runs through to the end because one buffer may feed several streams. Stride and
  // offset stay, but without a buffer they have no effect.
  for (Stream& stream : gMainDevice->mStreams)
    if (stream.buffer == buffer) stream.buffer = nullptr;
}

void IDirect3DDeviceImp::SetGammaRamp(UINT, DWORD, const D3DGAMMARAMP* ramp) {
  static bool sRefusalLogged = false;
  // The display keeps its own ramp until a program asks for another than the identity: a game at
  // neutral gamma never touches the desktop's colours (nor the display server's gamma extension).
  static bool sRampChanged = false;
  GLContext* shared = GetSharedContext();
  if (!ramp || !shared || !shared->window) return;
  bool identity = true;
  // Stops at the first entry that differs. The identity at entry i is i * 257: 0 at 0, 32896 at
  // 128 and 65535 at 255.
  for (int i = 0; i < 256 && identity; ++i)
    identity = ramp->red[i] == i * 257 && ramp->green[i] == i * 257 && ramp->blue[i] == i * 257;
  // Once another ramp has been asked for, the identity is sent as well; otherwise the screen could
  // not return to neutral.
  if (identity && !sRampChanged) return;
  sRampChanged = true;
  // SDL answers 0 on success. A refusal is logged the first time and later ones pass quietly,
  // which keeps a game that fades through gamma from flooding the log.
  if (SDL_SetWindowGammaRamp(shared->window, ramp->red, ramp->green, ramp->blue) == 0 || sRefusalLogged) return;
  sRefusalLogged = true;
  QLDX_Log(5, "The display refuses a gamma ramp: %s", SDL_GetError());
}

// Returns the earlier visibility, as Direct3D does, so a caller can restore it later. Without a
// window the answer is 0 and nothing changes.
BOOL IDirect3DDeviceImp::ShowCursor(BOOL show) {
  TGameWindow* window = getGameWindowWrapper();
  if (!window) return 0;
  const bool previous = window->CursorVisibleDX();
  window->SetCursorVisibleDX(show != 0);
  return previous;
}

// Copies the screen into the target surface's texture, creating one if the surface has none.
// OpenGL returns rows from the bottom up, so the image is turned over in place afterwards. The
// target must not be null.
HRESULT IDirect3DDeviceImp::GetFrontBufferData(UINT, IDirect3DSurface9* target) {
  auto* surface = static_cast<IDirect3DSurfaceImp*>(target);
  const D3DSURFACE_DESC desc = surface->Desc();
  ID3DXStandardTextureImp* texture = dynamic_cast<ID3DXStandardTextureImp*>(surface->Texture());
  if (!texture) {
    try {
      texture = ID3DXStandardTextureImp::MakeEmpty(this, desc.Width, desc.Height, desc.Format, desc.Pool);
    } catch (const std::exception&) {
      return kD3DFail;
    }
    surface->SetTexture(texture);  // the surface keeps the texture's only reference
    surface->AdoptTexture(texture);
  }
  int pitch = 0;
  uint8_t* pixels = texture->Pixels(&pitch);
  if (!pixels) {
    QLDX_Log(5, "boo!");
    return 0;
  }
  EnsureCurrentContext(mContext);
  FlushOpenGL();
  GLenum format = GL_BGRA, type = GL_UNSIGNED_INT_8_8_8_8_REV;
  texture->GLFormat(&format, &type);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // OpenGL counts this length in pixels while the pitch is in bytes: 4096 bytes at 4 bytes each is
  // 1024. Without it, rows would be packed to the image width and drift out of line when the pitch
  // is wider.
  glPixelStorei(GL_PACK_ROW_LENGTH, pitch / IDirect3DSurfaceImp::BppForFormat(desc.Format));
  glReadPixels(0, 0, GLsizei(desc.Width), GLsizei(desc.Height), format, type, pixels);
  // Back to OpenGL's defaults of 0 and 4, so that later reads from this context aren't laid out by
  // this texture's pitch.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  getGLErrors("glReadPixels");
  std::vector<uint8_t> row(static_cast<size_t>(pitch));
  // Swaps rows from the outside in, using one row of spare memory. With height 5, rows 0 and 4
  // change places, then 1 and 3, and the middle row stays where it is.
  for (UINT y = 0; y < desc.Height / 2; ++y) {
    uint8_t* top = pixels + size_t(y) * pitch;
    uint8_t* bottom = pixels + size_t(desc.Height - 1 - y) * pitch;
    std::memcpy(row.data(), top, size_t(pitch));
    std::memcpy(top, bottom, size_t(pitch));
    std::memcpy(bottom, row.data(), size_t(pitch));
  }
  // The pixels were written through a raw pointer, so the texture has to be told that they
  // changed.
  texture->MarkModified();
  return 0;
}

// Each failed step throws to the one handler at the end, which logs and answers with a failure.
// The old cursor stays in place until a new one exists.
HRESULT IDirect3DDeviceImp::SetCursorProperties(UINT hotX, UINT hotY, IDirect3DSurface9* image) {
  try {
    if (!image) THROW_OS_EXCEPT("data inconsistency");
    D3DSURFACE_DESC desc{};
    image->GetDesc(&desc);
    if (IDirect3DSurfaceImp::BppForFormat(desc.Format) != 4) THROW_OS_EXCEPT("only support 4 byte ARGB right now");
    TWindowBackend* backend = GetWindowBackend();
    TGameWindow* window = getGameWindowWrapper();
    if (!backend || !window) THROW_OS_EXCEPT("couldn't make rep");
    D3DLOCKED_RECT locked{};
    if (image->LockRect(&locked, nullptr, D3DLOCK_READONLY) != 0) THROW_OS_EXCEPT("failed getting surface data");
    // Row by row with the surface's pitch: a row may hold more bytes than its pixels.
    std::vector<uint8_t> rgba(size_t(desc.Width) * desc.Height * 4);
    for (UINT y = 0; y < desc.Height; ++y) {
      const uint8_t* from = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
      uint8_t* to = rgba.data() + size_t(y) * desc.Width * 4;
      for (UINT x = 0; x < desc.Width; ++x) {
        // Swaps blue and red: a pixel 0xFF112233 lies in memory as 33 22 11 FF and leaves as 11 22
        // 33 FF.
        to[4 * x + 0] = from[4 * x + 2];
        to[4 * x + 1] = from[4 * x + 1];
        to[4 * x + 2] = from[4 * x + 0];
        to[4 * x + 3] = from[4 * x + 3];
      }
    }
    image->UnlockRect();
    int32_t width = int32_t(desc.Width), height = int32_t(desc.Height);
    // Tested after UnlockRect, so a refusal for size doesn't leave the surface locked. One side
    // above 16 is enough to refuse.
    if (!window->CanUseBigCursors() && (width > 16 || height > 16)) THROW_OS_EXCEPT("couldn't load image");
    HDesktopCursor cursor = backend->CreateDesktopCursor(rgba.data(), width, height, int32_t(hotX), int32_t(hotY));
    if (!cursor) THROW_OS_EXCEPT("couldn't make a cursor");
    // The window takes the new cursor before the old one is released, so it doesn't point at a
    // freed one in between.
    window->SetCursor(cursor);
    if (mCursor) backend->ReleaseDesktopCursor(mCursor);
    mCursor = cursor;
    return 0;
  } catch (const std::exception&) {
    QLDX_Log(5, "Exception caught in IDirect3DDeviceImp::SetCursorProperties()");
    return kD3DFail;
  }
}

HRESULT IDirect3DDeviceImp::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                          D3DPOOL pool, IDirect3DTexture9** out, HANDLE*) {
  // Render targets and ordinary textures are different classes here, and the usage bit picks
  // between them. Either way the caller receives the creation reference, and a failed set-up
  // releases it and hands back null.
  if (usage & D3DUSAGE_RENDERTARGET) {
    auto* texture = new ID3DXRenderTextureImp();
    try {
      ID3DXTextureImp::SetupData data;
      data.width = width;
      data.height = height;
      // A render target gets a single level whatever the caller asked for; the levels argument is
      // used for ordinary textures alone.
      data.mipLevels = 1;
      data.usage = usage;
      data.format = format;
      data.pool = pool;
      texture->SetupNewRenderTo(this, data);
      *out = texture;
      return 0;
    } catch (const std::exception&) {
      QLDX_Log(15, "Exception caught in IDirect3DDeviceImp::CreateTexture()");
      texture->Release();
      *out = nullptr;
      return kD3DFail;
    }
  }
  auto* texture = new ID3DXUpdatedTextureImp();
  try {
    ID3DXTextureImp::SetupData data;
    data.width = width;
    data.height = height;
    data.mipLevels = levels;
    data.usage = usage;
    data.format = format;
    data.pool = pool;
    // Sent at the first use: the pixels are written before anything draws with them.
    texture->SetupNewEmpty(this, data, true);
    *out = texture;
    return 0;
  } catch (const std::exception&) {
    QLDX_Log(15, "Exception caught in IDirect3DDeviceImp::CreateTexture()");
    texture->Release();
    *out = nullptr;
    return kD3DFail;
  }
}

// The type is judged before out is looked at, so a caller can pass null to ask whether a type is
// supported without creating a query.
HRESULT IDirect3DDeviceImp::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** out) {
  if (type != D3DQUERYTYPE_RESOURCEMANAGER) {
    QLDX_Log(15,
             "Warning: IDirect3DDeviceImp::CreateQuery() does not support requested query type. Propgram it in.");
    return D3DERR_NOTAVAILABLE;
  }
  if (out) *out = new IDirect3DQuery9Imp(type, this);
  return 0;
}

}  // namespace Halvik

namespace Windows {
// Passes the request straight to the device, with no rounding of sizes or levels beforehand, and
// supplies null for the shared handle.
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** out) {
  return device->CreateTexture(width, height, levels, usage, format, pool, out, nullptr);
}
}  // namespace Windows
