/*
 * Answers a request for a compiled effect stage from a file on disk where it can, and compiles and
 * stores the stage where it can't. The inputs are joined into one key; the key's hash names the
 * file, and the whole key is kept inside it. Key and content are both built from length-prefixed
 * fields, so GLSL text can hold newlines or colons without escaping. A file that can't be read in
 * full, or holds another key, falls through to the compiler. Writing and reading go through the
 * same fields in the same order, so the two change together.
 */
#include "platform/d3dxeffect/effectstore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/win32/path.h"

namespace Halvik {

namespace {

// Opens every stored file. A change to the field layout needs a new text here, so that files in
// the old layout are refused and compiled again.
constexpr char kMagic[] = "effect stage 1\n";
// Bounds on what a stored file may claim, so that a damaged one cannot ask for gigabytes.
constexpr size_t kMaxField = 16u << 20;
// Bounds the entry counts and also the numbers in the pairs, since both are read by GetCount.
constexpr size_t kMaxEntries = 65536;

// Only picks the file name, so a collision costs a compile, not a wrong result. The product wraps
// at 64 bits, as unsigned arithmetic does.
uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

void PutField(std::string& out, const std::string& field) {
  out += std::to_string(field.size());
  out += ':';
  out += field;
  out += '\n';
}

// Reads "<length>:<bytes>\n" at `at`; false when the text does not hold one.
bool GetField(const std::string& in, size_t& at, std::string& field) {
  size_t const colon = in.find(':', at);
  // At most nine digits may stand before the colon, so the sum below can't overflow.
  if (colon == std::string::npos || colon == at || colon - at > 9) return false;
  size_t length = 0;
  for (size_t i = at; i < colon; ++i) {
    if (in[i] < '0' || in[i] > '9') return false;
    length = length * 10 + size_t(in[i] - '0');
  }
  // The colon lies inside the text, so the subtraction can't wrap; the extra 1 is for the closing
  // newline.
  if (length > kMaxField || in.size() - (colon + 1) < length + 1 || in[colon + 1 + length] != '\n') return false;
  field.assign(in, colon + 1, length);
  // For "3:abc\n" at 0 the colon is at 1 and the length 3, so the next field starts at 6.
  at = colon + 2 + length;
  return true;
}

bool GetCount(const std::string& in, size_t& at, size_t& count) {
  std::string field;
  if (!GetField(in, at, field) || field.empty() || field.size() > 9) return false;
  count = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    count = count * 10 + size_t(c - '0');
  }
  return count <= kMaxEntries;
}

void PutPairs(std::string& out, const std::vector<std::pair<std::string, uint32_t>>& pairs) {
  PutField(out, std::to_string(pairs.size()));
  for (const auto& [name, value] : pairs) {
    PutField(out, name);
    PutField(out, std::to_string(value));
  }
}

bool GetPairs(const std::string& in, size_t& at, std::vector<std::pair<std::string, uint32_t>>& pairs) {
  size_t count = 0;
  if (!GetCount(in, at, count)) return false;
  pairs.clear();
  for (size_t i = 0; i < count; ++i) {
    std::string name;
    size_t value = 0;
    if (!GetField(in, at, name) || !GetCount(in, at, value)) return false;
    pairs.emplace_back(name, uint32_t(value));
  }
  return true;
}

// The length prefixes keep the inputs apart: entry "ab" with text "c" gives "2:ab\n1:c\n", entry
// "a" with text "bc" gives "1:a\n2:bc\n".
std::string StageKey(const std::string& text, const std::string& entry, EEffectStage stage, int glslVersion) {
  std::string key;
  PutField(key, EffectCompilerVersion());
  PutField(key, std::to_string(glslVersion));
  PutField(key, stage == EEffectStage::Vertex ? "vertex" : "fragment");
  PutField(key, entry);
  PutField(key, text);
  return key;
}

}  // namespace

std::string WriteStoredStage(const std::string& key, const SEffectStageCode& code) {
  std::string out = kMagic;
  PutField(out, key);
  PutField(out, code.glsl);
  PutPairs(out, code.attributeLocations);
  PutPairs(out, code.fragmentOutputs);
  PutField(out, std::to_string(code.liveParameters.size()));
  for (const std::string& name : code.liveParameters) PutField(out, name);
  return out;
}

bool ReadStoredStage(const std::string& stored, const std::string& key, SEffectStageCode& code) {
  // Leaves out the terminating zero that sizeof counts.
  size_t const magic = sizeof kMagic - 1;
  if (stored.compare(0, magic, kMagic) != 0) return false;
  size_t at = magic;
  std::string storedKey;
  // Filled on the side, so that the caller's result is untouched when a later field fails.
  SEffectStageCode read;
  size_t live = 0;
  if (!GetField(stored, at, storedKey) || storedKey != key || !GetField(stored, at, read.glsl) ||
      !GetPairs(stored, at, read.attributeLocations) || !GetPairs(stored, at, read.fragmentOutputs) ||
      !GetCount(stored, at, live))
    return false;
  for (size_t i = 0; i < live; ++i) {
    std::string name;
    if (!GetField(stored, at, name)) return false;
    read.liveParameters.push_back(std::move(name));
  }
  // Bytes left over after the last field mean a damaged file, and an empty program is no result.
  if (at != stored.size() || read.glsl.empty()) return false;
  read.ok = true;
  code = std::move(read);
  return true;
}

std::string EffectStoreFolder() {
  std::string folder;
  if (hasUserDataPath())
    folder = std::string(userDataPath()) + "cache/effects/";
  else if (*userCachePath() != '\0')
    folder = std::string(userCachePath()) + "effects/";
  else
    return std::string();
  CreatePathIfNeeded(folder.c_str());
  return folder;
}

SEffectStageCode CompileEffectStageStored(const std::string& text, const std::string& entry, EEffectStage stage,
                                          int glslVersion) {
  std::string const folder = EffectStoreFolder();
  if (folder.empty()) return CompileEffectStage(text, entry, stage, glslVersion);
  std::string const key = StageKey(text, entry, stage, glslVersion);
  char name[32];
  // Sixteen hex digits, ".stage" and the final zero take 23 of the 32 bytes.
  std::snprintf(name, sizeof name, "%016llx.stage", static_cast<unsigned long long>(Fnv1a(key)));
  std::string const path = folder + name;
  SEffectStageCode code;
  {
    std::ifstream file(path, std::ios::binary);
    if (file) {
      std::stringstream stored;
      stored << file.rdbuf();
      if (ReadStoredStage(stored.str(), key, code)) return code;
    }
  }
  code = CompileEffectStage(text, entry, stage, glslVersion);
  if (!code.ok) return code;
  // Written beside and renamed into place: a run that stops half way leaves no short file, and
  // two games starting at once each write a whole one.
  std::string const temporary = path + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << WriteStoredStage(key, code);
    if (!file.flush()) {
      file.close();
      std::remove(temporary.c_str());
      return code;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
  return code;
}

}  // namespace Halvik
