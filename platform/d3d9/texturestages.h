#pragma once
// The render states that are not lighting states, and every texture-stage state, turned into
// OpenGL. States with one OpenGL switch are applied at once; blending, alpha test and
// stencil are gathered and sent at the next update; stage combiner state (GL_COMBINE) is
// rebuilt only for stages that changed. While an effect is in control the stage
// translation waits. Push and Pop save four levels of the whole block (and of OpenGL's
// attribute stack) around the layer's own drawing.
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/d3d9/d3d9types.h"
#include "platform/d3d9/texture.h"

namespace Halvik {

class IDirect3DDeviceImp;
class ID3DXEffectImp;
class CardSettings;

class dxTextureStages {
 public:
  static constexpr int kStages = 8;
  static constexpr int kStates = 209;

  struct Stage {
    GLenum target = GL_TEXTURE_2D;
    ID3DXTextureImp* texture = nullptr;  // one reference held
    bool changed = true;
    uint32_t colorOp = Windows::D3DTOP_DISABLE, colorArg1 = 0xFFFFFFFF,
             colorArg2 = Windows::D3DTA_DIFFUSE;
    uint32_t alphaOp = Windows::D3DTOP_SELECTARG1, alphaArg1 = 0xFFFFFFFF,
             alphaArg2 = Windows::D3DTA_DIFFUSE;
    GLenum enabledTarget = 0;
    bool cameraSpacePosition = false;
    bool hasMatrix = false;
    float matrix[16] = {};
    DXGLTextureState sampler;
  };

  struct Block {
    Stage stages[kStages];
    uint32_t states[kStates] = {};
    float textureFactor[4] = {};
    GLenum blendSource = GL_ONE, blendDest = GL_ZERO;
    GLenum alphaFunc = GL_ALWAYS;
    float alphaRef = 0;
    bool alphaChanged = false, blendChanged = false;
    GLenum stencilFail = GL_KEEP, stencilZFail = GL_KEEP, stencilPass = GL_KEEP;
    bool stencilOpsChanged = false;
    GLenum stencilFunc = GL_ALWAYS;
    uint32_t stencilRef = 0, stencilMask = 0;
    bool stencilFuncChanged = false;
  };

  dxTextureStages();
  ~dxTextureStages();

  // Render states: 0 when translated here, 1 when the state is not one of these (the device
  // then offers it to the lighting), -2020 above 208.
  int SetState(Windows::D3DRENDERSTATETYPE state, uint32_t value);
  int GetState(Windows::D3DRENDERSTATETYPE state, uint32_t* out) const;
  // Texture-stage states.
  Windows::HRESULT SetState(uint32_t stage, Windows::D3DTEXTURESTAGESTATETYPE type, uint32_t value);

  void SetTexture(int stage, ID3DXTextureImp* texture);
  void SetTextureMatrixForStage(int stage, const Windows::D3DMATRIX* matrix);

  void Update(bool full);
  void UpdateStage(int stage, bool full);
  void UpdateOthers(bool full);
  bool Validate();
  void SetEffectInControl(ID3DXEffectImp* effect);
  ID3DXEffectImp* EffectInControl() const { return mEffect; }
  void SetContext(GLContext* context, CardSettings* settings);
  void ResetDevice(IDirect3DDeviceImp* device);
  void Push();
  void Pop();

  void SetOneTextureOnly();
  void SetColorOnly();
  void SetBasicAlphaBlending();
  void SetNoBlending();

  int StageCount() const { return mStageCount; }
  const Stage& StageRecord(int stage) const { return mBlock.stages[stage]; }
  bool UnsupportedOperation() const { return mUnsupported; }
  int PushDepth() const { return mDepth; }

 private:
  bool CheckExtension(const char* name);

  ID3DXEffectImp* mEffect = nullptr;
  Block mBlock;
  Block mSaved[4];
  int mDepth = 0;
  bool mUnsupported = false;
  int mStageCount = 2;
  GLContext* mContext = nullptr;
  CardSettings* mSettings = nullptr;
};

// The OpenGL comparison of a D3DCMPFUNC (0 outside 1 to 8).
GLenum GLComparison(uint32_t d3dCmp);

}  // namespace Halvik
