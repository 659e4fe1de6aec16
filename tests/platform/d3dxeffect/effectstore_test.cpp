// Compiled stages are kept in the user folder and read back as the compiler gave them; a
// damaged or foreign file is compiled afresh and replaced, and failures are never kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/d3dxeffect/effectsource.h"
#include "platform/d3dxeffect/effectstore.h"
#include "platform/d3dxeffect/effecttextanalysis.h"

using namespace Halvik;

namespace {

namespace fs = std::filesystem;

// BLENDWEIGHT is here because it needs an explicit attribute location, so the stored vertex stage
// has a list to carry through the file and back.
const char kEffect[] = R"(
  float4x4 WorldViewProjectionMatrix;
  float4 Tint;
  sampler2D Base;
  struct V { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 w : BLENDWEIGHT; };
  V VS(float3 p : POSITION, float2 uv : TEXCOORD0, float4 w : BLENDWEIGHT)
  { V o; o.pos = mul(float4(p, w.x), WorldViewProjectionMatrix); o.uv = uv; o.w = w; return o; }
  float4 PS(float2 uv : TEXCOORD0) : COLOR { return tex2D(Base, uv) * Tint; }
  technique T { pass P { VertexProgram = compile vp40 VS(); FragmentProgram = compile fp40 PS(); } }
)";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compares the result fields that the store must bring back. The listing is left out.
void ExpectSame(const SEffectStageCode& a, const SEffectStageCode& b) {
  EXPECT_EQ(a.ok, b.ok);
  EXPECT_EQ(a.glsl, b.glsl);
  EXPECT_EQ(a.attributeLocations, b.attributeLocations);
  EXPECT_EQ(a.fragmentOutputs, b.fragmentOutputs);
  EXPECT_EQ(a.liveParameters, b.liveParameters);
}

class EffectStore : public ::testing::Test {
 protected:
  // The user data folder is read once per process: every test shares one, emptied between.
  static fs::path Folder() {
    // Runs once, on the first call, and sets the variable before the code under test asks for the
    // user folder. The process id keeps test processes that run at the same time out of each
    // other's files.
    static const fs::path folder = [] {
      const fs::path root = fs::temp_directory_path() / ("effectstore-" + std::to_string(::getpid()));
      fs::create_directories(root);
      ::setenv("XDG_DATA_HOME", root.c_str(), 1);
      return root;
    }();
    return folder;
  }
  void SetUp() override {
    // Called for its side effect and needed first: the removal on the next line must be aimed at
    // the temporary folder, not at the user's real one.
    Folder();
    fs::remove_all(EffectStoreFolder());
  }
  static void TearDownTestSuite() { fs::remove_all(Folder()); }

  // The order of directory entries is unspecified, so the tests use the count, or the single entry
  // when there is just one.
  std::vector<fs::path> StoredFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(EffectStoreFolder())) files.push_back(entry.path());
    return files;
  }
  std::string Text() {
    const SEffectDescription d = ParseEffect(EffectTextForCompiler(kEffect));
    return BuildEffectSource(d).text;
  }
};

TEST_F(EffectStore, ASecondCompileReadsTheStoredStageAsTheCompilerGaveIt) {
  const std::string text = Text();
  for (EEffectStage stage : {EEffectStage::Vertex, EEffectStage::Fragment}) {
    const char* entry = stage == EEffectStage::Vertex ? "VS" : "PS";
    // Compiled without the store, as the reference for both stored calls below.
    const SEffectStageCode direct = CompileEffectStage(text, entry, stage, 130);
    ASSERT_TRUE(direct.ok) << direct.listing;
    ExpectSame(CompileEffectStageStored(text, entry, stage, 130), direct);  // compiled and written
    ExpectSame(CompileEffectStageStored(text, entry, stage, 130), direct);  // read back
  }
  // One file for each stage: the second calls read what was there and added none.
  EXPECT_EQ(StoredFiles().size(), 2u);
  // Another GLSL version is another key.
  CompileEffectStageStored(text, "VS", EEffectStage::Vertex, 120);
  EXPECT_EQ(StoredFiles().size(), 3u);
}

TEST_F(EffectStore, ADamagedFileIsCompiledAfreshAndReplaced) {
  const std::string text = Text();
  const SEffectStageCode direct = CompileEffectStage(text, "VS", EEffectStage::Vertex, 130);
  CompileEffectStageStored(text, "VS", EEffectStage::Vertex, 130);
  ASSERT_EQ(StoredFiles().size(), 1u);
  // The path is taken once, as the replacement must land in the same file.
  const fs::path file = StoredFiles()[0];
  const std::string good = Read(file);
  // In turn: half a record, an empty file, foreign text, one byte too many, and a false length.
  // The last drops the first 15 characters, as many as "effect stage 1\n" has, and puts that line
  // back followed by 999999999, far more than the file holds.
  for (const std::string& damaged : {good.substr(0, good.size() / 2), std::string(), std::string("junk"),
                                     good + "x", "effect stage 1\n999999999:" + good.substr(15)}) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    ExpectSame(CompileEffectStageStored(text, "VS", EEffectStage::Vertex, 130), direct);
    // The rewritten file must equal the first one byte for byte, so the same stage has to be
    // written the same way each time.
    EXPECT_EQ(Read(file), good);
  }
}

TEST_F(EffectStore, AFailedCompileIsNotKept) {
  const SEffectStageCode failed =
      CompileEffectStageStored("float4 VS() : POSITION { return undefined_name; }", "VS", EEffectStage::Vertex, 130);
  EXPECT_FALSE(failed.ok);
  // The caller still gets the compiler's messages on a failure, though nothing is written.
  EXPECT_FALSE(failed.listing.empty());
  EXPECT_TRUE(StoredFiles().empty());
}

// Works on the record text alone, without files or the compiler, so the values in the code need
// not come from a real compile.
TEST(StoredStage, OnlyAWholeRecordOfTheSameKeyReadsBack) {
  SEffectStageCode code;
  code.ok = true;
  code.glsl = "void main() {}\n";
  code.attributeLocations = {{"fx_in_BLENDWEIGHT0", 6}};
  code.fragmentOutputs = {{"fx_out_COLOR0", 0}};
  code.liveParameters = {"Tint", "WorldViewProjectionMatrix"};
  const std::string stored = WriteStoredStage("key", code);
  SEffectStageCode read;
  ASSERT_TRUE(ReadStoredStage(stored, "key", read));
  ExpectSame(read, code);
  // The key is part of the record, so a whole and undamaged record is still refused when it was
  // written for another key.
  EXPECT_FALSE(ReadStoredStage(stored, "other key", read));
  // Tries each proper prefix, from the empty text to the record without its last byte. None may
  // pass as a shorter but valid record.
  for (size_t cut = 0; cut < stored.size(); ++cut)
    EXPECT_FALSE(ReadStoredStage(stored.substr(0, cut), "key", read)) << cut;
}

}  // namespace
