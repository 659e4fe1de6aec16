#include "game/map/steadypathfind.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <optional>
#include <typeinfo>

#include "game/country/controlserial.h"
#include "game/country/country.h"
#include "game/country/countrytag.h"
#include "game/country/friendserial.h"
#include "game/diplomacy/relationrow.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/military/unit.h"

namespace
{
// Most failed searches offer a few steps around their start: their lists are read as they
// are, the longer ones sorted.
constexpr std::size_t SHORT_LIST = 8;
// The stretches a failure is kept without being asked.
constexpr std::uint8_t MAX_IDLE = 16;
// What the failures kept over a stretch may hold: past it they all go, as on a change of
// adjacency. Each answers exactly as the search it saves would, so dropping them changes no
// result, and a long game's searches keep no more than this.
constexpr std::size_t MAX_KEPT_IDS = 8192;
constexpr std::size_t MAX_KEPT_STEPS = 2048;

template <class T>
void Release(std::vector<T>& list)
{
  std::vector<T>().swap(list);
}

bool Holds(int const* ids, std::size_t count, int id)
{
  return count <= SHORT_LIST ? std::find(ids, ids + count, id) != ids + count : std::binary_search(ids, ids + count, id);
}

// A step an army's check judges by the province it enters alone (CPathFind::IsValidTarget
// refuses a closed or standing step outright and asks a sea crossing's strait).
bool IsOverLand(CProvince const* current, CProvince const* next, SAdjacency const& adjacency)
{
  return adjacency.type != ADJACENCY_SEA && adjacency.type != ADJACENCY_IMPASSABLE && next != current;
}

// A tag whole, its letters with its index (its comparison reads the index alone).
std::uint64_t TagBits(CCountryTag const& tag)
{
  static_assert(sizeof(CCountryTag) == sizeof(std::uint64_t));
  std::uint64_t bits = 0;
  std::memcpy(&bits, &tag, sizeof bits);
  return bits;
}

// What a step marked shut reads of the army's country, read once for all its steps: its row
// of relations, its war, and the terms of FriendSerial::Stands that do not name the other
// country (whether the marks' number stands for every answer and for the country's own).
struct SShutView
{
  CCountry const& country;
  CCountryTag tag;
  std::uint64_t friends;  // the marks' friendship number
  bool ownFriendsStand;
  bool atWar;
  SRelationCell const* cells;
  int cellCount;

  SShutView(CCountry const& own, CCountryTag const& unitTag, std::uint64_t number)
      : country(own), tag(unitTag), friends(number),
        ownFriendsStand(number >= FriendSerial::g_nEverything &&
                        number >= FriendSerial::Detail::MarkOf(FriendSerial::g_Giving, unitTag.GetIndex())),
        atWar(own.IsAtWar()), cells(own.GetRelationCells(cellCount))
  {
  }

  bool AtWarWith(CCountryTag const& other) const
  {
    int const index = other.GetIndex();
    return index < cellCount ? cells[index].Holds(SRelationCell::WAR) : country.HoldsWarWith(other);
  }
  // FriendSerial::Stands for the country's answer about the other, given ownFriendsStand.
  bool FriendStands(CCountryTag const& other) const
  {
    return friends >= FriendSerial::Detail::MarkOf(FriendSerial::g_About, other.GetIndex());
  }

  // Whether a step marked shut with these owner and controller is refused by access again:
  // CCountry::HaveAccess read nothing else of the province (discovered, neither ours nor held
  // by us), and every answer it read of the country stands. At war the emperor may open the
  // empire's land: such a step is asked again.
  bool StaysShut(CProvince const& next, CCountryTag const& owner, CCountryTag const& controller) const
  {
    CCountryTag const& holder = next.GetOwner();
    CCountryTag const& keeper = next.GetController();
    if (TagBits(holder) != TagBits(owner) || TagBits(keeper) != TagBits(controller) || !next.IsLand() ||
        !next.IsDiscovered(tag) || (atWar && next.IsInEmpire()))
      return false;
    return HoldersStayShut(holder, keeper);
  }
  // StaysShut for a step whose province reads as it did when it was marked (no province changed
  // hands and the country's discoveries stand since): its owner and controller are the kept
  // ones, it is land and discovered, in the empire or not as it was.
  bool StaysShutAsMarked(CCountryTag const& holder, CCountryTag const& keeper, bool inEmpire) const
  {
    return !(atWar && inEmpire) && HoldersStayShut(holder, keeper);
  }

  // What StaysShut reads of the country about the province's owner and controller.
  bool HoldersStayShut(CCountryTag const& holder, CCountryTag const& keeper) const
  {
    if (holder.GetIndex() < 0 || keeper.GetIndex() < 0 || AtWarWith(holder) || !FriendStands(holder))
      return false;
    return holder == keeper || (!AtWarWith(keeper) && FriendStands(keeper));
  }
};
} // namespace

bool CSteadySafePathFind::FindRemembering(CUnit const* unit, CProvince const* from, CProvince const* to, CPath* path)
{
  // Find fails alike without searching here. Only a search that is sure to run tells what lies
  // around its start; a remembered failure answers before the destination's access is asked.
  if (unit == nullptr || from == nullptr || to == nullptr || from->GetTemplate() == nullptr ||
      to->GetTemplate() == nullptr || CMap::_pMap == nullptr)
    return Find(unit, from, to, path);
  if (m_nAdjacencyVersion != CProvinceTemplate::GetAdjacencyVersion() || m_pMap != CMap::_pMap)
  {
    m_Failed.clear();
    m_FailedIds.clear();
    m_RefusedSteps.clear();
    m_nAdjacencyVersion = CProvinceTemplate::GetAdjacencyVersion();
    m_pMap = CMap::_pMap;
  }
  auto const known = std::find_if(m_Failed.begin(), m_Failed.end(),
                                  [&](SFailure const& failure) { return failure.from == from && failure.live; });
  if (known != m_Failed.end() && !Holds(m_FailedIds.data() + known->firstId, known->ids, to->GetID()))
  {
    known->idle = 0;
    if (known->unit == unit || StillRefused(unit, to, *known))
    {
      known->unit = unit;
      return false;
    }
    known->live = false;  // the search below may take its place
  }
  if (!IsValidArgument(unit, from, to))
    return false;
  m_Offered.assign(1, from->GetID());
  m_Accepted.assign(1, from->GetID());
  m_Refused.clear();
  bool const found = Find(unit, from, to, path);
  // Every accepted step queued its province: each was taken from the queue, the start too.
  if (!found && GetLastExpanded() == static_cast<int>(m_Accepted.size()))
    Remember(unit, from, known != m_Failed.end() ? &*known : nullptr);
  m_Offered.clear();
  return found;
}

void CSteadySafePathFind::Remember(CUnit const* unit, CProvince const* from, SFailure* replaced)
{
  if (m_Offered.size() > SHORT_LIST)
  {
    std::sort(m_Offered.begin(), m_Offered.end());
    m_Offered.erase(std::unique(m_Offered.begin(), m_Offered.end()), m_Offered.end());
  }
  SFailure const failure{unit,
                         from,
                         static_cast<std::uint32_t>(m_FailedIds.size()),
                         static_cast<std::uint32_t>(m_Offered.size()),
                         static_cast<std::uint32_t>(m_RefusedSteps.size()),
                         0,
                         0,
                         0,
                         true,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         false};
  m_FailedIds.insert(m_FailedIds.end(), m_Offered.begin(), m_Offered.end());
  // Only the steps out of what was reached confirm the failure later.
  std::sort(m_Accepted.begin(), m_Accepted.end());
  if (m_Entered.size() < static_cast<std::size_t>(m_pMap->GetMaxNumberOfProvinces()))
    m_Entered.resize(static_cast<std::size_t>(m_pMap->GetMaxNumberOfProvinces()), false);
  m_Repeats.clear();
  m_NotOverLand.clear();
  std::uint32_t overLand = 0;
  for (SStep const& step : m_Refused)
  {
    int const id = step.next->GetID();
    if (std::binary_search(m_Accepted.begin(), m_Accepted.end(), id))
      continue;
    if (!IsOverLand(step.current, step.next, step.adjacency) || id < 0 || static_cast<std::size_t>(id) >= m_Entered.size())
    {
      m_NotOverLand.push_back(step);
      continue;
    }
    if (m_Entered[static_cast<std::size_t>(id)])
    {
      m_Repeats.push_back(step);
      continue;
    }
    m_Entered[static_cast<std::size_t>(id)] = true;
    m_RefusedSteps.push_back(step);
    ++overLand;
  }
  for (SStep const* step = m_RefusedSteps.data() + failure.firstStep;
       step != m_RefusedSteps.data() + failure.firstStep + overLand; ++step)
    m_Entered[static_cast<std::size_t>(step->next->GetID())] = false;
  m_RefusedSteps.insert(m_RefusedSteps.end(), m_NotOverLand.begin(), m_NotOverLand.end());
  m_RefusedSteps.insert(m_RefusedSteps.end(), m_Repeats.begin(), m_Repeats.end());
  // The start's entry found before is stale (its list held the destination).
  SFailure& kept = replaced != nullptr ? *replaced : m_Failed.emplace_back(failure);
  kept = failure;
  kept.overLand = overLand;
  kept.steps = overLand + static_cast<std::uint32_t>(m_NotOverLand.size() + m_Repeats.size());
  kept.repeats = static_cast<std::uint32_t>(m_Repeats.size());
}

bool CSteadySafePathFind::StillRefused(CUnit const* unit, CProvince const* to, SFailure& failure)
{
  SStep* const first = m_RefusedSteps.data() + failure.firstStep;
  SStep* const all = first + failure.steps;
  // An army's repeated steps answer as their provinces' first steps did.
  bool const army = unit->IsArmy();
  SStep* const last = army ? all - failure.repeats : all;
  // CPathFind::IsValidTarget asks an army's step over land only for the army's access, and the
  // enemy is weighed only past that: such a step, refused, is asked for the access alone (the
  // whole check only where it is granted), which reads the province's record and our mark on
  // it but no record of its holder. The steps over land come first.
  bool const byAccess = army && !unit->IsNavy();
  SStep* const byAccessEnd = byAccess ? first + failure.overLand : first;
  CCountryTag const tag = unit->GetCountry();
  // The marks stand for the army's own rule of access (CArmy::HaveAccess) alone, which an
  // exiled army's home owner's land escapes: other armies' steps are neither kept nor marked.
  CCountry const* const country =
      byAccess && typeid(*unit) == typeid(CArmy) && !unit->IsExiled() ? tag.GetCountry() : nullptr;
  bool const marked = country != nullptr && tag.GetIndex() >= 0 && failure.shutFor == TagBits(tag) &&
                      failure.shutControl == ControlSerial::Get();
  std::optional<SShutView> view;
  if (marked)
    view.emplace(*country, tag, failure.shutFriends);
  bool const keep = marked && view->ownFriendsStand;
  // Whether the shut steps' provinces read as they did when marked.
  bool const unmoved = keep && failure.shutHands == CProvince::GetHandsVersion() &&
                       failure.shutDiscovery == CProvince::GetDiscoveryVersion(tag) && failure.shutTI == CProvince::s_bTI;
  // The provinces to read are known at once: asked for together, then what lies beyond their
  // records. Unmoved, the shut steps' provinces are not read: few others are left.
  if (unmoved)
  {
    for (SStep const* step = first; step != byAccessEnd; ++step)
      if (!step->shut)
      {
        step->next->PrefetchStepCheck();
        step->next->PrefetchDiscoveryBy(tag);
      }
  }
  else
  {
    for (SStep const* step = first; step != byAccessEnd; ++step)
      step->next->PrefetchStepCheck();
    for (SStep const* step = first; step != byAccessEnd; ++step)
      step->next->PrefetchDiscoveryBy(tag);
  }
  for (SStep const* step = byAccessEnd; step != last; ++step)
    step->next->PrefetchStepCheck();
  for (SStep const* step = byAccessEnd; step != last; ++step)
    AskAhead(step->next, tag);
  for (SStep* step = first; step != byAccessEnd; ++step)
  {
    CProvince const* next = step->next;
    if (keep && step->shut)
    {
      // Unmoved, the province is not read (the debug build checks that it reads as kept).
      bool stays = false;
      if (unmoved)
      {
        stays = view->StaysShutAsMarked(step->owner, step->controller, step->inEmpire);
        assert(!stays || view->StaysShut(*next, step->owner, step->controller));
        assert(!stays || step->inEmpire == next->IsInEmpire());
      }
      else if (view->StaysShut(*next, step->owner, step->controller))
      {
        stays = true;
        step->inEmpire = next->IsInEmpire();
      }
      if (stays)
      {
        assert(!unit->HaveAccess(next));
        continue;
      }
    }
    bool const access = unit->HaveAccess(next);
    if (access && CSafePathFind::IsValidTarget(unit, to, step->current, next, step->adjacency))
      return false;
    // Refused by the country's access alone (a discovered province neither ours nor held by us).
    step->shut = !access && country != nullptr && next->IsLand() && next->IsDiscovered(tag);
    step->inEmpire = next->IsInEmpire();
    step->owner = next->GetOwner();
    step->controller = next->GetController();
  }
  for (SStep const* step = byAccessEnd; step != last; ++step)
    if (CSafePathFind::IsValidTarget(unit, to, step->current, step->next, step->adjacency))
      return false;
#ifndef NDEBUG
  for (SStep const* step = last; step != all; ++step)
    assert(!CSafePathFind::IsValidTarget(unit, to, step->current, step->next, step->adjacency));
#endif
  // The marks stand from here: every one was found or confirmed as the world is now.
  if (country != nullptr)
  {
    failure.shutFor = TagBits(tag);
    failure.shutControl = ControlSerial::Get();
    failure.shutFriends = FriendSerial::Get();
    failure.shutHands = CProvince::GetHandsVersion();
    failure.shutDiscovery = CProvince::GetDiscoveryVersion(tag);
    failure.shutTI = CProvince::s_bTI;
  }
  return true;
}

bool CSteadySafePathFind::IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current,
                                        CProvince const* next, SAdjacency const& adjacency)
{
  m_Offered.push_back(next->GetID());
  bool const valid = CSafePathFind::IsValidTarget(unit, to, current, next, adjacency);
  if (valid)
    m_Accepted.push_back(next->GetID());
  else
    m_Refused.push_back(SStep{current, next, adjacency});
  return valid;
}

void CSteadySafePathFind::Forget()
{
  // What was not asked for a while goes (an army gone or elsewhere); the rest is doubted. The
  // lists are packed again only once something goes or they hold as much again unused.
  std::size_t liveIds = 0;
  std::size_t liveSteps = 0;
  bool going = false;
  for (SFailure const& failure : m_Failed)
  {
    going = going || !failure.live || failure.idle >= MAX_IDLE;
    liveIds += failure.ids;
    liveSteps += failure.steps;
  }
  if (liveIds > MAX_KEPT_IDS || liveSteps > MAX_KEPT_STEPS)
  {
    m_Failed.clear();
    Release(m_FailedIds);
    Release(m_RefusedSteps);
    Release(m_KeptIds);
    Release(m_KeptSteps);
    return;
  }
  if (!going && m_FailedIds.size() <= 2 * liveIds && m_RefusedSteps.size() <= 2 * liveSteps)
  {
    for (SFailure& failure : m_Failed)
    {
      failure.unit = nullptr;
      ++failure.idle;
    }
    return;
  }
  m_KeptIds.clear();
  m_KeptSteps.clear();
  std::size_t kept = 0;
  for (SFailure failure : m_Failed)
  {
    if (!failure.live || failure.idle >= MAX_IDLE)
      continue;
    int const* ids = m_FailedIds.data() + failure.firstId;
    SStep const* steps = m_RefusedSteps.data() + failure.firstStep;
    failure.firstId = static_cast<std::uint32_t>(m_KeptIds.size());
    failure.firstStep = static_cast<std::uint32_t>(m_KeptSteps.size());
    m_KeptIds.insert(m_KeptIds.end(), ids, ids + failure.ids);
    m_KeptSteps.insert(m_KeptSteps.end(), steps, steps + failure.steps);
    failure.unit = nullptr;
    ++failure.idle;
    m_Failed[kept++] = failure;
  }
  m_Failed.resize(kept);
  m_FailedIds.swap(m_KeptIds);
  m_RefusedSteps.swap(m_KeptSteps);
}
