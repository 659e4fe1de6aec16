#pragma once
// The layer's reading of a whole effect file, on the shared tokeniser: the top-level
// parameters (modifiers, type, name, array size, semantic, annotations, initial value,
// sampler_state block), the functions (with their parameter lists, for entry points
// compiled with arguments), and the techniques with their passes, annotations and state
// assignments (`VertexProgram = compile vp40 Entry(args)` among them). It reads the text
// the compiler sees, so "##" lines are comments here. Besides the description it gives the
// text for the compiler: technique blocks, sampler_state bodies, texture and string
// declarations and annotations blanked out (line breaks kept, so the compiler's line
// numbers stay those of the file). Structure it cannot read is an error with its line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Halvik {

struct SEffectAnnotation {
  std::string type, name, value;  // value: the raw text, a string without its quotes
};

// `name = value;` or `name[index] = value;` in a pass or a sampler_state block.
struct SEffectState {
  std::string name;   // as written
  int index = -1;     // the bracketed index, -1 when none
  std::string value;  // raw text; for a program the entry's name
  bool isProgram = false;  // `compile profile entry(args)`
  std::string profile;
  std::vector<std::string> arguments;  // raw text of each argument
  int line = 0;
};

struct SEffectPass {
  std::string name;
  std::vector<SEffectAnnotation> annotations;
  std::vector<SEffectState> states;
  // The program states by stage; null when the pass assigns none.
  const SEffectState* VertexProgram() const;
  const SEffectState* FragmentProgram() const;
};

struct SEffectTechnique {
  std::string name;
  std::vector<SEffectAnnotation> annotations;
  std::vector<SEffectPass> passes;
};

struct SEffectParameter {
  std::string type;       // as written, e.g. "float4x4", "sampler2D", "texture"
  std::string name;
  std::string semantic;   // empty when none
  int elements = 0;       // array size; 0 for a single value
  bool isStatic = false, isConst = false, isUniform = false, isShared = false;
  std::vector<SEffectAnnotation> annotations;
  std::string initializer;             // raw text after "=", empty when none
  std::vector<SEffectState> samplerStates;  // a sampler's sampler_state block
  std::string texture;                 // the texture its sampler_state names
  bool IsTexture() const;
  bool IsSampler() const;
};

struct SEffectFunctionParameter {
  std::string text;  // the whole declaration as written
  std::string name;
  bool isUniform = false;
};

struct SEffectFunction {
  std::string name;
  std::string returnType;
  std::string semantic;  // of the result
  std::vector<SEffectFunctionParameter> parameters;
};

struct SEffectParseError {
  int line = 0;
  std::string message;
};

struct SEffectDescription {
  std::vector<SEffectParameter> parameters;
  std::vector<SEffectFunction> functions;
  std::vector<SEffectTechnique> techniques;
  std::vector<SEffectParseError> errors;
  std::string compilerText;  // the text with the effect framework's parts blanked out

  const SEffectParameter* FindParameter(std::string_view name) const;
  const SEffectFunction* FindFunction(std::string_view name) const;
  // Each distinct entry name of the program states, in the order first met.
  std::vector<std::string> EntryNames() const;
};

// Reads the text as the compiler gets it (after the "##" rule).
SEffectDescription ParseEffect(std::string_view text);

// The 1-based line of an offset.
int LineOfOffset(std::string_view text, size_t offset);

}  // namespace Halvik
