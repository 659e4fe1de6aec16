#pragma once
// The texture the device makes for render-target usage: an OpenGL texture drawn into through
// a framebuffer object. Its sides are powers of two of at least 16 (smaller framebuffer
// attachments fail on some drivers). The device binds the framebuffer when the texture's
// level-0 surface becomes the render target (PrepareForRenderTo); a use of the texture binds
// framebuffer 0 again when the texture's own framebuffer is still bound. Locking the surface
// reads the pixels back (rows bottom first); unlocking sends them to OpenGL.
#include <cstdint>
#include <vector>

#include "platform/d3d9/texture.h"

namespace Halvik {

struct GLContext;

class ID3DXRenderTextureImp : public ID3DXTextureImp {
 public:
  ID3DXRenderTextureImp();
  ~ID3DXRenderTextureImp() override;

  // Setup, then CreateRenderTexture (throws osExcept when it cannot be made).
  void SetupNewRenderTo(IDirect3DDeviceImp* device, SetupData& data);
  virtual void CreateRenderTexture(SetupData& data);
  virtual void PrepareForRenderTo();

  Windows::HRESULT GetSurfaceLevel(Windows::UINT level, Windows::IDirect3DSurface9** out) override;
  bool IsRenderTexture() const override { return true; }
  void Upload(void* context) override;
  void PrepareForUse(void* context) override;
  // Level 0 as BGRA rows of width x 4 bytes into a buffer of width x height pixels.
  bool GetTextureDataARGB(void* out, bool* flag) override;
  void ModifyRenderTexture(const void* pixels);
  void CleanupRenderTexture();

  GLuint Framebuffer() const { return mFramebuffer; }
  GLContext* DrawingContext() const { return mDrawingContext; }
  bool Rendered() const { return mRendered; }

 private:
  GLuint mFramebuffer = 0;
  GLContext* mDrawingContext = nullptr;
  bool mRendered = false;
};

}  // namespace Halvik
