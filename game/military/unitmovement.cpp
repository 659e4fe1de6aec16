// Unit movement: the path a move order hands over, the daily march along it (speed, leg cost,
// straits, undiscovered land, boarding and leaving fleets, exploration, natives), stopping,
// the estimates of arrival, where a unit may go, and where a beaten unit retreats to.
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/map/visiblepath.h"
#include "game/messages/messagehandler.h"
#include "game/military/combatcalls.h"
#include "game/military/unit.h"
#include "game/rules/defines.h"
#include "game/script/effectoperations.h"
#include "game/state/airouter.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvidler.h"

namespace
{
// Shared by the exploration rolls and the native uprising roll.
constexpr EDebugRandom RANDOM_EXPLORATION = EDebugRandom(30);

CFixedPoint Define(MilitaryDefines index)
{
  return CDefines::AccessInstance()->GetValue(index);
}

CCurrentGameState* State()
{
  return CCurrentGameState::GetInstance();
}

// The IsCountry test keeps a tag that is no country from matching a player tag that is equally
// unset.
bool IsPlayer(CCountryTag const& tag)
{
  CCurrentGameState* state = State();
  return state != nullptr && tag.IsCountry() && state->GetPlayer() == tag;
}

// The first tag's country is the one asked, so a first tag without a country, such as the owner of
// unowned land, is at war with nobody.
bool AtWar(CCountryTag const& tag, CCountryTag const& other)
{
  CCountry* country = tag.GetCountry();
  return country != nullptr && country->IsEnemy(other);
}

// Valid ids run from 1 to one below the maximum; anything else, 0 included, gives null, so callers
// can pass ids from paths and neighbour tables unchecked.
CProvince* ProvinceById(int id)
{
  CCurrentGameState* state = State();
  if (state == nullptr || id <= 0 || id >= state->GetMaxNumberOfProvinces())
    return nullptr;
  return state->GetProvince(id);
}

// The path cost of the leg from a province into its neighbour; 1.0 when they do not meet.
CFixedPoint LegCost(CProvince const* from, CProvince const* to)
{
  CProvinceTemplate const* map = from != nullptr ? from->GetTemplate() : nullptr;
  int const index = map != nullptr && to != nullptr ? map->GetNeighbourIndex(to->GetID()) : -1;
  if (index < 0)
    return CFixedPoint(1);
  // The neighbour's index doubles as the index of its visible path. An index beyond the last path
  // falls back to 1.0 as well.
  CVisiblePath const* path = index < map->GetNumberOfVisiblePaths() ? map->GetVisiblePath(index) : nullptr;
  return path != nullptr ? path->GetCost() : CFixedPoint(1);
}

// Accepts null on either side and answers false, so a true result also tells the caller that both
// provinces and the first one's template exist.
bool IsAdjacent(CProvince const* from, CProvince const* to)
{
  return from != nullptr && to != nullptr && from->GetTemplate() != nullptr &&
         from->GetTemplate()->IsAdjacent(to->GetID());
}

// UNITARRIVED to the player: the unit (an army or a navy) reached the province; the action
// selects `select`.
void PostArrival(CUnit const& unit, CProvince* province, CUnit const& select)
{
  CCurrentGameState* state = State();
  CCountry* player = state != nullptr ? state->GetPlayer().GetCountry() : nullptr;
  if (player == nullptr || province == nullptr)
    return;
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CList<CMessageValue> values = player->GetStandardMessageList();
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
  values.Append(CMessageValue("TYPE", CMessageHandler::GetLocalizedTitle(unit.IsArmy() ? "ARMY" : "NAVY")));
  values.Append(CMessageValue("NAME", unit.GetName()));
  values.Append(CMessageValue("PROV", province->GetName()));
  CCountryTag const tag = player->GetTag();
  handler->DoMessage(CMessage(handler->GetMessageType("UNITARRIVED"), values, tag, province, tag, CString(),
                              select.GetID()),
                     player, &CCountry::SelectUnitFromMessage);
}

// DISCOVER to the discoverer: one province by name, several as a list.
void PostDiscoveries(CCountryTag const& tag, std::vector<CProvince*> const& provinces)
{
  // The front province is used below as the place to zoom to, so an empty list must end here.
  if (provinces.empty())
    return;
  CList<CMessageValue> values;
  if (provinces.size() == 1)
    values.Append(CMessageValue("PROV", provinces.front()->GetName()));
  else
  {
    CList<CProvince*> list;
    for (CProvince* province : provinces)
      list.Append(province);
    values.Append(CMessageValue("PROV", CCountry::GetProvinceList(list)));
  }
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType("DISCOVER"), values, tag, provinces.front(), tag), handler,
                     &CMessageHandler::ZoomToProvince);
}
} // namespace

// ---- orders

void CUnit::AddMovement(CPath const& path, bool replace)
{
  // Siege and battle are left before the path is touched: the combat side is told first, then the
  // unit's own siege or combat state is reset.
  if (InSiege())
  {
    CombatLeaveSiege(this);
    ResetSiege();
  }
  if (InCombat())
  {
    // Marching out of a battle is a retreat.
    m_bRetreating = true;
    CombatLeaveBattle(this);
    ResetCombat();
  }
  // Without replace the ids are appended to the current path and the progress on the leg under way
  // is kept; with it the march starts again from zero.
  if (replace)
  {
    m_MovementProgress = CFixedPoint();
    m_nArrowAdvance = 0;
    m_Path.RemoveAll();
  }
  for (int id : path)
    m_Path.Append(id);
  SetMovementSprite();
  if (CRandom::IsLogging())
  {
    CCurrentGameState* state = State();
    Log(__FILE__, __LINE__, LogCategory::RANDOM)
        << "Add movement for " << static_cast<int>(GetID().GetNumber()) << " "
        << (state != nullptr ? state->GetDate().GetQrvString() : CString()) << " " << m_MovementProgress.GetRaw()
        << std::endl;
  }
}

// Ends the march where the unit stands: the progress of the leg is lost and the whole path is
// dropped. It may start a fight or a siege before it returns, so callers must not assume that the
// unit is still idle afterwards.
void CUnit::CancelMovement()
{
  m_MovementProgress = CFixedPoint();
  m_nArrowAdvance = 0;
  m_Path.RemoveAll();
  DestroyArrows();
  // A unit in battle keeps its present sprite.
  if (!InCombat())
    SetStandingSprite();
  // A unit stopped in hostile land fights or besieges at once.
  if (m_pLocation != nullptr && AtWar(m_Country, m_pLocation->GetController()) && !m_bRetreating && !InSiege() &&
      !InCombat())
    CombatNewUnitArrived(this, m_pLocation);
}

// ---- speed and estimates

CFixedPoint CUnit::GetMovementSpeed() const
{
  if (IsNavy())
  {
    // The first ship type present in this order sets the speed of the whole fleet, so a single
    // galley is enough to give it the galleys' speed. Light ships are what remains.
    if (GetTotal(SUBUNIT_GALLEY) > CFixedPoint())
      return Define(MILITARY_SPEED_GALLEYS);
    if (GetTotal(SUBUNIT_BIG_SHIP) > CFixedPoint())
      return Define(MILITARY_SPEED_BIG_SHIPS);
    if (GetTotal(SUBUNIT_TRANSPORT) > CFixedPoint())
      return Define(MILITARY_SPEED_TRANSPORTS);
    return Define(MILITARY_SPEED_LIGHT_SHIPS);
  }
  // Artillery decides over infantry, infantry over cavalry, whatever the defines say.
  CFixedPoint speed = Define(MILITARY_SPEED_NO_INFANTRY);
  if (GetTotal(SUBUNIT_ARTILLERY) > CFixedPoint())
    speed = Define(MILITARY_SPEED_ARTILLERY);
  else if (GetTotal(SUBUNIT_INFANTRY) > CFixedPoint())
    speed = Define(MILITARY_SPEED_INFANTRY);
  // Fixed-point numbers count in thousandths, so each point of the leader's manoeuvre adds 0.05: a
  // manoeuvre of 4 multiplies the speed by 1.2. Navies have returned above and get no such bonus
  // here.
  if (HasLeader())
    speed = speed * (CFixedPoint(1) + CFixedPoint::FromRaw(50) * CFixedPoint(m_pLeader->GetManuever()));
  return speed;
}

CFixedPoint CUnit::GetNextTargetCost() const
{
  CProvince const* next = GetNextTarget();
  // This covers a missing location and a missing target too, which makes the use of next below
  // valid.
  if (!IsAdjacent(m_pLocation, next))
    return CFixedPoint(1);
  CFixedPoint cost = LegCost(m_pLocation, next);
  // A leg of cost 2.5 into land unknown to the unit's country counts as 7.5.
  if (!next->IsDiscovered(m_Country))
    cost = cost * CFixedPoint(3);
  return cost;
}

CQRVDate CUnit::GetEstimatedArrival() const
{
  CCurrentGameState* state = State();
  CQRVDate date = state != nullptr ? state->GetDate() : CQRVDate();
  CFixedPoint days = (GetNextTargetCost() - m_MovementProgress) / GetMovementSpeed();
  // Progress already past the cost would give negative days; the arrival is then today.
  if (days < CFixedPoint())
    days = CFixedPoint();
  int whole = days.GetTruncated();
  // Any remaining thousandths mean one more day has to begin.
  if (days.GetRaw() % 1000 != 0)
    ++whole;
  for (int day = 0; day < whole; ++day)
    date.AddDay();
  return date;
}

// The sum is truncated, so legs of 2.5 and 3.4 give 5. A result of 0 may also mean that a province
// was null or that no path was found.
int CUnit::GetEstimatedMovementTime(CProvince* from, CProvince* to) const
{
  CPathFind finder;
  CPath path;
  if (from == nullptr || to == nullptr || !finder.Find(this, from, to, &path))
    return 0;
  // Plain path costs: no factor for undiscovered land and no division by speed.
  CFixedPoint total;
  CProvince const* previous = from;
  for (int id : path)
  {
    CProvince const* next = ProvinceById(id);
    // An unknown id ends the sum, and the legs counted so far are returned.
    if (next == nullptr)
      break;
    total += LegCost(previous, next);
    previous = next;
  }
  return total.GetTruncated();
}

// ---- where a unit may go

bool CUnit::CanMove() const
{
  // An empty unit may still move while it retreats or fights; otherwise it needs sub-units.
  return m_bRetreating || InCombat() || !IsEmpty();
}

bool CUnit::CanMoveTo(CProvince const* province) const
{
  if (province == nullptr || !HaveAccess(province))
    return false;
  // An army on a fleet lands only next to the fleet's sea zone.
  if (IsArmy() && m_pLocation != nullptr && !m_pLocation->IsLand() && province->IsLand() &&
      !IsAdjacent(m_pLocation, province))
    return false;
  // A unit in battle cannot use undiscovered land as its way out.
  if (!province->IsDiscovered(m_Country) && InCombat())
    return false;
  // A fleet stays put while an army on board has a march of its own, since that army's next leg
  // starts from the fleet's present sea zone.
  if (CNavy const* navy = GetNavy())
    for (CUnit const* army : navy->GetUnitsOnBoard())
      if (army->IsMoving())
        return false;
  return true;
}

// ---- the daily march

void CUnit::ProgressMovementOneDay()
{
  // Most units stand: without a path there is no march, and nothing else is read.
  if (m_Path.IsEmpty() || InCombat() || IsEmpty())
    return;
  // Discoveries are collected during the march and reported once at the end, so a day that
  // uncovers several provinces gives one message.
  std::vector<CProvince*> discovered;
  if (!MarchOneDay(discovered))
    return;
  // Most units found nothing today: no call for an empty report.
  if (!discovered.empty())
    PostDiscoveries(m_Country, discovered);
}

// Adds a day's speed to the leg and hands over to Arrive once its cost is exceeded. False means
// that the march broke off with nothing to report; true lets the caller report whatever was
// discovered.
bool CUnit::MarchOneDay(std::vector<CProvince*>& discovered)
{
  CCurrentGameState* state = State();
  CProvince* next = GetNextTarget();
  // Both values belong to the leg as it stands this morning and are read before Arrive can change
  // location, path or discovery.
  CFixedPoint const speed = GetMovementSpeed();
  CFixedPoint const cost = GetNextTargetCost();
  m_MovementProgress += speed;
  if (CRandom::IsLogging())
    Log(__FILE__, __LINE__, LogCategory::RANDOM) << "Progress " << m_MovementProgress.GetRaw() << " speed "
                                                 << speed.GetRaw() << " unit "
                                                 << static_cast<int>(GetID().GetNumber()) << std::endl;
  // What the arrow shows; nothing of the march depends on it.
  if (m_pMovementArrow != nullptr)
  {
    // The arrow fills to the end of its leading part on arrival, else by the day's share.
    TUnitGraphics* graphics = TUnitGraphics::AccessInstance();
    int step = 0;
    // The state counts 100 to each part: at 250 the step is 100 - 350 % 100 = 50, which fills the
    // part exactly. On other days the step is the day's share, so speed 1 on a leg of cost 3 gives
    // 33.
    if (m_MovementProgress > cost)
      step = 100 - (graphics->GetArrowState(m_pMovementArrow) + 100) % 100;
    else if (cost > CFixedPoint())
      step = (CFixedPoint(100) * speed / cost).GetTruncated();
    graphics->AdvanceArrow(m_pMovementArrow, step);
    m_nArrowAdvance += step;
  }
  else if (m_MovementProgress > cost)
    m_nArrowAdvance = 100;
  else if (cost > CFixedPoint())
    m_nArrowAdvance += (CFixedPoint(100) * speed / cost).GetTruncated();
  // A cost of zero would divide by zero. Progress 1 on a cost of 3 shows as 33, and progress
  // beyond the cost is held at 100.
  if (cost > CFixedPoint())
  {
    int const leg = (CFixedPoint(100) * m_MovementProgress / cost).GetTruncated();
    m_nLegPercentage = leg > 100 ? 100 : leg;
  }

  // A stale path: the next province is no neighbour.
  if (!IsAdjacent(m_pLocation, next))
  {
    CancelMovement();
    return false;
  }
  // The adjacency test above makes sure that the template exists and that the neighbour has an
  // index.
  SAdjacency const& adjacency =
      m_pLocation->GetTemplate()->GetAdjacency(m_pLocation->GetTemplate()->GetNeighbourIndex(next->GetID()));
  // Checked on every day of the march, so a strait that becomes blocked midway stops the unit
  // where it stands.
  if (CPathFind::IsStraitBlocked(this, adjacency))
  {
    CancelMovement();
    return true;
  }
  bool const explorer = HasLeader() && m_pLeader->CanExplore();
  // A player's unit without an explorer stops before undiscovered land, unless an enemy owns it.
  if (!next->IsDiscovered(m_Country) && !explorer && m_Country.GetString() != "REB" &&
      (state == nullptr || !state->IsControllerAI(m_Country)) && !AtWar(next->GetOwner(), m_Country))
  {
    CancelMovement();
    return true;
  }
  // Arrival needs more than the cost: at speed 1 and cost 3 the unit stands at exactly 3 after
  // three days and arrives on the fourth.
  if (!(m_MovementProgress > cost))
    return true;
  return Arrive(next, discovered);
}

// Completes a leg: the reached province leaves the path, a loaded army leaves its fleet, then the
// unit either boards a fleet or enters the province, and finally sprites, arrows and attrition
// follow from the outcome. It returns false only when no fleet could take the army.
bool CUnit::Arrive(CProvince* next, std::vector<CProvince*>& discovered)
{
  CCurrentGameState* state = State();
  // The lines are built only for a logger that keeps them (a long game's journal drops them).
  bool const logged = IsLogged(LogCategory::UNITS);
  m_nLegPercentage = 0;
  if (m_pMovementArrow != nullptr)
    TUnitGraphics::AccessInstance()->TakeDownArrowPart(m_pMovementArrow);
  // The head is removed first because the code below reads an empty path as having reached the
  // destination.
  m_Path.RemoveHead();
  // The leftover progress is not carried into the next leg.
  m_MovementProgress = CFixedPoint();
  m_nArrowAdvance = 0;
  // The retreat ends with its first leg. It is cleared before any call that may start combat, as
  // CancelMovement starts none for a retreating unit.
  m_bRetreating = false;

  CArmy* army = GetArmy();
  CNavy* unloadedFrom = nullptr;
  if (army != nullptr && army->IsLoaded() && HaveAccess(next))
  {
    m_pPrevious = nullptr;
    // The fleet is fetched before UnLoad so that the army can be put back aboard if it is stopped
    // further down.
    unloadedFrom = army->GetLoadedOn();
    unloadedFrom->UnLoad(this);
    // Only landings by computer opponents are counted; moving from one fleet to another at sea is
    // not.
    if (next->IsLand() && COpponentStats::IsComputer(m_Country))
      ++COpponentStats::Access().armiesShipped;
  }

  if (army != nullptr && !next->IsLand())
  {
    // Boarding: the first fleet there that can take the army.
    CNavy* fleet = nullptr;
    for (CUnit* unit : next->GetUnits())
      if (CNavy* navy = unit->GetNavy(); navy != nullptr && navy->CanLoad(this))
      {
        fleet = navy;
        break;
      }
    if (fleet == nullptr)
    {
      if (logged)
        Log(__FILE__, __LINE__, LogCategory::UNITS) << GetLogName() << ": No ship! in " << next->GetID() << std::endl;
      CancelMovement();
      return false;
    }
    // Posted before the location changes, so the message names the province the army boards from,
    // while its action selects the fleet.
    if (IsPlayer(m_Country))
      PostArrival(*this, m_pLocation, *fleet);
    if (logged)
      Log(__FILE__, __LINE__, LogCategory::UNITS) << GetLogName() << " boards " << fleet->GetLogName() << " in "
                                                  << next->GetID() << " " << next->GetName() << std::endl;
    fleet->Load(this);
    // The old location has to be saved before SetLocation replaces it.
    m_pPrevious = m_pLocation;
    SetLocation(next);
    // Boarding ends the march; later legs of the path are dropped.
    m_Path.RemoveAll();
    // The selection passes from the army to the fleet that now carries it, unless the fleet is
    // selected already.
    if (IsSelected() && m_pGraphicsOwner != nullptr)
    {
      m_pGraphicsOwner->Deselect(nullptr);
      if (!fleet->IsSelected())
        m_pGraphicsOwner->Select(fleet);
    }
  }
  else
  {
    bool const player = IsPlayer(m_Country);
    CQRVDate const today = state != nullptr ? state->GetDate() : CQRVDate();
    if (!next->IsDiscovered(m_Country))
    {
      // Each province a fleet discovers by entering it earns its country 0.01 navy tradition. The
      // test comes before Discover, after which the province would no longer count as new.
      if (CCountry* owner = m_Country.GetCountry(); owner != nullptr && IsNavy())
        owner->AddNavyTradition(CFixedPoint::FromRaw(10));
      next->Discover(m_Country, today, true, false);
      if (logged)
        Log(__FILE__, __LINE__, LogCategory::UNITS) << GetLogName() << " discovers " << next->GetID() << " "
                                                    << next->GetName() << std::endl;
      if (player)
        discovered.push_back(next);
    }
    // Exploring comes before the access check, so an explorer turned away from the province may
    // still uncover its neighbours.
    if (HasLeader() && m_pLeader->CanExplore())
      Explore(next, player, today, discovered);
    if (HaveAccess(next))
    {
      m_pPrevious = m_pLocation;
      SetLocation(next);
      if (logged)
        Log(__FILE__, __LINE__, LogCategory::UNITS) << GetLogName() << " enters " << next->GetID() << " "
                                                    << next->GetName() << (m_Path.IsEmpty() ? ", its destination" : "")
                                                    << std::endl;
      // Entering a port resets the fleet's time at sea.
      if (CNavy* navy = GetNavy(); navy != nullptr && next->IsLand())
        navy->SetMonthsAtSea(0);
      // The location must be set by now, as the combat code is given the new province. The unit
      // may be in battle when this returns, which the code further down checks again.
      CombatNewUnitArrived(this, m_pLocation);
      // The unit's agent and the opponents listening hear of it (none on a machine without them).
      if (army != nullptr)
        CAIRouter::NotifyArmyMoved(this);
      else
        CAIRouter::NotifyFleetMoved(this);
      if (army != nullptr && m_pLocation->GetNativeSize() > CFixedPoint())
      {
        // The roll is drawn in every native province an army enters, even where hostility is 0. A
        // hostility of 3 starts an uprising on remainders 0, 1 and 2.
        int const roll = CRandom::GetInteger(RANDOM_EXPLORATION);
        if (roll % 10 < m_pLocation->GetNativeHostileness())
        {
          if (logged)
            Log(__FILE__, __LINE__, LogCategory::UNITS) << "Uprising in " << m_pLocation->GetName() << std::endl;
          CEffectOperations::Access().CreateNativeUprising(*m_pLocation, 1);
        }
      }
    }
    else
    {
      if (logged)
        Log(__FILE__, __LINE__, LogCategory::UNITS) << GetLogName() << " stops: no access to " << next->GetID() << std::endl;
      CancelMovement();
      if (unloadedFrom != nullptr)
        unloadedFrom->Load(this);
    }
  }

  // A unit that met a battle on arrival keeps its remaining path, its arrow and its sprite as they
  // are. Otherwise the last leg clears the march's display, and an earlier one only turns the
  // figure towards the next province.
  if (!InCombat())
  {
    if (m_Path.IsEmpty())
    {
      if (IsPlayer(m_Country))
        PostArrival(*this, m_pLocation, *this);
      SetStandingSprite();
      DestroyArrows();
      m_nArrowState = 0;
      m_nLegPercentage = 0;
      m_nArrowAdvance = 0;
    }
    else if (m_pGraphicsOwner != nullptr)
      SetAvatarMovementDirection();
  }
  // Fleets take attrition in every open-sea zone they enter; armies everywhere.
  CProvinceTemplate const* map = m_pLocation != nullptr ? m_pLocation->GetTemplate() : nullptr;
  // False on land as well as on the open sea, so a fleet that enters a port also reaches
  // ApplyAttrition; only coastal sea spares it.
  bool const coastalSea = map != nullptr && !m_pLocation->IsLand() && map->IsCoastalSea();
  if (IsArmy() || !coastalSea)
    ApplyAttrition();
  return true;
}

// Rolls separately for each undiscovered neighbour of the province just reached. Discoveries join
// the report only for the player, but are made for any country.
void CUnit::Explore(CProvince* next, bool player, CQRVDate const& today, std::vector<CProvince*>& discovered)
{
  // An army explores around the land it enters, any unit the coasts of the sea it enters; a
  // fleet entering a port explores nothing.
  bool const land = next->IsLand();
  if (land && !IsArmy())
    return;
  // The chance is in tenths: a manoeuvre of 4 gives 5, so remainders 0 to 4 succeed, and from a
  // manoeuvre of 9 every roll does.
  int const chance = 1 + (HasLeader() ? m_pLeader->GetManuever() : 0);
  CProvinceTemplate const* map = next->GetTemplate();
  if (map == nullptr)
    return;
  for (int index = 0; index < map->GetNumberOfAdjacencies(); ++index)
  {
    CProvince* neighbour = ProvinceById(map->GetNeighbour(index));
    // From land, undiscovered sea zones count too; from the sea only land neighbours do. Skipped
    // neighbours use up no random number.
    if (neighbour == nullptr || neighbour->IsDiscovered(m_Country) || (!land && !neighbour->IsLand()))
      continue;
    if (CRandom::GetInteger(RANDOM_EXPLORATION) % 10 < chance)
    {
      neighbour->Discover(m_Country, today, true, false);
      if (player)
        discovered.push_back(neighbour);
    }
  }
}

// ---- retreat

CProvince* CUnit::GetRetreatProvince() const
{
  // Scores each neighbour the unit may enter and returns the best, or null when none scores above
  // 0.01. On equal scores the earlier neighbour in the template's order wins.
  if (!m_Country.IsReal() || m_pLocation == nullptr || m_pLocation->GetTemplate() == nullptr)
    return nullptr;
  CProvinceTemplate const* map = m_pLocation->GetTemplate();
  CProvince* best = nullptr;
  CFixedPoint bestScore;
  for (int index = 0; index < map->GetNumberOfAdjacencies(); ++index)
  {
    SAdjacency const& adjacency = map->GetAdjacency(index);
    CProvince* neighbour = ProvinceById(adjacency.neighbour);
    if (neighbour == nullptr || !HaveAccess(neighbour) || CPathFind::IsStraitBlocked(this, adjacency))
      continue;
    CFixedPoint score;
    if (neighbour->IsLand())
    {
      // From the sea only into a port on this sea zone.
      if (!m_pLocation->IsLand() &&
          (neighbour->GetTemplate() == nullptr || neighbour->GetTemplate()->GetSeaZoneForPort() != m_pLocation->GetID()))
        continue;
      // Four enemy sub-units give 1 / 4 = 0.25; forty would give 0.025 and are raised to 0.05,
      // which keeps the province possible as a last resort. Where enemies stand, ownership plays
      // no part in the score.
      int const enemies = neighbour->GetUnits().GetEnemyPower(m_Country);
      if (enemies != 0)
      {
        score = CFixedPoint(1) / CFixedPoint(enemies);
        if (score < CFixedPoint::FromRaw(50))
          score = CFixedPoint::FromRaw(50);
      }
      else
        score += RetreatWeight(*neighbour);
      // A hostile garrison that outnumbers the unit rules the province out: 3000 men count as 3
      // and beat a strength of 2.5. Under siege the garrison is disregarded. This must follow the
      // scoring above, as it overrides it.
      if (AtWar(m_Country, neighbour->GetController()) && !neighbour->IsUnderSiege() &&
          neighbour->GetGarrison() / CFixedPoint(1000) > GetTotalStrength())
        score = CFixedPoint();
    }
    else
      score = CFixedPoint(3);
    if (score > CFixedPoint::FromRaw(10) && (best == nullptr || score > bestScore))
    {
      best = neighbour;
      bestScore = score;
    }
  }
  return best;
}

// The tests run from best to worst and the first match decides, so their order matters: own land
// held by an ally gives 12, not the 8 of own land in other hands.
CFixedPoint CUnit::RetreatWeight(CProvince const& province) const
{
  auto const allied = [this](CCountryTag const& tag) {
    CCountry* country = tag.GetCountry();
    CDiplomacyStatus* status = country != nullptr && tag.IsCountry() ? country->GetRelation(m_Country) : nullptr;
    return status != nullptr && status->GetAlliance() != nullptr;
  };
  CCountryTag const& provinceOwner = province.GetOwner();
  CCountryTag const& controller = province.GetController();
  // Unowned land gives 0.02, just above the 0.01 that GetRetreatProvince asks for, so it is chosen
  // only when nothing better is near.
  if (!provinceOwner.IsCountry())
    return CFixedPoint::FromRaw(20);
  if (provinceOwner == m_Country && controller == m_Country)
    return CFixedPoint(16);
  if (controller == m_Country)
    return CFixedPoint(14);
  if (allied(controller))
    return CFixedPoint(12);
  if (provinceOwner == m_Country)
    return CFixedPoint(8);
  if (allied(provinceOwner))
    return CFixedPoint(6);
  return CFixedPoint(2);
}
