#include "game/state/gamestate.h"
#include "engine/foundation/logcategories.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "engine/session/session.h"
#include "game/country/controlledsum.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countryhistory.h"
#include "game/country/mercenarypool.h"
#include "game/country/trademanagement.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/pendingrequests.h"
#include "game/diplomacy/war.h"
#include "game/country/controlserial.h"
#include "game/state/airouter.h"
#include "game/map/province.h"
#include "game/military/combatmanager.h"
#include "game/military/unit.h"
#include "game/rules/advisorpool.h"
#include "game/rules/building.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/rules/tradegoods.h"
#include "game/script/eventmanager.h"
#include "game/state/applyhistory.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvai.h"
#include "game/state/qrvidler.h"
#include "game/state/timercommands.h"

namespace
{
// Real seconds per game day by speed.
constexpr float s_SecondsPerDay[CGameState::MAX_SPEED + 1] = {5.0f, 2.0f, 1.0f, 0.5f, 0.001f};

// Holds the synchronised generator forbidden for a scope and restores what was there.
class CForbiddenRandom
{
public:
  CForbiddenRandom() : m_bWas(CRandom::IsForbidden()) { CRandom::SetForBidden(true); }
  ~CForbiddenRandom() { CRandom::SetForBidden(m_bWas); }
  CForbiddenRandom(CForbiddenRandom const&) = delete;
  CForbiddenRandom& operator=(CForbiddenRandom const&) = delete;

private:
  bool m_bWas;
};

int YearOf(CQRVDate const& date)
{
  return static_cast<int>(date.GetJulianDay() / 365);
}
} // namespace

CGameState::CGameState()
  : m_bHumansChanged(false),
    m_Empire(*this),
    m_fDayAccumulator(0.0f),
    m_pGraphicsOwner(nullptr),
    m_nGameSpeed(0),
    m_nStoredRandomCount(0),
    m_nStoredSeed(0),
    m_bOutOfStepReported(false),
    m_pDiplomacy(std::make_unique<CDiplomacy>()),
    m_pCombatManager(std::make_unique<CCombatManager>()),
    m_pPapacy(std::make_unique<CPapacy>()),
    m_pAdvisors(std::make_unique<CAdvisorManagement>()),
    m_pTrade(std::make_unique<CTradeManagement>()),
    m_SortOrders{}
{
  // Countries find their provinces through the current state.
  ControlledSum::ForgetAll();
  ControlSerial::Touch();
}

CGameState::~CGameState()
{
  ControlledSum::ForgetAll();
  ControlSerial::Touch();
  // At exit the countries may be gone: the wars are only freed.
  CList<CWar*> wars = m_CurrentWars;
  wars.Merge(m_PreviousWars);
  m_CurrentWars.RemoveAll();
  m_PreviousWars.RemoveAll();
  for (CWar* war : wars)
    delete war;
  // Nor may the opponents' agents reach the countries and provinces as they go.
  m_Countries.clear();
  m_Provinces.clear();
  for (int i = 0; i < m_ComputerOpponents.GetSize(); ++i)
    delete m_ComputerOpponents[i];
  CAIRouter::Clear();
}

// --- lookups

CProvince* CGameState::ReportProvinceOutside(int id) const
{
  Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Province id " << id << " is outside the map (0 to "
                                     << GetMaxNumberOfProvinces() - 1 << ")" << std::endl;
  return nullptr;
}

CCountry* CGameState::ReportCountryOutside(int index) const
{
  Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Country index " << index << " is outside the world (0 to "
                                     << GetMaxNumberOfCountries() - 1 << ")" << std::endl;
  return nullptr;
}

// --- controllers and humans

void CGameState::SetController(CCountryTag const& tag, ControllerType type)
{
  int const index = tag.GetIndex();
  if (index < 0 || index >= static_cast<int>(m_Controllers.size()))
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "No controller for country index " << index << std::endl;
    return;
  }
  m_Controllers[static_cast<size_t>(index)] = type;
  ControlSerial::Touch();
  if (type == CONTROLLER_LOCAL)
    m_Player = tag;
  m_bHumansChanged = true;
}

void CGameState::AddHuman(CHuman const& human)
{
  m_Humans.Append(human);
  m_bHumansChanged = true;
}

void CGameState::RemoveHuman(CHuman const& human)
{
  // Humans who never arrived share the id -1 (and a setup-time id may be stale): the one of
  // the same name goes first; only without one does the id alone choose.
  CList<CHuman>::Iterator byId;
  for (CList<CHuman>::Iterator it = m_Humans.GetHead(); it; ++it)
    if (*it == human)
    {
      if (it->GetName() == human.GetName())
      {
        byId = it;
        break;
      }
      if (!byId)
        byId = it;
    }
  if (byId)
    m_Humans.Remove(byId);
  m_bHumansChanged = true;
}

CHuman const& CGameState::GetHuman(int sessionId) const
{
  for (CHuman const& human : m_Humans)
    if (human.GetSessionID() == sessionId)
      return human;
  return m_NullHuman;
}

CHuman* CGameState::FindHuman(int sessionId)
{
  for (CHuman& human : m_Humans)
    if (human.GetSessionID() == sessionId)
      return &human;
  return nullptr;
}

CHuman const& CGameState::GetLocalHuman() const
{
  CSession* session = GetSession();
  if (session == nullptr)
    return m_NullHuman;
  return GetHuman(static_cast<int>(session->GetInternalSessionID()));
}

CHuman const& CGameState::GetHumanOf(CCountryTag const& tag) const
{
  for (CHuman const& human : m_Humans)
    if (human.GetCountry() == tag)
      return human;
  return m_NullHuman;
}

void CGameState::ResetHumanId(int sessionId)
{
  for (CHuman& human : m_Humans)
    if (human.GetSessionID() == sessionId)
      human.SetSessionID(-1);
}

void CGameState::ClearHumans()
{
  m_Humans.RemoveAll();
  std::fill(m_Controllers.begin(), m_Controllers.end(), CONTROLLER_AI);
  ControlSerial::Touch();
  m_Player = CCountryTag();
}

void CGameState::ClearAllControllers()
{
  std::fill(m_Controllers.begin(), m_Controllers.end(), CONTROLLER_AI);
  ControlSerial::Touch();
  for (CHuman& human : m_Humans)
    human.SetCountry(CCountryTag());
  m_bHumansChanged = true;
}

bool CGameState::HasHumansChanged()
{
  bool const changed = m_bHumansChanged;
  m_bHumansChanged = false;
  return changed;
}

void CGameState::SynchControllers()
{
  for (size_t i = 1; i < m_Controllers.size(); ++i)
  {
    CCountry* country = m_Countries[i];
    if (country == nullptr || CString(country->GetTag().GetTag()) == CString("XXX"))
      continue;
    if (m_Controllers[i] == CONTROLLER_AI)
      continue;
    bool played = false;
    for (CHuman const& human : m_Humans)
      played = played || human.GetCountry().GetIndex() == static_cast<int>(i);
    if (played)
      continue;
    m_Controllers[i] = CONTROLLER_AI;
    ControlSerial::Touch();
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Human controller set for " << country->GetName()
                                       << ", human does not exist. AI takes over" << std::endl;
  }
}

// --- the calendar

float CGameState::GetSecondsPerDay(int speed)
{
  return s_SecondsPerDay[std::clamp(speed, 0, MAX_SPEED)];
}

void CGameState::SetGamespeed(int speed)
{
  m_nGameSpeed = std::clamp(speed, 0, MAX_SPEED);
}

CSession* CGameState::GetSession() const
{
  return m_pGraphicsOwner != nullptr ? m_pGraphicsOwner->GetSession() : nullptr;
}

bool CGameState::IsCalendarMachine() const
{
  CSession* session = GetSession();
  return session != nullptr && session->IsHost();
}

void CGameState::Tick(float seconds)
{
  m_fDayAccumulator += seconds;
  float const threshold = GetSecondsPerDay(m_nGameSpeed);
  if (m_fDayAccumulator < threshold)
    return;
  if (IsCalendarMachine() && m_AIQueue.IsEmpty())
  {
    m_fDayAccumulator -= threshold;
    GetSession()->Post(new CDailyTickCommand(m_nStoredSeed, m_nStoredRandomCount));
  }
  if (m_fDayAccumulator > threshold)
    m_fDayAccumulator = threshold;
}

void CGameState::ClearSynchChecks()
{
  m_nStoredRandomCount = CSystem::_nRandomCount;
  m_nStoredSeed = CSystem::_nSeed;
}

void CGameState::HandleDailyTick(int seed, int randomCount)
{
  // The computer's answers to events that a loaded save carried run where their orders would
  // have: after the day of the firing, before the next one begins.
  if (CEventManager::HasInstance())
    CEventManager::AccessInstance()->RunRestoredAnswers();
  int const month = m_Date.GetMonthOfYear();
  int const year = YearOf(m_Date);
  m_Date.AddDay();
  if (IsLogged(LogCategory::RANDOM))
    Log(__FILE__, __LINE__, LogCategory::RANDOM) << "Daily tick on " << m_Date.GetQrvString() << std::endl;
  if (randomCount != m_nStoredRandomCount || seed != m_nStoredSeed)
    ReportOutOfStep(seed, randomCount);
  m_nStoredRandomCount = CSystem::_nRandomCount;
  m_nStoredSeed = CSystem::_nSeed;

  DailyUpdate();
  if (m_Date.GetMonthOfYear() != month)
  {
    MonthlyUpdate();
    if (m_pGraphicsOwner != nullptr)
      m_pGraphicsOwner->OnMonthlyUpdate();
  }
  if (YearOf(m_Date) != year)
  {
    YearlyUpdate();
    if (m_pGraphicsOwner != nullptr)
      m_pGraphicsOwner->OnYearlyUpdate();
  }
  DeleteQueuedUnits();
  if (m_pGraphicsOwner != nullptr)
    m_pGraphicsOwner->OnDailyUpdate();
}

void CGameState::ReportOutOfStep(int seed, int randomCount)
{
  CString const line = CString("Games out of synch: Seed is ") + CString(m_nStoredSeed) + ", should be " +
                       CString(seed) + " Count is " + CString(m_nStoredRandomCount) + ", should be " +
                       CString(randomCount) + " on " + m_Date.GetQrvString();
  Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << line << std::endl;
  Log(__FILE__, __LINE__, LogCategory::RANDOM) << line << std::endl;
  CSystem::_nSeed = seed;
  CSystem::_nRandomCount = randomCount;
  CRandom::SynchronisedSeed();
  if (!m_bOutOfStepReported && m_pGraphicsOwner != nullptr)
  {
    CCreateText text(__FILE__, __LINE__);
    STextFormatCondition const condition;
    m_pGraphicsOwner->ShowInfoDialog("DefaultInfoDialog", text("OOS_TITLE").GetString(condition),
                                     text("OOS_DESC").GetString(condition));
  }
  m_bOutOfStepReported = true;
}

// --- the passes

void CGameState::DailyUpdate()
{
  AutomaticWhitePeaces();
  m_pDiplomacy->GetPendingRequests().DeclineExpired(m_Date);
  MaintainPiracy();
  if (m_GamePlaySettings.GetValue(CGamePlaySettings::ADVISOR) == 1)
    AdvisorsDailyUpdate();
  MercenariesUpdate();
  TradeDailyUpdate();
  PapacyDailyUpdate();
  // The countries' records are large and scattered: the lines their pass reads are fetched
  // three ahead, their lists' first nodes and the ruler two ahead, the first leader one ahead.
  size_t const countries = m_Countries.size();
  for (size_t index = 0; index < countries; ++index)
  {
    if (index + 3 < countries && m_Countries[index + 3] != nullptr)
      m_Countries[index + 3]->PrefetchDailyPass();
    if (index + 2 < countries && m_Countries[index + 2] != nullptr)
      m_Countries[index + 2]->PrefetchDailyLists();
    if (index + 1 < countries && m_Countries[index + 1] != nullptr)
      m_Countries[index + 1]->PrefetchDailyLeaders();
    if (m_Countries[index] != nullptr)
      m_Countries[index]->DailyUpdate();
  }
  // The provinces lie scattered: each is fetched a few ahead of its pass, then, as the lines
  // arrive, its first construction's node and record. Most have nothing to do on a day: their
  // pass is not called (the looting's limit is the same for all).
  // The pass adds no province, so the table stays where it is; the walk's body has every
  // look-ahead in the table, the last eight ids alone are bounded.
  CQRVDate const lootedLimit = CProvince::LootedLimit();
  CProvince* const* const table = m_Provinces.data();
  size_t const provinces = m_Provinces.size();
  size_t const body = provinces > 8 ? provinces - 8 : 0;
  auto const pass = [table, &lootedLimit](size_t id) {
    if (CProvince* province = table[id]; province != nullptr && province->HasDailyWork(lootedLimit))
      province->DailyUpdate();
  };
  for (size_t id = 0; id < body; ++id)
  {
    if (CProvince const* ahead = table[id + 8]; ahead != nullptr)
      ahead->PrefetchDailyPass();
    if (CProvince const* ahead = table[id + 4]; ahead != nullptr)
      ahead->PrefetchConstructionNode();
    if (CProvince const* ahead = table[id + 2]; ahead != nullptr)
      ahead->PrefetchConstruction();
    pass(id);
  }
  for (size_t id = body; id < provinces; ++id)
  {
    if (id + 4 < provinces && table[id + 4] != nullptr)
      table[id + 4]->PrefetchConstructionNode();
    if (id + 2 < provinces && table[id + 2] != nullptr)
      table[id + 2]->PrefetchConstruction();
    pass(id);
  }
  assert(m_Provinces.data() == table && m_Provinces.size() == provinces);
  ExecuteHistoryOfTheDay(*this);
  CombatDailyUpdate();
  if (!IsTutorialRunning())
  {
    EventsDailyUpdate();
    MoveRebels();
  }
  if (m_pGraphicsOwner != nullptr)
    m_pGraphicsOwner->DetermineFogOfWar();
  if (IsTutorialRunning())
    AcceptTutorialRequests();
  else
    QueueComputerOpponents();
}

void CGameState::MonthlyUpdate()
{
  CountProductionAndBuildings();
  // Every war going on adds the goods' war demand.
  if (CTradeGoodsDataBase::HasInstance())
  {
    CTradeGoodsDataBase::AccessInstance()->MonthlyUpdate(static_cast<int>(m_CurrentWars.GetSize()));
    LogPrices();
  }
  TradeMonthlyUpdate();
  {
    CProvince::CSpreadPass const spread;
    for (size_t id = 1; id < m_Provinces.size(); ++id)
      if (m_Provinces[id] != nullptr)
        m_Provinces[id]->MonthlyUpdate();
  }
  MaintainNatives();
  for (size_t index = 1; index < m_Countries.size(); ++index)
    if (m_Countries[index] != nullptr)
      m_Countries[index]->MonthlyUpdate();
  AdvisorsMonthlyUpdate();
  MercenariesUpdate();
  ComputerOpponentsMonthlyUpdate();
  if (!IsTutorialRunning())
    EventsMonthlyUpdate();
}

void CGameState::YearlyUpdate()
{
  for (size_t index = 1; index < m_Countries.size(); ++index)
    if (m_Countries[index] != nullptr)
      m_Countries[index]->YearlyUpdate();
  RecordYearlyStatistics();
}

void CGameState::CountProductionAndBuildings()
{
  // A world without rule tables (a bare test world) has nothing to count.
  if (!CTradeGoodsDataBase::HasInstance() || !CBuildingDataBase::HasInstance())
    return;
  for (CTradeGoods* good : CTradeGoodsDataBase::AccessInstance()->GetTradeGoodsArray())
    good->ClearTotalProduced();
  CArray<CBuilding*> const& buildings = CBuildingDataBase::AccessInstance()->GetBuildings();
  // A province has a building of a kind where the slot of the kind's index holds a valid one
  // (HasBuilding): the valid slots are counted by index, each province's slots read once, and
  // each kind takes the count of its index.
  static std::vector<int> byIndex;
  int slots = 0;
  for (CBuilding* building : buildings)
  {
    building->ClearTotalCountInWorld();
    slots = std::max(slots, building->GetIndex() + 1);
  }
  byIndex.assign(static_cast<size_t>(slots), 0);
  for (CProvince* province : m_Provinces)
  {
    if (province == nullptr)
      continue;
    province->GetTradeGoods()->AddTotalProduced(province->GetProductionSize());
    province->CountValidBuildings(byIndex);
  }
  for (CBuilding* building : buildings)
    if (int const index = building->GetIndex(); index >= 0)
      for (int count = byIndex[static_cast<size_t>(index)]; count > 0; --count)
        building->IncreaseTotalCountInWorld();
}

void CGameState::LogPrices() const
{
  if (!IsLogged(LogCategory::GAME))
    return;
  CString line = CString("Prices on ") + m_Date.GetQrvString() + ":";
  for (CTradeGoods* goods : CTradeGoodsDataBase::AccessInstance()->GetTradeGoodsArray())
    if (goods->IsValid())
      line += CString(" ") + goods->GetKey() + " " + goods->GetCurrentPrice().ToText();
  Log(__FILE__, __LINE__, LogCategory::GAME) << line << std::endl;
}

int CGameState::YearlyIncome(CFixedPoint monthlyIncome)
{
  float const yearly = static_cast<float>(monthlyIncome.GetTruncated()) * 12.0f;
  // Truncating a float outside the int range is undefined: such a value stands at the end.
  if (!(yearly > -2147483648.0f))
    return yearly != yearly ? 0 : -2147483647 - 1;
  if (yearly >= 2147483648.0f)
    return 2147483647;
  return static_cast<int>(yearly);
}

void CGameState::RecordYearlyStatistics()
{
  int const year = YearOf(m_Date);
  for (CCountry* country : m_Countries)
  {
    if (country == nullptr)
      continue;
    CString const key(country->GetTag().GetTag());
    m_NationSizeStatistics.AddDataByKey(key, country->GetOwnedProvinces().GetSize(), year);
    m_InflationStatistics.AddDataByKey(key, country->GetInflation().GetTruncated(), year);
    m_IncomeStatistics.AddDataByKey(key, YearlyIncome(country->GetEstimatedMonthlyIncome()), year);
  }
}

// Steps whose owners come later; the pirates, natives and rebels are in gamestateupheaval.cpp.
void CGameState::AdvisorsDailyUpdate()
{
  m_pAdvisors->DailyUpdate();
}
void CGameState::AdvisorsMonthlyUpdate()
{
  m_pAdvisors->MonthlyUpdate();
}
void CGameState::MercenariesUpdate()
{
  CMercenaryGenerator::AccessInstance()->Update();
}
void CGameState::TradeDailyUpdate()
{
  m_pTrade->DailyUpdate();
}
void CGameState::TradeMonthlyUpdate()
{
  m_pTrade->MonthlyUpdate();
}
void CGameState::PapacyDailyUpdate()
{
  m_pPapacy->DailyUpdate();
}
void CGameState::CombatDailyUpdate()
{
  auto const start = std::chrono::steady_clock::now();
  m_pCombatManager->DailyUpdate(m_pGraphicsOwner);
  m_fCombatSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
void CGameState::EventsDailyUpdate()
{
  if (CEventManager::HasInstance())
    CEventManager::AccessInstance()->ProcessDaily();
}

void CGameState::EventsMonthlyUpdate()
{
  if (CEventManager::HasInstance())
    CEventManager::AccessInstance()->ProcessMonthly();
}

// --- computer opponents

CQRVAI* CGameState::GetComputerOpponent(int index) const
{
  return index >= 0 && index < m_ComputerOpponents.GetSize() ? m_ComputerOpponents[index] : nullptr;
}

CQRVAI* CGameState::CreateComputerOpponent(CCountryTag const& tag)
{
  CQRVAI* opponent = new CQRVAI(tag);
  if (CCountry* country = GetCountry(tag))
    country->SetAI(opponent);
  m_ComputerOpponents.Add(opponent);
  return opponent;
}

bool CGameState::OwnsLand(CQRVAI const& opponent) const
{
  int const index = opponent.GetCountry().GetIndex();
  CCountry* country = index >= 0 && index < GetMaxNumberOfCountries() ? m_Countries[static_cast<size_t>(index)] : nullptr;
  return country != nullptr && country->GetOwnedProvinces().GetSize() > 0;
}

void CGameState::StartAI()
{
  if (!IsCalendarMachine())
    return;
  Log(__FILE__, __LINE__, LogCategory::AI) << "Starting AI" << std::endl;
  CForbiddenRandom forbidden;
  for (size_t index = 0; index < m_Controllers.size(); ++index)
  {
    CCountry* country = m_Countries[index];
    if (country == nullptr)
      continue;
    if (m_Controllers[index] != CONTROLLER_AI)
    {
      Log(__FILE__, __LINE__, LogCategory::AI) << "Human takes control or " << country->GetName() << std::endl;
      continue;
    }
    // A game set up again keeps the opponents it has.
    if (country->GetAI() != nullptr)
      continue;
    CreateComputerOpponent(country->GetTag());
    Log(__FILE__, __LINE__, LogCategory::AI) << "AI takes control or " << country->GetName() << std::endl;
  }
  // The opponents learn of the wars running at the start.
  for (CWar const* war : m_CurrentWars)
    for (CCountryTag const& attacker : war->GetAttackers())
      for (CCountryTag const& defender : war->GetDefenders())
        CAIRouter::Notify(CAIRouter::NOTIFY_WAR, attacker, defender);
}

void CGameState::StartAIAfterDrop(CCountryTag const& tag)
{
  int const index = tag.GetIndex();
  if (index < 0 || index >= static_cast<int>(m_Controllers.size()))
    return;
  m_Controllers[static_cast<size_t>(index)] = CONTROLLER_AI;
  ControlSerial::Touch();
  if (!IsCalendarMachine())
    return;
  for (int i = 0; i < m_ComputerOpponents.GetSize(); ++i)
    if (m_ComputerOpponents[i]->GetCountry().GetIndex() == index)
      return;
  CreateComputerOpponent(tag);
  CCountry* country = m_Countries[static_cast<size_t>(index)];
  Log(__FILE__, __LINE__, LogCategory::AI) << "AI takes control or " << (country != nullptr ? country->GetName() : tag.GetString())
                                  << std::endl;
}

void CGameState::QueueComputerOpponents()
{
  CForbiddenRandom forbidden;
  for (int i = 0; i < m_ComputerOpponents.GetSize(); ++i)
    if (OwnsLand(*m_ComputerOpponents[i]))
    {
      if (m_AISpareNodes.IsEmpty())
        m_AIQueue.Append(m_ComputerOpponents[i]);
      else
      {
        m_AIQueue.MoveToTail(m_AISpareNodes, m_AISpareNodes.GetHead());
        m_AIQueue.GetTailData() = m_ComputerOpponents[i];
      }
    }
    else
      // A landless country takes no daily step, but its requests are answered (now: it is cheap).
      m_ComputerOpponents[i]->AnswerRequests();
}

void CGameState::ComputerOpponentsMonthlyUpdate()
{
  CForbiddenRandom forbidden;
  if (IsTutorialRunning() || !IsCalendarMachine())
    return;
  for (int i = 0; i < m_ComputerOpponents.GetSize(); ++i)
    if (OwnsLand(*m_ComputerOpponents[i]))
      m_ComputerOpponents[i]->MonthlyUpdate();
}

int CGameState::_nAIStepsPerFrame = 0;

void CGameState::ProcessAI()
{
  if (m_AIQueue.IsEmpty())
  {
    // What opponents posted from the commands of a frame without daily steps.
    CQRVAI::ReleaseHeldOrders();
    return;
  }
  CForbiddenRandom forbidden;
  double const start = CSystem::AccessInstance()->GetTime();
  int steps = 0;
  // Every opponent of the day reads the state the tick left: their orders wait for the last.
  CQRVAI::HoldOrders(true);
  while (!m_AIQueue.IsEmpty())
  {
    CQRVAI* opponent = m_AIQueue.GetHeadData();
    m_AISpareNodes.MoveToTail(m_AIQueue, m_AIQueue.GetHead());
    opponent->DailyUpdate();
    ++steps;
    if (_nAIStepsPerFrame > 0 ? steps >= _nAIStepsPerFrame
                              : m_nGameSpeed != MAX_SPEED && CSystem::AccessInstance()->GetTime() - start > AI_FRAME_BUDGET)
      break;
  }
  CQRVAI::HoldOrders(false);
  if (m_AIQueue.IsEmpty())
    CQRVAI::ReleaseHeldOrders();
}

int CGameState::LuckyScore(int value)
{
  // Every machine must draw here whatever the value.
  int const draw = CRandom::GetInteger(EDebugRandom(34));
  int const chance = value >= 0 ? draw % (value + 1) : 0;
  return value / 8 + chance;
}

// --- other

void CGameState::SetRevolutionTarget(CCountryTag const& tag, bool addHistory)
{
  m_RevolutionTarget = tag;
  CCountry* country = GetCountry(tag);
  if (country == nullptr)
    return;
  if (addHistory)
    country->AddHistory(new CRevolutionTargetChange(*country), CCountry::GetToday());
  // The revolution's target cannot defend its faith.
  CReligion* religion = country->GetReligion();
  if (religion != nullptr && religion->GetDefender().GetIndex() == tag.GetIndex() && tag.GetIndex() != 0)
    religion->SetDefender(CCountryTag());
}

void CGameState::SetGraphicsOwner(CQRVIdler* owner)
{
  m_pGraphicsOwner = owner;
  for (CCountry* country : m_Countries)
    if (country != nullptr)
      country->SetGraphicsOwner(owner);
}

void CGameState::RefreshKnowledge()
{
  for (CCountry* country : m_Countries)
    if (country != nullptr)
      country->RefreshKnowledge();
}

CString CGameState::GetLastSortColumn(int slot) const
{
  return slot >= 0 && slot < SORT_SLOTS ? m_SortColumns[slot] : CString();
}

bool CGameState::GetLastSortOrder(int slot) const
{
  return slot >= 0 && slot < SORT_SLOTS && m_SortOrders[slot];
}

void CGameState::SetLastSortColumn(int slot, CString const& column, bool order)
{
  if (slot < 0 || slot >= SORT_SLOTS)
    return;
  m_SortColumns[slot] = column;
  m_SortOrders[slot] = order;
}

void CGameState::AssignProvincesFromMap(CArray<CProvince*> const& provinces)
{
  m_Provinces.clear();
  for (int i = 0; i < provinces.GetSize(); ++i)
    m_Provinces.push_back(provinces[i]);
  // Countries find their provinces by id through this list.
  ControlledSum::ForgetAll();
  m_Empire.Clear();
  for (CProvince* province : m_Provinces)
    if (province != nullptr && province->IsInEmpire())
      m_Empire.AddMemberProvince(province);
}

void CGameState::AssignCountriesFromWorld(CArray<CCountry*> const& countries)
{
  m_Countries.assign(static_cast<size_t>(countries.GetSize()), nullptr);
  m_Controllers.assign(static_cast<size_t>(countries.GetSize()), CONTROLLER_AI);
  ControlSerial::Touch();
  for (int i = 0; i < countries.GetSize(); ++i)
    m_Countries[static_cast<size_t>(i)] = countries[i];
}

void CGameState::ClearGame()
{
  // The opponents go first, while the units their agents hold still exist; the router then
  // holds no subscriber of this game.
  for (CCountry* country : m_Countries)
    if (country != nullptr)
      country->SetAI(nullptr);
  for (int i = 0; i < m_ComputerOpponents.GetSize(); ++i)
    delete m_ComputerOpponents[i];
  m_ComputerOpponents.RemoveAll();
  m_AIQueue.RemoveAll();
  m_AISpareNodes.RemoveAll();
  CQRVAI::DiscardHeldOrders();
  COpponentStats::Clear();
  CAIRouter::Clear();
  // Combats hold the units the countries are about to delete.
  m_pCombatManager->Clear();
  m_fCombatSeconds = 0.0;
  // The wars let go of the relations before the countries clear them.
  ClearWars();
  // Pools and courts let go of their advisors before the histories that own them go.
  m_pAdvisors->Clear();
  for (CCountry* country : m_Countries)
    if (country != nullptr)
      country->GetCourt().RemoveAll();
  m_pPapacy->Clear();
  m_pTrade->Clear();
  m_RevolutionTarget = CCountryTag();
  m_Empire.Clear();
  m_bOutOfStepReported = false;
  m_fDayAccumulator = 0.0f;
  m_nGameSpeed = 0;
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
      province->Clear();
  // Every unit lets go of its leader before any leader goes: a unit may be led by a general
  // that another country's records own (a ruler's, passed on with his realm).
  for (CCountry* country : m_Countries)
    if (country != nullptr)
      for (CUnit* unit : *country->GetUnits())
        unit->SetLeader(nullptr);
  for (CCountry* country : m_Countries)
    if (country != nullptr)
    {
      country->Clear();
      country->SetGraphicsOwner(m_pGraphicsOwner);  // Clear lets go of it
    }
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
      province->Clear();
  // Once nothing is left to move a province between them, every area goes.
  COwnerArea::CleanupAllOwnerAreas();
  m_pDiplomacy->Clear();
  // What a new game must not inherit from the last: its queued deletions and its religions.
  m_UnitsToDelete.RemoveAll();
  m_RecentPirateTargets.RemoveAll();
  if (CReligionDataBase::HasInstance())
    for (CReligion* religion : CReligionDataBase::AccessInstance()->GetReligions())
    {
      if (religion == nullptr)
        continue;
      religion->SetDefender(CCountryTag());
      religion->SetAmount(0);
      if (religion->IsHistoricallyRestricted())
        religion->Disable();
    }
  m_IncomeStatistics.Clear();
  m_NationSizeStatistics.Clear();
  m_InflationStatistics.Clear();
}
