#pragma once
// The little animated figure that stands for a unit on the map: three animated model copies
// of one figure (idle, walk, fire), one of them shown at a time, all given the owning
// country's texture, with other objects hung on their locators. The map code works with
// CSmallAvatarBase; the game derives its own avatar from CSmallAvatar.

#include "engine/graphics/mvlaobject.h"
#include "engine/graphics/object3d.h"

class CGraphics;
class CGraphicsSet;

class CSmallAvatarBase : public C3dObject
{
public:
  bool SetAnimation(CString const& name, bool flag) override = 0;
  virtual CMvlaObject* GetCurrent() = 0;
  virtual void SetZoomedOut(bool zoomedOut) = 0;
  virtual void AddExtraObjectToLocator(CString const& locator, C3dVisibleObject* object, CString const& animation,
                                       EExtraAvatarEffect effect) = 0;
  virtual C3dVisibleObject* GetExtraObjectToLocator(CString const& locator, CString const& animation) = 0;
  virtual bool HasFireFramesLocator(CString const&) { return false; }
  virtual void DeactivateAll() = 0;
};

class CSmallAvatar : public CSmallAvatarBase
{
public:
  // The figure's types name + "_walk", "_idle", "_fire", each missing one replaced by
  // "latingfx_1_walk"; a pose whose type does not exist at all has no model. Inactive, idle
  // current.
  CSmallAvatar(CString const& name, CGraphics& graphics, CGraphicsSet& set, CGraphicsSet& secondSet);
  ~CSmallAvatar() override;

  // Activates the current model only.
  void Activate() override;
  void Deactivate() override;
  virtual void ActivateAll();
  void DeactivateAll() override;
  // "idle", "walk" or "fire": every model deactivated, that one current and, while the avatar
  // is active, activated; true. Any other name: false, every model deactivated, the current
  // one unchanged.
  bool SetAnimation(CString const& name, bool flag) override;
  CMvlaObject* GetCurrent() override { return m_pCurrent; }
  void SetZoomedOut(bool) override {}
  void SetRenderMask(unsigned int mask) override;
  // The country's texture from the repository on every model; false when it has none.
  bool SetTexture(CString const& country) override;
  bool HasFireFramesLocator(CString const& locator) override;
  void AddExtraObjectToLocator(CString const& locator, C3dVisibleObject* object, CString const& animation,
                               EExtraAvatarEffect effect) override;
  C3dVisibleObject* GetExtraObjectToLocator(CString const& locator, CString const& animation) override;
  // The ray into the avatar's space against the idle model's bounding box: 1 or -1.
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const& view, CVector3<float> direction,
                          CVector3<float>& hit, bool flag) override;

  CMvlaObject* GetIdle() const { return m_pIdle; }
  CMvlaObject* GetWalk() const { return m_pWalk; }
  CMvlaObject* GetFire() const { return m_pFire; }
  CString const& GetAnimationName() const { return m_AnimationName; }

protected:
  // The model named by the animation; null for another name.
  CMvlaObject* ModelOf(CString const& animation) const;
  CMvlaObject* Create(CString const& type);

  CGraphics& m_Graphics;
  CGraphicsSet& m_Set;
  CGraphicsSet& m_SecondSet;
  CMvlaObject* m_pCurrent = nullptr;
  CMvlaObject* m_pIdle = nullptr;  // owned, as the walk and fire models
  CMvlaObject* m_pWalk = nullptr;
  CMvlaObject* m_pFire = nullptr;
  CString m_AnimationName;
};
