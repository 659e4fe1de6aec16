// The chronicle's records: adding them, folding a reign's records together, their scores.
#include <map>
#include <set>

#include "game/state/chronicle.h"

// Collects the events of a reign as plain records and can later fold some of them together. The
// recording methods of CBackEndData each append one entry to a vector, so an earlier entry is not
// replaced and the arguments are stored without checks. MergeData then nets the policy moves and
// the reign's two province lists in place. SHistoryBlob and SProvinceHistory stand apart from that
// flow: their setters and constructors each fill in the fields for one kind of event.
int CBackEndWar::GetScore() const
{
  // Both sizes become int before the subtraction, because size_t is unsigned and would wrap: one
  // province gained and three lost gives -2.
  return static_cast<int>(m_ProvincesGained.size()) - static_cast<int>(m_ProvincesLost.size());
}

// Lost comes before gained and both have the same type, so swapped arguments still compile. The
// lists belong to this war alone; the reign's own m_ProvincesGained and m_ProvincesLost are not
// touched.
void CBackEndData::AddWar(CString const& warName, CQRVDate const& start, CQRVDate const& end,
                          std::vector<int> const& provincesLost, std::vector<int> const& provincesGained, EWARTYPES type)
{
  CBackEndWar war;
  war.m_ProvincesLost = provincesLost;
  war.m_ProvincesGained = provincesGained;
  war.m_Name = warName;
  war.m_Start = start;
  war.m_End = end;
  war.m_eType = type;
  m_Wars.push_back(war);
}

void CBackEndData::AddBuilding(int buildingIndex, int province)
{
  CBackEndBuilding building;
  building.m_nBuilding = buildingIndex;
  building.m_nProvince = province;
  m_Buildings.push_back(building);
}

void CBackEndData::AddProvinceReligionChange(int religionIndex, int province, CQRVDate const& date)
{
  CBackEndProvinceReligion change;
  change.m_nReligion = religionIndex;
  change.m_nProvince = province;
  change.m_Date = date;
  m_ProvinceReligions.push_back(change);
}

// The new name comes before the old one, as in AddGovernmentChange and MoveCapital. The two share
// a type, so the compiler won't catch a swap.
void CBackEndData::AddReligionChange(CString const& newReligionName, CString const& oldReligionName, CQRVDate const& date)
{
  CBackEndReligion change;
  change.m_OldReligion = oldReligionName;
  change.m_NewReligion = newReligionName;
  change.m_Date = date;
  m_Religions.push_back(change);
}

void CBackEndData::AddGovernmentChange(CString const& newGovernmentName, CString const& oldGovernmentName)
{
  SBEGovernmentChange change;
  change.m_NewGovernment = newGovernmentName;
  change.m_OldGovernment = oldGovernmentName;
  m_Governments.push_back(change);
}

void CBackEndData::AddCulture(CString const& cultureName)
{
  SBEAddCulture change;
  change.m_Culture = cultureName;
  m_AddedCultures.push_back(change);
}

void CBackEndData::RemoveCulture(CString const& cultureName)
{
  SBERemoveCulture change;
  change.m_Culture = cultureName;
  m_RemovedCultures.push_back(change);
}

void CBackEndData::MoveCapital(int newCapitalProvince, int oldCapitalProvince)
{
  SBEMoveCapital move;
  move.m_nNewCapital = newCapitalProvince;
  move.m_nOldCapital = oldCapitalProvince;
  m_Capitals.push_back(move);
}

// Gaining and losing the status are both recorded, though SBEElector::GetString yields an empty
// sentence for a loss.
void CBackEndData::SetIsElector(bool elector, CQRVDate const& date)
{
  SBEElector change;
  change.m_Date = date;
  change.m_bElector = elector;
  m_Electors.push_back(change);
}

void CBackEndData::SetIsEmperor(bool emperor, CQRVDate const& date)
{
  SBEEmperor change;
  change.m_Date = date;
  change.m_bEmperor = emperor;
  m_Emperors.push_back(change);
}

// Appends a move instead of overwriting an earlier one: value is a signed step, and MergeData adds
// up the steps of each policy.
void CBackEndData::SetPolicy(int policyIndex, int value)
{
  SBEPolicy move;
  move.m_nValue = value;
  move.m_nPolicy = policyIndex;
  m_Policies.push_back(move);
}

void CBackEndData::AddIdea(CString const& ideaName)
{
  SBEIdeas idea;
  idea.m_Idea = ideaName;
  m_Ideas.push_back(idea);
}

namespace
{
// The list's ids once each, ascending.
std::set<int> Sorted(CList<int> const& list)
{
  std::set<int> ids;
  for (int id : list)
    ids.insert(id);
  return ids;
}

void Refill(CList<int>& list, std::set<int> const& ids)
{
  list.RemoveAll();
  for (int id : ids)
    list.Append(id);
}
} // namespace

// Moves of +1, +1 and -3 on one policy become a single record of -1; moves that cancel out leave a
// record with 0. GetString does not call this, so unmerged moves are told one by one.
void CBackEndData::MergeData()
{
  std::map<int, int> sums;
  for (SBEPolicy const& move : m_Policies)
    sums[move.m_nPolicy] += move.m_nValue;
  // The sums are complete by now, so the vector can be emptied before SetPolicy pushes one record
  // per policy back, in ascending index order.
  m_Policies.clear();
  for (auto const& [policy, sum] : sums)
    SetPolicy(policy, sum);

  std::set<int> gained = Sorted(m_ProvincesGained);
  std::set<int> lost = Sorted(m_ProvincesLost);
  // A province gained and lost in one reign is told in neither list.
  std::set<int> both;
  // Shared ids are gathered first, since erasing from gained inside this loop would invalidate the
  // iterator it runs on.
  for (int id : gained)
    if (lost.count(id) != 0)
      both.insert(id);
  for (int id : both)
  {
    gained.erase(id);
    lost.erase(id);
  }
  // With 9, 4, 9 gained and 4 lost, the gained list ends as just 9 and the lost list is empty.
  Refill(m_ProvincesGained, gained);
  Refill(m_ProvincesLost, lost);
}

void SHistoryBlob::SetReligon(CString const& newReligionName, CString const& oldReligionName, CQRVDate const& date)
{
  m_bReligion = true;
  m_NewReligion = newReligionName;
  m_OldReligion = oldReligionName;
  m_Date = date;
}

// Unlike SetReligon, this takes no date and leaves m_Date as it was.
void SHistoryBlob::SetGovernment(CString const& newGovernmentName, CString const& oldGovernmentName)
{
  m_bGovernment = true;
  m_NewGovernment = newGovernmentName;
  m_OldGovernment = oldGovernmentName;
}

SProvinceHistory::SProvinceHistory(CCountryTag const& previousOwner, CCountryTag const& newOwner, int province)
  : m_nProvince(province), m_PreviousOwner(previousOwner), m_NewOwner(newOwner)
{
}

// Both arguments are ints, religion first, so a swapped pair compiles.
SProvinceHistory::SProvinceHistory(int religion, int province) : m_nProvince(province), m_nReligion(religion) {}

SProvinceHistory::SProvinceHistory(std::vector<int> const& buildings, int province)
  : m_nProvince(province), m_Buildings(buildings)
{
}
