// The war score of one participant against another and the text that explains it: the
// battles (between the two leaders only), the provinces each part holds of the other, the
// blockades, and the complete victory that alone reaches 100.
#include <algorithm>

#include "engine/foundation/text.h"
#include "game/country/country.h"
#include "game/diplomacy/war.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/battleresult.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/ruletext.h"
#include "game/state/gamestate.h"

// The pair a, b put in a fixed order, attacker first, so that the score is worked out once from
// the attackers' view and sign turns it to a's view.
struct CWar::SOrientation
{
  CCountryTag x;  // the attacking one of the two
  CCountryTag y;  // the defending one
  int sign;       // +1 when `a` attacks
  bool xLeads;
  bool yLeads;
  int xWorth;     // the war worth of X's part
  int yWorth;
};

namespace
{
CGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// The country's part of its side: the whole side when it leads, else itself.
CCountryList PartOf(CCountryTag const& country, CCountryList const& side)
{
  // With a side of A, B, C, asking for A gives all three and asking for B gives B alone. An empty
  // side also gives the country alone.
  if (!side.IsEmpty() && side.GetHeadData() == country)
    return side;
  CCountryList alone;
  alone.Append(country);
  return alone;
}

int WorthOf(CCountryList const& part)
{
  int worth = 0;
  for (CCountryTag const& tag : part)
    if (CCountry const* country = State().GetCountry(tag))
      worth += country->GetTotalWarWorth();
  return worth;
}

CList<int> ControlledBy(CCountryTag const& tag)
{
  CCountry* country = State().GetCountry(tag);
  return country != nullptr ? country->GetControlledProvinces() : CList<int>();
}

CString Signed(CFixedPoint value)
{
  // Only a gain needs a sign put before it; a loss brings its own minus and zero stays bare.
  CString line = value > CFixedPoint() ? CString("+") : CString();
  line += CString(value, 1);
  return line;
}
} // namespace

CWar::SOrientation CWar::Orient(CCountryTag const& a, CCountryTag const& b) const
{
  SOrientation o;
  // Only a is looked up, and b is taken to stand on the other side. When a is no attacker, b
  // becomes x.
  bool const attacks = m_Attackers.Contains(a);
  o.x = attacks ? a : b;
  o.y = attacks ? b : a;
  o.sign = attacks ? 1 : -1;
  o.xLeads = !m_Attackers.IsEmpty() && m_Attackers.GetHeadData() == o.x;
  o.yLeads = !m_Defenders.IsEmpty() && m_Defenders.GetHeadData() == o.y;
  o.xWorth = WorthOf(PartOf(o.x, m_Attackers));
  o.yWorth = WorthOf(PartOf(o.y, m_Defenders));
  return o;
}

int CWar::GetWarScore(CCountryTag const& a, CCountryTag const& b) const
{
  SOrientation const o = Orient(a, b);
  // The result is turned by sign like any other score: if the defender y has won and a is y, sign
  // is -1 and a gets 100.
  if (HasACompleteVictory(o.y, m_Defenders, o.x))
    return -100 * o.sign;
  if (HasACompleteVictory(o.x, m_Attackers, o.y))
    return 100 * o.sign;
  int score = 0;
  if (o.xLeads && o.yLeads)
    score = o.sign * std::clamp(GetBattleScore(), -MAX_BATTLE_SCORE, MAX_BATTLE_SCORE);
  // What y's part holds of x's part counts against the attackers, weighed by the worth of the part
  // that lost it. Each occupier is truncated by itself, so two with 1.6 each count 2, not 3.
  for (CCountryTag const& country : PartOf(o.y, m_Defenders))
    score -= o.sign * GetOccupiedScore(ControlledBy(country), o.x, m_Attackers, o.xWorth);
  for (CCountryTag const& country : PartOf(o.x, m_Attackers))
    score += o.sign * GetOccupiedScore(ControlledBy(country), o.y, m_Defenders, o.yWorth);
  // Large sums stop short of a complete victory: 25 from battles and 90 from provinces give 99.
  return std::clamp(score, -99, 99);
}

bool CWar::HasACompleteVictory(CCountryTag const& winner, CCountryList const& winnerSide,
                               CCountryTag const& loser) const
{
  CCountry* beaten = State().GetCountry(loser);
  if (beaten == nullptr)
    return false;
  CCountryList const part = PartOf(winner, winnerSide);
  // Only cities count here. A loser that owns none passes this loop, and the next one alone
  // decides.
  for (int id : beaten->GetOwnedProvinces())
  {
    CProvince const* province = State().GetProvince(id);
    if (province != nullptr && province->IsCity() && !part.Contains(province->GetController()))
      return false;
  }
  // This also catches cities the loser occupies in other countries: holding a single one denies
  // the complete victory.
  for (int id : beaten->GetControlledProvinces())
  {
    CProvince const* province = State().GetProvince(id);
    if (province != nullptr && province->IsCity())
      return false;
  }
  return true;
}

CFixedPoint CWar::GetBattleValue(CBattleResult const& result)
{
  // Loss ratios of 0.1 and 0.1 make 0.8 points; 0.2 and 0.3 would make 2 and are cut to 1.
  CFixedPoint const value =
      (result.GetAttacker().GetLossRatio() + result.GetDefender().GetLossRatio()) * CFixedPoint(4);
  return std::min(value, CFixedPoint(1));
}

int CWar::GetBattleScore() const
{
  CFixedPoint sum;
  // Fractions are kept until the end, so three won battles of 0.4 give 1.2 and score 1. The sum is
  // not limited here; callers clamp it to MAX_BATTLE_SCORE.
  for (int i = 0; i < m_BattleResults.GetSize(); ++i)
  {
    CBattleResult const& result = *m_BattleResults[i];
    CFixedPoint const value = GetBattleValue(result);
    sum = result.WasWin() ? sum + value : sum - value;
  }
  return sum.GetTruncated();
}

bool CWar::IsBlockadedBy(int provinceId, CCountryList const& keyPart)
{
  CProvince const* province = State().GetProvince(provinceId);
  if (province == nullptr || !province->IsBlockaded() || !province->IsCity())
    return false;
  // The template's sea zone goes first and the port is asked only when that is 0. With neither,
  // the province has no sea to be blockaded from.
  int seaZone = province->GetTemplate() != nullptr ? province->GetTemplate()->GetSeaZoneForPort() : 0;
  if (seaZone == 0 && province->GetPort() != nullptr)
    seaZone = province->GetPort()->GetSeaZone();
  CProvince const* sea = seaZone != 0 ? State().GetProvince(seaZone) : nullptr;
  if (sea == nullptr)
    return false;
  // One unit of the part in that sea zone is enough, whoever else has units there.
  for (CUnit const* unit : sea->GetUnits())
    if (keyPart.Contains(unit->GetCountry()))
      return true;
  return false;
}

int CWar::GetOccupiedScore(CList<int> const& provinces, CCountryTag const& key, CCountryList const& keySide,
                           int worth) const
{
  CCountryList const part = PartOf(key, keySide);
  CFixedPoint sum;
  for (int id : provinces)
  {
    CProvince const* province = State().GetProvince(id);
    if (province == nullptr)
      continue;
    // The list holds everything the occupier controls, its own land included, so only provinces
    // owned by key's part score.
    if (part.Contains(province->GetOwner()))
      sum += province->GetOccupationValue(worth);
    // The blockade is tested whoever owns the province, so one city can both add its occupation
    // value and lose a point: 2.6 less 1 leaves 1.6, which scores 1.
    if (IsBlockadedBy(id, part))
      sum -= CFixedPoint(1);
  }
  return sum.GetTruncated();
}

// ---- texts

CString CWar::GetWarScoreDesc(CCountryTag const& a, CCountryTag const& b) const
{
  SOrientation const o = Orient(a, b);
  // A complete victory sets the score by itself, so there are no parts to list and the text stays
  // empty.
  if (HasACompleteVictory(o.y, m_Defenders, o.x) || HasACompleteVictory(o.x, m_Attackers, o.y))
    return CString();
  CString text;
  if (o.xLeads && o.yLeads)
    text += GetBattleScoreDesc(o.sign);
  // The sign is negated here because GetWarScore subtracts this part; the two loops must stay in
  // step with the ones there.
  for (CCountryTag const& country : PartOf(o.y, m_Defenders))
    text += GetOccupiedScoreDesc(ControlledBy(country), o.x, m_Attackers, -o.sign, o.xWorth);
  for (CCountryTag const& country : PartOf(o.x, m_Attackers))
    text += GetOccupiedScoreDesc(ControlledBy(country), o.y, m_Defenders, o.sign, o.yWorth);
  return text;
}

CString CWar::GetBattleScoreDesc(int sign) const
{
  CString text;
  if (m_BattleResults.GetSize() >= BATTLE_LINES)
  {
    // The single line shows the clamped whole score, while the separate lines below show each
    // battle's value without the common limit.
    int const score = sign * std::clamp(GetBattleScore(), -MAX_BATTLE_SCORE, MAX_BATTLE_SCORE);
    text += GetRuleText("BATTLES_SCORE");
    if (score > 0)
      text += "+";
    text += CString(score);
    text += "\n";
    return text;
  }
  CString const battleOf = GetRuleText("BATTLE_OF");
  for (int i = 0; i < m_BattleResults.GetSize(); ++i)
  {
    CBattleResult const& result = *m_BattleResults[i];
    CFixedPoint value = GetBattleValue(result);
    // The value is turned twice, for a lost battle and for the viewpoint: a loss of 0.5 seen by
    // the defender is -0.5 times -1, shown as +0.5.
    if (!result.WasWin())
      value = -value;
    value = value * CFixedPoint(sign);
    text += Signed(value) + "%: " + battleOf + " " + result.GetName() + "\n";
  }
  return text;
}

CString CWar::GetOccupiedScoreDesc(CList<int> const& provinces, CCountryTag const& key,
                                   CCountryList const& keySide, int sign, int worth) const
{
  CCountryList const part = PartOf(key, keySide);
  CString text;
  CString blockaded;
  for (int id : provinces)
  {
    CProvince const* province = State().GetProvince(id);
    if (province == nullptr)
      continue;
    // Lines show one decimal and are not truncated, so they can add up to slightly more than the
    // score they explain.
    if (part.Contains(province->GetOwner()))
      text += Signed(province->GetOccupationValue(worth) * CFixedPoint(sign)) + "%: " + province->GetName() + "\n";
    if (IsBlockadedBy(id, part))
    {
      // The text is fetched at the first blockade and kept for the rest of the list.
      if (blockaded.IsEmpty())
        blockaded = GetRuleText("BLOCKADED_PEACE");
      text += Signed(CFixedPoint(-sign)) + "%: " + blockaded + " " + province->GetName() + "\n";
    }
  }
  return text;
}
