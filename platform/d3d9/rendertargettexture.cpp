/*
 * Makes an OpenGL texture together with the framebuffer that draws into it, and switches the pair
 * between being drawn into and being sampled. SetupNewRenderTo settles the size and makes the
 * framebuffer name in the shared context; Upload gives the texture its storage and clears it
 * through that framebuffer. PrepareForRenderTo then binds and attaches, and PrepareForUse hands
 * drawing back to the window. Each of these relies on mDesc holding the enlarged size and not the
 * one asked for.
 */
#include "platform/d3d9/rendertargettexture.h"

#include "platform/d3d9/device.h"
#include "platform/d3d9/glcontext.h"
#include "platform/d3d9/surface.h"
#include "platform/d3dximage/osexcept.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace Halvik {

using namespace Windows;

namespace {

GLuint BoundFramebuffer() {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  return GLuint(bound);
}

}  // namespace

ID3DXRenderTextureImp::ID3DXRenderTextureImp() { SetupSystemChecks(); }

ID3DXRenderTextureImp::~ID3DXRenderTextureImp() { CleanupRenderTexture(); }

void ID3DXRenderTextureImp::SetupNewRenderTo(IDirect3DDeviceImp* device, SetupData& data) {
  Setup(device, data);
  mDesc.Width = data.width;
  mDesc.Height = data.height;
  mDesc.Format = data.format;
  mDesc.Usage = data.usage;
  mDesc.Pool = data.pool;
  CreateRenderTexture(data);
}

void ID3DXRenderTextureImp::CreateRenderTexture(SetupData& data) {
  // Only the framebuffer-object path exists; without it nothing can be drawn into a texture.
  if (!gFramebufferObjectsSupported || !GetSharedContext()) THROW_OS_EXCEPT("Cannot create pixel buffer!");
  uint32_t width = CalcPowerTwoSize(long(data.width)), height = CalcPowerTwoSize(long(data.height));
  // The minimum is applied to each side alone: a computed 8 x 256 becomes 16 x 256.
  if (width < 16 || height < 16) {
    QLDX_Log(5,
             "Tried to make render texture sized %u x %u, using FBOs. This currently (07-2008) won't work on some "
             "cards, so resized it to minimum size of 16",
             width, height);
    if (width < 16) width = 16;
    if (height < 16) height = 16;
  }
  if (!FitsLargestTexture(width, height)) THROW_OS_EXCEPT("render texture larger than the driver's largest texture");
  // The real size replaces the requested one, because storage, viewport and pixel transfers all
  // take their extent from mDesc.
  mDesc.Width = width;
  mDesc.Height = height;
  mDrawingContext = GetSharedContext();
  {
    SharedContextScope shared;
    // Upload clears through this framebuffer, so its name has to exist before the texture is first
    // sent.
    glGenFramebuffers(1, &mFramebuffer);
    CheckContext(mDrawingContext, true);
  }
  // A surface handed out earlier does not know the drawing context yet; the reference taken here
  // is only for telling it.
  IDirect3DSurface9* surface = nullptr;
  if (GetSurfaceLevel(0, &surface) == 0) {
    static_cast<IDirect3DSurfaceImp*>(surface)->SetContext(mDrawingContext);
    surface->Release();
  }
  getGLErrors("CreateRenderTexture");
}

HRESULT ID3DXRenderTextureImp::GetSurfaceLevel(UINT level, IDirect3DSurface9** out) {
  if (level != 0) return kD3DFail;
  // Read before the base call, since afterwards mSurface is set either way and a new surface could
  // not be told from an old one.
  const bool made = mSurface == nullptr;
  const HRESULT result = ID3DXTextureImp::GetSurfaceLevel(level, out);
  if (result == 0 && made && mDrawingContext) mSurface->SetContext(mDrawingContext);
  return result;
}

void ID3DXRenderTextureImp::Upload(void*) {
  MakeName();
  glBindTexture(mTarget, mName);
  const GLuint previous = BoundFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  // There is only level 0. OpenGL's default minifying filter expects mip levels and would leave
  // the texture incomplete.
  glTexParameteri(mTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(mTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(mTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(mTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(mTarget, 0, GL_RGBA, GLsizei(mDesc.Width), GLsizei(mDesc.Height), 0, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  // The texture starts black and clear: cleared through its framebuffer where it can be, which
  // spares filling and copying a buffer of zeros as large as the texture.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, mTarget, mName, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    // glClear obeys the scissor box and the colour mask, so both are opened for the clear. They
    // and the clear colour are put back afterwards, because an upload can happen between two
    // draws.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLfloat colour[4] = {};
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
  } else {
    std::vector<uint8_t> const zeros(size_t(mDesc.Width) * mDesc.Height * 4, 0);
    glTexSubImage2D(mTarget, 0, 0, 0, GLsizei(mDesc.Width), GLsizei(mDesc.Height), GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, zeros.data());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
}

// The texture is unbound first, because sampling a texture while drawing into it gives undefined
// results. The viewport is set to the whole texture and the previous one is not kept here.
void ID3DXRenderTextureImp::PrepareForRenderTo() {
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  glBindTexture(mTarget, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, mTarget, mName, 0);
  glViewport(0, 0, GLsizei(mDesc.Width), GLsizei(mDesc.Height));
  mRendered = true;
}

void ID3DXRenderTextureImp::PrepareForUse(void*) {
  // When some other framebuffer is bound, another target has already taken over and must stay
  // bound. Otherwise drawing returns to the window's back buffer, or to framebuffer 0 when there
  // is no window.
  if (mFramebuffer && BoundFramebuffer() == mFramebuffer) {
    TGameWindow const* window = getGameWindowWrapper();
    glBindFramebuffer(GL_FRAMEBUFFER, window ? window->BackBufferFramebuffer() : 0);
    glBindTexture(mTarget, mName);
  }
  mRendered = false;
}

bool ID3DXRenderTextureImp::GetTextureDataARGB(void* out, bool* flag) {
  if (!out) {
    if (flag) *flag = false;
    return false;
  }
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glFinish();
  glBindTexture(mTarget, mName);
  // A BGRA row is a multiple of four bytes, so this alignment adds no padding: 16 pixels take
  // exactly 64 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(mTarget, 0, GL_BGRA, GL_UNSIGNED_BYTE, out);
  glBindTexture(mTarget, GLuint(previous));
  if (flag) *flag = true;
  return true;
}

// Replaces the whole of level 0, so the pixels must cover the enlarged size at four bytes each.
void ID3DXRenderTextureImp::ModifyRenderTexture(const void* pixels) {
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, mName);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(mDesc.Width), GLsizei(mDesc.Height), GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  glBindTexture(GL_TEXTURE_2D, GLuint(previous));
}

void ID3DXRenderTextureImp::CleanupRenderTexture() {
  if (mFramebuffer && !gInGameExitHack && GetSharedContext()) {
    SharedContextScope shared;
    glDeleteFramebuffers(1, &mFramebuffer);
  }
  // Zeroed even when the name could not be deleted, so that the destructor does nothing after an
  // explicit cleanup.
  mFramebuffer = 0;
}

}  // namespace Halvik
