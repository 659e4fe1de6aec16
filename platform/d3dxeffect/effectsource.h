#pragma once
// The HLSL handed to the compiler for one effect: the prelude, the effect's text with the
// framework's parts blanked out (see effectparser.h), and one wrapper function for each
// program compiled with arguments (`compile vp40 VS(true, 2)`), which binds the arguments to
// the entry's `uniform` parameters in order and passes the others through. All programs of
// the effect compile from this one text.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/d3dxeffect/effectcompiler.h"
#include "platform/d3dxeffect/effectparser.h"

namespace Halvik {

struct SEffectProgramKey {
  EEffectStage stage;
  std::string entry;
  std::vector<std::string> arguments;
  bool operator<(const SEffectProgramKey& o) const {
    return std::tie(stage, entry, arguments) < std::tie(o.stage, o.entry, o.arguments);
  }
};

struct SEffectSource {
  std::string text;
  // Every program of the techniques and the function name to compile for it.
  std::map<SEffectProgramKey, std::string> programs;
  std::vector<std::string> errors;  // programs that cannot be built (listing lines)
};

SEffectSource BuildEffectSource(const SEffectDescription& description);

// The key of a pass's program state for the stage.
SEffectProgramKey ProgramKeyOf(const SEffectState& state, EEffectStage stage);

}  // namespace Halvik
