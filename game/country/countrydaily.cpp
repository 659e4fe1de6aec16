// The country's share of the daily tick, in its ten steps: the capital, unions that expire,
// advisors who die, loans that fall due, leaders who die, the ruler (death, succession, the
// history's rulers and leaders, the end of a regency), the election of an emperor, requests
// left unanswered, the units, and the player's automatic merchants. Every step reads one copy
// of today's date; draws come only from the leader and regency steps, in that order.
#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/foundation/stackedcopy.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/prefetch.h"
#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/country/countryhistory.h"
#include "game/country/empire.h"
#include "game/country/leader.h"
#include "game/country/loan.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/war.h"
#include "game/messages/messagehandler.h"
#include "game/map/province.h"
#include "game/military/quietarrival.h"
#include "game/military/unit.h"
#include "game/rules/government.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"
#include "game/state/qrvidler.h"

namespace
{
constexpr EDebugRandom RANDOM_LEADER_DEATH = EDebugRandom(12);
constexpr EDebugRandom RANDOM_REGENCY_END = EDebugRandom(13);
constexpr long long REGENCY_DAYS = 1095;

CQRVDate DaysAfter(CQRVDate date, long long days)
{
  date += days * CGregorianDate::nMySecondsInDay;
  return date;
}
} // namespace

void CCountry::DailyUpdate()
{
  ValidateCapital();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  CQRVDate const today = state->GetDate();
  ExpireUnions();
  CheckAdvisorDeaths();
  SettleLoansFallingDue(today);
  BuryDeadLeaders(today);
  bool rulerChanged = UpdateRuler(today);

  CEmpire& empire = state->GetEmpire();
  bool const emperor = m_Tag.GetIndex() != 0 && empire.GetEmperor().GetIndex() == m_Tag.GetIndex();
  if (m_pGovernment->IsRepublicanName())
    rulerChanged = true;
  bool const revolutionTarget =
      m_Tag.GetIndex() != 0 && state->GetRevolutionTarget().GetIndex() == m_Tag.GetIndex();
  if ((revolutionTarget || rulerChanged) && emperor)
    empire.ElectNewEmperor();

  ExpireIncomingRequests(today);
  UpdateUnitsDaily();
  if (IsLocalPlayer() && state->GetLocalHuman().IsPrimaryLocal() && m_bAutoSendMerchants)
    AttemptAutoSendMerchant();
}

void CCountry::PrefetchDailyPass() const
{
  PrefetchMember(m_Tag);
  PrefetchMember(m_nCapital);
  PrefetchMember(m_nUnions);
  PrefetchMember(m_Court);
  PrefetchMember(m_Loans);
  PrefetchMember(m_ActiveLeaders);
  PrefetchMember(m_pCurrentMonarch);
  PrefetchMember(m_AccessionDate);
  PrefetchMember(m_OwnedProvinces);
  PrefetchMember(m_pGovernment);
  PrefetchMember(m_IncomingActions);
  PrefetchMember(m_pAI);
  PrefetchMember(m_UnitBlock);
  PrefetchMember(m_bUnitBlockStale);
  PrefetchMember(m_nUnitRemovals);
  PrefetchMember(m_bAutoSendMerchants);
}

void CCountry::PrefetchDailyLists() const
{
  // The units' block is read in order: its first lines, the rest follow.
  if (!m_UnitBlock.empty())
    PrefetchLines(m_UnitBlock.data(), std::min<std::size_t>(m_UnitBlock.size(), 16) * sizeof(CUnit*));
  if (!m_ActiveLeaders.IsEmpty())
    __builtin_prefetch(m_ActiveLeaders.GetHead().GetNode());
  if (m_pCurrentMonarch != nullptr)
    m_pCurrentMonarch->PrefetchLeader();
}

void CCountry::PrefetchDailyLeaders() const
{
  if (!m_ActiveLeaders.IsEmpty())
    m_ActiveLeaders.GetHeadData()->PrefetchDates();
}

void CCountry::ExpireUnions()
{
  if (m_nUnions <= 0)
    return;
  for (int index = 0; index < m_Diplomacy.GetSize(); ++index)
    m_Diplomacy[index]->CheckUnionExpirations();
}

void CCountry::SettleLoansFallingDue(CQRVDate const& today)
{
  // The walk moves on before a loan leaves the list.
  CList<CLoan*> const due = m_Loans;
  for (CLoan* loan : due)
  {
    if (!(loan->GetExpiryDate() == today) || !m_Loans.Contains(loan))
      continue;
    if (m_pGraphicsOwner != nullptr && m_pGraphicsOwner->GetPlayer().GetIndex() == m_Tag.GetIndex() &&
        m_Tag.GetIndex() != 0)
      m_pGraphicsOwner->OfferLoanRepayment(loan, m_Tag, today);
    else if (!IsHumanControlled())
      SettleComputerLoan(loan);
  }
}

void CCountry::SettleComputerLoan(CLoan* loan)
{
  if (loan->IsBankLoan())
  {
    m_Loans.Remove(loan);
    delete loan;
    return;
  }
  CCountryTag const lender = loan->GetLender();
  CFixedPoint const amount(loan->GetAmount());
  CDiplomacyStatus const* lenders = lender.GetCountry() != nullptr ? lender.GetCountry()->GetRelation(m_Tag) : nullptr;
  bool repay = false;
  if (lenders != nullptr && lenders->HasCasusBelli())
    repay = m_Treasury >= amount * CFixedPoint(2);
  else if (GetRelation(lender)->GetValue() > CFixedPoint())
  {
    ChangeTreasury(amount + CFixedPoint(1));
    repay = true;
  }
  else
    repay = m_Treasury >= amount * CFixedPoint(2);
  if (!IsCalendarMachine())
    return;
  if (repay)
    PayLoan(loan);
  else
    CancelLoan(loan);
}

void CCountry::BuryDeadLeaders(CQRVDate const& today)
{
  if (m_ActiveLeaders.IsEmpty())
    return;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  bool const historical = state->GetGamePlaySettings().GetValue(CGamePlaySettings::LEADER) == 1;
  CLeader const* rulersOwn = m_pCurrentMonarch->GetLeader();
  long long const year = YearNumber(today);
  // Draws in list order, one for each leader out of his first year (the ruler's own aside).
  auto const dies = [historical, rulersOwn, year, &today](CLeader const* leader) {
    if (leader == rulersOwn)
      return false;
    if (historical)
      return today >= leader->GetDeathDate();
    long long const years = year - YearNumber(leader->GetActivation());
    if (years <= 1)
      return false;
    long long const chance = (years - 20 > 0 ? years - 20 : 0) + 1;
    return CRandom::GetInteger(RANDOM_LEADER_DEATH) % 9125 < chance;
  };
  // Most days nobody dies and the draws change no list: it is read in place up to the first
  // death, each leader fetched two ahead.
  size_t first = 0;
  auto node = m_ActiveLeaders.GetHead();
  auto ahead = node;
  for (int step = 0; step < 2 && ahead; ++step)
    ++ahead;
  for (; node; ++node, ++first)
  {
    if (ahead)
    {
      (*ahead)->PrefetchDates();
      ++ahead;
    }
    if (dies(*node))
      break;
  }
  if (!node)
    return;
  // From the first death on, the walk goes over the leaders as they stood (untouched till
  // now), whoever leaves the list meanwhile.
  CStackedCopy<CLeader*> const leaders(m_ActiveLeaders);
  for (size_t i = first; i < leaders.size(); ++i)
  {
    CLeader* leader = leaders[i];
    if (i != first && !dies(leader))
      continue;
    if (IsLocalPlayer())
      TellLeaderDied(leader);
    if (CUnit* unit = leader->GetUnit())
      unit->SetLeader(CNullLeader::GetNullLeader());
    RemoveLeader(leader);
  }
}

void CCountry::TellLeaderDied(CLeader const* leader)
{
  CList<CMessageValue> values = GetStandardMessageList();
  values.Append(CMessageValue("NAME", leader->GetName()));
  values.Append(CMessageValue("TYPE", leader->GetTypeName()));
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CUnit const* unit = leader->GetUnit();
  CMessage const message(handler->GetMessageType("LEADERDIED"), values, m_Tag, nullptr, m_Tag, CString(),
                         unit != nullptr ? unit->GetID() : CID());
  if (unit != nullptr)
    handler->DoMessage(message, this, &CCountry::SelectUnitFromMessage);
  else
    handler->DoMessage(message);
}

bool CCountry::UpdateRuler(CQRVDate const& today)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (m_OwnedProvinces.IsEmpty())
  {
    CCountryTag const emperor = state->GetEmpire().GetEmperor();
    return m_Tag.GetIndex() != 0 && emperor.GetIndex() == m_Tag.GetIndex();
  }
  bool changed = false;
  if (CheckMonarchDeath())
  {
    CreateNewMonarch(nullptr);
    changed = true;
  }
  CGamePlaySettings const& settings = state->GetGamePlaySettings();
  CHistoryDataBase* database = CHistoryDataBase::GetInstance();
  CCountryHistory* history = database != nullptr ? database->GetCountry(m_Tag) : nullptr;
  if (history != nullptr && settings.GetValue(CGamePlaySettings::MONARCH) == 1)
  {
    CMonarch const* before = m_pCurrentMonarch;
    history->ExecuteLimited(today, KW_country, KW_monarch);
    if (m_pCurrentMonarch != before)
      BreakOldRoyalMarriages();
  }
  if (history != nullptr && settings.GetValue(CGamePlaySettings::LEADER) == 1)
    history->ExecuteLimited(today, KW_country, KW_leader);

  if (!m_pCurrentMonarch->IsRegent())
    return changed;
  bool const successionWar = m_bAtWar && IsInSuccessionWarForThrone();
  CQRVDate const end = DaysAfter(m_AccessionDate, REGENCY_DAYS);
  if (YearNumber(end) > 100 && end < today && !successionWar)
    if (CRandom::GetInteger(RANDOM_REGENCY_END) % 500 <= 0)
      CreateNewMonarch(nullptr);
  return true;
}

bool CCountry::IsInSuccessionWarForThrone() const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return false;
  for (CWar const* war : state->GetCurrentWars())
    if (war->IsSuccessionWar() && war->GetSuccessionTarget().GetIndex() == m_Tag.GetIndex())
      return true;
  return false;
}

void CCountry::ExpireIncomingRequests(CQRVDate const& today)
{
  // Most days nobody waits for an answer.
  if (m_pAI == nullptr || m_IncomingActions.IsEmpty())
    return;
  CList<CDiplomaticAction*> expired;
  for (CDiplomaticAction* action : m_IncomingActions)
    if (DaysAfter(action->GetLastCommandDate(), CDiplomaticAction::ANSWER_DAYS) < today)
      expired.Append(action);
  for (CDiplomaticAction* action : expired)
  {
    m_IncomingActions.Remove(action);
    delete action;
  }
}

void CCountry::ClearIncomingActions()
{
  for (CDiplomaticAction* action : m_IncomingActions)
    delete action;
  m_IncomingActions.RemoveAll();
}

namespace
{
// The units ahead of the walk are fetched in steps while it works on earlier ones: the record
// four ahead, the location's lines the daily look reads of the one two ahead (its record has
// arrived by then). Only while every unit of the copy is still listed (alive).
void PrefetchRecord(CUnit const* unit)
{
  unit->PrefetchDailyPass();
}

void PrefetchLocation(CUnit const* unit)
{
  if (CProvince const* location = unit->GetLocation())
    location->PrefetchStandingLook();
}

// The copy the units' walk takes: one country's units at a time (the walk never starts another
// country's), so nothing else writes it during a walk and its elements stay where they are;
// it keeps its room from day to day.
std::vector<CUnit*> s_DailyUnits;

// Marks the walk under way for the debug builds' check that none starts inside it.
class CDailyUnitsWalk
{
public:
  CDailyUnitsWalk()
  {
    assert(!s_bWalked && "the units' walk never runs inside another");
    s_bWalked = true;
  }
  ~CDailyUnitsWalk() { s_bWalked = false; }
  CDailyUnitsWalk(CDailyUnitsWalk const&) = delete;
  CDailyUnitsWalk& operator=(CDailyUnitsWalk const&) = delete;

private:
  static inline bool s_bWalked = false;
};
} // namespace

void CCountry::UpdateUnitsDaily()
{
  CDailyUnitsWalk const walk;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // A copy: an empty army leaves the list at once.
  std::vector<CUnit*> const& block = UnitsInOrder();
  s_DailyUnits.assign(block.begin(), block.end());
  CUnit* const* const units = s_DailyUnits.data();
  size_t const count = s_DailyUnits.size();
  uint32_t const removals = m_nUnitRemovals;
  // Who controls the country is asked only of an empty army (few days see one); no update
  // changes it.
  auto const update = [this, state](CUnit* unit) {
    if (!StandsQuietToday(*unit))
      unit->DailyUpdate();
    if (unit->GetNumSubUnits() == 0 && unit->IsArmy() && !IsHumanControlled())
      state->DeleteUnit(unit);
  };
  // While none was taken out, every unit of the copy is still listed: the list need not be
  // searched, and the units ahead are fetched (bounded only for the last four).
  size_t i = 0;
  size_t const body = count > 4 ? count - 4 : 0;
  for (; i < body && m_nUnitRemovals == removals; ++i)
  {
    PrefetchRecord(units[i + 4]);
    PrefetchLocation(units[i + 2]);
    update(units[i]);
  }
  for (; i < count && m_nUnitRemovals == removals; ++i)
  {
    if (i + 2 < count)
      PrefetchLocation(units[i + 2]);
    update(units[i]);
  }
  // A unit an earlier one's update took away is not touched again.
  for (; i < count; ++i)
    if (ListsUnit(units[i]))
      update(units[i]);
}
