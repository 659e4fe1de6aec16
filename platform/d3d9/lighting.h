#pragma once
// The fixed-function lighting of the device: the lighting render states, eight lights and
// the material, sent to OpenGL as soon as they are set. Light positions and directions go
// through the inverse world matrix, because OpenGL's model-view holds world x view and
// Direct3D lights live in world space. One OpenGL colour-material mode is chosen from the
// four material-source states when they change (at the next update).
#include <cstdint>

#include "platform/d3d9/d3d9types.h"

namespace Halvik {

class IDirect3DDeviceImp;

// Set by the texture system checks when the card has a secondary colour.
extern bool gSecondaryColorSupported;

class dxLighting {
 public:
  dxLighting();

  // 0 for a lighting state it translated; 1 for every other state (stored all the same up
  // to 148).
  int SetState(Windows::D3DRENDERSTATETYPE state, uint32_t value);
  int GetState(Windows::D3DRENDERSTATETYPE state, uint32_t* out) const;
  Windows::HRESULT SetLight(uint32_t index, const Windows::D3DLIGHT9* light);
  Windows::HRESULT LightEnable(uint32_t index, bool enable);
  Windows::HRESULT SetMaterial(const Windows::D3DMATERIAL9* material);
  void Update(bool full);
  void ResetDevice(IDirect3DDeviceImp* device);
  void StartTemporaryNoLighting();
  void CleanTemporaryNoLighting();
  // Before a draw: vertices without a diffuse colour take the material's colours, so colour
  // tracking is on only for vertices that carry one.
  void PrepareDraw(bool vertexColours);

  // The colour-material mode for the four sources (0 for none).
  static uint32_t ColorMaterialMode(uint32_t diffuse, uint32_t specular, uint32_t ambient,
                                    uint32_t emissive);
  // The cut-off angle in degrees OpenGL gets for a spot light's theta and phi.
  static float SpotCutoff(float theta, float phi);

 private:
  void UpdateLight(uint32_t index);
  void UpdateMaterialSource();
  void SendMaterialColours();

  Windows::D3DLIGHT9 mLights[8] = {};
  uint32_t mStates[149] = {};
  Windows::D3DMATERIAL9 mMaterial = {};
  float mShininess = 0;
  bool mMaterialSourceChanged = false;
  bool mColourMaterialWanted = false;  // the states ask for colour tracking
  bool mColourMaterialOn = false;      // GL_COLOR_MATERIAL as last sent
  IDirect3DDeviceImp* mDevice = nullptr;
};

}  // namespace Halvik
