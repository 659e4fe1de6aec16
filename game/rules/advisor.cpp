/*
 * Draws up advisors at random, prices them, decides who may hire them and when they die, and reads
 * and writes their records. A new advisor gets its type, skill, date and home first; its modifier
 * is then computed from type and skill, and it is registered under an id. Hiring is tested against
 * terms gathered once per country, either by asking the advisor or, for a country that pays
 * nothing, from the flat entries a pool keeps. Two counters are shared by the whole class: one
 * numbers fresh advisors, the other tells pools that a date or home has changed.
 */
#include "game/rules/advisor.h"

#include <algorithm>
#include <memory>

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/country/datefield.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/advisortype.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

int CAdvisor::_nHistoricalAdvisorIndex = 1;
uint64_t CAdvisor::_nHireFactEdits = 0;

namespace
{
constexpr EDebugRandom RANDOM_ADVISOR_DEATH = EDebugRandom(1);
constexpr EDebugRandom RANDOM_ADVISOR_GENERATION = EDebugRandom(2);

// Each threshold a draw modulo 100 falls below adds one level to the first.
constexpr int SKILL_THRESHOLDS[] = {66, 50, 50, 50, 50};
// The months of pay a new advisor costs, and the fewest an old one costs.
constexpr int PURCHASE_MONTHS = 30;
constexpr int PURCHASE_YEARS_COUNTED = 20;
// The death test's modulus.
constexpr int DEATH_ROLL = 356;

int YearsBetween(CQRVDate const& from, CQRVDate const& to)
{
  // Calendar years only: from December 1500 to January 1501 counts as 1. The result is negative
  // when `from` lies in a later year.
  return to.GetYear() - from.GetYear();
}
} // namespace

CString CAdvisorModifier::GetName() const
{
  return m_pAdvisor->GetName();
}

// The Julian day is read through GetDate(), that is from m_nDate, so m_nDate must stay declared
// before m_nDateDay in the class: members are initialised in the order of their declaration.
CAdvisor::CAdvisor()
    : m_nSkill(0), m_nLocation(0), m_pType(CNullAdvisorType::GetNullAdvisorType()), m_nDate(CQRVDate().GetCount()),
      m_nDeathDate(CQRVDate::EndOfTime().GetCount()), m_nDateDay(GetDate().GetJulianDay())
{
}

CModifier const& CAdvisor::GetModifier() const
{
  // Made on demand even in this const call, so there is a set to refer to after a death too.
  // OnDeath destroys the set: a reference must not be kept across it.
  if (m_pModifier == nullptr)
    m_pModifier = std::make_unique<CAdvisorModifier>(this);
  return *m_pModifier;
}

void CAdvisor::SetType(CAdvisorType* type)
{
  m_pType = type != nullptr ? type : CNullAdvisorType::GetNullAdvisorType();
}

bool CAdvisor::IsHistoricalMode()
{
  return CCurrentGameState::AccessInstance().GetGamePlaySettings().GetValue(CGamePlaySettings::ADVISOR) == 1;
}

// Has to be called again after a change of type or skill: SetType and SetSkill leave the computed
// set as it was.
void CAdvisor::CalculateModifier()
{
  if (m_pModifier == nullptr)
    m_pModifier = std::make_unique<CAdvisorModifier>(this);
  m_pModifier->EraseAdded();
  m_pModifier->AssignScaledCompact(*m_pType, CFixedPoint(m_nSkill));
}

bool CAdvisor::IsExclusive() const
{
  return IsExclusiveOn(CCurrentGameState::AccessInstance().GetDate().GetJulianDay());
}

bool CAdvisor::IsExclusiveOn(long long today) const
{
  // An advisor dated on Julian day 1000 is kept for its home's owner through day 1364 and open to
  // everybody from day 1365.
  return today < m_nDateDay + EXCLUSIVE_DAYS;
}

bool CAdvisor::Availiable(CCountryTag const& country) const
{
  return AvailableOn(country, CCurrentGameState::AccessInstance().GetDate().GetJulianDay());
}

bool CAdvisor::AvailableOn(CCountryTag const& country, long long today) const
{
  return AvailableIn(CCurrentGameState::AccessInstance(), country, today);
}

bool CAdvisor::AvailableIn(CGameState const& state, CCountryTag const& country, long long today) const
{
  if (!IsExclusiveOn(today))
    return true;
  // The home matters only within the exclusive days. If its province doesn't exist, nobody can
  // hire the advisor until they have passed.
  CProvince const* home = state.GetProvince(m_nLocation);
  return home != nullptr && home->GetOwner().GetIndex() == country.GetIndex();
}

CAdvisor::SHireEntry CAdvisor::HireEntryOf(CAdvisor* advisor)
{
  if (advisor == nullptr)
    return SHireEntry();
  // A snapshot: the last day and the location hold until the date or home is edited, but the owner
  // index goes out of date whenever the province changes hands. CAdvisorPool::GetHireEntries
  // renews both.
  return SHireEntry{advisor, advisor->m_nDateDay + EXCLUSIVE_DAYS, advisor->m_nLocation,
                    HomeOwnerOf(advisor->m_nLocation)};
}

int32_t CAdvisor::HomeOwnerOf(int32_t location)
{
  CProvince const* home = CCurrentGameState::AccessInstance().GetProvince(location);
  return home != nullptr ? home->GetOwner().GetIndex() : SHireEntry::NO_HOME;
}

CFixedPoint CAdvisor::GetMonthlyCost(CCountryTag const& country) const
{
  CCountry* record = CCurrentGameState::AccessInstance().GetCountry(country);
  // GetPurchaseCost multiplies this result, so a country that pays no wages pays no purchase price
  // either.
  if (record == nullptr || CCurrentGameState::AccessInstance().IsControllerAI(country))
    return CFixedPoint();
  CFixedPoint const perSkill = CDefines::AccessInstance()->GetValue(ECONOMY_ADVISOR_COST_PER_SKILL);
  // For example, with a cost of 1 per skill, skill 3 and a modifier of -0.25 this gives 1 x 3 x
  // 0.75 = 2.25 a month.
  return perSkill * CFixedPoint(m_nSkill) *
         (CFixedPoint(1) + record->GetGlobalModifier().GetValue(MT_advisor_cost));
}

CFixedPoint CAdvisor::GetPurchaseCost(CCountryTag const& country, CQRVDate const& date) const
{
  // Dated 1500, an advisor costs 23 months of pay in 1507 and 10 months from 1520 on. Only the
  // upper end is bounded: a date in a later year than the one asked about gives a price above 30
  // months.
  int const years = std::min(YearsBetween(GetDate(), date), PURCHASE_YEARS_COUNTED);
  return GetMonthlyCost(country) * CFixedPoint(PURCHASE_MONTHS - years);
}

bool CAdvisor::CanHire(CCountryTag const& country) const
{
  return CanHire(SHireTerms::Of(country));
}

CAdvisor::SHireTerms CAdvisor::SHireTerms::Of(CCountryTag const& country)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  SHireTerms terms;
  terms.state = &state;
  terms.country = country;
  // Null when the tag has no country. Paid and funded then stay false, and both CanHire and
  // FindHireable refuse.
  terms.record = state.GetCountry(country);
  // GetMonthlyCost's test: an opponent's country pays nothing.
  terms.paid = terms.record != nullptr && !state.IsControllerAI(country);
  terms.funded = terms.record != nullptr && terms.record->GetTreasury() > CFixedPoint();
  terms.today = state.GetDate().GetJulianDay();
  return terms;
}

bool CAdvisor::CanHire(SHireTerms const& terms) const
{
  // Unpaid, the purchase cost is 0 whatever the years: the treasury alone decides, and it is
  // asked before the home province.
  if (terms.record == nullptr || (!terms.paid && !terms.funded) ||
      !AvailableIn(*terms.state, terms.country, terms.today))
    return false;
  // The price has to be strictly below the treasury: 50 in the treasury does not buy an advisor
  // who costs 50. An unpaid country has already passed the funded test above.
  return !terms.paid ||
         terms.record->GetTreasury() > GetPurchaseCost(terms.country, CCurrentGameState::AccessInstance().GetDate());
}

CAdvisor::SHireTerms::Position CAdvisor::SHireTerms::FindHireable(Position from, Position to) const
{
  // Nobody can be hired without a country, nor unpaid from an empty treasury.
  if (record == nullptr || (!paid && !funded))
    return to;
  if (paid)
  {
    // The price depends on each advisor's skill and age, so a paying country has to ask every
    // advisor in turn. The null test comes first because CanHire is called through the pointer.
    while (from != to && (from->advisor == nullptr || !from->advisor->CanHire(*this)))
      ++from;
    return from;
  }
  // Unpaid and funded, CanHire asks only whether the advisor serves us today: the entry
  // answers without the advisor or its home.
  int32_t const us = country.GetIndex();
  // The same question as AvailableIn, answered from the entry alone, so homeOwner must be up to
  // date. The walk stops at the first entry that is open to everybody or whose home is ours; to go
  // on, a caller passes the position after it.
  while (from != to && today < from->exclusiveUntil && from->homeOwner != us)
    ++from;
  return from;
}

void CAdvisor::GeneratedRandom(CProvince* province)
{
  CAdvisorTypeDataBase* types = CAdvisorTypeDataBase::AccessInstance();
  int const count = types->GetSize();
  if (count > 1)
  {
    // Adding 1 passes over index 0, the null type: among 5 types a draw of 11 gives 11 % 4 + 1 =
    // 4.
    SetType(types->GetAdvisorType(CRandom::GetInteger(RANDOM_ADVISOR_GENERATION) % (count - 1) + 1));
    m_nSkill = 1;
    for (int threshold : SKILL_THRESHOLDS)
    {
      // The first miss ends the drawing, so between one and five numbers are used. Draws of 10, 49
      // and 80 against 66, 50 and 50 give skill 3; five hits give the highest skill, 6.
      if (CRandom::GetInteger(RANDOM_ADVISOR_GENERATION) % 100 >= threshold)
        break;
      ++m_nSkill;
    }
  }
  // Starts the exclusive days and raises the edit count, which also covers the location written
  // straight to its field below.
  SetDate(CCurrentGameState::AccessInstance().GetDate());
  m_nLocation = province != nullptr ? province->GetID() : 0;
  if (province != nullptr)
    if (CCountry* owner = CCurrentGameState::AccessInstance().GetCountry(province->GetOwner()))
      m_Name = owner->GetNewRepublicName(false);
}

bool CAdvisor::ShouldDie(CQRVDate const& date) const
{
  // Historical mode decides by the date alone and draws no random number.
  if (IsHistoricalMode())
    return !(date < GetDeathDate());
  int const years = YearsBetween(GetDate(), date) -
                    CDefines::AccessInstance()->GetValue(COUNTRY_ADVISOR_SERVICE_YEARS).GetTruncated();
  if (years < 0)
    return false;
  // The draw is 0 to 355 and counts twentyfold. In the year the service ends (0 years) nobody
  // dies; with 1 to 20 years only a draw of 0 kills, 1 chance in 356; with 21 to 40 years 0 and 1
  // do, 2 in 356.
  return 20 * (CRandom::GetInteger(RANDOM_ADVISOR_DEATH) % DEATH_ROLL) < years;
}

void CAdvisor::OnDeath(CCountryTag const& country)
{
  // The null advisor is one shared object standing for empty slots, so it never dies.
  if (!IsValid())
    return;
  // Done before the tests that follow, as these only decide whether a message is shown; the set
  // must go in either case.
  m_pModifier.reset();
  if (!country.IsCountry())
    return;
  CGameState& state = CCurrentGameState::AccessInstance();
  CCountry* record = state.GetCountry(country);
  CProvince const* capital = record != nullptr ? record->GetCapitalLocation() : nullptr;
  CCountryTag const& player = state.GetPlayer();
  if (record == nullptr || capital == nullptr || !capital->IsDiscovered(player))
    return;
  CList<CMessageValue> values;
  values.Append(CMessageValue("ADVISORNAME", m_Name));
  values.Append(CMessageValue("COUNTRY", record->GetName()));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  char const* type = country.GetIndex() == player.GetIndex() ? "ADVISOR_DEATH" : "ADVISOR_DEATH_OTHER";
  handler->DoMessage(CMessage(handler->GetMessageType(type), values, country, nullptr, CCountryTag()));
}

void CAdvisor::SetHistoricalID()
{
  // A number a file gave to another object is passed over: two objects never share an id.
  while (_nHistoricalAdvisorIndex < INT32_MAX &&
         GetObjectFromID(CID(ID_TYPE, static_cast<uint32_t>(_nHistoricalAdvisorIndex))) != nullptr)
    ++_nHistoricalAdvisorIndex;
  Create(CID(ID_TYPE, static_cast<uint32_t>(_nHistoricalAdvisorIndex)), "");
  // Moved past the number just used, so the next search starts above it. The bound keeps the int
  // from overflowing.
  if (_nHistoricalAdvisorIndex < INT32_MAX)
    ++_nHistoricalAdvisorIndex;
}

void CAdvisor::WriteMembers(CWriter& writer)
{
  writer.Write(KW_name, m_Name);
  // The null type lives for the process, so its keyword may be one of an earlier reading.
  if (m_pType->IsValid())
    writer.WriteTokenValue(KW_type, m_pType->GetKeyword());
  else
    writer.Write(KW_type, m_pType->GetKey());
  writer.Write(KW_skill, m_nSkill);
  writer.Write(KW_location, m_nLocation);
  WriteDate(writer, KW_date, GetDate());
  // Without this key a reader leaves the death date as it was, which for a new advisor is the end
  // of time.
  if (IsHistoricalMode())
    WriteDate(writer, KW_death_date, GetDeathDate());
  if (IsCreated())
    CReferenceObject::WriteMembers(writer);
}

void CAdvisor::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name: reader.Read(m_Name); return;
  case KW_type:
  {
    CString name;
    reader.Read(name);
    // An unknown name is logged and the former type kept, so m_pType never becomes null.
    if (CAdvisorType* type = CAdvisorTypeDataBase::AccessInstance()->GetAdvisorType(name))
      m_pType = type;
    else
      Log(__FILE__, __LINE__, LOG_ERROR) << "unknown advisortype '" << name << "' in file " << reader.GetFileName()
                                         << std::endl;
    return;
  }
  case KW_skill: reader.Read(m_nSkill); return;
  case KW_location:
    reader.Read(m_nLocation);
    ++_nHireFactEdits;
    return;
  case KW_date:
    ReadDateCount(reader, m_nDate);
    // The hiring tests read the Julian day and not m_nDate, so it must be renewed with every new
    // date.
    m_nDateDay = GetDate().GetJulianDay();
    ++_nHireFactEdits;
    return;
  case KW_death_date: ReadDateCount(reader, m_nDeathDate); return;
  case KW_id:
  {
    CReferenceObject::ReadMember(reader, token);
    CID const id = GetID();
    // INT32_MAX itself is refused too, because the counter is set to the number plus 1 below and
    // has to fit an int.
    if (id.GetNumber() >= static_cast<uint32_t>(INT32_MAX))
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Advisor " << m_Name << ": id " << id.GetNumber()
                                         << " out of range in " << reader.GetFileName() << ", a new one is taken"
                                         << std::endl;
      return;
    }
    if (!IsCreated())
      Create(id, "");
    // With the counter at 57, reading id 120 sets it to 121, while id 40 leaves it alone. Fresh
    // advisors are thus numbered above those read.
    if (id.GetType() == ID_TYPE && static_cast<int>(id.GetNumber()) >= _nHistoricalAdvisorIndex)
      _nHistoricalAdvisorIndex = static_cast<int>(id.GetNumber()) + 1;
    return;
  }
  default: CReferenceObject::ReadMember(reader, token); return;
  }
}

CNullAdvisor* CNullAdvisor::GetNullAdvisor()
{
  static std::unique_ptr<CNullAdvisor> null;
  if (!null)
  {
    // The constructor is private, so std::make_unique could not call it. The name is fetched only
    // here and keeps the text found at the first call.
    null.reset(new CNullAdvisor());
    null->SetName(GetLocalisedText("NO_ADVISOR"));
  }
  return null.get();
}
