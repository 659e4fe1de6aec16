// The units' figures on the map, their shields, and the repository of their models.
#include "game/worldmap/unitavatars.h"

#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/graphics/graphicsset.h"
#include "game/country/country.h"
#include "game/country/countrytag.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/shields.h"

namespace
{
constexpr float SHIELD_HEIGHT = 5.0f;
} // namespace

CQRVSmallAvatar::CQRVSmallAvatar(CString const& model, CQRVGraphics& graphics, CGraphicsSet& set,
                                 CGraphicsSet& farSet)
    : CSmallAvatar(model, graphics, set, farSet), m_FarSet(farSet)
{
  // The shield is built once and starts inactive, since a new avatar is not zoomed out. It is
  // registered in the far set but attached to the avatar, so the translation is an offset from the
  // figure.
  m_pShield = new CShield3dObject(graphics, graphics.GetFlagTexturemap(), nullptr, false);
  m_pShield->SetTranslation(CVector3<float>(0.0f, SHIELD_HEIGHT, 0.0f));
  farSet.Add3dObject(m_pShield);
  m_pShield->Deactivate();
  m_pShield->Detach();
  m_pShield->AttachTo(this);
}

CQRVSmallAvatar::~CQRVSmallAvatar()
{
  // Released through the graphics object with the same far set it was added to, rather than by a
  // plain delete.
  if (m_pShield != nullptr)
    m_Graphics.Delete3dObject(m_pShield, m_FarSet);
  m_pShield = nullptr;
}

CGraphicalObject* CQRVSmallAvatar::GetShown() const
{
  // May be null when no figure is current, so callers check the result.
  if (m_bZoomedOut)
    return m_pShield;
  return m_pCurrent;
}

void CQRVSmallAvatar::SetCountryTag(CCountryTag const* tag)
{
  m_pCountry = tag;
  // A null tag is remembered but leaves the shield and the colours as they were.
  if (tag == nullptr)
    return;
  m_pShield->SetCountryTag(*tag);
  // The textured flag is read only at this moment, so SetTexture has to come before this call if
  // the figure is to stay untinted.
  if (m_bTextured)
    return;
  CCountry const* country = tag->GetCountry();
  if (country == nullptr)
    return;
  CColor const first = country->GetUnitColor(CCountry::UNIT_COLOR_1);
  CColor const second = country->GetUnitColor(CCountry::UNIT_COLOR_2);
  CColor const third = country->GetUnitColor(CCountry::UNIT_COLOR_3);
  for (CMvlaObject* figure : {m_pIdle, m_pWalk, m_pFire})
    if (figure != nullptr)
      figure->SetColors(first, second, third);
}

bool CQRVSmallAvatar::SetTexture(CString const& name)
{
  // The flag holds the result of the last attempt, so after a failed one the next SetCountryTag
  // tints the figure again.
  m_bTextured = CSmallAvatar::SetTexture(name);
  return m_bTextured;
}

bool CQRVSmallAvatar::SetAnimation(CString const& name, bool flag)
{
  m_AnimationName = name;
  // The flag argument is dropped here, and true says only that the name was stored, not that the
  // animation exists.
  if (m_bZoomedOut)
    return true;
  // Puts out the previous figure and the shield before the base class picks the new figure.
  DeactivateAll();
  return CSmallAvatar::SetAnimation(name, flag);
}

void CQRVSmallAvatar::SetZoomedOut(bool zoomedOut)
{
  // m_bZoomedOut changes only inside this branch. A change of zoom that happens out of view is
  // therefore made up for by the first call after the avatar is back in view.
  if (GetInFrustum() && IsActive())
  {
    if (!m_bZoomedOut && zoomedOut)
    {
      DeactivateAll();
      m_pShield->Activate();
      m_bZoomedOut = true;
    }
    else if (m_bZoomedOut && !zoomedOut)
    {
      // Must be cleared before SetAnimation, which would otherwise store the name and return
      // without showing a figure. The name is passed as a copy because SetAnimation assigns to
      // m_AnimationName itself.
      m_bZoomedOut = false;
      SetAnimation(CString(m_AnimationName), false);
    }
    // Asked again after a possible switch. This also brings back an object that the branch below
    // put out while the avatar was out of view.
    CGraphicalObject* shown = GetShown();
    if (IsActive() && shown != nullptr && !shown->IsActive())
      shown->Activate();
    return;
  }
  // Only the shown object is put out; the avatar's own m_bActive is not touched here, so it can
  // reappear by itself.
  CGraphicalObject* shown = GetShown();
  if (shown != nullptr && shown->IsActive())
    shown->Deactivate();
}

void CQRVSmallAvatar::SetYRotate(float angle)
{
  CSmallAvatar::SetYRotate(angle);
  // Idling, the shield turns back by as much, so its heading in the world stays.
  m_pShield->SetYRotate(m_AnimationName == "idle" ? -angle : 0.0f);
}

void CQRVSmallAvatar::SetRenderMask(unsigned int mask)
{
  CSmallAvatar::SetRenderMask(mask);
  if (m_pShield != nullptr)
    m_pShield->SetRenderMask(mask);
}

void CQRVSmallAvatar::Activate()
{
  // Zoomed out, the base version is bypassed so that no figure lights up beside the shield, and
  // m_bActive has to be set here instead.
  if (!m_bZoomedOut)
  {
    CSmallAvatar::Activate();
    return;
  }
  m_bActive = true;
  m_pShield->Activate();
}

void CQRVSmallAvatar::DeactivateAll()
{
  // Leaves m_bZoomedOut alone, so GetShown still names the right object for a later activation.
  CSmallAvatar::DeactivateAll();
  if (m_pShield != nullptr)
    m_pShield->Deactivate();
}

CQRVMovingSmallAvatar::CQRVMovingSmallAvatar(CConstruction* construction, CString const& model,
                                             CQRVGraphics& graphics, CGraphicsSet& set, CGraphicsSet& secondSet)
    : CSmallAvatar(model, graphics, set, secondSet), m_pConstruction(construction)
{
}

CQRVMovingSmallAvatar::~CQRVMovingSmallAvatar() = default;

CQRVSmallAvatarRepository::~CQRVSmallAvatarRepository() = default;

CList<CQRVSmallAvatarRepository::SEntry> CQRVSmallAvatarRepository::ListFiles(CString const& extension)
{
  CList<SEntry> entries;
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  CSystem const* system = CSystem::AccessInstance();
  // Without directory settings the action is NOT_MODDED, which is why the mod branch can use the
  // pointer unchecked.
  int const action =
      directories != nullptr ? directories->GetModAction(CDirectorySettings::GFX) : CDirectorySettings::NOT_MODDED;
  CString const base =
      (directories != nullptr ? directories->GetOriginalDirectory(CDirectorySettings::GFX) : CString("gfx")) +
      "/anims/";
  CList<CString> modFiles;
  if (action == CDirectorySettings::REPLACE || action == CDirectorySettings::EXTEND)
  {
    CString const mod = directories->GetModDirectory(CDirectorySettings::GFX) + "/anims/";
    modFiles = system->GetFileNames(mod, extension);
    for (auto it = modFiles.GetHead(); it.IsValid(); ++it)
      entries.Append(SEntry{mod, *it});
  }
  // REPLACE lists the mod's files alone. With EXTEND, a mod holding a.mvla over a base with a.mvla
  // and b.mvla gives the mod's a and the base's b. Otherwise modFiles is empty and nothing is held
  // back.
  if (action != CDirectorySettings::REPLACE)
  {
    CList<CString> const baseFiles = system->GetFileNamesExcept(base, modFiles, extension);
    for (auto it = baseFiles.GetHead(); it.IsValid(); ++it)
      entries.Append(SEntry{base, *it});
  }
  return entries;
}

void CQRVSmallAvatarRepository::ReadFromFolder(CString const&, CGraphics* graphics)
{
  // Each call replaces the earlier declarations. The text is kept even when graphics is null; it
  // is just not read then.
  delete m_pDeclarations;
  m_pDeclarations = new CBlob();
  std::string text = "\nobjectTypes = {\n";
  CList<SEntry> const entries = ListFiles(CString(".mvla"));
  for (auto it = entries.GetHead(); it.IsValid(); ++it)
  {
    std::string const& file = it->file.GetStdString();
    // A quotation mark or line break in a name would change the generated records.
    if (file.size() <= 5 || file.find_first_of("\"\r\n") != std::string::npos ||
        it->folder.GetStdString().find_first_of("\"\r\n") != std::string::npos)
      continue;
    text += "\nanimatedType ={ \n";
    // Cuts the five characters of ".mvla": tank.mvla is declared as "tank", while xfile keeps the
    // full path. The size check above skips a name that is nothing but the extension.
    text += "\nname = \"" + file.substr(0, file.size() - 5) + "\"";
    text += "\nxfile = \"" + it->folder.GetStdString() + file + "\"";
    text += "\n}\n";
  }
  text += "\n}\n";
  m_pDeclarations->Append(text.data(), static_cast<unsigned long>(text.size()));
  if (graphics == nullptr)
    return;
  // The reader works on a copy, leaving m_pDeclarations as built. The copy is declared before the
  // reader and so outlives it.
  CBlob copy(*m_pDeclarations);
  CReader reader(new CTextLexer(new CMemoryFile(&copy, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  graphics->Read(reader);
}

void CQRVSmallAvatarRepository::ReadTexturesFromFolder(CString const&, CGraphics* graphics)
{
  CList<SEntry> const entries = ListFiles(CString(".dds"));
  for (auto it = entries.GetHead(); it.IsValid(); ++it)
  {
    std::string const& file = it->file.GetStdString();
    if (file.size() <= 4)
      continue;
    // Only the path is recorded under the name without ".dds"; no texture is loaded here. Entries
    // from earlier calls stay unless the same name comes again.
    m_Textures[CString(file.substr(0, file.size() - 4))] = it->folder + it->file;
  }
  m_pGraphics = graphics;
}
