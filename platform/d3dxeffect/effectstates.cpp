/*
 * Translates the render and sampler states written in an effect into OpenGL values, and sets and
 * restores them around a pass. Build resolves names and values through the tables once and keeps
 * the result in written order, with a mask of the state groups touched. Apply saves those groups,
 * then sets the states; Reset puts the saved values back. A state or value that cannot be read is
 * logged and left out, and the rest still apply. Saving, setting and restoring need the OpenGL
 * context the pass draws with to be current.
 */
#include "platform/d3dxeffect/effectstates.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/d3dxeffect/effecttokenizer.h"
#include "platform/win32/debug.h"

namespace Halvik {

namespace {

enum EStateId {
  kAlphaBlendEnable, kSrcBlend, kDestBlend, kBlendOp, kAlphaTestEnable, kAlphaFunc, kAlphaRef, kZEnable,
  kZWriteEnable, kZFunc, kCullMode, kFillMode, kColorWriteEnable, kDepthBias, kSlopeScaleDepthBias,
  kStencilEnable, kFogEnable, kLighting,
};

// One bit for each set of OpenGL values that is saved and restored together. Setting any state of
// a group brings the whole group into the save, so a state added to kStates also needs its values
// in both Apply and Reset.
enum EGroup : uint32_t {
  kBlendGroup = 1, kAlphaGroup = 2, kDepthGroup = 4, kCullGroup = 8, kFillGroup = 16, kMaskGroup = 32,
  kOffsetGroup = 64, kEnableGroup = 128,
};

struct SNamed {
  const char* name;
  int32_t value;
};

// Values by name, each with its Direct3D number too.
const SNamed kBoolean[] = {{"true", 1}, {"false", 0}};
// The order of the entries is part of the data, because ResolveNamed turns a number into a
// position: 5 is the fifth entry, srcalpha. An entry put in the middle would shift the numbers
// after it.
const SNamed kBlends[] = {{"zero", GL_ZERO}, {"one", GL_ONE}, {"srccolor", GL_SRC_COLOR},
                          {"invsrccolor", GL_ONE_MINUS_SRC_COLOR}, {"srcalpha", GL_SRC_ALPHA},
                          {"invsrcalpha", GL_ONE_MINUS_SRC_ALPHA}, {"destalpha", GL_DST_ALPHA},
                          {"invdestalpha", GL_ONE_MINUS_DST_ALPHA}, {"destcolor", GL_DST_COLOR},
                          {"invdestcolor", GL_ONE_MINUS_DST_COLOR}, {"srcalphasat", GL_SRC_ALPHA_SATURATE}};
const SNamed kCompares[] = {{"never", GL_NEVER}, {"less", GL_LESS}, {"equal", GL_EQUAL}, {"lessequal", GL_LEQUAL},
                            {"greater", GL_GREATER}, {"notequal", GL_NOTEQUAL}, {"greaterequal", GL_GEQUAL},
                            {"always", GL_ALWAYS}};
// The 0 for none is not a face; Apply takes it as culling switched off.
const SNamed kCulls[] = {{"none", 0}, {"cw", GL_FRONT}, {"ccw", GL_BACK}};
const SNamed kFills[] = {{"point", GL_POINT}, {"wireframe", GL_LINE}, {"solid", GL_FILL}};
const SNamed kBlendOps[] = {{"add", GL_FUNC_ADD}, {"subtract", GL_FUNC_SUBTRACT},
                            {"revsubtract", GL_FUNC_REVERSE_SUBTRACT}, {"min", GL_MIN}, {"max", GL_MAX}};
const SNamed kFilters[] = {{"none", 0}, {"point", 1}, {"linear", 2}, {"anisotropic", 3}};
const SNamed kAddresses[] = {{"wrap", GL_REPEAT}, {"mirror", GL_MIRRORED_REPEAT}, {"clamp", GL_CLAMP_TO_EDGE},
                             {"border", GL_CLAMP_TO_BORDER}, {"mirroronce", GL_MIRRORED_REPEAT}};

// The first two kinds resolve through a name table into the state's value, the other two parse as
// a number.
enum EKind { kBool, kEnum, kFloat, kInteger };

struct SStateKind {
  const char* name;
  int id;
  EKind kind;
  const SNamed* names;
  size_t count;
  uint32_t group;
};

// Expands to two initialisers, the table and its length, so the length follows when a table grows.
#define NAMED(list) list, sizeof(list) / sizeof(list[0])
const SStateKind kStates[] = {
    {"alphablendenable", kAlphaBlendEnable, kBool, NAMED(kBoolean), kBlendGroup},
    {"srcblend", kSrcBlend, kEnum, NAMED(kBlends), kBlendGroup},
    {"destblend", kDestBlend, kEnum, NAMED(kBlends), kBlendGroup},
    {"blendop", kBlendOp, kEnum, NAMED(kBlendOps), kBlendGroup},
    {"alphatestenable", kAlphaTestEnable, kBool, NAMED(kBoolean), kAlphaGroup},
    {"alphafunc", kAlphaFunc, kEnum, NAMED(kCompares), kAlphaGroup},
    {"alpharef", kAlphaRef, kInteger, nullptr, 0, kAlphaGroup},
    {"zenable", kZEnable, kBool, NAMED(kBoolean), kDepthGroup},
    {"zwriteenable", kZWriteEnable, kBool, NAMED(kBoolean), kDepthGroup},
    {"zfunc", kZFunc, kEnum, NAMED(kCompares), kDepthGroup},
    {"cullmode", kCullMode, kEnum, NAMED(kCulls), kCullGroup},
    {"fillmode", kFillMode, kEnum, NAMED(kFills), kFillGroup},
    {"colorwriteenable", kColorWriteEnable, kInteger, nullptr, 0, kMaskGroup},
    {"depthbias", kDepthBias, kFloat, nullptr, 0, kOffsetGroup},
    {"slopescaledepthbias", kSlopeScaleDepthBias, kFloat, nullptr, 0, kOffsetGroup},
    {"stencilenable", kStencilEnable, kBool, NAMED(kBoolean), kEnableGroup},
    {"fogenable", kFogEnable, kBool, NAMED(kBoolean), kEnableGroup},
    {"lighting", kLighting, kBool, NAMED(kBoolean), kEnableGroup},
};
#undef NAMED

// Drops all white space, inner spaces included, as well as case, so the tables need only
// lower-case names.
std::string Lower(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s += char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A value by name (with an optional D3D prefix such as "D3DBLEND_"), or by its Direct3D
// number, which counts the names from 1 (booleans and filters from 0).
bool ResolveNamed(const std::string& text, const SNamed* names, size_t count, bool fromZero, int32_t* out) {
  std::string value = text;
  const size_t underscore = value.rfind('_');
  // What follows the last underscore is the name: "d3dblend_srcalpha" becomes "srcalpha". The text
  // must already be in lower case, as Lower leaves it.
  if (value.rfind("d3d", 0) == 0 && underscore != std::string::npos) value = value.substr(underscore + 1);
  for (size_t i = 0; i < count; ++i)
    if (value == names[i].name) return *out = names[i].value, true;
  char* end = nullptr;
  const long number = std::strtol(value.c_str(), &end, 0);
  // Text with no digits or with anything after the number is refused. On each failure *out stays
  // untouched, which lets BuildSampler keep its defaults.
  if (end == value.c_str() || *end) return false;
  const long index = fromZero ? number : number - 1;
  // Any number other than 0 is true, so a boolean state also takes values above 1. The position in
  // the table is not used here.
  if (names == kBoolean) return *out = number != 0, true;
  if (index < 0 || size_t(index) >= count) return false;
  *out = names[index].value;
  return true;
}

// Tells the caller whether the text had a decimal point, because "1" and "1.0" mean different
// things for an alpha reference.
bool ResolveNumber(const std::string& text, float* out, bool* integral) {
  std::string value = text;
  if (!value.empty() && value.back() == 'f') value.pop_back();
  char* end = nullptr;
  const double number = value.rfind("0x", 0) == 0 ? double(std::strtoul(value.c_str(), &end, 16))
                                                   : std::strtod(value.c_str(), &end);
  if (end == value.c_str() || *end) return false;
  *out = float(number);
  *integral = value.find('.') == std::string::npos;
  return true;
}

void Enable(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }
bool Enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }
GLint Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}
GLfloat Float(GLenum name) {
  GLfloat value = 0;
  glGetFloatv(name, &value);
  return value;
}

}  // namespace

// Adds to the states already held and makes no OpenGL calls, so it can run before any pass begins.
// The order is kept because a state written twice must end with its last value.
void CEffectPassStates::Build(const std::vector<SEffectState>& states, const std::string& effectName) {
  for (const SEffectState& s : states) {
    if (s.isProgram) continue;
    const std::string name = Lower(s.name);
    const SStateKind* kind = nullptr;
    for (const SStateKind& k : kStates)
      if (name == k.name) kind = &k;
    if (!kind) {
      // Program states marked as compiled were skipped above; one with another value, such as a
      // null shader, is passed over here without a log line.
      if (name != "vertexprogram" && name != "vertexshader" && name != "fragmentprogram" && name != "pixelshader")
        QLDX_Log(15, "%s: state %s is not supported and is left out", effectName.c_str(), s.name.c_str());
      continue;
    }
    const std::string value = Lower(s.value);
    SState state{kind->id, 0, 0};
    bool integral = false;
    bool ok = kind->kind == kBool || kind->kind == kEnum
                  ? ResolveNamed(value, kind->names, kind->count, kind->kind == kBool, &state.value)
                  : ResolveNumber(value, &state.number, &integral);
    // A whole number is on the 0 to 255 scale and OpenGL wants 0 to 1: 128 becomes about 0.502,
    // while 0.5 is taken as it stands.
    if (ok && kind->id == kAlphaRef) state.number = integral ? state.number / 255.0f : state.number;
    // The mask is parsed as a number but used as bits: 7 writes red, green and blue and leaves
    // alpha alone.
    if (ok && kind->id == kColorWriteEnable) state.value = int32_t(state.number);
    if (!ok) {
      QLDX_Log(15, "%s: value %s of state %s is not understood and is left out", effectName.c_str(),
               s.value.c_str(), s.name.c_str());
      continue;
    }
    mStates.push_back(state);
    mGroups |= kind->group;
  }
}

void CEffectPassStates::Apply() {
  if (mStates.empty()) return;
  SSavedValues& v = mValues;
  // Saved once until Reset. A second Apply in between would otherwise record the pass's own states
  // as the ones to restore.
  if (!mSaved) {
    mSaved = true;
    if (mGroups & kBlendGroup) {
      v.blend = Enabled(GL_BLEND);
      v.blendSrc = Integer(GL_BLEND_SRC_RGB);
      v.blendDst = Integer(GL_BLEND_DST_RGB);
      v.blendEquation = Integer(GL_BLEND_EQUATION_RGB);
    }
    if (mGroups & kAlphaGroup) {
      v.alphaTest = Enabled(GL_ALPHA_TEST);
      v.alphaFunc = Integer(GL_ALPHA_TEST_FUNC);
      v.alphaRef = Float(GL_ALPHA_TEST_REF);
    }
    if (mGroups & kDepthGroup) {
      v.depthTest = Enabled(GL_DEPTH_TEST);
      v.depthMask = Integer(GL_DEPTH_WRITEMASK);
      v.depthFunc = Integer(GL_DEPTH_FUNC);
    }
    if (mGroups & kCullGroup) {
      v.cull = Enabled(GL_CULL_FACE);
      v.cullMode = Integer(GL_CULL_FACE_MODE);
    }
    // OpenGL returns two modes here, front then back, so the saved field is an array and Reset
    // restores each face on its own.
    if (mGroups & kFillGroup) glGetIntegerv(GL_POLYGON_MODE, v.polygonMode);
    if (mGroups & kMaskGroup) glGetIntegerv(GL_COLOR_WRITEMASK, v.colorMask);
    if (mGroups & kOffsetGroup) {
      v.offsetFill = Enabled(GL_POLYGON_OFFSET_FILL);
      v.offsetFactor = Float(GL_POLYGON_OFFSET_FACTOR);
      v.offsetUnits = Float(GL_POLYGON_OFFSET_UNITS);
    }
    if (mGroups & kEnableGroup) {
      v.stencil = Enabled(GL_STENCIL_TEST);
      v.fog = Enabled(GL_FOG);
      v.lighting = Enabled(GL_LIGHTING);
    }
  }
  // glBlendFunc, glAlphaFunc and glPolygonOffset each set two values at once, while an effect
  // names them one at a time. Starting from the current values keeps the half a pass does not
  // mention. From (one, zero), SrcBlend = SrcAlpha gives (srcalpha, zero), and DestBlend =
  // InvSrcAlpha then gives (srcalpha, invsrcalpha).
  GLint src = Integer(GL_BLEND_SRC_RGB), dst = Integer(GL_BLEND_DST_RGB);
  GLint alphaFunc = Integer(GL_ALPHA_TEST_FUNC);
  GLfloat alphaRef = Float(GL_ALPHA_TEST_REF);
  GLfloat factor = Float(GL_POLYGON_OFFSET_FACTOR), units = Float(GL_POLYGON_OFFSET_UNITS);
  for (const SState& s : mStates) {
    switch (s.id) {
      case kAlphaBlendEnable: Enable(GL_BLEND, s.value); break;
      case kSrcBlend: glBlendFunc(src = s.value, dst); break;
      case kDestBlend: glBlendFunc(src, dst = s.value); break;
      case kBlendOp: glBlendEquation(s.value); break;
      case kAlphaTestEnable: Enable(GL_ALPHA_TEST, s.value); break;
      case kAlphaFunc: glAlphaFunc(alphaFunc = s.value, alphaRef); break;
      case kAlphaRef: glAlphaFunc(alphaFunc, alphaRef = s.number); break;
      case kZEnable: Enable(GL_DEPTH_TEST, s.value); break;
      case kZWriteEnable: glDepthMask(s.value ? GL_TRUE : GL_FALSE); break;
      case kZFunc: glDepthFunc(s.value); break;
      case kCullMode:
        Enable(GL_CULL_FACE, s.value != 0);
        // The face is left as it was for none, since 0 is not a value glCullFace accepts.
        if (s.value) glCullFace(s.value);
        break;
      case kFillMode: glPolygonMode(GL_FRONT_AND_BACK, s.value); break;
      case kColorWriteEnable:
        glColorMask((s.value & 1) != 0, (s.value & 2) != 0, (s.value & 4) != 0, (s.value & 8) != 0);
        break;
      // Direct3D's depth bias is a fraction of the depth range; OpenGL's units are steps of a
      // 24-bit depth buffer.
      case kDepthBias: units = s.number * 16777215.0f; break;
      case kSlopeScaleDepthBias: factor = s.number; break;
      case kStencilEnable: Enable(GL_STENCIL_TEST, s.value); break;
      case kFogEnable: Enable(GL_FOG, s.value); break;
      case kLighting: Enable(GL_LIGHTING, s.value); break;
      default: break;
    }
  }
  // Both offsets are gathered in the loop and sent once here. A DepthBias of 0.0001 gives about
  // 1678 units; with factor and units both 0 the offset is switched off.
  if (mGroups & kOffsetGroup) {
    Enable(GL_POLYGON_OFFSET_FILL, factor != 0 || units != 0);
    glPolygonOffset(factor, units);
  }
}

// Does nothing unless Apply has saved values, and clears the mark so that the next Apply saves
// afresh. Whole groups are written back, so a change made to any value of such a group during the
// pass is undone too, even where the pass itself did not set it.
void CEffectPassStates::Reset() {
  if (!mSaved) return;
  mSaved = false;
  const SSavedValues& v = mValues;
  if (mGroups & kBlendGroup) {
    Enable(GL_BLEND, v.blend);
    glBlendFunc(v.blendSrc, v.blendDst);
    glBlendEquation(v.blendEquation);
  }
  if (mGroups & kAlphaGroup) {
    Enable(GL_ALPHA_TEST, v.alphaTest);
    glAlphaFunc(v.alphaFunc, v.alphaRef);
  }
  if (mGroups & kDepthGroup) {
    Enable(GL_DEPTH_TEST, v.depthTest);
    glDepthMask(v.depthMask ? GL_TRUE : GL_FALSE);
    glDepthFunc(v.depthFunc);
  }
  if (mGroups & kCullGroup) {
    Enable(GL_CULL_FACE, v.cull);
    glCullFace(v.cullMode);
  }
  if (mGroups & kFillGroup) {
    glPolygonMode(GL_FRONT, v.polygonMode[0]);
    glPolygonMode(GL_BACK, v.polygonMode[1]);
  }
  if (mGroups & kMaskGroup) glColorMask(v.colorMask[0], v.colorMask[1], v.colorMask[2], v.colorMask[3]);
  if (mGroups & kOffsetGroup) {
    Enable(GL_POLYGON_OFFSET_FILL, v.offsetFill);
    glPolygonOffset(v.offsetFactor, v.offsetUnits);
  }
  if (mGroups & kEnableGroup) {
    Enable(GL_STENCIL_TEST, v.stencil);
    Enable(GL_FOG, v.fog);
    Enable(GL_LIGHTING, v.lighting);
  }
}

// Each known name selects the field to fill, and a field not named, or named with a value that is
// not understood, keeps the default of SSampler. The texture entry is passed over without a log
// line, as it is no filter or address mode.
CEffectPassStates::SSampler CEffectPassStates::BuildSampler(const std::vector<SEffectState>& states,
                                                            const std::string& effectName) {
  SSampler sampler;
  for (const SEffectState& s : states) {
    const std::string name = Lower(s.name);
    const std::string value = Lower(s.value);
    // Filter numbers count from 0 and address modes from 1, which is the flag passed below: filter
    // 2 is linear, address 3 is clamp.
    int32_t* filter = name == "minfilter" ? &sampler.minFilter
                      : name == "magfilter" ? &sampler.magFilter
                      : name == "mipfilter" ? &sampler.mipFilter
                                            : nullptr;
    int32_t* wrap = name == "addressu" ? &sampler.wrapS
                    : name == "addressv" ? &sampler.wrapT
                    : name == "addressw" ? &sampler.wrapR
                                         : nullptr;
    bool ok = true;
    if (filter)
      ok = ResolveNamed(value, kFilters, std::size(kFilters), true, filter);
    else if (wrap)
      ok = ResolveNamed(value, kAddresses, std::size(kAddresses), false, wrap);
    else if (name != "texture")
      QLDX_Log(15, "%s: sampler state %s is not supported and is left out", effectName.c_str(), s.name.c_str());
    if (!ok)
      QLDX_Log(15, "%s: value %s of sampler state %s is not understood and is left out", effectName.c_str(),
               s.value.c_str(), s.name.c_str());
  }
  return sampler;
}

}  // namespace Halvik
