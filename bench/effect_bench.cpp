// Effects on a real window (run it under xvfb-run):
//  - making each of the game's effects from its file: reading, compiling every program to
//    GLSL and linking every pass; and the GLSL compile alone, without OpenGL;
//  - setting K unchanged parameters and committing, which must cost next to nothing, and
//    the same with every value changed, which sends all K.
// Counter: uniform uploads per iteration.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/benchwindow.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3dxeffect/effect.h"
#include "platform/d3dxeffect/effectsource.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

using namespace Windows;

namespace {

struct Scene : SBenchWindow {

  bool Open() {
    return OpenDevice("Effect benchmark", "/tmp/qldx-effect-bench.txt", 320, 240);
  }
};

// The window and device are opened on the first call and shared by the benchmarks that draw on
// them.
Scene& TheScene() {
  static Scene scene;
  static const bool open = scene.Open();
  if (!open) std::fprintf(stderr, "no window: run under xvfb-run\n");
  return scene;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folder must exist, since directory_iterator throws otherwise. It also lists files in no set
// order, so sorting keeps the benchmarks in the same order from run to run.
std::vector<std::filesystem::path> GameEffects() {
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(PROJECT_SOURCE_DIR "/data/gfx/FX")) files.push_back(f.path());
  std::sort(files.begin(), files.end());
  return files;
}

void MakeEffect(benchmark::State& state, std::filesystem::path path) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    ID3DXEffect* effect = nullptr;
    D3DXCreateEffectFromFileA(scene.device, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, nullptr);
    // Released inside the loop, so its cost is part of the time and effects do not pile up over
    // the iterations.
    effect->Release();
  }
}

void CompileToGlsl(benchmark::State& state, std::filesystem::path path) {
  // Reading and parsing happen once, before the loop, so only the stage compiles are timed. No
  // window is opened for this.
  const Halvik::SEffectSource source =
      Halvik::BuildEffectSource(Halvik::ParseEffect(Halvik::EffectTextForCompiler(ReadFile(path))));
  for (auto _ : state)
    for (const auto& [key, name] : source.programs)
      benchmark::DoNotOptimize(Halvik::CompileEffectStage(source.text, name, key.stage, 130).ok);
}

// An effect whose fragment program reads K four-float parameters.
std::string ManyParameters(int k) {
  // The sum starts from a zero vector so that the expression is valid even for k = 0. For k = 2
  // the program returns float4(0, 0, 0, 0) + P0 + P1.
  std::string text, sum = "float4(0, 0, 0, 0)";
  for (int i = 0; i < k; ++i) {
    text += "float4 P" + std::to_string(i) + ";\n";
    // Each parameter has to be read by the program; an unread one could be dropped when compiling
    // and would then have nothing to upload.
    sum += " + P" + std::to_string(i);
  }
  text += "float4 PS() : COLOR { return " + sum + "; }\n";
  text += "technique T { pass p { FragmentProgram = compile fp40 PS(); } }\n";
  return text;
}

// Times k SetVector calls and one CommitChanges within a single open pass. Text, effect and names
// are prepared beforehand and stay out of the time.
void SetAndCommit(benchmark::State& state, bool change) {
  Scene& scene = TheScene();
  const int k = int(state.range(0));
  const std::string text = ManyParameters(k);
  ID3DXEffect* effect = nullptr;
  D3DXCreateEffect(scene.device, text.c_str(), UINT(text.size()), nullptr, nullptr, 0, nullptr, &effect, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < k; ++i) names.push_back(std::string("P").append(std::to_string(i)));
  UINT passes = 0;
  // CommitChanges acts on the active pass, so Begin and BeginPass come before the loop, and
  // EndPass, End and Release follow it in that order.
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  // Taken after BeginPass, so uploads made on entering the pass are not counted.
  const uint64_t uploads = Halvik::CEffectProgram::UploadCount();
  float round = 0;
  for (auto _ : state) {
    // One changed component is enough to make the whole vector differ: the first iterations send
    // (1, 0.5, 0.25, 1), then (2, 0.5, 0.25, 1). Without change, x stays 0 and every iteration
    // sets the same vector.
    if (change) round += 1;
    const D3DXVECTOR4 v(round, 0.5f, 0.25f, 1);
    for (const std::string& name : names) effect->SetVector(name.c_str(), &v);
    effect->CommitChanges();
  }
  // kAvgIterations divides the difference by the iteration count: 64,000 uploads over 1,000
  // iterations show as 64.
  state.counters["uploads"] = benchmark::Counter(double(Halvik::CEffectProgram::UploadCount() - uploads),
                                                 benchmark::Counter::kAvgIterations);
  effect->EndPass();
  effect->End();
  effect->Release();
}

void Unchanged(benchmark::State& state) { SetAndCommit(state, false); }
void Changed(benchmark::State& state) { SetAndCommit(state, true); }

// Registers during static initialisation, before main runs the benchmarks. The effects are found
// by listing a folder at run time, so a BENCHMARK line for each could not be written in advance.
const bool registered = [] {
  for (const auto& path : GameEffects()) {
    const std::string name = path.filename().string();
    benchmark::RegisterBenchmark(("MakeEffect/" + name).c_str(), MakeEffect, path)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("CompileToGlsl/" + name).c_str(), CompileToGlsl, path)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("SetUnchangedAndCommit", Unchanged)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("SetChangedAndCommit", Changed)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
