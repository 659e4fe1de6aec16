// Owner, controller, cores and conquest of a province, and the queries over its history.
//
// Every change of owner or controller, from history, saves, sieges, treaties, rebels, scripts
// and commands, goes through SetOwner and SetController, which keep the countries' province
// lists in step. The pseudo-countries "REB", "NAT" and "PIR" may control a province, never own
// one.
#include "game/map/province.h"

#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/country/empire.h"
#include "game/country/trademanagement.h"
#include "game/map/ownerarea.h"
#include "game/map/port.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/state/airouter.h"
#include "game/military/unit.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"
#include "game/state/opponentstats.h"

namespace
{
// Prestige an owner loses when its capital is taken from it.
CFixedPoint const CAPITAL_LOST_PRESTIGE = CFixedPoint::FromRaw(-200);
// Map refresh kinds of the idler: the province's owner or controller, the whole political map.
constexpr unsigned REFRESH_OWNER = 1;
constexpr unsigned REFRESH_POLITICAL_MAP = 256;
// Prestige the emperor loses taking a member province from a country of his own faith.
CFixedPoint const EMPEROR_CONQUEST_PRESTIGE = CFixedPoint::FromRaw(-100);
// Years a conquered province resents its new owner.
constexpr int NATIONALISM_YEARS = 30;
// Each native's strength destroys this much of a colony.
constexpr int NATIVE_DAMAGE_PER_STRENGTH = 100;

bool HasLetters(CCountryTag const& tag, char const* letters)
{
  return std::strncmp(tag.GetTag(), letters, 3) == 0;
}

// The year number the history queries compare: whole years of 365 days.
long long YearNumber(CQRVDate const& date)
{
  return date.GetJulianDay() / 365;
}

// Whether the country of the first tag counts the second as an enemy; a tag outside the
// registry has no country and counts nobody.
bool IsEnemyOf(CCountryTag const& of, CCountryTag const& other)
{
  CCountry const* country = CCountryDataBase::AccessInstance()->FindCountry(of.GetIndex());
  return country != nullptr && country->IsEnemy(other);
}

// The newest child of the kind, searched depth first from the last child.
template <class Match>
CQRVDate FindLast(TProvinceHistoryNode const* entry, Match match)
{
  CQRVDate result;
  if (entry == nullptr)
    return result;
  entry->VisitEntriesFromLast([&](TProvinceHistoryNode const& child) {
    if (match(child))
    {
      result = child.GetDate();
      return true;
    }
    // A change holds nothing below it.
    if (child.GetNumberOfEntries() == 0)
      return false;
    CQRVDate const found = FindLast(&child, match);
    if (YearNumber(found) <= 1)
      return false;
    result = found;
    return true;
  });
  return result;
}
} // namespace

void CProvince::SetOwner(CCountryTag const& tag, CQRVDate const& date, bool record, bool keepLists)
{
  if (!tag.IsReal())
    return;
  if (record && tag.GetIndex() != m_Owner.GetIndex())
    AccessHistory().RecordOwner(tag, date);
  if (CCountry* old = CountryOf(m_Owner); old != nullptr && !keepLists)
    old->RemoveOwnedProvince(m_nID);
  CCountryTag const previous = m_Owner;
  m_Owner = tag;
  if (previous.GetIndex() != m_Owner.GetIndex() || previous.IsCountry() != m_Owner.IsCountry())
    s_OwnerVersion.fetch_add(1, std::memory_order_relaxed);
  if (previous.GetIndex() != m_Owner.GetIndex() || std::memcmp(previous.GetTag(), m_Owner.GetTag(), 4) != 0)
    NoteHandsChanged();
  if (CCountry* owner = CountryOf(m_Owner); owner != nullptr && !keepLists)
    owner->AddOwnedProvince(m_nID);
  if (!m_Controller.IsCountry() && tag.IsCountry())
    SetController(tag, date, false);
  if (previous.GetIndex() != m_Owner.GetIndex() && m_pGraphicsOwner != nullptr)
  {
    if (previous.GetIndex() == m_Controller.GetIndex() || m_Owner.GetIndex() == m_Controller.GetIndex())
      m_pGraphicsOwner->SetNeedsUpdate(REFRESH_OWNER, m_nID);
    m_pGraphicsOwner->SetNeedsUpdate(REFRESH_POLITICAL_MAP, 0);
  }
}

void CProvince::SetController(CCountryTag const& tag, CQRVDate const& date, bool record)
{
  CCountryTag const areaBefore = GetAreaController();
  CCountryTag const old = m_Controller;
  if (record && tag.GetIndex() != m_Controller.GetIndex())
    AccessHistory().RecordController(tag, date);
  if (CCountry* country = CountryOf(old))
    country->RemoveControlledProvince(m_nID);
  m_Controller = tag;
  if (old.GetIndex() != m_Controller.GetIndex())
    NoteHandsChanged();
  if (CCountry* country = CountryOf(m_Controller))
    country->AddControlledProvince(m_nID);
  if (!m_Owner.IsCountry() && tag.IsCountry())
    SetOwner(tag, date, false, false);
  // Only a change made in play costs prestige: replaying history and reading saves do not.
  if (record && old == m_Owner && tag != old && IsOwnersCapital())
    CountryOf(m_Owner)->AddPrestige(CAPITAL_LOST_PRESTIGE);
  UpdateBlockade();
  COwnerArea::NotifyControllerChanged(this, GetAreaController(), areaBefore);
  if (record)
    CAlliedArea::RebuildAlliedAreas();
  if (old.GetIndex() != m_Controller.GetIndex() && m_pGraphicsOwner != nullptr)
  {
    m_pGraphicsOwner->SetNeedsUpdate(REFRESH_OWNER, m_nID);
    m_pGraphicsOwner->SetNeedsUpdate(REFRESH_POLITICAL_MAP, 0);
  }
}

void CProvince::Conquer(CCountryTag const& conqueror, CQRVDate const& date, bool record)
{
  CCountry* const oldOwner = CountryOf(m_Owner);
  SetController(conqueror, date, record);
  SetOwner(conqueror, date, record, false);
  if (oldOwner != nullptr)
    CAIRouter::Notify(CAIRouter::NOTIFY_PROVINCE_OWNER_CHANGED, oldOwner, this);
  m_Units.UpdateExiled();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  bool const started = state != nullptr && state->HasGameStarted();
  // A new owner of a harbour learns the sea it opens on.
  if (m_pPort != nullptr && CountryOf(m_Owner) != nullptr && started)
  {
    int const seaZone = m_pPort->GetSeaZone();
    CProvince* sea = seaZone > 0 && seaZone < state->GetMaxNumberOfProvinces() ? state->GetProvince(seaZone) : nullptr;
    if (sea != nullptr && !sea->IsDiscoveredBy(m_Owner))
      sea->Discover(m_Owner, GetToday(), record, IsPlayer(m_Owner));
  }
  if (started)
  {
    state->GetTradeManagement().AssignProvinceToCenter(this);
    // The emperor taking a member province from a country of his own faith loses face.
    CCountry* const country = CountryOf(conqueror);
    if (m_bInEmpire && country != nullptr && oldOwner != nullptr && state->GetEmpire().GetEmperor() == conqueror &&
        oldOwner->GetReligion() == country->GetReligion())
      country->AddPrestige(EMPEROR_CONQUEST_PRESTIGE);
  }
  HandConstructionsTo(conqueror);
  CalculateModifier();
}

void CProvince::DeleteUnitsOf(CCountryTag const& tag, bool navies)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (CUnit* unit : m_Units)
  {
    bool const match = navies ? unit->IsNavy() : unit->GetCountry() == tag;
    if (match && state != nullptr)
      state->DeleteUnitNextUpdate(unit);
  }
}

void CProvince::RestoreFirstCultureAndReligion()
{
  TProvinceHistoryNode const& history = GetHistory();
  CCulture* culture = nullptr;
  CReligion* religion = nullptr;
  bool cultureFound = false, religionFound = false;
  for (int i = 0; i < history.GetNumberOfEntries(); ++i)
  {
    TProvinceHistoryNode const* entry = history.GetEntry(i);
    if (entry == nullptr)
      continue;
    if (!cultureFound && entry->GetToken() == KW_culture)
    {
      culture = entry->GetCulture();
      cultureFound = true;
    }
    if (!religionFound && entry->GetToken() == KW_religion)
    {
      religion = entry->GetReligion();
      religionFound = true;
    }
  }
  if (cultureFound)
    SetCulture(culture, true);
  if (religionFound)
    SetReligion(religion, true);
}

void CProvince::SetBestOccupier(CCountryTag const& best)
{
  CCountryTag const remembered = m_Controller;
  CQRVDate const today = GetToday();
  if (HasLetters(best, "NAT"))
  {
    // Natives who beat a colony burn it by their strength and go home.
    CFixedPoint strength;
    for (CUnit* unit : m_Units)
      if (unit->GetCountry() == best)
        strength += unit->GetTotalStrength();
    DeleteUnitsOf(best, false);
    AddCitySize(-(strength * CFixedPoint(NATIVE_DAMAGE_PER_STRENGTH)));
    if (CCountry* owner = CountryOf(m_Owner); owner != nullptr && IsPlayer(m_Owner))
    {
      CList<CMessageValue> values = owner->GetStandardMessageList();
      values.Append(CMessageValue("PROVINCE", GetName()));
      values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle(CString("MESSAGE_HEAD_MARS"))));
      CMessageHandler* handler = CMessageHandler::AccessInstance();
      handler->DoMessage(CMessage(handler->GetMessageType("COLONYDAMAGED"), values, m_Owner, this, CCountryTag()),
                         handler, &CMessageHandler::ZoomToProvince);
    }
    if (!HasSettlement() && m_Owner.IsCountry())
    {
      SetOwner(CCountryTag(), today, true);
      SetController(CCountryTag(), today, true);
      DeleteUnitsOf(best, true);
      RestoreFirstCultureAndReligion();
    }
  }
  else
  {
    CCountryTag candidate = best;
    if (HasLetters(best, "REB") && m_Owner != m_Controller && !HasLetters(m_Controller, "REB"))
    {
      // Rebels taking an occupied province hand it back to its owner.
      DeleteUnitsOf(best, false);
      candidate = m_Owner;
    }
    if (!IsEnemyOf(m_Controller, best))
      candidate = m_Controller;
    else if (!IsEnemyOf(m_Owner, best))
      candidate = m_Owner;
    if (candidate != m_Controller)
      SetController(candidate, today, true);
  }
  if (m_Controller == remembered)
    return;
  if (COpponentStats::IsComputer(m_Controller))
    ++COpponentStats::Access().provincesTaken;
  // Works under way do not survive a change of hands by force.
  DeleteConstructions();
  if (CCountry* country = CountryOf(remembered))
    country->RefreshKnowledge();
  if (CCountry* country = CountryOf(m_Controller))
    country->RefreshKnowledge();
  CAlliedArea::RebuildAlliedAreas();
  CalculateModifier();
}

void CProvince::AddAsCore(CCountryTag const& tag, bool record)
{
  if (IsCore(tag))
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Failed to set prov " << m_nID << " as core for " << tag.GetTag()
                                                     << ", it is allready core!" << std::endl;
    return;
  }
  if (record)
    AccessHistory().RecordAddCore(tag, GetToday());
  m_Cores.Append(tag);
  if (CCountry* country = CountryOf(tag))
    country->AddCoreProvince(m_nID);
}

void CProvince::RemoveAsCore(CCountryTag const& tag, bool record)
{
  if (!IsCore(tag))
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Failed to remove prov " << m_nID << " as core for "
                                                     << tag.GetTag() << ", it hasnt got it!" << std::endl;
    return;
  }
  if (record)
    AccessHistory().RecordRemoveCore(tag, GetToday());
  m_Cores.Remove(tag);
  if (CCountry* country = CountryOf(tag))
    country->RemoveCoreProvince(m_nID);
}

bool CProvince::IsCore(CCountryTag const& tag) const
{
  return m_Cores.Contains(tag);
}

CQRVDate CProvince::FindWhenCoreAdded(TProvinceHistoryNode const* entry, CCountryTag const& tag) const
{
  return FindLast(entry, [&](TProvinceHistoryNode const& child) {
    return child.GetToken() == KW_add_core && child.GetCountry().GetIndex() == tag.GetIndex();
  });
}

CQRVDate CProvince::FindLastOwnerChange(TProvinceHistoryNode const* entry, CCountryTag const& tag) const
{
  return FindLast(entry, [&](TProvinceHistoryNode const& child) {
    return child.GetToken() == KW_owner && child.GetCountry().GetIndex() == tag.GetIndex();
  });
}

CQRVDate CProvince::FindLastControllerChange(TProvinceHistoryNode const* entry, CCountryTag const& tag) const
{
  return FindLast(entry, [&](TProvinceHistoryNode const& child) {
    return child.GetToken() == KW_controller && child.GetCountry().GetIndex() == tag.GetIndex();
  });
}

CQRVDate CProvince::FindBuildingYear(TProvinceHistoryNode const* entry, CBuilding const* building) const
{
  return FindLast(entry, [&](TProvinceHistoryNode const& child) {
    return child.GetToken() == KW_building && child.GetBuilding() == building;
  });
}

int CProvince::GetAmountOfRecentOwnerChanges(TProvinceHistoryNode const* entry) const
{
  if (entry == nullptr)
    return 0;
  int count = 0;
  entry->VisitEntriesFromLast([&](TProvinceHistoryNode const& child) {
    if (child.GetToken() == KW_owner)
    {
      count += child.GetCountry().IsCountry() ? 1 : -1;
      return true;
    }
    if (child.GetNumberOfEntries() == 0)
      return false;
    int const inner = GetAmountOfRecentOwnerChanges(&child);
    if (inner < 0)
      return true;
    count += inner;
    return false;
  });
  return count;
}

int CProvince::GetNationalism() const
{
  if (IsColony() || IsCore(m_Owner) || !m_Owner.IsCountry())
    return 0;
  TProvinceHistoryNode const& history = GetHistory();
  long long const years = YearNumber(GetToday()) - YearNumber(FindLastOwnerChange(&history, m_Owner));
  if (years < NATIONALISM_YEARS && GetAmountOfRecentOwnerChanges(&history) > 1)
    return static_cast<int>(NATIONALISM_YEARS - years);
  return 0;
}
