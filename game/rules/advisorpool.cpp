/*
 * Keeps the advisors waiting for hire in one pool per technology group, takes out the dead and the
 * old, and makes new ones each month. A pool is a list of advisor pointers with an array of hire
 * entries beside it in the same order, so whatever changes one must change the other. The monthly
 * pass rehomes advisors from pool 0, tests for deaths, counts who is present and tops up what is
 * missing. Pools own no advisor: a new one goes to its home province's history or, if not recorded
 * there, to the management. Loading takes two steps: the ids are read first and turned into
 * advisors once these exist.
 */
#include "game/rules/advisorpool.h"

#include <algorithm>
#include <memory>

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/advisor.h"
#include "game/rules/advisortype.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/technology.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

namespace
{
constexpr EDebugRandom RANDOM_ADVISOR_LOCATION = EDebugRandom(3);
// The age limit of historical mode, where only the death date counts.
constexpr int NO_AGE_LIMIT = 999999;

CGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

bool IsHistoricalMode()
{
  return State().GetGamePlaySettings().GetValue(CGamePlaySettings::ADVISOR) == 1;
}

CAdvisor* FindAdvisor(CID const& id)
{
  // An id that belongs to an object of another class gives null, just as an unknown id does.
  return dynamic_cast<CAdvisor*>(CReferenceObject::GetObjectFromID(id));
}

// The technology group of the owner of the advisor's home province: the null group's index 0
// when the province has no owner.
int GroupIndexOf(CAdvisor const* advisor)
{
  CProvince const* home = State().GetProvince(advisor->GetLocation());
  CCountry* owner = home != nullptr && home->GetOwner().IsCountry() ? State().GetCountry(home->GetOwner()) : nullptr;
  return owner != nullptr ? owner->GetTechnologyGroup()->GetIndex() : 0;
}
} // namespace

// ---- a pool

void CAdvisorPool::Append(CAdvisor* advisor)
{
  // Both sides grow at the end, so entry n goes on describing node n. The two version marks are
  // left alone: a refresh that is already due still takes place.
  List::Append(advisor);
  m_HireEntries.push_back(CAdvisor::HireEntryOf(advisor));
}

bool CAdvisorPool::Remove(CAdvisor* advisor)
{
  return Remove(Find(advisor));
}

bool CAdvisorPool::Remove(Iterator position)
{
  // RemoveAdvisor asks every pool, including those that don't hold the advisor, so a position that
  // leads nowhere is an ordinary case.
  if (!position.IsValid())
    return false;
  // The entry at the node's place in the list.
  size_t index = 0;
  // The place has to be counted before the node is taken out, since the position can't be looked
  // up afterwards. The third node, for example, gives index 2.
  for (Iterator it = GetHead(); it.IsValid() && !(it == position); ++it)
    ++index;
  if (!List::Remove(position))
    return false;
  if (index < m_HireEntries.size())
    m_HireEntries.erase(m_HireEntries.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void CAdvisorPool::RemoveAll()
{
  List::RemoveAll();
  m_HireEntries.clear();
}

std::vector<CAdvisor::SHireEntry> const& CAdvisorPool::GetHireEntries()
{
  // An edit of any advisor's date or home rebuilds the array from the list, which reads the owners
  // afresh as well. If only the owner version differs, the owner indices alone are renewed; if
  // neither does, the array is returned as it stands.
  if (m_nHireFactEdits != CAdvisor::GetHireFactEdits())
  {
    m_HireEntries.clear();
    for (CAdvisor* advisor : *this)
      m_HireEntries.push_back(CAdvisor::HireEntryOf(advisor));
  }
  else if (m_nOwnerVersion != CProvince::GetOwnerVersion())
    for (CAdvisor::SHireEntry& entry : m_HireEntries)
      if (entry.advisor != nullptr)
        entry.homeOwner = CAdvisor::HomeOwnerOf(entry.location);
  // Both marks are set after either kind of refresh, so the next call does no work until something
  // changes again. The reference returned shows later changes of the pool, and positions into it
  // must not be kept across them.
  m_nHireFactEdits = CAdvisor::GetHireFactEdits();
  m_nOwnerVersion = CProvince::GetOwnerVersion();
  return m_HireEntries;
}

void CAdvisorPool::WriteMembers(CWriter& writer)
{
  for (CAdvisor* advisor : *this)
    writer.Write(KW_advisor, advisor->GetID());
}

void CAdvisorPool::ReadMember(CReader& reader, int token)
{
  if (token != KW_advisor)
  {
    reader.SkipToken();
    return;
  }
  CID id;
  reader.Read(id);
  // The advisor may not have been read yet. Its id is kept with a null pointer then and looked up
  // again in ResolveSaved.
  m_Saved.emplace_back(id, FindAdvisor(id));
}

void CAdvisorPool::InitPostRead()
{
  // All or nothing: if the second of three advisors is still unknown, the other two wait as well.
  // Adding them now would put the late one behind them and change the saved order.
  for (auto const& saved : m_Saved)
    if (saved.second == nullptr)
      return;
  ResolveSaved();
}

void CAdvisorPool::ResolveSaved()
{
  for (auto const& saved : m_Saved)
  {
    CAdvisor* advisor = saved.second != nullptr ? saved.second : FindAdvisor(saved.first);
    if (advisor == nullptr)
      continue;
    // A pool saves only ids, and the advisor's record doesn't contain its set, so the set is
    // computed here before anyone reads it.
    advisor->CalculateModifier();
    Append(advisor);
  }
  // A second call finds nothing left and adds no advisor twice. Ids that still match no advisor
  // are dropped here.
  m_Saved.clear();
}

// ---- the management

CAdvisorManagement::~CAdvisorManagement()
{
  Clear();
}

bool CAdvisorManagement::EnsurePools()
{
  // Pools are made once, on first need, and pool i belongs to technology group i. While the
  // technology database doesn't exist the answer is false, and the next call tries again.
  if (m_Pools.GetSize() > 0)
    return true;
  if (!CTechnologyDataBase::HasInstance())
    return false;
  int const groups = CTechnologyDataBase::AccessInstance()->GetNumberOfGroups();
  for (int i = 0; i < groups; ++i)
    m_Pools.Add(new CAdvisorPool());
  return m_Pools.GetSize() > 0;
}

int CAdvisorManagement::GetNumberOfPools()
{
  EnsurePools();
  return m_Pools.GetSize();
}

CAdvisorPool* CAdvisorManagement::GetAvailable(int index)
{
  EnsurePools();
  if (index >= 0 && index < m_Pools.GetSize())
    return m_Pools[index];
  Log(__FILE__, __LINE__, LOG_ERROR) << "No advisor pool for technology group index " << index << " (0 to "
                                     << m_Pools.GetSize() - 1 << ")" << std::endl;
  return nullptr;
}

CAdvisorPool* CAdvisorManagement::GetAvailable(CCountryTag const& country)
{
  CCountry* record = State().GetCountry(country);
  // A tag without a country gets the pool of index 0.
  return GetAvailable(record != nullptr ? record->GetTechnologyGroup()->GetIndex() : 0);
}

void CAdvisorManagement::AddAdvisor(CAdvisor* advisor)
{
  // The null advisor stands for an empty court slot and must not be offered for hire.
  if (advisor == nullptr || !advisor->IsValid())
    return;
  // The pool follows from who owns the home province now. A later change of owner doesn't move the
  // advisor, except out of pool 0 through MigrateAdvisors.
  if (CAdvisorPool* pool = GetAvailable(GroupIndexOf(advisor)))
    pool->Append(advisor);
}

void CAdvisorManagement::RemoveAdvisor(CAdvisor* advisor)
{
  // Every pool is searched because the home's owner, and with it the group, may have changed since
  // the advisor was added.
  for (int i = 0; i < m_Pools.GetSize(); ++i)
    m_Pools[i]->Remove(advisor);
}

bool CAdvisorManagement::IsAvailable(CAdvisor* advisor)
{
  for (int i = 0; i < m_Pools.GetSize(); ++i)
    if (m_Pools[i]->Contains(advisor))
      return true;
  return false;
}

void CAdvisorManagement::MigrateAdvisors()
{
  if (!EnsurePools())
    return;
  // Copied first, because moving an advisor takes its node out of the list that would be walked.
  std::vector<CAdvisor*> waiting;
  for (CAdvisor* advisor : *m_Pools[0])
    waiting.push_back(advisor);
  for (CAdvisor* advisor : waiting)
    if (GroupIndexOf(advisor) != 0)
    {
      // Removal has to come before adding: RemoveAdvisor searches every pool and would take the
      // advisor out of its new one too.
      RemoveAdvisor(advisor);
      AddAdvisor(advisor);
    }
}

void CAdvisorManagement::CutOfOldAdvisors()
{
  int const limit = IsHistoricalMode()
                        ? NO_AGE_LIMIT
                        : CDefines::AccessInstance()->GetValue(COUNTRY_ADVISOR_POOL_YEARS).GetTruncated();
  CQRVDate const& today = State().GetDate();
  for (int i = 0; i < m_Pools.GetSize(); ++i)
  {
    CAdvisorPool& pool = *m_Pools[i];
    for (CAdvisorPool::Iterator it = pool.GetHead(); it.IsValid();)
    {
      // The iterator steps on before the removal, which takes away the node it stood on.
      CAdvisorPool::Iterator const at = it++;
      CAdvisor const* advisor = *at;
      int const years = today.GetYear() - advisor->GetDate().GetYear();
      // With a limit of 50, an advisor dated 1500 leaves in 1550, whatever the month. A death date
      // of today doesn't count as past yet. OnDeath isn't called, so the advisor leaves the pool
      // without a message and keeps its set.
      if (years >= limit || advisor->GetDeathDate() < today)
        pool.Remove(at);
    }
  }
}

void CAdvisorManagement::CheckDeaths()
{
  CQRVDate const today = State().GetDate();
  for (int i = 0; i < m_Pools.GetSize(); ++i)
  {
    CAdvisorPool& pool = *m_Pools[i];
    for (CAdvisorPool::Iterator it = pool.GetHead(); it.IsValid();)
    {
      CAdvisorPool::Iterator const at = it++;
      CAdvisor* advisor = *at;
      // Outside historical mode this may draw a random number, so the order of pools and advisors
      // decides who gets which draw.
      if (!advisor->ShouldDie(today))
        continue;
      pool.Remove(at);
      // No country is named, as the advisor served none; the call is made to let its set go.
      advisor->OnDeath(CCountryTag());
    }
  }
}

CAdvisorManagement::SLocations CAdvisorManagement::CollectLocations(CTechnologyGroup const* group)
{
  SLocations locations;
  int total = 0;
  for (int id = 0; id < State().GetMaxNumberOfProvinces(); ++id)
  {
    CProvince* province = State().GetProvince(id);
    if (province == nullptr || !province->GetOwner().IsCountry())
      continue;
    CCountry* owner = State().GetCountry(province->GetOwner());
    if (owner == nullptr || owner->GetTechnologyGroup() != group)
      continue;
    // Once, and once more per whole unit of base tax.
    int const weight = 1 + std::max(0, province->GetBaseTax().GetTruncated());
    // The running total stops at INT32_MAX instead of overflowing. Provinces with base tax 3, 0
    // and 5.7 weigh 4, 1 and 6, so their ends are 4, 5 and 11.
    total = total > INT32_MAX - weight ? INT32_MAX : total + weight;
    locations.provinces.push_back(province);
    locations.ends.push_back(total);
  }
  return locations;
}

CProvince* CAdvisorManagement::DrawLocation(SLocations const& locations)
{
  if (locations.provinces.empty())
    return nullptr;
  // Each candidate weighs at least 1, so with the empty list ruled out the divisor is never 0.
  // With ends 4, 5 and 11, position 3 falls to the first province, 4 to the second and 5 to the
  // third, as upper_bound finds the first end above it.
  int const position = CRandom::GetInteger(RANDOM_ADVISOR_LOCATION) % locations.ends.back();
  // The candidate whose stretch of the list holds the position.
  auto const at = std::upper_bound(locations.ends.begin(), locations.ends.end(), position);
  return locations.provinces[static_cast<size_t>(at - locations.ends.begin())];
}

CProvince* CAdvisorManagement::DetermineLocation(CTechnologyGroup const* group)
{
  return DrawLocation(CollectLocations(group));
}

void CAdvisorManagement::ShowMessageForNewAdvisor(CAdvisor* advisor)
{
  CProvince* home = State().GetProvince(advisor->GetLocation());
  if (home == nullptr)
    return;
  CCountryTag const owner = home->GetOwner();
  CCountryTag const& player = State().GetPlayer();
  CCountry* ownerRecord = owner.IsCountry() ? State().GetCountry(owner) : nullptr;
  CCountry* playerRecord = player.IsCountry() ? State().GetCountry(player) : nullptr;
  if (ownerRecord == nullptr || playerRecord == nullptr)
    return;
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CList<CMessageValue> values;
  values.Append(CMessageValue("ADVISORNAME", advisor->GetName()));
  values.Append(CMessageValue("PROV", home->GetName()));
  // The home's owner is told skill, type and effects; a player of the same technology group learns
  // only name and province, and other players get no message.
  if (owner.GetIndex() == player.GetIndex())
  {
    values.Append(CMessageValue("LVL", CString(advisor->GetSkill())));
    values.Append(CMessageValue("TYPE", advisor->GetType()->GetName()));
    // Reads the computed set, so CalculateModifier must have run before this call; otherwise the
    // description is that of an empty set.
    values.Append(CMessageValue("STAT", advisor->GetModifier().GetFullDescription()));
    handler->DoMessage(CMessage(handler->GetMessageType("ADVISOR_ARRIVED_PROV"), values, owner, home, owner));
  }
  else if (playerRecord->GetTechnologyGroup() == ownerRecord->GetTechnologyGroup())
    handler->DoMessage(CMessage(handler->GetMessageType("ADVISOR_ARRIVED_TECH"), values, player, home, player));
}

void CAdvisorManagement::TopUp(int index, int wanted)
{
  CTechnologyGroup const* group = CTechnologyDataBase::AccessInstance()->GetGroup(index);
  // Gathered once for all the new advisors, because making them changes neither owners nor taxes,
  // and the walk covers every province.
  SLocations const locations = CollectLocations(group);
  CAdvisorPool& pool = *m_Pools[index];
  for (int i = 0; i < wanted; ++i)
  {
    CProvince* home = DrawLocation(locations);
    if (home == nullptr)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unable to find location for new advisor in " << group->GetKey()
                                         << std::endl;
      continue;
    }
    CAdvisor* advisor = new CAdvisor();
    // The order counts: the set is computed from the type and skill drawn here, and the pool's
    // entry copies the date and home set here.
    advisor->GeneratedRandom(home);
    advisor->CalculateModifier();
    advisor->SetHistoricalID();
    pool.Append(advisor);
    // Recorded, not applied: the entry owns the advisor from now on.
    if (!home->AccessHistory().RecordAdvisor(advisor, State().GetDate()))
      m_Unrecorded.push_back(std::unique_ptr<CAdvisor>(advisor));
    ShowMessageForNewAdvisor(advisor);
  }
}

void CAdvisorManagement::MonthlyUpdate()
{
  if (!EnsurePools())
    return;
  // Comes before the counting, so that an advisor whose home has gained an owner counts for that
  // owner's group.
  MigrateAdvisors();
  int const pools = m_Pools.GetSize();
  std::vector<int> present(static_cast<size_t>(pools), 0);
  std::vector<int> wanted(static_cast<size_t>(pools), WANTED_PER_GROUP);
  // Deaths come before the counting too, so the dead are replaced in the same month. Historical
  // mode goes through both steps but makes no new advisors.
  CheckDeaths();
  for (int i = 0; i < pools; ++i)
    present[static_cast<size_t>(i)] += m_Pools[i]->GetSize();
  if (IsHistoricalMode())
    return;
  if (CAdvisorTypeDataBase::AccessInstance()->GetSize() <= 1)
  {
    // Nothing to draw a type from: no advisor is made, and nothing is drawn.
    Log(__FILE__, __LINE__, LOG_ERROR) << "No advisor types: no new advisors this month" << std::endl;
    return;
  }
  for (int index = 1; index < State().GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = State().GetCountryAt(index);
    // A country without provinces raises no demand, and its court isn't counted either.
    if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
      continue;
    int const group = country->GetTechnologyGroup()->GetIndex();
    if (group < 0 || group >= pools)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << country->GetTag().GetTag() << ": technology group index " << group
                                         << " has no advisor pool" << std::endl;
      continue;
    }
    // Serving advisors count as present beside those waiting in the pool; empty slots hold the
    // null advisor and count as 0.
    for (CAdvisor const* advisor : country->GetCourt())
      present[static_cast<size_t>(group)] += advisor->IsValid() ? 1 : 0;
    wanted[static_cast<size_t>(group)] += WANTED_PER_COUNTRY;
  }
  // Pool 0 is never topped up. If a group wants 12 and has 9, three are made; if it has more than
  // it wants, none is taken away.
  for (int index = 1; index < pools; ++index)
    if (wanted[static_cast<size_t>(index)] > present[static_cast<size_t>(index)])
      TopUp(index, wanted[static_cast<size_t>(index)] - present[static_cast<size_t>(index)]);
}

void CAdvisorManagement::Clear()
{
  // The pools are made again for the next game's technology groups.
  for (int i = 0; i < m_Pools.GetSize(); ++i)
    delete m_Pools[i];
  // Emptying the array lets EnsurePools build anew. The unrecorded advisors go last, when no pool
  // points to them any more.
  m_Pools.RemoveAll();
  m_Unrecorded.clear();
}

void CAdvisorManagement::ResolveSaved()
{
  // Meant for when the saved advisors are registered, since an id not found now is lost. Pools
  // already filled by InitPostRead have nothing saved and stay unchanged.
  for (int i = 0; i < m_Pools.GetSize(); ++i)
    m_Pools[i]->ResolveSaved();
}

void CAdvisorManagement::WriteMembers(CWriter& writer)
{
  if (!EnsurePools())
    return;
  CTechnologyDataBase* technology = CTechnologyDataBase::AccessInstance();
  for (int i = 0; i < m_Pools.GetSize() && i < technology->GetNumberOfGroups(); ++i)
    writer.Write(technology->GetGroup(i)->GetKey(), m_Pools[i]);  // the name: the null group's keyword may be stale
}

void CAdvisorManagement::ReadMember(CReader& reader, int)
{
  // Groups are found by name, so a saved pool reaches its group even if the groups' order has
  // changed.
  CTechnologyGroup* group = EnsurePools() ? CTechnologyDataBase::AccessInstance()->GetGroup(CString(reader.GetKey().GetString()))
                                          : nullptr;
  CAdvisorPool* pool = group != nullptr && group->GetIndex() < m_Pools.GetSize() ? m_Pools[group->GetIndex()] : nullptr;
  if (pool == nullptr || !reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "active_advisors: '" << reader.GetKey().GetString()
                                       << "' names no technology group; skipped in " << reader.GetFileName()
                                       << std::endl;
    // The value is passed over as a whole, so reading goes on with the next key.
    reader.SkipToken();
    return;
  }
  pool->Read(reader);
}
