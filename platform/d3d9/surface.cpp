#include "platform/d3d9/surface.h"

#include <epoxy/gl.h>

#include "platform/shell/gamehooks.h"
#include "platform/win32/debug.h"

#include "platform/d3d9/rendertargettexture.h"
#include "platform/d3d9/texture.h"

namespace Halvik {

using namespace Windows;

int32_t gVertexProgramOffset = 0;

}  // namespace Halvik

// The game defines the hook; programs without the game (tests, tools) get the game's answer.
__attribute__((weak)) int getMaxVertexPrograms() { return 20; }

namespace Halvik {

IDirect3DSurfaceImp::IDirect3DSurfaceImp(Kind kind) : mKind(kind) {
  gVertexProgramOffset += getMaxVertexPrograms();
  mVertexProgramOffset = gVertexProgramOffset;
}

IDirect3DSurfaceImp::~IDirect3DSurfaceImp() {
  if (mAdopted) mAdopted->Release();
}

void IDirect3DSurfaceImp::AdoptTexture(ID3DXTextureImp* texture) {
  if (mAdopted && mAdopted != texture) mAdopted->Release();
  mAdopted = texture;
}

HRESULT IDirect3DSurfaceImp::GetDesc(D3DSURFACE_DESC* out) {
  *out = mDesc;
  return 0;
}

int IDirect3DSurfaceImp::BppForFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
      return 4;
    case D3DFMT_R8G8B8:
      return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_D16:
      return 2;
    default:
      return 1;
  }
}

void IDirect3DSurfaceImp::SetSize(uint32_t width, uint32_t height, D3DFORMAT format) {
  mDesc.Width = width;
  mDesc.Height = height;
  mDesc.Format = format;
}

void IDirect3DSurfaceImp::SetContext(GLContext* context) {
  mContext = context;
  if (!mSettings) mSettings = std::make_unique<CardSettings>();
  mSettings->askTheSystem(context);
}

HRESULT IDirect3DSurfaceImp::LockRect(D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) {
  if (mKind < kTextureLevel || mKind > kBackBuffer) {
    out->Pitch = 0;
    out->pBits = nullptr;
    return kD3DFail;
  }
  const bool readOnly = (flags & D3DLOCK_READONLY) != 0, discard = (flags & D3DLOCK_DISCARD) != 0;
  const int bpp = BppForFormat(mDesc.Format);
  if (rect && (rect->left < 0 || rect->top < 0 || uint32_t(rect->right) > mDesc.Width ||
               uint32_t(rect->bottom) > mDesc.Height || rect->left > rect->right || rect->top > rect->bottom))
    return D3DERR_INVALIDCALL;
  // An updated texture may move the writing to its other buffer here.
  if (!readOnly && mTexture) mTexture->SurfaceWillBeWritten(discard, rect);
  int pitch = 0;
  uint8_t* memory = mTexture ? mTexture->Pixels(&pitch) : nullptr;
  if (!memory) {
    const int rowBytes = int(mDesc.Width) * bpp;
    const int align = mKind == kBackBuffer ? 4 : 16;
    pitch = (rowBytes + align - 1) / align * align;
    const size_t size = size_t(pitch) * mDesc.Height;
    if (mOwnMemory.size() != size) mOwnMemory.assign(size, 0);
    memory = mOwnMemory.data();
  }
  if (!memory) return kD3DFail;
  mPitch = pitch;
  if (mKind == kBackBuffer && !discard) ReadBackBuffer(memory);
  if (mKind == kRenderTextureLevel && !discard) {
    // The pixels live in OpenGL: read them back into the surface's memory.
    auto* target = dynamic_cast<ID3DXRenderTextureImp*>(mTexture);
    bool flag = false;
    if (!target || !target->GetTextureDataARGB(memory, &flag)) return kD3DFail;
  }
  const size_t offset = rect ? size_t(rect->top) * pitch + size_t(rect->left) * bpp : 0;
  out->Pitch = pitch;
  out->pBits = memory + offset;
  mReadOnly = readOnly;
  ++mLockCount;
  return 0;
}

void IDirect3DSurfaceImp::ReadBackBuffer(uint8_t* memory) {
  if (!SDL_GL_GetCurrentContext()) return;
  GLint framebuffer = 0;
  if (gFramebufferObjectsSupported) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  GLint readBuffer = GL_BACK;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glReadBuffer(GL_BACK);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadPixels(0, 0, GLsizei(mDesc.Width), GLsizei(mDesc.Height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, memory);
  glPopClientAttrib();
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  glReadBuffer(GLenum(readBuffer));
  if (gFramebufferObjectsSupported) glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
  QLDX_Log(5,
           "Reading from back buffer into memory is very slow - please avoid this chunk of code is possible. It "
           "doesn't work anyway, don't know why...");
}

HRESULT IDirect3DSurfaceImp::UnlockRect() {
  if (mLockCount > 0) --mLockCount;
  if (mReadOnly) return 0;
  if (mKind == kRenderTextureLevel) {
    auto* target = dynamic_cast<ID3DXRenderTextureImp*>(mTexture);
    if (target) target->ModifyRenderTexture(mOwnMemory.data());
    return 0;
  }
  if (mTexture) mTexture->SurfaceUnlocked();
  return 0;
}

bool IDirect3DSurfaceImp::isVertexProgramKnown(int index) {
  if (index <= 0) return false;
  if (mKnownVertexPrograms.size() < size_t(index) + 1) mKnownVertexPrograms.resize(size_t(index) + 1, false);
  return mKnownVertexPrograms[size_t(index)];
}

void IDirect3DSurfaceImp::setVertexProgramKnown(int index, bool known) {
  if (index <= 0) return;
  if (mKnownVertexPrograms.size() < size_t(index) + 1) mKnownVertexPrograms.resize(size_t(index) + 1, false);
  mKnownVertexPrograms[size_t(index)] = known;
}

}  // namespace Halvik
