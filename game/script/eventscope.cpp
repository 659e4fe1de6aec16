/*
 * Finds the country an outermost scope stands for, and writes and reads a scope as keys in which
 * unset countries and provinces are left out. A key absent from the block leaves its field as it
 * was before reading.
 */
#include "game/script/eventscope.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/countrydatabase.h"
#include "game/script/scriptworld.h"

CEventScope::CEventScope() : m_pParent(this)
{
  ResetRandom();
}

CCountryTag CEventScope::GetParentTargetCountry() const
{
  CEventScope const& outermost = *m_pParent;
  if (outermost.m_Country.IsCountry())
    return outermost.m_Country;
  // A province scope carries no country of its own, so the owner answers for it.
  if (outermost.m_nProvince != 0)
    return CScriptWorld::GetOwner(outermost.m_nProvince);
  return outermost.m_Country;
}

void CEventScope::WriteMembers(CWriter& writer)
{
  if (m_Country.IsCountry())
    writer.Write(KW_country, m_Country.GetString());
  if (m_nProvince != 0)
    writer.Write(KW_province, m_nProvince);
  if (m_FromCountry.IsCountry())
    writer.Write(KW_from_country, m_FromCountry.GetString());
  if (m_nFromProvince != 0)
    writer.Write(KW_from_province, m_nFromProvince);
  // Written even at the default, so a scope with nothing else set still gives one key: seed=41.
  writer.Write(KW_seed, m_nSeed);
}

void CEventScope::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_country:
    m_Country = CCountryDataBase::AccessInstance()->GetTag(reader.GetValue().GetString());
    break;
  case KW_province:
    reader.Read(m_nProvince);
    break;
  case KW_from_country:
    m_FromCountry = CCountryDataBase::AccessInstance()->GetTag(reader.GetValue().GetString());
    break;
  case KW_from_province:
    reader.Read(m_nFromProvince);
    break;
  case KW_seed:
    reader.Read(m_nSeed);
    break;
  default:
    reader.SkipToken();
    break;
  }
}
