#pragma once
// Compiled effect stages kept between runs. Translating an entry point from HLSL to GLSL
// (glslang, then SPIRV-Cross) takes a good part of the game's start, and its result depends on
// nothing but the text, the entry point, the stage, the GLSL version and the compiler's
// version: a compile that succeeded is written to a file named by a hash of those, and the next
// run reads it back instead (the whole key is stored in the file and compared, so a hash that
// happens to collide compiles afresh). Failed compiles are never kept: their messages come from
// the compiler each time. The files live in "cache/effects/" of the user data folder, beside
// the map caches (else the user cache folder); a missing, short or damaged file is compiled
// again and replaced.
#include <string>

#include "platform/d3dxeffect/effectcompiler.h"

namespace Halvik {

// CompileEffectStage's result, read from the store when it holds it.
SEffectStageCode CompileEffectStageStored(const std::string& text, const std::string& entry, EEffectStage stage,
                                          int glslVersion);

// The store's folder, ending with "/" (created when missing); empty without a user folder.
std::string EffectStoreFolder();

// The stored form of a result under its key, and back (false when the text is not a stored
// result of exactly that key).
std::string WriteStoredStage(const std::string& key, const SEffectStageCode& code);
bool ReadStoredStage(const std::string& stored, const std::string& key, SEffectStageCode& code);

}  // namespace Halvik
