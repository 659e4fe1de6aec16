/*
 * Rolls a commander's skills, prices new recruits, and saves and loads a leader's block. The type
 * steers the roll and the tooltip, so it has to be set before GenerateRandomStats runs. Fresh ids
 * come from one class-wide counter, which SetHistoricalID advances and ReadMember also hands to
 * the id reader. One shared object stands for having no leader and is made on first request.
 */
#include "game/country/leader.h"

#include <cstdint>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/datefield.h"
#include "game/rules/gamelog.h"

int CLeader::_nHistoricalLeaderIndex = 1;
CNullLeader* CNullLeader::_pNullLeader = nullptr;

namespace
{
constexpr EDebugRandom RANDOM_LEADER_STATS = EDebugRandom(21);

struct SLeaderTypeNames
{
  char const* keyword;
  char const* nameKey;
  int token;
};
// Indexed by LeaderType, so the rows must keep the order of the enum: the conquistador is row 2
// because LEADER_CONQUISTADOR is 2. Saves are written and matched by the token, not the keyword.
SLeaderTypeNames const s_Types[LEADER_TYPE_COUNT] = {{"general", "GENERAL", KW_general},
                                                    {"admiral", "ADMIRAL", KW_admiral},
                                                    {"conquistador", "CONQUISTADOR", KW_conquistador},
                                                    {"explorer", "EXPLORER", KW_explorer}};

bool IsLeaderType(int type) { return type >= 0 && type < LEADER_TYPE_COUNT; }

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

CFixedPoint Clamp(CFixedPoint value, CFixedPoint low, CFixedPoint high)
{
  return value < low ? low : (value > high ? high : value);
}
} // namespace

CLeader::CLeader()
    : m_nActivation(CQRVDate().GetCount()), m_eType(LEADER_GENERAL), m_nSiege(0), m_nShock(0), m_nFire(0),
      m_nManuever(0), m_pUnit(nullptr), m_nDeathDate(CQRVDate::EndOfTime().GetCount())
{
}

void CLeader::SetUnit(CUnit* unit)
{
  // The old unit is detached while m_pUnit still names it. Passing null just frees the leader; the
  // new unit's own link to this leader is not set here.
  if (m_pUnit != nullptr)
    CCountry::DetachLeaderFromUnit(m_pUnit);
  m_pUnit = unit;
}

void CLeader::CopyStats(CLeader const* other)
{
  m_Name = other->m_Name;
  m_nShock = other->m_nShock;
  m_nFire = other->m_nFire;
  m_nManuever = other->m_nManuever;
  m_nSiege = other->m_nSiege;
  m_eType = other->m_eType;
}

void CLeader::GenerateRandomStats(CCountryTag country, CFixedPoint strength)
{
  m_nSiege = m_nManuever = m_nFire = m_nShock = 0;
  // A strength of 45 gives 4 + 1 = 5 sure points. The loop then draws against 45, 35, 25, 15 and 5
  // for one more each, and the even chance after it can add another: 5 to 11 points before luck.
  int points = strength.GetTruncated() / 10 + 1;
  while (strength > CFixedPoint(1))
  {
    if (CRandom::GetInteger(RANDOM_LEADER_STATS) % 100 < strength.GetTruncated())
      ++points;
    strength -= CFixedPoint(10);
  }
  if (CRandom::GetInteger(RANDOM_LEADER_STATS) % 100 < 50)
    ++points;
  CCountry* record = country.GetCountry();
  if (record->IsLucky())
    points += 2;

  for (int point = 0; point < points; ++point)
  {
    // 0 aims at siege, 1 to 3 at shock, 4 to 6 at fire, 7 to 9 at manuever. Siege takes one point
    // at most, so a second 0 goes to shock. The tests against 5 let a skill reach 6.
    int const d = CRandom::GetInteger(RANDOM_LEADER_STATS) % 10;
    // A full skill passes the point on to the next one; a full manoeuvre loses it.
    if (d == 0 && m_nSiege == 0)
      m_nSiege = 1;
    else if (d <= 3 && m_nShock <= 5)
      ++m_nShock;
    else if (d <= 6 && m_nFire <= 5)
      ++m_nFire;
    else if (m_nManuever <= 5)
      ++m_nManuever;
  }

  CModifier const& modifier = record->GetGlobalModifier();
  // Each bonus is cut to a whole number before it is added, so 0.9 adds nothing. The sums may
  // leave the range 0..6 until the clamps at the end.
  m_nFire += modifier.GetValue(MT_leader_fire).GetTruncated();
  m_nSiege += modifier.GetValue(MT_leader_siege).GetTruncated();
  m_nShock += modifier.GetValue(MT_leader_shock).GetTruncated();
  if (IsNavy())
  {
    // Cleared after the siege bonus was added, so a naval leader ends with siege 0 whatever the
    // modifier.
    m_nSiege = 0;
    m_nManuever += modifier.GetValue(MT_leader_naval_manuever).GetTruncated();
  }
  m_nManuever = Clamp(m_nManuever, 0, MAXIMUM_SKILL);
  m_nFire = Clamp(m_nFire, 0, MAXIMUM_SKILL);
  m_nShock = Clamp(m_nShock, 0, MAXIMUM_SKILL);
  m_nSiege = Clamp(m_nSiege, 0, MAXIMUM_SKILL);
}

CFixedPoint CLeader::GetRecruitPrice(LeaderType type, CCountryTag country)
{
  CCountry* record = country.GetCountry();
  // Taxes of 30.7 count as 30; with inflation 10 and two leaders of the type the price is 30 x 1.1
  // x 1.2, about 39.6.
  CFixedPoint const base = Clamp(CFixedPoint(record->GetDirectTaxes().GetTruncated()), CFixedPoint(5), CFixedPoint(50));
  CFixedPoint price = base * (CFixedPoint(1) + CFixedPoint(0.01f) * record->GetInflation());
  price = price * (CFixedPoint(1) + CFixedPoint(0.1f) * CFixedPoint(record->GetNumOfLeaders(type)));
  return price;
}

CFixedPoint CLeader::GetEvaluationScore() const
{
  // Fire 3, siege 1, shock 2 and manuever 4 score 6 + 4 + 4 + 4 = 18; all four at 6 score 54.
  return CFixedPoint(2 * m_nFire + 4 * m_nSiege + 2 * m_nShock + m_nManuever);
}

SLeaderTooltip CLeader::GetTooltip() const
{
  auto line = [](char const* key, int value) { return GetLocalisedText(key) + ": " + CString(value) + "\n"; };
  SLeaderTooltip tooltip;
  tooltip.m_Instant = line("FIRE", m_nFire) + line("SHOCK", m_nShock);
  if (m_eType == LEADER_GENERAL || m_eType == LEADER_CONQUISTADOR)
    tooltip.m_Instant += line("SIEGE", m_nSiege);
  tooltip.m_Instant += line("MANUEVER", m_nManuever);
  return tooltip;
}

CString CLeader::GetTypeName() const
{
  return IsLeaderType(m_eType) ? GetLocalisedText(s_Types[m_eType].nameKey) : CString();
}

char const* CLeader::GetTypeKeyword(int type)
{
  return IsLeaderType(type) ? s_Types[type].keyword : nullptr;
}

void CLeader::SetHistoricalID()
{
  Create(CID(ID_TYPE, static_cast<uint32_t>(_nHistoricalLeaderIndex)), "");
  if (_nHistoricalLeaderIndex < INT32_MAX)  // a saved id may have raised it to the top
    ++_nHistoricalLeaderIndex;
}

void CLeader::WriteMembers(CWriter& writer)
{
  writer.Write(KW_name, m_Name);
  if (IsLeaderType(m_eType))
    writer.WriteTokenValue(KW_type, s_Types[m_eType].token);
  writer.Write(KW_manuever, m_nManuever);
  writer.Write(KW_fire, m_nFire);
  writer.Write(KW_shock, m_nShock);
  writer.Write(KW_siege, m_nSiege);
  // A date that counts as not set is left out of the save; on reading, the leader then keeps the
  // default its constructor gave it.
  if (GetActivation().GetYear() > 1)
    WriteDate(writer, KW_activation, GetActivation());
  if (GetDeathDate().GetYear() != 9999)
    WriteDate(writer, KW_death_date, GetDeathDate());
  if (!GetID().IsNull())
    CReferenceObject::WriteMembers(writer);
}

void CLeader::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name: reader.Read(m_Name); break;
  case KW_type:
  {
    CToken const& value = reader.GetValue();
    for (int type = 0; type < LEADER_TYPE_COUNT; ++type)
      if (value.Match(s_Types[type].token))
      {
        m_eType = static_cast<LeaderType>(type);
        return;
      }
    // Reached when no token matched: the type stays as it was, which is general for a newly built
    // leader, and reading goes on.
    Log(__FILE__, __LINE__, LOG_ERROR) << "unknown leader-type '" << value.GetString() << "' in file " << reader.GetFileName()
                                       << std::endl;
    break;
  }
  case KW_rank: break;
  case KW_siege: reader.Read(m_nSiege); break;
  case KW_fire: reader.Read(m_nFire); break;
  case KW_shock: reader.Read(m_nShock); break;
  case KW_manuever: reader.Read(m_nManuever); break;
  case KW_activation: ReadDateCount(reader, m_nActivation); break;
  case KW_death_date: ReadDateCount(reader, m_nDeathDate); break;
  default: ReadMemberCountingIds(reader, token, ID_TYPE, _nHistoricalLeaderIndex); break;
  }
}

CNullLeader* CNullLeader::GetNullLeader()
{
  if (_pNullLeader == nullptr)
  {
    _pNullLeader = new CNullLeader();
    _pNullLeader->SetName(GetLocalisedText("NO_LEADER"));
  }
  return _pNullLeader;
}
