/*
 * Fills the advisor type table from a reader and gives each type its localised texts. A type's
 * constructor registers its name as a dynamic keyword, and once the table is full the loader
 * installs the name lookup that the database's destructor takes out again.
 */
#include "game/rules/advisortype.h"

#include <memory>

#include "engine/foundation/lexer.h"
#include "game/rules/ruletext.h"
#include "game/script/rulelookuptriggers.h"

CAdvisorType::CAdvisorType(CString const& name, int index)
    : m_nKeyword(CLexer::AddDynamicToken(name)), m_Name(name), m_nIndex(index)
{
}

CString CAdvisorType::GetName() const
{
  return GetRuleText(m_Name);
}

CString CAdvisorType::GetDesc() const
{
  return GetRuleText(m_Name + "_desc");
}

CNullAdvisorType::CNullAdvisorType() : CAdvisorType("noAdvisorType", 0) {}

CNullAdvisorType* CNullAdvisorType::GetNullAdvisorType()
{
  // A plain new is needed because the constructor is private and std::make_unique could not call
  // it.
  static std::unique_ptr<CNullAdvisorType> const null(new CNullAdvisorType());
  return null.get();
}

void CAdvisorTypeDataBase::InitFromFile(CReader* reader)
{
  // Read once at start-up; a second reading starts afresh like every other table, so that the
  // indices stay those of the file.
  m_Table.DeleteEntries();
  // Must come before the file's entries, so that those start at index 1.
  m_Table.AddNull(CNullAdvisorType::GetNullAdvisorType());
  ReadRuleEntries(*reader, m_Table, [](CString const& name, int index) { return new CAdvisorType(name, index); });
  LogRuleEntriesByPosition("AdvisorType #", m_Table);
  InstallRuleNameLookup(CTrigger::LOOKUP_ADVISOR_TYPE);
}

CAdvisorTypeDataBase::~CAdvisorTypeDataBase()
{
  RemoveRuleNameLookup(CTrigger::LOOKUP_ADVISOR_TYPE);
}
