/*
 * Reads the speed and template block of a rising map text and runs one such text from its start to
 * its end. Time is the driving value: SetTime derives the position from it, GetFade derives the
 * fade from the position, and Render turns both into height, size and opacity. The constructor
 * works the other way, from a start position back to a time, so that later advances continue from
 * there.
 */
#include "engine/graphics/animatedmaptext.h"

#include <cmath>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphics.h"

void CAnimatedMapTextType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_speed:
    reader.Read(m_fSpeed);
    break;
  case KW_textblock:
  {
    // Remembers whether the reader was already failing, so only an error raised by this block is
    // logged here.
    bool const before = reader.IsOk();
    reader.Read(m_TextBlock);
    if (before && !reader.IsOk())
      Log(__FILE__, __LINE__, 0) << "Error reading textblock in file " << reader.GetFileName();
    break;
  }
  default:
    C3dObjectType::ReadMember(reader, token);
  }
}

CAnimatedMapText::CAnimatedMapText(CGraphics& graphics, CGraphicsSet& set, CTextBlock const& block,
                                   CAnimatedMapTextType* type, CDisplayWindow*, float start, float end)
    : C3dVisibleObject(type), m_Graphics(graphics), m_Set(set), m_pFont(graphics.GetFont("AnimatedMapText")),
      m_TextBlock(block), m_fPosition(start), m_fSpeed(type != nullptr ? type->GetSpeed() : 0.0f), m_fEnd(end),
      m_pTextType(type)
{
  graphics.AddLostDeviceInterface(this);
  float const span = m_fSpeed * m_fEnd;
  // Inverts SetTime's formula: with speed 0.5, end 4 and start 1, the time is 1 / 2 = 0.5, which
  // SetTime maps back to 1.
  m_fTime = span != 0.0f ? start / span : 0.0f;
}

CAnimatedMapText::~CAnimatedMapText()
{
  m_Graphics.RemoveLostDeviceInterface(this);
}

void CAnimatedMapText::SetTime(float time)
{
  m_fTime = time;
  m_fPosition = m_fSpeed * m_fEnd * time;
  // Only passing the end finishes the text; the flag stays set if an earlier time is set
  // afterwards.
  if (m_fPosition > m_fEnd)
  {
    m_fPosition = m_fEnd;
    m_bTextFinished = true;
  }
}

float CAnimatedMapText::GetFade() const
{
  // With end 4 the fade starts above 3: position 3.5 gives 0.5 / 1 = 0.5.
  if (m_fPosition > 0.75f * m_fEnd && m_fEnd != 0.0f)
    return (m_fEnd - m_fPosition) / (0.25f * m_fEnd);
  return 1.0f;
}

void CAnimatedMapText::Render(CGraphics* graphics, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float,
                              unsigned short, Windows::IDirect3DTexture9*)
{
  CGraphics& owner = graphics != nullptr ? *graphics : m_Graphics;
  if (m_pFont == nullptr || owner.GetCurrentDisplayWindow() == nullptr)
    return;
  m_pFont->SetColor(m_TextBlock.GetColor());
  float const fade = GetFade();
  CVector3<float> const anchor(0.0f, 3.0f * m_fPosition, 0.0f);
  CMatrix4<float> const& view = owner.GetCurrentDisplayWindow()->GetCamera().GetViewMatrix();
  auto normalised = [](float x, float y, float z) {
    float length = std::sqrt(x * x + y * y + z * z);
    return length > 0.0f ? CVector3<float>(x / length, y / length, z / length) : CVector3<float>(x, y, z);
  };
  // The columns of the view matrix's rotation are the camera's axes in world space; normalising
  // them removes any scale.
  CVector3<float> const up = normalised(view.m[0][1], view.m[1][1], view.m[2][1]);
  CVector3<float> const right = normalised(view.m[0][0], view.m[1][0], view.m[2][0]);
  // The size runs from half of end at fade 1 to the whole of end at fade 0.
  m_pFont->Render3d(m_TextBlock.GetText(), FONT_FORMAT_CENTRE, 320, anchor, up, right,
                    m_fEnd * (1.0f - fade / 2.0f), fade);
  m_pFont->ResetColor();
}
