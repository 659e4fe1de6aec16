#pragma once
// What the layer reads from an effect's text besides what the compiler does: which texture
// each sampler reads (the sampler scan), which samplers each program's body uses (the
// program scan) and which parameters the text declares shared (the shared scan). The text
// reaches the compiler with every "##" pair turned into "//", so what stands behind "##" on
// a line is a comment there; the sampler and shared scans read a copy in which the pair is
// two blanks instead, and so see it. Each scan walks the tokens once, at effect creation,
// looking only at depth 0 of the braces; nothing here fails an effect, odd text is logged.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Halvik {

// Sampler name to texture name.
using EffectSamplerMap = std::map<std::string, std::string>;
// Entry-function name to the names of the samplers its body uses.
using EffectProgramSamplerMap = std::multimap<std::string, std::string>;

// The text for the compiler: every "##" pair, visited from the front, becomes "//".
std::string EffectTextForCompiler(std::string_view text);
// The text for the layer's scans: every "##" pair becomes two blanks.
std::string EffectTextForAnalysis(std::string_view text);

// Fills the map from the `sampler... name = sampler_state { texture = <name>; ... }`
// declarations at depth 0; a later declaration of a sampler replaces an earlier one.
void AnalyzeEffectSamplers(std::string_view text, EffectSamplerMap& samplers);

// Fills the map with the samplers named in the body of each entry function (the first
// body found after a depth-0 token that is an entry name); a body that reaches one texture
// through two samplers is logged.
void AnalyzeSamplersUsedInPrograms(std::string_view text, const std::vector<std::string>& entryNames,
                                   const EffectSamplerMap& samplers, EffectProgramSamplerMap& programSamplers);

// The names of the `shared [uniform] type name;` declarations at depth 0, in order; any
// other token after the name ends the search (declarations further on are not seen).
std::vector<std::string> FindSharedVariables(std::string_view text);

}  // namespace Halvik
