// The frame every combat shares: its sides, the terrain drawn from the province's pixels, units
// joining and leaving, validity against the diplomatic situation and the announcement.
#include "game/military/combat.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/messages/messagehandler.h"
#include "game/military/combatant.h"
#include "game/military/combatmanager.h"
#include "game/military/unit.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"

namespace
{
constexpr EDebugRandom RANDOM_BATTLE_TERRAIN = EDebugRandom(7);
// Draws of the terrain before the province's pixels are searched instead.
constexpr int MAX_TERRAIN_DRAWS = 4096;

// The terrain of the first pixel of the province in its box; else that of its unit point.
CTerrain* FallbackTerrain(CMap const& map, CProvince const& province, int left, int top, int right, int bottom)
{
  // Scans row by row from the top, with right and bottom exclusive, and draws no random numbers,
  // so the same map gives the same pixel each time.
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (map.GetProvinceID(x, y) == province.GetID())
        return map.GetTerrain(CPixel(x, y));
  // Reached when no pixel in the box belongs to the province, which includes an empty box; without
  // a template the result is null.
  CProvinceTemplate const* shape = province.GetTemplate();
  return shape != nullptr ? map.GetTerrain(shape->GetUnitPoint()) : nullptr;
}
} // namespace

// Both sides stay null until CreateCombatants or another caller of SetSides supplies them, so
// methods that use the sides unchecked must wait for that.
CCombat::CCombat()
    : m_pLocation(nullptr), m_nDay(-1), m_ePhase(PHASE_SHOCK), m_pTerrain(nullptr), m_bResultsRecorded(false),
      m_bDropped(false)
{
}

// Units' links to this combat expire with it; nothing else refers to it.
CCombat::~CCombat() = default;

std::weak_ptr<CCombat> CCombat::GetPointer()
{
  CCombatManager* manager = GetCombatManager();
  return manager != nullptr ? manager->GetCombatPointer(this) : std::shared_ptr<CCombat>();
}

void CCombat::SetSides(std::unique_ptr<CCombatant> attacker, std::unique_ptr<CCombatant> defender)
{
  m_pAttacker = std::move(attacker);
  m_pDefender = std::move(defender);
}

void CLandCombat::CreateCombatants()
{
  // Both sides receive this link when they are built. It comes from the manager's list, so a
  // combat not yet listed would hand them an empty one that listing it later does not fill.
  std::weak_ptr<CCombat> const self = GetPointer();
  SetSides(std::make_unique<CLandCombatant>(self, COMBAT_LAND, true),
           std::make_unique<CLandCombatant>(self, COMBAT_LAND, false));
}

void CNavalCombat::CreateCombatants()
{
  std::weak_ptr<CCombat> const self = GetPointer();
  SetSides(std::make_unique<CNavalCombatant>(self, true), std::make_unique<CNavalCombatant>(self, false));
}

int CLandCombat::GetToken() const { return KW_land_combat; }
int CNavalCombat::GetToken() const { return KW_naval_combat; }

void CLandCombat::OnStart()
{
  // Each side is arranged against the other, so both must exist and should already hold their
  // units. The base call comes last because it binds the province and announces the battle.
  static_cast<CLandCombatant*>(m_pAttacker.get())->ArrangeBattlefield(m_pDefender.get());
  static_cast<CLandCombatant*>(m_pDefender.get())->ArrangeBattlefield(m_pAttacker.get());
  CCombat::OnStart();
}

void CNavalCombat::OnStart()
{
  static_cast<CNavalCombatant*>(m_pAttacker.get())->DetermineInitialPositioning();
  static_cast<CNavalCombatant*>(m_pDefender.get())->DetermineInitialPositioning();
  CCombat::OnStart();
}

void CCombat::SetLocation(CProvince* province)
{
  // Stored before the early return, so a combat without a map or province template still knows its
  // place and merely keeps the terrain it had.
  m_pLocation = province;
  CMap const* map = CMap::_pMap;
  CProvinceTemplate const* shape = province != nullptr ? province->GetTemplate() : nullptr;
  if (map == nullptr || shape == nullptr)
    return;
  int const left = shape->GetBoundingBoxTopLeft().x;
  int const top = shape->GetBoundingBoxTopLeft().y;
  int const right = shape->GetBoundingBoxBottomRight().x;
  int const bottom = shape->GetBoundingBoxBottomRight().y;
  // At least 1, because the draws below take a remainder by it and a flat box would otherwise
  // divide by zero. A box from 100 to 140 gives 40, so remainders of 0 to 39 reach x 100 to 139.
  int const width = right - left > 0 ? right - left : 1;
  int const height = bottom - top > 0 ? bottom - top : 1;
  // Pixels of the box that belong to other provinces are rejected and drawn again, so terrain is
  // weighted by its share of the province: with 300 of 400 pixels forest, about three battles in
  // four are fought in forest.
  for (int draw = 0; draw < MAX_TERRAIN_DRAWS; ++draw)
  {
    // x and y are drawn in separate statements to fix their order; as arguments of one call they
    // could be evaluated either way round, and the same random sequence could then give different
    // pixels.
    int const x = left + CRandom::GetInteger(RANDOM_BATTLE_TERRAIN) % width;
    int const y = top + CRandom::GetInteger(RANDOM_BATTLE_TERRAIN) % height;
    if (map->GetProvinceID(x, y) == province->GetID())
    {
      m_pTerrain = map->GetTerrain(CPixel(x, y));
      return;
    }
  }
  // A province whose box holds few or none of its pixels would keep every machine drawing.
  Log(__FILE__, __LINE__, LOG_ERROR) << "No battle terrain drawn in " << MAX_TERRAIN_DRAWS << " tries for province "
                                     << province->GetID() << "; its first pixel decides" << std::endl;
  m_pTerrain = FallbackTerrain(*map, *province, left, top, right, bottom);
}

// Siege and battle are separate links on the unit, so setting one here leaves the other alone.
void CCombat::Bind(CUnit* unit)
{
  if (GetCombatType() == COMBAT_SIEGE)
    unit->SetSiege(GetPointer());
  else
    unit->SetCombat(GetPointer());
}

void CCombat::BindProvince()
{
  if (m_pLocation == nullptr)
    return;
  if (GetCombatType() == COMBAT_SIEGE)
    m_pLocation->SetSiege(GetPointer());
  else
    m_pLocation->SetCombat(GetPointer());
}

void CCombat::AddAttacker(CUnit* unit)
{
  // The unit joins the side before it is bound and told of the start, so whatever OnCombatStart
  // looks up already finds it listed. The flag passed there is true for an attacker and false for
  // a defender.
  m_pAttacker->AddUnit(unit);
  Bind(unit);
  if (GetCombatType() != COMBAT_SIEGE)
    unit->OnCombatStart(true);
}

void CCombat::AddDefender(CUnit* unit)
{
  // A null defender is accepted and ignored; AddAttacker has no such check and needs a real unit.
  if (unit == nullptr)
    return;
  m_pDefender->AddUnit(unit);
  Bind(unit);
  if (GetCombatType() != COMBAT_SIEGE)
    unit->OnCombatStart(false);
}

bool CCombat::TryToJoin(CUnit* unit)
{
  // Being hostile to one side places the unit on the other: an enemy of the defender alone becomes
  // an attacker. A unit hostile to both sides, or to neither, stays out and the combat is
  // unchanged.
  bool const attackerHostile = m_pAttacker->IsValidOpponent(unit);
  bool const defenderHostile = m_pDefender->IsValidOpponent(unit);
  if (defenderHostile && !attackerHostile)
  {
    AddAttacker(unit);
    return true;
  }
  if (attackerHostile && !defenderHostile)
  {
    AddDefender(unit);
    return true;
  }
  return false;
}

void CCombat::Remove(CUnit* unit, bool retreat)
{
  if (GetCombatType() == COMBAT_SIEGE)
    unit->ResetSiege();
  else
  {
    // Settling has to come before the removal below, while the leaving unit still stands in its
    // side's list. If a lone attacker leaves three defenders, SetupResults(true) records the
    // attacker's loss; if one of two attackers leaves, nothing is settled yet.
    CUnitList const& attackers = m_pAttacker->GetUnits();
    CUnitList const& defenders = m_pDefender->GetUnits();
    if (attackers.GetSize() == 1 && attackers.GetHeadData() == unit)
      SetupResults(true);
    else if (defenders.GetSize() == 1 && defenders.GetHeadData() == unit)
      SetupResults(false);
    unit->ResetCombat();
  }
  // Called after the link is reset, so the unit no longer points at this combat when it hears of
  // the end.
  if (!retreat)
    unit->OnCombatEnd();
  // The unit's side is not looked up here; both sides are asked to remove it.
  m_pAttacker->RemoveUnit(unit, retreat);
  m_pDefender->RemoveUnit(unit, retreat);
}

void CCombat::OnDelete(CSubUnit* subUnit)
{
  m_pAttacker->OnDelete(subUnit);
  m_pDefender->OnDelete(subUnit);
}

void CCombat::ForgetUnit(CUnit* unit)
{
  // Unlike Remove, this tolerates sides that were never made, calls RemoveUnit only on a side that
  // lists the unit, and leaves the unit's own links as they are.
  for (CCombatant* side : {m_pAttacker.get(), m_pDefender.get()})
    if (side != nullptr && side->GetUnits().Contains(unit))
      side->RemoveUnit(unit, true);
}

void CCombat::OnStart()
{
  // The province is linked before the announcement, so anything reacting to the message can
  // already find the combat there.
  BindProvince();
  Announce();
}

void CCombat::OnEnd()
{
  m_pAttacker->RemoveAll();
  m_pDefender->RemoveAll();
  if (m_pLocation == nullptr)
    return;
  if (GetCombatType() == COMBAT_SIEGE)
  {
    // The province's link is cleared only if it still leads to this combat; a different one bound
    // there meanwhile keeps its link. The battle branch below does the same.
    if (m_pLocation->GetSiege().get() == this)
      m_pLocation->ResetSiege();
  }
  else if (m_pLocation->GetCombat().get() == this)
    m_pLocation->ResetCombat();
}

bool CCombat::IsValid() const
{
  CCountryList const& attackers = m_pAttacker->GetParticipatingCountries();
  if (GetCombatType() == COMBAT_SIEGE)
  {
    if (attackers.IsEmpty() || m_pLocation == nullptr)
      return false;
    CCountryTag const& controller = m_pLocation->GetController();
    // Checked unit by unit rather than by country, because exile belongs to the unit. One exiled
    // unit, or one whose country is missing, is not at war with the controller or is the
    // controller itself, makes the whole siege invalid.
    for (CUnit const* unit : m_pAttacker->GetUnits())
    {
      CCountry const* country = unit->GetCountry().GetCountry();
      if (unit->IsExiled() || country == nullptr || !country->IsEnemy(controller) ||
          unit->GetCountry().GetIndex() == controller.GetIndex())
        return false;
    }
    return true;
  }
  CCountryList const& defenders = m_pDefender->GetParticipatingCountries();
  // A battle needs a country on both sides, whereas a siege above does without defenders.
  if (attackers.IsEmpty() || defenders.IsEmpty())
    return false;
  // Nobody fights beside an enemy, and everyone has an enemy on the other side.
  for (CCountryTag const& tag : attackers)
    if (attackers.IsEnemy(tag) || !defenders.IsEnemy(tag))
      return false;
  // The same test from the other side. If A fights B and C, peace between A and C fails it,
  // because C then has no enemy among the attackers; war between B and C fails it too.
  for (CCountryTag const& tag : defenders)
    if (defenders.IsEnemy(tag) || !attackers.IsEnemy(tag))
      return false;
  return true;
}

void CCombat::Announce()
{
  // Only the local player's country is told, and only when it takes part; for a battle between
  // others type stays null and no message is sent.
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr || m_pLocation == nullptr)
    return;
  CCountryTag const& player = state->GetPlayer();
  CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
  if (country == nullptr)
    return;
  CCountryList const& attackers = m_pAttacker->GetParticipatingCountries();
  CCountryList const& defenders = m_pDefender->GetParticipatingCountries();
  bool const siege = GetCombatType() == COMBAT_SIEGE;
  bool const naval = GetCombatType() == COMBAT_NAVAL;
  char const* type = nullptr;
  CCountryTag first;
  CCountryTag second;
  if (m_pAttacker->HasParticipant(player))
  {
    type = siege ? "SIEGETHEM" : naval ? "NAVALATTACKTHEM" : "ATTACKTHEM";
    first = player;
    // A siege names the province's controller as the opponent, since its defending side may be
    // empty. A battle names the first country of the other side, or an empty tag if there is none.
    second = siege ? m_pLocation->GetController() : defenders.IsEmpty() ? CCountryTag() : defenders.GetHeadData();
  }
  else if (siege ? m_pLocation->GetController().GetIndex() == player.GetIndex() : m_pDefender->HasParticipant(player))
  {
    // Here the player is the one attacked, so first is the leading attacker and second the player;
    // in both branches first is the attacking country.
    type = siege ? "SIEGEUS" : naval ? "NAVALATTACKUS" : "ATTACKUS";
    first = attackers.IsEmpty() ? CCountryTag() : attackers.GetHeadData();
    second = player;
  }
  if (type == nullptr)
    return;
  CList<CMessageValue> values = country->GetStandardMessageList();
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
  values.Append(CMessageValue("ATTACKER", GetParticipantString(attackers)));
  values.Append(CMessageValue("PROV", m_pLocation->GetName()));
  // The text lists every participant of a side, while the tags passed with the message name just
  // one country each.
  values.Append(CMessageValue("DEFENDER", siege ? m_pLocation->GetController().GetName()
                                                : GetParticipantString(defenders)));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType(type), values, first, m_pLocation, second), handler,
                     &CMessageHandler::ZoomToProvince);
}
