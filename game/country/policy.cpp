/*
 * Reads the policy definitions and computes the values of a country's sliders from them. The
 * database fills its table from the file and then offers the names as condition keys, which its
 * destructor withdraws. A slider keeps a pointer to its definition and rebuilds its values from it
 * whenever its position is set.
 */
#include "game/country/policy.h"

#include <algorithm>

#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "game/rules/ruletext.h"
#include "game/script/rulelookuptriggers.h"

CPolicyDefinition::CPolicyDefinition(CString const& name, int index)
    : m_nToken(CLexer::AddDynamicToken(name)), m_nIndex(index), m_Name(name)
{
}

CPolicyDefinition::~CPolicyDefinition() = default;

void CPolicyDefinition::ReadMember(CReader& reader, int token)
{
  // Any key other than the two side blocks goes to the general modifier. A side key without a
  // block leaves that side's modifier unchanged.
  if (token != KW_left_specific && token != KW_right_specific)
  {
    m_General.ReadMember(reader, token);
    return;
  }
  if (!IsBlockStatement(reader))
    return;
  reader.Read(token == KW_left_specific ? m_Left : m_Right);
}

CString CPolicyDefinition::GetName() const
{
  return GetRuleText(m_Name);
}

CString CPolicyDefinition::GetLeftName() const
{
  return GetRuleText(m_Name + "_left");
}

CString CPolicyDefinition::GetRightName() const
{
  return GetRuleText(m_Name + "_right");
}

CNullPolicy* CNullPolicy::_pNullPolicy = nullptr;

// Index 0 is also the index of the first real policy, so IsValid, not the index, tells the two
// apart.
CNullPolicy::CNullPolicy() : CPolicyDefinition("nopolicy", 0) {}

CNullPolicy* CNullPolicy::GetNullPolicy()
{
  if (_pNullPolicy == nullptr)
  {
    static CNullPolicy s_Policy;
    _pNullPolicy = &s_Policy;
  }
  return _pNullPolicy;
}

void CPolicyDataBase::InitFromFile(CReader* reader)
{
  // Emptied first, so that reading again replaces the definitions instead of adding to them.
  m_Table.DeleteEntries();
  ReadRuleEntries(*reader, m_Table, [](CString const& name, int index) { return new CPolicyDefinition(name, index); });
  for (CPolicyDefinition const* policy : m_Table.GetArray())
    LogRuleEntry("Policy #", policy->GetIndex(), policy->GetTag(), policy->GetName());
  // Policy names serve as condition keys from now on.
  InstallRuleNameLookup(CTrigger::LOOKUP_POLICY);
}

CPolicyDataBase::~CPolicyDataBase()
{
  RemoveRuleNameLookup(CTrigger::LOOKUP_POLICY);
}

CPolicy::CPolicy(CPolicyDefinition const* definition, int position)
    : m_pDefinition(definition != nullptr ? definition : CNullPolicy::GetNullPolicy()), m_nPosition(0)
{
  // The values are computed here; until this call the slider has a position but no values from its
  // definition.
  SetPosition(position);
}

void CPolicy::SetPosition(int position)
{
  // Position -7 becomes -5: the general values times -5 plus the left values times 5. Position 3
  // gives general times 3 plus right times 3. AssignScaled overwrites the old values, so it must
  // come before the side's values are added.
  m_nPosition = std::clamp(position, MIN_POSITION, MAX_POSITION);
  // Values only: the slider keeps its own sources and icon. Built in place, as the country's
  // modifier sets every slider again each month.
  AssignScaled(m_pDefinition->GetGeneral(), CFixedPoint(m_nPosition));
  if (m_nPosition != 0)
  {
    bool const left = m_nPosition < 0;
    AddScaledValues(left ? m_pDefinition->GetLeftSpecific() : m_pDefinition->GetRightSpecific(),
                    CFixedPoint(left ? -m_nPosition : m_nPosition));
  }
}

CString CPolicy::GetName() const
{
  return m_pDefinition->GetName();
}
