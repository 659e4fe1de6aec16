// The reading of whole effect files: parameters with their parts, functions, techniques and
// passes with states and programs, the text handed to the compiler, and syntax errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "layerlog.h"
#include "platform/d3dxeffect/effectparser.h"
#include "platform/d3dxeffect/effecttextanalysis.h"

using namespace Halvik;

namespace {

// Shared by the tests on parameters, on techniques and on the compiler text. It packs in the
// awkward forms: a semicolon inside a string, two names in one declaration, a pass without a name,
// and programs set both by FragmentProgram and by PixelShader. Names, order and line breaks are
// all checked, so an edit here reaches several tests.
const char* const kEffect = R"(// an effect
float4x4 WorldViewProjectionMatrix : WORLDVIEWPROJECTION < string UIName = "wvp; matrix"; >;
static const float Scale = 2.0;
float4 Colour = { 1, 0.5, -0.25, 1 }, Other;
float4 Lights[4];
texture tex0 < string ResourceName = "base.dds"; >;
sampler2D BaseSampler = sampler_state
{
  Texture = <tex0>;
  MinFilter = Linear;
  AddressU = Clamp;
};
struct VS_OUTPUT { float4 pos : POSITION; float2 uv : TEXCOORD0; };
VS_OUTPUT VS(float3 pos : POSITION, float2 uv : TEXCOORD0, uniform bool flip, uniform float scale)
{
  VS_OUTPUT o; o.pos = mul(float4(pos * scale, 1), WorldViewProjectionMatrix); o.uv = flip ? -uv : uv; return o;
}
float4 PS(float2 uv : TEXCOORD0) : COLOR { return tex2D(BaseSampler, uv) * Colour; }
technique Plain < string Purpose = "test"; >
{
  pass P0
  {
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    VertexProgram = compile vp40 VS(true, 0.5f);
    FragmentProgram = compile fp40 PS();
  }
  pass { CullMode = None; PixelShader = compile ps_2_0 PS(); }
}
)";

TEST(EffectParser, ReadsParametersWithTheirParts) {
  const SEffectDescription d = ParseEffect(kEffect);
  // The second operand runs only when the assertion fails, so front() is never called on an empty
  // list.
  ASSERT_TRUE(d.errors.empty()) << d.errors.front().line << ": " << d.errors.front().message;
  std::vector<std::string> names;
  for (const SEffectParameter& p : d.parameters) names.push_back(p.name);
  // Parameters keep the order of the file. The struct, the functions and their own arguments add
  // nothing to the list.
  EXPECT_EQ(names, (std::vector<std::string>{"WorldViewProjectionMatrix", "Scale", "Colour", "Other", "Lights", "tex0",
                                             "BaseSampler"}));
  const SEffectParameter* wvp = d.FindParameter("WorldViewProjectionMatrix");
  EXPECT_EQ(wvp->type, "float4x4");
  EXPECT_EQ(wvp->semantic, "WORLDVIEWPROJECTION");
  ASSERT_EQ(wvp->annotations.size(), 1u);
  // The semicolon inside the quotes does not end the annotation, and the quotes are not part of
  // the value.
  EXPECT_EQ(wvp->annotations[0].value, "wvp; matrix");
  EXPECT_TRUE(d.FindParameter("Scale")->isStatic && d.FindParameter("Scale")->isConst);
  EXPECT_EQ(d.FindParameter("Scale")->initializer, "2.0");
  // The initializer is kept as source text, braces included, and is not turned into numbers.
  EXPECT_EQ(d.FindParameter("Colour")->initializer, "{ 1, 0.5, -0.25, 1 }");
  // Other has no type of its own and takes float4 from the start of the declaration it shares with
  // Colour.
  EXPECT_EQ(d.FindParameter("Other")->type, "float4");
  EXPECT_EQ(d.FindParameter("Lights")->elements, 4);
  EXPECT_TRUE(d.FindParameter("tex0")->IsTexture());
  const SEffectParameter* sampler = d.FindParameter("BaseSampler");
  EXPECT_TRUE(sampler->IsSampler());
  // The texture name comes without its angle brackets. The Texture line still counts as a state,
  // which makes three and puts AddressU at index 2.
  EXPECT_EQ(sampler->texture, "tex0");
  ASSERT_EQ(sampler->samplerStates.size(), 3u);
  EXPECT_EQ(sampler->samplerStates[2].name, "AddressU");
  EXPECT_EQ(sampler->samplerStates[2].value, "Clamp");
}

TEST(EffectParser, ReadsTechniquesPassesStatesAndPrograms) {
  const SEffectDescription d = ParseEffect(kEffect);
  ASSERT_EQ(d.techniques.size(), 1u);
  const SEffectTechnique& t = d.techniques[0];
  EXPECT_EQ(t.name, "Plain");
  ASSERT_EQ(t.annotations.size(), 1u);
  ASSERT_EQ(t.passes.size(), 2u);
  EXPECT_EQ(t.passes[0].name, "P0");
  // A pass may go without a name and then has an empty one.
  EXPECT_EQ(t.passes[1].name, "");
  const SEffectState* vp = t.passes[0].VertexProgram();
  ASSERT_NE(vp, nullptr);
  EXPECT_EQ(vp->profile, "vp40");
  EXPECT_EQ(vp->value, "VS");
  // Arguments stay as written, so "0.5f" keeps its suffix.
  EXPECT_EQ(vp->arguments, (std::vector<std::string>{"true", "0.5f"}));
  EXPECT_EQ(t.passes[0].FragmentProgram()->value, "PS");
  // A pass that sets no vertex program gives null, so callers have to test the pointer.
  EXPECT_EQ(t.passes[1].VertexProgram(), nullptr);
  // This pass says PixelShader, and FragmentProgram() finds it just the same.
  EXPECT_EQ(t.passes[1].FragmentProgram()->profile, "ps_2_0");
  EXPECT_EQ(t.passes[0].states[1].value, "SrcAlpha");
  // PS is compiled by both passes but is listed once.
  EXPECT_EQ(d.EntryNames(), (std::vector<std::string>{"VS", "PS"}));
  const SEffectFunction* vs = d.FindFunction("VS");
  ASSERT_NE(vs, nullptr);
  EXPECT_EQ(vs->returnType, "VS_OUTPUT");
  ASSERT_EQ(vs->parameters.size(), 4u);
  // The text holds the whole declaration with type and semantic, while the name is split out
  // separately.
  EXPECT_EQ(vs->parameters[0].text, "float3 pos : POSITION");
  EXPECT_EQ(vs->parameters[0].name, "pos");
  EXPECT_TRUE(vs->parameters[3].isUniform);
  EXPECT_EQ(vs->parameters[3].name, "scale");
  EXPECT_EQ(d.FindFunction("PS")->semantic, "COLOR");
}

TEST(EffectParser, TheCompilerTextKeepsLinesAndLosesTheFrameworkParts) {
  const SEffectDescription d = ParseEffect(kEffect);
  const std::string& text = d.compilerText;
  // Equal line counts let a line number in a compiler message point to the same line of the effect
  // file.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(kEffect, kEffect + std::strlen(kEffect), '\n'));
  for (const char* gone : {"technique", "sampler_state", "texture tex0", "UIName", "AlphaBlendEnable"})
    EXPECT_EQ(text.find(gone), std::string::npos) << gone;
  // The sampler declaration stays although its sampler_state block goes, because the function
  // bodies still refer to BaseSampler. The semantic and the initializer stay too.
  for (const char* kept : {"sampler2D BaseSampler", "float4x4 WorldViewProjectionMatrix : WORLDVIEWPROJECTION",
                           "VS_OUTPUT VS(", "float4 Colour = { 1, 0.5, -0.25, 1 }, Other;"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

TEST(EffectParser, TheFirstSyntaxErrorNamesItsLineAndEndsTheReading) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"float4 a;\ntechnique T { pass P { CullMode None; } }", 2},
      {"float4 a\nfloat4 b;", 2},
      {"technique T {\n  pass P { VertexProgram = compile vp40; } }", 2},
      {"technique T { pass P {", 1},
      {"float4 s = \"never closed;", 1},
      {"}\nfloat4 ok;", 1},
  };
  for (const Case& c : cases) {
    const SEffectDescription d = ParseEffect(c.text);
    // This must be an ASSERT, because the next line reads errors[0].
    ASSERT_FALSE(d.errors.empty()) << c.text;
    EXPECT_EQ(d.errors[0].line, c.line) << c.text << ": " << d.errors[0].message;
  }
  // The good declaration after the stray brace is not read, so a description with errors may lack
  // parameters that the file does declare.
  EXPECT_EQ(ParseEffect("}\nfloat4 ok;").FindParameter("ok"), nullptr);
}

TEST(EffectParser, SharedLinesAreCommentsForTheParser) {
  // The "##" line turns into a "//" comment. One ViewMatrix is left, not two, and it is not marked
  // as shared. The #define line gives no error either.
  const std::string text = EffectTextForCompiler("##shared float4x4 ViewMatrix;\nfloat4x4 ViewMatrix;\n#define X 1\n");
  const SEffectDescription d = ParseEffect(text);
  EXPECT_TRUE(d.errors.empty());
  ASSERT_EQ(d.parameters.size(), 1u);
  EXPECT_FALSE(d.parameters[0].isShared);
}

}  // namespace
