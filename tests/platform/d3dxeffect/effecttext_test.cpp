// The layer's own scans of effect text: the "##" rule, the tokeniser, the sampler scan, the
// scan of samplers used by each program and the shared declarations.
#include <gtest/gtest.h>

#include "layerlog.h"
#include "platform/d3dxeffect/effecttextanalysis.h"
#include "platform/d3dxeffect/effecttokenizer.h"

using namespace Halvik;

namespace {

// The log is set once for the whole suite and not emptied between tests. Counts therefore add up
// over the process, and a text that several tests can cause has to be compared with an earlier
// count.
class EffectText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseOwnLayerLog(); }
};

std::vector<std::string> Tokens(std::string_view text) {
  std::vector<std::string> out;
  CEffectTokenizer tokens(text);
  SEffectToken t;
  while (tokens.Next(t)) out.emplace_back(t.text);
  return out;
}

EffectSamplerMap Samplers(std::string_view text) {
  EffectSamplerMap map;
  AnalyzeEffectSamplers(text, map);
  return map;
}

TEST_F(EffectText, NumberSignPairsAreCommentsForTheCompilerAndBlanksForTheScans) {
  EXPECT_EQ(EffectTextForCompiler("##shared float4x4 M;"), "//shared float4x4 M;");
  // Both forms put two characters in place of two, so positions and lines stay the same. The scans
  // see the declaration, while the compiler sees a comment.
  EXPECT_EQ(EffectTextForAnalysis("##shared float4x4 M;"), "  shared float4x4 M;");
  // Pairs are taken from the left without overlap: "###x" gives one pair and a single "#", and
  // "####" gives two pairs.
  EXPECT_EQ(EffectTextForCompiler("###x"), "//#x");
  EXPECT_EQ(EffectTextForCompiler("####"), "////");
  EXPECT_EQ(EffectTextForCompiler("a#b"), "a#b");
}

TEST_F(EffectText, TokensAreWordRunsOrSingleCharactersAndCommentsVanish) {
  // There are no number tokens: 1.5f comes apart into "1", "." and "5f".
  EXPECT_EQ(Tokens("float4 x=1.5f;// one\n/* two */y"),
            (std::vector<std::string>{"float4", "x", "=", "1", ".", "5f", ";", "y"}));
  // A slash alone is a token, and a comment that is never closed swallows the rest of the text
  // without an error.
  EXPECT_EQ(Tokens("a/b /* never closed"), (std::vector<std::string>{"a", "/", "b"}));
  EXPECT_EQ(Tokens("  \t\n"), std::vector<std::string>{});
}

TEST_F(EffectText, SamplerScanMapsSamplersToTheirTextures) {
  struct Case {
    const char* what;
    const char* text;
    EffectSamplerMap expected;
  };
  // Keywords match in any case. A declaration that records nothing must not upset the next one,
  // which is why some texts carry a second sampler that has to be found. An empty map is expected
  // where nothing counts.
  const Case cases[] = {
      {"mixed case with a filter first",
       "sampler2D s = Sampler_State { MinFilter = Linear; TEXTURE = <tex0>; AddressU = Clamp; };", {{"s", "tex0"}}},
      {"comment between texture and =", "sampler s = sampler_state { Texture /* x */ = <t>; };", {{"s", "t"}}},
      {"a type that only begins with sampler", "samplerX s = sampler_state { Texture = <t>; };", {}},
      {"parentheses record nothing", "sampler2D s = sampler_state { Texture = (t); }; sampler2D u = sampler_state { Texture = <v>; };",
       {{"u", "v"}}},
      {"inside braces is not looked at", "struct X { sampler2D s = sampler_state { Texture = <t>; }; };", {}},
      {"a later declaration replaces", "sampler2D s = sampler_state { Texture = <a>; }; sampler2D s = sampler_state { Texture = <b>; };",
       {{"s", "b"}}},
      {"no sampler_state", "sampler2D s; sampler2D t = sampler_state { Texture = <x>; };", {{"t", "x"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Samplers(c.text), c.expected) << c.what;
}

TEST_F(EffectText, SamplerWithoutTextureAndClosingBracketsTooManyAreLogged) {
  EXPECT_TRUE(Samplers("sampler2D lonely = sampler_state { MinFilter = Linear; };").empty());
  // The message names the sampler, so no other test can add to this count.
  EXPECT_EQ(LayerLogCount("Sampler 'lonely' def has ended without saying what texture it is using!!!"), 1);
  // Taken before the scans below, since other tests in this process may have logged the same
  // message.
  const int before = LayerLogCount("Too many closing brackets!");
  // After the stray "}" nothing is recognised until a "{" brings the depth back to 0; here
  // that is the block's own "{", so its "}" is one too many again.
  EXPECT_TRUE(Samplers("} sampler2D s = sampler_state { Texture = <t>; };").empty());
  // The separate "{" brings the depth back to 0 before the sampler, so it is found, and its own
  // braces balance.
  EXPECT_EQ(Samplers("} { sampler2D s = sampler_state { Texture = <t>; };"), (EffectSamplerMap{{"s", "t"}}));
  // Three more lines: two from the first text, for the stray brace and the block's own "}", and
  // one from the second.
  EXPECT_EQ(LayerLogCount("Problem analyzing shader effect!! Too many closing brackets!"), before + 3);
  // The scan for shared variables follows the same depth rule.
  EXPECT_TRUE(FindSharedVariables("} shared float4x4 M;").empty());
}

TEST_F(EffectText, ProgramScanPairsEntriesWithTheSamplersTheirBodiesName) {
  // PS reads tex0 through both a and b, VS names c twice, and Other is a function that is not
  // passed as an entry.
  const std::string text = R"(
    sampler2D a = sampler_state { Texture = <tex0>; };
    sampler2D b = sampler_state { Texture = <tex0>; };
    sampler2D c = sampler_state { Texture = <tex1>; };
    float4 VS(float4 p : POSITION) : POSITION { return tex2Dlod(c, p) + tex2Dlod(c, p); }
    float4 PS(float2 uv : TEXCOORD0) : COLOR { return tex2D(a, uv) * tex2D(b, uv); }
    float4 Other() : COLOR { return tex2D(c, 0); }
  )";
  EffectProgramSamplerMap map;
  AnalyzeSamplersUsedInPrograms(text, {"VS", "PS"}, Samplers(text), map);
  // PS has an entry for each of its samplers, and VS has just one for c despite the two uses.
  // Other is missing although it names c, because only the listed entries are looked at.
  EXPECT_EQ(map, (EffectProgramSamplerMap{{"PS", "a"}, {"PS", "b"}, {"VS", "c"}}));
  // Two samplers on one texture within a program are logged, but both remain in the map.
  EXPECT_EQ(LayerLogCount("Texture tex0 used in more than one sampler in program PS!!!"), 1);
}

// Plain means a type, a name and a semicolon after "shared", with an optional "uniform" and the
// keyword in any case. "float x;" ends the first list.
TEST_F(EffectText, SharedDeclarationsEndAtTheFirstThatIsNotPlain) {
  EXPECT_EQ(FindSharedVariables("shared float4x4 ViewMatrix; SHARED uniform float4 Light; float x;"),
            (std::vector<std::string>{"ViewMatrix", "Light"}));
  // B has a semantic and so ends the scan. C is lost with it, although it is plain itself.
  EXPECT_EQ(FindSharedVariables("shared float4x4 A; shared float4 B : COLOR; shared float4 C;"),
            (std::vector<std::string>{"A"}));
  EXPECT_EQ(FindSharedVariables(EffectTextForAnalysis("##shared float4x4 P;\nfloat4x4 P;")),
            (std::vector<std::string>{"P"}));
  // In the compiler's form the shared line is a comment, so the first declaration seen is not
  // shared and the list stays empty. Callers have to pass the analysis form.
  EXPECT_TRUE(FindSharedVariables(EffectTextForCompiler("##shared float4x4 P;\nfloat4x4 P;")).empty());
}

}  // namespace
