/*
 * Builds, saves and reads rulers, and turns a ruler's three skills into one modifier.
 * CalculateModifier takes the skill modifiers through a cache tied to the static modifier
 * database's serial, while the description getters look the modifier up by name on every call. New
 * rulers draw their id from a class-wide counter, and reading a save passes that same counter on,
 * so new and saved rulers share one numbering. The null ruler is a single object made on first
 * use.
 */
#include "game/country/monarch.h"

#include <cstdint>

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/countrytext.h"
#include "game/country/leader.h"
#include "game/country/staticmodifierlookup.h"
#include "game/rules/staticmodifier.h"

int CMonarch::_nHistoricalMonarchIndex = 1;
CNullMonarch* CNullMonarch::_pNullMonarch = nullptr;

namespace
{
constexpr EDebugRandom RANDOM_MONARCH_STAT = EDebugRandom(37);

// The static modifier of the name times the skill; false when the data lacks it.
bool ScaledStaticModifier(char const* name, int skill, CModifier& result)
{
  // Works on a copy, because the database entry is shared and must keep its unscaled values.
  CModifier const* source = FindStaticModifier(name);
  if (source == nullptr)
    return false;
  result = *source;
  result *= CFixedPoint(skill);
  return true;
}

// The three skills' sets, looked up again only when the static modifiers were read again
// (every monarch's modifier is rebuilt every month).
struct SSkillSets
{
  uint64_t serial = 0;  // no database has it
  CModifier const* adm = nullptr;
  CModifier const* dip = nullptr;
  CModifier const* mil = nullptr;
};

// The cached pointers belong to the database, so they are good for one serial only. The starting
// serial of 0 forces a lookup on the first call.
SSkillSets const& SkillSets()
{
  static SSkillSets s_Sets;
  uint64_t const serial = CStaticModifierDataBase::AccessInstance()->GetSerial();
  if (s_Sets.serial != serial)
    s_Sets = SSkillSets{serial, FindStaticModifier("monarch_adm"), FindStaticModifier("monarch_dip"),
                        FindStaticModifier("monarch_mil")};
  return s_Sets;
}

CString SkillDescription(char const* name, int skill)
{
  CModifier scaled;
  return ScaledStaticModifier(name, skill, scaled) ? scaled.GetFullDescription() : CString();
}
} // namespace

CString CMonarchModifier::GetName() const
{
  return GetLocalisedText("CURRENT_MONARCH");
}

CMonarch::CMonarch()
    : m_nDIP(DEFAULT_SKILL), m_nMIL(DEFAULT_SKILL), m_nADM(DEFAULT_SKILL), m_bRegent(false), m_bFemale(false),
      m_pLeader(nullptr)
{
}

CMonarch::~CMonarch()
{
  delete m_pLeader;
}

// With ADM 5, DIP 3 and MIL 4 the result is five times the first set plus three times the second
// plus four times the third. Clearing first keeps repeated calls from piling up.
void CMonarch::CalculateModifier(CMonarchModifier& modifier) const
{
  modifier.Clear();
  struct SPart
  {
    CModifier const* source;
    int skill;
  };
  SSkillSets const& sets = SkillSets();
  // Each skill's set scaled and added in place (the sums wrap, as adding scaled copies would);
  // nothing is listed: the ruler's modifier shows as one source.
  for (SPart const part : {SPart{sets.adm, m_nADM}, SPart{sets.dip, m_nDIP}, SPart{sets.mil, m_nMIL}})
    if (part.source != nullptr)
      modifier.AddScaledValues(*part.source, CFixedPoint(part.skill));
}

CString CMonarch::GetAdmDescription() const { return SkillDescription("monarch_adm", m_nADM); }
CString CMonarch::GetDipDescription() const { return SkillDescription("monarch_dip", m_nDIP); }
CString CMonarch::GetMilDescription() const { return SkillDescription("monarch_mil", m_nMIL); }

int CMonarch::GetRandomStat(int bonus)
{
  // A non-negative draw gives 3 to 8 before the bonus, so 9 needs a positive bonus. Draw 17 with
  // bonus 2: 17 % 6 = 5, then 5 + 3 + 2 = 10, held to 9. Draw 12 with bonus -1: 0 + 3 - 1 = 2,
  // raised to 3.
  int const stat = CRandom::GetInteger(RANDOM_MONARCH_STAT) % 6 + 3 + bonus;
  if (stat <= 2)
    return 3;
  if (stat >= 10)
    return 9;
  return stat;
}

void CMonarch::GenerateStats(CString const& name, int bonus)
{
  m_Name = name;
  // The order of the three draws decides which skill gets which number of the random sequence;
  // swapping lines changes every ruler generated.
  m_nDIP = GetRandomStat(bonus);
  m_nADM = GetRandomStat(bonus);
  m_nMIL = GetRandomStat(bonus);
}

void CMonarch::SetHistoricalID()
{
  CID const id(ID_TYPE, static_cast<uint32_t>(_nHistoricalMonarchIndex));
  if (_nHistoricalMonarchIndex < INT32_MAX)  // a saved id may have raised it to the top
    ++_nHistoricalMonarchIndex;
  Create(id, "");
}

void CMonarch::WriteMembers(CWriter& writer)
{
  writer.Write(KW_name, m_Name);
  writer.Write(KW_DIP, m_nDIP);
  writer.Write(KW_ADM, m_nADM);
  writer.Write(KW_MIL, m_nMIL);
  // The flags are written only when set; a ruler read without them keeps the constructor's false.
  if (m_bFemale)
    writer.WriteTokenValue(KW_female, KW_yes);
  if (m_bRegent)
    writer.WriteTokenValue(KW_regent, KW_yes);
  CReferenceObject::WriteMembers(writer);
  if (m_pLeader != nullptr)
    writer.Write(KW_leader, *m_pLeader);
}

void CMonarch::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name: reader.Read(m_Name); break;
  case KW_DIP: reader.Read(m_nDIP); break;
  case KW_MIL: reader.Read(m_nMIL); break;
  case KW_ADM: reader.Read(m_nADM); break;
  case KW_regent: m_bRegent = reader.GetValue().Match(KW_yes); break;
  case KW_female: m_bFemale = reader.GetValue().Match(KW_yes); break;
  case KW_leader:
  {
    // A repeated leader key replaces the earlier general, which is owned here and would otherwise
    // leak.
    delete m_pLeader;
    m_pLeader = new CLeader();
    reader.Read(*m_pLeader);
    // A general saved without an id is registered now under a new one.
    if (!m_pLeader->IsCreated())
      m_pLeader->SetHistoricalID();
    break;
  }
  default: ReadMemberCountingIds(reader, token, ID_TYPE, _nHistoricalMonarchIndex); break;
  }
}

CNullMonarch::CNullMonarch()
{
  SetName("No Ruler");
}

CNullMonarch* CNullMonarch::GetNullMonarch()
{
  // The object is shared by all countries without a ruler, so a change made through this pointer
  // shows in all of them.
  if (_pNullMonarch == nullptr)
    _pNullMonarch = new CNullMonarch();
  return _pNullMonarch;
}
