/*
 * Turns effect text into OpenGL programs and render states, and runs them pass by pass. The
 * constructor does the whole of it through Build: parse, compile the stages, collect samplers and
 * shared variables, then link a program for each pass. A failed compile leaves an empty object
 * with a listing, which D3DXCreateEffect hands on before dropping the object. Setters store
 * values; InternalBeginPass compares change counters and sends what is due, for BeginPass,
 * CommitChanges and Resume alike. Technique and pass handles point at names inside mDescription,
 * which must therefore not change after Build.
 */
#include "platform/d3dxeffect/effect.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/d3d9/device.h"
#include "platform/d3d9/glcontext.h"
#include "platform/d3d9/texture.h"
#include "platform/d3dxeffect/effectpool.h"
#include "platform/d3dxeffect/effectsource.h"
#include "platform/d3dxeffect/effectstore.h"
#include "platform/d3dxfont/buffer.h"
#include "platform/win32/debug.h"
#include "platform/win32/path.h"

const char* Windows::gDebugEffectName = nullptr;

namespace Halvik {

// Stands in for a null pool, so effects created without one share variables with each other.
ID3DXEffectPoolImp* ID3DXEffectImp::mZeroPool = nullptr;

namespace {

using namespace Windows;

// The GLSL the context takes: 1.30 where it can, else 1.20.
int GlslVersion() {
  // 0 means not asked yet; the answer is kept for the rest of the process.
  static int version = 0;
  if (!version) {
    // glGetString needs a current context, which the scope provides. A null answer falls back to
    // 120.
    SharedContextScope shared;
    const char* text = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    version = text && ParseOpenGLVersion(text) >= 1.3f ? 130 : 120;
  }
  return version;
}

// Each construction stores the same two functions again, so repeating it changes nothing. The
// lambdas capture nothing and so convert to plain function pointers.
void InstallDeviceHooks() {
  gPauseEffect = [](ID3DXEffectImp* effect) { effect->Pause(); };
  gResumeEffect = [](ID3DXEffectImp* effect) { effect->Resume(); };
}

// Logs a text line by line (the layer's log takes one line a message).
void LogLines(const std::string& text) {
  size_t from = 0;
  while (from < text.size()) {
    // Empty lines are skipped. A last line without a newline ends at the text's size, and `from`
    // then passes that size and ends the loop.
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    if (end > from) QLDX_Log(15, "%s", text.substr(from, end - from).c_str());
    from = end + 1;
  }
}

// Rows and columns stay 0 for textures, strings, samplers and structures, which is how
// SetInitialValue tells that there are no numbers to store.
struct STypeInfo {
  bool known = false;
  D3DXPARAMETER_CLASS cls = D3DXPC_SCALAR;
  D3DXPARAMETER_TYPE type = D3DXPT_VOID;
  bool typeKnown = false;
  UINT rows = 0, columns = 0;
};

// The description of a declared type: "float", "float3", "float4x4", "bool", "texture",
// "sampler2D" and so on; a structure's type is not known.
STypeInfo TypeInfoOf(const SEffectParameter& p) {
  std::string t;
  // Lower case makes the comparisons below ignore case. The cast matters because tolower is
  // undefined for negative characters.
  for (char c : p.type) t += char(std::tolower(static_cast<unsigned char>(c)));
  STypeInfo info;
  info.known = true;
  info.typeKnown = true;
  if (p.IsTexture()) return info.cls = D3DXPC_OBJECT, info.type = D3DXPT_TEXTURE, info;
  if (t == "string") return info.cls = D3DXPC_OBJECT, info.type = D3DXPT_STRING, info;
  if (p.IsSampler()) {
    info.cls = D3DXPC_STRUCT;
    // A plain "sampler", or any sampler type not listed, is reported as two-dimensional.
    info.type = t == "sampler1d" ? D3DXPT_SAMPLER1D
                : t == "sampler3d" ? D3DXPT_SAMPLER3D
                : t == "samplercube" ? D3DXPT_SAMPLERCUBE
                                     : D3DXPT_SAMPLER2D;
    return info;
  }
  // The two bare names are rewritten so that the suffix parsing below handles them as well.
  if (t == "matrix") t = "float4x4";
  if (t == "vector") t = "float4";
  // The prefix must stand at the start, so "uint" isn't caught by "int". For "float3x4" the rest
  // is "3x4", giving 3 rows and 4 columns; for "float3" it is "3", giving 1 row and 3 columns.
  for (auto [prefix, type] : {std::pair{"bool", D3DXPT_BOOL}, std::pair{"int", D3DXPT_INT}, std::pair{"uint", D3DXPT_INT},
                              std::pair{"float", D3DXPT_FLOAT}, std::pair{"half", D3DXPT_FLOAT},
                              std::pair{"double", D3DXPT_FLOAT}, std::pair{"fixed", D3DXPT_FLOAT}}) {
    const size_t n = std::strlen(prefix);
    if (t.compare(0, n, prefix) != 0) continue;
    const std::string rest = t.substr(n);
    info.type = type;
    if (rest.empty()) return info.rows = info.columns = 1, info.cls = D3DXPC_SCALAR, info;
    if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4')
      return info.rows = 1, info.columns = UINT(rest[0] - '0'), info.cls = D3DXPC_VECTOR, info;
    if (rest.size() == 3 && rest[1] == 'x' && rest[0] >= '1' && rest[0] <= '4' && rest[2] >= '1' && rest[2] <= '4')
      return info.rows = UINT(rest[0] - '0'), info.columns = UINT(rest[2] - '0'), info.cls = D3DXPC_MATRIX_ROWS, info;
  }
  // Reached by structure names and by suffixes outside 1 to 4, such as "float5".
  info.cls = D3DXPC_STRUCT;
  info.typeKnown = false;
  return info;
}

// The numbers of an initial value ("2", "{ 1, 0.5, 0, 1 }", "float4(1, 0, 0, 1)", "true").
std::vector<float> InitialNumbers(const std::string& text) {
  std::vector<float> numbers;
  std::string word;
  auto flush = [&]() {
    if (word.empty()) return;
    std::string lower;
    for (char c : word) lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true" || lower == "false") {
      numbers.push_back(lower == "true" ? 1.0f : 0.0f);
    } else {
      char* end = nullptr;
      // A word that doesn't start with a number is dropped: "float4(1, 0, 0, 1)" gives 1, 0, 0, 1
      // because strtof consumes nothing of "float4". Trailing letters are ignored, so "0.5f" gives
      // 0.5.
      const float f = std::strtof(word.c_str(), &end);
      if (end != word.c_str()) numbers.push_back(f);
    }
    word.clear();
  };
  for (const char c : text) {
    if (c == '{' || c == '}' || c == '(' || c == ')' || c == ',' || std::isspace(static_cast<unsigned char>(c))) {
      flush();
    } else {
      word += c;
    }
  }
  // Picks up a last word with no delimiter after it, as in "2".
  flush();
  return numbers;
}

// OpenGL's minification filter for Direct3D's minification and mip filters.
GLint MinFilter(int min, int mip) {
  // A minification value of 2 or more counts as linear, and a mip value of 0 or less turns mipmaps
  // off. So min 2 with mip 1 gives GL_LINEAR_MIPMAP_NEAREST.
  const bool linear = min >= 2;
  if (mip <= 0) return linear ? GL_LINEAR : GL_NEAREST;
  if (mip == 1) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

}  // namespace

ID3DXEffectImp::ID3DXEffectImp(IDirect3DDeviceImp* device, const char* text, size_t length, ID3DXEffectPoolImp* pool)
    : mDevice(device) {
  InstallDeviceHooks();
  // Copied, because the global points at a local buffer of D3DXCreateEffectFromFileA that is gone
  // after loading. A longer name is cut to fit.
  if (gDebugEffectName) std::snprintf(mName, sizeof mName, "%s", gDebugEffectName);
  if (!pool) {
    if (!mZeroPool) {
      mZeroPool = new ID3DXEffectPoolImp();
      mZeroPool->AddRef();  // held for the process
    }
    pool = mZeroPool;
  }
  mPool = pool;
  // The pool must be in place before Build, which connects shared variables to it.
  mPool->AddRef();
  Build(text, length);
}

ID3DXEffectImp::~ID3DXEffectImp() {
  // These are the references SetTexture took.
  for (auto& [name, texture] : mTextures)
    if (texture) texture->Release();
  for (auto& [name, parameter] : mParameters) delete parameter;
  if (GetSharedContext()) {
    SharedContextScope shared;
    // Cleared by hand so that the programs go while the shared context is current; left to member
    // destruction, they would go after the scope has ended.
    mPrograms.clear();
    for (auto& [name, sampler] : mSamplerObjects)
      if (sampler.name) glDeleteSamplers(1, &sampler.name);
  }
  mPool->Release();
}

void ID3DXEffectImp::Build(const char* text, size_t length) {
  const std::string_view original(text, length);
  mDescription = ParseEffect(EffectTextForCompiler(original));
  std::string listing;
  for (const SEffectParseError& e : mDescription.errors)
    listing += std::string(mName) + "(" + std::to_string(e.line) + "): error: " + e.message + "\n";
  // Both maps are keyed by entry and stage, so a stage used by several passes is compiled once.
  std::map<SEffectProgramKey, SEffectStageCode> code;
  std::map<SEffectProgramKey, std::string> names;
  // Stages are compiled only if parsing gave no errors; otherwise the parse errors alone make up
  // the listing.
  if (listing.empty()) {
    const SEffectSource source = BuildEffectSource(mDescription);
    for (const std::string& e : source.errors) listing += std::string(mName) + ": " + e + "\n";
    names = source.programs;
    for (const auto& [key, name] : source.programs) {
      SEffectStageCode stage = CompileEffectStageStored(source.text, name, key.stage, GlslVersion());
      if (!stage.ok) listing += stage.listing;
      code.emplace(key, std::move(stage));
    }
  }
  if (!listing.empty()) {
    QLDX_Log(15, "%s: --- %s", mName, "The compile returned an error.");
    LogLines(listing);
    mListing = std::move(listing);
    // Emptied so that a failed effect shows no techniques or parameters; mCompiled stays false.
    mDescription = SEffectDescription();
    return;
  }
  mCompiled = true;
  const std::string analysis = EffectTextForAnalysis(original);
  AnalyzeEffectSamplers(analysis, mSamplers);
  for (const std::string& name : FindSharedVariables(analysis)) mPool->ConnectSharedVariable(this, name);
  // Initial values go through the same parameter store as the setters, so the first pass begun
  // sends them. Samplers are dealt with in the next loop.
  for (const SEffectParameter& p : mDescription.parameters) {
    if (p.initializer.empty() || p.isStatic || p.IsSampler() || p.IsTexture()) continue;
    SetInitialValue(p);
  }
  for (const SEffectParameter& p : mDescription.parameters)
    if (p.IsSampler() && !p.samplerStates.empty()) {
      SSamplerObject object;
      // Only the settings are built here; the OpenGL sampler object is made when first bound. A
      // block that sets nothing gets no entry, and its texture's own parameters apply.
      object.states = CEffectPassStates::BuildSampler(p.samplerStates, mName);
      if (object.states.Any()) mSamplerObjects[p.name] = object;
    }

  // The programs linked below need a current context, so the scope lasts to the end of the method.
  SharedContextScope shared;
  // mPasses mirrors the techniques index by index. Each row is sized before its elements are
  // filled, and `runtime.pass` points into mDescription.
  mPasses.resize(mDescription.techniques.size());
  for (size_t t = 0; t < mDescription.techniques.size(); ++t) {
    const SEffectTechnique& technique = mDescription.techniques[t];
    std::string failures;
    mPasses[t].resize(technique.passes.size());
    for (size_t p = 0; p < technique.passes.size(); ++p) {
      const SEffectPass& pass = technique.passes[p];
      SPassRuntime& runtime = mPasses[t][p];
      runtime.pass = &pass;
      runtime.states.Build(pass.states, mName);
      const SEffectState* vertex = pass.VertexProgram();
      const SEffectState* fragment = pass.FragmentProgram();
      runtime.hasPrograms = vertex || fragment;
      // A pass without programs only sets render states, and later leaves the current program
      // alone.
      if (!runtime.hasPrograms) continue;
      const SEffectStageCode* stages[2] = {};
      // Names the pair of stages, with a bar after each place: "a|b|" for both, "a||" for a vertex
      // program alone, "|a|" for a fragment program alone. The bars keep the last two apart.
      std::string key;
      int i = 0;
      for (auto [state, stage] : {std::pair{vertex, EEffectStage::Vertex}, std::pair{fragment, EEffectStage::Fragment}}) {
        if (state) {
          (i == 0 ? runtime.vertexEntry : runtime.fragmentEntry) = state->value;
          // The lookups with `at` throw on an absent key, so BuildEffectSource must list each
          // program that a pass names.
          const SEffectProgramKey k = ProgramKeyOf(*state, stage);
          stages[i] = &code.at(k);
          key += names.at(k);
        }
        key += "|";
        ++i;
      }
      // Passes with the same pair share one linked program. mPrograms owns it, and the pass keeps
      // a plain pointer.
      std::unique_ptr<CEffectProgram>& program = mPrograms[key];
      if (!program) program = std::make_unique<CEffectProgram>(stages[0], stages[1]);
      runtime.program = program.get();
      // A link failure is logged but doesn't fail creation; such a pass later runs with program 0.
      if (!program->Valid()) failures += program->Log();
    }
    if (!failures.empty()) {
      QLDX_Log(15, "%s: Technique %s did not validate", mName, technique.name.c_str());
      LogLines(failures);
    }
  }
  if (mDescription.techniques.empty())
    QLDX_Log(15, "%s: Has no techniques!", mName);
  else
    mTechnique = 0;
  AnalyzeSamplersUsedInPrograms(original, mDescription.EntryNames(), mSamplers, mProgramSamplers);
}

void ID3DXEffectImp::SetInitialValue(const SEffectParameter& p) {
  const STypeInfo info = TypeInfoOf(p);
  // Structures and types without numbers keep no initial value.
  if (!info.typeKnown || info.rows == 0) return;
  std::vector<float> numbers = InitialNumbers(p.initializer);
  if (numbers.empty()) return;
  // A declared shared parameter starts this effect's own copy only; the pool's value is
  // what other effects set.
  QLDX_CachedShaderParameter* parameter = nullptr;
  const auto own = mParameters.find(p.name);
  if (own != mParameters.end()) {
    parameter = own->second;
  } else {
    parameter = new QLDX_CachedShaderParameter(kQLDXNoValue, &p, &mChanges);
    mParameters.emplace(p.name, parameter);
  }
  if (p.elements == 0 && info.cls == D3DXPC_SCALAR && (info.type == D3DXPT_BOOL || info.type == D3DXPT_INT)) {
    // "true" was read as 1.0 and is stored here as the integer 1.
    const int32_t i = int32_t(numbers[0]);
    parameter->Set(&i, kQLDXInteger, 4);
  } else if (p.elements == 0 && info.cls == D3DXPC_SCALAR) {
    parameter->Set(numbers.data(), kQLDXFloat, 4);
  } else if (p.elements == 0 && info.cls == D3DXPC_VECTOR) {
    // Vectors are stored as four floats whatever their width: { 1, 0.5, 0 } becomes 1, 0.5, 0, 0.
    // Numbers beyond the fourth are dropped.
    numbers.resize(4, 0.0f);
    parameter->Set(numbers.data(), kQLDXFloat4, 16);
  } else {
    // Matrices and arrays are stored with as many numbers as the text gives: 16 numbers make 64
    // bytes.
    parameter->Set(numbers.data(), kQLDXRaw, uint32_t(numbers.size() * 4));
  }
}

const SEffectParameter* ID3DXEffectImp::FindEffectParameter(const std::string& name) const {
  return mDescription.FindParameter(name);
}

// The effect takes ownership and deletes the parameter later. The one already stored is deleted
// first, so the new one must be a different object, and pointers to the old one are dead
// afterwards.
void ID3DXEffectImp::AdoptParameter(const std::string& name, QLDX_CachedShaderParameter* parameter) {
  QLDX_CachedShaderParameter*& slot = mParameters[name];
  delete slot;
  slot = parameter;
}

// Answers null for indices out of range and for a program that failed to link, so callers need one
// test.
const CEffectProgram* ID3DXEffectImp::ProgramOf(int technique, int pass) const {
  if (technique < 0 || size_t(technique) >= mPasses.size() || pass < 0 || size_t(pass) >= mPasses[technique].size())
    return nullptr;
  const CEffectProgram* program = mPasses[technique][pass].program;
  return program && program->Valid() ? program : nullptr;
}

// Handles ---------------------------------------------------------------------------------

int ID3DXEffectImp::ResolveTechnique(D3DXHANDLE handle) const {
  if (!handle) return -1;
  const auto& techniques = mDescription.techniques;
  // Handles given out are compared by address before any text. If two techniques had the same
  // name, comparing text first would turn the second's handle into the first.
  for (size_t i = 0; i < techniques.size(); ++i)
    if (techniques[i].name.c_str() == handle) return int(i);
  for (size_t i = 0; i < techniques.size(); ++i)
    if (techniques[i].name == handle) return int(i);
  return -1;
}

Windows::D3DXHANDLE ID3DXEffectImp::GetTechnique(UINT index) {
  return index < mDescription.techniques.size() ? mDescription.techniques[index].name.c_str() : nullptr;
}

Windows::D3DXHANDLE ID3DXEffectImp::GetTechniqueByName(LPCSTR name) {
  if (!name) return nullptr;
  // Returns the effect's own copy of the name, so the handle doesn't depend on the caller's
  // string.
  for (const SEffectTechnique& t : mDescription.techniques)
    if (t.name == name) return t.name.c_str();
  return nullptr;
}

Windows::D3DXHANDLE ID3DXEffectImp::GetPass(D3DXHANDLE technique, UINT index) {
  const int t = ResolveTechnique(technique);
  if (t < 0 || index >= mDescription.techniques[t].passes.size()) return nullptr;
  return mDescription.techniques[t].passes[index].name.c_str();
}

Windows::HRESULT ID3DXEffectImp::FindNextValidTechnique(D3DXHANDLE technique, D3DXHANDLE* next) {
  if (!next) return 0;
  // Steps by position: null gives -1 and so index 0, and the last technique gives an index past
  // the end, for which GetTechnique returns null. A handle that is not found also ends the walk.
  const int t = technique ? ResolveTechnique(technique) : -1;
  *next = (technique && t < 0) ? nullptr : GetTechnique(UINT(t + 1));
  return 0;
}

Windows::HRESULT ID3DXEffectImp::SetTechnique(D3DXHANDLE technique) {
  const int t = ResolveTechnique(technique);
  // An unknown handle leaves the earlier selection in force.
  if (t < 0) return kD3DFail;
  mTechnique = t;
  return 0;
}

Windows::D3DXHANDLE ID3DXEffectImp::GetParameter(D3DXHANDLE parent, UINT index) {
  if (parent || index >= mDescription.parameters.size()) return nullptr;
  return mDescription.parameters[index].name.c_str();
}

Windows::D3DXHANDLE ID3DXEffectImp::GetParameterByName(D3DXHANDLE, LPCSTR name) {
  if (!name) return nullptr;
  // The handle is the caller's own pointer, so that string must live as long as the handle is
  // used. Names starting with "tex" pass even when not declared, as SetTexture stores by name
  // without asking for a declaration.
  if (std::strncmp(name, "tex", 3) == 0 || mDescription.FindParameter(name)) return name;
  return nullptr;
}

// Descriptions ----------------------------------------------------------------------------

Windows::HRESULT ID3DXEffectImp::GetDesc(D3DXEFFECT_DESC* desc) {
  if (!desc) return 0;
  desc->Creator = "effect framework over glslang and SPIRV-Cross";
  desc->Parameters = UINT(mDescription.parameters.size());
  desc->Techniques = UINT(mDescription.techniques.size());
  desc->Functions = 0;
  return 0;
}

Windows::HRESULT ID3DXEffectImp::GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) {
  const int t = ResolveTechnique(technique);
  if (t < 0) return D3DERR_INVALIDCALL;
  if (!desc) return 0;
  desc->Name = mDescription.techniques[t].name.c_str();
  desc->Passes = UINT(mDescription.techniques[t].passes.size());
  desc->Annotations = UINT(mDescription.techniques[t].annotations.size());
  return 0;
}

// Passes are matched by address only, because names can repeat between techniques; the text of a
// name is not accepted.
Windows::HRESULT ID3DXEffectImp::GetPassDesc(D3DXHANDLE pass, D3DXPASS_DESC* desc) {
  for (const SEffectTechnique& t : mDescription.techniques)
    for (const SEffectPass& p : t.passes)
      if (p.name.c_str() == pass) {
        if (desc) *desc = D3DXPASS_DESC{p.name.c_str(), UINT(p.annotations.size()), nullptr, nullptr};
        return 0;
      }
  return D3DERR_INVALIDCALL;
}

Windows::HRESULT ID3DXEffectImp::GetParameterDesc(D3DXHANDLE name, D3DXPARAMETER_DESC* desc) {
  const SEffectParameter* p = name ? mDescription.FindParameter(name) : nullptr;
  if (!p) return D3DERR_INVALIDCALL;
  if (!desc) return 0;
  const STypeInfo info = TypeInfoOf(*p);
  desc->Name = name;
  desc->Semantic = p->semantic.c_str();
  // An array is reported as a structure, whatever its element type.
  desc->Class = p->elements > 0 ? D3DXPC_STRUCT : info.cls;
  if (info.typeKnown)
    desc->Type = info.type;
  else
    QLDX_Log(15, "Unknown parameter type from cgGetParameterBaseType()");
  desc->Rows = info.rows;
  desc->Columns = info.columns;
  desc->Elements = std::max<UINT>(info.rows, 1) * std::max<UINT>(info.columns, 1);
  desc->Annotations = UINT(p->annotations.size());
  desc->StructMembers = 0;
  desc->Flags = (p->isStatic || p->isConst) ? 2 : 1;
  desc->Bytes = 0;
  return 0;
}

// Parameters ------------------------------------------------------------------------------

QLDX_CachedShaderParameter* ID3DXEffectImp::ResolveParameter(const char* name) {
  if (!name) return nullptr;
  // The order matters: the pool's shared variable wins over this effect's own copy, so a value set
  // through one effect reaches the others. Own parameters come next, and a declared one without an
  // entry is created on first use.
  if (QLDX_CachedShaderParameter* shared = mPool->GetSharedVariable(name)) return shared;
  const auto at = mParameters.find(name);
  if (at != mParameters.end()) return at->second;
  const SEffectParameter* declared = mDescription.FindParameter(name);
  if (!declared) return nullptr;
  // Given this effect's change counter, which InternalBeginPass compares to decide whether to
  // send.
  auto* parameter = new QLDX_CachedShaderParameter(kQLDXNoValue, declared, &mChanges);
  mParameters.emplace(name, parameter);
  return parameter;
}

// A null value or an unknown name is ignored and still answers 0, so the return value does not
// tell whether anything was stored.
Windows::HRESULT ID3DXEffectImp::Store(D3DXHANDLE name, const void* value, QLDXShaderParameterType type, uint32_t bytes) {
  if (!value) return 0;
  if (QLDX_CachedShaderParameter* parameter = ResolveParameter(name)) parameter->Set(value, type, bytes);
  return 0;
}

Windows::HRESULT ID3DXEffectImp::SetValue(D3DXHANDLE name, const void* data, UINT bytes) {
  return Store(name, data, kQLDXRaw, bytes);
}
Windows::HRESULT ID3DXEffectImp::SetBool(D3DXHANDLE name, BOOL value) {
  // Any nonzero BOOL is stored as 1.
  const int32_t i = value ? 1 : 0;
  return Store(name, &i, kQLDXInteger, 4);
}
Windows::HRESULT ID3DXEffectImp::SetInt(D3DXHANDLE name, INT value) { return Store(name, &value, kQLDXInteger, 4); }
Windows::HRESULT ID3DXEffectImp::SetFloat(D3DXHANDLE name, FLOAT value) { return Store(name, &value, kQLDXFloat, 4); }
Windows::HRESULT ID3DXEffectImp::SetVector(D3DXHANDLE name, const D3DXVECTOR4* vector) {
  return Store(name, vector, kQLDXFloat4, 16);
}
Windows::HRESULT ID3DXEffectImp::SetVectorArray(D3DXHANDLE name, const D3DXVECTOR4* vectors, UINT count) {
  // 16 bytes a vector, so 3 vectors store 48.
  return Store(name, vectors, kQLDXVectorArray, count * 16);
}
Windows::HRESULT ID3DXEffectImp::SetMatrix(D3DXHANDLE name, const D3DXMATRIX* matrix) {
  // The test keeps a null matrix from being followed; Store then ignores the null.
  return Store(name, matrix ? matrix->m : nullptr, kQLDXMatrix, 64);
}

Windows::HRESULT ID3DXEffectImp::SetTexture(D3DXHANDLE name, IDirect3DBaseTexture9* texture) {
  if (!name) return 0;
  IDirect3DBaseTexture9*& slot = mTextures[name];
  // Setting the same texture again leaves the counter alone, so a following CommitChanges need not
  // bind the samplers again.
  if (slot == texture) return 0;
  // The new texture is held before the old one is let go, in case the old one's end would release
  // it too.
  if (texture) texture->AddRef();
  if (slot) slot->Release();
  slot = texture;
  ++mTextureChanges;
  return 0;
}

// Passes ----------------------------------------------------------------------------------

Windows::HRESULT ID3DXEffectImp::Begin(UINT* passes, DWORD) {
  if (passes) *passes = mTechnique >= 0 ? UINT(mPasses[mTechnique].size()) : 0;
  // mDevice is null when the device given at creation was not an IDirect3DDeviceImp, hence this
  // test here and elsewhere.
  if (mDevice) mDevice->SetEffectInControl(this);
  return 0;
}

Windows::HRESULT ID3DXEffectImp::BeginPass(UINT pass) {
  // The index isn't checked here; InternalBeginPass returns without doing anything if it is out of
  // range.
  mPassIndex = int32_t(pass);
  InternalBeginPass(false);
  return 0;
}

Windows::HRESULT ID3DXEffectImp::CommitChanges() {
  InternalBeginPass(true);
  return 0;
}

Windows::HRESULT ID3DXEffectImp::EndPass() {
  // Only a pass with programs is reset; the render states of a pass without them stay in force.
  if (mCurrentPass && mPassHasPrograms) ResetPass(*mCurrentPass);
  mCurrentPass = nullptr;
  mPassIndex = -1;
  return 0;
}

Windows::HRESULT ID3DXEffectImp::End() {
  if (mDevice) mDevice->SetEffectInControl(nullptr);
  return 0;
}

// Leaves mCurrentPass and mPassIndex set, unlike EndPass, so that Resume can begin the same pass
// again.
void ID3DXEffectImp::Pause() {
  if (mCurrentPass && mPassHasPrograms) ResetPass(*mCurrentPass);
  if (mDevice) mDevice->SetEffectInControl(nullptr);
}

void ID3DXEffectImp::Resume() {
  if (mDevice) mDevice->SetEffectInControl(this);
  // Passes false because the reset in Pause unbound the sampler objects; a commit could take them
  // as still bound.
  if (mCurrentPass) InternalBeginPass(false);
}

void ID3DXEffectImp::ResetPass(SPassRuntime& pass) {
  if (mDevice) EnsureCurrentContext(mDevice->Context());
  pass.states.Reset();
  glUseProgram(0);
  // A bound sampler object overrides the parameters of whatever texture is on its unit, so leaving
  // it would change later draws outside the effect.
  for (int unit : mBoundSamplerUnits) glBindSampler(GLuint(unit), 0);
  mBoundSamplerUnits.clear();
  // Takes one pending error off, so that a later check does not find it.
  glGetError();
}

void ID3DXEffectImp::InternalBeginPass(bool commit) {
  if (mPassIndex < 0 || mTechnique < 0) return;
  std::vector<SPassRuntime>& passes = mPasses[mTechnique];
  if (size_t(mPassIndex) >= passes.size()) return;
  SPassRuntime& pass = passes[size_t(mPassIndex)];
  if (mDevice) EnsureCurrentContext(mDevice->Context());
  CEffectProgram* program = pass.program && pass.program->Valid() ? pass.program : nullptr;
  // A pass whose program failed to link gets program 0 rather than the previous pass's program.
  if (pass.hasPrograms) glUseProgram(program ? program->Name() : 0);
  // Each program remembers the counter at its last send. With the counter at 7, a program that saw
  // 5 sends and notes 7, and beginning it again sends nothing. The dirty flags could not decide
  // this alone, since the first program to send clears them for the others.
  if (program && program->seenChanges != mChanges) {
    for (auto& [name, parameter] : mParameters) {
      program->Send(name, *parameter);
      parameter->ClearDirty();
    }
    program->seenChanges = mChanges;
  }
  // Within the pass the samplers are bound again only when a texture changed since.
  const bool samePass = commit && mCurrentPass == &pass;
  if (!samePass || mBoundTextureChanges != mTextureChanges) {
    mPassHasPrograms = UpdateSamplers(pass);
    mBoundTextureChanges = mTextureChanges;
  }
  // States are applied on every call, commits included.
  pass.states.Apply();
  glGetError();
  mCurrentPass = &pass;
}

bool ID3DXEffectImp::UpdateSamplers(SPassRuntime& pass) {
  if (pass.vertexEntry.empty() && pass.fragmentEntry.empty()) return false;
  std::vector<std::string> samplers;
  // Vertex samplers come first, then fragment ones, with duplicates dropped. The position in this
  // list decides the unit: A for the vertex stage and B, A for the fragment stage give A unit 0
  // and B unit 1.
  for (const std::string* entry : {&pass.vertexEntry, &pass.fragmentEntry}) {
    if (entry->empty()) continue;
    auto [first, last] = mProgramSamplers.equal_range(*entry);
    for (auto it = first; it != last; ++it)
      if (std::find(samplers.begin(), samplers.end(), it->second) == samplers.end()) samplers.push_back(it->second);
  }
  CEffectProgram* program = pass.program && pass.program->Valid() ? pass.program : nullptr;
  // Old sampler objects are unbound first, since a sampler without a block binds none and would
  // otherwise inherit one.
  for (int unit : mBoundSamplerUnits) glBindSampler(GLuint(unit), 0);
  mBoundSamplerUnits.clear();
  int unit = 0;
  for (const std::string& sampler : samplers) {
    const auto textureName = mSamplers.find(sampler);
    if (textureName == mSamplers.end()) {
      QLDX_Log(15, "%s: vertex program %s, fragment program %s", mName,
               pass.vertexEntry.empty() ? "none" : pass.vertexEntry.c_str(),
               pass.fragmentEntry.empty() ? "none" : pass.fragmentEntry.c_str());
      QLDX_Log(15, "   no sampler %s found in sampler map!!!", sampler.c_str());
      // Skipped without using up a unit, so the units stay consecutive.
      continue;
    }
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    // A texture not set, set to null or not a BasicTexture counts as none, and the unit gets
    // texture 0.
    const auto stored = mTextures.find(textureName->second);
    BasicTexture* texture =
        stored != mTextures.end() && stored->second ? dynamic_cast<BasicTexture*>(stored->second) : nullptr;
    GLenum target = GL_TEXTURE_2D;
    if (texture) {
      texture->CheckContext(GetSharedContext(), true);
      target = texture->Target();
      glBindTexture(target, texture->Name());
    } else {
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (program) program->SetSamplerUnit(sampler, unit);
    if (texture) BindSamplerObject(sampler, unit, target);
    glGetError();
    ++unit;
  }
  // Unit 0 is made active again, so that later texture calls don't land on the last sampler's
  // unit.
  glActiveTexture(GL_TEXTURE0);
  return true;
}

void ID3DXEffectImp::BindSamplerObject(const std::string& sampler, int unit, unsigned target) {
  const auto at = mSamplerObjects.find(sampler);
  if (at == mSamplerObjects.end()) return;
  SSamplerObject& object = at->second;
  // Made on first use, when a context is sure to be current; the destructor deletes it.
  if (!object.name) glGenSamplers(1, &object.name);
  // What the block does not say stays as the texture has it.
  GLint min = 0, mag = 0, wrapS = 0, wrapT = 0, wrapR = 0, levelOne = 0;
  // These queries read the texture bound to the active unit, so the caller must have selected the
  // unit and bound the texture just before.
  glGetTexParameteriv(target, GL_TEXTURE_MIN_FILTER, &min);
  glGetTexParameteriv(target, GL_TEXTURE_MAG_FILTER, &mag);
  glGetTexParameteriv(target, GL_TEXTURE_WRAP_S, &wrapS);
  glGetTexParameteriv(target, GL_TEXTURE_WRAP_T, &wrapT);
  glGetTexParameteriv(target, GL_TEXTURE_WRAP_R, &wrapR);
  // Level 1 has width 0 when the texture has a single level. A cube map must be asked through one
  // of its faces.
  glGetTexLevelParameteriv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : target, 1,
                           GL_TEXTURE_WIDTH, &levelOne);
  const CEffectPassStates::SSampler& s = object.states;
  const bool textureLinear = min == GL_LINEAR || min == GL_LINEAR_MIPMAP_NEAREST || min == GL_LINEAR_MIPMAP_LINEAR;
  // Splits the texture's combined filter into the mip numbers MinFilter takes: 0 none, 1 nearest,
  // 2 linear.
  const int textureMip = min == GL_NEAREST || min == GL_LINEAR ? 0
                         : (min == GL_NEAREST_MIPMAP_NEAREST || min == GL_LINEAR_MIPMAP_NEAREST) ? 1
                                                                                                 : 2;
  // A texture of one level ignores the mip filter, as Direct3D does.
  const int mip = levelOne > 0 ? (s.mipFilter >= 0 ? s.mipFilter : textureMip) : 0;
  // Negative settings mean the block is silent. With a linear minification in the block and a
  // mipmapped texture on GL_NEAREST_MIPMAP_NEAREST, the result is GL_LINEAR_MIPMAP_NEAREST.
  min = MinFilter(s.minFilter >= 0 ? s.minFilter : (textureLinear ? 2 : 1), mip);
  if (s.magFilter >= 0) mag = s.magFilter >= 2 ? GL_LINEAR : GL_NEAREST;
  const GLenum names[5] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T,
                           GL_TEXTURE_WRAP_R};
  const int values[5] = {min, mag, s.wrapS >= 0 ? s.wrapS : wrapS, s.wrapT >= 0 ? s.wrapT : wrapT,
                         s.wrapR >= 0 ? s.wrapR : wrapR};
  // One object can meet different textures over time, so the values are worked out on each bind
  // but only those that differ from the last are sent.
  for (int i = 0; i < 5; ++i)
    if (object.applied[i] != values[i]) {
      glSamplerParameteri(object.name, names[i], values[i]);
      object.applied[i] = values[i];
    }
  glBindSampler(GLuint(unit), object.name);
  // Noted so that ResetPass or the next UpdateSamplers can unbind it.
  mBoundSamplerUnits.push_back(unit);
}

}  // namespace Halvik

// Creation ----------------------------------------------------------------------------------

Windows::HRESULT Windows::D3DXCreateEffect(IDirect3DDevice9* device, const void* text, UINT length, const D3DXMACRO*,
                                           ID3DXInclude*, DWORD, ID3DXEffectPool* pool, ID3DXEffect** effect,
                                           ID3DXBuffer** errors) {
  // Cleared first, so a failure leaves null in both unless a listing is stored.
  if (errors) *errors = nullptr;
  if (effect) *effect = nullptr;
  // Null text is compiled as empty text. The pool is cast without a check, so it must be an
  // ID3DXEffectPoolImp or null.
  auto* imp = new Halvik::ID3DXEffectImp(dynamic_cast<Halvik::IDirect3DDeviceImp*>(device),
                                         static_cast<const char*>(text), text ? length : 0,
                                         static_cast<Halvik::ID3DXEffectPoolImp*>(pool));
  if (!imp->Compiled()) {
    // The caller learns of the failure and gets the compiler's listing as NUL-ended text.
    if (errors) {
      const std::string& listing = imp->Listing();
      // One byte more than the listing's size, for the closing NUL that the buffer's size also
      // counts.
      char* copy = static_cast<char*>(std::malloc(listing.size() + 1));
      if (copy) {
        std::memcpy(copy, listing.c_str(), listing.size() + 1);
        auto* buffer = new Halvik::ID3DXBufferImp();
        buffer->SetContent(copy, uint32_t(listing.size() + 1));
        *errors = buffer;
      }
    }
    // The object was created with one reference, so this destroys it; the listing had to be copied
    // before.
    imp->Release();
    return kD3DFail;
  }
  // The creation reference passes to the caller. Without a place to put it the effect is dropped,
  // and the call only tells whether the text compiles.
  if (effect)
    *effect = imp;
  else
    imp->Release();
  return 0;
}

Windows::HRESULT Windows::D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR path, const D3DXMACRO* macros,
                                                    ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool,
                                                    ID3DXEffect** effect, ID3DXBuffer** errors) {
  if (!path) return kD3DFail;
  char converted[1024];
  // A path longer than 1023 characters is cut here.
  std::snprintf(converted, sizeof converted, "%s", path);
  ConvertBackslashToSlash(converted);
  FILE* file = std::fopen(Halvik::ResolvePath(converted).c_str(), "rb");
  if (!file) return kD3DFail;
  // A folder or a file beyond any effect's size is no effect.
  const long size = Halvik::filelength(file);
  // A file of exactly 64 MiB still passes; a negative length marks something that is not a regular
  // file.
  if (size < 0 || size > (64L << 20)) {
    QLDX_Log(15, "Effect file %s refused: %s", converted, size < 0 ? "not a regular file" : "larger than 64 MiB");
    std::fclose(file);
    return kD3DFail;
  }
  // The extra byte ends the text with a NUL and keeps the vector from being empty for an empty
  // file; the length passed on leaves it out.
  std::vector<char> text(size_t(size) + 1, '\0');
  // A short read counts as failure, so a half-read effect is never compiled.
  const bool whole = size >= 0 && std::fread(text.data(), 1, size_t(size), file) == size_t(size);
  std::fclose(file);
  if (!whole) return kD3DFail;
  // Set only around the creation call, during which the constructor copies it; `converted` ends
  // with this function, so the pointer must not outlast it.
  gDebugEffectName = converted;
  const HRESULT result = D3DXCreateEffect(device, text.data(), UINT(size), macros, include, flags, pool, effect, errors);
  gDebugEffectName = nullptr;
  return result;
}
