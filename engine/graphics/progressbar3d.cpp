/*
 * Draws a two-colour bar and its black frame as two quads through one effect. Reading fills in the
 * colours, size and effect name, and device initialisation then turns them into vertices, so it
 * has to come after reading. Geometry and effect belong to the type and are shared by its
 * instances; an instance adds its own state and passes it to the type at each draw.
 */
#include "engine/graphics/progressbar3d.h"

#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"

using namespace Windows;

namespace
{
// The frame reaches this many size units past the bar on every side.
constexpr float kFrameWidth = 3.0f;
constexpr float kFrameDepth = 0.01f;

// Reads back what the device holds now, so the scene's view and projection must be set before a
// bar is drawn.
CMatrix4<float> FromDevice(IDirect3DDevice9* device, D3DTRANSFORMSTATETYPE type)
{
  D3DMATRIX matrix{};
  device->GetTransform(type, &matrix);
  CMatrix4<float> result;
  std::memcpy(result.m, matrix.m, sizeof result.m);
  return result;
}
}  // namespace

void CProgressbar3DType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_color:
    reader.Read(m_FirstColor);
    break;
  case KW_colortwo:
    reader.Read(m_SecondColor);
    break;
  case KW_size:
    reader.Read(m_Size);
    break;
  case KW_effectFile:
    reader.Read(m_EffectFile);
    break;
  default:
    C3dObjectType::ReadMember(reader, token);
  }
}

void CProgressbar3DType::InitForDevice(CGraphics& graphics)
{
  m_Effect.Load(graphics, m_EffectFile);
  // A size of 100 by 10 gives half extents of 50 and 5, and 53 and 8 for the frame. The bar then
  // spans x from -1 to 1 and the frame from -1.06 to 1.06.
  float const k = UNITS_PER_SCENE_UNIT;
  float const w = m_Size.x / 2.0f, h = m_Size.y / 2.0f, fw = w + kFrameWidth, fh = h + kFrameWidth;
  // Lower left, upper left, lower right, upper right. The fill coordinate u runs from 0 at the
  // left edge to 1 at the right.
  m_Bar[0] = {-w / k, -h / k, 0.0f, 0.0f, 0.0f};
  m_Bar[1] = {-w / k, h / k, 0.0f, 0.0f, 1.0f};
  m_Bar[2] = {w / k, -h / k, 0.0f, 1.0f, 0.0f};
  m_Bar[3] = {w / k, h / k, 0.0f, 1.0f, 1.0f};
  m_Frame[0] = {-fw / k, -fh / k, kFrameDepth, 0.0f, 0.0f};
  m_Frame[1] = {-fw / k, fh / k, kFrameDepth, 0.0f, 0.0f};
  m_Frame[2] = {fw / k, -fh / k, kFrameDepth, 0.0f, 0.0f};
  m_Frame[3] = {fw / k, fh / k, kFrameDepth, 0.0f, 0.0f};
}

C3dVisibleObject* CProgressbar3DType::Instantiate()
{
  return new CProgressbar3D(this, *m_pGraphics);
}

void CProgressbar3DType::Render(CGraphics* graphics, CMatrix4<float> const& world, int state)
{
  if (!m_Effect.CheckReady("3D progress bar", m_Name))
    return;
  IDirect3DDevice9* device = graphics->GetDevice();
  CMatrix4<float> const view = FromDevice(device, D3DTS_VIEW);
  CMatrix4<float> const projection = FromDevice(device, D3DTS_PROJECTION);
  m_Effect.Prepare(world * view * projection, m_FirstColor, m_SecondColor, state);
  m_Effect.Begin();
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_Bar, sizeof(CSpriteVertex));
  CColor const black(0.0f, 0.0f, 0.0f, 1.0f);
  // With both colours black, the fill split cannot show in the frame. The pass is already open, so
  // the change needs the Commit below to reach the device.
  m_Effect.SetColours(black, black);
  m_Effect.Commit();
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_Frame, sizeof(CSpriteVertex));
  m_Effect.End();
}

void CProgressbar3D::Render(CGraphics* graphics, IDirect3DDevice9*, CMatrix4<float> const& world, float,
                            unsigned short, IDirect3DTexture9*)
{
  // The cast holds because the constructor takes no other kind of type. The state passed in is
  // ignored in favour of the bar's own.
  static_cast<CProgressbar3DType*>(m_p3dType)->Render(graphics != nullptr ? graphics : &m_Graphics, world, m_nState);
}
