#pragma once
// Vertex and pixel shaders as OpenGL ARB assembly programs: the engine hands the program
// text where Direct3D takes shader byte code. A vertex program is compiled once when it is
// made and loaded again into each render target at its first use there (each surface keeps
// its own range of program names); a text containing " DISABLED " makes a shader that,
// when set, leaves the fixed pipeline drawing. Programs live as long as the contexts.
#include <cstdint>
#include <memory>

#include "platform/d3d9/iunknownimp.h"

namespace Windows {
struct IDirect3DVertexShader9 : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
  virtual HRESULT GetFunction(void* data, UINT* size) = 0;

 protected:
  ~IDirect3DVertexShader9() = default;
};
struct IDirect3DPixelShader9 : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
  virtual HRESULT GetFunction(void* data, UINT* size) = 0;

 protected:
  ~IDirect3DPixelShader9() = default;
};
}  // namespace Windows

namespace Halvik {

class DXVertexShaderImp : public TUnknown<Windows::IDirect3DVertexShader9> {
 public:
  Windows::HRESULT GetDevice(Windows::IDirect3DDevice9**) override { return 0; }
  Windows::HRESULT GetFunction(void*, Windows::UINT*) override { return 0; }

  // Compiles the text in the current context (throws osExcept "no program", "dup program
  // fail" or "program compile fail" with the OpenGL error).
  void loadProgramFromString(const char* text);

  const char* Text() const { return mText.get(); }
  uint32_t ProgramName() const { return mProgram; }
  bool Disabled() const { return mDisabled; }

 private:
  std::unique_ptr<char[]> mText;
  uint32_t mProgram = 0;
  bool mDisabled = false;
};

class IDirect3DPixelShaderImp : public TUnknown<Windows::IDirect3DPixelShader9> {
 public:
  explicit IDirect3DPixelShaderImp(uint32_t program) : mProgram(program) {}
  Windows::HRESULT GetDevice(Windows::IDirect3DDevice9**) override { return 0; }
  Windows::HRESULT GetFunction(void*, Windows::UINT*) override { return 0; }
  uint32_t ProgramName() const { return mProgram; }

 private:
  uint32_t mProgram;
};

// Set once a pixel shader was created: only then does selecting none switch fragment
// programs off.
extern bool gl_HasFragment;

// Loads an ARB program text into the bound program of the target; the OpenGL error, or
// GL_INVALID_OPERATION when the driver reports a position in the text it could not take.
uint32_t LoadARBProgram(uint32_t target, const char* text, const char* label);

}  // namespace Halvik
