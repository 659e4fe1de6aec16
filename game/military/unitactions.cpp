// The rule queries of units: whom a unit may fight, whether it may besiege or blockade, how
// strong the computer opponents count it, where it may go, and the army's manpower needs.
#include <cstdio>
#include <cstring>

#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/combatcalls.h"
#include "game/military/subunit.h"
#include <cstring>

#include "game/military/unit.h"
#include "game/military/unitgraphics.h"
#include "game/military/unitorders.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
bool AtWar(CCountryTag const& tag, CCountryTag const& other)
{
  CCountry* country = tag.GetCountry();
  return country != nullptr && country->IsEnemy(other);
}

// A war between two real countries, not the standing hostility of rebels, pirates and natives.
bool InRealWar(CCountryTag const& tag, CCountryTag const& other)
{
  return tag.IsReal() && other.IsReal() && other.IsCountry() && AtWar(tag, other);
}

bool IsSeaProvince(CProvince const* province)
{
  return province != nullptr && !province->IsLand();
}

// 50 x (default morale - morale) / default morale + 100 x (1 - strength).
CFixedPoint DamageScore(CSubUnit const* subUnit)
{
  CFixedPoint const defaultMorale = subUnit->GetDefaultMorale();
  CFixedPoint morale;
  if (defaultMorale != CFixedPoint(0))
    morale = CFixedPoint(50) * (defaultMorale - subUnit->GetMorale()) / defaultMorale;
  return morale + CFixedPoint(100) * (CFixedPoint(1) - subUnit->GetStrength());
}
} // namespace

bool CUnit::IsSelectable() const
{
  // The player selects only his own units.
  return m_pGraphicsOwner != nullptr && m_Country.GetIndex() == m_pGraphicsOwner->GetPlayer().GetIndex();
}

void CUnit::PerformAction(CProvince* province, bool append)
{
  if (m_pGraphicsOwner == nullptr || IsEmpty() || m_bRetreating || province == nullptr)
    return;
  CSession* session = m_pGraphicsOwner->GetSession();
  // A click on the unit's own province stops it; with Shift while it moves it marches back.
  if (province == m_pLocation && (!append || !IsMoving()))
  {
    PostCancelMovement(session, this);
    return;
  }
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  bool const player = state != nullptr && m_Country.IsCountry() && state->GetPlayer() == m_Country;
  if (CanMoveTo(province))
  {
    if (IsSelected())
      AttachProjectionObjectToProvince(province, "legal_selection_projection");
    PostMoveOrder(session, this, province->GetID(), !append);
    if (player)
      m_pGraphicsOwner->PlaySoundOnce(IsArmy() ? "army_move" : "navy_move");
  }
  else
  {
    if (IsSelected())
      AttachProjectionObjectToProvince(province, "illegal_selection_projection");
    if (player)
      m_pGraphicsOwner->PlaySoundOnce("illegal_moveorder");
  }
}

bool CUnit::IsValidOpponent(CUnit const* other) const
{
  if (other == nullptr || m_bExiled || other->IsExiled() || other == this ||
      other->GetCountry().GetIndex() == m_Country.GetIndex())
    return false;
  if (InCombat() && other->InCombat() && GetCombat() != other->GetCombat())
    return false;
  if (m_bRetreating || other->IsRetreating() || IsArmy() != other->IsArmy())
    return false;
  if (IsArmy() && IsSeaProvince(m_pLocation))
    return false;
  if (IsNavy() && m_pLocation != nullptr && m_pLocation->IsLand())
    return false;
  return AtWar(m_Country, other->GetCountry());
}

bool CUnit::CanSiege() const
{
  return !IsMoving() && !m_bRetreating && GetTotalStrength() > CFixedPoint::FromRaw(1);
}

bool CUnit::MayBlockade(CProvince const* province) const
{
  if (InCombat() || m_bRetreating || province == nullptr)
    return false;
  CCountry* owner = m_Country.GetCountry();
  return AtWar(m_Country, province->GetController()) && owner != nullptr && owner->GetTechnologyStatus() != nullptr &&
         owner->GetTechnologyStatus()->MayBlockade();
}

CFixedPoint CUnit::GetStrengthFactor(bool morale, bool notReduced, CProvince* province, bool reduce) const
{
  CFixedPoint total;
  for (CSubUnit const* subUnit : *this)
    total += subUnit->CalcStrengthFactor(!notReduced, morale, province, reduce);
  return total;
}

CSubUnit* CUnit::GetMostDamagedSubUnitAI() const
{
  CSubUnit* best = nullptr;
  CFixedPoint bestScore;
  for (CSubUnit* subUnit : GetAISubUnits())
  {
    CFixedPoint const score = DamageScore(subUnit);
    if (best == nullptr || score > bestScore)
    {
      best = subUnit;
      bestScore = score;
    }
  }
  return best;
}

CSubUnit* CUnit::GetLeastNeededSubUnitAI() const
{
  return GetMostDamagedSubUnitAI();
}

namespace
{
// CUnit::HaveAccess, in line in the army's and the fleet's: the paths ask it of every province
// they try.
inline bool UnitAccess(CUnit const& unit, CProvince const* province)
{
  if (province == nullptr)
    return false;
  CCountryTag const& tag = unit.GetCountry();
  CCountry* owner = tag.GetCountry();
  bool const discovered = province->IsDiscovered(tag);
  // The country finds a province it controls open (it is its own friend), and a discovered one
  // needs nothing more: the paths ask this of every province they try, most of them at home.
  if (discovered && owner != nullptr && province->GetController() == owner->GetTag())
    return true;
  // An explorer's leader opens only what is undiscovered; past here an explorer's province is
  // discovered, which answers already.
  if (!discovered && unit.HasLeader() && unit.GetLeader()->CanExplore())
    return true;
  if (owner == nullptr || !owner->HaveAccess(province))
    return false;
  // The cheap answers first (none has a side effect); the letters end in their NUL within the
  // tag's four bytes.
  return discovered || InRealWar(tag, province->GetOwner()) || std::memcmp(tag.GetTag(), "REB", 4) == 0;
}
} // namespace

bool CUnit::HaveAccess(CProvince const* province) const
{
  return UnitAccess(*this, province);
}

bool CArmy::HaveAccess(CProvince const* province) const
{
  if (province == nullptr)
    return false;
  if (!province->IsLand())
  {
    // An army goes to sea only aboard a fleet that can take it.
    for (CUnit const* unit : province->GetUnits())
      if (CNavy const* navy = unit->GetNavy(); navy != nullptr && navy->CanLoad(this))
        return true;
    return false;
  }
  if (m_bExiled && m_pLocation != nullptr && province->GetOwner() == m_pLocation->GetOwner())
    return true;
  return UnitAccess(*this, province);
}

bool CNavy::HaveAccess(CProvince const* province) const
{
  if (province == nullptr)
    return false;
  if (province->IsLand())
  {
    CCountry* owner = m_Country.GetCountry();
    CCountryTag const& controller = province->GetController();
    bool const hasPort = province->GetPort() != nullptr && province->GetOwner().IsCountry();
    if (!hasPort || owner == nullptr || owner->IsEnemy(controller))
      return false;
    // A country is its own friend.
    if (controller != m_Country && !owner->IsFriend(controller))
      return false;
  }
  return UnitAccess(*this, province);
}

CFixedPoint CArmy::GetManpowerNeed() const
{
  CFixedPoint need;
  for (CSubUnit const* subUnit : *this)
    if (subUnit->IsRegiment())
      need += CFixedPoint(1) - subUnit->GetStrength();
  return need;
}

CFixedPoint CArmy::GetNonMercManpowerNeed() const
{
  CFixedPoint need;
  for (CSubUnit const* subUnit : *this)
    if (subUnit->IsRegiment() && !subUnit->IsMercenary())
      need += CFixedPoint(1) - subUnit->GetStrength();
  return need;
}

CString CArmy::GetVisualStrength() const
{
  int men = 0;
  for (CSubUnit const* subUnit : *this)
    if (subUnit->IsRegiment())
      men += (subUnit->GetSizeModifier() * subUnit->GetStrength()).GetTruncated();
  if (men < 1000)
    return CString(men);
  char text[32];
  std::snprintf(text, sizeof text, "%d,%03d", men / 1000, men % 1000);
  return CString(text);
}

// ---- combat hooks: what the map shows waits for the avatars; the blockades change now

void CUnit::OnCombatStart(bool attacker)
{
  if (m_pGraphicsOwner != nullptr)
  {
    // Attacking armies face 0.2 pi, navies 1.6 pi; defending armies 1.2 pi, navies 0.6 pi.
    if (m_pAvatar != nullptr)
      TUnitGraphics::AccessInstance()->SetAnimation(m_pAvatar, CString("fire"));
    SetAvatarYRotate(attacker ? (IsNavy() ? 5.0265484f : 0.6283185f) : (IsNavy() ? 1.8849556f : 3.7699113f));
    if (m_pLocation != nullptr && m_pLocation->GetTemplate() != nullptr)
    {
      // The figure takes the attacker's or the defender's place, and a selected unit's marker too.
      CProvinceTemplate const* shape = m_pLocation->GetTemplate();
      CVector3<float> place = shape->GetUnitPosition(attacker ? STACK_ATTACKING : STACK_DEFENDING);
      place.x += static_cast<float>(shape->GetCenter().x);
      place.z += static_cast<float>(shape->GetCenter().y);
      m_BattlePosition[0] = place.x;
      m_BattlePosition[1] = place.y;
      m_BattlePosition[2] = place.z;
      TUnitGraphics* graphics = TUnitGraphics::AccessInstance();
      if (m_pAvatar != nullptr)
        graphics->Place(m_pAvatar, *m_pLocation, place);
      if (m_pSelectionMarker != nullptr)
        graphics->PlaceMarker(m_pSelectionMarker, *m_pLocation, place);
      m_pLocation->GetTemplate()->ChangeStack(this);
    }
  }
  if (IsNavy() && m_pLocation != nullptr)
    m_pLocation->UpdateAdjacentBlockades();
}

void CUnit::OnCombatEnd()
{
  if (m_pGraphicsOwner != nullptr)
  {
    if (m_pAvatar != nullptr)
      TUnitGraphics::AccessInstance()->SetAnimation(m_pAvatar, CString("idle"));
    SetAvatarYRotate(IsNavy() ? 3.926991f : 3.1415927f);
    if (IsMoving())
      SetMovementSprite();
    else if (m_pLocation != nullptr)
      PlaceAvatar(*m_pLocation);
    if (InSiege() && CombatIsAssault(this))
      OnAssaultStart();
    if (m_pLocation != nullptr && m_pLocation->GetTemplate() != nullptr)
      m_pLocation->GetTemplate()->ChangeStack(this);
  }
  if (IsNavy() && m_pLocation != nullptr)
    m_pLocation->UpdateAdjacentBlockades();
}
