#include "game/rules/subunitdefinition.h"

#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "game/rules/ruletext.h"
#include "game/rules/technology.h"

std::unique_ptr<CNullSubUnitDefinition> CNullSubUnitDefinition::_pNullSubUnitDefinition;

namespace
{
char const* const TYPE_KEYWORDS[SUBUNIT_TYPE_COUNT] = {"infantry", "cavalry", "artillery", "big_ship",
                                                       "light_ship", "galley", "transport"};
}

CSubUnitDefinition::CSubUnitDefinition(CString const& name, int index)
    : m_Name(name), m_nIndex(index), m_eType(SUBUNIT_INFANTRY),
      m_pGroup(CNullTechnologyGroup::GetNullTechnologyGroup())
{
}

void CSubUnitDefinition::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_type:
  {
    CString word;
    reader.Read(word);
    m_eType = SUBUNIT_INFANTRY;
    for (int type = 0; type < SUBUNIT_TYPE_COUNT; ++type)
      if (word == TYPE_KEYWORDS[type])
        m_eType = static_cast<SubUnitType>(type);
    return;
  }
  case KW_technology_group:
  {
    CString name;
    reader.Read(name);
    if (CTechnologyGroup const* group = CTechnologyDataBase::AccessInstance()->GetGroup(name))
      m_pGroup = group;
    return;
  }
  default:
    reader.SkipToken();
    return;
  }
}

CString CSubUnitDefinition::GetName() const
{
  return GetRuleText(m_Name);
}

CString CSubUnitDefinition::GetTypeName() const
{
  return GetRuleText(GetTypeKeyword(m_eType));
}

char const* CSubUnitDefinition::GetTypeKeyword(SubUnitType type)
{
  return type >= 0 && type < SUBUNIT_TYPE_COUNT ? TYPE_KEYWORDS[type] : "";
}

CNullSubUnitDefinition* CNullSubUnitDefinition::GetNullSubUnitDefinition()
{
  if (!_pNullSubUnitDefinition)
    _pNullSubUnitDefinition = std::make_unique<CNullSubUnitDefinition>();
  return _pNullSubUnitDefinition.get();
}
