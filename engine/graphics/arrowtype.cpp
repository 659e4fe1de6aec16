/*
 * Reads an arrow definition and holds the two textures and the effect it names. ReadMember only
 * stores values; InitForDevice later turns the file names into handler indices, so the block has
 * to be read before the device step. An index of -1 means no hold. DeInitForDevice and the
 * destructor both end in RemoveTextures, which may therefore run more than once.
 */
#include "engine/graphics/arrowtype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"

CArrowType::~CArrowType()
{
  RemoveTextures();
}

void CArrowType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_size:
    reader.Read(m_fWidth);
    break;
  case KW_endAt:
    reader.Read(m_fEndAt);
    break;
  case KW_textureFile:
    reader.Read(m_TextureFile, false);
    break;
  case KW_color:
    reader.Read(m_Color);
    break;
  case KW_colortwo:
    reader.Read(m_AlternativeColor);
    break;
  case KW_height:
    reader.Read(m_fHeight);
    break;
  case KW_type:
    reader.Read(m_nKind);
    break;
  case KW_heading:
    reader.Read(m_fHeading);
    break;
  case KW_bodytexture:
    reader.Read(m_BodyTexture, false);
    break;
  case KW_effect:
    reader.Read(m_EffectFile, false);
    break;
  default:
    CObjectType::ReadMember(reader, token);
  }
}

void CArrowType::InitForDevice(CGraphics& graphics)
{
  m_pTextureHandler = &graphics.GetTextureHandler();
  m_pDevice = graphics.GetDevice();
  if (!m_TextureFile.IsEmpty())
    m_nTextureIndex = m_pTextureHandler->AddTexture(m_TextureFile, true);
  if (!m_BodyTexture.IsEmpty())
    m_nBodyTextureIndex = m_pTextureHandler->AddTexture(m_BodyTexture, true);
  if (!m_EffectFile.IsEmpty())
  {
    // The effect handler of the graphics object given at construction comes first; the argument's
    // handler serves only when that pointer is null.
    CEffectHandler& effects = m_pGraphics != nullptr ? m_pGraphics->GetEffectHandler() : graphics.GetEffectHandler();
    m_nEffectIndex = effects.AddEffect(m_EffectFile, CString("ArrowEffect"), m_pDevice);
    m_pEffect = effects.GetEffect(m_nEffectIndex);
  }
}

void CArrowType::DeInitForDevice(CGraphics&)
{
  RemoveTextures();
}

void CArrowType::RemoveTextures()
{
  if (m_pTextureHandler == nullptr)
    return;
  if (m_nBodyTextureIndex >= 0)
    m_pTextureHandler->RemoveTexture(m_nBodyTextureIndex);
  if (m_nTextureIndex >= 0)
    m_pTextureHandler->RemoveTexture(m_nTextureIndex);
  // Resetting the indices keeps a second call from giving the same hold back twice.
  m_nBodyTextureIndex = -1;
  m_nTextureIndex = -1;
}
