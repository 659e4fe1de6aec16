/*
 * Translates Direct3D render states and texture-stage states into fixed-function OpenGL. SetState
 * records a value in the current block and either sends it at once or marks a group as changed;
 * Update later sends the changed groups, the stages' combiners and the textures' sampler state. A
 * stage's texture is counted by reference, and Push and Pop save and restore the whole block
 * together with the OpenGL attribute stack. SetContext must run before drawing, since it counts
 * the texture units and replays the recorded states into the context. While an effect is in
 * control, Update leaves the stages alone.
 */
#include "platform/d3d9/texturestages.h"

#include <cstring>

#include "platform/d3d9/cardsettings.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/glcontext.h"
#include "platform/d3d9/surface.h"
#include "platform/win32/debug.h"

namespace Halvik {

using namespace Windows;

namespace {

// The loops over this list stop at the closing 0.
constexpr GLenum gAllTexTypes[] = {GL_TEXTURE_2D, GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_3D,
                                   GL_TEXTURE_CUBE_MAP, 0};

void Enable(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

// Direct3D passes float states as the bits of a 32-bit integer, so 0x3F800000 means 1.0. Copying
// the bytes avoids both a numeric conversion and an aliasing violation.
float BitsAsFloat(uint32_t value) {
  float f;
  std::memcpy(&f, &value, sizeof f);
  return f;
}

// Reorders ARGB into the red, green, blue, alpha order of OpenGL, scaled to 0 to 1: 0x80FF0000
// becomes 1, 0, 0 and about 0.502.
void ColourOf(uint32_t argb, float out[4]) {
  out[0] = float((argb >> 16) & 0xFF) / 255.0f;
  out[1] = float((argb >> 8) & 0xFF) / 255.0f;
  out[2] = float(argb & 0xFF) / 255.0f;
  out[3] = float((argb >> 24) & 0xFF) / 255.0f;
}

// Both tables map a value to GL_ZERO, which is 0: a value outside the table answers false
// and leaves `out` alone, so the stored factor or operation stays in force.
bool GLBlend(uint32_t blend, GLenum& out) {
  switch (blend) {
    case D3DBLEND_ZERO: out = GL_ZERO; return true;
    case D3DBLEND_ONE: out = GL_ONE; return true;
    case D3DBLEND_SRCCOLOR: out = GL_SRC_COLOR; return true;
    case D3DBLEND_INVSRCCOLOR: out = GL_ONE_MINUS_SRC_COLOR; return true;
    case D3DBLEND_SRCALPHA: out = GL_SRC_ALPHA; return true;
    case D3DBLEND_INVSRCALPHA: out = GL_ONE_MINUS_SRC_ALPHA; return true;
    case D3DBLEND_DESTCOLOR: out = GL_DST_COLOR; return true;
    default: return false;
  }
}

bool GLStencilOp(uint32_t op, GLenum& out) {
  switch (op) {
    case D3DSTENCILOP_KEEP: out = GL_KEEP; return true;
    case D3DSTENCILOP_ZERO: out = GL_ZERO; return true;
    case D3DSTENCILOP_REPLACE: out = GL_REPLACE; return true;
    case D3DSTENCILOP_INCRSAT:
    case D3DSTENCILOP_INCR: out = GL_INCR; return true;
    case D3DSTENCILOP_DECRSAT:
    case D3DSTENCILOP_DECR: out = GL_DECR; return true;
    case D3DSTENCILOP_INVERT: out = GL_INVERT; return true;
    default: return false;
  }
}

void SelectUnit(int stage) { glActiveTexture(GL_TEXTURE0 + stage); }

// Operations, argument modifiers and blend operations the fixed-function translation does
// not carry out are drawn with its stand-in (modulate, the unmodified argument, adding);
// each is logged once per process so the caller can know.
enum EUnsupported { kBlendOperation, kColourOperation, kAlphaOperation, kArgumentModifier, kUnsupportedKinds };

void LogUnsupportedOnce(EUnsupported kind, uint32_t value) {
  static constexpr const char* kNames[] = {"blend operation", "colour operation", "alpha operation",
                                           "argument modifier"};
  static bool logged[kUnsupportedKinds][64] = {};
  // The table has 64 slots for each kind; the test keeps larger values from indexing past it, and
  // those are logged at each call.
  if (value < 64) {
    if (logged[kind][value]) return;
    logged[kind][value] = true;
  }
  QLDX_Log(15, "Unsupported %s %u is drawn with a stand-in", kNames[kind], unsigned(value));
}

// The operations the stage translation carries out (the rest are drawn as modulate).
bool ColourOperationKnown(uint32_t op) {
  // The range test relies on the operations from DISABLE to ADDSIGNED having consecutive values.
  return (op >= D3DTOP_DISABLE && op <= D3DTOP_ADDSIGNED) || op == D3DTOP_BLENDTEXTUREALPHA ||
         op == D3DTOP_DOTPRODUCT3;
}
bool AlphaOperationKnown(uint32_t op) { return op >= D3DTOP_DISABLE && op <= D3DTOP_MODULATE4X; }

}  // namespace

// Direct3D numbers its comparisons from 1, so LESSEQUAL, which is 4, reads entry 3. Other values
// give 0, which is no OpenGL comparison, and callers test for it.
GLenum GLComparison(uint32_t d3dCmp) {
  static constexpr GLenum table[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return d3dCmp >= 1 && d3dCmp <= 8 ? table[d3dCmp - 1] : 0;
}

// Records the starting states without calling OpenGL, so no context is needed yet. They take
// effect when SetContext replays them.
dxTextureStages::dxTextureStages() {
  mBlock.stages[0].colorOp = D3DTOP_SELECTARG1;
  mBlock.stages[0].colorArg1 = D3DTA_TEXTURE;
  uint32_t* s = mBlock.states;
  s[D3DRS_ZENABLE] = 1;
  s[D3DRS_FILLMODE] = D3DFILL_SOLID;
  s[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  s[D3DRS_ZWRITEENABLE] = 1;
  s[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  s[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  s[D3DRS_CULLMODE] = D3DCULL_CCW;
  s[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  s[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  const float one = 1.0f;
  // The state array holds integers, so the float's bits are copied in, to be read back by
  // BitsAsFloat.
  std::memcpy(&s[D3DRS_FOGEND], &one, 4);
  s[D3DRS_STENCILFAIL] = s[D3DRS_STENCILZFAIL] = s[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  s[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  s[D3DRS_STENCILMASK] = s[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
  s[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  std::memcpy(&s[D3DRS_POINTSIZE], &one, 4);
  s[D3DRS_COLORWRITEENABLE] = 15;
  // Placeholders: replaying the stencil states recorded above turns them into GL_KEEP and
  // GL_ALWAYS before they are used.
  mBlock.stencilFail = mBlock.stencilZFail = mBlock.stencilPass = 0;
  mBlock.stencilFunc = 0;
}

dxTextureStages::~dxTextureStages() {
  // Each saved block holds its own texture references, taken in Push. Entries from mDepth up are
  // leftovers without references and must not be released.
  for (int d = 0; d < mDepth; ++d)
    for (Stage& stage : mSaved[d].stages)
      if (stage.texture) stage.texture->Release();
  for (Stage& stage : mBlock.stages)
    if (stage.texture) stage.texture->Release();
}

bool dxTextureStages::CheckExtension(const char* name) {
  // Without settings no extension counts as present, and the callers take their fallbacks.
  return mSettings && mSettings->checkExtension(name);
}

// Stores the value first, so that it is replayed into a later context even if nothing is sent now.
// Returns 0 for a translated state, 1 for one that is stored without an OpenGL call, and a failure
// above 208. Blend factors, alpha test and stencil settings wait for UpdateOthers because OpenGL
// takes them in combined calls.
int dxTextureStages::SetState(D3DRENDERSTATETYPE state, uint32_t value) {
  if (state > 208) return kD3DFail;
  mBlock.states[state] = value;
  Block& b = mBlock;
  switch (state) {
    case D3DRS_ZENABLE: Enable(GL_DEPTH_TEST, value != 0); break;
    case D3DRS_FILLMODE:
      glPolygonMode(GL_FRONT_AND_BACK, value == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
      break;
    case D3DRS_SHADEMODE: glShadeModel(value == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH); break;
    case D3DRS_ZWRITEENABLE: glDepthMask(value != 0); break;
    case D3DRS_ALPHATESTENABLE: Enable(GL_ALPHA_TEST, value != 0); break;
    case D3DRS_SRCBLEND:
      GLBlend(value, b.blendSource);
      b.blendChanged = true;
      break;
    case D3DRS_DESTBLEND:
      GLBlend(value, b.blendDest);
      b.blendChanged = true;
      break;
    case D3DRS_CULLMODE:
      // Culling one winding is expressed as culling the front or back face; which winding counts
      // as front depends on glFrontFace, which is not set here.
      if (value == D3DCULL_CW || value == D3DCULL_CCW) {
        glEnable(GL_CULL_FACE);
        glCullFace(value == D3DCULL_CW ? GL_FRONT : GL_BACK);
      } else {
        glDisable(GL_CULL_FACE);
      }
      break;
    case D3DRS_ZFUNC:
      // An unknown comparison leaves the depth function in force.
      if (GLenum f = GLComparison(value)) glDepthFunc(f);
      break;
    case D3DRS_ALPHAREF:
      // The 0 to 255 reference becomes OpenGL's 0 to 1, so 128 is about 0.502.
      b.alphaRef = float(value) / 255.0f;
      b.alphaChanged = true;
      break;
    case D3DRS_ALPHAFUNC:
      b.alphaFunc = GLComparison(value);
      if (!b.alphaFunc) {
        QLDX_Log(15, "unknown alphafunc");
        // An unknown comparison lets every pixel pass, so that UpdateOthers never hands
        // glAlphaFunc a 0.
        b.alphaFunc = GL_ALWAYS;
      }
      b.alphaChanged = true;
      break;
    case D3DRS_ALPHABLENDENABLE: Enable(GL_BLEND, value != 0); break;
    case D3DRS_FOGENABLE: Enable(GL_FOG, value != 0); break;
    case D3DRS_FOGCOLOR: {
      float colour[4];
      ColourOf(value, colour);
      glFogfv(GL_FOG_COLOR, colour);
      break;
    }
    case D3DRS_FOGSTART: glFogf(GL_FOG_START, BitsAsFloat(value)); break;
    case D3DRS_FOGEND: glFogf(GL_FOG_END, BitsAsFloat(value)); break;
    case D3DRS_STENCILENABLE: Enable(GL_STENCIL_TEST, value != 0); break;
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS: {
      // The reference picks the field to change, so one path serves the three operations and an
      // unknown value leaves that field as it was.
      GLenum& op = state == D3DRS_STENCILFAIL    ? b.stencilFail
                   : state == D3DRS_STENCILZFAIL ? b.stencilZFail
                                                 : b.stencilPass;
      GLStencilOp(value, op);
      b.stencilOpsChanged = true;
      break;
    }
    case D3DRS_STENCILFUNC:
      if (GLenum f = GLComparison(value)) b.stencilFunc = f;
      b.stencilFuncChanged = true;
      break;
    case D3DRS_STENCILREF:
      b.stencilRef = value;
      b.stencilFuncChanged = true;
      break;
    case D3DRS_STENCILMASK:
      b.stencilMask = value;
      b.stencilFuncChanged = true;
      break;
    case D3DRS_STENCILWRITEMASK: glStencilMask(value); break;
    case D3DRS_TEXTUREFACTOR:
      ColourOf(value, b.textureFactor);
      // The factor reaches OpenGL as a constant of each unit, sent by UpdateStage, so the stages
      // that read it must be sent again.
      for (Stage& stage : b.stages)
        if (stage.colorArg1 == D3DTA_TFACTOR || stage.colorArg2 == D3DTA_TFACTOR ||
            stage.alphaArg1 == D3DTA_TFACTOR || stage.alphaArg2 == D3DTA_TFACTOR)
          stage.changed = true;
      break;
    case D3DRS_FOGVERTEXMODE:
      if (value == D3DFOG_LINEAR) glFogi(GL_FOG_MODE, GL_LINEAR);
      break;
    case D3DRS_NORMALIZENORMALS: Enable(GL_NORMALIZE, value != 0); break;
    case D3DRS_POINTSIZE: glPointSize(BitsAsFloat(value)); break;
    case D3DRS_COLORWRITEENABLE:
      // Bits 0 to 3 stand for red, green, blue and alpha: 15 writes all four, 7 leaves the alpha
      // channel untouched.
      glColorMask(value & 1, (value >> 1) & 1, (value >> 2) & 1, (value >> 3) & 1);
      break;
    case D3DRS_SCISSORTESTENABLE: Enable(GL_SCISSOR_TEST, value != 0); break;
    case D3DRS_BLENDOP:
      // 1 is adding, what OpenGL does here; 0 is the value before any was set.
      if (value > 1) LogUnsupportedOnce(kBlendOperation, value);
      return 1;
    default: return 1;
  }
  QuickErrorCheck("SetRenderState");
  return 0;
}

// Answers for the listed states from the recorded block, without asking OpenGL. For others it
// returns 1 and leaves out as it was, even if SetState stored a value.
int dxTextureStages::GetState(D3DRENDERSTATETYPE state, uint32_t* out) const {
  switch (state) {
    case 7: case 8: case 9: case 14: case 15: case 19: case 20: case 22: case 23: case 24:
    case 25: case 27: case 34: case 36: case 37: case 140: case 143: case 151: case 154: case 168:
    case 174:
      break;
    default:
      if (state >= 52 && state <= 60) break;
      return 1;
  }
  *out = mBlock.states[state];
  return 0;
}

HRESULT dxTextureStages::SetState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
  if (stage >= uint32_t(mStageCount)) {
    // A stage that the hardware lacks is already off, so disabling it succeeds. SetOneTextureOnly
    // and SetColorOnly can therefore turn off stage 1 even on a single unit.
    if ((type == D3DTSS_COLOROP || type == D3DTSS_ALPHAOP) && value == D3DTOP_DISABLE) return 0;
    QLDX_Log(5, "Set state on too high of texture stage! %d", int(stage));
    return kD3DFail;
  }
  Stage& s = mBlock.stages[stage];
  // These tests just report; the value is stored below in any case. ALPHAOP lies between the
  // argument types in numbering, so the argument test has to leave it out.
  if (type == D3DTSS_COLOROP && !ColourOperationKnown(value)) {
    LogUnsupportedOnce(kColourOperation, value);
  } else if (type == D3DTSS_ALPHAOP && !AlphaOperationKnown(value)) {
    LogUnsupportedOnce(kAlphaOperation, value);
  } else if (type >= D3DTSS_COLORARG1 && type <= D3DTSS_ALPHAARG2 && type != D3DTSS_ALPHAOP && (value & 0x30)) {
    LogUnsupportedOnce(kArgumentModifier, value & 0x30);  // complement, alpha replicate
  }
  switch (type) {
    case D3DTSS_COLOROP: s.colorOp = value; s.changed = true; break;
    case D3DTSS_COLORARG1: s.colorArg1 = value; s.changed = true; break;
    case D3DTSS_COLORARG2: s.colorArg2 = value; s.changed = true; break;
    case D3DTSS_ALPHAOP: s.alphaOp = value; s.changed = true; break;
    case D3DTSS_ALPHAARG1: s.alphaArg1 = value; s.changed = true; break;
    case D3DTSS_ALPHAARG2: s.alphaArg2 = value; s.changed = true; break;
    case D3DTSS_TEXCOORDINDEX:
      s.cameraSpacePosition = value == D3DTSS_TCI_CAMERASPACEPOSITION;
      if (!s.cameraSpacePosition) {
        if (value == 0x30000 || value == 0x40000)
          QLDX_Log(15, "The game wants DirectX to perform automatic tex coord generation. Handle it.");
        else if (value != stage)
          QLDX_Log(15, "Setting texcoord index to something different than stage number! Not handled in OpenGL, look at it.");
      }
      break;
    // Sampler values need no changed mark: Update passes them to the stage's texture at each run,
    // and the texture finds the differences itself.
    case kTSS_ADDRESSU: s.sampler.addressU = value; break;
    case kTSS_ADDRESSV: s.sampler.addressV = value; break;
    case kTSS_MAGFILTER: s.sampler.magFilter = value; break;
    case kTSS_MINFILTER: s.sampler.minFilter = value; break;
    case kTSS_MIPFILTER: s.sampler.mipFilter = value; break;
    case kTSS_MIPMAPLODBIAS: s.sampler.lodBias = BitsAsFloat(value); break;
    default: break;  // texture-transform flags and the rest have no OpenGL effect here
  }
  return 0;
}

// Makes the texture current for the stage, uploads it if needed and binds it with its matrix. Null
// unbinds the stage. The combiner is not sent here; the stage is marked for the next Update.
void dxTextureStages::SetTexture(int stage, ID3DXTextureImp* texture) {
  QuickErrorCheck("pre-SetTexture");
  // With framebuffer objects the work goes into the shared context, otherwise into the one given
  // to SetContext. This must come before the unit is selected, as the active unit belongs to the
  // context.
  if (gFramebufferObjectsSupported)
    EnsureCurrentContext(GetSharedContext());
  else
    EnsureCurrentContext(mContext);
  if (stage < 0 || stage >= mStageCount) {
    QLDX_Log(5, "Set texture on too high stage! %d", stage);
    return;
  }
  Stage& s = mBlock.stages[stage];
  SelectUnit(stage);
  const GLenum oldTarget = s.target;
  // Setting the same texture again skips the reference counting, so releasing what might be its
  // last reference cannot destroy it before it is bound below.
  if (texture != s.texture) {
    if (s.texture) s.texture->Release();
    s.texture = texture;
    if (texture) texture->AddRef();
  }
  if (!texture) {
    glBindTexture(oldTarget, 0);
    glDisable(oldTarget);
    s.enabledTarget = 0;
  } else {
    // A unit can have several targets enabled at once, and OpenGL then chooses by a fixed
    // precedence. The old target is therefore switched off when the new texture uses another.
    if (texture->Target() != oldTarget) {
      glDisable(oldTarget);
      glBindTexture(oldTarget, 0);
    }
    // The upload happens in the shared context, after which the previous context returns. The unit
    // is then selected again, since the upload may have changed it.
    GLContext* previous = GetCurrentContext();
    EnsureCurrentContext(GetSharedContext());
    texture->CheckContext(GetSharedContext(), true);
    EnsureCurrentContext(previous);
    SelectUnit(stage);
    glEnable(texture->Target());
    // A disabled stage keeps its texture bound but its target off. The zero in enabledTarget makes
    // UpdateStage enable the target once the operation changes.
    if (s.colorOp == D3DTOP_DISABLE) {
      glDisable(texture->Target());
      s.enabledTarget = 0;
    } else {
      s.enabledTarget = texture->Target();
    }
    glBindTexture(texture->Target(), texture->Name());
    s.target = texture->Target();
    // The unit's matrix contains the texture's own scale, so it is loaded anew for each texture,
    // combined with the stage's matrix if there is one.
    if (s.hasMatrix)
      texture->UpdateGLTextureMatrix(s.matrix);
    else
      texture->UpdateGLTextureMatrix();
  }
  SelectUnit(0);
  QuickErrorCheck("SetTexture");
  s.changed = true;
}

// Keeps the matrix with the stage, so that SetTexture can apply it to later textures, and loads it
// at once if a texture is set.
void dxTextureStages::SetTextureMatrixForStage(int stage, const D3DMATRIX* matrix) {
  if (stage < 0 || stage >= kStages) return;
  Stage& s = mBlock.stages[stage];
  D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  // Identity is recognised by its 64 bytes. A matrix that merely equals it numerically, with a
  // negative zero for instance, takes the general path and gives the same result.
  if (std::memcmp(matrix, &identity, 64) == 0) {
    s.hasMatrix = false;
    if (s.texture) {
      SelectUnit(stage);
      s.texture->UpdateGLTextureMatrix();
      SelectUnit(0);
    }
  } else {
    s.hasMatrix = true;
    std::memcpy(s.matrix, matrix, 64);
    if (s.texture) {
      SelectUnit(stage);
      s.texture->UpdateGLTextureMatrix(s.matrix);
      SelectUnit(0);
    }
  }
}

// Sends the groups that SetState marked, one combined call for each: changing the source factor
// and then the destination factor costs a single glBlendFunc.
void dxTextureStages::UpdateOthers(bool full) {
  Block& b = mBlock;
  if (b.blendChanged || full) glBlendFunc(b.blendSource, b.blendDest);
  if (b.stencilOpsChanged || full) glStencilOp(b.stencilFail, b.stencilZFail, b.stencilPass);
  if (b.stencilFuncChanged || full) glStencilFunc(b.stencilFunc, GLint(b.stencilRef), b.stencilMask);
  if (b.alphaChanged || full) glAlphaFunc(b.alphaFunc, b.alphaRef);
  b.blendChanged = b.stencilOpsChanged = b.stencilFuncChanged = b.alphaChanged = false;
}

// Normally sends just what changed. A full update replays the states and binds the textures again,
// for when OpenGL's state can no longer be presumed to match the records.
void dxTextureStages::Update(bool full) {
  if (full) {
    for (uint32_t state = 0; state < kStates; ++state) SetState(state, mBlock.states[state]);
    for (int stage = 0; stage < mStageCount; ++stage) {
      SelectUnit(stage);
      for (const GLenum* t = gAllTexTypes; *t; ++t) glDisable(*t);
      SelectUnit(0);
      // The targets were just switched off, so the record restarts from the 2D target. Passing the
      // stage its own texture then binds it again without changing the reference count.
      mBlock.stages[stage].target = GL_TEXTURE_2D;
      mBlock.stages[stage].enabledTarget = 0xFFFFFFFF;
      SetTexture(stage, mBlock.stages[stage].texture);
    }
  }
  UpdateOthers(full);
  // The effect rules the stages for now. Their changed marks stay set and are honoured when it
  // gives up control.
  if (mEffect) return;
  for (int stage = 0; stage < mStageCount; ++stage)
    if (full || mBlock.stages[stage].changed) UpdateStage(stage, full);
  for (int stage = 0; stage < mStageCount; ++stage)
    if (ID3DXTextureImp* texture = mBlock.stages[stage].texture)
      texture->Update(mBlock.stages[stage].sampler, stage, full);
}

// Translates one stage into the combiner of its unit: it picks the modes and scales, maps the
// arguments to sources, and sends them either as a plain replace or as a full combine setup.
void dxTextureStages::UpdateStage(int stage, bool full) {
  QuickErrorCheck("pre-UpdateGLWithTextureState");
  // Direct3D ends the chain at the first disabled stage, so a stage behind one is left alone and
  // keeps its changed mark.
  for (int earlier = 0; earlier < stage && earlier < kStages; ++earlier)
    if (mBlock.stages[earlier].colorOp == D3DTOP_DISABLE) return;
  if (stage < 0 || stage >= mStageCount) {
    QLDX_Log(5, "Update state on too high texture stage! %d", stage);
    return;
  }
  Stage& s = mBlock.stages[stage];
  SelectUnit(stage);
  if (full)
    for (const GLenum* t = gAllTexTypes; *t; ++t) glDisable(*t);
  if (s.colorOp == D3DTOP_DISABLE) {
    // Switches off this unit and those after it, since OpenGL would otherwise go on applying
    // enabled units behind the end of the chain.
    for (int later = stage; later < mStageCount; ++later) {
      SelectUnit(later);
      glDisable(mBlock.stages[later].target);
      mBlock.stages[later].enabledTarget = 0;
    }
    SelectUnit(0);
    s.changed = false;
    return;
  }
  if (s.enabledTarget != s.target) {
    glEnable(s.target);
    s.enabledTarget = s.target;
  }
  // The first stage has no predecessor, so its current colour is the vertex colour.
  const GLenum previous = stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
  GLenum colorMode = GL_MODULATE;
  float colorScale = 1;
  switch (s.colorOp) {
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2: colorMode = GL_REPLACE; break;
    case D3DTOP_MODULATE2X: colorScale = 2; break;
    case D3DTOP_MODULATE4X: colorScale = 4; break;
    case D3DTOP_ADD:
    case D3DTOP_ADDSIGNED:
      if (CheckExtension("GL_EXT_texture_env_add")) {
        colorMode = GL_ADD_SIGNED;
      } else {
        colorMode = GL_REPLACE;
        mUnsupported = true;
      }
      break;
    case D3DTOP_BLENDTEXTUREALPHA:
      // GL_INTERPOLATE weighs the first argument by source 2 and the second by the rest. With a
      // texture alpha of 0.25, the result is 0.25 of argument 1 plus 0.75 of argument 2.
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
      colorMode = GL_INTERPOLATE;
      break;
    case D3DTOP_DOTPRODUCT3:
      if (CheckExtension("GL_ARB_texture_env_dot3")) {
        colorMode = GL_DOT3_RGBA;
      } else {
        // The operation becomes a copy of the first argument, and the mark makes Validate answer
        // false.
        colorMode = GL_REPLACE;
        mUnsupported = true;
      }
      break;
    default: break;
  }
  // Besides mapping the argument, this sends the texture factor to the selected unit when the
  // argument needs it, so it must run after SelectUnit.
  auto source = [&](uint32_t argument) -> GLenum {
    switch (argument) {
      case D3DTA_TEXTURE: return GL_TEXTURE;
      case D3DTA_TFACTOR:
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, mBlock.textureFactor);
        return GL_CONSTANT;
      case D3DTA_DIFFUSE: return GL_PRIMARY_COLOR;
      default: return previous;
    }
  };
  GLenum color0 = source(s.colorArg1), color1 = source(s.colorArg2);
  GLenum alpha0 = source(s.alphaArg1), alpha1 = source(s.alphaArg2);
  // GL_REPLACE reads source 0 alone, so selecting argument 2 means moving it there. The alpha side
  // does the same below.
  if (s.colorOp == D3DTOP_SELECTARG2) color0 = color1;
  GLenum alphaMode = GL_MODULATE;
  float alphaScale = 1;
  switch (s.alphaOp) {
    case D3DTOP_DISABLE:
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2: alphaMode = GL_REPLACE; break;
    case D3DTOP_MODULATE2X: alphaScale = 2; break;
    case D3DTOP_MODULATE4X: alphaScale = 4; break;
    default: break;
  }
  if (s.alphaOp == D3DTOP_SELECTARG2) alpha0 = alpha1;
  // A disabled alpha operation passes the earlier alpha through. GL_DOT3_RGBA writes the dot
  // product to alpha as well and ignores the alpha combiner, so a simple pass-through is enough
  // there too.
  if (s.alphaOp == D3DTOP_DISABLE || colorMode == GL_DOT3_RGBA) {
    alphaMode = GL_REPLACE;
    alpha0 = previous;
  }
  // Multiplication gives the same product in either order, so the swap changes just the slots:
  // texture times diffuse is sent with the diffuse colour as source 0 and the texture as source 1.
  if (colorMode == GL_MODULATE && color0 == GL_TEXTURE) std::swap(color0, color1);
  if (alphaMode == GL_MODULATE && alpha0 == GL_TEXTURE) std::swap(alpha0, alpha1);
  GLint envMode = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  // Colour and alpha both come straight from the texture, which the plain replace mode does
  // without a combiner. The combiner settings are not sent in this case; a later change to another
  // operation sends them in full.
  if (colorMode == GL_REPLACE && alphaMode == GL_REPLACE && color0 == GL_TEXTURE &&
      alpha0 == GL_TEXTURE) {
    if (envMode != GL_REPLACE) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  } else {
    if (envMode != GL_COMBINE) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, colorScale);
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, alphaScale);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GLint(colorMode));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GLint(color0));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GLint(color1));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GLint(alphaMode));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GLint(alpha0));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GLint(alpha1));
    static constexpr GLenum coordinates[] = {GL_S, GL_T, GL_R, GL_Q};
    static constexpr GLenum generators[] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                            GL_TEXTURE_GEN_Q};
    if (s.cameraSpacePosition) {
      // OpenGL transforms eye planes by the inverse of the modelview matrix in force when they are
      // given. Loading identity first keeps them as written, and the pop restores the caller's
      // matrix.
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      glLoadIdentity();
      for (int i = 0; i < 4; ++i) {
        float plane[4] = {0, 0, 0, 0};
        // Each coordinate gets one axis, so S, T, R and Q become the x, y, z and w of the position
        // in eye space.
        plane[i] = 1;
        glTexGeni(coordinates[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGenfv(coordinates[i], GL_EYE_PLANE, plane);
        glEnable(generators[i]);
      }
      glPopMatrix();
    } else {
      for (GLenum generator : generators) glDisable(generator);
    }
  }
  s.changed = false;
  SelectUnit(0);
  QuickErrorCheck("UpdateGLWithTextureState");
}

// Clears the mark and forces a full update, because a stage that had not changed would be skipped
// and could not report its unsupported operation again.
bool dxTextureStages::Validate() {
  mUnsupported = false;
  Update(true);
  return !mUnsupported;
}

// Hands the stages to an effect or takes them back with null. Replacing one effect by another does
// neither step, as the stages stay with an effect.
void dxTextureStages::SetEffectInControl(ID3DXEffectImp* effect) {
  if (mEffect && !effect) {
    // The effect may have changed OpenGL's state behind the records, so the stages and the
    // combined groups are marked for sending.
    for (int stage = 0; stage < mStageCount; ++stage) mBlock.stages[stage].changed = true;
    mBlock.blendChanged = mBlock.stencilOpsChanged = mBlock.stencilFuncChanged =
        mBlock.alphaChanged = true;
  } else if (!mEffect && effect) {
    // Pending changes must go out before mEffect is set, since Update skips the stages once it is.
    Update(false);
  }
  mEffect = effect;
}

void dxTextureStages::SetContext(GLContext* context, CardSettings* settings) {
  mContext = context;
  EnsureCurrentContext(context);
  mSettings = settings;
  // The count stays at 2 if the query writes nothing, and is capped at the number of stages that
  // the block has room for.
  GLint units = 2;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  mStageCount = units > kStages ? kStages : units;
  for (Stage& stage : mBlock.stages) stage.changed = true;
  // The context may hold different values, so the recorded states are sent again; the deferred
  // groups follow at the next Update.
  for (uint32_t state = 0; state < kStates; ++state) SetState(state, mBlock.states[state]);
  EnsureCurrentContext(context);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
  // Colour is the starting operand here; a stage that blends by texture alpha sets operand 2 to
  // alpha itself.
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA, GL_SRC_ALPHA);
}

void dxTextureStages::ResetDevice(IDirect3DDeviceImp* device) {
  IDirect3DSurfaceImp* target = device->RenderTargetSurface();
  // Without a render target there are no settings, so extension checks fail and operations that
  // depend on them use their fallbacks.
  SetContext(device->Context(), target ? target->settings() : nullptr);
}

// Saves the block and OpenGL's attributes together, up to four deep, with the newest at index 0.
// On a full stack nothing is saved, so a Pop meant for that call would take an older entry.
void dxTextureStages::Push() {
  if (mDepth == 4) {
    QLDX_Log(5, "push() called when stack full");
    return;
  }
  glPushAttrib(0xC67A8);
  QuickErrorCheck("glPushAttrib()");
  // The copy holds the same texture pointers as the current block, so each texture gains a
  // reference for it.
  for (Stage& stage : mBlock.stages)
    if (stage.texture) stage.texture->AddRef();
  for (int d = 3; d > 0; --d) mSaved[d] = mSaved[d - 1];
  mSaved[0] = mBlock;
  ++mDepth;
}

void dxTextureStages::Pop() {
  if (mDepth == 0) {
    QLDX_Log(5, "pop() called on empty stack");
    return;
  }
  // The current block's references are given up before it is overwritten. Those of the saved block
  // move over with the copy, so no AddRef follows.
  for (Stage& stage : mBlock.stages)
    if (stage.texture) stage.texture->Release();
  mBlock = mSaved[0];
  --mDepth;
  // Moves the older entries up. The last slot keeps a stale copy, which is harmless because mDepth
  // no longer counts it.
  for (int d = 0; d < 3; ++d) mSaved[d] = mSaved[d + 1];
  glPopAttrib();
  QuickErrorCheck("glPopAttrib()");
}

// Shows the texture of stage 0 unchanged, in colour and alpha. As with other stage states, this
// reaches OpenGL at the next Update.
void dxTextureStages::SetOneTextureOnly() {
  SetState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  SetState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  SetState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  SetState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  SetState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

// Uses the vertex colour and alpha alone. A texture may stay set on stage 0, but the combiner does
// not read it.
void dxTextureStages::SetColorOnly() {
  SetState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  SetState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  SetState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  SetState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  SetState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

// Weighs the new pixel by its alpha and the old one by the rest: alpha 0.25 gives a quarter of the
// new colour and three quarters of the old. Blending is enabled at once, but the factors wait for
// the next Update.
void dxTextureStages::SetBasicAlphaBlending() {
  SetState(D3DRS_ALPHATESTENABLE, 0);
  SetState(D3DRS_ALPHABLENDENABLE, 1);
  SetState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  SetState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// The blend factors stay recorded and apply again when blending is next enabled.
void dxTextureStages::SetNoBlending() {
  SetState(D3DRS_ALPHATESTENABLE, 0);
  SetState(D3DRS_ALPHABLENDENABLE, 0);
}

}  // namespace Halvik
