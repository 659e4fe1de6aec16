// Effect files from mods through the layer's own readers: the parser and the text scans
// must read any bytes without reading outside them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3dxeffect/effectparser.h"
#include "platform/d3dxeffect/effecttextanalysis.h"
#include "platform/win32/debug.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Halvik::setLayerLogPath("/dev/null");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string compilerText = Halvik::EffectTextForCompiler(text);
  const std::string analysisText = Halvik::EffectTextForAnalysis(text);
  const Halvik::SEffectDescription d = Halvik::ParseEffect(compilerText);
  Halvik::EffectSamplerMap samplers;
  Halvik::AnalyzeEffectSamplers(analysisText, samplers);
  Halvik::EffectProgramSamplerMap programs;
  Halvik::AnalyzeSamplersUsedInPrograms(text, d.EntryNames(), samplers, programs);
  Halvik::FindSharedVariables(analysisText);
  return 0;
}
