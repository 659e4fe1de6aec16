/*
 * Carries out a country's trade orders: sending a merchant, setting a centre's priority, and
 * founding or destroying a centre. An order stores a province id rather than a pointer;
 * GetProvince and GetCenter resolve it anew at each use, so an order whose centre has gone by the
 * time it arrives fails IsValid. Execute repeats that check before it touches anything, then
 * changes the trade data and the country's accounts. Three of the four orders end by refreshing
 * the ledger.
 */
#include "game/state/tradeorders.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/envoy.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvidler.h"

namespace
{
CGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// A missing centre, or one without a location, becomes id 0, which GetProvince refuses because
// valid ids start at 1. Such an order can be built but does nothing.
int SeatOf(CCenterOfTrade const* center)
{
  return center != nullptr && center->GetLocation() != nullptr ? center->GetLocation()->GetID() : 0;
}
} // namespace

// ---- the common part

void CTradeOrder::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  writer.Write(KW_location, m_nProvince);
}

void CTradeOrder::ReadMember(CReader& reader, int token)
{
  if (token == KW_location)
    reader.Read(m_nProvince);
  else
    CCountryOrder::ReadMember(reader, token);
}

// The id is checked before the lookup: with 1000 provinces, 1 to 999 pass, while 0, 1000 and
// negative ids give null.
CProvince* CTradeOrder::GetProvince() const
{
  if (m_nProvince < 1 || m_nProvince >= State().GetMaxNumberOfProvinces())
    return nullptr;
  return State().GetProvince(m_nProvince);
}

// Null stands for three cases: no such province, no real centre in it, or no merchant entry of
// this country there. A result that is not null therefore means that the entry can be used, which
// both merchant orders rely on in Execute.
CCenterOfTrade* CTradeOrder::GetCenter() const
{
  CProvince* province = GetProvince();
  CCenterOfTrade* center = province != nullptr ? province->GetCenterOfTrade() : nullptr;
  return IsRealCenter(center) && center->GetMerchant(m_Country) != nullptr ? center : nullptr;
}

// Display only: nothing is done for a computer's country or on a machine without a graphics owner,
// so no game state may be changed here.
void CTradeOrder::RefreshLedger() const
{
  if (State().IsControllerAI(m_Country))
    return;
  if (CQRVIdler* idler = State().GetGraphicsOwner())
    idler->UpdateStatisticsLedger();
}

// ---- send_merchant

CSendMerchantCommand::CSendMerchantCommand(CCountryTag const& country, CCenterOfTrade const* center)
    : CTradeOrder(KW_send_merchant, country, SeatOf(center))
{
}

bool CSendMerchantCommand::IsValid()
{
  CCountry* country = GetCountry();
  CCenterOfTrade* center = GetCenter();
  if (country == nullptr || center == nullptr)
    return false;
  // The number of envoys can be fractional and only whole ones count: 0.9 truncates to 0 and is
  // refused, 1.2 gives one to send. A treasury exactly equal to the cost is enough.
  if (country->GetAmountOfEnvoys(ENVOY_MERCHANT).GetTruncated() <= 0 ||
      country->GetTreasury() < country->GetMerchantCost(center))
    return false;
  // What the senders test before posting, tested again where the order arrives.
  return country->CanPlaceMerchant(center);
}

void CSendMerchantCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  CCenterOfTrade* center = GetCenter();
  CQRVDate arrival = State().GetDate();
  int const days = country.GetMerchantTime(center);
  // Logged before the loop moves the date, so the entry shows the day of departure beside the
  // travel time.
  if (CRandom::IsLogging())
    Log(__FILE__, __LINE__, LogCategory::RANDOM)
        << "Sending merchant from " << country.GetName() << " to " << center->GetLocation()->GetName() << " on "
        << arrival.GetQrvString() << " arriving after " << days << std::endl;
  // The date advances through the calendar one day at a time, which carries it over month ends. A
  // travel time of 0 leaves the arrival on the current day.
  for (int day = 0; day < days; ++day)
    arrival.AddDay();
  center->AccessMerchant(m_Country)->AddEnroute(arrival);
  // The cost is fixed before the envoy is used up and the expense booked, so neither step can
  // alter the amount charged.
  CFixedPoint const cost = country.GetMerchantCost(center);
  country.UseEnvoy(ENVOY_MERCHANT);
  country.AddExpense(EXPENSE_MERCHANTS, cost);
  if (COpponentStats::IsComputer(m_Country))
    ++COpponentStats::Access().merchants;
}

CCommand* CSendMerchantCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// ---- change_cot_priority

CChangePriorityInCotCommand::CChangePriorityInCotCommand(CCountryTag const& country, CCenterOfTrade const* center,
                                                         int priority)
    : CTradeOrder(KW_change_cot_priority, country, SeatOf(center)), m_nPriority(priority)
{
}

void CChangePriorityInCotCommand::WriteMembers(CWriter& writer)
{
  CTradeOrder::WriteMembers(writer);
  writer.Write(KW_priority, m_nPriority);
}

void CChangePriorityInCotCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_priority)
    reader.Read(m_nPriority);
  else
    CTradeOrder::ReadMember(reader, token);
}

bool CChangePriorityInCotCommand::IsValid()
{
  return GetCountry() != nullptr && GetCenter() != nullptr;
}

void CChangePriorityInCotCommand::Execute()
{
  if (!IsValid())
    return;
  // A priority out of range does not make the order invalid but is pulled to the nearest limit: 7
  // becomes 3 and -2 becomes 0.
  GetCenter()->AccessMerchant(m_Country)->SetPriority(std::clamp(m_nPriority, 0, 3));
  RefreshLedger();
}

CCommand* CChangePriorityInCotCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// ---- create_cot

CCreateCoTCommand::CCreateCoTCommand(CCountryTag const& country, CProvince const* province)
    : CTradeOrder(KW_create_cot, country, province != nullptr ? province->GetID() : 0)
{
}

bool CCreateCoTCommand::IsValid()
{
  CCountry* country = GetCountry();
  CProvince* province = GetProvince();
  return country != nullptr && province != nullptr && country->CanCreateCoT(province);
}

void CCreateCoTCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  country.RefreshKnowledge();
  // The founding cost is booked under the same expense heading as merchants.
  country.AddExpense(EXPENSE_MERCHANTS, CDefines::AccessInstance()->GetValue(ECONOMY_COT_FOUND_COST));
  CTradeManagement& trade = State().GetTradeManagement();
  trade.AddCenter(GetProvince(), true);
  // The assignment runs after AddCenter, so that the new centre takes part in it.
  trade.AssignAll();
  RefreshLedger();
}

CCommand* CCreateCoTCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// ---- destroy_cot

CDestroyCoTCommand::CDestroyCoTCommand(CCountryTag const& country, CProvince const* province)
    : CTradeOrder(KW_destroy_cot, country, province != nullptr ? province->GetID() : 0)
{
}

bool CDestroyCoTCommand::IsValid()
{
  CCountry* country = GetCountry();
  CProvince* province = GetProvince();
  return country != nullptr && province != nullptr && country->CanDestroyCoT(province);
}

void CDestroyCoTCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  // The centre is removed while IsValid's answer still holds; the prestige loss and the refreshes
  // follow. The defined value is negated: a setting of 5 adds -5 prestige.
  State().GetTradeManagement().RemoveCenter(GetProvince(), true);
  country.AddPrestige(-CDefines::AccessInstance()->GetValue(ECONOMY_COT_DESTROY_PRESTIGE));
  country.RefreshKnowledge();
  RefreshLedger();
}

CCommand* CDestroyCoTCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// One prototype for each of the four trade orders; a new order type needs its line here as well.
void AddTradeOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CSendMerchantCommand());
  CCommandFactory::AddPrototype(new CChangePriorityInCotCommand());
  CCommandFactory::AddPrototype(new CCreateCoTCommand());
  CCommandFactory::AddPrototype(new CDestroyCoTCommand());
}
