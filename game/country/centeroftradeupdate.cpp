// A centre's daily arrivals of merchants (placement or competition, drawing from CRandom in a
// fixed order) and its monthly trade income.
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <map>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/random.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/continent.h"
#include "game/rules/defines.h"
#include "game/rules/technologystatus.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
constexpr EDebugRandom RANDOM_MERCHANT = EDebugRandom(4);

CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetCountry(tag) : nullptr;
}

bool IsLocalPlayer(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.GetIndex() != 0 && state->GetPlayer().GetIndex() == tag.GetIndex();
}

bool MayHaveMonopoly(CCountry const& country)
{
  return country.GetTechnologyStatus() != nullptr && country.GetTechnologyStatus()->MayHaveMonopoly();
}

#ifndef NDEBUG
bool AnyDue(CCenterOfTrade::MerchantRecords const& merchants, CQRVDate const& today)
{
  for (auto const& [index, merchant] : merchants)
    for (CCoTEnroute const* enroute : merchant.GetEnroutes())
      if (!(today < enroute->GetDate()))
        return true;
  return false;
}
#endif

// What a country's monopoly changes: its knowledge and its modifier.
void RefreshMonopoly(CCountry& country)
{
  country.RefreshKnowledge();
  country.CalculateModifier();
}
} // namespace

void CCenterOfTrade::PostMessage(char const* type, CList<CMessageValue> const& values, CCountryTag const& first,
                                 CCountryTag const& second) const
{
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  // The merchants' news carries the game screen's action: its log line opens the centre's page.
  handler->DoMessage(CMessage(handler->GetMessageType(type), values, first, m_pLocation, second),
                     GetCurrentMessageIdler(), &CQRVIdler::OnMessageAction);
}

void CCenterOfTrade::DailyUpdate()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr || m_pLocation == nullptr)
    return;
  if (CRandom::IsLogging())
    Log(__FILE__, __LINE__, LogCategory::RANDOM) << "Update in COT " << m_pLocation->GetID() << std::endl;
  CQRVDate const today = state->GetDate();
  // Most days no merchant of a centre is due: while none was sent since the last pass, the
  // first arrival that pass left to come tells, and the records are not walked (unless the
  // draws are logged, where the walk writes its steps).
  uint64_t const made = CCoTEnroute::CountMade();
  if (!CRandom::IsLogging() && m_bArrivalsKept && m_nArrivalsKeptAt == made &&
      (!m_bAnyUnderWay || today < m_NextArrival))
  {
    assert(!AnyDue(m_Merchants, today));
    return;
  }
  bool anyLeft = false;
  CQRVDate nextLeft;
  for (auto& [index, record] : m_Merchants)
  {
    CCoTMerchant* merchant = &record;
    CList<CCoTEnroute*>& enroutes = merchant->GetEnroutes();
    for (auto it = enroutes.GetHead(); it.IsValid();)
    {
      auto const next = CList<CCoTEnroute*>::Iterator(it.GetNode()->GetNext());
      CCoTEnroute* enroute = *it;
      CCountry* arriving = CountryOf(merchant->GetCountry());
      if (CRandom::IsLogging())
        Log(__FILE__, __LINE__, LogCategory::RANDOM) << "Checking merchant from " << merchant->GetCountry().GetName()
                                                     << " for date " << enroute->GetDate().GetQrvString() << std::endl;
      if (today < enroute->GetDate())
      {
        if (!anyLeft || enroute->GetDate() < nextLeft)
          nextLeft = enroute->GetDate();
        anyLeft = true;
        it = next;
        continue;
      }
      if (CRandom::IsLogging())
        Log(__FILE__, __LINE__, LogCategory::RANDOM) << "Arrived on " << today.GetQrvString() << std::endl;
      m_Stagnation = CDefines::AccessInstance()->GetValue(ECONOMY_MERCHANT_STAGNATION);
      CalculateTotalLevel();
      if (arriving != nullptr)
      {
        CList<CMessageValue> values;
        if (CCountry* player = CountryOf(state->GetPlayer()); player != nullptr && state->GetPlayer().IsCountry())
          values = player->GetStandardMessageList();
        values.Append(CMessageValue("PROV", m_pLocation->GetName()));
        if (arriving->CanWeCompeteIn(this))
          Compete(*arriving, values);
        else
          Place(*arriving, values);
      }
      enroutes.Remove(it);
      delete enroute;
      it = next;
    }
  }
  // Kept only when nothing was sent during the pass.
  m_bArrivalsKept = CCoTEnroute::CountMade() == made;
  m_nArrivalsKeptAt = made;
  m_bAnyUnderWay = anyLeft;
  m_NextArrival = nextLeft;
}

void CCenterOfTrade::Compete(CCountry& arriving, CList<CMessageValue>& values)
{
  // A second search with fresh draws; it may find nobody where the first found someone. The roll
  // is drawn all the same, so that every machine draws alike, and nothing else happens.
  CCountryTag const target = arriving.GetCompetitionTarget(this);
  CCountry* rival = target.GetIndex() != 0 ? CountryOf(target) : nullptr;
  int const chance = rival != nullptr ? arriving.GetCompeteChance(this, target) : 0;
  int const roll = CRandom::GetInteger(RANDOM_MERCHANT) % 100;
  if (rival == nullptr)
    return;
  CCountryTag const& tag = arriving.GetTag();
  if (roll >= chance)
  {
    if (IsLocalPlayer(tag))
    {
      values.Append(CMessageValue("OTHER", rival->GetName()));
      PostMessage("MERCCOMPETEFAIL", values, tag, target);
    }
    return;
  }
  int const monopoly = MonopolyLevel();
  CCoTMerchant* winner = AccessMerchant(tag);
  CCoTMerchant* loser = AccessMerchant(target);
  loser->SetLevel(loser->GetLevel() - 1);
  if (winner->GetLevel() < monopoly && (MayHaveMonopoly(arriving) || winner->GetLevel() < monopoly - 1))
  {
    winner->SetLevel(winner->GetLevel() + 1);
    if (winner->GetLevel() == monopoly)
      RefreshMonopoly(arriving);
  }
  if (loser->GetLevel() == monopoly - 1)
    RefreshMonopoly(*rival);
  arriving.ChangeRelation(target, CFixedPoint(-5));
  if (IsLocalPlayer(tag))
  {
    values.Append(CMessageValue("OTHER", rival->GetName()));
    PostMessage("MERCTHEYLOOSE", values, tag, target);
  }
  else if (IsLocalPlayer(target))
  {
    values.Append(CMessageValue("OTHER", arriving.GetName()));
    values.Append(CMessageValue("NUMBER", CString(loser->GetLevel())));
    PostMessage("MERCWELOOSE", values, tag, target);
  }
}

void CCenterOfTrade::Place(CCountry& arriving, CList<CMessageValue>& values)
{
  CCountryTag const& tag = arriving.GetTag();
  CCoTMerchant* merchant = AccessMerchant(tag);
  int const monopoly = MonopolyLevel();
  if (m_nTotalLevel >= Capacity())
  {
    // Posted whoever the merchant belongs to.
    values.Append(CMessageValue("INFO", GetLocalisedText("MERCHANT_FAIL_REGULAR")));
    PostMessage("MERCHANTFAIL", values, tag, CCountryTag());
    return;
  }
  if (merchant->GetLevel() >= monopoly)
  {
    if (IsLocalPlayer(tag))
    {
      values.Append(CMessageValue("INFO", GetLocalisedText("MERCHANT_FAIL_MONOPOLY")));
      PostMessage("MERCHANTFAIL", values, tag, CCountryTag());
    }
    return;
  }
  int chance = arriving.GetPlacementChance(this);
  if (IsEmbargoing(m_pLocation->GetController(), tag))
    chance = -1;
  int const roll = CRandom::GetInteger(RANDOM_MERCHANT) % 100;
  if (roll < chance)
  {
    if (IsLocalPlayer(tag))
      PostMessage("MERCHANTSUCCESS", values, tag, CCountryTag());
    merchant->SetLevel(merchant->GetLevel() + 1);
    if (merchant->GetLevel() == monopoly)
      RefreshMonopoly(arriving);
  }
  else if (IsLocalPlayer(tag))
  {
    values.Append(CMessageValue("INFO", GetLocalisedText("MERCHANT_FAIL_REGULAR")));
    PostMessage("MERCHANTFAIL", values, tag, CCountryTag());
  }
}

// ---- income

CFixedPoint CCenterOfTrade::IncomeForShares(CProvince const* province, CCoTMerchant const* merchant, int shares) const
{
  CCountry* country = CountryOf(merchant->GetCountry());
  if (country == nullptr || province == nullptr)
    return CFixedPoint();
  CFixedPoint const value = std::max(CFixedPoint(), province->GetTradeValue());
  CFixedPoint const places = CDefines::AccessInstance()->GetValue(ECONOMY_MERCHANT_PLACES);
  CFixedPoint income = value * (CFixedPoint(shares) / places);
  income = income * country->GetTradeEfficiency();
  // Overseas: measured from the capital; a country without one has no overseas.
  if (CProvince const* capital = country->GetCapitalLocation();
      capital != nullptr && capital->GetContinent() != province->GetContinent())
    income = income * country->GetOverseasIncomePercent();
  return income;
}

CFixedPoint CCenterOfTrade::GetTradeIncome(CProvince const* province, CCoTMerchant const* merchant) const
{
  int shares = merchant->GetLevel();
  // The monopoly holder takes the free places too.
  if (shares >= MonopolyLevel())
    shares += Capacity() - m_nTotalLevel;
  return IncomeForShares(province, merchant, shares);
}

CFixedPoint CCenterOfTrade::GetTradeIncomeForOneShare(CProvince const* province, CCoTMerchant const* merchant) const
{
  int shares = 1;
  if (merchant->GetLevel() + 1 >= MonopolyLevel())
    shares = merchant->GetLevel() + Capacity() - m_nTotalLevel;
  return IncomeForShares(province, merchant, shares);
}

namespace
{
// Whether the country embargoes the merchant's: the bit of its row's cell, side by side with the
// other countries', in place of the scattered status; the status itself where the row has none.
bool IsEmbargoedBy(CCountry const* embargoer, CCountryTag const& merchant)
{
  if (embargoer == nullptr)
    return false;
  if (SRelationCell const* cell = embargoer->GetRelationCell(merchant))
  {
    bool const embargoed = cell->Holds(SRelationCell::EMBARGO);
#ifndef NDEBUG
    if (CDiplomacyStatus const* status = embargoer->GetRelation(merchant);
        status == nullptr || status->IsEmbargoing() != embargoed)
    {
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << "the embargo bit of " << embargoer->GetTag().GetTag() << " towards " << merchant.GetTag()
          << " differs from its status" << std::endl;
      std::abort();
    }
#endif
    return embargoed;
  }
  CDiplomacyStatus const* status = embargoer->GetRelation(merchant);
  return status != nullptr && status->IsEmbargoing();
}
} // namespace

int CCenterOfTrade::ProcessMonthlyIncome()
{
  ClearMerchantValues();
  // The records then follow the stakes held rather than every stake once held.
  std::erase_if(m_Merchants, [](MerchantRecords::value_type const& record) { return record.second.IsBlank(); });
  CalculateTotalLevel();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // What IncomeForShares reads of each placed merchant's country stays as it is while the
  // month's income is booked, so it is read once here and the products are taken in its order.
  CFixedPoint const places = CDefines::AccessInstance()->GetValue(ECONOMY_MERCHANT_PLACES);
  int const monopoly = MonopolyLevel();
  // One working list for every centre: the pass never runs in two centres at once.
  static std::vector<SPaidMerchant> s_Paid;
  std::vector<SPaidMerchant>& placed = s_Paid;
  placed.clear();
  for (auto& [index, record] : m_Merchants)
  {
    CCoTMerchant* merchant = &record;
    if (merchant->GetLevel() < 1)
      continue;
    SPaidMerchant paid;
    paid.merchant = merchant;
    paid.country = CountryOf(merchant->GetCountry());
    if (paid.country != nullptr)
    {
      int shares = merchant->GetLevel();
      // The monopoly holder takes the free places too.
      if (shares >= monopoly)
        shares += Capacity() - m_nTotalLevel;
      paid.share = CFixedPoint(shares) / places;
      paid.efficiency = paid.country->GetTradeEfficiency();
      if (CProvince const* capital = paid.country->GetCapitalLocation())
      {
        paid.hasCapital = true;
        paid.capitalContinent = capital->GetContinent();
        paid.overseas = paid.country->GetOverseasIncomePercent();
      }
    }
    placed.push_back(paid);
  }
  int count = 0;
  CFixedPoint const twelve(12);
  for (CProvince* province : m_Provinces)
  {
    CCountryTag const controllerTag = province->GetController();
    CCountry* controller = CountryOf(controllerTag);
    CCountry const* embargoer = state != nullptr ? state->GetCountry(controllerTag) : nullptr;
    IncomeType const type =
        province->GetTradeGoods() != nullptr && province->GetTradeGoods()->IsGoldType() ? INCOME_GOLD : INCOME_TRADE;
    count += static_cast<int>(placed.size());
    if (placed.empty())
      continue;
    CFixedPoint const value = std::max(CFixedPoint(), province->GetTradeValue());
    int const booking = type == INCOME_GOLD ? 1 : 0;
    for (SPaidMerchant& paid : placed)
    {
      CFixedPoint income;
      if (paid.country != nullptr)
      {
        income = value * paid.share;
        income = income * paid.efficiency;
        // Overseas: measured from the capital; a country without one has no overseas.
        if (paid.hasCapital && paid.capitalContinent != province->GetContinent())
          income = income * paid.overseas;
      }
      CFixedPoint const monthly = income / twelve;
      if (IsEmbargoedBy(embargoer, paid.merchant->GetCountry()))
      {
        // The controller keeps what it denies the merchant.
        if (controller != nullptr)
          controller->AddIncome(type, monthly * controller->GetTradeEfficiency());
        continue;
      }
      paid.merchant->AddValue(twelve * monthly);
      if (paid.country != nullptr)
      {
        paid.booked[booking] += monthly;
        paid.anyBooked[booking] = true;
      }
    }
  }
  // Trade and gold are shared incomes: each booking adds to the current income and the
  // ledger's two sums, which wrap, so one booking of the sum leaves the same bits as one per
  // province, and nothing on the way reads them.
  for (SPaidMerchant const& paid : placed)
    for (int booking = 0; booking < 2; ++booking)
      if (paid.anyBooked[booking])
        paid.country->AddIncome(booking == 1 ? INCOME_GOLD : INCOME_TRADE, paid.booked[booking]);
  CalculateTotalValue();
  return count;
}
