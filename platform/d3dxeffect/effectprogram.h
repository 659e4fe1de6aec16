#pragma once
// The OpenGL program of one pass: its vertex and fragment GLSL linked, generic inputs bound
// to the locations the vertex declarations feed, and the active uniforms looked up once by
// the effect parameter they belong to ("fx.<name>" for globals, the sampler's own name for
// samplers). A parameter the compiler or the linker dropped has no uniform and is never
// sent. The program remembers which version of each parameter it was last sent, so a pass
// begin uploads only values it has not seen.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/d3dxeffect/effectcompiler.h"
#include "platform/d3dxeffect/effectparameter.h"

namespace Halvik {

class CEffectProgram {
 public:
  // Links the stages (either may be null: that stage stays fixed-function); on failure the
  // program is not valid and the link log says why.
  CEffectProgram(const SEffectStageCode* vertex, const SEffectStageCode* fragment);
  ~CEffectProgram();
  CEffectProgram(const CEffectProgram&) = delete;
  CEffectProgram& operator=(const CEffectProgram&) = delete;

  bool Valid() const { return mProgram != 0; }
  const std::string& Log() const { return mLog; }
  GLuint Name() const { return mProgram; }
  void Use() const { glUseProgram(mProgram); }

  // Sends the parameter when this program has a uniform for it and has not seen its
  // current version; the program must be in use.
  void Send(const std::string& name, const QLDX_CachedShaderParameter& parameter);
  // Points a sampler uniform at a texture unit (only when it changed).
  void SetSamplerUnit(const std::string& sampler, int unit);
  bool HasUniform(const std::string& name) const { return mUniforms.count(name) != 0; }

  // The effect's change count this program last caught up with (see effect.h).
  uint64_t seenChanges = ~uint64_t(0);

  // Uniform uploads made by every program, for tests and benchmarks.
  static uint64_t UploadCount();

 private:
  struct SUniform {
    GLint location = -1;
    GLenum type = 0;
    GLint size = 0;  // array elements
    int unit = -1;   // for samplers, the unit last set
  };
  struct SSent {
    const QLDX_CachedShaderParameter* parameter;
    uint64_t version;
  };
  void Upload(const SUniform& uniform, const QLDX_CachedShaderParameter& parameter);

  GLuint mProgram = 0;
  std::string mLog;
  std::map<std::string, SUniform> mUniforms;  // by parameter name
  std::unordered_map<std::string, uint64_t> mSent;  // parameter name to the version sent
};

}  // namespace Halvik
