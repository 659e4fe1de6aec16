// CMvlaObject: the clock, textures and colours, locator objects and the play-once end.
#include "engine/graphics/mvlaobject.h"

#include "engine/foundation/system.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/mvlatype.h"
#include "engine/graphics/particleobject.h"
#include "engine/graphics/texturehandler.h"

using namespace Windows;

// Places one animated model in the scene: it keeps this copy's clock, textures and attached
// objects, and leaves frames and drawing to a CMvlaType. Render and RenderShadowPass both go
// through ConfigureType, which loads time and matrix into that type just before it draws, since
// the type holds the state of whichever object configured it last. Activate takes the type
// reference and the texture holds, Deactivate gives them back, and m_bActive keeps the two paired.
// Objects added on locators are activated, moved and deleted together with this one.
int CMvlaObject::_nRefCount = 0;

CMvlaObject::CMvlaObject(CGraphics& graphics, CMvlaType* type, CTextureHandler* textures)
    : C3dVisibleObject(type), m_pModelType(type), m_Graphics(graphics), m_fStartOffset(type->GetRandom() * 5.0f),
      m_pTextureHandler(textures)
{
  m_TextureName = type->GetTextureName();
  ++_nRefCount;
}

CMvlaObject::~CMvlaObject()
{
  // Has to come before the loop below: it still calls Deactivate on the extra objects that the
  // loop deletes.
  Deactivate();
  --_nRefCount;
  for (int i = 0; i < m_ExtraObjects.GetSize(); ++i)
  {
    C3dVisibleObject* object = m_ExtraObjects[i].second;
    if (CGraphicsSet* set = object->GetGraphicsSet())
      m_Graphics.Delete3dObject(object, *set);
    else
    {
      // Delete3dObject wants a set by reference, so an object that is in no set is deleted with an
      // empty one.
      CGraphicsSet none;
      m_Graphics.Delete3dObject(object, none);
    }
  }
  m_ExtraObjects.RemoveAll();
}

void CMvlaObject::Activate()
{
  if (!m_bActive)
  {
    m_pModelType->IncreaseReferenceCounter();
    AddTexture();
  }
  m_bActive = true;
  // Outside the guard, so a repeated call takes no second hold but still reaches extra objects
  // added since the last one.
  for (int i = 0; i < m_ExtraObjects.GetSize(); ++i)
    m_ExtraObjects[i].second->Activate();
}

void CMvlaObject::Deactivate()
{
  if (m_bActive)
  {
    m_pModelType->DecreaseReferenceCounter();
    RemoveTexture();
  }
  for (int i = 0; i < m_ExtraObjects.GetSize(); ++i)
    m_ExtraObjects[i].second->Deactivate();
  m_bActive = false;
}

// "tank.tga" becomes "tank_col" and then "tank_color.tga". A name without ".tga" only gets the
// ending: "tank" gives "tankor.tga".
CString CMvlaObject::ColorMaskName(CString const& texture)
{
  CString mask = texture;
  mask.Replace(".tga", "_col");
  return mask + "or.tga";
}

void CMvlaObject::AddTexture()
{
  if (m_TextureName.IsEmpty())
    return;
  if (m_bColored)
  {
    CTextureHandler& shared = m_Graphics.GetTextureHandler();
    m_nBaseTexture = shared.AddTexture(m_TextureName, true);
    m_pBaseTexture = shared.GetTexture(m_nBaseTexture);
    m_nColorMaskTexture = shared.AddTexture(ColorMaskName(m_TextureName), false);
    // A negative number means that no mask was taken; the pointer is then null and RemoveTexture
    // skips it.
    m_pColorMaskTexture = m_nColorMaskTexture >= 0 ? shared.GetTexture(m_nColorMaskTexture) : nullptr;
    return;
  }
  int number = m_pTextureHandler->AddTexture(m_TextureName, true);
  m_bHoldsTexture = number >= 0;
  m_pTexture = m_bHoldsTexture ? m_pTextureHandler->GetTexture(number) : nullptr;
}

void CMvlaObject::RemoveTexture()
{
  if (m_bColored)
  {
    CTextureHandler& shared = m_Graphics.GetTextureHandler();
    if (m_nBaseTexture >= 0)
      shared.RemoveTexture(m_nBaseTexture);
    if (m_nColorMaskTexture >= 0)
      shared.RemoveTexture(m_nColorMaskTexture);
    // Back to -1, so that a second call gives nothing back twice.
    m_nBaseTexture = m_nColorMaskTexture = -1;
    m_pBaseTexture = m_pColorMaskTexture = nullptr;
    return;
  }
  if (m_bHoldsTexture)
    m_pTextureHandler->RemoveTexture(m_TextureName);
  m_bHoldsTexture = false;
  m_pTexture = nullptr;
}

bool CMvlaObject::SetTexture(CString const& name)
{
  if (name.IsEmpty())
    return false;
  if (m_bColored)
  {
    // The coloured textures are taken by name at activation.
    bool const active = m_bActive;
    if (active)
      RemoveTexture();
    m_TextureName = name;
    if (active)
      AddTexture();
    return true;
  }
  // Each holder gives back exactly the hold it took: the old name's, then the new one's.
  if (m_bHoldsTexture)
    m_pTextureHandler->RemoveTexture(m_TextureName);
  m_bHoldsTexture = false;
  m_TextureName = name;
  // This lookup leaves m_bHoldsTexture false. When the object is active, AddTexture then takes the
  // hold and sets the pointer again.
  m_pTexture = m_pTextureHandler->GetTexture(name);
  if (m_bActive)
    AddTexture();
  return true;
}

float CMvlaObject::GetEffectStartTime() const
{
  return static_cast<float>(m_pModelType->GetEffectStartTime());
}

bool CMvlaObject::HasLocatorForFistFrame(CString const& locator) const
{
  return m_pModelType->HasLocatorForLastFrame(locator);
}

void CMvlaObject::SetColors(CColor const& first, CColor const& second, CColor const& third)
{
  CColor const* colours[3] = {&first, &second, &third};
  for (int i = 0; i < 3; ++i)
    m_Colors[i] = D3DXVECTOR4(colours[i]->GetRed(), colours[i]->GetGreen(), colours[i]->GetBlue(), 1.0f);
  // The flag also picks the branch in AddTexture and RemoveTexture, so it has to be the same at
  // both ends of one activation.
  m_bColored = true;
}

void CMvlaObject::ConfigureType()
{
  int const frame = m_Graphics.GetFrameNumber();
  // The system clock is read once per frame number, so the shadow pass and the normal draw of a
  // frame show the same pose. With an offset of 2.0 and a system time of 10.0 the model time is
  // 12.0.
  if (frame != m_nLastFrame)
  {
    m_nLastFrame = frame;
    m_fTime = m_fStartOffset + static_cast<float>(CSystem::AccessInstance()->GetTime());
  }
  m_pModelType->SetTime(m_fTime);
  m_pModelType->SetModelMatrix(m_AbsoluteMatrix);
  if (m_bPlayOnce && m_pModelType->AtLastFrame())
  {
    Deactivate();
    Detach();
    // DeleteObject must leave this object alive for now: the lines below, and Render after them,
    // still use its members.
    if (m_pGraphicsSet != nullptr)
      m_pGraphicsSet->DeleteObject(this);
    m_bFinished = true;
  }
  bool const restart = static_cast<int>(m_pModelType->GetEffectStartTime()) == m_pModelType->GetLastFrameNumber();
  for (int i = 0; i < m_ExtraObjects.GetSize(); ++i)
  {
    C3dVisibleObject* object = m_ExtraObjects[i].second;
    object->SetInFrustum(true);
    // The locator's matrix comes first: it places the object within the model, and
    // m_AbsoluteMatrix then takes that place into the world.
    object->SetAbsoluteMatrix(m_pModelType->GetLocatorForLastFarme(m_ExtraObjects[i].first) * m_AbsoluteMatrix);
    if (restart)
      object->RestartEffect();
  }
}

void CMvlaObject::Render(CGraphics*, IDirect3DDevice9*, CMatrix4<float> const& matrix, float time, unsigned short state,
                         IDirect3DTexture9*)
{
  ConfigureType();
  if (m_bColored)
    m_pModelType->RenderColor(matrix, time, state, m_Colors, m_pBaseTexture, m_pColorMaskTexture);
  else
    m_pModelType->Render(&m_Graphics, m_Graphics.GetDevice(), matrix, time, state, m_pTexture);
}

void CMvlaObject::RenderShadowPass(CGraphics* graphics, bool flag)
{
  ConfigureType();
  m_pModelType->RenderShadowPass(graphics, flag);
}

void CMvlaObject::AddExtraObject(CString const& locator, C3dVisibleObject* object, EExtraAvatarEffect effect)
{
  if (object == nullptr || !m_pModelType->HasLocatorForLastFrame(locator))
    return;
  object->Detach();
  object->AttachTo(this);
  object->SetTransparent(true);
  CMatrix4<float> const& matrix = m_pModelType->GetLocatorForLastFarme(locator);
  object->SetWorldMatrix(matrix * m_AbsoluteMatrix);
  object->SetRenderMask(2);
  // Maps each effect to its particle type and sprite count. EXTRA_EFFECT_NONE has no row, so the
  // search below starts nothing for it.
  struct
  {
    EExtraAvatarEffect effect;
    CParticleObject::EEffectType particleEffect;
    int count;
  } const starts[] = {{EXTRA_EFFECT_GUN_SMOKE, CParticleObject::EFFECT_GUN_SMOKE, 72},
                      {EXTRA_EFFECT_BURST, CParticleObject::EFFECT_BURST, 72},
                      {EXTRA_EFFECT_NAVAL_SMOKE, CParticleObject::EFFECT_NAVAL_GUN_SMOKE, 48},
                      {EXTRA_EFFECT_NAVAL_SMOKE_SMALL, CParticleObject::EFFECT_NAVAL_GUN_SMOKE_SHORT, 3}};
  // Other objects on a locator (a flag, a marker) only follow it.
  if (auto* particles = dynamic_cast<CParticleObject*>(object))
    for (auto const& start : starts)
      if (start.effect == effect)
        particles->CreateParticles(start.particleEffect, start.count, matrix);
  m_ExtraObjects.Add(std::make_pair(locator, object));
}

// With two objects on one locator, both follow it but only the one added first is found here.
C3dVisibleObject* CMvlaObject::GetExtraObject(CString const& locator) const
{
  for (int i = 0; i < m_ExtraObjects.GetSize(); ++i)
    if (m_ExtraObjects[i].first == locator)
      return m_ExtraObjects[i].second;
  return nullptr;
}
