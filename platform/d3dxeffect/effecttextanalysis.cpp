/*
 * Finds samplers, their textures and shared parameters by walking tokens, without parsing the
 * language. The sampler scan fills a map that the program scan then takes, so it has to run first.
 * Each scan passes its tokens through a CBraceDepth to stay at the top level, but a block it reads
 * itself is consumed up to its closing brace without being counted there. Text that ends too early
 * stops a scan, and what was found until then is kept.
 */
#include "platform/d3dxeffect/effecttextanalysis.h"

#include <algorithm>

#include "platform/d3dxeffect/effecttokenizer.h"
#include "platform/win32/debug.h"

namespace Halvik {

namespace {

// Both replacements keep the length, so an offset means the same place in either copy. An odd "#"
// stays: "###" becomes "//#".
std::string ReplacePairs(std::string_view text, char replacement) {
  std::string copy(text);
  for (size_t i = 0; i + 1 < copy.size(); ++i)
    if (copy[i] == '#' && copy[i + 1] == '#') copy[i] = copy[i + 1] = replacement;
  return copy;
}

// Compares whole tokens, so a longer name that merely starts with "sampler" doesn't match.
bool IsSamplerType(const SEffectToken& token) {
  for (std::string_view type : {"sampler", "sampler1d", "sampler2d", "sampler3d", "samplercube", "samplerrect"})
    if (token.IsKeyword(type)) return true;
  return false;
}

// Reads the rest of a block whose "{" was read, to its matching "}"; false at the end.
bool SkipBlock(CEffectTokenizer& tokens) {
  SEffectToken token;
  int depth = 1;
  while (tokens.Next(token)) {
    if (token.Is('{')) ++depth;
    if (token.Is('}') && --depth == 0) return true;
  }
  return false;
}

}  // namespace

std::string EffectTextForCompiler(std::string_view text) { return ReplacePairs(text, '/'); }
std::string EffectTextForAnalysis(std::string_view text) { return ReplacePairs(text, ' '); }

void AnalyzeEffectSamplers(std::string_view text, EffectSamplerMap& samplers) {
  CEffectTokenizer tokens(text);
  CBraceDepth depth;
  SEffectToken token;
  while (tokens.Next(token)) {
    // Count comes first because it must see every brace, also those below the top level.
    if (depth.Count(token) || depth.Depth() != 0 || !IsSamplerType(token)) continue;
    SEffectToken name;
    if (!tokens.Next(name)) return;
    if (!tokens.Next(token)) return;
    if (!token.Is('=')) continue;
    if (!tokens.Next(token)) return;
    if (!token.IsKeyword("sampler_state")) continue;
    if (!tokens.Next(token)) return;
    if (!token.Is('{')) continue;
    // Inside the block, statement by statement.
    for (;;) {
      if (!tokens.Next(token)) return;
      if (token.Is('}')) {
        QLDX_Log(15, "Sampler '%s' def has ended without saying what texture it is using!!!",
                 std::string(name.text).c_str());
        break;
      }
      if (!token.IsKeyword("texture")) {
        while (!token.Is(';'))
          if (!tokens.Next(token)) return;
        continue;
      }
      // The tokens after "texture": for "= <Diffuse>;" the third is taken as the name, whatever it
      // is, and the "?" only holds its place.
      const char* expected = "=<?>;";
      SEffectToken texture;
      bool complete = true;
      for (int i = 0; i < 5 && complete; ++i) {
        if (!tokens.Next(token)) return;
        if (i == 2)
          texture = token;
        else
          complete = token.Is(expected[i]);
      }
      if (!complete) {
        // The block's "{" was read without being counted, so it is counted now, and a "}" that
        // broke the pattern closes it again.
        depth.Count(SEffectToken{"{", 0});  // the search goes on inside the block
        if (token.Is('}')) depth.Count(token);
        break;
      }
      // Reads to the end of the block before recording, so an unclosed block adds nothing.
      if (!SkipBlock(tokens)) return;
      samplers[std::string(name.text)] = std::string(texture.text);
      break;
    }
  }
}

void AnalyzeSamplersUsedInPrograms(std::string_view text, const std::vector<std::string>& entryNames,
                                   const EffectSamplerMap& samplers, EffectProgramSamplerMap& programSamplers) {
  CEffectTokenizer tokens(text);
  CBraceDepth depth;
  SEffectToken token;
  while (tokens.Next(token)) {
    if (depth.Count(token) || depth.Depth() != 0) continue;
    // Names are compared with their case. An entry named inside a technique's braces isn't
    // reached, as the depth there is not 0.
    const auto entry = std::find(entryNames.begin(), entryNames.end(), token.text);
    if (entry == entryNames.end()) continue;
    do {
      if (!tokens.Next(token)) return;
    } while (!token.Is('{'));
    std::vector<std::string> used;
    int body = 1;
    while (body > 0) {
      if (!tokens.Next(token)) return;
      if (token.Is('{')) ++body;
      if (token.Is('}')) --body;
      const std::string name(token.text);
      if (!samplers.count(name)) continue;
      auto [first, last] = programSamplers.equal_range(*entry);
      // A sampler named several times in a body is recorded once per entry.
      if (std::any_of(first, last, [&](const auto& pair) { return pair.second == name; })) continue;
      programSamplers.emplace(*entry, name);
      used.push_back(name);
    }
    for (size_t i = 0; i < used.size(); ++i) {
      const std::string& texture = samplers.at(used[i]);
      // Stops at the first earlier sampler with the same texture, so three samplers on one texture
      // log two lines.
      for (size_t j = 0; j < i; ++j)
        if (samplers.at(used[j]) == texture) {
          QLDX_Log(15, "Texture %s used in more than one sampler in program %s!!!", texture.c_str(), entry->c_str());
          break;
        }
    }
  }
}

std::vector<std::string> FindSharedVariables(std::string_view text) {
  std::vector<std::string> names;
  CEffectTokenizer tokens(text);
  CBraceDepth depth;
  SEffectToken token;
  while (tokens.Next(token)) {
    if (depth.Count(token) || depth.Depth() != 0 || !token.IsKeyword("shared")) continue;
    if (!tokens.Next(token)) break;
    // Either way the token now holds the type, which isn't examined: "shared uniform float4 Tint;"
    // yields "Tint".
    if (token.IsKeyword("uniform") && !tokens.Next(token)) break;
    SEffectToken name;
    if (!tokens.Next(name) || !tokens.Next(token) || !token.Is(';')) break;
    names.emplace_back(name.text);
  }
  return names;
}

}  // namespace Halvik
