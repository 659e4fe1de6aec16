/*
 * Gives callers of a surface lock plain memory to read and write, wherever the pixels really are.
 * LockRect takes the owning texture's memory when there is some and otherwise sizes a buffer of
 * the surface's own, which it fills from OpenGL for a back buffer or a render-target level unless
 * the lock discards. UnlockRect completes the trip: it sends a render-target level's pixels back
 * to OpenGL, or tells the owning texture that a writing lock has ended. Sixteen-bit render-target
 * formats pass through an 8-bit BGRA copy in both directions. The pitch and read-only flag of the
 * latest successful lock are kept for the unlock, so the two calls belong in pairs.
 */
#include "platform/d3d9/surface.h"

#include <epoxy/gl.h>

#include "platform/shell/gamehooks.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

#include "platform/d3d9/rendertargettexture.h"
#include "platform/d3d9/texture.h"

namespace Halvik {

using namespace Windows;

int32_t gVertexProgramOffset = 0;

}  // namespace Halvik

// The game defines the hook; programs without the game (tests, tools) get the game's answer.
__attribute__((weak)) int getMaxVertexPrograms() { return 20; }

namespace Halvik {

namespace {

// OpenGL keeps every render-target texture as 8-bit BGRA whatever format it was asked for:
// its pixels are packed into and out of the surface's own format when it is locked.
uint16_t PackPixel(uint32_t argb, D3DFORMAT format) {
  const uint32_t a = argb >> 24, r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
  switch (format) {
    case D3DFMT_R5G6B5:
      return uint16_t(r >> 3 << 11 | g >> 2 << 5 | b >> 3);
    case D3DFMT_A4R4G4B4:
      return uint16_t(a >> 4 << 12 | r >> 4 << 8 | g >> 4 << 4 | b >> 4);
    case D3DFMT_A1R5G5B5:
      // One bit of alpha is left, so 0x80 and above become opaque and 0x7F and below transparent.
      return uint16_t((a >= 0x80 ? 0x8000u : 0u) | r >> 3 << 10 | g >> 3 << 5 | b >> 3);
    default:  // X1R5G5B5
      return uint16_t(0x8000u | r >> 3 << 10 | g >> 3 << 5 | b >> 3);
  }
}

// Widens a channel of the given bits to 8 by repeating its top bits.
uint32_t Widen(uint32_t value, int bits) { return (value << (8 - bits) | value >> (2 * bits - 8)) & 0xFF; }

// Inverse of PackPixel up to the bits lost in packing. In R5G6B5, 0xFFFF8000 packs to 0xFC00 and
// comes back as 0xFFFF8200: red 31 widens to 255, green 32 to 32 << 2 | 32 >> 4 = 130.
uint32_t UnpackPixel(uint16_t pixel, D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R5G6B5:
      return 0xFF000000u | Widen(pixel >> 11 & 31, 5) << 16 | Widen(pixel >> 5 & 63, 6) << 8 | Widen(pixel & 31, 5);
    case D3DFMT_A4R4G4B4:
      return (pixel >> 12 & 15) * 0x11u << 24 | (pixel >> 8 & 15) * 0x11u << 16 | (pixel >> 4 & 15) * 0x11u << 8 |
             (pixel & 15) * 0x11u;
    default:  // X1R5G5B5, A1R5G5B5
      return ((format == D3DFMT_A1R5G5B5 && (pixel & 0x8000u) == 0) ? 0u : 0xFF000000u) |
             Widen(pixel >> 10 & 31, 5) << 16 | Widen(pixel >> 5 & 31, 5) << 8 | Widen(pixel & 31, 5);
  }
}

// Must agree with the cases of PackPixel and UnpackPixel: a format added here alone would be
// converted as X1R5G5B5 by their default branches.
bool IsPackedSixteenBits(D3DFORMAT format) {
  return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5 ||
         format == D3DFMT_A4R4G4B4;
}

}  // namespace

IDirect3DSurfaceImp::IDirect3DSurfaceImp(Kind kind) : mKind(kind) {
  // The total grows before it is read, so with the answer 20 the first surface starts at 20 and
  // the second at 40. Destroying a surface does not give its range back.
  gVertexProgramOffset += getMaxVertexPrograms();
  mVertexProgramOffset = gVertexProgramOffset;
}

IDirect3DSurfaceImp::~IDirect3DSurfaceImp() {
  if (mAdopted) mAdopted->Release();
}

// Takes over the caller's reference without adding one. Adopting the same texture again releases
// nothing, and null just drops the one held.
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

// The settings object is created once and kept, but it is queried again on every call, since the
// answers depend on the context.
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
  // Right and bottom are exclusive, so they may equal the width and height, and an empty rectangle
  // passes. Negative left and top are refused before the unsigned comparisons.
  if (rect && (rect->left < 0 || rect->top < 0 || uint32_t(rect->right) > mDesc.Width ||
               uint32_t(rect->bottom) > mDesc.Height || rect->left > rect->right || rect->top > rect->bottom))
    return D3DERR_INVALIDCALL;
  // An updated texture may move the writing to its other buffer here.
  if (!readOnly && mTexture) mTexture->SurfaceWillBeWritten(discard, rect);
  int pitch = 0;
  uint8_t* memory = mTexture ? mTexture->Pixels(&pitch) : nullptr;
  if (!memory) {
    // Rows are rounded up to the alignment: 5 pixels of 2 bytes take 10 bytes and get a pitch of
    // 16. Callers must step by the pitch, not by the width.
    const int rowBytes = int(mDesc.Width) * bpp;
    const int align = mKind == kBackBuffer ? 4 : 16;
    pitch = (rowBytes + align - 1) / align * align;
    const size_t size = size_t(pitch) * mDesc.Height;
    // A buffer of the right size is reused with its old contents. A surface of zero width or
    // height needs no bytes, gets no buffer and so fails at the null check below.
    if (mOwnSize != size) {
      mOwnMemory.reset(discard && !rect ? new uint8_t[size] : new uint8_t[size]());
      mOwnSize = size;
    }
    memory = mOwnMemory.get();
  }
  if (!memory) return kD3DFail;
  mPitch = pitch;
  if (mKind == kBackBuffer && !discard) ReadBackBuffer(memory);
  if (mKind == kRenderTextureLevel) {
    // Only formats whose pixels can be packed from the texture's 8-bit BGRA are lockable.
    if (bpp != 4 && !IsPackedSixteenBits(mDesc.Format)) return D3DERR_INVALIDCALL;
    if (!discard) {
      // The pixels live in OpenGL: read them back into the surface's memory.
      auto* target = dynamic_cast<ID3DXRenderTextureImp*>(mTexture);
      bool flag = false;
      uint8_t* into = memory;
      // The read-back delivers 4 bytes a pixel, twice what a 16-bit surface's memory is sized for,
      // so it goes to mConverted first and is packed row by row from there.
      if (bpp != 4) {
        mConverted.resize(size_t(mDesc.Width) * mDesc.Height);
        into = reinterpret_cast<uint8_t*>(mConverted.data());
      }
      if (!target || !target->GetTextureDataARGB(into, &flag)) return kD3DFail;
      if (bpp != 4)
        for (uint32_t y = 0; y < mDesc.Height; ++y) {
          auto* row = reinterpret_cast<uint16_t*>(memory + size_t(y) * pitch);
          for (uint32_t x = 0; x < mDesc.Width; ++x)
            row[x] = PackPixel(mConverted[size_t(y) * mDesc.Width + x], mDesc.Format);
        }
    }
  }
  // The whole surface is prepared even for a partial lock; only the returned pointer moves. With a
  // pitch of 16 and 2-byte pixels, left 1 and top 2 give 2 * 16 + 1 * 2 = 34.
  const size_t offset = rect ? size_t(rect->top) * pitch + size_t(rect->left) * bpp : 0;
  out->Pitch = pitch;
  out->pBits = memory + offset;
  mReadOnly = readOnly;
  ++mLockCount;
  return 0;
}

void IDirect3DSurfaceImp::ReadBackBuffer(uint8_t* memory) {
  // Without a current context there is nothing to read from, and the memory keeps what it held.
  if (!SDL_GL_GetCurrentContext()) return;
  GLint framebuffer = 0;
  if (gFramebufferObjectsSupported) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    TGameWindow const* window = getGameWindowWrapper();
    glBindFramebuffer(GL_FRAMEBUFFER, window ? window->BackBufferFramebuffer() : 0);
  }
  GLint readBuffer = GL_BACK;
  // The read buffer is state of the bound framebuffer, so it is queried after the bind above and
  // must be restored before the previous framebuffer is bound again.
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
  // This format and type pair yields 32-bit values laid out as 0xAARRGGBB.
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
  // A read-only lock sends nothing back, which spares the upload. The flag is the latest lock's,
  // so with nested locks that one decides for every unlock.
  if (mReadOnly) return 0;
  if (mKind == kRenderTextureLevel) {
    auto* target = dynamic_cast<ID3DXRenderTextureImp*>(mTexture);
    if (!target) return 0;
    if (BppForFormat(mDesc.Format) == 4) {
      target->ModifyRenderTexture(mOwnMemory.get());
      // The pixels now live in OpenGL; a large target's copy would stay as big as the texture.
      mOwnMemory.reset();
      // Zeroing the size with the memory makes the next lock allocate again; a stale size would
      // match and leave it with a null pointer.
      mOwnSize = 0;
      return 0;
    }
    mConverted.resize(size_t(mDesc.Width) * mDesc.Height);
    for (uint32_t y = 0; y < mDesc.Height; ++y) {
      const auto* row = reinterpret_cast<const uint16_t*>(mOwnMemory.get() + size_t(y) * mPitch);
      for (uint32_t x = 0; x < mDesc.Width; ++x)
        mConverted[size_t(y) * mDesc.Width + x] = UnpackPixel(row[x], mDesc.Format);
    }
    target->ModifyRenderTexture(mConverted.data());
    return 0;
  }
  if (mTexture) mTexture->SurfaceUnlocked();
  return 0;
}

bool IDirect3DSurfaceImp::isVertexProgramKnown(int index) {
  if (index <= 0) return false;
  // Even a query grows the table: asking for 7 makes it 8 entries long, the new ones false. Zero
  // and negative indices are never known, and the setter ignores them.
  if (mKnownVertexPrograms.size() < size_t(index) + 1) mKnownVertexPrograms.resize(size_t(index) + 1, false);
  return mKnownVertexPrograms[size_t(index)];
}

void IDirect3DSurfaceImp::setVertexProgramKnown(int index, bool known) {
  if (index <= 0) return;
  if (mKnownVertexPrograms.size() < size_t(index) + 1) mKnownVertexPrograms.resize(size_t(index) + 1, false);
  mKnownVertexPrograms[size_t(index)] = known;
}

}  // namespace Halvik
