// The parts of the country's text form that name rule entries: technology group and levels,
// government, ideas, policies, timed modifiers, preferred unit types, the budget sliders'
// shares, and the historical ideas and units of a definition file. Names the rules do not
// hold are ignored (a save or a mod may name what the data no longer has); the definition
// file's unknown historical ideas and units are logged.
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/distributionsetting.h"
#include "game/country/policy.h"
#include "game/rules/advisor.h"
#include "game/rules/gamelog.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/rules/timedmodifier.h"

namespace
{
// The save keys of the preferred unit types, sub-unit kinds 0 to 6.
int const PREFERRED_UNIT_KEYS[CCountry::PREFERRED_UNIT_TYPES] = {KW_infantry, KW_cavalry,  KW_artillery, KW_big_ship,
                                                                  KW_light_ship, KW_galley, KW_transport};

CString ReadName(CReader& reader)
{
  CString name;
  reader.Read(name);
  return name;
}

// The names of a list, each as the text it is written as.
CArray<CString> ReadNameList(CReader& reader)
{
  CArray<CString> names;
  reader.ReadUniform(names);
  return names;
}
} // namespace

void CCountry::WriteRuleState(CWriter& writer)
{
  // The group pointer is used without a null test, so a country with no group must hold an invalid
  // entry, which is left out of the text. The same holds for the government and the preferred unit
  // types below.
  if (m_pTechnologyGroup->IsValid())
    writer.WriteTokenValue(KW_technology_group, m_pTechnologyGroup->GetKeyword());
  writer.Write(KW_technology, *m_pTechnology);
}

void CCountry::WriteIdeasAndCourt(CWriter& writer)
{
  // Each idea becomes a line with its own token as the key and yes as the value. There is no fixed
  // keyword to switch on, so ReadPolicyOrIdea finds the idea again by the key's text.
  for (CIdea const* idea : m_Ideas)
    if (idea->IsValid())
      writer.WriteTokenValue(idea->GetToken(), KW_yes);
  // The advisors' records come with the provinces' histories.
  for (CAdvisor* advisor : m_Court)
    writer.Write(KW_advisor, advisor->GetID());
}

void CCountry::WriteGovernment(CWriter& writer)
{
  if (m_pGovernment->IsValid())
    writer.WriteTokenValue(KW_government, m_pGovernment->GetToken());
}

void CCountry::WritePolicies(CWriter& writer)
{
  for (CPolicy const* policy : m_Policies)
    writer.Write(policy->GetPolicyDefinition()->GetToken(), policy->GetPosition());
}

void CCountry::WriteTimedModifiers(CWriter& writer)
{
  // All modifiers share one keyword, so the text repeats it once for each modifier, and each
  // repeat that ReadRuleMember reads can append one more to the list.
  for (CTimedModifier* modifier : m_TemporaryModifiers)
    writer.Write(KW_modifier, *modifier);
}

void CCountry::WriteForces(CWriter& writer)
{
  // The index ties each key to its slot in m_PreferredUnitTypes, so the order of
  // PREFERRED_UNIT_KEYS must match the order of that array: slot 2 is written and read as
  // artillery.
  for (int type = 0; type < PREFERRED_UNIT_TYPES; ++type)
    if (m_PreferredUnitTypes[type]->IsValid())
      writer.Write(PREFERRED_UNIT_KEYS[type], m_PreferredUnitTypes[type]->GetKey());
}

// Returns true when the token is one of these members, and then its value has been consumed, known
// name or not. False means that no value was read, so the token can still be offered elsewhere.
bool CCountry::ReadRuleMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_technology_group:
    if (CTechnologyGroup const* group = CTechnologyDataBase::AccessInstance()->GetGroup(ReadName(reader)))
      SetTechnologyGroup(group, false);
    return true;
  case KW_government:
    if (CGovernment const* government = CGovernmentDataBase::AccessInstance()->GetGovernment(ReadName(reader)))
      SetGovernment(government, false);
    return true;
  case KW_technology: reader.Read(*m_pTechnology); return true;
  case KW_modifier:
  {
    // The record is read in full before it is judged, so the reader ends up past it either way.
    // Only a modifier whose definition was found joins the list, which then holds the pointer; any
    // other is deleted here.
    auto* modifier = new CTimedModifier();
    reader.Read(*modifier);
    if (modifier->GetModifier() != nullptr)
      m_TemporaryModifiers.Append(modifier);
    else
      delete modifier;
    return true;
  }
  default: return ReadPreferredUnitType(reader, token);
  }
}

bool CCountry::ReadPreferredUnitType(CReader& reader, int token)
{
  for (int type = 0; type < PREFERRED_UNIT_TYPES; ++type)
    if (PREFERRED_UNIT_KEYS[type] == token)
    {
      if (CSubUnitDefinition const* definition = CSubUnitDataBase::AccessInstance()->GetSubUnit(ReadName(reader)))
        m_PreferredUnitTypes[type] = definition;
      return true;
    }
  return false;
}

// Handles keys that are themselves rule names. Policies are tried first, so a name held by both
// databases is read as a policy. When neither knows the name, false is returned with the value
// still unread.
bool CCountry::ReadPolicyOrIdea(CReader& reader, int)
{
  CToken const& keyToken = reader.GetKey();
  CString const key(keyToken.GetString(), keyToken.GetLength());
  if (CPolicyDefinition const* definition = CPolicyDataBase::AccessInstance()->GetPolicy(key))
  {
    int position = 0;
    reader.Read(position);
    // Only a policy the country already has is moved; if GetPolicy finds none, the position has
    // been read and is dropped.
    if (CPolicy* policy = GetPolicy(definition->GetIndex()))
      policy->SetPosition(position);
    return true;
  }
  if (CIdea const* idea = CIdeaDataBase::AccessInstance()->GetIdea(key))
  {
    reader.SkipToken();  // the value is not examined
    AddIdea(idea, false);
    return true;
  }
  return false;
}

void CCountry::ReadHistoricalIdeas(CReader& reader)
{
  for (CString const& name : ReadNameList(reader))
  {
    CIdea const* idea = CIdeaDataBase::AccessInstance()->GetIdea(name);
    if (idea != nullptr && idea->IsValid())
      m_HistoricalIdeas.Add(idea);
    else
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown idea-type ==>'" << name << "'<== for historical ideas in country file "
                                         << reader.GetFileName() << std::endl;
  }
}

void CCountry::ReadHistoricalUnits(CReader& reader)
{
  for (CString const& name : ReadNameList(reader))
  {
    CSubUnitDefinition const* unit = CSubUnitDataBase::AccessInstance()->GetSubUnit(name);
    if (unit != nullptr && unit->IsValid())
      m_HistoricalUnits.Append(unit);
    else
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown unit-type ==>'" << name << "'<== for historical units in country file "
                                         << reader.GetFileName() << std::endl;
  }
}

void CCountry::ApplyTechnologiesAfterRead()
{
  m_pTechnology->ApplyAllTechnologies();
}

CArray<CFixedPoint> CCountry::GetDistributionShares() const
{
  CArray<CFixedPoint> shares;
  for (CDistributionSetting const* slider : m_Distribution)
    shares.Add(slider->GetValue());
  return shares;
}

void CCountry::SetDistributionShares(CArray<CFixedPoint> const& shares)
{
  // Shares are matched to sliders by position, in the order GetDistributionShares lists them. The
  // shorter list sets the limit: three shares for four sliders set sliders 0 to 2 and pass over
  // the last.
  for (int i = 0; i < shares.GetSize() && i < m_Distribution.GetSize(); ++i)
    m_Distribution[i]->SetValue(shares[i]);
}

CFixedPoint CCountry::GetDistributionForTreasury()
{
  // Slider 0 is the treasury's; a country with no sliders gets zero.
  return m_Distribution.IsEmpty() ? CFixedPoint() : m_Distribution[0]->GetValue();
}
