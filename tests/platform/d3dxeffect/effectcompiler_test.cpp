// Every program of the game's effects compiles to GLSL, with the stage interfaces matched by
// semantic and the globals in the `fx` structure; compile errors come back as a listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/d3dxeffect/effectsource.h"
#include "platform/d3dxeffect/effecttextanalysis.h"

using namespace Halvik;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Takes effect text through the steps that come before compiling: the "##" rewrite, the parse,
// then the build of the compiler source. A parse error fails the test but does not stop it, and
// errors of the build step stay in the returned source for the caller to check.
SEffectSource SourceOf(const std::string& text) {
  const SEffectDescription d = ParseEffect(EffectTextForCompiler(text));
  EXPECT_TRUE(d.errors.empty());
  return BuildEffectSource(d);
}

TEST(EffectCompiler, EveryProgramOfTheGameEffectsCompiles) {
  int programs = 0;
  for (const auto& file : std::filesystem::directory_iterator(PROJECT_SOURCE_DIR "/data/gfx/FX")) {
    const SEffectSource source = SourceOf(ReadFile(file.path()));
    EXPECT_TRUE(source.errors.empty()) << file.path();
    // The key holds stage, function and pass arguments, and the mapped name is the entry point to
    // compile. One function used with different arguments can therefore appear as several
    // programs.
    for (const auto& [key, name] : source.programs) {
      const SEffectStageCode code = CompileEffectStage(source.text, name, key.stage, 130);
      EXPECT_TRUE(code.ok) << file.path() << " " << name << "\n" << code.listing;
      ++programs;
    }
  }
  // Without this floor an empty effects folder would pass, as the loops would check nothing.
  EXPECT_GE(programs, 10);
}

TEST(EffectCompiler, StageInterfacesFollowTheSemantics) {
  // The semantics are written unevenly on purpose for the checks below: VS puts out COLOR while PS
  // reads COLOR0, and PS has a uniform parameter k that the pass fills with 2.0.
  const std::string text = R"(
    float4x4 WorldViewProjectionMatrix;
    float4 Tint;
    sampler2D Base;
    struct V { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 c : COLOR; };
    V VS(float3 p : POSITION, float3 n : NORMAL, float2 uv : TEXCOORD0, float4 w : BLENDWEIGHT, float3 t : TANGENT)
    { V o; o.pos = mul(float4(p + n + t, w.x), WorldViewProjectionMatrix); o.uv = uv; o.c = Tint; return o; }
    float4 PS(float2 uv : TEXCOORD0, float4 c : COLOR0, uniform float k) : COLOR { return tex2D(Base, uv) * c * k; }
    technique T { pass P { VertexProgram = compile vp40 VS(); FragmentProgram = compile fp40 PS(2.0); } }
  )";
  const SEffectSource source = SourceOf(text);
  ASSERT_EQ(source.programs.size(), 2u);
  const SEffectStageCode vs = CompileEffectStage(source.text, "VS", EEffectStage::Vertex, 130);
  ASSERT_TRUE(vs.ok) << vs.listing;
  // A semantic without a number counts as index 0, so COLOR becomes fx_v_COLOR0. Position, normal
  // and texture coordinates come from the built-in attributes, cut to the declared width: a float2
  // reads vec2(gl_MultiTexCoord0).
  for (const char* expected : {"gl_Position =", "#define fx_in_POSITION0 vec3(gl_Vertex)", "#define fx_in_NORMAL0 gl_Normal",
                               "#define fx_in_TEXCOORD0 vec2(gl_MultiTexCoord0)", "out vec2 fx_v_TEXCOORD0;",
                               "out vec4 fx_v_COLOR0;", "uniform _Global fx;"})
    EXPECT_NE(vs.glsl.find(expected), std::string::npos) << expected << "\n" << vs.glsl;
  // An input that is defined from a built-in must not be declared as an attribute as well.
  EXPECT_EQ(vs.glsl.find("in vec3 fx_in_POSITION0;"), std::string::npos) << vs.glsl;
  // Just the two inputs without a built-in here need a location, BLENDWEIGHT 6 and TANGENT 14. The
  // vectors are compared in order.
  EXPECT_EQ(vs.attributeLocations,
            (std::vector<std::pair<std::string, uint32_t>>{{"fx_in_BLENDWEIGHT0", 6}, {"fx_in_TANGENT0", 14}}));
  // With uniform arguments the program is looked up by its full key, since the entry name depends
  // on the argument list. A missing key makes at() throw, which fails the test.
  const std::string fragment = source.programs.at({EEffectStage::Fragment, "PS", {"2.0"}});
  const SEffectStageCode ps = CompileEffectStage(source.text, fragment, EEffectStage::Fragment, 130);
  ASSERT_TRUE(ps.ok) << ps.listing;
  // These names equal the outputs of the vertex stage above, and GLSL 1.30 links the two stages by
  // name.
  for (const char* expected : {"in vec2 fx_v_TEXCOORD0;", "in vec4 fx_v_COLOR0;", "uniform sampler2D Base;"})
    EXPECT_NE(ps.glsl.find(expected), std::string::npos) << expected << "\n" << ps.glsl;
  EXPECT_EQ(ps.fragmentOutputs, (std::vector<std::pair<std::string, uint32_t>>{{"fx_FragColor0", 0}}));
  // The same source must also compile for GLSL 1.20, which has no in and out variables between
  // stages.
  EXPECT_TRUE(CompileEffectStage(source.text, "VS", EEffectStage::Vertex, 120).ok);
}

TEST(EffectCompiler, ErrorsComeBackAsTheListingWithTheFileLine) {
  const SEffectSource source = SourceOf("float4 a;\n\nfloat4 PS() : COLOR { return undefinedThing; }\n"
                                        "technique T { pass P { FragmentProgram = compile fp40 PS(); } }");
  const SEffectStageCode ps = CompileEffectStage(source.text, "PS", EEffectStage::Fragment, 130);
  EXPECT_FALSE(ps.ok);
  EXPECT_NE(ps.listing.find(":3:"), std::string::npos) << ps.listing;
  EXPECT_NE(ps.listing.find("undefinedThing"), std::string::npos) << ps.listing;
}

// The text itself parses without errors, as SourceOf expects. The mismatch is found when the
// source is built: PS has one uniform parameter k, and the pass gives it 1 and 2.
TEST(EffectCompiler, ArgumentsThatNoUniformParameterTakesAreAnError) {
  const SEffectSource source =
      SourceOf("float4 PS(uniform float k) : COLOR { return k; }\n"
               "technique T { pass P { FragmentProgram = compile fp40 PS(1, 2); } }");
  ASSERT_EQ(source.errors.size(), 1u);
  EXPECT_NE(source.errors[0].find("PS takes 1 uniform arguments, 2 given"), std::string::npos);
}

}  // namespace
