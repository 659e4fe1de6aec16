#pragma once
// The state assignments of a pass, by their Direct3D names (AlphaBlendEnable, SrcBlend,
// DestBlend, BlendOp, AlphaTestEnable, AlphaFunc, AlphaRef, ZEnable, ZWriteEnable, ZFunc,
// CullMode, FillMode, ColorWriteEnable, DepthBias, SlopeScaleDepthBias, StencilEnable,
// FogEnable, Lighting), resolved once when the effect is made and applied to OpenGL directly
// at each pass begin. Applying remembers the OpenGL values it replaces (once per pass, so a
// second apply by CommitChanges keeps the first record) and resetting gives them back, so
// the device's own record of its states stays true after an effect's pass.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dxeffect/effectparser.h"

namespace Halvik {

class CEffectPassStates {
 public:
  // Resolves the assignments that are not programs; one with an unknown name or value is
  // logged with the effect's name and left out.
  void Build(const std::vector<SEffectState>& states, const std::string& effectName);
  void Apply();
  void Reset();
  size_t Count() const { return mStates.size(); }

  // The sampler states of a sampler_state block, as OpenGL texture parameters; -1 where
  // the block does not say.
  struct SSampler {
    int32_t minFilter = -1, magFilter = -1, mipFilter = -1;  // D3D filters: 0 none, 1 point, 2 linear, 3 anisotropic
    int32_t wrapS = -1, wrapT = -1, wrapR = -1;              // OpenGL wrap modes
    bool Any() const { return minFilter >= 0 || magFilter >= 0 || mipFilter >= 0 || wrapS >= 0 || wrapT >= 0 || wrapR >= 0; }
  };
  static SSampler BuildSampler(const std::vector<SEffectState>& states, const std::string& effectName);

 private:
  struct SState {
    int id;
    int32_t value;
    float number;
  };
  std::vector<SState> mStates;
  uint32_t mGroups = 0;  // the OpenGL state groups the pass touches
  bool mSaved = false;
  struct SSavedValues {
    uint8_t blend = 0, alphaTest = 0, depthTest = 0, depthMask = 0, cull = 0, stencil = 0, fog = 0, lighting = 0,
            offsetFill = 0;
    int32_t blendSrc = 0, blendDst = 0, blendEquation = 0, alphaFunc = 0, depthFunc = 0, cullMode = 0;
    int32_t polygonMode[2] = {}, colorMask[4] = {};
    float alphaRef = 0, offsetFactor = 0, offsetUnits = 0;
  } mValues;
};

}  // namespace Halvik
