/*
 * Draws country flags cut from one shared atlas texture, both as interface shields and as quads in
 * the world. For the interface, the sprite type loads the mask, overlay and effect once, and its
 * instances hold little more than a country; drawing an instance asks the atlas for the country's
 * cell, passes it to the type's masked draw and then lays the overlay on top. For the map, setting
 * the country builds the vertex quads in advance and drawing just submits them, so the country
 * must be set before the first draw. The map shields share one flag per frame that makes the first
 * of them flush the GL commands.
 */
#include "game/worldmap/shields.h"

#include <epoxy/gl.h>

#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/mathtables.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "game/country/countrydatabase.h"
#include "game/worldmap/flagatlas.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"


using namespace Windows;

// Starts true so that the first map shield drawn flushes even if no frame start has set it yet.
bool gNoShieldsYetInThisFrame = true;

namespace
{
float PowerOfTwo(int n)
{
  // Zero and negative sizes count as 1, so the cast to unsigned never turns a negative number into
  // a huge one.
  return static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(n > 0 ? n : 1)));
}

// The layout has to match D3DFVF_XYZ | D3DFVF_TEX1, five floats without a gap, because the draw
// call passes sizeof as the stride.
struct SOverlayVertex
{
  float x, y, z, u, v;
};
} // namespace

// The graphics and the atlas are held by reference and must outlive the type.
CMaskedSpriteType::CMaskedSpriteType(CGraphics& graphics, CFlagTexturemap const& atlas)
    : CSpriteType(graphics), m_Graphics(graphics), m_Atlas(atlas)
{
}

CMaskedSpriteType::~CMaskedSpriteType()
{
  // InitForDevice adds the textures through the graphics it is given, while they are removed
  // through m_Graphics, so both must lead to the same texture handler.
  CTextureHandler& textures = m_Graphics.GetTextureHandler();
  // -1 means the texture was never added, for instance because the record named no file.
  if (m_nMaskTexture != -1)
    textures.RemoveTexture(m_nMaskTexture);
  if (m_nOverlayTexture != -1)
    textures.RemoveTexture(m_nOverlayTexture);
}

void CMaskedSpriteType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_textureFile1:
    reader.Read(m_MaskFile);
    break;
  case KW_textureFile2:
    reader.Read(m_OverlayFile);
    break;
  case KW_effectFile:
    reader.Read(m_MaskedEffectFile);
    break;
  default:
    CSpriteType::ReadMember(reader, token);
  }
}

void CMaskedSpriteType::InitForDevice(CGraphics& graphics)
{
  CTextureHandler& textures = graphics.GetTextureHandler();
  // The -1 test keeps a second call from adding the texture again; the pointers and sizes below
  // are fetched afresh on each call.
  if (m_nMaskTexture == -1 && !m_MaskFile.IsEmpty())
    m_nMaskTexture = textures.AddTexture(m_MaskFile, true);
  if (m_nOverlayTexture == -1 && !m_OverlayFile.IsEmpty())
    m_nOverlayTexture = textures.AddTexture(m_OverlayFile, true);
  m_pMaskTexture = textures.GetTexture(m_nMaskTexture);
  m_pOverlayTexture = textures.GetTexture(m_nOverlayTexture);
  m_MaskSize = textures.GetSize(m_nMaskTexture);
  m_OverlaySize = textures.GetSize(m_nOverlayTexture);
  // The overlay is the outer image, so its size stands for the whole sprite.
  m_TextureSize = m_OverlaySize;
  // Without an effect file m_pMaskedEffect stays null, and RenderMasked then computes its quad but
  // draws nothing.
  if (m_MaskedEffectFile.IsEmpty())
    return;
  CEffectHandler& effects = graphics.GetEffectHandler();
  int const effect = effects.AddEffect(m_MaskedEffectFile, m_MaskedEffectFile, graphics.GetDevice());
  m_pMaskedEffect = static_cast<CEffectHandler const&>(effects).GetEffect(effect);
  if (m_pMaskedEffect != nullptr)
  {
    // The handles are looked up once here because RenderMasked sets these four parameters on each
    // draw.
    m_hTex0 = m_pMaskedEffect->GetParameterByName(nullptr, "tex0");
    m_hTex1 = m_pMaskedEffect->GetParameterByName(nullptr, "tex1");
    m_hWorldViewProjection = m_pMaskedEffect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    m_hFlagCoords = m_pMaskedEffect->GetParameterByName(nullptr, "FlagCoords");
  }
}

// Fills the same fields as InitForDevice but leaves the texture numbers at -1, so the destructor
// does not remove images that the caller supplied.
void CMaskedSpriteType::SetImages(IDirect3DTexture9* mask, CVector2<int> maskSize, IDirect3DTexture9* overlay,
                                  CVector2<int> overlaySize)
{
  m_pMaskTexture = mask;
  m_MaskSize = maskSize;
  m_pOverlayTexture = overlay;
  m_OverlaySize = overlaySize;
  m_TextureSize = overlaySize;
}

IDirect3DTexture9* CMaskedSpriteType::GetOverlayTexture() const
{
  return m_pOverlayTexture;
}

bool CMaskedSpriteType::IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position,
                                    float) const
{
  int const px = point.x, py = point.y, x = position.x, y = position.y;
  // The edges themselves do not count: with x = 10 and an overlay 20 wide, px hits from 11 to 29.
  return x < px && px < x + m_OverlaySize.x && y < py && py < y + m_OverlaySize.y;
}

CVector2<int> CMaskedSpriteType::MaskOffset() const
{
  // The cast drops the half pixel: an overlay 40 wide with a mask 31 wide gives 4.5, hence 4. Hit
  // testing needs whole pixels, whereas RenderMasked computes the offset again as a float and
  // keeps the 4.5.
  return CVector2<int>(static_cast<int>(static_cast<float>(m_OverlaySize.x - m_MaskSize.x) * 0.5f),
                       static_cast<int>(static_cast<float>(m_OverlaySize.y - m_MaskSize.y) * 0.5f));
}

// Locks the texture for a single pixel, which suits a mouse test but not a loop over an image. The
// result runs from 0 to 15 for DXT3 and from 0 to 255 for 32-bit textures, so compare it with zero
// only, as TransparenteAt does.
unsigned int CMaskedSpriteType::AlphaAt(IDirect3DTexture9* texture, int x, int y)
{
  if (texture == nullptr || x < 0 || y < 0)
    return 0;
  D3DSURFACE_DESC description{};
  if (FAILED(texture->GetLevelDesc(0, &description)))
    return 0;
  int const width = static_cast<int>(description.Width), height = static_cast<int>(description.Height);
  if (x >= width || y >= height)
    return 0;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)) || locked.pBits == nullptr)
    return 0;
  unsigned char const* bits = static_cast<unsigned char const*>(locked.pBits);
  unsigned int alpha = 0;
  if (description.Format == D3DFMT_DXT3)
  {
    // DXT3 stores blocks of 4 x 4 pixels in 16 bytes, the first eight of which hold 4 bits of
    // alpha per pixel. For x = 5, y = 2 in a texture 64 wide, the block is 1 and the pixel within
    // it 1 + 4 * 2 = 9, so the alpha is in byte 16 + 4 = 20.
    int const blocksPerRow = width / 4 > 0 ? width / 4 : 1;
    long const block = static_cast<long>(y / 4) * blocksPerRow + x / 4;
    int const pixel = (x % 4) + 4 * (y % 4);
    unsigned char const pair = bits[block * 16 + pixel / 2];
    // Even pixels sit in the low half of the byte and odd ones in the high half; pixel 9 above
    // takes the high half.
    alpha = pixel % 2 == 0 ? pair & 0x0Fu : pair >> 4;
  }
  else
    alpha = bits[static_cast<long>(y) * locked.Pitch + static_cast<long>(x) * 4 + 3];
  texture->UnlockRect(0);
  return alpha;
}

bool CMaskedSpriteType::TransparenteAt(CVector2<short> const& point, unsigned short) const
{
  // This setting wins over both images, so neither texture is locked.
  if (m_bAllwaysTransparent)
    return true;
  m_MaskOffset = MaskOffset();
  // Moves the point from overlay to mask coordinates. With an offset of 8 and a mask 48 wide,
  // point 60 becomes 52, which is past the mask, and the overlay alone decides.
  int const qx = point.x > m_MaskOffset.x ? point.x - m_MaskOffset.x : 0;
  int const qy = point.y > m_MaskOffset.y ? point.y - m_MaskOffset.y : 0;
  // A point outside the mask is tested against the overlay alone.
  bool const inMask = qx < m_MaskSize.x && qy < m_MaskSize.y;
  if (inMask && AlphaAt(m_pMaskTexture, qx, qy) != 0)
    return false;
  return AlphaAt(m_pOverlayTexture, point.x, point.y) == 0;
}

C2dObject* CMaskedSpriteType::Instantiate(CVector2<unsigned short> size)
{
  // The new object keeps a plain pointer to this type and a reference to the atlas, so both have
  // to outlive it.
  return new CShieldObject(m_Graphics, this, m_Atlas, size);
}

char const* CMaskedSpriteType::TechniqueOf(int state)
{
  switch (state)
  {
  case 2:
    return "down";
  case 3:
    return "over";
  case 4:
    return "disable";
  default:
    return "tec0";
  }
}

// Technique and quad are worked out before the early return, so GetLastQuad and GetLastTechnique
// give fresh values even without a device.
void CMaskedSpriteType::RenderMasked(CGraphics* graphics, IDirect3DDevice9* device, CMatrix4<float> const& matrix,
                                     IDirect3DTexture9* atlas, CVector4<float> const& flagCoords, int state)
{
  m_pLastTechnique = TechniqueOf(state);
  m_MaskOffset = MaskOffset();
  // For a 64 x 64 overlay and a 48 x 32 mask the quad starts at (8, 16).
  float const ox = static_cast<float>(m_OverlaySize.x - m_MaskSize.x) * 0.5f;
  float const oy = static_cast<float>(m_OverlaySize.y - m_MaskSize.y) * 0.5f;
  float const mw = static_cast<float>(m_MaskSize.x), mh = static_cast<float>(m_MaskSize.y);
  // The mask's coordinates end where its image ends within a power-of-two texture: a mask 48 wide
  // in a texture 64 wide gives mu = 0.75. The flag's own coordinates run from 0 to 1, and the
  // effect receives the atlas cell separately through FlagCoords.
  float const mu = mw / PowerOfTwo(m_MaskSize.x), mv = mh / PowerOfTwo(m_MaskSize.y);
  // Both v coordinates run against y: they are largest at the low y edge and 0 at the high one.
  m_LastQuad = {{
      {ox, oy, 1.0f, 0.0f, 1.0f, 0.0f, mv},
      {ox, oy + mh, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {ox + mw, oy + mh, 1.0f, 1.0f, 0.0f, mu, 0.0f},
      {ox + mw, oy, 1.0f, 1.0f, 1.0f, mu, mv},
  }};
  if (m_pMaskedEffect == nullptr || device == nullptr || graphics == nullptr)
    return;
  CMatrix4<float> placed = matrix;
  placed.m[3][3] = 1.0f;
  D3DXMATRIX world, projection, wvp;
  // The copy takes the matrix as it lies in memory, so both types must keep their elements in the
  // same order.
  std::memcpy(static_cast<void*>(world.m), (placed).m, sizeof world.m);
  CPoint<int> const resolution = graphics->GetResolution();
  D3DXMatrixOrthoRH(&projection, static_cast<float>(resolution.x), static_cast<float>(resolution.y), 0.0f, 1.0f);
  D3DXMatrixMultiply(&wvp, &world, &projection);
  // The technique has to be chosen before Begin, which starts whichever one is current.
  m_pMaskedEffect->SetTechnique(m_pMaskedEffect->GetTechniqueByName(m_pLastTechnique));
  m_pMaskedEffect->SetMatrix(m_hWorldViewProjection, &wvp);
  m_pMaskedEffect->SetTexture(m_hTex0, atlas);
  m_pMaskedEffect->SetTexture(m_hTex1, m_pMaskTexture);
  D3DXVECTOR4 const coords(flagCoords.x, flagCoords.y, flagCoords.z, flagCoords.w);
  m_pMaskedEffect->SetVector(m_hFlagCoords, &coords);
  UINT passes = 0;
  m_pMaskedEffect->Begin(&passes, 0);
  // Pass 0 is the one drawn, whatever number Begin reports, so a technique that needs more passes
  // would need a loop here.
  m_pMaskedEffect->BeginPass(0);
  m_pMaskedEffect->CommitChanges();
  device->SetFVF(FVF);
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, m_LastQuad.data(), sizeof(SShieldSpriteVertex));
  m_pMaskedEffect->CommitChanges();
  m_pMaskedEffect->EndPass();
  m_pMaskedEffect->End();
}

// The country starts as SWE and stays so until SetCustomValue or a new value replaces it. The
// overlay size is copied at construction, but Render asks the type for the size each time.
CShieldObject::CShieldObject(CGraphics& graphics, CMaskedSpriteType* type, CFlagTexturemap const& atlas,
                             CVector2<unsigned short> const& size)
    : CSprite(size, type), m_pMaskedType(type), m_Graphics(graphics),
      m_Country(CCountryDataBase::AccessInstance()->GetTag("SWE")), m_nOverlayWidth(type->GetOverlaySize().x),
      m_nOverlayHeight(type->GetOverlaySize().y), m_Atlas(atlas)
{
  // The shield opens its own effect: the 2D pass must not open one around it.
  SetEffect(nullptr);
}

void CShieldObject::SetCustomValue(int value)
{
  m_Country = CCountryDataBase::AccessInstance()->IDToTag(value);
}

void CShieldObject::Render(CGraphics* graphics, IDirect3DDevice9* device, CMatrix4<float> const& matrix, float,
                           unsigned short state, IDirect3DTexture9*)
{
  if (device == nullptr)
    return;
  CVector2<int> const grid = m_Atlas.GetMatrixDimesions();
  CVector2<float> const cell = m_Atlas.GetFlag(m_Country.GetIndex());
  CVector4<float> const coords(static_cast<float>(grid.x), static_cast<float>(grid.y), cell.x, cell.y);
  // The masked flag uses the object's own absolute matrix, not the one passed in. It is drawn
  // before the overlay so that the frame lies over its edges.
  m_pMaskedType->RenderMasked(graphics, device, GetAbsoluteMatrix(), m_Atlas.GetTexture(), coords, state);
  (void)matrix;
  int const ow = m_pMaskedType->GetOverlaySize().x, oh = m_pMaskedType->GetOverlaySize().y;
  float const w = static_cast<float>(ow), h = static_cast<float>(oh);
  float const ou = w / PowerOfTwo(ow), ov = h / PowerOfTwo(oh);
  // The overlay starts at the sprite's origin, with no offset, since the mask is centred in it. It
  // sets no transform of its own and relies on the one the device holds.
  SOverlayVertex const quad[4] = {
      {0.0f, 0.0f, 1.0f, 0.0f, ov}, {0.0f, h, 1.0f, 0.0f, 0.0f}, {w, h, 1.0f, ou, 0.0f}, {w, 0.0f, 1.0f, ou, ov}};
  device->SetTexture(0, m_pMaskedType->GetOverlayTexture());
  // Blending lets the flag show through the clear parts of the overlay; it is switched off
  // afterwards, not set back to its earlier value.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(SOverlayVertex));
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

CShield3dObject::CShield3dObject(CGraphics& graphics, CFlagTexturemap const& atlas, C3dObjectType* type,
                                 bool unitFlag)
    : C3dVisibleObject(type), m_Graphics(graphics), m_Atlas(atlas), m_bUnitFlag(unitFlag)
{
  // The plain shape never shows the retreat look, so it keeps -1 and the destructor has nothing to
  // remove.
  if (unitFlag)
    m_nRetreatTexture = graphics.GetTextureHandler().AddTexture(CString(RETREAT_TEXTURE), true);
}

CShield3dObject::~CShield3dObject()
{
  if (m_nRetreatTexture != -1)
    m_Graphics.GetTextureHandler().RemoveTexture(m_nRetreatTexture);
}

void CShield3dObject::SetCountryTag(CCountryTag const& tag)
{
  m_Country = tag;
  CVector2<int> const grid = m_Atlas.GetMatrixDimesions();
  CVector2<float> const cell = m_Atlas.GetFlag(tag.GetIndex());
  // The cell is drawn in by 0.001 on each side so that sampling does not pick up the neighbouring
  // flag. With 16 columns and cell.x = 0.25, u is 0.251 and ur is 0.251 + 0.0625 - 0.002 = 0.3115,
  // just short of the cell's end at 0.3125.
  float const u = cell.x + 0.001f, v = cell.y + 0.001f;
  float const ur = u + 1.0f / static_cast<float>(grid.x) - 0.002f;
  float const vb = v + 1.0f / static_cast<float>(grid.y) - 0.002f;
  float const hx = m_bUnitFlag ? 0.5f : 2.5f, hz = m_bUnitFlag ? 0.35f : 1.5f;
  m_Flag = {{
      {-hx, 0.5f, -hz, u, vb, 0.0f, 1.0f},
      {-hx, 0.5f, hz, u, v, 0.0f, 0.0f},
      {hx, 0.5f, hz, ur, v, 1.0f, 0.0f},
      {hx, 0.5f, -hz, ur, vb, 1.0f, 1.0f},
  }};
  // The border is 1.12 times the flag (0.56 against 0.5, 0.392 against 0.35) and lies 0.05 lower
  // in y. Its four corners share one atlas coordinate, so it comes out in the single colour found
  // there.
  if (m_bUnitFlag)
    m_Border = {{
        {-0.56f, 0.45f, -0.392f, 0.001f, 0.005f, 0.0f, 0.0f},
        {-0.56f, 0.45f, 0.392f, 0.001f, 0.005f, 0.0f, 0.0f},
        {0.56f, 0.45f, 0.392f, 0.001f, 0.005f, 0.0f, 0.0f},
        {0.56f, 0.45f, -0.392f, 0.001f, 0.005f, 0.0f, 0.0f},
    }};
}

void CShield3dObject::Render(CGraphics*, IDirect3DDevice9* device, CMatrix4<float> const& matrix, float,
                             unsigned short, IDirect3DTexture9*)
{
  if (device == nullptr)
    return;
  if (gNoShieldsYetInThisFrame)
  {
    glFlush();
    // Cleared here so that the later shields of the frame skip the flush.
    gNoShieldsYetInThisFrame = false;
  }
  if (m_bUnitFlag)
  {
    // The camera's rotation with the object's position: the flag keeps facing the camera.
    CMatrix4<float> world = matrix;
    // Without a current window the object's own rotation stays in place.
    if (CDisplayWindow* window = m_Graphics.GetCurrentDisplayWindow())
    {
      CMatrix4<float> const& view = window->GetCamera().GetViewMatrix();
      // Rows 0 to 2 hold the rotation and are taken from the camera; row 3 holds the position and
      // stays the object's.
      for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
          world.m[row][column] = view.m[row][column];
    }
    D3DXMATRIX transform;
    std::memcpy(static_cast<void*>(transform.m), (world).m, sizeof transform.m);
    device->SetTransform(D3DTS_WORLD, &transform);
  }
  // The state this draw changes, given back afterwards.
  DWORD alphaTest = 0, alphaBlend = 0, colourOp0 = 0, alphaOp0 = 0, colourOp1 = 0, alphaOp1 = 0, minFilter = 0,
        magFilter = 0;
  device->GetRenderState(D3DRS_ALPHATESTENABLE, &alphaTest);
  device->GetRenderState(D3DRS_ALPHABLENDENABLE, &alphaBlend);
  device->GetTextureStageState(0, D3DTSS_COLOROP, &colourOp0);
  device->GetTextureStageState(0, D3DTSS_ALPHAOP, &alphaOp0);
  device->GetTextureStageState(1, D3DTSS_COLOROP, &colourOp1);
  device->GetTextureStageState(1, D3DTSS_ALPHAOP, &alphaOp1);
  device->GetSamplerState(0, D3DSAMP_MINFILTER, &minFilter);
  device->GetSamplerState(0, D3DSAMP_MAGFILTER, &magFilter);

  // With the default stage arguments the colour comes from the atlas alone and the atlas's alpha
  // is ignored.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  // Point sampling keeps neighbouring atlas texels from blending into the flag.
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX2);
  IDirect3DTexture9* retreat = m_nRetreatTexture >= 0 ? m_Graphics.GetTextureHandler().GetTexture(m_nRetreatTexture)
                                                      : nullptr;
  // A retreating stack whose image could not be fetched is drawn as an ordinary flag.
  m_bDrewRetreat = m_bUnitFlag && GetSuperState() == 2 && retreat != nullptr;
  if (m_bDrewRetreat)
  {
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetTexture(1, retreat);
    // Stage 1 passes the flag's colour on and brings in just the retreat image's alpha, which the
    // alpha test then uses to drop pixels. The border's second coordinates are all 0, so the whole
    // border reads one point of that image.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }
  device->SetTexture(0, m_Atlas.GetTexture());
  // The border goes first and the flag over it.
  if (m_bUnitFlag)
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, m_Border.data(), sizeof(SShieldSpriteVertex));
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, m_Flag.data(), sizeof(SShieldSpriteVertex));

  // The texture slots are emptied, not given back, so whatever draws next must bind its own.
  device->SetTexture(0, nullptr);
  device->SetTexture(1, nullptr);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, alphaBlend);
  device->SetTextureStageState(0, D3DTSS_COLOROP, colourOp0);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp0);
  device->SetTextureStageState(1, D3DTSS_COLOROP, colourOp1);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, alphaOp1);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, minFilter);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, magFilter);
}

void CMapStackShield::SetTranslation(CVector3<float> const& position)
{
  m_pShield->SetTranslation(position);
}

void CMapStackShield::SetSuperState(int state)
{
  // The object keeps its state as a short, so the value must fit in one.
  m_pShield->SetSuperState(static_cast<short>(state));
}

void CMapStackShield::Deactivate()
{
  m_pShield->Deactivate();
}
