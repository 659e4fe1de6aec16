// The units' figures on the drawn map: making them from the owner's look, standing them on the
// provinces, their poses, the zoom switch to the shields and the ships' rocking.
#include "game/worldmap/unitfigures.h"

#include <cmath>

#include "engine/graphics/graphicsset.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmultipartarrow.h"
#include "game/worldmap/unitavatars.h"

namespace
{
constexpr unsigned int MAP_OBJECT_MASK = 2;
constexpr float ARMY_SCALE = 0.6f;
// Upper bound of the search only. The locators are numbered from 1, and the loop in AddGunEffects
// stops at the first number the model lacks.
constexpr int GUN_LOCATORS = 39;

// Decides whether CreateFigure sets the unit's own texture. Ships and the armies of the tags REB
// and NAT get no texture call.
bool IsOrdinaryArmy(CUnit const& unit)
{
  CString const tag = unit.GetCountry().GetString();
  return unit.IsArmy() && tag != "REB" && tag != "NAT";
}
} // namespace

CMapUnitGraphics::~CMapUnitGraphics()
{
  DeleteAll();
}

// A null pointer and a figure of another type both come back as null, so the callers need one
// check for either.
CQRVSmallAvatar* CMapUnitGraphics::Find(CGraphicalObject* figure) const
{
  return figure != nullptr ? dynamic_cast<CQRVSmallAvatar*>(figure) : nullptr;
}

// Called once for each new figure, before its first animation is set. An army gets a single smoke
// object on locator 1, while a ship gets effects along its whole row of guns. A model without the
// locators simply stays without effects.
void CMapUnitGraphics::AddGunEffects(CQRVSmallAvatar& avatar, bool navy)
{
  CQRVGraphics& graphics = m_Map.GetGraphics();
  CGraphicsSet& particles = m_Map.GetParticleSet();
  if (!navy)
  {
    CString const locator("mvl_small_arms_fire_1");
    if (!avatar.HasFireFramesLocator(locator))
      return;
    if (auto* smoke = dynamic_cast<C3dVisibleObject*>(graphics.CreateParticle(CString("siege_smoke"), particles)))
    {
      smoke->Activate();
      avatar.AddExtraObjectToLocator(locator, smoke, CString("fire"), EXTRA_EFFECT_BURST);
    }
    return;
  }
  // Every other gun of a ship fires: flashes and smoke in turn.
  int count = 0;
  for (int i = 1; i <= GUN_LOCATORS; ++i)
  {
    CString const locator = CString("mvl_small_arms_fire_") + CString(i);
    if (!avatar.HasFireFramesLocator(locator))
      break;
    // Only odd numbers pass. Locators 1, 3, 5 and 7 meet counts 0, 1, 2 and 3 and become flash,
    // smoke, flash, smoke; a ship with all 39 gets ten of each.
    if (i % 2 == 0)
      continue;
    bool const flash = count % 2 == 0;
    CGraphicalObject* made = graphics.CreateParticle(CString(flash ? "naval_gun_fire" : "naval_gun_smoke"), particles);
    if (auto* effect = dynamic_cast<C3dVisibleObject*>(made))
    {
      avatar.AddExtraObjectToLocator(locator, effect, CString("fire"),
                                     flash ? EXTRA_EFFECT_NAVAL_SMOKE_SMALL : EXTRA_EFFECT_NAVAL_SMOKE);
      effect->Deactivate();
    }
    // Counts the gun even when its effect could not be made, so the alternation stays tied to the
    // locator number.
    ++count;
  }
}

CGraphicalObject* CMapUnitGraphics::CreateFigure(CUnit& unit)
{
  auto found = m_Figures.find(&unit);
  if (found != m_Figures.end())
  {
    // A unit owns one figure: an old one still known goes first.
    CQRVSmallAvatar* old = found->second;
    // The entry goes before the object, so m_Figures does not hold a pointer to a deleted figure.
    m_Figures.erase(found);
    m_Map.GetGraphics().Delete3dObject(old, m_Map.GetObjectSet());
  }
  CQRVGraphics& graphics = m_Map.GetGraphics();
  CQRVSmallAvatar* avatar =
      graphics.CreateQRVSmallAvatar(unit.GetAvatarModelName(), m_Map.GetObjectSet(), m_Map.GetFarObjectSet());
  avatar->SetRenderMask(MAP_OBJECT_MASK);
  if (IsOrdinaryArmy(unit))
    avatar->SetTexture(unit.GetAvatarTextureName());
  avatar->SetCountryTag(&unit.GetCountry());
  AddGunEffects(*avatar, unit.IsNavy());
  avatar->SetAnimation(CString("idle"), false);
  avatar->Activate();
  if (unit.IsArmy())
    avatar->SetScale(ARMY_SCALE);
  // DeleteFigure and DeleteAll go by this entry; a figure that is not entered here would not be
  // taken down by them.
  m_Figures[&unit] = avatar;
  return avatar;
}

// Null, a replaced figure, or one already taken down by DeleteAll does not match the entry, and
// the call does nothing.
void CMapUnitGraphics::DeleteFigure(CUnit& unit, CGraphicalObject* figure)
{
  auto found = m_Figures.find(&unit);
  // Only a figure made here, and still standing, is deleted.
  if (found == m_Figures.end() || found->second != figure)
    return;
  m_Figures.erase(found);
  figure->Deactivate();
  m_Map.GetGraphics().Delete3dObject(figure, m_Map.GetObjectSet());
}

// Each map is swapped into a local before its loop. Should a unit call back into a delete method
// while it forgets, that method finds no entry, so nothing is deleted twice and the loop's
// iterators stay valid.
void CMapUnitGraphics::DeleteAll()
{
  // Arrows and markers first: their parts hang under the provinces like the figures.
  std::map<CUnit*, CMultipartArrow*> arrows;
  arrows.swap(m_Arrows);
  for (auto& [unit, arrow] : arrows)
  {
    unit->ForgetArrowAndMarker();
    delete arrow;
  }
  std::map<CUnit*, CGraphicalObject*> markers;
  markers.swap(m_Markers);
  for (auto& [unit, marker] : markers)
  {
    unit->ForgetArrowAndMarker();
    m_Map.GetGraphics().Delete3dObject(marker, m_Map.GetArrowSet());
  }
  std::map<CUnit*, CQRVSmallAvatar*> figures;
  figures.swap(m_Figures);
  for (auto& [unit, avatar] : figures)
  {
    // The unit may hold another figure by now; only a pointer to the one being deleted is cleared.
    if (unit->GetAvatar() == avatar)
      unit->ForgetAvatar();
    m_Map.GetGraphics().Delete3dObject(avatar, m_Map.GetObjectSet());
  }
}

void CMapUnitGraphics::SetAnimation(CGraphicalObject* figure, CString const& animation)
{
  if (CQRVSmallAvatar* avatar = Find(figure))
    avatar->SetAnimation(animation, false);
}

void CMapUnitGraphics::SetYRotate(CGraphicalObject* figure, float angle)
{
  if (CQRVSmallAvatar* avatar = Find(figure))
    avatar->SetYRotate(angle);
}

// Takes any graphical object, not just avatars, and acts only on a change of state.
void CMapUnitGraphics::Show(CGraphicalObject* figure, bool shown)
{
  if (figure == nullptr || figure->IsActive() == shown)
    return;
  shown ? figure->Activate() : figure->Deactivate();
}

// Does nothing unless the figure, the drawn province and the template are all there, so a failed
// call leaves the figure where it stood.
void CMapUnitGraphics::Place(CGraphicalObject* figure, CProvince const& province, CVector3<float> const& position)
{
  CQRVSmallAvatar* avatar = Find(figure);
  CProvinceInterface* shown = m_Map.GetProvince(province.GetID());
  CProvinceTemplate const* shape = province.GetTemplate();
  if (avatar == nullptr || shown == nullptr || shape == nullptr)
    return;
  avatar->SetTranslation(CQRVGraphicalMap::OffsetInProvince(*shown, position));
  m_Map.AttachToProvince(shown, avatar, true);
}

// The zoom switch applies to every unit's figure. The matrix work after it is for ships seen close
// up, which is why the order of the early returns matters.
void CMapUnitGraphics::Update(CUnit& unit, bool zoomedOut)
{
  CQRVSmallAvatar* avatar = Find(unit.GetAvatar());
  if (avatar == nullptr)
    return;
  avatar->SetZoomedOut(zoomedOut);
  CNavy const* navy = unit.GetNavy();
  if (navy == nullptr || zoomedOut)
    return;
  // A ship rolls and pitches on the waves, faster in battle, about its own heading.
  avatar->SetYRotate(0.0f);
  CMvlaObject* mesh = avatar->GetCurrent();
  if (!avatar->GetInFrustum() || mesh == nullptr)
    return;
  float const t = navy->GetAvatarClock();
  // The swing is 1/32 radian, about 1.8 degrees either way. One roll takes about 18.2 clock units;
  // one pitch takes about 9.3 at rest and 6.1 in battle.
  float const roll = std::sin(0.3456f * t) / 32.0f;
  float const pitch = navy->InCombat() ? std::sin(3.0f * 0.3456f * t) / 32.0f : std::sin(0.678f * t) / 32.0f;
  // Read before the matrix is rebuilt and put back at the end, since the scale and turns start
  // from a matrix without the mesh's offset.
  CVector3<float> const at = mesh->GetRelativeMatrix().GetTranslation();
  CMatrix4<float> local(avatar->GetScale());
  // The scale must not reach the homogeneous element, or it would cancel out of the transformed
  // points.
  local.m[3][3] = 1.0f;
  CMatrix4<float> turn;
  // The order of the products counts: roll is multiplied in before the heading and pitch after it.
  // Swapping them tilts the ship differently.
  turn.SetRotationX(roll);
  local *= turn;
  turn.SetRotationY(navy->GetAvatarRotation());
  local *= turn;
  turn.SetRotationZ(pitch);
  local *= turn;
  local.SetTranslation(at);
  mesh->SetWorldMatrix(local);
  // Local times the avatar's absolute matrix: the mesh rocks within the figure, whose own place on
  // the map is not changed.
  mesh->SetAbsoluteMatrix(local * avatar->GetAbsoluteMatrix());
}

// Growing x gives atan2(0, 1) + pi/2, about 1.57; growing z gives -pi/2 + pi/2 = 0. Results run up
// to 3 pi/2 and are not brought into one turn around zero. Equal points give pi/2.
float CMapUnitGraphics::GetHeading(CVector3<float> const& from, CVector3<float> const& to) const
{
  // Map y runs south; a figure at rest with no turn faces along the map's y.
  return std::atan2(from.z - to.z, to.x - from.x) + 1.5707964f;
}

// The figure must exist before it can be placed or animated, so each unit goes through the steps
// in this order. A unit without a location still gets a figure, only unplaced.
void InitialiseUnitFigures()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  for (int index = 0; index < state->GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state->GetCountryAt(index);
    if (country == nullptr)
      continue;
    for (CUnit* unit : *country->GetUnits())
    {
      unit->InitialiseAvatar();
      if (unit->GetLocation() != nullptr)
        unit->PlaceAvatar(*unit->GetLocation());
      // Movement comes first: a unit that both moves and fights gets its movement sprite here, not
      // the fire animation.
      if (unit->IsMoving())
        unit->SetMovementSprite();
      else if (unit->InCombat() && unit->GetAvatar() != nullptr)
        TUnitGraphics::AccessInstance()->SetAnimation(unit->GetAvatar(), CString("fire"));
    }
  }
}
