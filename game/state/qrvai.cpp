// The opponent's frame: its generator, its king, the orders it posts, its daily and monthly
// steps and its money.
#include "game/state/qrvai.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"
#include "engine/session/session.h"
#include "game/ai/aicountryroster.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/country/distributionsetting.h"
#include "game/country/ledger.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/rules/advisor.h"
#include "game/rules/building.h"
#include "game/rules/modifiervaluation.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"

namespace
{
// Null has two meanings that g_bAtWork tells apart: no opponent's code runs, or it runs for a
// country without an opponent.
CSimpleRandom* g_pActiveRandom = nullptr;
bool g_bAtWork = false;  // inside an opponent's scope, with or without a generator
int g_nStrayDraws = 0;

// This machine's own chance, for rolls asked outside any opponent's step.
CSimpleRandom& MachineRandom()
{
  static CSimpleRandom random;
  return random;
}

bool g_bHolding = false;
uint64_t g_nHoldSerial = 0;
bool g_bIdle = false;
std::vector<std::unique_ptr<CCommand>>& HeldOrders()
{
  // Allocated once and never deleted, so orders still held when the process ends are not destroyed
  // among the other statics.
  static auto* held = new std::vector<std::unique_ptr<CCommand>>();
  return *held;
}
// The advisors the held orders hire, by id.
std::vector<uint32_t>& ClaimedAdvisors()
{
  static auto* claimed = new std::vector<uint32_t>();
  return *claimed;
}

CSession* SessionOfGame()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetSession() : nullptr;
}

// Mixes the seed's parts so that neighbouring countries and days start far apart.
uint32_t Mix(uint32_t hash, uint32_t value)
{
  // Each call folds the earlier hash in, so the order of the parts counts. Unsigned arithmetic
  // wraps the same way on every machine, and the added constant lets even a zero part change a
  // zero hash.
  hash ^= value + 0x9E3779B9u + (hash << 6) + (hash >> 2);
  hash ^= hash >> 16;
  hash *= 0x7FEB352Du;
  hash ^= hash >> 15;
  return hash;
}

// Rounded to three decimals, as the investment sliders hold it.
CFixedPoint Thousandths(float value)
{
  // Half a step is added before the floor: 0.3337 becomes 334.2, then 334 raw, which is 0.334.
  return CFixedPoint::FromRaw(static_cast<int32_t>(std::floor((value + 0.0005f) * 1000.0f)));
}
} // namespace

CAIRandomScope::CAIRandomScope(CQRVAI& opponent) : CAIRandomScope(&opponent) {}

// Remembers the state it finds, so scopes may nest: an inner one gives the outer opponent its
// generator back. They must end in the reverse order of their making, as local variables do.
CAIRandomScope::CAIRandomScope(CQRVAI* opponent) : m_pPrevious(g_pActiveRandom), m_bPreviousAtWork(g_bAtWork)
{
  g_pActiveRandom = opponent != nullptr ? &opponent->AccessRandom() : nullptr;
  g_bAtWork = true;
}

CAIRandomScope::~CAIRandomScope()
{
  g_pActiveRandom = m_pPrevious;
  g_bAtWork = m_bPreviousAtWork;
}

int CAIRandomScope::GetStrayDraws()
{
  return g_nStrayDraws;
}

int CQRVAI::Rand()
{
  if (g_pActiveRandom != nullptr)
    return g_pActiveRandom->GetInteger31();
  // With assertions off the stray draw is still answered below, after it was counted and logged.
  if (g_bAtWork)
  {
    // Every machine must draw the same: this one's own generator differs between processes.
    ++g_nStrayDraws;
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "An opponent drew outside its own generator" << std::endl;
    assert(!"an opponent drew outside its own generator");
  }
  return MachineRandom().GetInteger31();
}

CCountryList const* CQRVAI::ThreatsOf(CCountry const& country)
{
  // The pointer leads into the king's own list, so it must not be kept longer than the opponent
  // lives.
  CQRVAI const* opponent = country.GetAI();
  return opponent != nullptr ? &opponent->GetKing()->GetThreatList() : nullptr;
}

CQRVAI::CQRVAI(CCountryTag const& country) : m_Country(country), m_pKing(std::make_unique<CAIKing>(country))
{
  // The synchronised seed and count are only read here, which leaves that generator where it was
  // for all machines.
  uint32_t seed = Mix(0u, static_cast<uint32_t>(CSystem::_nSeed));
  seed = Mix(seed, static_cast<uint32_t>(CSystem::_nRandomCount));
  if (CCurrentGameState const* state = CCurrentGameState::GetInstance())
    seed = Mix(seed, static_cast<uint32_t>(state->GetDate().GetJulianDay()));
  seed = Mix(seed, static_cast<uint32_t>(country.GetIndex()));
  m_Random.Seed(seed);
  CalcTechWeights();
  // A tag without a country still gets its seed and weights, but its king is never started.
  CCountry* own = Country();
  if (own == nullptr)
    return;
  // The scope must stand before Start, so that a draw through Rand() on the way comes from the
  // generator seeded above. The unit counts are set for this one call and cleared after it.
  CAIRandomScope const scope(*this);
  CUnit::SetAICounts(own->UnitsInOrder());
  m_pKing->Start();
  CUnit::ClearAICounts(own->UnitsInOrder());
}

CQRVAI::~CQRVAI()
{
  // The king's subtree is cancelled, every agent killed on the way deleted with the king.
  m_pKing->Cleanup();
}

CCountry* CQRVAI::Country() const
{
  return m_Country.GetIndex() > 0 ? m_Country.GetCountry() : nullptr;
}

// --- orders

void CQRVAI::PostOrder(CCommand* order)
{
  // The order belongs to this function from here on: it is held, handed to the session or deleted,
  // so the poster must not touch it afterwards.
  if (order == nullptr)
    return;
  CSession* session = SessionOfGame();
  // The hold is asked before the session is needed: during a hold an order is kept even when there
  // is no session.
  if (g_bHolding || (session != nullptr && session->IsExecuting()))
  {
    HeldOrders().emplace_back(order);
    return;
  }
  if (session != nullptr)
    session->Post(order, false);
  else
    delete order;
}

bool CQRVAI::HoldsGameOrders()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CSession* session = SessionOfGame();
  // The state needs no null test of its own, because SessionOfGame finds a session only through an
  // existing state.
  return session != nullptr && session->IsExecuting() && state->IsCalendarMachine() &&
         state->GetNumberOfComputerOpponents() > 0;
}

void CQRVAI::PostGameOrder(CSession* session, CCommand* order)
{
  // HoldsGameOrders is true only while the game's session executes, the very case in which
  // PostOrder holds, so the order is not posted straight away on this path.
  if (HoldsGameOrders())
    PostOrder(order);
  else if (session != nullptr)
    session->Post(order);
  else
    delete order;
}

void CQRVAI::HoldOrders(bool hold)
{
  // A hold begins or ends: what the kings read in the last one is checked again.
  CAICountryRoster::Distrust();
  // Ending a hold changes neither the serial nor the list: the orders stay held until
  // ReleaseHeldOrders sends them.
  if (hold)
    ++g_nHoldSerial;
  g_bHolding = hold;
}

bool CQRVAI::IsHoldingOrders()
{
  return g_bHolding;
}

uint64_t CQRVAI::GetHoldSerial()
{
  return g_nHoldSerial;
}

void CQRVAI::ReleaseHeldOrders()
{
  std::vector<std::unique_ptr<CCommand>> held;
  // The list is emptied before anything is posted, so an order held meanwhile lands in a fresh
  // list and not in the one being walked. Without a session the local list deletes its orders on
  // return.
  held.swap(HeldOrders());
  ClaimedAdvisors().clear();
  CSession* session = SessionOfGame();
  for (std::unique_ptr<CCommand>& order : held)
    if (session != nullptr)
      session->Post(order.release(), false);
}

void CQRVAI::DiscardHeldOrders()
{
  CAICountryRoster::Forget();
  // The serial moves here as well, or facts read in the current hold would still pass for valid
  // after the orders are dropped.
  ++g_nHoldSerial;
  HeldOrders().clear();
  ClaimedAdvisors().clear();
}

bool CQRVAI::IsAdvisorClaimed(CAdvisor const& advisor)
{
  std::vector<uint32_t> const& claimed = ClaimedAdvisors();
  return std::find(claimed.begin(), claimed.end(), advisor.GetID().GetNumber()) != claimed.end();
}

void CQRVAI::ClaimAdvisor(CAdvisor const& advisor)
{
  if (!IsAdvisorClaimed(advisor))
    ClaimedAdvisors().push_back(advisor.GetID().GetNumber());
}

void CQRVAI::SetIdle(bool idle)
{
  g_bIdle = idle;
}

int CQRVAI::GetHeldOrders()
{
  return static_cast<int>(HeldOrders().size());
}

// --- the steps

void CQRVAI::DailyUpdate()
{
  CCountry* country = Country();
  if (country == nullptr || country->GetOwnedProvinces().IsEmpty() || !m_Country.IsReal())
    return;
  if (g_bIdle)
  {
    AnswerRequests();
    return;
  }
  CAIRandomScope const scope(*this);
  // The king's budget is set before his tree runs, so Update finds figures worked out from today's
  // treasury.
  DetermineSpendableMoney(false);
  CUnit::SetAICounts(country->UnitsInOrder());
  m_pKing->Update();
  CUnit::ClearAICounts(country->UnitsInOrder());
  CQRVDate const& today = CCurrentGameState::AccessInstance().GetDate();
  int const day = today.GetDayOfMonth();
  int const number = m_Country.GetIndex();
  // The country's index picks its days, which spreads the opponents' chores over the month.
  // Country 37 looks for advisors when the day number ends in 7, for colonies when day % 6 is 1
  // and for leaders when day % 5 is 2.
  if (number % 10 == day % 10)
    HireAdvisors();
  if (number % 6 == day % 6)
    DealWithOccupiedColonies();
  if (number % 5 == day % 5)
    AssignLeaders();
  TakeWarTaxes();
  SetMaintenance();
  AnswerRequests();
}

void CQRVAI::MonthlyUpdate()
{
  CCountry* country = Country();
  if (country == nullptr || country->GetOwnedProvinces().IsEmpty() || g_bIdle)
    return;
  CAIRandomScope const scope(*this);
  DetermineSpendableMoney(true);
  CalcTechWeights();
  CreateNewCoT();
  // A new government starts the policy clock again when it is carried out, so a policy move
  // posted beside it would only be refused: the policies wait for a month that keeps its form.
  std::optional<SCountryValuationFacts> countryTerms;
  bool const newGovernment = ImproveGovernment(countryTerms);
  UpgradeTroops();
  SetSliders();
  if (country->GetFreeIdeasSlots() > 0)
    AddSomeIdeas();
  if (!newGovernment)
    ChangePolicies(countryTerms);
  ScuttleOldShips();
  DisbandMercenaries();
  DisbandExtras();
  SwitchCapital();
}

void CQRVAI::TakeWarTaxes()
{
  CCountry* country = Country();
  if (country != nullptr && country->IsAtWar() && country->CanTakeWartaxes() && country->GetTreasury() < CFixedPoint(100))
    PostOrder(new CTakeWartaxesCommand(m_Country));
}

void CQRVAI::SetMaintenance()
{
  CCountry* country = Country();
  if (country == nullptr)
    return;
  // Land maintenance stands for both sliders, which are set together. Peace lowers it only from
  // exactly 1, so a slider at 0.5 is left alone, and once it is at 0.25 no further order follows
  // each day.
  bool const war = country->IsAtWar() || m_pKing->IsPreparingWar();
  CFixedPoint const land = country->GetLandMaintenanceSlider();
  if (land < CFixedPoint(1) && war)
    PostOrder(new CChangeMaintenanceCommand(m_Country, CFixedPoint(1), CFixedPoint(1)));
  else if (land == CFixedPoint(1) && !war)
    PostOrder(new CChangeMaintenanceCommand(m_Country, Thousandths(0.25f), Thousandths(0.25f)));
}

float CQRVAI::MonthlyNeed(CCountry& country) const
{
  // The court costs a country the computer controls nothing (CAdvisor::GetMonthlyCost): its
  // advisors are not read.
  float court = 0.0f;
  if (!CCurrentGameState::AccessInstance().IsControllerAI(m_Country))
    for (CAdvisor* advisor : country.GetCourt())
      if (advisor != nullptr && advisor->IsValid())
        court += advisor->GetMonthlyCost(m_Country).Get();
  // These sums are last month's bookings, while the court above is priced as it stands now.
  CLedger const& ledger = country.GetLedger();
  float const maintenance =
      ledger.GetLastMonthsExpense(EXPENSE_ARMY_MAINTENANCE).Get() + ledger.GetLastMonthsExpense(EXPENSE_FLEET_MAINTENANCE).Get();
  float const interest = ledger.GetLastMonthsExpense(EXPENSE_INTEREST).Get();
  float subsidies = ledger.GetLastMonthsIncome(INCOME_SUBSIDIES).Get() - ledger.GetLastMonthsExpense(EXPENSE_SUBSIDIES).Get();
  if (subsidies < 0.0f)
    subsidies = 0.0f;
  return court + maintenance + interest + subsidies;
}

void CQRVAI::DetermineSpendableMoney(bool monthly)
{
  CCountry* country = Country();
  if (country == nullptr)
    return;
  int const month = CCurrentGameState::AccessInstance().GetDate().GetMonthOfYear();
  // Months count from 0, so the first holds back thirteen months of need and the last two. With a
  // treasury of 400 and a need of 20 the first month leaves 400 - 260 = 140. Savings of 100 then
  // grow by 35 to 135, and 5 remain to spend.
  float const base = country->GetTreasury().Get() - static_cast<float>(13 - month) * MonthlyNeed(*country);
  if (!monthly)
  {
    // War frees the savings at the next daily step. The monthly step adds to them only in month 0,
    // at peace and while they are below 500.
    if (country->IsAtWar())
      m_pKing->SetLongtermMoney(0.0f);
  }
  else if (month == 0 && m_pKing->GetLongtermMoney() < 500.0f && base > 0.0f && !country->IsAtWar())
    m_pKing->SetLongtermMoney(m_pKing->GetLongtermMoney() + 0.25f * base);
  // The savings are settled first because they are taken off here. The result may be negative.
  m_pKing->SetSpendableMoney(base - m_pKing->GetLongtermMoney());
}

void CQRVAI::SetSliders()
{
  CCountry* country = Country();
  if (country == nullptr)
    return;
  CArray<CDistributionSetting*>& settings = country->GetDistribution();
  // Setting 0 receives the share for the month's needs and the choice below starts at setting 2,
  // so setting 1 is given nothing.
  if (settings.GetSize() < 2)
    return;
  int const month = CCurrentGameState::AccessInstance().GetDate().GetMonthOfYear();
  float const need = MonthlyNeed(*country);
  float const income = country->GetEstimatedMonthlyIncome().Get();
  // Without an income every month's need is a full one.
  float ratio = income > 0.0f ? need / income : 1.0f;
  if (ratio > 1.0f)
    ratio = 1.0f;
  float const reserve = need * static_cast<float>(12 - month);
  CArray<CFixedPoint> shares;
  for (int i = 0; i < settings.GetSize(); ++i)
    shares.Add(CFixedPoint());
  float rest = 1.0f;
  // A treasury equal to the reserve still counts as short. With a need of 6, an income of 10 and
  // month 4 the reserve is 48: a treasury of 40 puts 0.6 on setting 0 and leaves 0.4, one of 50
  // leaves the whole 1.0.
  if (!(country->GetTreasury().Get() > reserve))
  {
    shares[0] = Thousandths(ratio);
    rest = 1.0f - ratio;
  }
  int chosen = 2;
  float bestCost = 999999.0f;
  CBuildingDataBase* buildings = CBuildingDataBase::HasInstance() ? CBuildingDataBase::AccessInstance() : nullptr;
  for (int i = 2; i < settings.GetSize(); ++i)
  {
    CDistributionSetting const* setting = settings[i];
    // The lowest cost wins. Level 5 with an ETA of 3650 days costs 50 + 10 = 60; a next level that
    // allows ideas brings this to 0.6, and an available building of quality 2 halves it again.
    float cost = static_cast<float>(setting->GetLevel()) * 10.0f +
                 std::trunc(static_cast<float>(setting->GetDefaultETA().GetJulianDay()) / 365.0f);
    CTechnologyTable const* table = setting->GetTechnologyTable();
    // The level is checked against the table's size before GetTech is asked for the next one.
    if (table != nullptr && !setting->IsMaxed() && setting->GetLevel() + 1 < table->GetNumberOfLevels())
    {
      CTechnology const* next = table->GetTech(setting->GetLevel() + 1);
      if (next->GetAllowedIdeas() > 0)
        cost /= 100.0f;
      if (buildings != nullptr)
        for (CBuilding const* building : buildings->GetBuildings())
          // A building of no AI quality does not divide (and is not looked up).
          if (building->GetAIQuality() != 0.0f && next->IsBuildingAvailable(building))
            cost /= building->GetAIQuality();
    }
    // The comparison is strict, so of equal costs the earliest setting keeps its place.
    if (cost < bestCost)
    {
      bestCost = cost;
      chosen = i;
    }
  }
  // With just two settings the loop never ran and chosen still points past the end, so the rest is
  // given to none.
  if (chosen < shares.GetSize())
    shares[chosen] = Thousandths(rest);
  bool changed = false;
  for (int i = 0; i < settings.GetSize(); ++i)
  {
    // Differences up to 0.01 post nothing, which spares an order for small shifts of income. One
    // slider beyond that sends the whole set of shares.
    float const difference = (shares[i] - settings[i]->GetValue()).Get();
    if (difference > 0.01f || difference < -0.01f)
      changed = true;
  }
  if (changed)
    PostOrder(new CChangeInvestmentCommand(m_Country, shares));
}
