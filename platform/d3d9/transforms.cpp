/*
 * Matrices set through SetTransform are stored with changed flags and reach OpenGL when
 * PrepareRenderMatrix finds a flag raised or is forced. Drawing in pixels goes through the same
 * OpenGL stacks: Push brings them up to date, saves them and freezes loading, one of the
 * SetPixelCoords methods overwrites the current matrices, and Pop restores them. The pixel size
 * comes from the device's current render target, so ResetDevice must have supplied a device first.
 */
#include "platform/d3d9/transforms.h"

#include <epoxy/gl.h>

#include "platform/d3d9/device.h"
#include "platform/d3d9/glcontext.h"
#include "platform/d3dxmath/d3dxmath.h"

namespace Halvik {

using namespace Windows;

bool gQRVUglyHack = false;

dxTransforms::UserMatrixState::UserMatrixState() { D3DXMatrixIdentity(&matrix); }

dxTransforms::dxTransforms() {
  for (D3DXMATRIX& m : mBlendWorlds) D3DXMatrixIdentity(&m);
}

HRESULT dxTransforms::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DXMATRIX* matrix) {
  mFrozen = false;
  switch (type) {
    case D3DTS_WORLD:
      mWorld.matrix = *matrix;
      mWorld.changed = true;
      // The cached inverse depends on the world matrix alone, so the view and projection cases
      // leave it valid.
      mInverseOutOfDate = true;
      return 0;
    case D3DTS_VIEW:
      mView.matrix = *matrix;
      mView.changed = true;
      return 0;
    case D3DTS_PROJECTION:
      mProjection.matrix = *matrix;
      mProjection.changed = true;
      return 0;
    case D3DTS_WORLD1:
    case D3DTS_WORLD2:
    case D3DTS_WORLD3:
      // No flag is raised because PrepareRenderMatrix never loads these; D3DTS_WORLD2 lands at
      // index 1.
      mBlendWorlds[type - D3DTS_WORLD1] = *matrix;
      return 0;
    default:
      return kD3DFail;
  }
}

HRESULT dxTransforms::GetTransform(D3DTRANSFORMSTATETYPE type, D3DXMATRIX* out) const {
  switch (type) {
    case D3DTS_WORLD: *out = mWorld.matrix; return 0;
    case D3DTS_VIEW: *out = mView.matrix; return 0;
    case D3DTS_PROJECTION: *out = mProjection.matrix; return 0;
    case D3DTS_WORLD1:
    case D3DTS_WORLD2:
    case D3DTS_WORLD3: *out = mBlendWorlds[type - D3DTS_WORLD1]; return 0;
    default: return kD3DFail;
  }
}

void dxTransforms::PrepareRenderMatrix(bool force) {
  if (mFrozen) return;
  if (force || mProjection.changed) {
    glMatrixMode(GL_PROJECTION);
    // The sign changes go into a copy, so GetTransform still returns the matrix as it was set.
    D3DXMATRIX projection = mProjection.matrix;
    if (mRenderToTexture) {
      projection._22 = -projection._22;
      projection._42 = -projection._42;
    }
    glLoadMatrixf(&projection._11);
    mProjection.changed = false;
  }
  // Selected even when nothing is loaded, so callers that aren't frozen always get GL_MODELVIEW as
  // the current matrix mode.
  glMatrixMode(GL_MODELVIEW);
  if (force || mWorld.changed || mView.changed) {
    const D3DXMATRIX modelView = mWorld.matrix * mView.matrix;
    glLoadMatrixf(&modelView._11);
    mWorld.changed = mView.changed = false;
    ++mModelViewLoads;
  }
  QuickErrorCheck("PrepareRenderMatrix");
}

void dxTransforms::LoadViewOnly() {
  if (mFrozen) return;
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&mView.matrix._11);
  // The view alone no longer matches world x view, and without this flag the next
  // PrepareRenderMatrix could skip the reload.
  mWorld.changed = true;
}

void dxTransforms::Push() {
  // Must come before the freeze: this clears the changed flags, so the matrices saved here have to
  // be the current ones for Pop to bring back.
  PrepareRenderMatrix(false);
  mFrozen = true;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  QuickErrorCheck("push");
}

void dxTransforms::Pop() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  mFrozen = false;
}

// Both sizes stay 0 without a device or a render target. The reference GetRenderTarget hands out
// is released once the description is read.
void dxTransforms::GetPixelCoordsLimits(int* width, int* height) const {
  *width = *height = 0;
  if (!mDevice) return;
  IDirect3DSurface9* target = nullptr;
  mDevice->GetRenderTarget(0, &target);
  if (!target) return;
  D3DSURFACE_DESC desc{};
  target->GetDesc(&desc);
  target->Release();
  *width = int(desc.Width);
  *height = int(desc.Height);
}

// Overwrites both matrices without raising a changed flag, so call it between Push and Pop;
// otherwise PrepareRenderMatrix would take the old matrices as still loaded.
void dxTransforms::SetPixelCoordsBL() {
  int w = 0, h = 0;
  GetPixelCoordsLimits(&w, &h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, float(w), 0, float(h), -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  QuickErrorCheck("SetPixelCoordsBL");
}

void dxTransforms::SetPixelCoordsTL() {
  int w = 0, h = 0;
  GetPixelCoordsLimits(&w, &h);
  const float width = float(w), height = float(h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (gQRVUglyHack) {
    glOrtho(0, width, 0, height * 0.5f, -10, 10);
  } else if (mRenderToTexture) {
    // A texture's first row is its top, and OpenGL's row 0: y goes to row y unflipped, as
    // the flipped projection puts the scene's top there too.
    glOrtho(0, width, 0, height, -10, 10);
  } else {
    glOrtho(0, width, 0, height, -10, 10);
    // Column-major, giving y' = height - y. With height 600, y = 0 becomes 600, the top edge of
    // the glOrtho range, and y = 600 becomes 0, the bottom.
    const float flip[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, height, 0, 1};
    glMultMatrixf(flip);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  QuickErrorCheck("SetPixelCoordsTL");
}

void dxTransforms::TransformPoint_EffectivelyViewOnly(D3DXVECTOR4* v) {
  if (mInverseOutOfDate) {
    D3DXMatrixInverse(&mInverseWorld, nullptr, &mWorld.matrix);
    mInverseOutOfDate = false;
  }
  D3DXVec4Transform(v, v, &mInverseWorld);
}

void dxTransforms::ResetDevice(IDirect3DDeviceImp* device) {
  mFrozen = false;
  mDevice = device;
}

void dxTransforms::SetRenderToTexture(bool toTexture) {
  mRenderToTexture = toTexture;
  // The flip is applied only at load time, so a change of target needs a reload even if the
  // projection itself is the same.
  mProjection.changed = true;
}

}  // namespace Halvik
