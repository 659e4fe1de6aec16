/*
 * Compiles program texts and selects the resulting programs on the device. A vertex program keeps
 * its text, because SetVertexShader may have to load it again under another name for the current
 * render target; a pixel program keeps only its name. The device remembers the selected vertex
 * shader, which lets the temporary switch-off at the end restore it. The device's methods make its
 * context current before they touch programs, except for that temporary pair.
 */
#include "platform/d3d9/shaderprograms.h"

#include <epoxy/gl.h>

#include <cstring>

#include "platform/d3d9/cardsettings.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/surface.h"
#include "platform/d3dximage/osexcept.h"
#include "platform/win32/debug.h"

namespace Halvik {

using namespace Windows;

bool gl_HasFragment = false;
// The effect found by StartTemporaryNoVertexPrograms, kept for the matching
// CleanTemporaryNoVertexPrograms. There is one slot, so a second start overwrites the first.
ID3DXEffectImp* CGEffectInControl = nullptr;
// Both hooks may be null; without them the plain vertex-program switch is used instead.
void (*gPauseEffect)(ID3DXEffectImp* effect) = nullptr;
void (*gResumeEffect)(ID3DXEffectImp* effect) = nullptr;

uint32_t LoadARBProgram(uint32_t target, const char* text, const char* label) {
  glProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(std::strlen(text)), text);
  uint32_t error = getGLErrors(label);
  // The error poll lets "invalid operation" pass, which is how a text that does not compile
  // is reported: the driver's error position tells.
  GLint position = -1;
  glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
  if (position != -1) {
    const GLubyte* message = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
    QLDX_Log(15, "%s: program error at %d: %s", label, position,
             message ? reinterpret_cast<const char*>(message) : "");
    if (error == 0) error = GL_INVALID_OPERATION;
  }
  return error;
}

// Copies the text, terminator included, since the caller's memory is not kept. The enable state is
// put back before a failure is thrown, and a failed program leaves mProgram at 0.
void DXVertexShaderImp::loadProgramFromString(const char* text) {
  mText.reset();
  if (!text) THROW_OS_EXCEPT("no program");
  const size_t length = std::strlen(text);
  mText.reset(new (std::nothrow) char[length + 1]);
  if (!mText) THROW_OS_EXCEPT("dup program fail");
  std::memcpy(mText.get(), text, length + 1);
  QuickErrorCheck("pre-glProgramStringARB");
  const bool wasEnabled = glIsEnabled(GL_VERTEX_PROGRAM_ARB);
  glEnable(GL_VERTEX_PROGRAM_ARB);
  GLuint name = 0;
  glGenProgramsARB(1, &name);
  mProgram = name;
  glBindProgramARB(GL_VERTEX_PROGRAM_ARB, name);
  const uint32_t error = LoadARBProgram(GL_VERTEX_PROGRAM_ARB, mText.get(), "glProgramStringARB");
  if (!wasEnabled) glDisable(GL_VERTEX_PROGRAM_ARB);
  if (error) {
    mProgram = 0;
    THROW_OS_EXCEPT_CODE("program compile fail", error);
  }
  // The spaces on both sides count: the word at the very start of the text or directly before a
  // line break does not match.
  if (std::strstr(mText.get(), " DISABLED ")) mDisabled = true;
}

// The function pointer is read as zero-terminated text. A standard exception stops here and
// becomes a failure code with a null result.
HRESULT IDirect3DDeviceImp::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** out) {
  auto* shader = new DXVertexShaderImp();
  try {
    EnsureCurrentContext(mContext);
    shader->loadProgramFromString(reinterpret_cast<const char*>(function));
    *out = shader;
    return 0;
  } catch (const std::exception&) {
    QLDX_Log(15, "Exception caught in IDirect3DDeviceImp::CreateVertexShader()");
    shader->Release();
    *out = nullptr;
    return kD3DFail;
  }
}

HRESULT IDirect3DDeviceImp::SetVertexShader(IDirect3DVertexShader9* shader) {
  EnsureCurrentContext(mContext);
  if (!shader) {
    mVertexShader = nullptr;
    if (SDL_GL_GetCurrentContext()) glDisable(GL_VERTEX_PROGRAM_ARB);
    return 0;
  }
  auto* imp = static_cast<DXVertexShaderImp*>(shader);
  // The same shader has a different name in each render target: program 3 with an offset of 1000
  // is bound as 1003. Without a render target the offset is 0 and the program compiled at creation
  // is used.
  const int offset = mRenderTarget ? mRenderTarget->VertexProgramOffset() : 0;
  const GLuint name = GLuint(int(imp->ProgramName()) + offset);
  // First use in this target: the text is loaded under the shifted name and the target notes it,
  // so later selections only bind.
  if (mRenderTarget && !mRenderTarget->isVertexProgramKnown(int(name))) {
    glEnable(GL_VERTEX_PROGRAM_ARB);
    glBindProgramARB(GL_VERTEX_PROGRAM_ARB, name);
    if (imp->Text()) LoadARBProgram(GL_VERTEX_PROGRAM_ARB, imp->Text(), "glProgramStringARB");
    mRenderTarget->setVertexProgramKnown(int(name), true);
  }
  if (imp->Disabled()) {
    glDisable(GL_VERTEX_PROGRAM_ARB);
  } else {
    glEnable(GL_VERTEX_PROGRAM_ARB);
    glBindProgramARB(GL_VERTEX_PROGRAM_ARB, name);
  }
  // A disabled shader is remembered too, so selecting it again after a temporary switch-off gives
  // the same result.
  mVertexShader = shader;
  return 0;
}

HRESULT IDirect3DDeviceImp::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** out) {
  if (!function) return kD3DFail;
  // Checked before any fragment-program call, because those entry points exist only with the
  // extension.
  if (!CardSettings::me()->get("GL_ARB_fragment_program")) return kD3DFail;
  EnsureCurrentContext(mContext);
  gl_HasFragment = true;
  GLuint name = 0;
  glGenProgramsARB(1, &name);
  glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, name);
  if (LoadARBProgram(GL_FRAGMENT_PROGRAM_ARB, reinterpret_cast<const char*>(function),
                     "create GL_FRAGMENT_PROGRAM_ARB") != 0) {
    *out = nullptr;
    return kD3DFail;
  }
  *out = new IDirect3DPixelShaderImp(name);
  return 0;
}

HRESULT IDirect3DDeviceImp::SetPixelShader(IDirect3DPixelShader9* shader) {
  EnsureCurrentContext(mContext);
  const uint32_t name = shader ? static_cast<IDirect3DPixelShaderImp*>(shader)->ProgramName() : 0;
  mFragmentProgram = name;
  if (name) {
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    // Programs are switched off only after one could have been made; on a driver without the
    // extension this enum would raise an OpenGL error.
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, name);
  } else if (gl_HasFragment) {
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
  }
  return 0;
}

// Switches vertex programs off for a while without changing mVertexShader. An effect in control is
// paused through its hook, as it manages its own programs.
void IDirect3DDeviceImp::StartTemporaryNoVertexPrograms() {
  CGEffectInControl = mStages.EffectInControl();
  if (CGEffectInControl && gPauseEffect)
    gPauseEffect(CGEffectInControl);
  else if (SDL_GL_GetCurrentContext())
    glDisable(GL_VERTEX_PROGRAM_ARB);
}

// Must follow StartTemporaryNoVertexPrograms, whose stored effect decides the branch. Otherwise
// the remembered shader is selected again, and a null one leaves programs off.
void IDirect3DDeviceImp::CleanTemporaryNoVertexPrograms() {
  if (CGEffectInControl && gResumeEffect)
    gResumeEffect(CGEffectInControl);
  else
    SetVertexShader(mVertexShader);
}

}  // namespace Halvik
