/*
 * Brackets the drawing of a scene that ends up in a texture. BeginScene takes references, saves
 * the device's render target and depth-stencil surface, and points the device at the surface to
 * draw on; EndScene copies the pixels where needed, puts the saved state back and drops the
 * references. Whether mRender and mTarget are the same object tells both methods if the scene is
 * drawn directly or copied. mEnded guards the pairing.
 */
#include "platform/d3d9/rendertosurface.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/d3d9/device.h"
#include "platform/d3d9/standardtexture.h"
#include "platform/d3d9/surface.h"
#include "platform/d3d9/updatedtexture.h"
#include "platform/win32/debug.h"

namespace Halvik {

using namespace Windows;

namespace {

// Null is accepted, and the pointer is cleared so that a later scene cannot release the same
// reference twice.
template <class T>
void ReleaseAndClear(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

ID3DXRenderToSurfaceImp::ID3DXRenderToSurfaceImp(IDirect3DDevice9* device, uint32_t width, uint32_t height,
                                                 D3DFORMAT format, bool depthStencil, D3DFORMAT depthStencilFormat)
    : mDevice(device),
      mWidth(width),
      mHeight(height),
      mFormat(format),
      mDepthStencil(depthStencil),
      mDepthStencilFormat(depthStencilFormat) {}

ID3DXRenderToSurfaceImp::~ID3DXRenderToSurfaceImp() {
  // An open scene still holds its references and has the device drawing on its surface, so it is
  // closed before the object goes.
  if (!mEnded) EndScene(0xFFFFFFFF);
}

HRESULT ID3DXRenderToSurfaceImp::GetDevice(IDirect3DDevice9** out) {
  *out = mDevice;
  return 0;
}

// Fails for a surface without a texture before any state is touched. When the intermediate texture
// cannot be made, mEnded is still true, so a following EndScene fails as well and restores
// nothing.
HRESULT ID3DXRenderToSurfaceImp::BeginScene(IDirect3DSurface9* surface, const D3DVIEWPORT9* viewport) {
  auto* imp = static_cast<IDirect3DSurfaceImp*>(surface);
  if (!imp || !imp->Texture()) return kD3DFail;
  if (!mEnded) EndScene(0);  // a scene left open: closed before the next takes its place
  mTarget = imp->Texture();
  mTarget->AddRef();
  if (mTarget->IsRenderTexture()) {
    // Drawn directly, the texture is held twice, once through each pointer, and EndScene releases
    // both.
    mRender = mTarget;
    mRender->AddRef();
  } else {
    const HRESULT made =
        mDevice->CreateTexture(mWidth, mHeight, 1, D3DUSAGE_RENDERTARGET, mFormat, D3DPOOL_DEFAULT, &mRender, nullptr);
    if (made != 0) {
      ReleaseAndClear(mTarget);
      mRender = nullptr;
      return made;
    }
  }
  mDevice->GetRenderTarget(0, &mSavedTarget);
  if (mRender == mTarget) {
    mDrawn = surface;
    mDrawn->AddRef();
  } else {
    mRender->GetSurfaceLevel(0, &mDrawn);
  }
  mDevice->SetRenderTarget(0, mDrawn);
  mHasViewport = viewport != nullptr;
  if (viewport) {
    mViewport = *viewport;
    mDevice->GetViewport(&mSavedViewport);
    // On the copying path the device never gets this viewport; there it only selects the rectangle
    // that CopyIntoTarget takes.
    if (mRender == mTarget) mDevice->SetViewport(viewport);
  }
  mDevice->GetDepthStencilSurface(&mSavedDepthStencil);
  mDevice->SetDepthStencilSurface(nullptr);
  mEnded = false;
  return 0;
}

// Reads from the framebuffer that is bound, so it must run while the scene's render target is
// still set. A target that has no pixel buffer in memory is left as it is.
void ID3DXRenderToSurfaceImp::CopyIntoTarget() {
  auto* updated = dynamic_cast<ID3DXUpdatedTextureImp*>(mTarget);
  ID3DXStandardTextureImp* buffer = updated ? updated->Current() : dynamic_cast<ID3DXStandardTextureImp*>(mTarget);
  if (!buffer) return;
  int pitch = 0;
  uint8_t* memory = buffer->Pixels(&pitch);
  if (!memory) return;
  const D3DSURFACE_DESC& bufferDesc = buffer->Desc();
  D3DSURFACE_DESC renderDesc{};
  mRender->GetLevelDesc(0, &renderDesc);
  static_cast<IDirect3DDeviceImp*>(mDevice)->FlushOpenGL();
  RECT wanted{0, 0, LONG(mWidth), LONG(mHeight)};
  if (mHasViewport) {
    if (mViewport.X != 0 && mViewport.Y != 0 && mViewport.Width != bufferDesc.Width &&
        mViewport.Height != bufferDesc.Height) {
      QLDX_Log(15,
               "ID3DXRenderToSurfaceImp::EndScene() - viewport different than whole target texture chosen, not "
               "supported. Texture not copied. Add functionality here.");
      return;
    }
    wanted = {LONG(mViewport.X), LONG(mViewport.Y), LONG(mViewport.X + mViewport.Width),
              LONG(mViewport.Y + mViewport.Height)};
  }
  // Only what lies inside the buffer and inside what was rendered, at its own place.
  const RECT copy{std::max<LONG>(wanted.left, 0), std::max<LONG>(wanted.top, 0),
                  std::min({wanted.right, LONG(bufferDesc.Width), LONG(renderDesc.Width)}),
                  std::min({wanted.bottom, LONG(bufferDesc.Height), LONG(renderDesc.Height)})};
  // With a buffer of 100 x 100, a rendered texture of 128 x 128 and a viewport of 200 x 50 at (10,
  // 20), the edges become 10, 20, 100 and 70: 90 x 50 pixels are copied. An empty rectangle ends
  // here.
  if (copy.left >= copy.right || copy.top >= copy.bottom) return;
  GLenum format = GL_BGRA, type = GL_UNSIGNED_INT_8_8_8_8_REV;
  buffer->GLFormat(&format, &type);
  const int bpp = IDirect3DSurfaceImp::BppForFormat(bufferDesc.Format);
  // The pack settings below are restored by the matching pop, so other reads of pixels do not
  // inherit this buffer's row length.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The row length counts pixels and not bytes: a pitch of 400 at 4 bytes gives 100. A copy
  // starting at (10, 20) is then written from byte 20 * 400 + 10 * 4 = 8040.
  glPixelStorei(GL_PACK_ROW_LENGTH, pitch / bpp);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadPixels(copy.left, copy.top, copy.right - copy.left, copy.bottom - copy.top, format, type,
               memory + size_t(copy.top) * pitch + size_t(copy.left) * bpp);
  glPopClientAttrib();
  getGLErrors("glReadPixels");
  if (updated) {
    updated->NoteWritten(&copy);
  } else {
    buffer->noteChanged(&copy);
    buffer->flagModified();
  }
  if (mHasViewport && GetSharedContext()) {
    SharedContextScope shared;
    buffer->PrepareForUse(GetSharedContext());
  }
}

// The copy comes before the old render target returns, because it reads the framebuffer in use.
// The saved surfaces are released only after the device has them back. The filter value is at most
// logged and changes nothing else.
HRESULT ID3DXRenderToSurfaceImp::EndScene(DWORD mipFilter) {
  if (mEnded) return kD3DFail;
  if (mipFilter > 1)
    QLDX_Log(15, "ID3DXRenderToSurfaceImp::EndScene - handling of this parameter value is not implemented. Add it");
  if (mTarget != mRender)
    CopyIntoTarget();
  else if (mHasViewport)
    mDevice->SetViewport(&mSavedViewport);
  mDevice->SetRenderTarget(0, mSavedTarget);
  mDevice->SetDepthStencilSurface(mSavedDepthStencil);
  ReleaseAndClear(mSavedTarget);
  ReleaseAndClear(mSavedDepthStencil);
  ReleaseAndClear(mDrawn);
  ReleaseAndClear(mRender);
  ReleaseAndClear(mTarget);
  mHasViewport = false;
  mEnded = true;
  return 0;
}

}  // namespace Halvik

namespace Windows {

// Only records the parameters; the intermediate texture is made anew by each BeginScene that needs
// one.
HRESULT D3DXCreateRenderToSurface(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format,
                                  BOOL depthStencil, D3DFORMAT depthStencilFormat, ID3DXRenderToSurface** out) {
  *out = new Halvik::ID3DXRenderToSurfaceImp(device, width, height, format, depthStencil != 0, depthStencilFormat);
  return 0;
}

}  // namespace Windows
