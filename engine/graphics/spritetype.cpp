/*
 * Reads sprite definitions, keeps their shared texture, effect handles and quad, and draws and
 * hit-tests their instances. A sprite holds its own state, cuts, rotation and alpha and hands them
 * to its type just before each draw, since the type keeps only one set for all sprites. The type
 * rebuilds its quad when the scale or rotation differs from the last one used, and picks the frame
 * by an offset in the effect. InitForDevice must run before drawing, as it finds the effect;
 * activating a sprite counts a texture reference, which deactivating or destroying it returns.
 */
#include "engine/graphics/spritetype.h"

#include <algorithm>
#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/mathtables.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/screenspace.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "engine/graphics/spritelimits.h"

using namespace Windows;

namespace
{
constexpr char const* kDefaultEffect = "gfx/FX/buttonstate.fx";
constexpr char const* kTechniques[4] = {"up", "over", "down", "disable"};
}  // namespace

CSpriteType::CSpriteType(CGraphics& graphics)
    : m_pGraphics(&graphics), m_EffectFile(kDefaultEffect),
      m_Vertices(false, CPrimitivesContainer::TRIANGLE_STRIP)
{
  CreateVertices();
}

CSpriteType::~CSpriteType()
{
  m_Vertices.Release();
  if (m_nTextureIndex >= 0)
    m_pGraphics->GetTextureHandler().RemoveTexture(m_nTextureIndex);
}

void CSpriteType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_noOfFrames:
    reader.Read(m_nFrames);
    // The count later serves as a divisor and is cast to int, so it is bounded as soon as it is
    // read.
    SpriteLimits::ClampFrames(reader, m_nFrames);
    break;
  case KW_textureFile:
    reader.Read(m_TextureFile);
    break;
  case KW_defaultAnimationTime:
    reader.Read(m_fDefaultAnimationTime);
    break;
  case KW_effectFile:
    reader.Read(m_EffectFile);
    break;
  case KW_transparencecheck:
    reader.Read(m_bTransparenceCheck);
    // Even a value read as false counts as decided, so later TransparanceCheck calls leave it
    // alone.
    m_bTransparenceCheckDecided = true;
    break;
  case KW_clicksound:
    reader.Read(m_ClickSound);
    break;
  case KW_allwaystransparent:
    reader.Read(m_bAllwaysTransparent);
    break;
  default:
    C2dObjectType::ReadMember(reader, token);
  }
}

void CSpriteType::CreateVertices()
{
  // No drawn scale is expected to equal -1, so the next Render sees a change and fills the new,
  // still empty buffer.
  m_fScale = -1.0f;
  m_Vertices.Release();
  m_Vertices.SetManaged(false);
  m_Vertices.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_STRIP);
  m_Vertices.CreateVertices(m_pGraphics->GetDevice(), 4, sizeof(SSpriteVertex), FVF, true, false);
}

void CSpriteType::LoadTexture()
{
  CTextureHandler& textures = m_pGraphics->GetTextureHandler();
  m_pTexture = textures.GetTexture(m_nTextureIndex);
  m_TextureSize = textures.GetSize(m_nTextureIndex);
}

void CSpriteType::InitForDevice(CGraphics& graphics)
{
  if (m_EffectFile.IsEmpty())
    m_EffectFile = "gfx\\FX\\buttonstate.fx";
  CEffectHandler& effects = graphics.GetEffectHandler();
  ID3DXEffect* effect = effects.GetEffect(effects.AddEffect(m_EffectFile, "ButtonEffect", graphics.GetDevice()));
  m_pEffect = effect;
  m_Technique = "up";
  if (effect != nullptr)
  {
    // The handles are looked up once here, so that drawing needs no search by name.
    m_hTexture = effect->GetParameterByName(nullptr, "tex0");
    m_hMatrix = effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    for (int i = 0; i < 4; ++i)
      m_hTechniques[i] = effect->GetTechniqueByName(kTechniques[i]);
  }
  if (m_bNoRefCount)
  {
    m_nTextureIndex = graphics.GetTextureHandler().AddTexture(m_TextureFile, true);
    LoadTexture();
  }
}

void CSpriteType::DeInitForDevice(CGraphics& graphics)
{
  if (m_bNoRefCount && m_nTextureIndex >= 0)
  {
    graphics.GetTextureHandler().RemoveTexture(m_nTextureIndex);
    // The index -1 tells the destructor and a repeated call that the reference has already been
    // returned.
    m_nTextureIndex = -1;
    m_pTexture = nullptr;
    m_TextureSize = CVector2<int>(0, 0);
  }
}

void CSpriteType::IncreaseReferenceCounter()
{
  if (m_bNoRefCount)
    return;
  m_nTextureIndex = m_pGraphics->GetTextureHandler().AddTexture(m_TextureFile, true);
  // Every activation adds a reference in the texture handler, but only the first has to fetch the
  // texture pointer and size.
  if (m_nReferenceCounter++ == 0)
    LoadTexture();
}

void CSpriteType::DecreaseReferenceCounter()
{
  if (m_bNoRefCount || m_nReferenceCounter <= 0)
    return;
  // The reference is returned before the counter falls, because the index it needs is cleared with
  // the last one.
  m_pGraphics->GetTextureHandler().RemoveTexture(m_nTextureIndex);
  if (--m_nReferenceCounter == 0)
  {
    m_pTexture = nullptr;
    m_nTextureIndex = -1;
    m_TextureSize = CVector2<int>(0, 0);
  }
}

// Direct3D 9 cannot reset a device while buffers outside the managed pool exist, so the quad's
// buffer goes now and OnResetDevice creates it again.
void CSpriteType::OnLostDevice()
{
  m_Vertices.Release();
}

void CSpriteType::OnResetDevice()
{
  CreateVertices();
}

void CSpriteType::Rotate(float rotation)
{
  if (rotation == m_fRotation)
    return;
  m_fRotation = rotation;
  RecalculateVertices();
}

void CSpriteType::UseCuts(CVector2<unsigned short> lowerRight, CVector2<unsigned short> upperLeft)
{
  if (lowerRight == m_LowerRightCut && upperLeft == m_UpperLeftCut)
    return;
  m_LowerRightCut = lowerRight;
  m_UpperLeftCut = upperLeft;
  RecalculateVertices();
}

void CSpriteType::TransparanceCheck(bool check)
{
  if (!m_bTransparenceCheckDecided)
    m_bTransparenceCheck = check;
}

C2dObject* CSpriteType::Instantiate(CVector2<unsigned short> screenSize)
{
  return new CSprite(screenSize, this);
}

// Computes the corners and texture coordinates of the first frame; Render reaches the other frames
// by adding multiples of m_fFrameStep to u. It relies on m_TextureSize, so the texture must be
// loaded.
void CSpriteType::RecalculateVertices()
{
  unsigned int frames = m_nFrames == 0 ? 1 : m_nFrames;
  float w = static_cast<float>(m_TextureSize.x), h = static_cast<float>(m_TextureSize.y);
  // Texture coordinates are fractions of these rounded sides, not of the image's own size: an
  // image 100 wide with pw 128 ends at u = 100 / 128, about 0.78.
  float pw = static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(m_TextureSize.x)));
  float ph = static_cast<float>(Pow2Ceiling(static_cast<uint32_t>(m_TextureSize.y)));
  float r = m_LowerRightCut.x, b = m_LowerRightCut.y, l = m_UpperLeftCut.x, t = m_UpperLeftCut.y;
  unsigned int frameWidth = static_cast<unsigned int>(m_TextureSize.x) / frames;
  float top = (h - t) * m_fScale;
  float right = (static_cast<float>(frameWidth) - r) * m_fScale;
  float uL = l / pw, vT = t / ph;
  // The width left by the cuts, shared among the frames: w 256, pw 256, four frames and no cuts
  // give a step of 0.25, so the first frame spans u from 0 to 0.25.
  m_fFrameStep = ((w - r) / pw - l / pw) / static_cast<float>(frames);
  float uR = uL + m_fFrameStep, vB = (h - b) / ph;
  // Nothing visible remains, so the previous quad stays. A scale of -1 also ends here, as when
  // Rotate is called before the first draw.
  if (top <= 0.0f || right < 0.0f || static_cast<float>(frameWidth) == l)
    return;
  struct SUv
  {
    float u, v;
  };
  // bottom-left, top-left, top-right, bottom-right by quarter turns
  SUv const turns[4][4] = {
    {{uL, vB}, {uL, vT}, {uR, vT}, {uR, vB}},
    {{uL, vT}, {uR, vT}, {uR, vB}, {uL, vB}},
    {{uR, vT}, {uR, vB}, {uL, vB}, {uL, vT}},
    {{uR, vB}, {uL, vB}, {uL, vT}, {uR, vT}},
  };
  // Each turn shifts the corner list by one: turn 1 shows the image's top left in the quad's
  // bottom left. The quad's outline stays the same, and a rotation other than exactly 1, 2 or 3
  // leaves the image upright.
  int turn = m_fRotation == 1.0f ? 1 : m_fRotation == 2.0f ? 2 : m_fRotation == 3.0f ? 3 : 0;
  SUv const* uv = turns[turn];
  SSpriteVertex bottomLeft{l, b, 1.0f, uv[0].u, uv[0].v};
  SSpriteVertex topLeft{l, top, 1.0f, uv[1].u, uv[1].v};
  SSpriteVertex topRight{right, top, 1.0f, uv[2].u, uv[2].v};
  SSpriteVertex bottomRight{right, b, 1.0f, uv[3].u, uv[3].v};
  // Strip order differs from corner order: the two triangles share the edge from top left to
  // bottom right.
  m_Quad[0] = bottomLeft;
  m_Quad[1] = topLeft;
  m_Quad[2] = bottomRight;
  m_Quad[3] = topRight;
  if (void* data = m_Vertices.LockVertices())
  {
    std::memcpy(data, m_Quad, sizeof m_Quad);
    m_Vertices.UnlockVertices();
  }
}

void CSpriteType::Render(CGraphics*, IDirect3DDevice9* device, CMatrix4<float> const& matrix, float,
                         unsigned short state, IDirect3DTexture9*, int frame)
{
  if (matrix.m[3][3] != m_fScale)
  {
    m_fScale = matrix.m[3][3];
    RecalculateVertices();
  }
  unsigned int frames = m_nFrames == 0 ? 1 : m_nFrames;
  // States count from 1 and wrap round: with four frames, state 2 shows frame 1 and state 5 shows
  // frame 0. The frame argument, unless negative, then overrides this.
  m_nCurrentFrame = (static_cast<unsigned int>(state) - 1u) % frames;
  if (frame == 0)
    m_nCurrentFrame = 0;
  else if (frame > 0)
    m_nCurrentFrame = std::min(static_cast<unsigned int>(frame - 1), frames - 1);
  ID3DXEffect* effect = m_pEffect;
  if (effect == nullptr)
    return;
  CMatrix4<float> placed = matrix;
  // The scale is already in the vertices. Left in this element it would act as the homogeneous w
  // and change the size a second time.
  placed.m[3][3] = 1.0f;
  D3DXMATRIX world;
  std::memcpy(world.m, placed.m, sizeof world.m);
  CPoint<int> const resolution = m_pGraphics->GetResolution();
  D3DXMATRIX const projection = C2dScreenSpace::Projection(CVector2<int>(resolution.x, resolution.y));
  D3DXMATRIX wvp;
  D3DXMatrixMultiply(&wvp, &world, &projection);
  effect->SetMatrix(m_hMatrix, &wvp);
  effect->SetTexture(m_hTexture, m_pTexture);
  // m_fAlpha applies only with a white tint; any other tint brings its own alpha.
  D3DXVECTOR4 colour = m_ModulateColor.IsWhite()
                         ? D3DXVECTOR4(1.0f, 1.0f, 1.0f, m_fAlpha)
                         : D3DXVECTOR4(m_ModulateColor.GetRed(), m_ModulateColor.GetGreen(),
                                       m_ModulateColor.GetBlue(), m_ModulateColor.GetAlpha());
  effect->SetVector("Color", &colour);
  // Frame 2 with a step of 0.25 moves u by 0.5, so changing frames never rewrites the buffer.
  effect->SetFloat("vXOffset", static_cast<float>(m_nCurrentFrame) * m_fFrameStep);
  // Values set while an effect pass is open reach the device only through this call, so it must
  // precede the draw.
  effect->CommitChanges();
  m_Vertices.Render(device);
}

bool CSpriteType::IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position,
                              float scale) const
{
  float frames = static_cast<float>(m_nFrames == 0 ? 1 : m_nFrames);
  float px = point.x, py = point.y, x = position.x, y = position.y;
  // Both edges count as hits: one of four frames of a 256 wide texture, at x 10 and scale 1,
  // covers 10 to 74.
  return x <= px && px <= x + static_cast<float>(m_TextureSize.x) * scale / frames && y <= py &&
         py <= y + static_cast<float>(m_TextureSize.y) * scale;
}

bool CSpriteType::TransparenteAt(CVector2<short> const& point, unsigned short state) const
{
  if (m_bAllwaysTransparent)
    return true;
  if (!m_bTransparenceCheck || m_pTexture == nullptr)
    return false;
  unsigned int frame = state == 0 ? 1u : state;
  // A state past the last frame tests the last one: state 6 of four frames reads frame 4.
  if (m_nFrames != 0 && frame > m_nFrames)
    frame = m_nFrames;
  D3DSURFACE_DESC description{};
  m_pTexture->GetLevelDesc(0, &description);
  int width = static_cast<int>(description.Width), height = static_cast<int>(description.Height);
  if (point.y < 0 || point.y > height - 1)
    return true;
  if (m_nFrames != 0 && (point.x < 0 || point.x > width / static_cast<int>(m_nFrames) - 1))
    return true;
  int frameWidth = m_nFrames != 0 ? m_TextureSize.x / static_cast<int>(m_nFrames) : m_TextureSize.x;
  // The point is relative to one frame, so the frames before it are added: x 5 in frame 3 of width
  // 64 is column 5 + 128 = 133.
  int column = point.x + static_cast<int>(frame - 1) * frameWidth;
  int row = point.y;
  D3DLOCKED_RECT locked{};
  // Pixels that cannot be read count as opaque, so the sprite can still be hit.
  if (FAILED(m_pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)) || locked.pBits == nullptr)
    return false;
  unsigned char const* bits = static_cast<unsigned char const*>(locked.pBits);
  unsigned int alpha = 0;
  bool outside = false;
  if (description.Format == D3DFMT_DXT3)
  {
    // 4 x 4 blocks of 16 bytes, row by row; the first 8 bytes hold the 16 alpha nibbles, row
    // by row, two a byte, the lower first.
    int blocksPerRow = width / 4 > 0 ? width / 4 : 1;
    long block = static_cast<long>(row / 4) * blocksPerRow + column / 4;
    long blocks = static_cast<long>((height + 3) / 4) * blocksPerRow;
    if (column < 0 || column >= width || block >= blocks)
      outside = true;
    else
    {
      // Column 133, row 6 of a 256 wide texture: block 1 * 64 + 33 = 97, position 2 * 4 + 1 = 9,
      // byte 97 * 16 + 4 = 1556, and the odd position takes the upper nibble.
      int inBlock = (row % 4) * 4 + column % 4;
      unsigned char pair = bits[block * 16 + inBlock / 2];
      alpha = inBlock % 2 == 0 ? pair & 0x0F : pair >> 4;
    }
  }
  else
  {
    // Formats other than DXT3 are read as four bytes a pixel with alpha last; rows advance by the
    // pitch, which may exceed the width in bytes.
    long offset = static_cast<long>(row) * locked.Pitch + static_cast<long>(column) * 4 + 3;
    if (offset >= static_cast<long>(locked.Pitch) * height)
      outside = true;
    else
      alpha = bits[offset];
  }
  // The branches above set a flag instead of returning, so that the texture is unlocked on each
  // path.
  m_pTexture->UnlockRect(0);
  return outside || alpha == 0;
}

CSprite::CSprite(CVector2<unsigned short> screenSize, CSpriteType* type) : C2dVisibleObject(screenSize), m_pType(type)
{
  m_pType = type;
  // The member declared in CSprite hides the inherited one of the same name, so both have to be
  // set.
  CGraphicalObject::m_pType = type;
  SetEffect(type->GetEffect());
  SetTechnique("up");
}

CSprite::~CSprite()
{
  if (IsActive())
    m_pType->DecreaseReferenceCounter();
}

void CSprite::UpdateTechnique()
{
  switch (m_nState)
  {
  case 2:
    SetTechnique("down");
    break;
  case 3:
    SetTechnique("over");
    break;
  case 4:
    SetTechnique("disable");
    break;
  default:
    SetTechnique("up");
  }
}

void CSprite::Render(CGraphics* graphics, IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
                     unsigned short state, IDirect3DTexture9* texture)
{
  ConfigureType();
  m_pType->Rotate(m_fSpriteRotation);
  m_pType->UseCuts(m_LowerRightCut, m_UpperLeftCut);
  m_pType->SetAlpha(m_fAlpha);
  m_pType->SetModulateColor(GetModulateColor());
  CMatrix4<float> scaled = matrix;
  // The type reads the scale from this element, which is why the caller's matrix is copied first.
  scaled.m[3][3] = GetScale();
  m_pType->Render(graphics, device, scaled, time, state, texture, GetSuperState());
  // The type is shared, so this sprite's alpha must not carry over to another draw.
  m_pType->SetAlpha(1.0f);
}

void CSprite::Activate()
{
  if (!IsActive())
  {
    // Counting comes first, so the texture size is known when MoveTo runs. The base call follows
    // last, because the test above needs the old active flag.
    m_pType->IncreaseReferenceCounter();
    MoveTo(CPoint<int>(static_cast<int>(m_ScreenPosition.x), static_cast<int>(m_ScreenPosition.y)));
  }
  C2dVisibleObject::Activate();
}

void CSprite::Deactivate()
{
  if (IsActive())
    m_pType->DecreaseReferenceCounter();
  C2dVisibleObject::Deactivate();
}

CVector2<short> CSprite::GetSize()
{
  CVector2<int> size = m_pType->GetTextureSize();
  unsigned int frames = m_pType->GetNoOfFrames() == 0 ? 1 : m_pType->GetNoOfFrames();
  // Fractions are cut off: a 100 wide texture of three frames at scale 1 gives 33. Without a
  // loaded texture the size is 0 by 0.
  return CVector2<short>(static_cast<short>(static_cast<int>(static_cast<float>(size.x) * GetScale() / frames)),
                         static_cast<short>(static_cast<int>(static_cast<float>(size.y) * GetScale())));
}

void CSprite::SetLowerRightCorner(unsigned short x, unsigned short y)
{
  m_LowerRightCut = CVector2<unsigned short>(x, y);
  m_pType->SetLowerRightCorner(x, y);
}

void CSprite::SetUpperLeftCorner(unsigned short x, unsigned short y)
{
  m_UpperLeftCut = CVector2<unsigned short>(x, y);
  m_pType->SetUpperLeftCorner(x, y);
}

// Hands the values over outside a draw; as the type is shared, the last sprite to do so wins.
void CSprite::Update()
{
  m_pType->Rotate(m_fSpriteRotation);
  m_pType->SetLowerRightCorner(m_LowerRightCut.x, m_LowerRightCut.y);
  m_pType->SetUpperLeftCorner(m_UpperLeftCut.x, m_UpperLeftCut.y);
}
