/*
 * Renders a text, over a background if there is one, into a texture and draws that as a screen
 * quad. The long SetText is the centre: the other text setters, Activate, OnResetDevice and a
 * Render that finds no texture go through it, and for an active sprite it ends in
 * RecalculateVertices, which turns visible size, texture size and cuts into the quad. An inactive
 * sprite just stores its values and marks the text dirty for Activate. Backgrounds are counted in
 * the texture handler: SetText takes one, and GiveBackBackground or Deactivate returns it by name.
 */
#include "engine/graphics/textsprite.h"

#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/mathtables.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/screenspace.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "engine/graphics/spritelimits.h"

using namespace Windows;

namespace
{
constexpr char const* kButtonEffectFile = "gfx\\FX\\buttonstate.fx";
}  // namespace

CTextSpriteType::CTextSpriteType(CGraphics& graphics) : m_pGraphics(&graphics) {}

CTextSpriteType::CTextSpriteType(CGraphics& graphics, IDirect3DTexture9*, unsigned int, CVector2<unsigned int> size)
    : m_pGraphics(&graphics), m_Size(size)
{
}

// Zero frames count as one. The effect number -1 makes the sprite's constructor fall back to the
// button effect.
CTextSpriteType::CTextSpriteType(CGraphics& graphics, CString const& textureFile, unsigned int frames,
                                 CString const& clickSound)
    : m_TextureFile(textureFile), m_nFrames(frames == 0 ? 1 : frames), m_pGraphics(&graphics),
      m_nEffectNumber(-1), m_ClickSound(clickSound)
{
}

CTextSpriteType::~CTextSpriteType()
{
  // The index is -1 after DeInitForDevice, so the handler's count is not lowered twice.
  if (m_nTextureIndex >= 0)
    m_pGraphics->GetTextureHandler().RemoveTexture(m_nTextureIndex);
  m_nTextureIndex = -1;
}

void CTextSpriteType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_noOfFrames:
    reader.Read(m_nFrames);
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
  case KW_clicksound:
    reader.Read(m_ClickSound);
    break;
  default:
    C2dObjectType::ReadMember(reader, token);
  }
}

void CTextSpriteType::InitForDevice(CGraphics& graphics)
{
  // Without an effect file of its own the type names no effect (-1), so that its sprites take
  // the button effect rather than whatever effect happens to be first in the handler.
  m_nEffectNumber = -1;
  if (!m_EffectFile.IsEmpty())
    m_nEffectNumber = graphics.GetEffectHandler().AddEffect(m_EffectFile, "ButtonEffect", graphics.GetDevice());
  // The index check keeps a repeated call from taking a second reference, of which DeInitForDevice
  // would give back only one.
  if (m_bNoRefCount && !m_TextureFile.IsEmpty() && m_nTextureIndex < 0)
    m_nTextureIndex = graphics.GetTextureHandler().AddTexture(m_TextureFile, true);
}

void CTextSpriteType::DeInitForDevice(CGraphics& graphics)
{
  if (m_nTextureIndex >= 0)
    graphics.GetTextureHandler().RemoveTexture(m_nTextureIndex);
  m_nTextureIndex = -1;
}

C2dObject* CTextSpriteType::Instantiate(CVector2<unsigned short> screenSize)
{
  return new CTextSprite(screenSize, this);
}

CTextSprite::CTextSprite(CVector2<unsigned short> screenSize, CTextSpriteType* type)
    : C2dVisibleObject(screenSize), m_pType(type), m_pGraphics(CGraphics::_pGraphics),
      m_Vertices(false, CPrimitivesContainer::TRIANGLE_STRIP)
{
  // The base class has an m_pType of its own beside this class's; both have to name the same type.
  CGraphicalObject::m_pType = type;
  // The global graphics object comes first and the type's own is the fallback, as the calls below
  // need one.
  if (m_pGraphics == nullptr)
    m_pGraphics = &type->GetGraphics();
  // Paired with the removal in the destructor; a sprite left registered would be called after its
  // end.
  m_pGraphics->AddLostDeviceInterface(this);
  CEffectHandler& effects = m_pGraphics->GetEffectHandler();
  CEffectHandler const& lookup = effects;
  ID3DXEffect* effect = type->GetEffectNumber() >= 0 ? lookup.GetEffect(type->GetEffectNumber()) : nullptr;
  // Reached both by a type that names no effect and by one whose effect the handler does not
  // return. If the button effect fails as well, the parameter handles stay null.
  if (effect == nullptr)
    effect = lookup.GetEffect(effects.AddEffect(CString(kButtonEffectFile), CString("ButtonEffect"),
                                                m_pGraphics->GetDevice()));
  SetEffect(effect);
  SetTechnique("up");
  if (effect != nullptr)
  {
    m_hTexture = effect->GetParameterByName(nullptr, "tex0");
    m_hMatrix = effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
  }
}

CTextSprite::~CTextSprite()
{
  m_pGraphics->RemoveLostDeviceInterface(this);
  ReleaseTextTexture();
  m_Vertices.Release();
  GiveBackBackground();
}

void CTextSprite::ReleaseTextTexture()
{
  if (m_pTextTexture != nullptr)
    m_pTextTexture->Release();
  m_pTextTexture = nullptr;
}

void CTextSprite::GiveBackBackground()
{
  if (m_pBackground != nullptr && !m_BackgroundName.IsEmpty())
    m_pGraphics->GetTextureHandler().RemoveTexture(m_BackgroundName);
  m_pBackground = nullptr;
}

// Goes by m_nState, as last given to SetState, whereas Render takes its frame from the state it is
// passed.
void CTextSprite::UpdateTechnique()
{
  switch (m_nState)
  {
  case 3:
    SetTechnique("over");
    break;
  case 4:
    SetTechnique("disable");
    break;
  case 2:
    SetTechnique("down");
    break;
  default:
    SetTechnique("up");
  }
}

void CTextSprite::SetText(CGraphics* graphics, CString const& text, CString const& font, CString const& background,
                          unsigned short maxWidth, unsigned short maxHeight, CVector2<unsigned int> border,
                          FontFormatting format, bool fixed)
{
  // Stays true until a font has rendered the text, so a sprite that is inactive or whose font is
  // not found remains dirty.
  m_bTextDirty = true;
  if (graphics != nullptr)
    m_pGraphics = graphics;
  m_Text = text;
  m_FontName = font;
  m_bFixed = fixed;
  m_Format = format;
  // A copy and not a reference: callers pass m_BackgroundName itself as the background, and that
  // member is written further down.
  CString const chosen = background.IsEmpty() ? m_pType->GetTextureFile() : background;
  if (!IsActive())
  {
    // Kept for the activation; nothing is rendered.
    m_nMaxWidth = maxWidth;
    m_nMaxHeight = maxHeight;
    m_Border = border;
    m_nFrames = static_cast<int>(m_pType->GetNoOfFrames());
    // Comes before the new name is stored, because the handler finds the texture to give back by
    // its name.
    GiveBackBackground();
    m_BackgroundName = chosen;
    return;
  }
  CTextureHandler& textures = m_pGraphics->GetTextureHandler();
  // A sprite placed before its first text (made and moved while inactive) had no height then:
  // placed again once its size is known, it stands where it was put.
  CVector2<short> const before = GetSize();
  bool moved = false;
  if (chosen != m_BackgroundName || m_pBackground == nullptr)
  {
    GiveBackBackground();
    m_BackgroundName = chosen;
    if (!chosen.IsEmpty())
    {
      int number = textures.AddTexture(chosen, true);
      m_pBackground = textures.GetTexture(number);
      m_BackgroundSize = textures.GetSize(number);
      moved = true;
    }
  }
  if (m_BackgroundName.IsEmpty())
    m_BackgroundSize = CVector2<int>(m_nMaxWidth, m_nMaxHeight);
  m_nMaxWidth = maxWidth;
  m_nMaxHeight = maxHeight;
  m_Border = border;
  m_nFrames = static_cast<int>(m_pType->GetNoOfFrames());
  CFont* renderer = m_pGraphics->GetFont(m_FontName);
  m_TextureSize = CVector2<int>(64, 64);
  // Starts as the background's size; what it holds after a single-frame rendering becomes the
  // visible size, on which GetSize, picking and the quad rest.
  CVector2<int> size = m_BackgroundSize;
  if (renderer != nullptr)
  {
    if (m_nFrames < 2)
    {
      CString copy = text;
      unsigned int width = maxWidth, height = maxHeight;
      if (fixed)
      {
        // A limit of zero stands for the background's size less the border: a background of 200 x
        // 40 with border (8, 4) and both limits zero gives 192 x 36. With no background a zero
        // height stays zero, and the fitting below is skipped.
        if ((width == 0 || height == 0) && !m_BackgroundName.IsEmpty())
        {
          if (height == 0)
            height = static_cast<unsigned int>(m_BackgroundSize.y) - border.y;
          if (width == 0)
            width = static_cast<unsigned int>(m_BackgroundSize.x) - border.x;
        }
        if (height != 0)
          renderer->GetRequiredSize(text, copy, static_cast<int>(width), static_cast<int>(height), border);
      }
      m_pTextTexture = renderer->RenderToTexture(m_pTextTexture, m_TextureSize, size, copy, m_pBackground, width,
                                                 height, border, format, fixed, 1, !fixed);
      m_VisibleSize = size;
    }
    else
    {
      // The image's frames side by side; the font fills one texture with all of them, each
      // with its own copy of the text, and the quad shows the frame of the sprite's state.
      int frameWidth = m_BackgroundSize.x / m_nFrames;
      int frameHeight = m_BackgroundSize.y;
      m_pTextTexture = renderer->RenderToTexture(m_pTextTexture, m_TextureSize, size, text, m_pBackground,
                                                 static_cast<unsigned int>(frameWidth),
                                                 static_cast<unsigned int>(frameHeight), border, format, true,
                                                 static_cast<unsigned int>(m_nFrames), false);
      // Counts whole frames only: a background 258 wide with 4 frames gives 64 a frame and a
      // visible width of 256, so later divisions by the frame count are exact. The texture size is
      // worked out again because RecalculateVertices divides by it to get texture coordinates.
      m_VisibleSize = CVector2<int>(frameWidth * m_nFrames, frameHeight);
      m_TextureSize = CVector2<int>(static_cast<int>(Pow2Ceiling(static_cast<uint32_t>(m_VisibleSize.x))),
                                    static_cast<int>(Pow2Ceiling(static_cast<uint32_t>(frameHeight))));
    }
    ++m_nRenderCount;
    m_bTextDirty = false;
  }
  CVector2<short> const after = GetSize();
  // A single-frame sprite that has just taken a background is placed again even if its size is the
  // same; one with more frames only when its size differs.
  if ((m_nFrames < 2 && moved) || after.x != before.x || after.y != before.y)
    MoveTo(CPoint<int>(static_cast<int>(m_ScreenPosition.x), static_cast<int>(m_ScreenPosition.y)));
  RecalculateVertices();
}

void CTextSprite::SetTextData(CString const& text, CString const& font, CString const& background,
                              unsigned int maxWidth, unsigned int maxHeight, CVector2<unsigned int> border,
                              FontFormatting format, bool fixed)
{
  m_Text = text;
  m_FontName = font;
  m_BackgroundName = background;
  // The limits are stored in 16 bits, so they have to stay below 65536, which would become 0.
  m_nMaxWidth = static_cast<unsigned short>(maxWidth);
  m_nMaxHeight = static_cast<unsigned short>(maxHeight);
  m_Border = border;
  SetText(m_pGraphics, m_Text, m_FontName, m_BackgroundName, m_nMaxWidth, m_nMaxHeight, m_Border, format, fixed);
}

void CTextSprite::SetText(CGraphics& graphics, CString const& text, CFont* font, FontFormatting format)
{
  m_pGraphics = &graphics;
  m_Text = text;
  // A null font keeps the font name in use. Background, limits and border are also carried over
  // from the last text, and the text is set as fixed.
  if (font != nullptr)
    m_FontName = font->GetName();
  CString const background = m_BackgroundName;
  SetText(m_pGraphics, m_Text, m_FontName, background, m_nMaxWidth, m_nMaxHeight, m_Border, format, true);
}

// In the quad y runs upwards while v runs downwards in the texture, so a cut at the top lowers the
// upper edge and raises its v. For example, 100 x 20 visible in a 128 x 32 texture, one frame,
// left cut 10 and top cut 4: x goes from 10 to 100, y from 0 to 16, u from 0.078 to 0.781 and v
// from 0.125 to 0.625.
void CTextSprite::RecalculateVertices()
{
  int const frames = m_nFrames < 1 ? 1 : m_nFrames;
  float const VH = static_cast<float>(m_VisibleSize.y);
  int const frameWidth = m_VisibleSize.x / frames;
  float const TW = static_cast<float>(m_TextureSize.x > 0 ? m_TextureSize.x : 1);
  float const TH = static_cast<float>(m_TextureSize.y > 0 ? m_TextureSize.y : 1);
  float const R = m_LowerRightCut.x, B = m_LowerRightCut.y, L = m_UpperLeftCut.x, T = m_UpperLeftCut.y;
  float const top = VH - T;
  float const right = static_cast<float>(frameWidth) - R;
  float const uL = L / TW, vT = T / TH;
  // The step from one frame to the next in texture coordinates, which RenderToDevice multiplies by
  // the frame number. Three uncut frames, 300 wide together in a texture 512 wide, give 0.195, so
  // the third starts at 0.391.
  m_fFrameStep = ((static_cast<float>(m_VisibleSize.x) - R) / TW - uL) / static_cast<float>(frames);
  float const uR = uL + m_fFrameStep, vB = (VH - B) / TH;
  // A cut that leaves nothing keeps the quad as it was.
  if (!(top > 0.0f && right > 0.0f && static_cast<float>(frameWidth) - L > 0.0f))
    return;
  CTextSpriteVertex const bottomLeft{L, B, 1.0f, uL, vB};
  CTextSpriteVertex const topLeft{L, top, 1.0f, uL, vT};
  CTextSpriteVertex const topRight{right, top, 1.0f, uR, vT};
  CTextSpriteVertex const bottomRight{right, B, 1.0f, uR, vB};
  // Strip order: the two triangles share the upper left and lower right corners, so swapping
  // entries would tear the quad.
  m_Quad[0] = bottomLeft;
  m_Quad[1] = topLeft;
  m_Quad[2] = bottomRight;
  m_Quad[3] = topRight;
  // The buffer is made at first use and again after OnLostDevice has released it; otherwise its
  // contents are just overwritten.
  if (m_Vertices.IsEmpty())
    m_Vertices.CreateVertices(m_pGraphics->GetDevice(), 4, sizeof(CTextSpriteVertex), CTextSpriteType::FVF, true,
                              false);
  if (void* data = m_Vertices.LockVertices())
  {
    std::memcpy(data, m_Quad, sizeof m_Quad);
    m_Vertices.UnlockVertices();
  }
}

void CTextSprite::Render(CGraphics* graphics, IDirect3DDevice9* device, CMatrix4<float> const& matrix, float,
                         unsigned short state, IDirect3DTexture9*)
{
  // As an image sprite: the frame of the state (1 the first), unless a frame is set.
  int const frames = m_nFrames < 1 ? 1 : m_nFrames;
  int const frame = GetSuperState();
  // States count from 1 and frames from 0, and the remainder wraps them: with 4 frames, state 3
  // shows frame 2 and state 5 frame 0. A negative super state means that no frame is set, and 0
  // and 1 both give the first.
  if (frame >= 0)
    m_nCurrentFrame = frame == 0 ? 0 : (frame - 1) % frames;
  else
    m_nCurrentFrame = state >= 1 ? (state - 1) % frames : 0;
  // Tries once more to render the text. For an inactive sprite SetText returns without making a
  // texture, which the second check below catches.
  if (m_pTextTexture == nullptr)
  {
    CGraphics& owner = graphics != nullptr ? *graphics : *m_pGraphics;
    SetText(owner, m_Text, owner.GetFont(m_FontName), FONT_FORMAT_LEFT);
  }
  ConfigureType();
  if (m_pTextTexture == nullptr)
  {
    // Nothing to show; the quad still covers the box for picking.
    m_VisibleSize = CVector2<int>(m_nMaxWidth, m_nMaxHeight);
    RecalculateVertices();
    return;
  }
  RenderToDevice(device, matrix);
}

void CTextSprite::RenderToDevice(IDirect3DDevice9* device, CMatrix4<float> const& matrix)
{
  ID3DXEffect* effect = GetEffect();
  if (effect == nullptr)
    return;
  CMatrix4<float> placed = matrix;
  placed.m[3][3] = 1.0f;
  D3DXMATRIX world;
  // Copies the floats as they lie in memory, so CMatrix4<float> has to keep the same element order
  // and size as D3DXMATRIX.
  std::memcpy(static_cast<void*>(&world), &placed, sizeof world);
  D3DXMATRIX wvp;
  CPoint<int> const resolution = m_pGraphics->GetResolution();
  D3DXMATRIX const projection = C2dScreenSpace::Projection(CVector2<int>(resolution.x, resolution.y));
  // D3DX treats vectors as rows, so the transform applied first, the world matrix, stands on the
  // left.
  D3DXMatrixMultiply(&wvp, &world, &projection);
  effect->SetMatrix(m_hMatrix, &wvp);
  effect->SetTexture(m_hTexture, m_pTextTexture);
  // The quad's coordinates cover the first frame; the offset picks the current one, so a change of
  // state needs no new vertices.
  effect->SetFloat("vXOffset", static_cast<float>(m_nCurrentFrame) * m_fFrameStep);
  D3DXVECTOR4 white(1.0f, 1.0f, 1.0f, 1.0f);
  effect->SetVector("Color", &white);
  // Within an active effect pass, changed parameters reach the device only through this call;
  // without it the quad would be drawn with the earlier values.
  effect->CommitChanges();
  m_Vertices.Render(device);
}

void CTextSprite::Activate()
{
  // Asked before the base call, so that activating an already active sprite renders nothing again.
  // The base call in turn comes before SetText, which renders only while IsActive() holds.
  bool const wasActive = IsActive();
  C2dVisibleObject::Activate();
  if (!wasActive && m_bTextDirty)
  {
    // The name is kept aside and the member cleared, so that SetText sees a changed background and
    // takes it from the handler again.
    CString const former = m_BackgroundName;
    m_BackgroundName = CString();
    SetText(m_pGraphics, m_Text, m_FontName, former, m_nMaxWidth, m_nMaxHeight, m_Border, m_Format, m_bFixed);
  }
}

void CTextSprite::Deactivate()
{
  C2dVisibleObject::Deactivate();
  // The name stays, so that activation takes the same background again.
  if (m_pBackground != nullptr && !m_BackgroundName.IsEmpty())
    m_pGraphics->GetTextureHandler().RemoveTexture(m_BackgroundName);
  m_pBackground = nullptr;
  if (m_pTextTexture != nullptr)
  {
    // Set only where a rendered text is thrown away, so that Activate makes it again; otherwise
    // the flag keeps its value.
    m_bTextDirty = true;
    ReleaseTextTexture();
  }
}

void CTextSprite::OnLostDevice()
{
  // Remembered before the release, as OnResetDevice could not tell afterwards whether there was a
  // text to render. The background stays: the texture handler loads it into the managed pool,
  // which outlives a device reset.
  m_bHadTextTexture = m_pTextTexture != nullptr;
  ReleaseTextTexture();
  m_Vertices.Release();
}

void CTextSprite::OnResetDevice()
{
  if (m_bHadTextTexture)
  {
    CString const background = m_BackgroundName;
    SetText(m_pGraphics, m_Text, m_FontName, background, m_nMaxWidth, m_nMaxHeight, m_Border, m_Format, m_bFixed);
  }
  m_bHadTextTexture = false;
  // Needed for sprites without a text texture too, since their vertex buffer was released as well.
  RecalculateVertices();
}

CVector2<short> CTextSprite::GetSize()
{
  int const frames = m_nFrames < 1 ? 1 : m_nFrames;
  return CVector2<short>(static_cast<short>(m_VisibleSize.x / frames), static_cast<short>(m_VisibleSize.y));
}

void CTextSprite::SetLowerRightCorner(unsigned short x, unsigned short y)
{
  // The values are amounts taken off the right and bottom sides, not coordinates: (0, 5) cuts away
  // the lowest five rows.
  m_LowerRightCut = CVector2<unsigned short>(x, y);
  RecalculateVertices();
}

void CTextSprite::SetUpperLeftCorner(unsigned short x, unsigned short y)
{
  m_UpperLeftCut = CVector2<unsigned short>(x, y);
  RecalculateVertices();
}

void CTextSprite::SetSize(CVector2<short> size)
{
  m_Size = size;
  RecalculateVertices();
}

bool CTextSprite::IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position, float) const
{
  int const frames = m_nFrames < 1 ? 1 : m_nFrames;
  // Widened to int, so that position plus size does not wrap at 16 bits. With x at 10 and a frame
  // 64 wide, 11 to 73 hit while 10 and 74 miss.
  int px = point.x, py = point.y, x = position.x, y = position.y;
  return x < px && px < x + m_VisibleSize.x / frames && y < py && py < y + m_VisibleSize.y;
}

float CTextSprite::IntersectDistance(CVector2<float> point, CMatrix4<float> const&, CVector3<float>, CVector3<float>&,
                                     bool)
{
  CVector2<float> position = GetScreenPosition();
  // A coordinate of -1 turns into 65535 here and so falls beyond the sprite.
  CVector2<unsigned short> at(static_cast<unsigned short>(static_cast<int16_t>(point.x)),
                              static_cast<unsigned short>(static_cast<int16_t>(point.y)));
  CVector2<short> topLeft(static_cast<short>(position.x), static_cast<short>(position.y));
  // The result is a hit flag rather than a distance, and the hit point argument is not written.
  return IntersectAt(at, topLeft, 1.0f) ? 1.0f : 0.0f;
}
