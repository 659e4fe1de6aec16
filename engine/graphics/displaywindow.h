#pragma once
// A display window is a rectangle of the screen through which graphics sets are drawn: the
// viewport, one camera, the sets it shows, whether the mouse may pick 3D objects through it,
// and the six planes of the camera's frustum for visibility tests. The frustum holds only
// after UpdateFrustum, which the owner calls each frame after moving the camera.

#include "engine/foundation/array.h"
#include "engine/foundation/matrix.h"
#include "engine/graphics/camera.h"
#include "platform/d3dxmath/d3dxtypes.h"

class CGraphicsSet;

class CDisplayWindow
{
public:
  CDisplayWindow(CRect<unsigned short> rect, CVector3<float> const& position, CVector3<float> const& lookAt,
                 CVector3<float> const& up, bool orthogonal, float fov, float aspect, float zNear, float zFar,
                 bool collidesWith3dObjects);
  // The whole of a screen of that size, a perspective camera of a quarter turn from 0.1 to
  // 1000, picking allowed.
  explicit CDisplayWindow(CVector2<int> size);

  unsigned int GetX() const { return m_Viewport.X; }
  unsigned int GetY() const { return m_Viewport.Y; }
  unsigned int GetWidth() const { return m_Viewport.Width; }
  unsigned int GetHeight() const { return m_Viewport.Height; }
  Windows::D3DVIEWPORT9 GetViewport() const { return m_Viewport; }
  void MoveTo(CPoint<int> const& position);
  // The viewport takes the size; its corner and the camera stay.
  void Resize(CVector2<int> size);

  CCamera& GetCamera() { return m_Camera; }
  CCamera const& GetCamera() const { return m_Camera; }
  void SetCamera(CCamera const& camera) { m_Camera = camera; }
  bool IsOrthogonal() const { return m_bOrthogonal; }
  bool CanCollideWith3dObjects() const { return m_bCollidesWith3dObjects; }

  // Sets are never removed and not owned.
  void AddSet(CGraphicsSet const* set) { m_Sets.Add(set); }
  CArray<CGraphicsSet const*> const& GetSets() const { return m_Sets; }

  // The planes near, far, left, right, top, bottom from the camera's view and projection,
  // every normal pointing inwards.
  void UpdateFrustum();
  // False when the sphere lies wholly outside one plane (signed distance below -radius);
  // spheres cutting a plane count as inside.
  bool InFrustum(Windows::D3DXVECTOR3 const& centre, float radius) const;
  Windows::D3DXPLANE const& GetPlane(int index) const { return m_Planes[index]; }

private:
  Windows::D3DVIEWPORT9 m_Viewport;
  bool m_bCollidesWith3dObjects;
  CCamera m_Camera;
  bool m_bOrthogonal;
  CArray<CGraphicsSet const*> m_Sets;
  Windows::D3DXPLANE m_Planes[6];
};
