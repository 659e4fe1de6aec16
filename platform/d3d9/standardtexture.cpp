/*
 * Keeps a texture's image in memory and sends it to OpenGL. The image comes either from a blank
 * allocation (SetupNewEmpty) or from a decoded file (SetupFromMemory); Upload then makes the
 * OpenGL texture with all its levels, and PrepareForUse sends later changes, as a single box where
 * CanSendPart allows it. The flags mModified and mAllDirty and the box mDirty carry the pending
 * changes between writers and the next send. The functions at the end read files and turn
 * exceptions into Direct3D failure codes.
 */
#include "platform/d3d9/standardtexture.h"

#include <GL/glu.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3d9/device.h"
#include "platform/d3d9/glcontext.h"
#include "platform/d3d9/surface.h"
#include "platform/d3dximage/boxlevels.h"
#include "platform/d3dximage/osexcept.h"
#include "platform/win32/debug.h"
#include "platform/win32/path.h"

namespace Halvik {

using namespace Windows;

namespace {

// Clearing the lowest set bit leaves nothing for a power of two: 64 & 63 is 0, while 96 & 95 is
// 64. Zero and negative sizes are refused.
bool IsPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

constexpr GLenum kTextureStorageHint = 0x85BC, kStorageCached = 0x85BE, kStorageShared = 0x85BF;

}  // namespace

ID3DXStandardTextureImp::ID3DXStandardTextureImp() = default;
ID3DXStandardTextureImp::~ID3DXStandardTextureImp() = default;

// Makes a texture of one level. When the setup throws, the half-made object is released before the
// exception goes on, so the caller has nothing to free.
ID3DXStandardTextureImp* ID3DXStandardTextureImp::MakeEmpty(IDirect3DDeviceImp* device, uint32_t width,
                                                            uint32_t height, D3DFORMAT format, D3DPOOL pool,
                                                            DWORD usage, bool defer) {
  auto* texture = new ID3DXStandardTextureImp();
  try {
    SetupData data;
    data.width = width;
    data.height = height;
    data.mipLevels = 1;
    data.usage = usage;
    data.format = format;
    data.pool = pool;
    texture->SetupNewEmpty(device, data, defer);
  } catch (...) {
    texture->Release();
    throw;
  }
  return texture;
}

void ID3DXStandardTextureImp::SetupNewEmpty(IDirect3DDeviceImp* device, SetupData& data, bool defer) {
  Setup(device, data);
  mDesc.Width = data.width;
  mDesc.Height = data.height;
  mDesc.Format = data.format;
  mDesc.Usage = data.usage;
  mDesc.Pool = data.pool;
  // Marks pixels that are expected to change, which keeps Upload from making lower levels in
  // memory that the next write would outdate.
  mDynamic = true;
  // One level asked for, one level kept: the driver would otherwise make the lower levels at
  // every send (a software one compiles its level-making shaders at the first).
  mSingleLevel = data.mipLevels == 1;
  if (!mImage.SetupFormat(data.format)) THROW_OS_EXCEPT_CODE("format not supported", data.format);
  // Tested before the pixel memory is allocated, so an impossible size costs nothing.
  if (!FitsLargestTexture(data.width, data.height)) THROW_OS_EXCEPT("texture larger than the driver's largest texture");
  mImage.width = data.width;
  mImage.height = data.height;
  mImage.AllocRawData(IDirect3DSurfaceImp::BppForFormat(data.format), data.width, data.height, false);
  // The upload skips levels that are not present, so level 0 is marked at once, before anyone has
  // written to it.
  mImage.mips[0][0].present = true;
  // With `defer`, or without a device, no OpenGL work is done here and the texture has to be sent
  // later.
  if (device && !defer) {
    device->Push();
    CheckContext(device->Context(), true);
    device->Pop();
  }
}

// Decodes a file image. The size and format in mDesc come from the decoded image, not from the
// values asked for; the requested format only decides whether compressed data is wanted, and a
// level count of 1 forbids lower levels.
void ID3DXStandardTextureImp::SetupFromMemory(IDirect3DDeviceImp* device, const uint8_t* data, size_t size,
                                              SetupData& setup) {
  Setup(device, setup);
  SetupSystemChecks();
  ReadOptions options;
  options.dxtSupported = gDXTSupported;
  options.wantsDXT = gDXTSupported && (setup.format == D3DFMT_DXT1 || setup.format == MakeFourCC('D', 'X', 'T', '2') ||
                                       setup.format == D3DFMT_DXT3 || setup.format == MakeFourCC('D', 'X', 'T', '4') ||
                                       setup.format == D3DFMT_DXT5);
  options.infoOnly = setup.mipLevels == kImageInfoOnly;
  mSingleLevel = setup.mipLevels == 1;
  options.cubeUnsupported = gCubeTextureSupportChecked && !gSupportsCubeTextures;
  options.colourKey = setup.colorKey;
  ReadTextureImage(data, size, options, mImage);
  mDesc.Width = mImage.width;
  mDesc.Height = mImage.height;
  mDesc.Format = mImage.format;
  mDesc.Type = D3DRTYPE_TEXTURE;
  // The target follows the image, and Upload relies on it to address either one texture or the six
  // faces of a cube.
  mTarget = mImage.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  mCompressed = mImage.compressed;
}

HRESULT ID3DXStandardTextureImp::GetSurfaceLevel(UINT level, IDirect3DSurface9** out) {
  const HRESULT result = ID3DXTextureImp::GetSurfaceLevel(level, out);
  if (result == 0) mSurface->Desc().Format = mDesc.Format;
  return result;
}

// Points into the image's own memory, so it holds only while that memory is not reallocated. Null
// means there is no pixel memory or no level, and then the pitch is not written.
uint8_t* ID3DXStandardTextureImp::Pixels(int* pitch) {
  if (mImage.raw.empty() || mImage.mipCount == 0) return nullptr;
  if (pitch) *pitch = int(mImage.mips[0][0].pitch);
  return mImage.Level(0, 0);
}

void ID3DXStandardTextureImp::GLFormat(GLenum* format, GLenum* type) const {
  *format = mImage.glFormat;
  *type = mImage.glType;
}

void ID3DXStandardTextureImp::SurfaceUnlocked() {
  MarkModified();
  // A texture without an OpenGL name needs no send now, because its first Upload takes the whole
  // image. One that has a name is updated at once in the shared context.
  if (!mName || !GetSharedContext()) return;
  SharedContextScope shared;
  PrepareForUse(GetSharedContext());
}

// Swaps rows from the outside in, up to the middle: with five rows, 0 and 4 change places, then 1
// and 3, and row 2 stays. Only level 0 of the first face is turned, and the texture is not marked
// as changed.
void ID3DXStandardTextureImp::mirrorRawDataVertically() {
  const MipRecord& level = mImage.mips[0][0];
  std::vector<uint8_t> row(level.pitch);
  for (int32_t y = 0; y < level.height / 2; ++y) {
    uint8_t* top = mImage.Level(0, 0) + size_t(y) * level.pitch;
    uint8_t* bottom = mImage.Level(0, 0) + size_t(level.height - 1 - y) * level.pitch;
    std::memcpy(row.data(), top, level.pitch);
    std::memcpy(top, bottom, level.pitch);
    std::memcpy(bottom, row.data(), level.pitch);
  }
}

bool ID3DXStandardTextureImp::GetTextureDataARGB(void* out, bool* flag) {
  return GetTextureDataARGB(out, mDesc.Width, mDesc.Height, flag);
}

// Copies level 0 as four-byte pixels into a buffer of width x height, which must hold width *
// height * 4 bytes. Just the 24-bit and 32-bit colour formats named first are handled; compressed
// images go through GetTextureDataDXT. The flag is false on every early return.
bool ID3DXStandardTextureImp::GetTextureDataARGB(void* out, uint32_t width, uint32_t height, bool* flag) {
  if (flag) *flag = false;
  const D3DFORMAT format = mDesc.Format;
  const char* name = nullptr;
  switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: break;
    case 23: name = "D3DFMT_R5G6B5"; break;
    case 24: name = "D3DFMT_X1R5G5B5"; break;
    case 25: name = "D3DFMT_A1R5G5B5"; break;
    case 26: name = "D3DFMT_A4R4G4B4"; break;
    case 27: name = "D3DFMT_R3G3B2"; break;
    case 28: name = "D3DFMT_A8"; break;
    case 29: name = "D3DFMT_A8R3G3B2"; break;
    case 31: name = "D3DFMT_A2B10G10R10"; break;
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5: return false;
    default:
      QLDX_Log(15, "ID3DXStandardTextureImp::GetTextureDataARGB: unknown!!!");
      return false;
  }
  if (name) {
    QLDX_Log(15, "ID3DXStandardTextureImp::GetTextureDataARGB: format %s not handled!", name);
    return false;
  }
  if (!out || mImage.raw.empty()) return false;
  // One width and height for the buffer and the copy, clamped to what level 0 holds.
  const MipRecord& level = mImage.mips[0][0];
  const uint32_t rows = std::min(height, uint32_t(level.height));
  const uint32_t columns = std::min(width, uint32_t(level.width));
  auto* to = static_cast<uint8_t*>(out);
  // What the image does not cover stays zero. Asking for 128 x 128 from a level of 100 x 60 fills
  // 60 rows of 400 bytes, each row starting 512 bytes after the last.
  std::memset(to, 0, size_t(width) * height * 4);
  for (uint32_t y = 0; y < rows; ++y) {
    const uint8_t* from = mImage.Level(0, 0) + size_t(y) * level.pitch;
    uint8_t* row = to + size_t(y) * width * 4;
    if (format == D3DFMT_R8G8B8) {
      // Three-byte pixels are spread to four and made opaque; the other formats already have the
      // right layout and are copied by the row.
      for (uint32_t x = 0; x < columns; ++x) {
        std::memcpy(row + 4 * x, from + 3 * x, 3);
        row[4 * x + 3] = 255;
      }
    } else {
      std::memcpy(row, from, size_t(columns) * 4);
    }
  }
  if (flag) *flag = true;
  return true;
}

// With a null buffer this only tells whether the image is compressed. Otherwise the buffer must
// hold the whole image memory, which includes every level kept there and not just level 0.
bool ID3DXStandardTextureImp::GetTextureDataDXT(void* out, bool* flag) {
  const bool dxt = mDesc.Format == D3DFMT_DXT1 || mDesc.Format == D3DFMT_DXT3 || mDesc.Format == D3DFMT_DXT5;
  if (flag) *flag = dxt;
  if (dxt && out) std::memcpy(out, mImage.raw.data(), mImage.raw.size());
  return dxt;
}

// Makes the OpenGL texture and sends every level present. Lower levels come from one of three
// places: the image itself, the boxes made here, or the driver. A texture that asked for a single
// level gets none.
void ID3DXStandardTextureImp::Upload(void*) {
  SetupSystemChecks();
  MakeName();
  glBindTexture(mTarget, mName);
  getGLErrors("bind new");
  if (!mImage.compressOnUpload) {
    if (glStoreHint && gTextureRange != nullptr) {
      gTextureRange(mTarget, GLsizei(mImage.raw.size()), mImage.raw.data());
      // The storage hint belongs to that extension, so it is set only where the extension is
      // named. Textures that change get the shared kind, the others the cached kind.
      if (epoxy_has_gl_extension("GL_APPLE_texture_range"))
        glTexParameteri(mTarget, kTextureStorageHint, mDynamic ? kStorageShared : kStorageCached);
    }
    SetClientStorage(true);
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Rows are taken as they lie in memory; the default alignment of 4 would misread tight rows of
  // three-byte pixels.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  getGLErrors("prep new");
  // The image counts as having its own levels only when level 1 is really there, whatever the
  // level count says.
  mHasMipLevels = mImage.mipCount > 1 && mImage.mips[0][0].present && mImage.mips[0][1].present;
  const bool autoMips =
      !mHasMipLevels && !mSingleLevel && gAutoMipmaps && mTarget != GL_TEXTURE_RECTANGLE_ARB && !mCompressed;
  // A file's image of byte channels gets its lower levels made here, once; the driver keeps
  // making them for textures that change.
  mBoxLevels = autoMips && !mDynamic && HasByteChannels();
  // Has to be set before level 0 is sent, since the driver makes the lower levels in answer to
  // that send.
  if (autoMips && !mBoxLevels) glTexParameteri(mTarget, GL_GENERATE_MIPMAP, 1);
  int highest = -1;
  for (int face = 0; face < mImage.Faces(); ++face)
    highest = uploadMipsToGL(face, mImage.cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : mTarget, true);
  // Boxes are added only when level 0 alone has gone up. If none of them can be sent, the texture
  // simply stays at one level.
  if (mBoxLevels && highest == 0) {
    highest = sendBoxLevels();
    mHasMipLevels = highest > 0;
  }
  // Sampling is limited to the levels that were sent, because OpenGL treats a texture with missing
  // levels as incomplete. When the driver makes the levels the limit is left alone.
  if (!autoMips || mBoxLevels) glTexParameteri(mTarget, GL_TEXTURE_MAX_LEVEL, std::max(highest, 0));
  SetClientStorage(false);
  mModified = false;
  mAllDirty = false;
  mDirty.Clear();
}

// A box can be sent alone only if level 0 already has storage in OpenGL at its own size.
// Compressed images come in blocks, cubes have several faces, other stored levels would go stale,
// and a rescaled texture has different coordinates, so all of these take the full send.
bool ID3DXStandardTextureImp::CanSendPart() const {
  const MipRecord& level = mImage.mips[0][0];
  const bool powerOfTwo = IsPowerOfTwo(level.width) && IsPowerOfTwo(level.height);
  const bool otherLevels = mImage.mipCount > 1 && mImage.mips[0][1].present;
  return !mCompressed && !mImage.cube && !otherLevels && level.uploaded &&
         (powerOfTwo || IsNonPowerOf2TextureAvailable() || mTarget == GL_TEXTURE_RECTANGLE_ARB);
}

// Does nothing before the first Upload or when nothing has changed, so it is cheap to call at each
// use. Afterwards the pending changes are cleared, whichever way they were sent.
void ID3DXStandardTextureImp::PrepareForUse(void*) {
  if (!mName || !mModified) return;
  glBindTexture(mTarget, mName);
  if (mBoxLevels) {
    // Changed after its levels were made: from now on the driver makes them at each send.
    glTexParameteri(mTarget, GL_GENERATE_MIPMAP, 1);
    mBoxLevels = false;
  }
  if (!mAllDirty && CanSendPart()) {
    // Only the box that changed since the last send; OpenGL keeps the rest.
    if (!mDirty.empty) sendPartOfLevel0(mDirty.box);
  } else {
    for (int face = 0; face < mImage.Faces(); ++face)
      uploadMipsToGL(face, mImage.cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : mTarget, false);
  }
  mModified = false;
  mAllDirty = false;
  mDirty.Clear();
}

// Sends one rectangle of level 0 while the data pointer stays at the level's start; the skip
// settings find the box. For a box from (8, 4) to (24, 12) in a level 64 pixels wide at 4 bytes,
// the row length is 64 and 16 x 8 pixels go out, counted as 512 bytes.
void ID3DXStandardTextureImp::sendPartOfLevel0(const RECT& box) {
  const MipRecord& level = mImage.mips[0][0];
  const int bpp = IDirect3DSurfaceImp::BppForFormat(mImage.format);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(level.pitch / uint32_t(bpp)));
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, box.left);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, box.top);
  glTexSubImage2D(mTarget, 0, box.left, box.top, box.right - box.left, box.bottom - box.top, mImage.glFormat,
                  mImage.glType, mImage.Level(0, 0));
  // These settings are global to the context and would shift the source of every later send, so
  // they return to zero.
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  gTextureUpdateBytes += uint64_t(box.right - box.left) * uint64_t(box.bottom - box.top) * uint64_t(bpp);
  getGLErrors("glTexSubImage2D");
}

// Sends the present levels of one face and returns the highest that OpenGL holds, or -1 for none.
// An initial send creates the storage; a later one writes into the existing storage and counts its
// bytes.
int ID3DXStandardTextureImp::uploadMipsToGL(int face, GLenum target, bool initial) {
  int highest = -1;
  const int bpp = IDirect3DSurfaceImp::BppForFormat(mImage.format);
  for (int i = 0; i < mImage.mipCount; ++i) {
    MipRecord& m = mImage.mips[face][i];
    if (!m.present) continue;
    // Already sent and unchanged since: the level is not sent again but still counts towards the
    // highest.
    if (initial && m.uploaded && !mModified) {
      highest = i;
      continue;
    }
    const bool powerOfTwo = IsPowerOfTwo(m.width) && IsPowerOfTwo(m.height);
    const uint8_t* data = mImage.Level(face, i);
    if (mCompressed) {
      // The driver may take a compressed level whose sides are not powers of two; where it
      // cannot, the texture fails to load instead of ending the program.
      if (!powerOfTwo && !IsNonPowerOf2TextureAvailable()) {
        QLDX_Log(15, "Attempting to upload non-power of two compressed texture to OpenGL!");
        THROW_OS_EXCEPT("non-power of two compressed texture");
      }
      // For a compressed level `pitch` is passed as the size of the whole level in bytes, not of
      // one row.
      if (initial)
        glCompressedTexImage2D(target, i, mImage.glInternal, m.width, m.height, 0, GLsizei(m.pitch), data);
      else {
        glCompressedTexSubImage2D(target, i, 0, 0, m.width, m.height, mImage.glInternal, GLsizei(m.pitch), data);
        gTextureUpdateBytes += m.pitch;
      }
    } else if (powerOfTwo || IsNonPowerOf2TextureAvailable() || mTarget == GL_TEXTURE_RECTANGLE_ARB) {
      // OpenGL wants the row length in pixels: a pitch of 256 at 4 bytes gives 64. Zero makes it
      // take the row length from the level's width.
      glPixelStorei(GL_UNPACK_ROW_LENGTH, bpp > 0 && m.pitch % bpp == 0 ? GLint(m.pitch / bpp) : 0);
      if (initial) {
        glFlush();
        glTexImage2D(target, i, GLint(mImage.glInternal), m.width, m.height, 0, mImage.glFormat, mImage.glType, data);
      } else {
        glTexSubImage2D(target, i, 0, 0, m.width, m.height, mImage.glFormat, mImage.glType, data);
        gTextureUpdateBytes += uint64_t(m.pitch) * uint64_t(m.height);
      }
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else {
      if (mTarget != GL_TEXTURE_2D) {
        QLDX_Log(15, "Rescaling of cube maps not implemented in QLDX!! Implement or let it crash!");
        THROW_OS_EXCEPT("non-power of two cube face");
      }
      // Only level 0 is rescaled and the loop ends there, because the image's lower levels would
      // no longer match the new size.
      if (i == 0) UploadRescaledToPowerOfTwo(m, initial);
      highest = 0;
      break;
    }
    // A level that raised an error stays unmarked, so no partial update is tried on storage that
    // may not exist.
    if (getGLErrors("glTexImage2D") == 0) {
      m.uploaded = true;
      highest = i;
    }
  }
  return highest;
}

// Tells whether level 0 can be averaged byte by byte and was sent at its own size. Formats that
// pack several channels into one 16-bit value fail the type test, as their bytes are not channels.
bool ID3DXStandardTextureImp::HasByteChannels() const {
  const MipRecord& level = mImage.mips[0][0];
  const bool powerOfTwo = IsPowerOfTwo(level.width) && IsPowerOfTwo(level.height);
  const bool byteType = mImage.glType == GL_UNSIGNED_BYTE || mImage.glType == GL_UNSIGNED_INT_8_8_8_8_REV;
  return byteType && !mImage.cube && mTarget == GL_TEXTURE_2D && level.present &&
         (powerOfTwo || IsNonPowerOf2TextureAvailable());
}

// Makes the lower levels from level 0, which must already have been sent, and returns the number
// of the last one accepted; 0 means that only the base is there.
int ID3DXStandardTextureImp::sendBoxLevels() {
  const MipRecord& base = mImage.mips[0][0];
  const int bpp = IDirect3DSurfaceImp::BppForFormat(mImage.format);
  const std::vector<BoxLevel> levels =
      MakeBoxLevels(mImage.Level(0, 0), uint32_t(base.width), uint32_t(base.height), base.pitch, uint32_t(bpp));
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int highest = 0;
  for (const BoxLevel& level : levels) {
    glTexImage2D(mTarget, highest + 1, GLint(mImage.glInternal), GLsizei(level.width), GLsizei(level.height), 0,
                 mImage.glFormat, mImage.glType, level.pixels.data());
    // Stops at the first failure, so the levels up to the returned number have no gap.
    if (getGLErrors("box level") != 0) break;
    ++highest;
  }
  return highest;
}

// For drivers that take only powers of two. Each side goes up to the next power and to at least
// 64, so 100 x 20 becomes 128 x 64. The image in memory keeps its size, so a later send computes
// the same dimensions and fits the storage made by the first.
void ID3DXStandardTextureImp::UploadRescaledToPowerOfTwo(MipRecord& level, bool initial) {
  const GLint w2 = GLint(std::max<uint32_t>(64, NextPowerOfTwo(uint32_t(level.width))));
  const GLint h2 = GLint(std::max<uint32_t>(64, NextPowerOfTwo(uint32_t(level.height))));
  getGLErrors("pre-UploadRescaledToPowerOfTwo");
  const int bpp = IDirect3DSurfaceImp::BppForFormat(mImage.format);
  std::vector<uint8_t> scaled(size_t(w2) * h2 * bpp);
  // gluScaleImage writes its result by the pack settings; without padding the rows fill exactly
  // the w2 * h2 * bpp bytes reserved.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (gluScaleImage(mImage.glFormat, level.width, level.height, mImage.glType, mImage.Level(0, 0), w2, h2,
                    mImage.glType, scaled.data()) != 0)
    THROW_OS_EXCEPT("Cannot rescale texture!");
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  if (initial)
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(mImage.glInternal), w2, h2, 0, mImage.glFormat, mImage.glType, scaled.data());
  else
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w2, h2, mImage.glFormat, mImage.glType, scaled.data());
  if (getGLErrors("UploadRescaledToPowerOfTwo") == 0) level.uploaded = true;
}

}  // namespace Halvik

namespace Windows {

namespace {
// No texture the device can make needs more bytes than this in its file.
constexpr long kMaxTextureFileBytes = 1L << 30;
}  // namespace

using Halvik::ID3DXStandardTextureImp;
using Halvik::ID3DXTextureImp;

// Decodes an image held in memory and hands out a texture. Standard exceptions end here as a
// failure code, and on each path that does not hand the texture out it is released.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colourKey,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY* palette, IDirect3DTexture9** out) {
  if (out) *out = nullptr;
  ID3DXTextureImp::SetupData setup;
  setup.width = width == D3DX_DEFAULT ? 0 : width;
  setup.height = height == D3DX_DEFAULT ? 0 : height;
  setup.mipLevels = mipLevels;
  setup.usage = usage;
  setup.format = format;
  setup.pool = pool;
  setup.filter = filter;
  setup.mipFilter = mipFilter;
  setup.colorKey = colourKey;
  setup.imageInfo = info;
  setup.palette = palette;
  auto* texture = new ID3DXStandardTextureImp();
  // A null device, or one of another class, falls back to the main device for the setup.
  auto* imp = dynamic_cast<Halvik::IDirect3DDeviceImp*>(device);
  try {
    texture->SetupFromMemory(imp ? imp : Halvik::gMainDevice, static_cast<const uint8_t*>(data), size, setup);
    if (info) texture->GetSourceImageInfo(info);
    // Only the information was wanted, or there is nowhere to put a texture: this is a success,
    // and `out` stays null.
    if (!device || mipLevels == ID3DXTextureImp::kImageInfoOnly || !out) {
      texture->Release();
      return 0;
    }
    // Where sending the pixels cannot fail, the device takes them at the texture's first use
    // (every binding sends a texture it does not hold yet): most textures read at start-up are
    // not drawn before the first game. Otherwise they go now, so that a failure reaches the caller.
    bool uploaded = true;
    if (Halvik::GetSharedContext() && !ID3DXTextureImp::IsNonPowerOf2TextureAvailable()) {
      // The send happens in the shared context, and the caller's context is made current again
      // whatever the result.
      Halvik::GLContext* previous = Halvik::GetCurrentContext();
      Halvik::EnsureCurrentContext(Halvik::GetSharedContext());
      uploaded = texture->CheckContext(Halvik::GetSharedContext(), true);
      Halvik::EnsureCurrentContext(previous);
    }
    if (!uploaded) {
      texture->Release();
      return kD3DFail;
    }
    *out = texture;
    return 0;
  } catch (const std::exception& e) {
    QLDX_Log(15, "Texture not created: %s", e.what());
    texture->Release();
    return kD3DFail;
  }
}

// Reads the whole file into memory and passes it on. The length is checked before anything is
// allocated, and the file is closed on each path before the function returns.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mipFilter, D3DCOLOR colourKey, D3DXIMAGE_INFO* info,
                                     PALETTEENTRY* palette, IDirect3DTexture9** out) {
  if (out) *out = nullptr;
  FILE* file = fopen_fixed(path, "rb");
  if (!file) {
    if (errno == EISDIR) QLDX_Log(15, "Texture file %s refused: a folder", path);
    return kD3DFail;
  }
  const long length = Halvik::filelength(file);
  if (length < 0 || length > kMaxTextureFileBytes) {
    QLDX_Log(15, "Texture file %s refused: %s", path, length < 0 ? "not a regular file" : "larger than 1 GiB");
    std::fclose(file);
    return kD3DFail;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(size_t(length));
  } catch (const std::bad_alloc&) {
    std::fclose(file);
    return kD3DFail;
  }
  // An empty file skips the read and goes on with zero bytes, leaving the verdict to the decoder.
  // A read that comes up short is a failure, so a truncated image is never decoded.
  const size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  if (read != bytes.size()) return kD3DFail;
  return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), width, height, mipLevels,
                                             usage, format, pool, filter, mipFilter, colourKey, info, palette, out);
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* path, IDirect3DTexture9** out) {
  // A level count of 0 does not ask for a single level, so lower levels may still be made when the
  // file has none.
  return D3DXCreateTextureFromFileExA(device, path, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, out);
}

HRESULT D3DXCreateVolumeTextureFromFileExA(IDirect3DDevice9*, const char*, UINT, UINT, UINT, UINT, DWORD,
                                           D3DFORMAT, D3DPOOL, DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO*,
                                           PALETTEENTRY*, IDirect3DVolumeTexture9**) {
  return 0;
}

}  // namespace Windows
