/*
 * Assembles the single HLSL text for an effect and maps each distinct program key to the function
 * to compile. BuildEffectSource walks the program states of the passes: one without arguments maps
 * to its own entry, one with arguments to a wrapper appended after the effect's text, where the
 * entry is already declared.
 */
#include "platform/d3dxeffect/effectsource.h"

namespace Halvik {

SEffectProgramKey ProgramKeyOf(const SEffectState& state, EEffectStage stage) {
  return {stage, state.value, state.arguments};
}

SEffectSource BuildEffectSource(const SEffectDescription& description) {
  SEffectSource source;
  source.text = EffectPrelude();
  source.text += description.compilerText;
  std::string wrappers;
  for (const SEffectTechnique& technique : description.techniques)
    for (const SEffectPass& pass : technique.passes)
      for (auto [state, stage] : {std::pair{pass.VertexProgram(), EEffectStage::Vertex},
                                  std::pair{pass.FragmentProgram(), EEffectStage::Fragment}}) {
        if (!state) continue;
        const SEffectProgramKey key = ProgramKeyOf(*state, stage);
        // Passes that share stage, entry and arguments share one program. A key that failed is not
        // stored, so each pass using it reports the error again.
        if (source.programs.count(key)) continue;
        if (key.arguments.empty()) {
          source.programs[key] = key.entry;
          continue;
        }
        const SEffectFunction* function = description.FindFunction(key.entry);
        if (!function) {
          source.errors.push_back("line " + std::to_string(state->line) + ": error: no function " + key.entry);
          continue;
        }
        // The count of programs stored so far keeps wrapper names apart when one entry is compiled
        // with different arguments.
        const std::string name = "fx_entry" + std::to_string(source.programs.size()) + "_" + key.entry;
        std::string parameters, call;
        size_t argument = 0;
        // For VS(uniform bool a, float4 p, uniform int n) with arguments (true, 2), the call
        // becomes "true, p, 2" and the wrapper's own parameters "float4 p". A uniform parameter
        // left without an argument stays in the wrapper's list.
        for (const SEffectFunctionParameter& p : function->parameters) {
          if (!call.empty()) call += ", ";
          if (p.isUniform && argument < key.arguments.size()) {
            call += key.arguments[argument++];
            continue;
          }
          call += p.name;
          parameters += (parameters.empty() ? "" : ", ") + p.text;
        }
        if (argument < key.arguments.size()) {
          source.errors.push_back("line " + std::to_string(state->line) + ": error: " + key.entry + " takes " +
                                  std::to_string(argument) + " uniform arguments, " +
                                  std::to_string(key.arguments.size()) + " given");
          continue;
        }
        const bool returns = function->returnType != "void";
        wrappers += function->returnType + " " + name + "(" + parameters + ")" +
                    (function->semantic.empty() ? "" : " : " + function->semantic) + " { " +
                    (returns ? "return " : "") + key.entry + "(" + call + "); }\n";
        source.programs[key] = name;
      }
  if (!wrappers.empty()) source.text += "\n" + wrappers;
  return source;
}

}  // namespace Halvik
