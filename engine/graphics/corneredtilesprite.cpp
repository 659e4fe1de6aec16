/*
 * Draws resizable frames by cutting one texture into corners, edges and a middle, and laying these
 * out as a triangle list. A sprite holds its own size and state, but the vertices live in the type
 * that its sprites share. Each draw therefore first pushes the sprite's size and tint into the
 * type, which rebuilds the vertices only if the size or state differs from the last build. The
 * texture must be loaded before a build, because the texture coordinates come from its size.
 */
#include "engine/graphics/corneredtilesprite.h"

#include <algorithm>
#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/mathtables.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/screenspace.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "engine/graphics/spritelimits.h"

using namespace Windows;

namespace
{
// The rectangles of one build, before they are copied into the type.
CSpriteVertex g_Scratch[CCorneredTileSpriteType::MAX_VERTICES];

// State 1 and unknown states fall to "up"; Render does not ask for state 0, which it draws without
// an effect.
char const* TechniqueOfState(unsigned short state)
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
    return "up";
  }
}
}  // namespace

CCorneredTileSpriteType::~CCorneredTileSpriteType()
{
  delete[] m_pVertices;
  m_pVertices = nullptr;
  // DeInitForDevice sets the index to -1, so a texture it has already given back is not removed a
  // second time.
  if (m_nTextureIndex >= 0)
    m_pGraphics->GetTextureHandler().RemoveTexture(m_nTextureIndex);
}

void CCorneredTileSpriteType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_textureFile:
    reader.Read(m_TextureFile);
    break;
  case KW_noOfFrames:
    reader.Read(m_nFrames);
    SpriteLimits::ClampFrames(reader, m_nFrames);
    break;
  case KW_size:
    reader.Read(m_Size);
    SpriteLimits::ClampExtent(reader, m_Size, "size");
    // Copied after ClampExtent, so new sprites start from the limited size. SetSize later
    // overwrites m_Size but leaves this one alone.
    m_FileSize = m_Size;
    break;
  case KW_borderSize:
    reader.Read(m_BorderSize);
    SpriteLimits::ClampExtent(reader, m_BorderSize, "border size");
    break;
  case KW_effectFile:
    reader.Read(m_EffectFile);
    break;
  default:
    C2dObjectType::ReadMember(reader, token);
  }
}

void CCorneredTileSpriteType::InitForDevice(CGraphics& graphics)
{
  // The effect stays the type's own: the type begins and ends it itself, so the 2D pass must
  // not find it on the sprite.
  if (!m_EffectFile.IsEmpty())
  {
    CEffectHandler& effects = graphics.GetEffectHandler();
    m_pButtonEffect = effects.GetEffect(effects.AddEffect(m_EffectFile, "ButtonEffect", graphics.GetDevice()));
    // Without an effect the pointer stays null and Render uses fixed-function texturing in every
    // state.
    if (m_pButtonEffect != nullptr)
    {
      m_hTexture = m_pButtonEffect->GetParameterByName(nullptr, "tex0");
      m_hMatrix = m_pButtonEffect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    }
  }
  CTextureHandler& textures = graphics.GetTextureHandler();
  m_nTextureIndex = textures.AddTexture(m_TextureFile, true);
  m_pTexture = textures.GetTexture(m_nTextureIndex);
  m_TextureSize = textures.GetSize(m_nTextureIndex);
  // Comes last because the build needs m_TextureSize. A stale mark of -1 is built as state 0,
  // since the cast would turn it into 65535.
  InitSprite(graphics.GetDevice(), static_cast<unsigned short>(m_nBuiltState < 0 ? 0 : m_nBuiltState));
}

void CCorneredTileSpriteType::DeInitForDevice(CGraphics& graphics)
{
  if (m_nTextureIndex >= 0)
    graphics.GetTextureHandler().RemoveTexture(m_nTextureIndex);
  m_nTextureIndex = -1;
  m_pTexture = nullptr;
  delete[] m_pVertices;
  m_pVertices = nullptr;
  // The zero makes the next build allocate: InitSprite keeps the old buffer when the count is
  // unchanged, and that buffer is gone.
  m_nVertices = 0;
}

void CCorneredTileSpriteType::SetSize(CPoint<int> size)
{
  size.x = std::clamp(size.x, 0, SpriteLimits::MAX_EXTENT);
  size.y = std::clamp(size.y, 0, SpriteLimits::MAX_EXTENT);
  // Runs on every draw, so sprites of equal size and state share one build, while sprites of
  // different sizes drawn in turn rebuild each time.
  if (size.x == m_Size.x && size.y == m_Size.y)
    return;
  m_Size = size;
  // States are unsigned, so -1 matches none of them and the next Render rebuilds.
  m_nBuiltState = -1;
}

bool CCorneredTileSpriteType::IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position,
                                          float) const
{
  return position.x <= point.x && point.x <= position.x + m_Size.x && position.y <= point.y &&
         point.y <= position.y + m_Size.y;
}

C2dObject* CCorneredTileSpriteType::Instantiate(CVector2<unsigned short> screenSize)
{
  // The sprite keeps a plain pointer to this type, so the type must outlive it.
  return new CCorneredTileSprite(screenSize, this);
}

void CCorneredTileSpriteType::AddRectangle(CVector2<float> x, CVector2<float> y, float depth, CSpriteVertex* vertices,
                                           int first, CVector2<float> u, CVector2<float> v)
{
  // Two triangles sharing the diagonal from lower left to upper right, both clockwise on screen.
  // The caller must have room for six vertices from first on.
  CSpriteVertex const rectangle[6] = {
    {x.x, -y.y, depth, u.x, v.y}, {x.x, -y.x, depth, u.x, v.x}, {x.y, -y.x, depth, u.y, v.x},
    {x.y, -y.x, depth, u.y, v.x}, {x.y, -y.y, depth, u.y, v.y}, {x.x, -y.y, depth, u.x, v.y},
  };
  std::memcpy(vertices + first, rectangle, sizeof rectangle);
}

void CCorneredTileSpriteType::InitSprite(IDirect3DDevice9*, unsigned short state)
{
  m_nBuiltState = state;
  int const frames = m_nFrames == 0 ? 1 : static_cast<int>(m_nFrames);
  // State n shows frame n - 1, and states without a frame show the first. With three frames, state
  // 2 gives frame 1 and state 4 gives frame 0.
  int const frame = state >= 1 && state <= frames ? state - 1 : 0;
  int const tw = m_TextureSize.x, th = m_TextureSize.y;
  // The image may fill only part of a surface with power-of-two sides: a width of 96 in 128 ends
  // at u = 0.75.
  float const us = tw > 0 ? static_cast<float>(tw) / static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(tw))) : 0;
  float const vs = th > 0 ? static_cast<float>(th) / static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(th))) : 0;
  int const f = tw / frames;
  float const u0 = static_cast<float>(frame) * us / static_cast<float>(frames);
  // Takes a texel column counted from the frame's left edge. With width 96, three frames and frame
  // 1, u0 is 0.25 and U(32) is 0.5, where frame 2 begins.
  auto U = [&](int x) { return tw > 0 ? u0 + us * static_cast<float>(x) / static_cast<float>(tw) : 0.0f; };
  auto V = [&](int y) { return th > 0 ? vs * static_cast<float>(y) / static_cast<float>(th) : 0.0f; };
  int const w = m_Size.x, h = m_Size.y, bx = m_BorderSize.x, by = m_BorderSize.y;

  // A border of half the frame or more leaves no inner tile on that axis: no tiles there.
  int const tileW = f - 2 * bx, tileH = th - 2 * by;
  // Whole tiles and the remainder between the borders. With f = 32, bx = 8 and w = 100, tiles are
  // 16 wide and the inner 84 holds nx = 5 with rx = 4. A sprite narrower than its two borders gets
  // a negative remainder.
  int const nx = tileW > 0 ? (w - 2 * bx) / tileW : 0, rx = tileW > 0 ? (w - 2 * bx) - nx * tileW : 0;
  int const ny = tileH > 0 ? (h - 2 * by) / tileH : 0, ry = tileH > 0 ? (h - 2 * by) - ny * tileH : 0;
  CVector2<float> const innerU(U(bx + 1), U(f - bx)), innerV(V(by + 1), V(th - by));
  // A cut tile shows the leading part of the inner range, as much as it is long.
  CVector2<float> const cutU(innerU.x, tileW > 0 ? innerU.x + (innerU.y - innerU.x) * rx / tileW : innerU.x);
  // The float product comes before the division, so a remainder of 4 in 16 gives a quarter and not
  // an integer zero.
  CVector2<float> const cutV(innerV.x, tileH > 0 ? innerV.x + (innerV.y - innerV.x) * ry / tileH : innerV.x);
  CVector2<float> const leftU(U(0), U(bx)), rightU(U(f - bx), U(f));
  CVector2<float> const topV(V(0), V(by + 1)), bottomV(V(th - by), V(th));
  auto X = [](int a, int b) { return CVector2<float>(static_cast<float>(a), static_cast<float>(b)); };

  int count = 0;
  // False once the vertices are full: the loops stop at what can be drawn, not at the tiles asked.
  auto add = [&](CVector2<float> xs, CVector2<float> ys, CVector2<float> u, CVector2<float> v) {
    // Counts are multiples of six, so the last rectangle accepted brings the total to 19998.
    if (count + 6 >= MAX_VERTICES)
      return false;
    AddRectangle(xs, ys, 1.0f, g_Scratch, count, u, v);
    count += 6;
    return true;
  };
  // A horizontal run of nx full tiles and the cut one, in the row ys.
  auto row = [&](CVector2<float> ys, CVector2<float> v, bool cutWhenPositive) {
    for (int i = 0; i < nx; ++i)
      if (!add(X(bx + i * tileW, bx + (i + 1) * tileW), ys, innerU, v))
        return false;
    // Middle rows are laid at any width, so they must skip a negative remainder, which would give
    // a reversed rectangle. The other callers require w >= f, where rx cannot be negative.
    if (cutWhenPositive ? rx > 0 : rx != 0)
      return add(X(bx + nx * tileW, w - bx), ys, cutU, v);
    return true;
  };
  auto column = [&](CVector2<float> xs, CVector2<float> u) {
    for (int k = 0; k < ny; ++k)
      if (!add(xs, X(by + k * tileH, by + (k + 1) * tileH), u, innerV))
        return false;
    if (ry != 0)
      return add(xs, X(by + ny * tileH, h - by), u, cutV);
    return true;
  };

  // Corners go first, so they are present even when the tiles use up the vertices. The top pieces
  // start at -1 and are by + 1 high, matching the by + 1 texels of topV, so they are not
  // stretched.
  add(X(0, bx), X(-1, by), leftU, topV);
  add(X(w - bx, w), X(-1, by), rightU, topV);
  add(X(w - bx, w), X(h - by, h), rightU, bottomV);
  add(X(0, bx), X(h - by, h), leftU, bottomV);
  if (w >= f)
  {
    row(X(-1, by), topV, false);
    row(X(h - by, h), bottomV, false);
  }
  if (h >= th)
  {
    column(X(0, bx), leftU);
    column(X(w - bx, w), rightU);
  }
  bool room = true;
  // Stops at the first row that found no room, as later rows would fail too.
  for (int k = 0; k < ny && room; ++k)
    room = row(X(by + k * tileH, by + (k + 1) * tileH), innerV, true);
  if (w >= f && room)
    row(X(by + ny * tileH, h - by), cutV, false);

  // The buffer always fits the count exactly and is replaced only when the count changes. The
  // scratch array serves all types, so each build ends by copying its result out.
  if (count != m_nVertices)
  {
    delete[] m_pVertices;
    m_pVertices = count > 0 ? new CSpriteVertex[count] : nullptr;
    m_nVertices = count;
  }
  if (count > 0)
    std::memcpy(m_pVertices, g_Scratch, sizeof(CSpriteVertex) * static_cast<std::size_t>(count));
}

void CCorneredTileSpriteType::Render(CGraphics* graphics, IDirect3DDevice9* device, CMatrix4<float> const& matrix,
                                     float, unsigned short state, IDirect3DTexture9* texture)
{
  if (static_cast<int>(state) != m_nBuiltState)
    InitSprite(device, state);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  ID3DXEffect* effect = state != 0 ? m_pButtonEffect : nullptr;
  bool tinted = false;
  if (effect == nullptr)
  {
    // A texture passed in replaces the type's own only on this path; the effect path always binds
    // m_pTexture.
    device->SetTexture(0, texture != nullptr ? texture : m_pTexture);
    if (!m_ModulateColor.IsWhite())
    {
      graphics->SetTFactor(m_ModulateColor.GetD3dColor(), true, true, false);
      tinted = true;
    }
  }
  else
  {
    CPoint<int> resolution = graphics->GetResolution();
    D3DXMATRIX world, wvp;
    std::memcpy(world.m, matrix.m, sizeof world.m);
    D3DXMATRIX const ortho = C2dScreenSpace::Projection(CVector2<int>(resolution.x, resolution.y));
    // World comes first, then projection, as D3DX multiplies row vectors from the left.
    D3DXMatrixMultiply(&wvp, &world, &ortho);
    effect->SetMatrix(m_hMatrix, &wvp);
    effect->SetTexture(m_hTexture, m_pTexture);
    effect->SetTechnique(TechniqueOfState(state));
    UINT passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    effect->CommitChanges();
  }
  // Position and one texture coordinate pair, the five floats that AddRectangle fills in for each
  // vertex.
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  if (m_nVertices >= 3)
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(m_nVertices / 3), m_pVertices,
                            sizeof(CSpriteVertex));
  if (effect != nullptr)
  {
    effect->CommitChanges();
    effect->EndPass();
    effect->End();
  }
  else if (tinted)
    graphics->ResetTFactor();
  // Blending is left off, not put back to what it was before the call.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

CCorneredTileSprite::CCorneredTileSprite(CVector2<unsigned short> screen, CCorneredTileSpriteType* type)
    : C2dVisibleObject(screen), m_pType(type)
{
  // The member of this class hides the base's member of the same name, so both have to be set.
  CGraphicalObject::m_pType = type;
  CPoint<int> size = type->GetFileSize();
  m_Size = CVector2<short>(static_cast<short>(size.x), static_cast<short>(size.y));
}

// The type may still hold another sprite's size, so this must also run before asking the type's
// IntersectAt about this sprite.
void CCorneredTileSprite::ConfigureType()
{
  m_pType->SetSize(CPoint<int>(m_Size.x, m_Size.y));
  m_pType->SetModulateColor(GetModulateColor());
}

void CCorneredTileSprite::Render(CGraphics* graphics, IDirect3DDevice9* device, CMatrix4<float> const& matrix, float,
                                 unsigned short state, IDirect3DTexture9* texture)
{
  ConfigureType();
  m_pType->Render(graphics, device, matrix, 0.0f, state, texture);
}

// On an 800 x 600 screen, (100, 50) becomes the translation (-300, 250, -1). The whole relative
// matrix is replaced, so nothing of an earlier transform is kept.
void CCorneredTileSprite::MoveTo(CPoint<int> const& position)
{
  m_ScreenPosition = CVector2<float>(static_cast<float>(position.x), static_cast<float>(position.y));
  CMatrix4<float> matrix;
  matrix.SetTranslation(CVector3<float>(static_cast<float>(position.x) - m_ScreenSize.x / 2.0f,
                                        m_ScreenSize.y / 2.0f - static_cast<float>(position.y), -1.0f));
  m_RelativeMatrix = matrix;
}

// Reverses the mapping of MoveTo, but from the absolute matrix: parents count, and a move shows
// only once that matrix has been updated.
CVector2<float> CCorneredTileSprite::GetScreenPosition()
{
  CVector3<float> t = m_AbsoluteMatrix.GetTranslation();
  return CVector2<float>(t.x + m_ScreenSize.x / 2.0f, m_ScreenSize.y / 2.0f - t.y);
}
