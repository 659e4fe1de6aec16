/*
 * Draws polylines as immediate-mode OpenGL triangles. Begin saves the device state and switches to
 * pixel coordinates, and End undoes it in reverse order. Draw sets only the colour itself, so it
 * relies on Begin for everything else; DrawTransform projects its points to pixels and passes them
 * to Draw.
 */
#include "platform/d3dxfont/line.h"

#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "platform/d3d9/device.h"
#include "platform/d3dxfont/sprite.h"
#include "platform/d3dxmath/d3dxmath.h"

namespace Halvik {

using namespace Windows;

namespace {

void Vertex(const D3DXVECTOR2& p) { glVertex3f(p.x, p.y, 1.0f); }

void Triangle(const D3DXVECTOR2& a, const D3DXVECTOR2& b, const D3DXVECTOR2& c) {
  Vertex(a);
  Vertex(b);
  Vertex(c);
}

}  // namespace

HRESULT ID3DXLineImp::GetDevice(IDirect3DDevice9** out) {
  if (out) *out = mDevice;
  return 0;
}

HRESULT ID3DXLineImp::SetWidth(float width) {
  mHalfWidth = width * 0.5f;
  return 0;
}

HRESULT ID3DXLineImp::Begin() {
  // A repeated Begin is ignored, so the states pushed below are always matched by a single End.
  if (!mDevice || mBegun) return 0;
  EnsureCurrentContext(mDevice->Context());
  mDevice->StartTemporaryNoVertexPrograms();
  mDevice->Stages().Push();
  mDevice->Stages().SetColorOnly();
  mDevice->Transforms().Push();
  mDevice->Transforms().SetPixelCoordsTL();
  mDevice->Lighting().StartTemporaryNoLighting();
  // Called last, after all the state above has been changed.
  mDevice->Update(false, false);
  mBegun = true;
  return 0;
}

HRESULT ID3DXLineImp::End() {
  if (!mBegun) return 0;
  EnsureCurrentContext(mDevice->Context());
  mDevice->Lighting().CleanTemporaryNoLighting();
  mDevice->Transforms().Pop();
  mDevice->Stages().Pop();
  mDevice->CleanTemporaryNoVertexPrograms();
  mBegun = false;
  return 0;
}

HRESULT ID3DXLineImp::Draw(const D3DXVECTOR2* points, DWORD count, D3DCOLOR colour) {
  if (!points || count < 2) return 0;
  SetGLColor(colour);
  glBegin(GL_TRIANGLES);
  bool previous = false;
  D3DXVECTOR2 previousOffset, previousC, previousD;
  for (DWORD i = 0; i + 1 < count; ++i) {
    const D3DXVECTOR2 p = points[i], q = points[i + 1];
    const D3DXVECTOR2 d = q - p;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Also avoids dividing by zero below. The previous corners are kept, so the bend is still
    // filled across repeated points.
    if (length == 0.0f) continue;
    // The segment's normal, scaled to half the width. From (0,0) to (10,0) with a half width of 2,
    // n is (0,2), and the corners are a (0,2), b (0,-2), c (10,-2) and e (10,2).
    const D3DXVECTOR2 n = D3DXVECTOR2(-d.y, d.x) * (mHalfWidth / length);
    const D3DXVECTOR2 a = p + n, b = p - n, c = q - n, e = q + n;
    Triangle(a, b, c);
    Triangle(a, c, e);
    if (previous) {
      // The side the bend opens away from: the previous segment's corner on that side, the
      // joint and this segment's corner on the same side.
      const float turn = previousOffset.x * n.y - previousOffset.y * n.x;
      // The sign of the cross product tells the bend's direction. If the segment above is followed
      // by one to (10,10), n is (-2,0) and turn is 4, so the gap between (10,-2), (12,0) and the
      // joint (10,0) is filled. At 0 there is no side to fill.
      if (turn > 0)
        Triangle(previousC, b, p);
      else if (turn < 0)
        Triangle(previousD, p, a);
    }
    previous = true;
    previousOffset = n;
    previousC = c;
    previousD = e;
  }
  glEnd();
  return 0;
}

HRESULT ID3DXLineImp::DrawTransform(const D3DXVECTOR3* points, DWORD count, const D3DXMATRIX* matrix,
                                    D3DCOLOR colour) {
  if (!points || !matrix || count < 2 || !mDevice) return 0;
  int width = 0, height = 0;
  mDevice->Transforms().GetPixelCoordsLimits(&width, &height);
  std::vector<D3DXVECTOR2> projected(count);
  for (DWORD i = 0; i < count; ++i) {
    D3DXVECTOR3 v;
    D3DXVec3TransformCoord(&v, &points[i], matrix);
    // Maps -1..1 to pixels and flips y: on a 640 by 480 target (0,0) lands at (320,240), and y = 1
    // at the top row.
    projected[i] = {(v.x + 1.0f) * 0.5f * float(width), (1.0f - v.y) * 0.5f * float(height)};
  }
  return Draw(projected.data(), count, colour);
}

}  // namespace Halvik

namespace Windows {

HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** out) {
  // A null device is accepted; Begin then does nothing.
  if (!out) return kD3DFail;
  *out = new Halvik::ID3DXLineImp(static_cast<Halvik::IDirect3DDeviceImp*>(device));
  return 0;
}

}  // namespace Windows
