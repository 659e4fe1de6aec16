/*
 * Reads a textured shape's settings and builds instances that own a triangle primitive, a water
 * effect and a hold on a bump texture. The type registers the shape's own texture with the texture
 * handler, and Instantiate passes its name and the list values on. The instance's constructor then
 * looks that texture up by name for the effect, so InitForDevice should run before Instantiate.
 */
#include "engine/graphics/primitiveobject.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/geometryprimitives.h"
#include "engine/graphics/graphics.h"
#include "platform/d3dxeffect/d3dx9effect.h"

using namespace Windows;

namespace
{
constexpr char const* kWaterEffect = "gfx//fx//water.fx";
constexpr char const* kBumpTexture = "c:\\oceanBump.tga";

// Lets a block give short or absent lists: a size list holding only 5 yields (5, 0). Only the
// upper bound is checked, so the index must not be negative.
float ValueAt(CArray<float> const& list, int index)
{
  return index < list.GetSize() ? list[index] : 0.0f;
}
}  // namespace

void CPrimitiveType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_textureFile:
    reader.Read(m_TextureFile, false);
    break;
  case KW_size:
    reader.Read(m_Size);
    break;
  case KW_position:
    reader.Read(m_Position);
    break;
  default:
    CObjectType::ReadMember(reader, token);
  }
}

void CPrimitiveType::InitForDevice(CGraphics& graphics)
{
  m_pTextureHandler = &graphics.GetTextureHandler();
  if (!m_TextureFile.IsEmpty())
    m_pTextureHandler->AddTexture(m_TextureFile, true);
}

void CPrimitiveType::DeInitForDevice(CGraphics& graphics)
{
  // The same emptiness test as in InitForDevice keeps adding and removing in pairs.
  if (!m_TextureFile.IsEmpty())
    graphics.GetTextureHandler().RemoveTexture(m_TextureFile);
}

C3dVisibleObject* CPrimitiveType::Instantiate()
{
  return new CPrimitiveObject(this, *m_pGraphics, m_pGraphics->GetDevice(), m_TextureFile,
                              &m_pGraphics->GetTextureHandler(),
                              CVector2<float>(ValueAt(m_Size, 0), ValueAt(m_Size, 1)),
                              CVector3<float>(ValueAt(m_Position, 0), ValueAt(m_Position, 1), ValueAt(m_Position, 2)));
}

CPrimitiveObject::CPrimitiveObject(CPrimitiveType* type, CGraphics& graphics, IDirect3DDevice9* device,
                                   CString texture, CTextureHandler* textures, CVector2<float> size,
                                   CVector3<float> position)
    : C3dVisibleObject(type), m_pGraphics(&graphics), m_pTextureHandler(textures), m_Size(size),
      m_Position(position), m_TextureName(texture)
{
  // The triangle's shape is fixed; only its depth comes from the position.
  float const z = position.z;
  // The corners form a right triangle 1.25 wide and 1 high, with the right angle at the upper
  // left.
  m_Corners.Add(CVector3<float>(-0.625f, 0.5f, z));
  m_Corners.Add(CVector3<float>(0.625f, 0.5f, z));
  m_Corners.Add(CVector3<float>(-0.625f, -0.5f, z));
  CArray<CVector3<float>> normals;
  CArray<CArray<CVector2<float>>> coordinates;
  CVector2<float> const uv[3] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.75f}};
  for (int i = 0; i < 6; ++i)
  {
    // Three normals but six coordinate rows are passed on. Each row holds its pair twice, and the
    // rows beyond the three corners are zero.
    if (i < 3)
      normals.Add(CVector3<float>(0.0f, 1.0f, 0.0f));
    CArray<CVector2<float>> row;
    row.Add(i < 3 ? uv[i] : CVector2<float>(0.0f, 0.0f));
    row.Add(i < 3 ? uv[i] : CVector2<float>(0.0f, 0.0f));
    coordinates.Add(row);
  }
  CMatrix4<float> zero(0.0f);
  m_pPrimitive = graphics.AddTriangleList(m_Corners, normals, zero, 0, texture, texture, &coordinates);
  // A missing or broken effect file is tolerated: the pointer stays null, the parameter setup
  // below is skipped and the object is still built.
  if (FAILED(D3DXCreateEffectFromFileA(device, kWaterEffect, nullptr, nullptr, 0, nullptr, &m_pWaterEffect, nullptr)))
    m_pWaterEffect = nullptr;
  // The bump texture is added even without an effect, and before the setup below, which needs its
  // number. Without a handler the number stays -1.
  if (m_pTextureHandler != nullptr)
    m_nBumpTexture = m_pTextureHandler->AddTexture(kBumpTexture, true);
  if (m_pWaterEffect != nullptr && m_pTextureHandler != nullptr)
  {
    // GetParameterByName gives a null handle for an unknown name, so an effect lacking tex1 or
    // tex0 simply goes without that texture.
    if (D3DXHANDLE bump = m_pWaterEffect->GetParameterByName(nullptr, "tex1"))
      m_pWaterEffect->SetTexture(bump, m_pTextureHandler->GetTexture(m_nBumpTexture));
    if (D3DXHANDLE colour = m_pWaterEffect->GetParameterByName(nullptr, "tex0"))
      m_pWaterEffect->SetTexture(colour, m_pTextureHandler->GetTexture(m_TextureName));
  }
}

CPrimitiveObject::~CPrimitiveObject()
{
  delete m_pPrimitive;
  // The effect is released before the bump texture it was given is handed back to the handler. The
  // shape's own texture is not removed here, because the type added it and removes it in
  // DeInitForDevice.
  if (m_pWaterEffect != nullptr)
    m_pWaterEffect->Release();
  if (m_pTextureHandler != nullptr && m_nBumpTexture >= 0)
    m_pTextureHandler->RemoveTexture(m_nBumpTexture);
}
