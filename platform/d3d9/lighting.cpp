/*
 * Turns Direct3D lighting states, lights and the material into fixed-function OpenGL calls. The
 * material-source states take a longer path: SetState only marks them as changed, Update folds
 * them into one colour-material mode, and PrepareDraw then switches tracking to suit the vertices
 * of each draw. The material is kept here because tracking overwrites OpenGL's copy, so it has to
 * be sent again when tracking stops. ResetDevice supplies the device whose transforms UpdateLight
 * applies; without one, lights are sent with their coordinates as given.
 */
#include "platform/d3d9/lighting.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/d3d9/device.h"
#include "platform/d3d9/glcontext.h"
#include "platform/win32/debug.h"

namespace Halvik {

using namespace Windows;

bool gSecondaryColorSupported = false;

namespace {

// Reorders alpha-first packed bytes into OpenGL's red, green, blue, alpha floats: 0x80FF0000
// becomes 1, 0, 0 and about 0.502.
void ColourOf(uint32_t argb, float out[4]) {
  out[0] = float((argb >> 16) & 0xFF) / 255.0f;
  out[1] = float((argb >> 8) & 0xFF) / 255.0f;
  out[2] = float(argb & 0xFF) / 255.0f;
  out[3] = float((argb >> 24) & 0xFF) / 255.0f;
}

void Enable(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

float NotNaN(float value) { return std::isnan(value) ? 0.0f : value; }

}  // namespace

// Nothing is sent to OpenGL here. With these values only the diffuse source is D3DMCS_COLOR1, so
// the first UpdateMaterialSource picks GL_DIFFUSE and wants tracking on.
dxLighting::dxLighting() {
  mStates[D3DRS_COLORVERTEX] = 1;
  mStates[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  mStates[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  mStates[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_COLOR2;
  mStates[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
}

int dxLighting::SetState(D3DRENDERSTATETYPE state, uint32_t value) {
  // 148 is the last index of mStates, so this test must come before the store.
  if (state > 148) return 1;
  mStates[state] = value;
  switch (state) {
    case D3DRS_SPECULARENABLE:
      // The value is already stored, so GetState reports it even when the card cannot apply it.
      if (gSecondaryColorSupported)
        Enable(GL_COLOR_SUM_EXT, value != 0);
      else
        QLDX_Log(15, "Specular enable is not supported by your OpenGL version!");
      return 0;
    case D3DRS_LIGHTING:
      Enable(GL_LIGHTING, value != 0);
      return 0;
    case D3DRS_AMBIENT: {
      float colour[4];
      ColourOf(value, colour);
      glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
      return 0;
    }
    case D3DRS_COLORVERTEX:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
      // The four sources share one OpenGL mode, so the work waits for Update and several changes
      // in a row cost one recalculation.
      mMaterialSourceChanged = true;
      return 0;
    default:
      return 1;
  }
}

int dxLighting::GetState(D3DRENDERSTATETYPE state, uint32_t* out) const {
  switch (state) {
    case D3DRS_SPECULARENABLE:
    case D3DRS_LIGHTING:
    case D3DRS_AMBIENT:
    case D3DRS_COLORVERTEX:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
      *out = mStates[state];
      return 0;
    default:
      return 1;
  }
}

HRESULT dxLighting::SetLight(uint32_t index, const D3DLIGHT9* light) {
  if (index > 7) return kD3DFail;
  mLights[index] = *light;
  UpdateLight(index);
  return 0;
}

HRESULT dxLighting::LightEnable(uint32_t index, bool enable) {
  if (index > 7) return kD3DFail;
  Enable(GL_LIGHT0 + index, enable);
  return 0;
}

HRESULT dxLighting::SetMaterial(const D3DMATERIAL9* material) {
  mMaterial = *material;
  SendMaterialColours();
  // OpenGL accepts a shininess of at most 128. The comparison uses the limited value: a Power of
  // 200 sends 128, and a following 500 sends nothing. A NaN Power also becomes 128, because fmin
  // returns the other operand.
  const float shininess = std::fmin(mMaterial.Power, 128.0f);
  if (shininess != mShininess) {
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
    mShininess = shininess;
  }
  QuickErrorCheck("SetMaterial");
  return 0;
}

void dxLighting::SendMaterialColours() {
  // Each call reads four floats from the given address, so r, g, b and a must stay adjacent and in
  // that order in the colour struct.
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &mMaterial.Diffuse.r);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &mMaterial.Ambient.r);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &mMaterial.Specular.r);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &mMaterial.Emissive.r);
}

void dxLighting::PrepareDraw(bool vertexColours) {
  // mColourMaterialWanted dates from the last UpdateMaterialSource, so Update has to run before
  // this for a changed source to count in the draw.
  const bool on = mColourMaterialWanted && vertexColours;
  if (on == mColourMaterialOn) return;
  Enable(GL_COLOR_MATERIAL, on);
  mColourMaterialOn = on;
  // Tracking wrote the vertex colours into the material: give it the engine's back.
  if (!on) SendMaterialColours();
}

void dxLighting::Update(bool full) {
  if (mMaterialSourceChanged || full) UpdateMaterialSource();
  mMaterialSourceChanged = false;
}

// OpenGL tracks one property, or ambient and diffuse together, so later tests override earlier
// ones: diffuse wins over ambient, ambient over specular, specular over emissive. Diffuse and
// ambient both from D3DMCS_COLOR1 give GL_AMBIENT_AND_DIFFUSE; diffuse and specular give
// GL_DIFFUSE alone. Sources set to D3DMCS_COLOR2 have no effect.
uint32_t dxLighting::ColorMaterialMode(uint32_t diffuse, uint32_t specular, uint32_t ambient,
                                       uint32_t emissive) {
  uint32_t mode = emissive == D3DMCS_COLOR1 ? GL_EMISSION : 0;
  if (specular == D3DMCS_COLOR1) mode = GL_SPECULAR;
  if (ambient == D3DMCS_COLOR1) mode = GL_AMBIENT;
  if (diffuse == D3DMCS_COLOR1) mode = mode == GL_AMBIENT ? GL_AMBIENT_AND_DIFFUSE : GL_DIFFUSE;
  return mode;
}

void dxLighting::UpdateMaterialSource() {
  const uint32_t mode = ColorMaterialMode(
      mStates[D3DRS_DIFFUSEMATERIALSOURCE], mStates[D3DRS_SPECULARMATERIALSOURCE],
      mStates[D3DRS_AMBIENTMATERIALSOURCE], mStates[D3DRS_EMISSIVEMATERIALSOURCE]);
  if (!mode) {
    glDisable(GL_COLOR_MATERIAL);
  } else {
    // The mode is set before enabling, because enabling at once copies the current colour into
    // whichever property the mode names.
    glColorMaterial(GL_FRONT_AND_BACK, mode);
    Enable(GL_COLOR_MATERIAL, mStates[D3DRS_COLORVERTEX] != 0);
  }
  // Remembered before the flags are overwritten, since the stored material needs sending again
  // only when tracking goes from on to off.
  const bool wasOn = mColourMaterialOn;
  mColourMaterialWanted = mColourMaterialOn = mode && mStates[D3DRS_COLORVERTEX] != 0;
  if (wasOn && !mColourMaterialOn) SendMaterialColours();
  QuickErrorCheck("UpdateMaterialSource");
}

float dxLighting::SpotCutoff(float theta, float phi) {
  // Takes the angle three quarters of the way from theta to phi and converts radians to degrees:
  // 0.4 and 0.8 give 0.7, about 40.1 degrees.
  return float(double(theta + (phi - theta) * 3 * 0.25f) * 180 / 3.14159);
}

void dxLighting::UpdateLight(uint32_t index) {
  const D3DLIGHT9& light = mLights[index];
  const GLenum n = GL_LIGHT0 + index;
  glLightfv(n, GL_AMBIENT, &light.Ambient.r);
  glLightfv(n, GL_DIFFUSE, &light.Diffuse.r);
  glLightfv(n, GL_SPECULAR, &light.Specular.r);
  // With w at 1 a translation moves the position; with w at 0 it leaves the direction alone.
  D3DXVECTOR4 position(light.Position.x, light.Position.y, light.Position.z, 1.0f);
  D3DXVECTOR4 direction(light.Direction.x, light.Direction.y, light.Direction.z, 0.0f);
  if (mDevice) {
    mDevice->Transforms().TransformPoint_EffectivelyViewOnly(&direction);
    // OpenGL multiplies a light's position and spot direction by the model-view matrix current at
    // the glLightfv call, so this must precede both.
    mDevice->Transforms().PrepareRenderMatrix(false);
  }
  switch (light.Type) {
    case D3DLIGHT_SPOT:
      glLightf(n, GL_SPOT_CUTOFF, SpotCutoff(light.Theta, light.Phi));
      glLightfv(n, GL_SPOT_DIRECTION, &direction.x);
      break;
    case D3DLIGHT_POINT:
      // 180 is OpenGL's special value for a light without a cone; it also clears the cut-off left
      // by a spot light that used this index before.
      glLightf(n, GL_SPOT_CUTOFF, 180.0f);
      glLightfv(n, GL_SPOT_DIRECTION, &direction.x);
      break;
    case D3DLIGHT_DIRECTIONAL:
      // Direct3D gives the way the light travels, OpenGL wants the way towards it, with w at 0 for
      // a light at infinity: (0, -1, 0) becomes (0, 1, 0, 0).
      position = D3DXVECTOR4(-light.Direction.x, -light.Direction.y, -light.Direction.z, 0.0f);
      break;
    default:
      break;
  }
  // Done after the switch so that it also covers the position a directional light has just
  // replaced.
  if (mDevice) mDevice->Transforms().TransformPoint_EffectivelyViewOnly(&position);
  glLightfv(n, GL_POSITION, &position.x);
  glLightf(n, GL_CONSTANT_ATTENUATION, NotNaN(light.Attenuation0));
  glLightf(n, GL_LINEAR_ATTENUATION, NotNaN(light.Attenuation1));
  glLightf(n, GL_QUADRATIC_ATTENUATION, NotNaN(light.Attenuation2));
  QuickErrorCheck("SetLight");
}

void dxLighting::ResetDevice(IDirect3DDeviceImp* device) {
  mDevice = device;
  // Front faces are clockwise, as in Direct3D; drawing into a texture mirrors the picture
  // vertically (its first row is the top), which turns the winding over.
  glFrontFace(device && device->Transforms().RenderToTexture() ? GL_CCW : GL_CW);
  QuickErrorCheck("glFrontFace");
  // Exponent 0 keeps the intensity even across a spot's cone. UpdateLight does not send an
  // exponent, so this value stays in force.
  for (int i = 0; i < 8; ++i) glLightf(GL_LIGHT0 + i, GL_SPOT_EXPONENT, 0.0f);
  UpdateMaterialSource();
  mMaterialSourceChanged = false;
}

void dxLighting::StartTemporaryNoLighting() { glDisable(GL_LIGHTING); }

// StartTemporaryNoLighting leaves mStates untouched, so replaying the stored value restores what
// the engine last asked for.
void dxLighting::CleanTemporaryNoLighting() { SetState(D3DRS_LIGHTING, mStates[D3DRS_LIGHTING]); }

}  // namespace Halvik
