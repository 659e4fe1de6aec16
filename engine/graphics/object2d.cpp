/*
 * Converts between pixel positions, counted from the top left with y downwards, and matrix
 * translations measured from the screen's centre with y upwards, and tests points against 2D
 * objects. PlacementMatrix goes one way and ToScreen the other. MoveTo fills the relative matrix
 * and SetScreenPosition the absolute one. A translation marks the object's lower edge, so its
 * height enters both directions and must be the same in each for a position to survive the round
 * trip.
 */
#include "engine/graphics/object2d.h"

#include <cstdint>

#include "engine/graphics/objecttype.h"
#include "engine/graphics/screenspace.h"

C2dObject::C2dObject(CVector2<unsigned short> screenSize) : m_ScreenSize(C2dScreenSpace::Centring(screenSize))
{
}

CMatrix4<float> C2dObject::PlacementMatrix(CPoint<int> const& position)
{
  m_ScreenPosition = CVector2<float>(static_cast<float>(position.x), static_cast<float>(position.y));
  float height = GetSize().y;
  CMatrix4<float> matrix;
  // With m_ScreenSize 800 by 600, position (100, 50) and height 20, this gives (-300, 230);
  // ToScreen returns (100, 50) from it.
  matrix.SetTranslation(CVector3<float>(m_ScreenPosition.x - m_ScreenSize.x / 2.0f,
                                        m_ScreenSize.y / 2.0f - height - m_ScreenPosition.y, -1.0f));
  return matrix;
}

CVector2<float> C2dObject::ToScreen(CVector3<float> const& translation, float height) const
{
  return CVector2<float>(m_ScreenSize.x / 2.0f + translation.x, m_ScreenSize.y / 2.0f - translation.y - height);
}

void C2dObject::MoveTo(CPoint<int> const& position)
{
  m_RelativeMatrix = PlacementMatrix(position);
}

void C2dObject::SetScreenPosition(CPoint<int> const& position)
{
  m_AbsoluteMatrix = PlacementMatrix(position);
}

void C2dObject::MoveRelative(CPoint<int> const& offset)
{
  CMatrix4<float> translation;
  // The y offset is not flipped, so a positive one raises the object on screen, the reverse of
  // MoveTo.
  translation.SetTranslation(CVector3<float>(static_cast<float>(offset.x), static_cast<float>(offset.y), 0.0f));
  m_RelativeMatrix *= translation;
}

CPoint<int> C2dObject::GetRelativeScreenPostion()
{
  CVector2<float> screen = ToScreen(m_RelativeMatrix.GetTranslation(), GetSize().y);
  return CPoint<int>(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

CVector2<float> C2dObject::GetScreenPosition()
{
  CVector2<short> size = GetSize();
  // An object without a size falls back on m_PixelSize for its height.
  float height = size.x == 0 && size.y == 0 ? m_PixelSize.y : size.y;
  return ToScreen(m_AbsoluteMatrix.GetTranslation(), height);
}

CVector2<float> C2dObject::GetScreenPosition(CVector2<short> size)
{
  return ToScreen(m_AbsoluteMatrix.GetTranslation(), size.y);
}

float C2dObject::IntersectDistance(CVector2<float> point, CMatrix4<float> const&, CVector3<float>, CVector3<float>&,
                                   bool)
{
  int x0 = static_cast<int16_t>(m_AbsoluteMatrix.m[3][0]);
  int y0 = static_cast<int16_t>(-m_AbsoluteMatrix.m[3][1]);
  // Edges count as inside: x0 = 10 with width 20 accepts 10 through 30. A miss is 0 here, not -1.
  bool inside = x0 <= point.x && point.x <= x0 + m_PixelSize.x && y0 <= point.y && point.y <= y0 + m_PixelSize.y;
  return inside ? 1.0f : 0.0f;
}

CVector2<short> C2dVisibleObject::GetSize()
{
  C2dObjectType* type = GetType();
  if (type == nullptr)
    return CVector2<short>(0, 0);
  CVector2<int> size = type->GetTextureSize();
  return CVector2<short>(static_cast<short>(size.x), static_cast<short>(size.y));
}

float C2dVisibleObject::IntersectDistance(CVector2<float> point, CMatrix4<float> const&, CVector3<float>,
                                          CVector3<float>&, bool)
{
  C2dObjectType* type = GetType();
  if (type == nullptr)
    return 0.0f;
  CVector2<float> position = GetScreenPosition();
  // Going through a signed type first keeps negative coordinates defined: -1 becomes 65535,
  // whereas converting a negative float straight to unsigned is undefined.
  CVector2<unsigned short> at(static_cast<unsigned short>(static_cast<int16_t>(point.x)),
                              static_cast<unsigned short>(static_cast<int16_t>(point.y)));
  CVector2<short> topLeft(static_cast<short>(position.x), static_cast<short>(position.y));
  if (!type->IntersectAt(at, topLeft, m_fScale))
    return 0.0f;
  CVector2<short> local(static_cast<short>(point.x - position.x), static_cast<short>(point.y - position.y));
  // Inside the rectangle a transparent spot still counts as a miss.
  return type->TransparenteAt(local, GetState()) ? 0.0f : 1.0f;
}
