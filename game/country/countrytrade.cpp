// A country's merchants and centres of trade: what a merchant costs and how long he travels,
// the chances to place him and to out-compete a rival, where he may go and why not, the
// automatic sending for the player, and whether a centre may be founded or destroyed.
// Only the choice of a rival draws (from CRandom); every other query changes nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/foundation/random.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/trademanagement.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"
#include "game/state/tradeorders.h"

namespace
{
constexpr EDebugRandom RANDOM_MERCHANT = EDebugRandom(4);

CFixedPoint Economy(EconomyDefines index)
{
  return CDefines::AccessInstance()->GetValue(index);
}

CFixedPoint Clamp(CFixedPoint value, CFixedPoint low, CFixedPoint high)
{
  return std::min(high, std::max(low, value));
}

// A percentage from a chance kept within 0.01 and 0.99.
int Percent(CFixedPoint chance)
{
  // Raw values count thousandths, so the result runs from 1 to 99. The rest is cut off, not
  // rounded: 0.256 gives 25.
  return (Clamp(chance, CFixedPoint::FromRaw(10), CFixedPoint::FromRaw(990)) * CFixedPoint(100)).GetTruncated();
}

CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetCountry(tag) : nullptr;
}

bool OnOtherContinent(CProvince const* province, CCountry const& country)
{
  CProvince const* capital = country.GetCapitalLocation();
  return capital != nullptr && province != nullptr && capital->GetContinent() != province->GetContinent();
}

int Level(CCenterOfTrade const* center, CCountryTag const& tag)
{
  // A country without a merchant record in the centre stands at level 0. The centre itself is not
  // checked and must not be null.
  CCoTMerchant const* merchant = center->GetMerchant(tag);
  return merchant != nullptr ? merchant->GetLevel() : 0;
}

int Enroute(CCenterOfTrade const* center, CCountryTag const& tag)
{
  CCoTMerchant const* merchant = center->GetMerchant(tag);
  return merchant != nullptr ? merchant->GetNumberEnroute() : 0;
}

bool HasOpenMarket(CCountryTag const& from, CCountryTag const& towards)
{
  // The relation is read in one direction, from the first tag to the second, so the order of the
  // arguments matters. No relation counts as closed.
  CDiplomacyStatus const* status = TradeRelation(from, towards);
  return status != nullptr && status->HasOpenMarket();
}
} // namespace

bool CCountry::IsOwnCentreOfTrade(CProvince const& province) const
{
  CCenterOfTrade const* center = province.GetCenterOfTrade();
  return IsRealCenter(center) && center->GetLocation() == &province;
}

void CCountry::CountCentresOfTrade()
{
  // Adds to the three counters without clearing them, so they must be zero before the call; a
  // second run would double them. CalcTradePower reads the results.
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  int const monopoly = CCenterOfTrade::MonopolyLevel();
  for (CCenterOfTrade const* center : state->GetTradeManagement().GetCenters())
  {
    int const level = Level(center, m_Tag);
    if (level >= monopoly)
      ++m_nMonopolies;
    if (center->GetLocation() != nullptr && center->GetLocation()->GetOwner() == m_Tag)
      ++m_nCots;
    m_nPlacedMerchants += level;
  }
}

// ---- costs, times and chances

CFixedPoint CCountry::GetMerchantCost(CCenterOfTrade* center)
{
  // Each surcharge multiplies the price so far: another owner on another continent makes 1.25 *
  // 2.25 = 2.8125 times the base. Without a seat the answer is 0, so CanPlaceMerchant checks the
  // seat before asking.
  CProvince const* seat = center != nullptr ? center->GetLocation() : nullptr;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (seat == nullptr || state == nullptr)
    return CFixedPoint();
  CFixedPoint cost = Economy(ECONOMY_MERCHANT_COST);
  if (CMap::_pMap != nullptr && CMap::_pMap->IsTropical(seat->GetID()))
    cost = cost * CFixedPoint(2);
  // The modifier cannot push the price below a tenth: -0.95 would leave 0.05 of it, and 0.1 is
  // used.
  cost = cost * std::max(CFixedPoint::FromRaw(100), CFixedPoint(1) + m_GlobalModifier.GetValue(MT_merchant_cost));
  if (CCountry const* controller = CountryOf(seat->GetController()); controller != nullptr && controller->IsEnemy(m_Tag))
    cost = cost * CFixedPoint::FromRaw(1330);
  if (seat->GetOwner() != m_Tag)
    cost = cost * CFixedPoint::FromRaw(1250);
  if (OnOtherContinent(seat, *this))
    cost = cost * CFixedPoint::FromRaw(2250);
  if (state->GetGamePlaySettings().GetValue(CGamePlaySettings::MERCHANT) != 0)
    cost = CFixedPoint();
  return cost;
}

int CCountry::GetMerchantTime(CCenterOfTrade* center)
{
  CProvince const* seat = center != nullptr ? center->GetLocation() : nullptr;
  // The days are cut to a whole number and one is added before the limits apply: 20.7 gives 21,
  // while 5 gives 6 and so 14.
  int const days = (GetEffectiveDistanceFromCapital(seat) * Economy(ECONOMY_MERCHANT_DAYS_PER_DISTANCE)).GetTruncated() + 1;
  return std::clamp(days, 14, 90);
}

int CCountry::GetPlacementChance(CCenterOfTrade* center)
{
  // Without the technology for a monopoly, the last step below it gets a flat 0, returned past
  // Percent, which would make it at least 1.
  bool const monopolies = m_pTechnology != nullptr && m_pTechnology->MayHaveMonopoly();
  if (!monopolies && Level(center, m_Tag) >= CCenterOfTrade::MonopolyLevel() - 1)
    return 0;
  return Percent(Economy(ECONOMY_MERCHANT_PLACEMENT_CHANCE) + m_GlobalModifier.GetValue(MT_merchant_placement_chance));
}

int CCountry::GetCompeteChance(CCenterOfTrade* center, CCountryTag rival)
{
  CCountry const* other = CountryOf(rival);
  CProvince const* seat = center != nullptr ? center->GetLocation() : nullptr;
  // The rival's modifiers are subtracted from the country's own, and the foreign bonus counts only
  // for a side that does not own the seat. With a base of 0.30, an own modifier of 0.10 and a
  // rival's of 0.15, the answer is 25.
  CFixedPoint chance = Economy(ECONOMY_MERCHANT_COMPETE_CHANCE) + m_GlobalModifier.GetValue(MT_merchant_compete_chance);
  if (other != nullptr)
    chance -= other->GetGlobalModifier().GetValue(MT_merchant_compete_chance);
  if (seat != nullptr && seat->GetOwner() != m_Tag)
    chance += m_GlobalModifier.GetValue(MT_foreign_merchant_compete_chance);
  if (other != nullptr && seat != nullptr && seat->GetOwner() != rival)
    chance -= other->GetGlobalModifier().GetValue(MT_foreign_merchant_compete_chance);
  return Percent(chance);
}

CFixedPoint CCountry::CalcTradePower()
{
  // One centre among nine provinces, no monopoly, four merchant levels and an efficiency of 0.4
  // give 0.01 + 0.5 + 0.2 + 0.02 = 0.73. The one added to the province count keeps the divisor
  // above zero, and centres alone bring at most 0.6.
  CFixedPoint power = CFixedPoint::FromRaw(10) + CFixedPoint::FromRaw(100) * CFixedPoint(m_nMonopolies);
  CFixedPoint const centres = CFixedPoint::FromRaw(500) * CFixedPoint(10) * CFixedPoint(m_nCots) /
                              CFixedPoint(m_OwnedProvinces.GetSize() + 1);
  power += std::min(CFixedPoint::FromRaw(600), centres);
  power += CFixedPoint::FromRaw(50) * CFixedPoint(m_nPlacedMerchants);
  power += CFixedPoint::FromRaw(50) * GetTradeEfficiency();
  return std::min(CFixedPoint(1), power);
}

// ---- where and whether to send

bool CCountry::CanWeSendMerchant(CCenterOfTrade* center)
{
  // True when the centre is full, or when a monopoly exists and the total exceeds its level.
  // Callers read this as a contest, not as permission. If the monopoly level is 6, a sole holder
  // at 6 gives false and a total of 7 with a monopoly gives true.
  int const total = center->GetTotalLevel();
  return total == CCenterOfTrade::Capacity() || (total > CCenterOfTrade::MonopolyLevel() && center->HasAMonopoly());
}

bool CCountry::IsPotentialMerchantDestination(CProvince* province)
{
  CCenterOfTrade* center = province != nullptr ? province->GetCenterOfTrade() : nullptr;
  if (!IsRealCenter(center) || !province->IsDiscoveredBy(m_Tag))
    return false;
  if (OnOtherContinent(province, *this) && m_nPorts == 0)
    return false;
  if (IsEmbargoing(province->GetController(), m_Tag))
    return false;
  int const monopoly = CCenterOfTrade::MonopolyLevel();
  int const level = Level(center, m_Tag);
  bool const monopolies = m_pTechnology != nullptr && m_pTechnology->MayHaveMonopoly();
  if (!monopolies && level >= monopoly - 1)
    return false;
  if (level >= center->GetTotalLevel() && level >= monopoly)
    return false;
  // In a contested centre even a monopolist may go on; elsewhere the monopoly level is the
  // ceiling.
  if (CanWeSendMerchant(center))
    return true;
  return level < monopoly;
}

bool CCountry::CanPlaceMerchant(CCenterOfTrade* center)
{
  if (!IsRealCenter(center) || center->GetLocation() == nullptr)
    return false;
  if (m_pTechnology == nullptr || !m_pTechnology->MayPlaceMerchants())
    return false;
  if (!IsPotentialMerchantDestination(center->GetLocation()))
    return false;
  int const monopoly = CCenterOfTrade::MonopolyLevel();
  int const enroute = Enroute(center, m_Tag);
  if (enroute >= monopoly || GetMerchantCost(center) > m_Treasury)
    return false;
  if (GetAmountOfEnvoys(ENVOY_MERCHANT) < CFixedPoint(1))
    return false;
  // An uncontested monopoly admits a newcomer only while his level and merchants on the road stay
  // below the last step. With a monopoly level of 6, five on the road are refused and four pass
  // this test.
  if (!CanWeSendMerchant(center) && center->HasAMonopoly() &&
      (center->GetTotalLevel() == CCenterOfTrade::Capacity() || Level(center, m_Tag) + enroute >= monopoly - 1))
    return false;
  return HasOpenMarket(m_Tag, center->GetLocation()->GetOwner());
}

CString CCountry::GetNoMerchantReason(CCenterOfTrade* center)
{
  // Returns the first reason that applies, so the order of the tests decides what the player
  // reads. Past this test m_pTechnology is known not to be null.
  if (m_pTechnology == nullptr || !m_pTechnology->MayPlaceMerchants())
    return GetLocalisedText("COTNOTECH");
  CProvince* seat = center != nullptr ? center->GetLocation() : nullptr;
  if (seat == nullptr || !IsRealCenter(seat->GetCenterOfTrade()))
    return GetLocalisedText("COTINVALID");
  if (!seat->IsDiscoveredBy(m_Tag))
    return GetLocalisedText("COTDISCOVER");
  int const monopoly = CCenterOfTrade::MonopolyLevel();
  int const level = Level(center, m_Tag);
  int const enroute = Enroute(center, m_Tag);
  if (!m_pTechnology->MayHaveMonopoly() && level >= monopoly - 1)
    return GetLocalisedText("COTNOMONOPOLY");
  if (level >= center->GetTotalLevel() && level >= monopoly)
    return GetLocalisedText("COTMONOPOLY");
  // A contested centre is reported as such before merchants on the road, money, envoys, ports and
  // the market are looked at.
  bool const contested = CanWeSendMerchant(center);
  if (contested)
    return GetLocalisedText("COTCOMPETE");
  if (enroute >= monopoly)
    return GetLocalisedText("COTENROUTE");
  CFixedPoint const cost = GetMerchantCost(center);
  if (cost > m_Treasury)
  {
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", static_cast<double>(cost.Get()));
    CText text = CCreateText(__FILE__, __LINE__)("COTMONEY");
    text.Set("VALUE", CString(value));
    return FinishText(text);
  }
  if (GetAmountOfEnvoys(ENVOY_MERCHANT) < CFixedPoint(1))
    return GetLocalisedText("COTNOMERCHANT");
  if (center->HasAMonopoly() && (center->GetTotalLevel() == CCenterOfTrade::Capacity() || level + enroute >= monopoly - 1))
    return GetLocalisedText("COTMONOPOLY");
  if (OnOtherContinent(seat, *this) && m_nPorts == 0)
    return GetLocalisedText("NOPORTOTHERCONTINENT");
  if (!HasOpenMarket(m_Tag, seat->GetOwner()))
    return GetLocalisedText("NOOPENMARKET");
  return CString();
}

void CCountry::AttemptAutoSendMerchant()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr || GetAmountOfEnvoys(ENVOY_MERCHANT) < CFixedPoint(1))
    return;
  int const monopoly = CCenterOfTrade::MonopolyLevel();
  bool const monopolies = m_pTechnology != nullptr && m_pTechnology->MayHaveMonopoly();
  float best = -1000.0f;
  CCenterOfTrade* chosen = nullptr;
  // One best score runs through all three passes, so the priority is a head start and not a strict
  // order: the bonuses are 9000, 4000 and 1000, and a high income can still make up the
  // difference.
  for (int priority = 3; priority >= 1; --priority)
  {
    float const bonus = static_cast<float>(priority * priority) * 1000.0f;
    for (CCenterOfTrade* center : state->GetTradeManagement().GetCenters())
    {
      CProvince* seat = center->GetLocation();
      CCoTMerchant const* own = center->GetMerchant(m_Tag);
      // The market is asked from the owner's side here and from the country's side in
      // CanPlaceMerchant, so both must be open.
      if (seat == nullptr || own == nullptr || !HasOpenMarket(seat->GetOwner(), m_Tag))
        continue;
      // Merchants on the road count as if placed, or repeated calls could send more than the
      // limit.
      int const stake = own->GetLevel() + own->GetNumberEnroute();
      if (stake >= monopoly || (!monopolies && stake >= monopoly - 1))
        continue;
      // Only priority 3 goes for the last step to a monopoly. With a monopoly level of 6,
      // priorities 1 and 2 stop at a stake of 5.
      if (priority < 3 && stake >= monopoly - 1)
        continue;
      if (own->GetPriority() != priority)
        continue;
      float score = (center->GetTradeIncomeForOneShare(seat, own) * CFixedPoint(GetPlacementChance(center))).Get() -
                    GetMerchantCost(center).Get() + bonus;
      // Shrinks the bonus as well: 9000 becomes 18, so this last step usually loses to an ordinary
      // destination.
      if (own->GetLevel() == monopoly - 1)
        score /= 500.0f;
      // The floor also guards the remainder below, where a score of -1 would make the divisor 0.
      score = std::max(score, 1.0f);
      // The player's machine alone chooses: the C library's generator, never the synchronised one.
      score += static_cast<float>(std::rand() % (static_cast<int>(score) + 1));
      if (score > best && CanPlaceMerchant(center))
      {
        best = score;
        chosen = center;
      }
    }
  }
  if (chosen == nullptr || !CanPlaceMerchant(chosen))
    return;
  if (IsDeficient(GetMerchantCost(chosen).Get() + 0.05f))
    return;
  PostOrder(new CSendMerchantCommand(m_Tag, chosen));
}

// ---- founding and destroying

bool CCountry::CanCreateCoT(CProvince* province)
{
  if (province == nullptr || province->GetOwner() != m_Tag || province->GetController() != m_Tag ||
      province->IsUnderSiege() || !province->IsCity())
    return false;
  CCenterOfTrade const* center = province->GetCenterOfTrade();
  if (IsRealCenter(center))
  {
    // A province may belong to a centre seated elsewhere. It can then get its own, unless that
    // seat is already the country's or the centre's value is too low.
    CProvince const* seat = center->GetLocation();
    if (seat == province || (seat != nullptr && seat->GetOwner() == m_Tag))
      return false;
    if (center->GetTotalValue() < Economy(ECONOMY_COT_FOUND_VALUE))
      return false;
  }
  return m_Treasury >= Economy(ECONOMY_COT_FOUND_COST);
}

bool CCountry::CanDestroyCoT(CProvince* province)
{
  if (province == nullptr || province->GetOwner() != m_Tag || province->GetController() != m_Tag ||
      province->IsUnderSiege())
    return false;
  CCenterOfTrade const* center = province->GetCenterOfTrade();
  if (!IsRealCenter(center))
    return true;
  // A province that merely belongs to a centre seated elsewhere cannot destroy it.
  if (center->GetLocation() != province)
    return false;
  return center->GetTotalValue() <= Economy(ECONOMY_COT_PROTECTED_VALUE);
}

void CCountry::CreateCoT(CProvince* province)
{
  if (province != nullptr)
    PostOrder(new CCreateCoTCommand(m_Tag, province));
}

// ---- competition

CCountryTag CCountry::GetCompetitionTarget(CCenterOfTrade* center)
{
  // Stays the null tag at index 0 when no rival scores above 0, which CanWeCompeteIn reads as no
  // target.
  CCountryTag target;
  int best = 0;
  int const monopoly = CCenterOfTrade::MonopolyLevel();
  CProvince const* seat = center->GetLocation();
  CCountryTag const controller = seat != nullptr ? seat->GetController() : CCountryTag();
  for (auto const& [index, record] : center->GetMerchants())
  {
    CCoTMerchant const* merchant = &record;
    CCountryTag const rival = merchant->GetCountry();
    // A rival whose merchants are all still on the road has level 0, and no draw is made for him.
    if (merchant->GetLevel() <= 0 || rival.GetIndex() == m_Tag.GetIndex())
      continue;
    CDiplomacyStatus const* theirs = TradeRelation(rival, m_Tag);
    if (theirs != nullptr && theirs->HasTradeAgreement())
      continue;
    // Each rival that gets this far costs one draw, so moving a test across this line changes the
    // synchronised sequence. A draw of 37 and a chance of 40 give 17 + 5 + 40 = 62, or 112 against
    // a monopolist.
    int score = CRandom::GetInteger(RANDOM_MERCHANT) % 20 + 5 + GetCompeteChance(center, rival);
    if (merchant->GetLevel() >= monopoly)
      score += 50;
    if (theirs != nullptr)
    {
      if (theirs->HasCasusBelli())
        score += 5;
      if (theirs->GetWar() != nullptr)
        score += 10;
      if (theirs->HasDependency())
        score -= 2;
      if (theirs->HasAlliance())
        score -= 2;
      if (theirs->HasRoyalMarriage())
        score -= 2;
      if (theirs->IsEmbargoing())
        score += 50;
    }
    if (IsEmbargoing(m_Tag, rival))
      score += 50;
    if (CCountry const* other = CountryOf(rival))
      score -= (CFixedPoint(20) * other->GetPrestige()).GetTruncated();
    if (IsEmbargoing(controller, rival))
      score += 100;
    // On a tie the earlier merchant stays, so the result depends on the order of the centre's
    // merchants.
    if (score > best)
    {
      best = score;
      target = rival;
    }
  }
  return target;
}

bool CCountry::CanWeCompeteIn(CCenterOfTrade* center)
{
  // The search always draws, whatever the centre's state.
  CCountryTag const target = GetCompetitionTarget(center);
  if (target.GetIndex() == 0)
    return false;
  // The same condition as in CanWeSendMerchant; a change must reach both.
  int const total = center->GetTotalLevel();
  return total == CCenterOfTrade::Capacity() || (total > CCenterOfTrade::MonopolyLevel() && center->HasAMonopoly());
}
