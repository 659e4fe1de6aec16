/*
 * Carries a texture from its Direct3D description to its OpenGL object. CheckContext uploads it
 * the first time a context asks and records that context, so that the destructor can later delete
 * the name there. Update then translates a stage's sampler state into OpenGL parameters, sending
 * just the values that differ from those in mSent. The level-0 surface is made on demand and
 * shared by the lock calls, while the dirty boxes gather changed areas. Setup runs the
 * process-wide extension checks, whose global flags steer the other code.
 */
#include "platform/d3d9/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d9/device.h"
#include "platform/d3d9/lighting.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3d9/surface.h"
#include "platform/win32/debug.h"

namespace Halvik {

using namespace Windows;

GLenum gClientStorage = 0;
GLenum glStoreHint = 0;
GLenum gAutoMipmaps = 0;
bool gTextureCompressionSupported = false;
bool gDXTSupported = false;
bool gFramebufferObjectsSupported = false;
bool gInGameExitHack = false;
uint64_t gTextureUpdateBytes = 0;

namespace {

// The default target of gTextureRange, so callers can call through the pointer without testing it
// for null.
void NoTextureRange(GLenum, GLsizei, const void*) {}
void DriverTextureRange(GLenum target, GLsizei length, const void* pointer) {
  glTextureRangeAPPLE(target, length, const_cast<void*>(pointer));
}

bool gClientStorageEntry = false;  // the driver takes GL_UNPACK_CLIENT_STORAGE_APPLE
GLuint gNextName = 1;
bool gSystemChecked = false;

constexpr GLenum kUnpackClientStorage = 0x85B2;
constexpr GLenum kTextureStorageHint = 0x85BC;

}  // namespace

TextureRangeFunction gTextureRange = NoTextureRange;

void SetClientStorage(bool on) {
  // Both tests are needed: the first says the card settings grant the extension, the second that
  // the driver accepts this glPixelStorei value.
  if (gClientStorage && gClientStorageEntry) glPixelStorei(kUnpackClientStorage, on ? 1 : 0);
}

// Clamps the rectangle to the level before joining it to the box, so a rectangle wholly outside
// adds nothing. The result is one bounding box: adding (0,0,4,4) and then (10,10,12,12) gives
// (0,0,12,12), which also takes in unchanged pixels between them.
void DirtyBox::Add(const RECT* rect, uint32_t width, uint32_t height) {
  RECT r = rect ? *rect : RECT{0, 0, LONG(width), LONG(height)};
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, LONG(width));
  r.bottom = std::min<LONG>(r.bottom, LONG(height));
  if (r.left >= r.right || r.top >= r.bottom) return;
  // The first rectangle replaces the box; joining it to the zeros of an empty box would stretch it
  // to the corner (0,0).
  if (empty) {
    box = r;
    empty = false;
    return;
  }
  box.left = std::min(box.left, r.left);
  box.top = std::min(box.top, r.top);
  box.right = std::max(box.right, r.right);
  box.bottom = std::max(box.bottom, r.bottom);
}

void DirtyBox::Add(const DirtyBox& other) {
  if (other.empty) return;
  // As above, an empty box has no meaningful corners and takes over the other one whole.
  if (empty) {
    *this = other;
    return;
  }
  box.left = std::min(box.left, other.box.left);
  box.top = std::min(box.top, other.box.top);
  box.right = std::max(box.right, other.box.right);
  box.bottom = std::max(box.bottom, other.box.bottom);
}

void DXGLTextureState::clear() {
  magFilter = minFilter = D3DTEXF_POINT;
  mipFilter = D3DTEXF_NONE;
  lodBias = 0;
  addressU = addressV = D3DTADDRESS_WRAP;
}

// Deletes the name in the contexts where an upload was recorded, making each current in turn and
// then restoring the one that was current before. At the game's exit, or when no name was given,
// nothing is touched.
BasicTexture::~BasicTexture() {
  if (gInGameExitHack || !mName) return;
  GLContext* previous = GetCurrentContext();
  mContexts.ForEach([&](const void* context) {
    SetCurrentContext(static_cast<GLContext*>(const_cast<void*>(context)));
    // The delete needs a current context, and making one current may have failed.
    if (SDL_GL_GetCurrentContext()) glDeleteTextures(1, &mName);
  });
  mName = 0;
  SetCurrentContext(previous);
}

// A known context just gets PrepareForUse; an unknown one gets an upload if the caller allows it.
// Exceptions from Upload, including the base class's refusal, end here as a logged false.
bool BasicTexture::CheckContext(void* context, bool upload) {
  if (mContexts.IsKnown(context)) {
    PrepareForUse(context);
    return true;
  }
  if (!upload) return false;
  try {
    Upload(context);
  } catch (const std::exception& e) {
    QLDX_Log(15, "Texture upload failed: %s", e.what());
    return false;
  }
  // Recorded after the upload succeeded, so a failed upload is tried again at the next call.
  mContexts.Put(context, -1);
  return true;
}

void BasicTexture::MakeName() {
  // Names come from a process-wide counter instead of glGenTextures, so one number serves the
  // texture in every context. Counting starts at 1 because 0 means no name yet.
  if (!mName) mName = gNextName++;
}

// Loads the texture's scale into the matrix of the active unit, so the caller must select the unit
// first. With mScaleS at 0.75, coordinate 1 lands at 0.75. The matrix mode is left at
// GL_MODELVIEW.
void BasicTexture::UpdateGLTextureMatrix() {
  const float scale[16] = {mScaleS, 0, 0, 0, 0, mScaleT, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(scale);
  glMatrixMode(GL_MODELVIEW);
  QuickErrorCheck("UpdateGLTextureMatrix");
}

void BasicTexture::UpdateGLTextureMatrix(const float* matrix) {
  const float scale[16] = {mScaleS, 0, 0, 0, 0, mScaleT, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(matrix);
  // OpenGL multiplies on the right, so a coordinate is scaled first and then goes through the
  // caller's matrix.
  glMultMatrixf(scale);
  glMatrixMode(GL_MODELVIEW);
  QuickErrorCheck("UpdateGLTextureMatrix(customMatrix)");
}

ID3DXTextureImp::ID3DXTextureImp() {
  mDesc.Format = D3DFMT_A8R8G8B8;
  mDesc.Width = mDesc.Height = 128;
  // Values no real sampler state is expected to hold, so the first Update finds differences and
  // sends its state.
  mSent.magFilter = mSent.minFilter = mSent.mipFilter = 0x7FFFFFFF;
  mSent.addressU = mSent.addressV = 0x7FFFFFFF;
  mSent.lodBias = -100000.0f;
}

ID3DXTextureImp::~ID3DXTextureImp() {
  if (mSurface) {
    // A caller may still hold a reference to the surface; cutting its link first keeps it from
    // reaching a destroyed texture.
    mSurface->SetTexture(nullptr);
    mSurface->Release();
  }
}

HRESULT ID3DXTextureImp::QueryInterface(REFIID, void** out) {
  // Every caller asks for the base texture interface.
  if (out) {
    AddRef();
    *out = static_cast<IDirect3DBaseTexture9*>(this);
  }
  return 0;
}

// The device is kept as a plain pointer, without a reference. The first texture set up in the
// process also triggers the extension checks.
void ID3DXTextureImp::Setup(IDirect3DDeviceImp* device, SetupData&) {
  if (!device) throw std::runtime_error("texture without a device");
  mDevice = device;
  SetupSystemChecks();
}

HRESULT ID3DXTextureImp::GetLevelDesc(UINT level, D3DSURFACE_DESC* out) {
  *out = {};
  if (level != 0) return kD3DFail;
  *out = mDesc;
  return 0;
}

// The surface is created at the first request and reused afterwards. The texture keeps its own
// reference until its destructor, and the AddRef is the caller's, who must release it.
HRESULT ID3DXTextureImp::GetSurfaceLevel(UINT level, IDirect3DSurface9** out) {
  if (level != 0) return kD3DFail;
  if (!mSurface) {
    mSurface = new IDirect3DSurfaceImp(IsRenderTexture() ? IDirect3DSurfaceImp::kRenderTextureLevel
                                                         : IDirect3DSurfaceImp::kTextureLevel);
    mSurface->Desc() = mDesc;
    mSurface->SetTexture(this);
  }
  mSurface->AddRef();
  *out = mSurface;
  return 0;
}

HRESULT ID3DXTextureImp::LockRect(UINT level, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) {
  IDirect3DSurface9* surface = nullptr;
  const HRESULT result = GetSurfaceLevel(level, &surface);
  if (result != 0) return result;
  const HRESULT locked = surface->LockRect(out, rect, flags);
  // Dropping this reference does not end the lock: the texture's own reference keeps the surface
  // alive until UnlockRect finds the same object again.
  surface->Release();
  return locked;
}

HRESULT ID3DXTextureImp::UnlockRect(UINT level) {
  IDirect3DSurface9* surface = nullptr;
  const HRESULT result = GetSurfaceLevel(level, &surface);
  if (result != 0) return result;
  const HRESULT unlocked = surface->UnlockRect();
  surface->Release();
  return unlocked;
}

HRESULT ID3DXTextureImp::AddDirtyRect(const RECT* rect) {
  // Null stands for the whole texture. Once that is marked, smaller rectangles add nothing and the
  // box is left alone.
  if (!rect)
    mAllDirty = true;
  else if (!mAllDirty)
    mDirty.Add(rect, mDesc.Width, mDesc.Height);
  return 0;
}

HRESULT ID3DXTextureImp::GetSourceImageInfo(D3DXIMAGE_INFO* out) {
  *out = {mDesc.Width, mDesc.Height, 1, 0, mDesc.Format, D3DRTYPE_TEXTURE, 0};
  return 0;
}

bool ID3DXTextureImp::GetTextureDataARGB(void*, bool* flag) {
  if (flag) *flag = false;
  return false;
}

bool ID3DXTextureImp::GetTextureDataDXT(void*, bool* flag) {
  if (flag) *flag = false;
  return false;
}

// Rounds up to a power of two: 100 gives 128, 64 stays 64, and zero or a negative gives 0.
uint32_t ID3DXTextureImp::CalcPowerTwoSize(long n) {
  if (n <= 0) return 0;
  uint32_t size = 1;
  while (long(size) < n) size <<= 1;
  return size;
}

bool ID3DXTextureImp::IsNonPowerOf2TextureAvailable() {
  return CardSettings::me()->get("GL_ARB_texture_non_power_of_two");
}

namespace {

// The card settings hang on the device's render target, so the answer is null while there is no
// device or no target.
CardSettings* DeviceSettings(IDirect3DDeviceImp* device) {
  if (!device) return nullptr;
  IDirect3DSurfaceImp* target = device->RenderTargetSurface();
  return target ? target->settings() : nullptr;
}

}  // namespace

GLint ID3DXTextureImp::d3d2glTexAddress(uint32_t mode, GLenum target) {
  // Rectangle textures do not support repeating, so the requested mode is ignored for them.
  if (target == GL_TEXTURE_RECTANGLE_ARB) return GL_CLAMP_TO_EDGE;
  switch (mode) {
    case D3DTADDRESS_WRAP:
      return GL_REPEAT;
    case D3DTADDRESS_MIRROR: {
      CardSettings* settings = gMainDevice ? DeviceSettings(gMainDevice) : nullptr;
      // Without the extension or without settings, mirroring falls back to plain repeating.
      return settings && settings->checkExtension("GL_ARB_texture_mirrored_repeat")
                 ? GL_MIRRORED_REPEAT
                 : GL_REPEAT;
    }
    default:
      return GL_CLAMP_TO_EDGE;
  }
}

void ID3DXTextureImp::SelectUnit(int stage) {
  // The flag limits an Update to one unit switch however many groups changed, and to none when
  // nothing did.
  if (mUnitSelected) return;
  glActiveTexture(GL_TEXTURE0 + stage);
  mUnitSelected = true;
}

// The parameters go to whatever texture is bound to the stage's unit, so this texture must already
// be bound there. With full set, the values are sent without regard to mSent.
void ID3DXTextureImp::Update(const DXGLTextureState& state, int stage, bool full) {
  mUnitSelected = false;
  if (full || state.magFilter != mSent.magFilter) {
    SelectUnit(stage);
    glTexParameteri(mTarget, GL_TEXTURE_MAG_FILTER,
                    state.magFilter == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
    mSent.magFilter = state.magFilter;
  }
  if (full || state.minFilter != mSent.minFilter || state.mipFilter != mSent.mipFilter) {
    SelectUnit(stage);
    // A mipmap filter on a texture without mip levels would leave it incomplete, so mips becomes
    // true just when levels were supplied or OpenGL generates them. Rectangle textures cannot have
    // any.
    bool mips = false;
    if (mTarget != GL_TEXTURE_RECTANGLE_ARB) {
      if (mHasMipLevels) {
        mips = true;
      } else if (!mCompressed && gAutoMipmaps) {
        GLint generate = 0;
        glGetTexParameteriv(mTarget, GL_GENERATE_MIPMAP, &generate);
        mips = generate == 1;
      }
    }
    const uint32_t mipMode = mips ? state.mipFilter : D3DTEXF_NONE;
    // An unset minification filter borrows the magnification filter. For example, linear
    // minification with point mip filtering gives GL_LINEAR_MIPMAP_NEAREST, but GL_LINEAR when
    // there are no mips.
    const uint32_t base = state.minFilter == D3DTEXF_NONE ? state.magFilter : state.minFilter;
    const bool point = base == D3DTEXF_POINT;
    GLint filter;
    switch (mipMode) {
      case D3DTEXF_NONE: filter = point ? GL_NEAREST : GL_LINEAR; break;
      case D3DTEXF_POINT: filter = point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST; break;
      case D3DTEXF_LINEAR: filter = point ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR; break;
      default: filter = GL_LINEAR_MIPMAP_LINEAR; break;
    }
    glTexParameteri(mTarget, GL_TEXTURE_MIN_FILTER, filter);
    mSent.minFilter = state.minFilter;
    mSent.mipFilter = state.mipFilter;
  }
  if (full || !(state.lodBias == mSent.lodBias)) {
    SelectUnit(stage);
    CardSettings* settings = DeviceSettings(mDevice);
    if (settings && settings->checkExtension("GL_EXT_texture_lod_bias"))
      glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, state.lodBias);
    // Stored even when the extension is missing, so the check is not repeated at each update.
    mSent.lodBias = state.lodBias;
  }
  if (full || state.addressU != mSent.addressU || state.addressV != mSent.addressV) {
    SelectUnit(stage);
    glTexParameteri(mTarget, GL_TEXTURE_WRAP_S, d3d2glTexAddress(state.addressU, mTarget));
    glTexParameteri(mTarget, GL_TEXTURE_WRAP_T, d3d2glTexAddress(state.addressV, mTarget));
    mSent.addressU = state.addressU;
    mSent.addressV = state.addressV;
  }
  if (mUnitSelected) {
    // Unit 0 is the resting state that the stage code also returns to.
    glActiveTexture(GL_TEXTURE0);
    mUnitSelected = false;
    QuickErrorCheck("ID3DXTextureImp::doneForStage");
  }
}

// Turns card settings into the global flags, once per process. The preference ExtraRenderStuff at
// 0 leaves them as they were initialised.
void ID3DXTextureImp::SetupSystemChecks() {
  if (gSystemChecked) return;
  gSystemChecked = true;
  int extra = 1;
  Prefs::me().get("debug", "ExtraRenderStuff", &extra, 1, true);
  if (extra == 0) return;
  CardSettings* card = CardSettings::me();
  auto grant = [&](const char* name) {
    if (!card->get(name)) return false;
    QLDX_Log(5, "Supported extension: %s", name);
    return true;
  };
  // Asking epoxy about an extension needs a current context. Without one, the flags can still be
  // granted, but the driver entry points stay off for the rest of the process, as the checks do
  // not run again.
  const bool haveContext = SDL_GL_GetCurrentContext() != nullptr;
  if (grant("GL_APPLE_client_storage")) {
    gClientStorage = kUnpackClientStorage;
    gClientStorageEntry = haveContext && epoxy_has_gl_extension("GL_APPLE_client_storage");
  }
  if (grant("GL_APPLE_texture_range")) {
    glStoreHint = kTextureStorageHint;
    if (haveContext && epoxy_has_gl_extension("GL_APPLE_texture_range"))
      gTextureRange = DriverTextureRange;
  }
  if (grant("GL_SGIS_generate_mipmap")) gAutoMipmaps = GL_GENERATE_MIPMAP;
  // Mipmap generation belongs to core OpenGL from 1.4, so it is granted there even when the
  // extension is not listed.
  if (openGLVersion >= 1.4f) {
    gAutoMipmaps = GL_GENERATE_MIPMAP;
    QLDX_Log(5, "Supported extension: GL_GENERATE_MIPMAP");
  }
  if (grant("GL_ARB_texture_compression")) gTextureCompressionSupported = true;
  if (grant("GL_EXT_texture_compression_s3tc")) gDXTSupported = true;
  if (grant("GL_EXT_framebuffer_object")) gFramebufferObjectsSupported = true;
  if (grant("GL_ARB_vertex_program"))
    gSecondaryColorSupported = true;
  else if (grant("GL_EXT_secondary_color"))
    gSecondaryColorSupported = true;
}

}  // namespace Halvik
