#pragma once
// A camera is a 3D object with an eye point, a target and an up vector, its view matrix built
// from them in the frame of its own absolute matrix (so a camera can hang under another
// object), and a perspective or orthographic projection. The base eye and target are the
// points last set; Move, Zoom and Rotate derive the current points from them without
// changing them, so those moves do not accumulate.

#include "engine/graphics/object3d.h"

class CCamera : public C3dObject
{
public:
  // orthogonal: a = width, b = height of an orthographic box; otherwise a = field of view
  // (radians), b = aspect. Eye (5, 0, 5), target the origin, up +y.
  CCamera(bool orthogonal, float a, float b, float zNear, float zFar);
  CCamera(CCamera const& other);
  CCamera& operator=(CCamera const& other);
  ~CCamera() override = default;

  // eye = base eye + d, target = base target + d.
  void Move(CVector3<float> const& d) override;

  virtual CMatrix4<float> const& GetViewMatrix() const { return m_ViewMatrix; }
  virtual CMatrix4<float> const& GetProjectionMatrix() const { return m_ProjectionMatrix; }
  // Orthographic of w x h from 40 to -40 when set; otherwise the stored perspective. The
  // view matrix is not touched.
  virtual void SetOrthogonal(bool orthogonal, float w, float h);
  virtual void SetPosition(CVector3<float> const& position);
  virtual void LookAt(CVector3<float> const& target);
  virtual void SetOrientation(CVector3<float> const& up);
  // The projection takes the aspect when SetOrthogonal(false, ...) next rebuilds it.
  virtual void SetAspect(float aspect);
  // The eye on the line from the base target to the base eye: 1 at the base eye, 0 on the target.
  virtual void Zoom(float factor);
  // The target turned about the eye by yaw p.x and pitch p.y from the base direction.
  virtual void Rotate(CPoint<float> const& angles);
  using C3dObject::Rotate;

  // view = look-at from the eye and target moved by the absolute matrix; up as stored.
  void CalculateViewMatrix();

  CVector3<float> const& GetEye() const { return m_Eye; }
  CVector3<float> const& GetTarget() const { return m_Target; }
  CVector3<float> const& GetUp() const { return m_Up; }
  bool IsOrthogonal() const { return m_bOrthogonal; }

private:
  CVector3<float> m_Eye{5.0f, 0.0f, 5.0f};
  CVector3<float> m_Target;
  CVector3<float> m_Up{0.0f, 1.0f, 0.0f};
  CVector3<float> m_BaseEye{5.0f, 0.0f, 5.0f};
  CVector3<float> m_BaseTarget;
  float m_fFieldOfView;  // radians
  float m_fAspect;
  float m_fNear;
  float m_fFar;
  bool m_bOrthogonal;
  CMatrix4<float> m_ProjectionMatrix;
  CMatrix4<float> m_ViewMatrix;
};
