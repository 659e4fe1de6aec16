/*
 * Loads named modifiers and binds the fixed roles to them by name, so later role queries are plain
 * array reads. Each load renews the serial that copies are checked against.
 */
#include "game/rules/staticmodifier.h"

#include "game/rules/ruletext.h"

namespace
{
// Made from the same list as the enum, so a role's number is its name's index here.
char const* const ROLE_NAMES[] = {
#define STATIC_MODIFIER_ROLE_NAME(name) #name,
    STATIC_MODIFIER_ROLES(STATIC_MODIFIER_ROLE_NAME)
#undef STATIC_MODIFIER_ROLE_NAME
};
}

CString CStaticModifier::GetName() const
{
  return GetRuleText(m_Name);
}

CString CStaticModifier::GetHistoricalExplanationText() const
{
  return GetRuleText(CString("desc_") + m_Name);
}

CStaticModifierDataBase::CStaticModifierDataBase() : m_nSerial(++_nLastSerial)
{
  for (CStaticModifier*& role : m_Roles)
    role = nullptr;
}

void CStaticModifierDataBase::InitFromFile(CReader* reader)
{
  m_nSerial = ++_nLastSerial;
  ReadRuleEntries(*reader, m_Table, [](CString const& name, int) { return new CStaticModifier(name); });
  LogRuleEntriesByPosition("StaticModifier #", m_Table);
  // Rebinding all roles picks up entries that a later file redefines.
  for (int role = 0; role < SM_ROLE_COUNT; ++role)
    m_Roles[role] = GetStaticModifier(ROLE_NAMES[role]);
}

CStaticModifier* CStaticModifierDataBase::GetRole(EStaticModifierRole role) const
{
  return role >= 0 && role < SM_ROLE_COUNT ? m_Roles[role] : nullptr;
}

char const* CStaticModifierDataBase::GetRoleName(EStaticModifierRole role)
{
  return role >= 0 && role < SM_ROLE_COUNT ? ROLE_NAMES[role] : "";
}
