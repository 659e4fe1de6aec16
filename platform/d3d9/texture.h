#pragma once
// The base of every texture of the layer: the engine's IDirect3DTexture9 joined to an OpenGL
// texture object. A texture exists in an OpenGL context once it was uploaded there;
// whoever uses it in a context calls CheckContext(context, true), which uploads it the
// first time and afterwards only prepares it. The texture keeps the sampler state it last
// sent and compares the stage's state with it at every update, so only changes reach
// OpenGL. The first texture made runs the system checks that decide which extensions the
// texture code may use.
#include <epoxy/gl.h>

#include <cstdint>
#include <stdexcept>

#include "platform/d3d9/cardsettings.h"
#include "platform/d3d9/iunknownimp.h"

namespace Windows {
struct D3DXIMAGE_INFO {
  UINT Width, Height, Depth, MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  DWORD ImageFileFormat;
};
}  // namespace Windows

namespace Halvik {

class IDirect3DDeviceImp;
class IDirect3DSurfaceImp;

// Flags of the system checks (0 until granted).
extern GLenum gClientStorage;
extern GLenum glStoreHint;
extern GLenum gAutoMipmaps;
extern bool gTextureCompressionSupported;
extern bool gDXTSupported;
extern bool gFramebufferObjectsSupported;
// At the game's exit textures skip their OpenGL deletes.
extern bool gInGameExitHack;
// The cube-map answer of the Direct3D object's format check, and that it was given.
extern bool gSupportsCubeTextures;
extern bool gCubeTextureSupportChecked;

// Entry points resolved by the system checks; no-ops when the driver lacks them, so no
// setting can make the layer call a null function.
using TextureRangeFunction = void (*)(GLenum target, GLsizei length, const void* pointer);
extern TextureRangeFunction gTextureRange;
void SetClientStorage(bool on);

// The bounding box of the changed pixels of a level; a null rectangle stands for the whole
// level. Boxes are clamped to the level's size.
struct DirtyBox {
  bool empty = true;
  Windows::RECT box = {};
  void Add(const Windows::RECT* rect, uint32_t width, uint32_t height);
  void Add(const DirtyBox& other);
  void Clear() { *this = DirtyBox(); }
  bool Covers(uint32_t width, uint32_t height) const {
    return !empty && box.left == 0 && box.top == 0 && uint32_t(box.right) >= width && uint32_t(box.bottom) >= height;
  }
};

// Bytes of pixels sent to OpenGL as texture updates after the first upload (the update
// benchmark and tests read it).
extern uint64_t gTextureUpdateBytes;

// The sampler state of a stage.
struct DXGLTextureState {
  uint32_t magFilter, minFilter, mipFilter;
  float lodBias;
  uint32_t addressU, addressV;
  DXGLTextureState() { clear(); }
  void clear();
};

class BasicTexture {
 public:
  virtual ~BasicTexture();
  // Uploads into the context; the base cannot.
  virtual void Upload(void* context) { (void)context; throw std::logic_error("upload() Not supported"); }
  virtual void PrepareForUse(void* context) { (void)context; }
  // True when the texture exists in the context (uploading it there first when asked).
  bool CheckContext(void* context, bool upload);
  void MakeName();
  GLuint Name() const { return mName; }
  GLenum Target() const { return mTarget; }
  void UpdateGLTextureMatrix();
  void UpdateGLTextureMatrix(const float* matrix);

 protected:
  GLuint mName = 0;
  GLenum mTarget = GL_TEXTURE_2D;
  float mScaleS = 1, mScaleT = 1;
  ContextRegister mContexts;
};

class ID3DXTextureImp : public TResourceCalls<Windows::IDirect3DTexture9>, public BasicTexture, public IUnknownImp {
 public:
  struct SetupData {
    uint32_t width = 0, height = 0, mipLevels = 0, usage = 0;
    Windows::D3DFORMAT format = 0;
    Windows::D3DPOOL pool = 0;
    uint32_t filter = 0, mipFilter = 0;
    Windows::D3DCOLOR colorKey = 0;
    Windows::D3DXIMAGE_INFO* imageInfo = nullptr;
    void* palette = nullptr;
  };
  static constexpr uint32_t kImageInfoOnly = 0xFFFFFFFE;  // mip levels asking for the info only

  ID3DXTextureImp();
  ~ID3DXTextureImp() override;

  // IUnknown
  Windows::HRESULT QueryInterface(Windows::REFIID iid, void** out) override;
  Windows::ULONG AddRef() override { return IUnknownImp::AddRef(); }
  Windows::ULONG Release() override { return IUnknownImp::Release(); }
  // IDirect3DBaseTexture9
  Windows::DWORD SetLOD(Windows::DWORD) override { return 0; }
  Windows::DWORD GetLOD() override { return 0; }
  Windows::DWORD GetLevelCount() override { return 1; }
  Windows::HRESULT SetAutoGenFilterType(Windows::DWORD) override { return 0; }
  Windows::DWORD GetAutoGenFilterType() override { return 0; }
  void GenerateMipSubLevels() override {}
  // IDirect3DTexture9
  Windows::HRESULT GetLevelDesc(Windows::UINT level, Windows::D3DSURFACE_DESC* out) override;
  Windows::HRESULT GetSurfaceLevel(Windows::UINT level, Windows::IDirect3DSurface9** out) override;
  Windows::HRESULT LockRect(Windows::UINT level, Windows::D3DLOCKED_RECT* out, const Windows::RECT* rect,
                            Windows::DWORD flags) override;
  Windows::HRESULT UnlockRect(Windows::UINT level) override;
  Windows::HRESULT AddDirtyRect(const Windows::RECT* rect) override;

  virtual Windows::HRESULT GetSourceImageInfo(Windows::D3DXIMAGE_INFO* out);
  virtual bool IsRenderTexture() const { return false; }
  // The level-0 pixels as ARGB or DXT blocks; the base has none.
  virtual bool GetTextureDataARGB(void* out, bool* flag);
  virtual bool GetTextureDataDXT(void* out, bool* flag);
  // Level 0 as 32-bit rows into a buffer of exactly width x height pixels.
  virtual bool GetTextureDataARGB(void* out, uint32_t width, uint32_t height, bool* flag) {
    (void)out, (void)width, (void)height;
    return GetTextureDataARGB(nullptr, flag);
  }
  // Sends the stage's sampler state where it differs from what was last sent.
  virtual void Update(const DXGLTextureState& state, int stage, bool full);

  // Keeps the device; throws without one.
  void Setup(IDirect3DDeviceImp* device, SetupData& data);
  // Called before a lock of the level-0 surface that is not read-only (rect null: all of it).
  virtual void SurfaceWillBeWritten(bool discard, const Windows::RECT* rect) { (void)discard, (void)rect; }
  // Called when the caller's lock of the level-0 surface ends (the surface's unlock).
  virtual void SurfaceUnlocked() {}
  // The pixel memory of level 0, when the texture keeps one (with its row pitch).
  virtual uint8_t* Pixels(int* pitch) { (void)pitch; return nullptr; }
  // Changed pixels of unknown extent: the whole texture goes to OpenGL at the next use.
  void MarkModified() {
    mModified = true;
    mAllDirty = true;
  }

  static uint32_t CalcPowerTwoSize(long n);
  static bool IsNonPowerOf2TextureAvailable();
  static GLint d3d2glTexAddress(uint32_t mode, GLenum target);
  // Once per process: the extension checks.
  static void SetupSystemChecks();

  const Windows::D3DSURFACE_DESC& Desc() const { return mDesc; }

 protected:
  void SelectUnit(int stage);

  IDirect3DDeviceImp* mDevice = nullptr;
  Windows::D3DSURFACE_DESC mDesc = {};
  IDirect3DSurfaceImp* mSurface = nullptr;
  bool mDoubleBuffered = false, mHasMipLevels = false, mCompressed = false;
  DXGLTextureState mSent;
  bool mUnitSelected = false;
  // Set when the whole texture must be sent; while clear, the changed part of level 0 is
  // kept in mDirty and only that part is sent.
  bool mAllDirty = true;
  DirtyBox mDirty;
  bool mModified = false;
};

}  // namespace Halvik
