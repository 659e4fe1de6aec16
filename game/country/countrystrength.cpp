// A country's military quality: the morale its regiments and ships start with and recover to,
// the discipline that scales their damage, the share of its ports under blockade, and the
// strength measures the ideas, the computer opponents and war judgements read.
#include "game/country/country.h"

#include "game/country/countrytext.h"
#include "game/country/monarch.h"
#include "game/diplomacy/war.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/terrain.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"

namespace
{
CFixedPoint const ONE(1);

CFixedPoint AtLeast(CFixedPoint value, CFixedPoint floor)
{
  return value < floor ? floor : value;
}

CFixedPoint AtMost(CFixedPoint value, CFixedPoint ceiling)
{
  return value > ceiling ? ceiling : value;
}

// A whole number from a fixed-point value: to the nearest, a half to the even one.
int RoundHalfToEven(CFixedPoint value)
{
  // Raw values are thousandths. Division truncates towards zero, so a negative rest is first
  // lifted by one whole: -1.5 is raw -1500, gives -1 and -500, then -2 and 500, and stays at -2
  // because that is even. 2.5 gives 2 and 3.5 gives 4.
  int32_t const raw = value.GetRaw();
  int32_t whole = raw / 1000;
  int32_t rest = raw % 1000;
  if (rest < 0)
  {
    whole -= 1;
    rest += 1000;
  }
  if (rest > 500 || (rest == 500 && whole % 2 != 0))
    ++whole;
  return whole;
}
} // namespace

CFixedPoint CCountry::GetDiscipline() const
{
  // The modifier is added to a base of 1, and the floor of 0.01 keeps a heavy malus from making
  // discipline zero or negative.
  return AtLeast(ONE + m_GlobalModifier.GetValue(MT_discipline), CFixedPoint::FromRaw(10));
}

CFixedPoint CCountry::GetLandMorale() const
{
  // Technology and modifiers add up, with a floor of 0.1; without a technology status the base is
  // zero. A technology morale of 2.5 and a modifier of 0.5 give 3. GetNavalMorale works the same
  // way.
  CFixedPoint const technology = m_pTechnology != nullptr ? m_pTechnology->GetLandMorale() : CFixedPoint();
  return AtLeast(technology + m_GlobalModifier.GetValue(MT_land_morale), CFixedPoint::FromRaw(100));
}

CFixedPoint CCountry::GetNavalMorale() const
{
  CFixedPoint const technology = m_pTechnology != nullptr ? m_pTechnology->GetNavalMorale() : CFixedPoint();
  return AtLeast(technology + m_GlobalModifier.GetValue(MT_naval_morale), CFixedPoint::FromRaw(100));
}

CString CCountry::MoraleDescription(CFixedPoint technology, ModifierType type) const
{
  return GetLocalisedText("COUNTRY_MORALE_TECH") + ": " + CString(technology) + "\n" +
         m_GlobalModifier.GetDescriptionFor(type, ONE);
}

CString CCountry::GetLandMoraleDescr() const
{
  return MoraleDescription(m_pTechnology != nullptr ? m_pTechnology->GetLandMorale() : CFixedPoint(), MT_land_morale);
}

CString CCountry::GetNavalMoraleDescr() const
{
  return MoraleDescription(m_pTechnology != nullptr ? m_pTechnology->GetNavalMorale() : CFixedPoint(), MT_naval_morale);
}

void CCountry::CalcBlockadedPercent()
{
  CProvince const* capital = GetCapitalLocation();
  int ports = 0;
  int blockaded = 0;
  if (capital != nullptr)
    for (int id : m_OwnedProvinces)
    {
      CProvince const* province = FindProvince(id);
      if (province == nullptr || !province->HasPort())
        continue;
      // The null tests keep two provinces without an area, or without a continent, from matching
      // each other by both being null.
      bool const homeArea = capital->GetOwnerArea() != nullptr && province->GetOwnerArea() == capital->GetOwnerArea();
      bool const homeContinent = capital->GetContinent() != nullptr && province->GetContinent() == capital->GetContinent();
      // Ports outside both the capital's area and its continent are left out of both counts: with
      // four home ports, one of them closed, the share is 0.25 however many ports lie overseas.
      if (!homeArea && !homeContinent)
        continue;
      ++ports;
      // An occupied harbour is as closed as a blockaded one.
      if (province->IsBlockaded() || province->GetController() != province->GetOwner())
        ++blockaded;
    }
  m_BlockadedShare = ports == 0 ? CFixedPoint() : CFixedPoint(blockaded) / CFixedPoint(ports);
}

CFixedPoint CCountry::CalcInlandSeaPortRatio()
{
  // Counts the ports of the whole home area, whoever owns them, unlike CalcBlockadedPercent, which
  // walks only owned provinces.
  COwnerArea const* home = GetHomeArea();
  if (home == nullptr)
    return CFixedPoint();
  int ports = 0;
  int inland = 0;
  for (CProvince const* province : home->GetProvinces())
  {
    if (province == nullptr || !province->HasPort())
      continue;
    ++ports;
    CTerrain const* terrain = province->GetTemplate() != nullptr ? province->GetTemplate()->GetPortTerrain() : nullptr;
    if (terrain != nullptr && terrain->IsInlandSea())
      ++inland;
  }
  return ports == 0 ? CFixedPoint() : CFixedPoint(inland) / CFixedPoint(ports);
}

CFixedPoint CCountry::CalcLandPower()
{
  // Without cities the quotient by zero gives -0.001, as it always has.
  return AtMost(m_MaxManpower / (CFixedPoint(2) * CFixedPoint(m_nCities)), ONE);
}

CFixedPoint CCountry::CalcNavalPower()
{
  // Each port adds 0.1 up to 0.66: six ports give 0.6, seven or more give the ceiling.
  return AtMost(CFixedPoint::FromRaw(100) * CFixedPoint(m_nPorts), CFixedPoint::FromRaw(660));
}

CFixedPoint CCountry::GetMilitaryPower()
{
  // The men are summed first; the ruler, the generals and the infantry's shock then multiply. With
  // maximum manpower 48 and 18 men the start is 20; military skill 5 makes it 30, four generals
  // count as three and make it 39, and a shock of 0.1 makes it 42.9.
  CFixedPoint power = m_MaxManpower / CFixedPoint(24) + GetTotalMen();
  power = power * (ONE + CFixedPoint::FromRaw(100) * CFixedPoint(m_pCurrentMonarch->GetMilitarySkill()));
  CFixedPoint const generals = AtMost(CFixedPoint::FromRaw(100) * CFixedPoint(GetNumOfLeaders(LEADER_GENERAL)),
                                      CFixedPoint::FromRaw(300));
  power = power * (ONE + generals);
  CFixedPoint const shock = m_pTechnology != nullptr ? m_pTechnology->GetInfantryShock() : CFixedPoint();
  return power * (ONE + shock);
}

int CCountry::CalcCapacityForWar()
{
  std::vector<SWarSides> wars;
  if (CCurrentGameState const* state = CCurrentGameState::GetInstance())
    for (CWar const* war : state->GetCurrentWars())
      if (war->IsAttacker(m_Tag) || war->IsDefender(m_Tag))
        wars.push_back({war->GetAttackers(), war->GetDefenders()});
  return CalcCapacityForWar(wars);
}

int CCountry::CalcCapacityForWar(std::vector<SWarSides> const& wars)
{
  CProvince const* capital = GetCapitalLocation();
  // The base is 100 while the country controls its own capital, and 75 when the capital is lost or
  // there is none.
  int const base = capital != nullptr && capital->GetController() == m_Tag ? 100 : 75;
  CFixedPoint own;
  CFixedPoint enemy;
  CFixedPoint const fifth = CFixedPoint::FromRaw(200);
  CList<CCountryTag> counted;
  for (SWarSides const& war : wars)
  {
    bool const attacker = war.attackers.Contains(m_Tag);
    if (!attacker && !war.defenders.Contains(m_Tag))
      continue;
    // Friends count once over all wars, enemies in every war they fight.
    for (CCountryTag const& tag : attacker ? war.attackers : war.defenders)
    {
      if (counted.Contains(tag))
        continue;
      counted.Append(tag);
      if (CCountry* country = tag.GetCountry())
        own += tag == m_Tag ? country->GetMilitaryPower() : country->GetMilitaryPower() * fifth;
    }
    for (CCountryTag const& tag : attacker ? war.defenders : war.attackers)
      if (CCountry* country = tag.GetCountry())
        enemy += IsNeighbour(tag) ? country->GetMilitaryPower() : country->GetMilitaryPower() * fifth;
  }
  // The 10 added to both sides keeps the divisor above zero when no enemy has any power. With own
  // 20 and enemy 50 the ratio is 30 / 60, or 0.5, and a base of 100 gives 50. The ceiling of 3
  // lets capacity start above 100 and absorb the deductions below.
  CFixedPoint const ten(10);
  CFixedPoint const ratio = AtMost(AtLeast((ten + own) / (ten + enemy), CFixedPoint::FromRaw(340)), CFixedPoint(3));
  int capacity = RoundHalfToEven(ratio * CFixedPoint(base));
  // A country that controls nothing returns here, which also keeps the division by the number of
  // controlled provinces below from meeting zero.
  if (m_ControlledProvinces.IsEmpty())
    return 0;
  int rebels = 0;
  for (int id : m_OwnedProvinces)
    if (CProvince const* province = FindProvince(id); province != nullptr && province->GetAreaController().GetString() == "REB")
      ++rebels;
  if (rebels > 0)
  {
    // Rebel-held provinces are set against the number of controlled ones: 2 rebel and 8 controlled
    // take off 25 points.
    CFixedPoint const share = CFixedPoint(100) * CFixedPoint(rebels) / CFixedPoint(m_ControlledProvinces.GetSize());
    capacity -= share.GetTruncated();
  }
  // Each point of war exhaustion costs five, with the fraction dropped. Only the final result is
  // cut to the range 0 to 100.
  capacity -= (m_WarExhaustion * CFixedPoint(5)).GetTruncated();
  return capacity < 0 ? 0 : (capacity > 100 ? 100 : capacity);
}
