#pragma once
// The figures of armies and fleets on the map. CQRVSmallAvatar is a unit's figure: it carries a
// flat shield of its country in the far set that stands for the figure while the map is zoomed
// out, tints untextured figures with the country's unit colours and keeps the shield's heading
// while the figure idles. CQRVMovingSmallAvatar is a plain figure that remembers the
// construction it stands for. CQRVSmallAvatarRepository finds the figures' models and
// textures in the graphics folder's "anims" folder, the active mod's first.

#include "engine/foundation/list.h"
#include "engine/graphics/smallavatar.h"
#include "engine/graphics/smallavatarrepository.h"

class CConstruction;
class CCountryTag;
class CQRVGraphics;
class CShield3dObject;

class CQRVSmallAvatar : public CSmallAvatar
{
public:
  CQRVSmallAvatar(CString const& model, CQRVGraphics& graphics, CGraphicsSet& set, CGraphicsSet& farSet);
  ~CQRVSmallAvatar() override;
  CQRVSmallAvatar(CQRVSmallAvatar const&) = delete;
  CQRVSmallAvatar& operator=(CQRVSmallAvatar const&) = delete;

  // The unit's own tag (kept, not copied): the shield shows it; an untextured figure takes the
  // country's three unit colours.
  void SetCountryTag(CCountryTag const* tag);
  bool SetTexture(CString const& name) override;
  // While zoomed out only the name is kept; it takes effect on the way back.
  bool SetAnimation(CString const& name, bool flag) override;
  // Moves between the figure and the shield only while the avatar is active and in view;
  // otherwise the current object is put out.
  void SetZoomedOut(bool zoomedOut) override;
  // The shield keeps its heading in the world while the figure idles.
  void SetYRotate(float angle) override;
  void SetRenderMask(unsigned int mask) override;
  // Zoomed out, the shield is what shows.
  void Activate() override;
  void DeactivateAll() override;

  bool IsZoomedOut() const { return m_bZoomedOut; }
  bool IsTextured() const { return m_bTextured; }
  CShield3dObject* GetShield() const { return m_pShield; }
  CCountryTag const* GetCountryTag() const { return m_pCountry; }
  // The object shown now: the shield while zoomed out, else the current figure.
  CGraphicalObject* GetShown() const;

private:
  CGraphicsSet& m_FarSet;
  bool m_bZoomedOut = false;
  CShield3dObject* m_pShield = nullptr;  // owned, lives in the far set
  CCountryTag const* m_pCountry = nullptr; // the unit's
  bool m_bTextured = false;
};

class CQRVMovingSmallAvatar : public CSmallAvatar
{
public:
  CQRVMovingSmallAvatar(CConstruction* construction, CString const& model, CQRVGraphics& graphics, CGraphicsSet& set,
                        CGraphicsSet& secondSet);
  ~CQRVMovingSmallAvatar() override;
  CConstruction* GetConstruction() const { return m_pConstruction; }

private:
  CConstruction* m_pConstruction;  // not owned
};

class CQRVSmallAvatarRepository : public CSmallAvatarRepository
{
public:
  ~CQRVSmallAvatarRepository() override;
  // The folder argument is not used: the files come from the directory settings' graphics
  // folders (the mod's anims folder, then the base game's files the mod does not have).
  void ReadFromFolder(CString const& folder, CGraphics* graphics) override;
  void ReadTexturesFromFolder(CString const& folder, CGraphics* graphics) override;

  // The paths of the anims folders' files with the extension, the mod's first; each entry is
  // the folder ("<gfx>/anims/") and the file name.
  struct SEntry
  {
    CString folder, file;
  };
  static CList<SEntry> ListFiles(CString const& extension);
};
