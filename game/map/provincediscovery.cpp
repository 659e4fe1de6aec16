// Which countries know a province, and since when its technology groups and religions do;
// how discoveries spread along both; and the player's terra incognita and fog of war.
#include "game/map/province.h"

#include <algorithm>
#include <cstring>

#include "game/country/country.h"
#include "game/country/researchspread.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/map/provincetemplate.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

bool CProvince::s_bTI = true;
bool CProvince::s_bFOW = true;

namespace
{
// Map refresh kinds of the idler.
constexpr unsigned REFRESH_FOG = 2;
constexpr unsigned REFRESH_DISCOVERY = 4;

long long const DAY = CGregorianDate::nMySecondsInDay;

// Whether a date the given number of years of 365 days after `since` is `today` or earlier.
bool YearsPassed(CQRVDate const& since, long long years, CQRVDate const& today)
{
  return since.GetCount() + years * 365 * DAY <= today.GetCount();
}

// The first index from `index` on, below `end`, whose mark is 0; `end` when none is. The
// marks come in runs: a run of known ones is searched as bytes, many at a time, and a mark
// of a run of unknown ones is read in place.
int NextUnknown(std::vector<uint8_t> const& marks, int index, int end)
{
  if (index >= end)
    return end;
  if (marks[static_cast<size_t>(index)] == 0)
    return index;
  void const* found = std::memchr(marks.data() + index, 0, static_cast<size_t>(end - index));
  return found != nullptr ? static_cast<int>(static_cast<uint8_t const*>(found) - marks.data()) : end;
}

// A country as the spread weighs it: the indices of its technology group and of a religion
// that carries discoveries (-1 for none, and both -1 for a country without land), with the
// record they were read from.
struct SSpreadCountry
{
  CCountry* country = nullptr;
  int group = -1;
  int religion = -1;
};

// The table of the pass under way, the state it was read from (null without a pass) and the
// land and groups' touch count it was read at.
std::vector<SSpreadCountry> g_SpreadCountries;
CCurrentGameState const* g_pSpreadState = nullptr;
unsigned long long g_nSpreadTouches = 0;
std::vector<char> g_SpreadPassing;  // a spread's scratch: see SpreadDiscoveries

int GroupIndexOf(CTechnologyGroup const* group)
{
  return group != nullptr ? group->GetIndex() : -1;
}

int CarryingReligionOf(CReligion const* religion)
{
  return religion != nullptr && !religion->CanBeAnnexed() ? religion->GetIndex() : -1;
}

template <class Dates>
void MoveDate(Dates& dates, int index, CQRVDate const& date, bool force)
{
  if (index < 0 || index >= dates.GetSize())
    return;
  if (force || date < dates[index])
    dates[index] = date;
}
} // namespace

bool CProvince::IsPlayer(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.IsCountry() && state->GetPlayer().GetIndex() == tag.GetIndex();
}

void CProvince::ChangeDiscoverDate(CTechnologyGroup const* group, CQRVDate const& date, bool force)
{
  MoveDate(m_DiscoveryDates, group != nullptr ? group->GetIndex() : -1, date, force);
}

void CProvince::ChangeDiscoverDate(CReligion const* religion, CQRVDate const& date, bool force)
{
  MoveDate(m_ReligionDiscoveryDates, religion != nullptr ? religion->GetIndex() : -1, date, force);
}

void CProvince::Discover(CCountryTag const& tag, CQRVDate const& date, bool record, bool message)
{
  // Only a country of the world can discover: a mark outside the table would never hold, and
  // the capital's discovery below would never end.
  if (tag.GetIndex() <= 0 || tag.GetIndex() >= static_cast<int>(m_DiscoveredBy.size()))
    return;
  bool const player = IsPlayer(tag);
  bool wasIncognita = false;
  if (player && m_pTemplate != nullptr)
  {
    wasIncognita = m_pTemplate->IsTerraIncognita();
    m_pTemplate->SetTerraIncognita(false);
  }
  if (IsDiscoveredBy(tag))
    record = false;
  SetDiscoveredBy(tag, true);
  if (CCountry* country = CountryOf(tag))
  {
    ChangeDiscoverDate(country->GetTechnologyGroup(), date, false);
    ChangeDiscoverDate(country->GetReligion(), date, false);
  }
  if (wasIncognita && m_pGraphicsOwner != nullptr)
    m_pGraphicsOwner->SetNeedsUpdate(REFRESH_DISCOVERY, m_nID);
  if (record)
    AccessHistory().RecordDiscovery(tag, GetToday());
  if (message && player)
  {
    if (m_pGraphicsOwner != nullptr)
      m_pGraphicsOwner->DetermineFogOfWar();
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    CList<CMessageValue> values;
    values.Append(CMessageValue("PROV", GetName()));
    handler->DoMessage(CMessage(handler->GetMessageType("DISCOVER"), values, tag, this, tag), handler,
                       &CMessageHandler::ZoomToProvince);
  }
  // Whoever finds a province learns where its owner rules from.
  CCountry* owner = CountryOf(m_Owner);
  CProvince* capital = owner != nullptr ? owner->GetCapitalLocation() : nullptr;
  if (capital != nullptr && capital != this && !capital->IsDiscoveredBy(tag))
    capital->Discover(tag, date, record, message);
}

void CProvince::UnDiscover(CCountryTag const& tag)
{
  if (IsPlayer(tag) && m_pTemplate != nullptr)
    m_pTemplate->SetTerraIncognita(true);
  SetDiscoveredBy(tag, false);
  if (m_pGraphicsOwner != nullptr && tag.GetIndex() == m_Controller.GetIndex())
    m_pGraphicsOwner->SetNeedsUpdate(REFRESH_DISCOVERY, m_nID);
}

namespace
{
void ReadSpreadCountries(CCurrentGameState const& state)
{
  int const countries = state.GetMaxNumberOfCountries();
  g_SpreadCountries.assign(static_cast<std::size_t>(std::max(countries, 0)), SSpreadCountry{});
  for (int index = 0; index < countries; ++index)
  {
    SSpreadCountry& entry = g_SpreadCountries[static_cast<std::size_t>(index)];
    entry.country = state.GetCountryAt(index);
    if (entry.country != nullptr && entry.country->GetOwnedProvinces().GetSize() != 0)
    {
      entry.group = GroupIndexOf(entry.country->GetTechnologyGroup());
      entry.religion = CarryingReligionOf(entry.country->GetReligion());
    }
  }
  g_nSpreadTouches = ResearchSpread::Touches();
}
} // namespace

CProvince::CSpreadPass::CSpreadPass()
{
  g_SpreadCountries.clear();
  g_pSpreadState = CCurrentGameState::GetInstance();
  if (g_pSpreadState != nullptr)
    ReadSpreadCountries(*g_pSpreadState);
}

CProvince::CSpreadPass::~CSpreadPass()
{
  g_SpreadCountries.clear();
  g_pSpreadState = nullptr;
}

int CProvince::GetSpreadYears(int option)
{
  switch (option)
  {
  case 0: return 25;
  case 2: return 75;
  case 3: return 100;
  case 4: return 200;
  default: return 50;
  }
}

void CProvince::SpreadDiscoveries(bool atStart)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  CGamePlaySettings const& options = state->GetGamePlaySettings();
  int const years =
      GetSpreadYears(options.GetValue(IsLand() ? CGamePlaySettings::SPREAD1 : CGamePlaySettings::SPREAD2));
  CQRVDate const today = state->GetDate();
  // Most countries have not come within reach: they are told apart by the dates' counts
  // alone, as YearsPassed compares them, with no date copied.
  long long const never = CQRVDate::EndOfTime().GetCount();
  long long const groupSpread = static_cast<long long>(years) * 365 * DAY;
  long long const religionSpread = 2LL * years * 365 * DAY;
  auto countOf = [never](CArray<CQRVDate> const& dates, int at) {
    return at >= 0 && at < dates.GetSize() ? dates[at].GetCount() : never;
  };
  // A country passes only through a group or religion whose date is old enough, and the loop
  // moves dates only once one has passed: with none old enough, no country can pass.
  auto anyOldEnough = [&today](CArray<CQRVDate> const& dates, long long spread) {
    for (int at = 0; at < dates.GetSize(); ++at)
      if (dates[at].GetCount() + spread <= today.GetCount())
        return true;
    return false;
  };
  if (!anyOldEnough(m_DiscoveryDates, groupSpread) && !anyOldEnough(m_ReligionDiscoveryDates, religionSpread))
    return;
  int const countries = std::min(static_cast<int>(m_DiscoveredBy.size()), state->GetMaxNumberOfCountries());
  // Whether a country of that group and carrying religion could pass: the steps below change
  // nothing for one that cannot.
  auto couldPass = [&](int groupIndex, int religionIndex) {
    return countOf(m_DiscoveryDates, groupIndex) + groupSpread <= today.GetCount() ||
           (religionIndex >= 0 && countOf(m_ReligionDiscoveryDates, religionIndex) + religionSpread <= today.GetCount());
  };
  // The pass's table, when it was read from this state: most countries are turned away by it
  // alone, with no record of theirs read.
  std::vector<SSpreadCountry> const* table = nullptr;
  if (g_pSpreadState == state)
  {
    if (g_nSpreadTouches != ResearchSpread::Touches())
      ReadSpreadCountries(*state);
    table = &g_SpreadCountries;
  }
  // With a table, whether each group and then each religion could pass, asked once and again
  // after each discovery (which moves dates).
  int const groups = m_DiscoveryDates.GetSize();
  std::vector<char>& passing = g_SpreadPassing;
  auto notePassing = [&] {
    passing.resize(static_cast<std::size_t>(groups + m_ReligionDiscoveryDates.GetSize()));
    for (int at = 0; at < groups; ++at)
      passing[static_cast<std::size_t>(at)] = couldPass(at, -1) ? 1 : 0;
    for (int at = 0; at < m_ReligionDiscoveryDates.GetSize(); ++at)
      passing[static_cast<std::size_t>(groups + at)] = couldPass(-1, at) ? 1 : 0;
  };
  auto listedCouldPass = [&](SSpreadCountry const& listed) {
    return (listed.group >= 0 && listed.group < groups && passing[static_cast<std::size_t>(listed.group)] != 0) ||
           (listed.religion >= 0 && listed.religion < m_ReligionDiscoveryDates.GetSize() &&
            passing[static_cast<std::size_t>(groups + listed.religion)] != 0);
  };
  if (table != nullptr)
    notePassing();
  // Each search starts after the country just handled, so a mark its discovery set is seen
  // as a look at every mark in turn would see it.
  for (int index = NextUnknown(m_DiscoveredBy, 1, countries); index < countries;
       index = NextUnknown(m_DiscoveredBy, index + 1, countries))
  {
    CCountry* country = state->GetCountryAt(index);
    if (table != nullptr && static_cast<std::size_t>(index) < table->size())
    {
      SSpreadCountry const& listed = (*table)[static_cast<std::size_t>(index)];
      if (listed.country == country && !listedCouldPass(listed))
        continue;
    }
    if (country == nullptr || country->GetOwnedProvinces().GetSize() == 0)
      continue;
    CTechnologyGroup const* group = country->GetTechnologyGroup();
    CReligion const* religion = country->GetReligion();
    if (!couldPass(GroupIndexOf(group), CarryingReligionOf(religion)))
      continue;
    bool gets = false;
    CQRVDate known = GetDiscoverDate(group);
    if (YearsPassed(known, years, today))
    {
      // Known since before history: the spread counts from the start of the game's era.
      if (known.GetJulianDay() / 365 <= 2 * years)
        known.SetYear(years + 1453);
      ChangeDiscoverDate(religion, known, false);
      gets = true;
    }
    if (religion != nullptr && !religion->CanBeAnnexed())
    {
      CQRVDate const believed = GetReligionDiscoverDate(religion);
      if (YearsPassed(believed, 2LL * years, today))
      {
        ChangeDiscoverDate(group, believed, false);
        gets = true;
      }
    }
    if (!gets)
      continue;
    Discover(country->GetTag(), today, false, false);
    if (table != nullptr)
      notePassing();
    if (!atStart && IsPlayer(country->GetTag()) && m_pGraphicsOwner != nullptr)
      m_pGraphicsOwner->AddDiscoveredProvince(this);
  }
}

void CProvince::UpdateTerraIncognita()
{
  if (m_pTemplate == nullptr)
    return;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CCountryTag const player = state != nullptr ? state->GetPlayer() : CCountryTag();
  m_pTemplate->SetTerraIncognita(!IsDiscovered(player));
}

void CProvince::FOW(bool fog)
{
  bool const changed = m_bFogOfWar != fog;
  if (m_pTemplate != nullptr)
    m_pTemplate->SetFogOfWar(fog);
  m_bFogOfWar = fog;
  if (changed && m_pGraphicsOwner != nullptr)
    m_pGraphicsOwner->SetNeedsUpdate(REFRESH_FOG, m_nID);
}
