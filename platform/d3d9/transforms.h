#pragma once
// The device's world, view and projection matrices and their loading into OpenGL. A
// Direct3D matrix (row vectors, row-major) has the same sixteen floats as the OpenGL matrix
// of the same transform (column vectors, column-major), so matrices load as they are: the
// projection into GL_PROJECTION, world x view into GL_MODELVIEW, each only when it changed.
// While the device draws into a texture the projection is loaded flipped vertically. The
// layer's own drawing in pixels saves both stacks (Push), sets pixel coordinates and pops.
// World matrices 1 to 3 serve vertex blending only (vertexblend.h): the blended draw loads
// the view alone.
#include "platform/d3d9/d3d9types.h"

namespace Halvik {

class IDirect3DDeviceImp;

// Raised by the edit box around the console and chat texts: pixel coordinates then take
// half the target's height and no flip.
extern bool gQRVUglyHack;

class dxTransforms {
 public:
  dxTransforms();
  struct UserMatrixState {
    UserMatrixState();
    Windows::D3DXMATRIX matrix;
    bool changed = true;
  };

  Windows::HRESULT SetTransform(Windows::D3DTRANSFORMSTATETYPE type,
                                const Windows::D3DXMATRIX* matrix);
  Windows::HRESULT GetTransform(Windows::D3DTRANSFORMSTATETYPE type,
                                Windows::D3DXMATRIX* out) const;
  // Loads what changed (everything with force); nothing while frozen by Push.
  void PrepareRenderMatrix(bool force);
  // World matrix n (0 to 3; 0 is D3DTS_WORLD).
  const Windows::D3DXMATRIX& World(int n) const { return n == 0 ? mWorld.matrix : mBlendWorlds[n - 1]; }
  // GL_MODELVIEW gets the view alone for a draw of vertices already in world space; the
  // next PrepareRenderMatrix loads world x view again.
  void LoadViewOnly();
  void Push();
  void Pop();
  void SetPixelCoordsTL();
  void SetPixelCoordsBL();
  void GetPixelCoordsLimits(int* width, int* height) const;
  // v times the inverse world matrix (recomputed once after each world change).
  void TransformPoint_EffectivelyViewOnly(Windows::D3DXVECTOR4* v);
  void ResetDevice(IDirect3DDeviceImp* device);
  // Set by the device while its render target belongs to a render-target texture.
  void SetRenderToTexture(bool toTexture);
  bool RenderToTexture() const { return mRenderToTexture; }
  // How many times GL_MODELVIEW was loaded with world x view (tests read it).
  int ModelViewLoads() const { return mModelViewLoads; }

 private:
  UserMatrixState mWorld, mView, mProjection;
  Windows::D3DXMATRIX mBlendWorlds[3];
  Windows::D3DXMATRIX mInverseWorld;
  bool mInverseOutOfDate = true;
  bool mFrozen = false;
  bool mRenderToTexture = false;
  IDirect3DDeviceImp* mDevice = nullptr;
  int mModelViewLoads = 0;
};

}  // namespace Halvik
