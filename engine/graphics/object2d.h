#pragma once
// Screen-space objects. Positions count in pixels from the top-left corner of the screen, y
// downwards; the matrices use a centred, y-up space whose origin is the screen centre, with an
// object's translation at its lower-left corner and depth -1: a top-left position (x, y) of an
// object h pixels high on a W x H screen is the translation (x - W/2, H/2 - h - y, -1).

#include "engine/graphics/graphicalobject.h"

class C2dObjectType;

class C2dObject : public CGraphicalObject
{
public:
  explicit C2dObject(CVector2<unsigned short> screenSize);

  // The position as the relative matrix (any rotation or scale in it is lost).
  void MoveTo(CPoint<int> const& position) override;
  // The same into the absolute matrix; the relative matrix stays.
  void SetScreenPosition(CPoint<int> const& position) override;
  // relative = relative × translation (d.x, d.y, 0): a positive d.y moves up the screen. The
  // stored screen position stays.
  void MoveRelative(CPoint<int> const& offset) override;
  // The relative translation back in top-left pixels, truncated.
  CPoint<int> GetRelativeScreenPostion() override;
  // The absolute translation in top-left pixels; the height is the pixel size's when GetSize
  // is 0 x 0.
  CVector2<float> GetScreenPosition() override;
  // The same with the given height (the width is not used).
  virtual CVector2<float> GetScreenPosition(CVector2<short> size);
  void Rotate(float angle) override { m_fRotation = angle; }
  // Stored only; no matrix is touched.
  void SetScale(float scale) override { m_fScale = scale; }
  float GetScale() const override { return m_fScale; }
  bool SetTexture(CString const& name) override
  {
    m_TextureName = name;
    return true;
  }
  CString const& GetTexture() const override { return m_TextureName; }
  // 1 when the point lies in the pixel rectangle at (tx, -ty) of the absolute translation, edges
  // included; else 0.
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const&, CVector3<float>, CVector3<float>&,
                          bool) override;

  float GetRotation() const { return m_fRotation; }
  CVector2<unsigned short> GetScreenSize() const { return m_ScreenSize; }
  // The size of an object without a type record (a window sets its own).
  void SetPixelSize(CVector2<short> size) { m_PixelSize = size; }
  CVector2<short> GetPixelSize() const { return m_PixelSize; }

protected:
  CMatrix4<float> PlacementMatrix(CPoint<int> const& position);
  CVector2<float> ToScreen(CVector3<float> const& translation, float height) const;

  float m_fRotation = 0.0f;
  float m_fScale = 1.0f;
  CVector2<float> m_ScreenPosition;      // the last top-left position placed
  CVector2<unsigned short> m_ScreenSize;  // the screen in pixels
  CString m_TextureName;
  CVector2<short> m_PixelSize;
};

// A 2D object drawn from a 2D type record; picking asks the record.
class C2dVisibleObject : public C2dObject
{
public:
  explicit C2dVisibleObject(CVector2<unsigned short> screenSize) : C2dObject(screenSize) {}
  ~C2dVisibleObject() override = default;

  virtual C2dObjectType* GetType() = 0;
  // The record's texture size; 0 x 0 without a record.
  CVector2<short> GetSize() override;
  // 1 when the record's IntersectAt holds and the pixel under the point is opaque; 0 without
  // a record.
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const& view, CVector3<float> direction,
                          CVector3<float>& hit, bool vertical) override;
  void SetP(float p) override { m_fP = p; }
  float GetP() const override { return m_fP; }

protected:
  float m_fP = 0.0f;
  CString m_Text;
};
