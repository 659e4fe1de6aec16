/*
 * Builds, draws and picks a unit square that turns with the camera. The record holds the texture
 * file's name and registers it with the texture handler, while each panel creates its own strip
 * and list from the same six corners. Render also derives m_PanelMatrix from the device's current
 * view, and SetAbsoluteWorldMatrix uses that stored matrix, so a placement follows the view of the
 * latest drawing, not of the coming one.
 */
#include "engine/graphics/panelobject.h"

#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/geometryprimitives.h"
#include "engine/graphics/graphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace
{
constexpr char const* kWhiteTexture = "gfx/white.tga";

D3DXMATRIX ToD3dx(CMatrix4<float> const& m)
{
  D3DXMATRIX result;
  // A plain byte copy: it relies on both matrices being sixteen floats in the same row order.
  std::memcpy(result.m, m.m, sizeof result.m);
  return result;
}

D3DXVECTOR3 ToD3dx(CVector3<float> const& v)
{
  return D3DXVECTOR3(v.x, v.y, v.z);
}
}  // namespace

void CPanelType::ReadMember(CReader& reader, int token)
{
  if (token == KW_textureFile)
    reader.Read(m_TextureFile, false);
  else
    CObjectType::ReadMember(reader, token);
}

void CPanelType::InitForDevice(CGraphics& graphics)
{
  m_pTextureHandler = &graphics.GetTextureHandler();
  if (!m_TextureFile.IsEmpty())
    m_pTextureHandler->AddTexture(m_TextureFile, true);
}

void CPanelType::DeInitForDevice(CGraphics& graphics)
{
  if (!m_TextureFile.IsEmpty())
    graphics.GetTextureHandler().RemoveTexture(m_TextureFile);
}

C3dVisibleObject* CPanelType::Instantiate()
{
  return new CPanelObject(this, *m_pGraphics, m_TextureFile, &m_pGraphics->GetTextureHandler());
}

CPanelObject::CPanelObject(CPanelType* type, CGraphics& graphics, CString const& texture, CTextureHandler* textures)
    : C3dVisibleObject(type), m_pGraphics(&graphics), m_pTextureHandler(textures)
{
  // Two triangles over the square (0, 0) .. (1, 1); u runs with x, v against y.
  struct SCorner
  {
    CVector3<float> position;
    CVector2<float> uv;
  } const corners[6] = {{{0, 0, 0}, {0, 1}}, {{0, 1, 0}, {0, 0}}, {{1, 0, 0}, {1, 1}},
                        {{1, 0, 0}, {1, 1}}, {{0, 1, 0}, {0, 0}}, {{1, 1, 0}, {1, 0}}};
  CArray<CVector3<float>> normals;
  CArray<CArray<CVector2<float>>> coordinates;
  for (SCorner const& corner : corners)
  {
    m_Corners.Add(corner.position);
    normals.Add(CVector3<float>(0.0f, 0.0f, -1.0f));
    CArray<CVector2<float>> row;
    row.Add(corner.uv);
    // Every corner carries two coordinate pairs; the second is not used for the picture and stays
    // zero.
    row.Add(CVector2<float>(0.0f, 0.0f));
    coordinates.Add(row);
  }
  m_pList = graphics.AddTriangleList(m_Corners, normals, CMatrix4<float>(), -1, texture, CString(), &coordinates);
  CArray<CVector3<float>> stripCorners;
  CArray<CVector2<float>> stripCoordinates;
  // Corners 3 and 4 repeat 2 and 1, so these four are the distinct ones. In this order the strip's
  // triangles are 0, 1, 2 and 1, 2, 5, which together cover the square.
  for (int i : {0, 1, 2, 5})
  {
    stripCorners.Add(corners[i].position);
    stripCoordinates.Add(corners[i].uv);
  }
  m_pStrip = graphics.AddTriangleStrip(stripCorners, stripCoordinates, CMatrix4<float>(), CArray<int>());
  if (m_pTextureHandler != nullptr)
    m_nWhiteTexture = m_pTextureHandler->AddTexture(kWhiteTexture, true);
}

CPanelObject::~CPanelObject()
{
  delete m_pList;
  delete m_pStrip;
  // The number stays -1 when the constructor had no handler or got no valid number, and then there
  // is no hold to give back.
  if (m_pTextureHandler != nullptr && m_nWhiteTexture >= 0)
    m_pTextureHandler->RemoveTexture(m_nWhiteTexture);
}

void CPanelObject::Render(CGraphics* graphics, IDirect3DDevice9* device, CMatrix4<float> const&, float,
                          unsigned short, IDirect3DTexture9*)
{
  // Null arguments fall back to the graphics owner given at construction and to its device.
  CGraphics& owner = graphics != nullptr ? *graphics : *m_pGraphics;
  IDirect3DDevice9* d = device != nullptr ? device : owner.GetDevice();
  bool const tinted = !m_ModulateColor.IsWhite();
  if (tinted)
    owner.SetTFactor(m_ModulateColor.GetD3dColor(), true, false, false);
  // The inverse of the view's rotation: the transpose without the translation column.
  D3DMATRIX view{};
  d->GetTransform(D3DTS_VIEW, &view);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      m_PanelMatrix.m[row][column] = view.m[column][row];
  m_PanelMatrix.m[0][3] = m_PanelMatrix.m[1][3] = m_PanelMatrix.m[2][3] = 0.0f;
  if (m_pStrip != nullptr)
    m_pStrip->Render();
  // Must come before the list is drawn, or the list would take the tint too.
  if (tinted)
    owner.ResetTFactor();
  if (m_pList != nullptr)
    m_pList->Render(m_pTextureHandler);
}

float CPanelObject::IntersectDistance(CVector2<float>, CMatrix4<float> const& view, CVector3<float> direction,
                                      CVector3<float>&, bool)
{
  D3DXMATRIX const m = ToD3dx(m_AbsoluteMatrix * view);
  D3DXMATRIX inverse;
  // A null result means that the matrix has no inverse, as with a scale of zero; such a panel
  // counts as missed.
  if (D3DXMatrixInverse(&inverse, nullptr, &m) == nullptr)
    return -1.0f;
  D3DXVECTOR3 const start(inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]);
  D3DXVECTOR3 const d = ToD3dx(direction);
  D3DXVECTOR3 ray;
  // TransformNormal leaves the translation out. The ray is not normalised, so the distance found
  // below counts in lengths of this ray.
  D3DXVec3TransformNormal(&ray, &d, &inverse);
  float u = 0.0f, v = 0.0f, distance = -1.0f;
  D3DXVECTOR3 const c[6] = {ToD3dx(m_Corners[0]), ToD3dx(m_Corners[1]), ToD3dx(m_Corners[2]),
                            ToD3dx(m_Corners[3]), ToD3dx(m_Corners[4]), ToD3dx(m_Corners[5])};
  if (D3DXIntersectTri(&c[0], &c[1], &c[2], &start, &ray, &u, &v, &distance))
    return distance;
  // The other half of the square, (0, 1), (1, 1), (1, 0): the same triangle as corners 3, 4 and 5.
  if (D3DXIntersectTri(&c[1], &c[5], &c[3], &start, &ray, &u, &v, &distance))
    return distance;
  return -1.0f;
}

void CPanelObject::SetAbsoluteWorldMatrix(CMatrix4<float> const& matrix)
{
  // With the panel matrix on the left the square turns about its own origin first, and then the
  // placement applies.
  m_AbsoluteMatrix = m_PanelMatrix * matrix;
}
