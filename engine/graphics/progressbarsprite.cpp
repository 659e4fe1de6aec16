/*
 * Draws a flat two-colour bar in screen pixels through the progress bar effect. The type reads the
 * settings, builds one quad in device initialisation and tests points against the bar's rectangle.
 * Each sprite keeps its own state and borrows the type, which must outlive it. At draw time the
 * sprite applies its rotation to the world matrix, and the type adds the screen projection and
 * draws.
 */
#include "engine/graphics/progressbarsprite.h"

#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/screenspace.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "engine/graphics/spritelimits.h"

using namespace Windows;

void CProgressbarSpriteType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_effectFile:
    reader.Read(m_EffectFile);
    break;
  case KW_color:
    reader.Read(m_FirstColor);
    break;
  case KW_colortwo:
    reader.Read(m_SecondColor);
    break;
  case KW_size:
    reader.Read(m_Size);
    // Limits the extent as soon as it is read, so the quad, the hit test and GetSize work from the
    // same limited values.
    SpriteLimits::ClampExtent(reader, m_Size, "size");
    break;
  case KW_horizontal:
    reader.Read(m_bHorizontal);
    break;
  default:
    C2dObjectType::ReadMember(reader, token);
  }
}

void CProgressbarSpriteType::InitForDevice(CGraphics& graphics)
{
  m_Effect.Load(graphics, m_EffectFile);
  float const w = static_cast<float>(m_Size.x), h = static_cast<float>(m_Size.y);
  // Vertical bars fill along the height: the upper edge carries u = 1.
  float const u2 = m_bHorizontal ? 0.0f : 1.0f, u3 = m_bHorizontal ? 1.0f : 0.0f;
  // Lower left, upper left, lower right, upper right. A horizontal bar gets u values 0, 0, 1, 1
  // and fills from the left; a vertical one gets 0, 1, 0, 1 and fills from the bottom.
  m_Vertices[0] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  m_Vertices[1] = {0.0f, h, 0.0f, u2, 0.0f};
  m_Vertices[2] = {w, 0.0f, 0.0f, u3, 0.0f};
  m_Vertices[3] = {w, h, 0.0f, 1.0f, 0.0f};
}

bool CProgressbarSpriteType::IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position,
                                         float) const
{
  // The sums and comparisons are done in int, so a negative position works. At x = -5 with width
  // 100, points 0 to 94 hit; at x = 10, points 11 to 109 hit, and both edges miss.
  return position.x < point.x && point.x < position.x + m_Size.x && position.y < point.y &&
         point.y < position.y + m_Size.y;
}

C2dObject* CProgressbarSpriteType::Instantiate(CVector2<unsigned short>)
{
  // Placed on the screen of the graphics object that made the type.
  CPoint<int> const resolution = m_pGraphics->GetResolution();
  CVector2<unsigned short> const screen(static_cast<unsigned short>(resolution.x),
                                        static_cast<unsigned short>(resolution.y));
  return new CProgressbarSprite(screen, this, *m_pGraphics);
}

void CProgressbarSpriteType::Render(CGraphics* graphics, CMatrix4<float> const& world, int state)
{
  if (!m_Effect.CheckReady("Progress bar", m_Name))
    return;
  CPoint<int> const resolution = graphics->GetResolution();
  // Built from the current resolution at each draw, so a changed screen size needs no new quad.
  // There is no view matrix: world places the bar directly in screen space.
  D3DXMATRIX const ortho = C2dScreenSpace::Projection(CVector2<int>(resolution.x, resolution.y));
  CMatrix4<float> projection;
  std::memcpy(projection.m, ortho.m, sizeof projection.m);
  m_Effect.Prepare(world * projection, m_FirstColor, m_SecondColor, state);
  IDirect3DDevice9* device = graphics->GetDevice();
  m_Effect.Begin();
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_Vertices, sizeof(CSpriteVertex));
  m_Effect.End();
}

CProgressbarSprite::CProgressbarSprite(CVector2<unsigned short> screen, CProgressbarSpriteType* type,
                                       CGraphics& graphics)
    : C2dVisibleObject(screen), m_pType(type), m_Graphics(graphics)
{
  // The base class has its own m_pType, hidden here by the member of the same name. Both must
  // point to the same type, or code working through the base would not see this one.
  CGraphicalObject::m_pType = type;
}

CVector2<short> CProgressbarSprite::GetSize()
{
  CPoint<int> const size = m_pType->GetSize();
  return CVector2<short>(static_cast<short>(size.x), static_cast<short>(size.y));
}

void CProgressbarSprite::Render(CGraphics*, IDirect3DDevice9*, CMatrix4<float> const& world, float, unsigned short,
                                IDirect3DTexture9*)
{
  // The rotation is applied to a copy, as the caller's matrix is const. The type gets the graphics
  // object stored at construction, not the one passed in.
  CMatrix4<float> matrix = world;
  matrix.RotateWorldZ(m_fRotation);  // Rotate's angle, radians about the screen's z axis
  m_pType->Render(&m_Graphics, matrix, m_nState);
}
