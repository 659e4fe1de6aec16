#pragma once
// Compiles one entry point of an effect's HLSL text to GLSL for the compatibility context:
// glslang's HLSL front end (DX9 semantics and samplers) to SPIR-V, then SPIRV-Cross to GLSL.
// The stage interfaces are matched by semantic, not by name or location: a vertex output
// ": POSITION" becomes gl_Position; vertex inputs POSITION, NORMAL, COLOR0/1 and TEXCOORDn
// read the conventional attributes the draw path feeds (gl_Vertex, gl_Normal, gl_Color,
// gl_SecondaryColor, gl_MultiTexCoordn); BLENDWEIGHT, BLENDINDICES and TANGENT are generic
// attributes at the locations the vertex declarations use (6, 7 and 14); varyings are named
// after their semantics on both sides. The effect's globals live in one uniform structure
// named `fx`, so a parameter is the uniform "fx.<name>"; samplers keep their own names.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Halvik {

enum class EEffectStage { Vertex, Fragment };

struct SEffectStageCode {
  bool ok = false;
  std::string listing;  // the compiler's messages (errors and warnings)
  std::string glsl;
  std::vector<std::pair<std::string, uint32_t>> attributeLocations;  // generic inputs to bind
  std::vector<std::pair<std::string, uint32_t>> fragmentOutputs;     // colour outputs to bind
  // The effect parameters the program reads; the others are left in the uniform structure
  // but never sent.
  std::vector<std::string> liveParameters;
};

// The HLSL the layer adds in front of an effect's text (Cg's fixed-point types and the
// like); it ends with a #line so the compiler's line numbers are the file's.
const char* EffectPrelude();

// Compiles `entry` of the whole text for the stage; `glslVersion` is 120 or 130.
SEffectStageCode CompileEffectStage(const std::string& text, const std::string& entry, EEffectStage stage,
                                    int glslVersion);

// Names the compiler and its version, for keys of stored results.
const char* EffectCompilerVersion();

}  // namespace Halvik
