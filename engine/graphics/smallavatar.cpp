// CSmallAvatar: the three poses, which one is shown, textures and locator objects, picking.
#include "engine/graphics/smallavatar.h"

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/mvlatype.h"
#include "engine/graphics/smallavatarrepository.h"

namespace
{
constexpr char const* kFallbackType = "latingfx_1_walk";
} // namespace

// The record's kind is checked before anything is created, so a type of another kind leaves no
// object behind in the set that the cast would turn into null.
CMvlaObject* CSmallAvatar::Create(CString const& type)
{
  C3dObjectType* record = m_Graphics.GetType(type);
  if (record == nullptr || dynamic_cast<CMvlaType*>(record) == nullptr)
    return nullptr;
  return dynamic_cast<CMvlaObject*>(m_Graphics.CreateVisible3dObj(type, m_Set));
}

CSmallAvatar::CSmallAvatar(CString const& name, CGraphics& graphics, CGraphicsSet& set, CGraphicsSet& secondSet)
    : m_Graphics(graphics), m_Set(set), m_SecondSet(secondSet)
{
  CMvlaObject** poses[3] = {&m_pWalk, &m_pIdle, &m_pFire};
  char const* suffixes[3] = {"_walk", "_idle", "_fire"};
  for (int i = 0; i < 3; ++i)
  {
    // The fallback covers only a name with no record at all. If the record exists but is not a
    // CMvlaType, Create answers null and the pose stays empty, which the rest of the class allows
    // for.
    CString const own = name + suffixes[i];
    *poses[i] = Create(m_Graphics.GetType(own) != nullptr ? own : CString(kFallbackType));
    // The + 1 skips the underscore, so "_walk" is logged as "walk".
    if (*poses[i] == nullptr)
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Figure \"" << name << "\" has no model for \""
                                                          << suffixes[i] + 1 << "\".";
  }
  for (CMvlaObject* model : {m_pWalk, m_pFire, m_pIdle})
    if (model != nullptr)
    {
      model->Detach();
      model->AttachTo(this);
    }
  // The idle pose is chosen but not shown: every model stays inactive until Activate is called.
  m_pCurrent = m_pIdle;
  DeactivateAll();
}

// The models are deleted through the graphics owner with the same set Create made them in.
CSmallAvatar::~CSmallAvatar()
{
  for (CMvlaObject* model : {m_pWalk, m_pFire, m_pIdle})
    if (model != nullptr)
      m_Graphics.Delete3dObject(model, m_Set);
  m_pCurrent = m_pIdle = m_pWalk = m_pFire = nullptr;
}

void CSmallAvatar::Activate()
{
  m_bActive = true;
  if (m_pCurrent != nullptr)
    m_pCurrent->Activate();
}

// m_pCurrent is kept, so a later Activate brings back the same pose.
void CSmallAvatar::Deactivate()
{
  m_bActive = false;
  DeactivateAll();
}

// Changes neither m_bActive nor m_pCurrent; the next SetAnimation or Deactivate ends the state
// with several poses active.
void CSmallAvatar::ActivateAll()
{
  for (CMvlaObject* model : {m_pIdle, m_pWalk, m_pFire})
    if (model != nullptr)
      model->Activate();
}

void CSmallAvatar::DeactivateAll()
{
  for (CMvlaObject* model : {m_pIdle, m_pWalk, m_pFire})
    if (model != nullptr)
      model->Deactivate();
}

// Null means either an unknown name or a pose whose model could not be created.
CMvlaObject* CSmallAvatar::ModelOf(CString const& animation) const
{
  if (animation == "idle")
    return m_pIdle;
  if (animation == "walk")
    return m_pWalk;
  if (animation == "fire")
    return m_pFire;
  return nullptr;
}

// While the figure is inactive this only records the choice, and Activate shows it later. A known
// name without a model still answers true and leaves m_pCurrent null. An unknown name is stored
// and hides all poses, but m_pCurrent keeps the earlier one.
bool CSmallAvatar::SetAnimation(CString const& name, bool)
{
  m_AnimationName = name;
  DeactivateAll();
  if (name != "idle" && name != "walk" && name != "fire")
    return false;
  CMvlaObject* model = ModelOf(name);
  if (m_bActive && model != nullptr)
    model->Activate();
  m_pCurrent = model;
  return true;
}

void CSmallAvatar::SetRenderMask(unsigned int mask)
{
  m_nRenderMask = mask;
  for (CMvlaObject* model : {m_pIdle, m_pWalk, m_pFire})
    if (model != nullptr)
      model->SetRenderMask(mask);
}

bool CSmallAvatar::SetTexture(CString const& country)
{
  CString path = CSmallAvatarRepository::AccessInstance()->GetTextureForCountry(country);
  // Without a path for the country the models keep the textures they have.
  if (path.IsEmpty())
    return false;
  for (CMvlaObject* model : {m_pIdle, m_pWalk, m_pFire})
    if (model != nullptr)
      model->SetTexture(path);
  return true;
}

bool CSmallAvatar::HasFireFramesLocator(CString const& locator)
{
  return m_pFire != nullptr && m_pFire->GetModelType()->HasLocatorForLastFrame(locator);
}

void CSmallAvatar::AddExtraObjectToLocator(CString const& locator, C3dVisibleObject* object, CString const& animation,
                                           EExtraAvatarEffect effect)
{
  if (CMvlaObject* model = ModelOf(animation))
    model->AddExtraObject(locator, object, effect);
}

C3dVisibleObject* CSmallAvatar::GetExtraObjectToLocator(CString const& locator, CString const& animation)
{
  CMvlaObject* model = ModelOf(animation);
  return model != nullptr ? model->GetExtraObject(locator) : nullptr;
}

// Picking tests the idle model whichever pose is shown, and answers -1 when there is none.
float CSmallAvatar::IntersectDistance(CVector2<float>, CMatrix4<float> const& view, CVector3<float> direction,
                                      CVector3<float>& hit, bool flag)
{
  if (m_pIdle == nullptr)
    return -1.0f;
  // The inverse of world times view leads from view space back to model space. The eye is the
  // origin of view space, so the inverse's translation is the eye's position in the model.
  CMatrix4<float> inverse = m_AbsoluteMatrix * view;
  inverse.Invert();
  // With w = 0 the direction is rotated and scaled but not moved by the translation.
  CVector4<float> turned = CVector4<float>(direction.x, direction.y, direction.z, 0.0f) * inverse;
  return m_pIdle->GetModelType()->LineIntersect(inverse.GetTranslation(), CVector3<float>(turned.x, turned.y, turned.z),
                                                hit, flag);
}
