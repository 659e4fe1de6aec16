/*
 * Builds the list of graphical cultures from a reader and finds entries by name or by index.
 * InitFromFile puts each entry into both a hash table and an array, and the lookups return
 * pointers that stay valid only until UninitialiseInstance. The database holds nothing, not even
 * the null entry, until InitFromFile has run.
 */
#include "game/map/graphicalculture.h"

#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"

CGraphicalCultureTypeDataBase* CGraphicalCultureTypeDataBase::_pInstance = nullptr;

CGraphicalCultureType::CGraphicalCultureType(CString const& name, int index)
    : m_nToken(CLexer::AddDynamicToken(name)), m_Name(name), m_nIndex(index)
{
}

CString CGraphicalCultureType::GetName() const
{
  return CCreateText(__FILE__, __LINE__)(m_Name).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CNullGraphicalCultureType::CNullGraphicalCultureType() : CGraphicalCultureType("noCultureType", 0) {}

CNullGraphicalCultureType* CNullGraphicalCultureType::GetNullGraphicalCultureType()
{
  static CNullGraphicalCultureType* s_pNull = new CNullGraphicalCultureType();
  return s_pNull;
}

CGraphicalCultureTypeDataBase* CGraphicalCultureTypeDataBase::AccessInstance()
{
  if (_pInstance == nullptr)
    _pInstance = new CGraphicalCultureTypeDataBase();
  return _pInstance;
}

void CGraphicalCultureTypeDataBase::UninitialiseInstance()
{
  delete _pInstance;
  // Cleared so that the next AccessInstance makes a new, empty database instead of returning the
  // deleted one.
  _pInstance = nullptr;
}

CGraphicalCultureTypeDataBase::~CGraphicalCultureTypeDataBase()
{
  m_ByName.RemoveAll();
  // The null entry is shared and outlives the database, so IsValid keeps it from being deleted
  // here.
  for (int i = 0; i < m_Entries.GetSize(); ++i)
    if (m_Entries[i]->IsValid())
      delete m_Entries[i];
}

void CGraphicalCultureTypeDataBase::InitFromFile(CReader* reader)
{
  CGraphicalCultureType* null = CNullGraphicalCultureType::GetNullGraphicalCultureType();
  m_ByName.Add(null);
  m_Entries.Add(null);
  while (!reader->IsAtFileEnd())
  {
    // A zero token also ends the list.
    if (reader->ReadToken() == 0)
      break;
    // The size before adding is the new index: with only the null entry stored, the first name
    // gets 1.
    CGraphicalCultureType* type = new CGraphicalCultureType(reader->GetLast()->GetString(), m_Entries.GetSize());
    m_ByName.Add(type);
    m_Entries.Add(type);
  }
  delete reader;
}

CGraphicalCultureType* CGraphicalCultureTypeDataBase::GetCultureType(CString const& name) const
{
  return m_ByName.Find(name);
}

CGraphicalCultureType* CGraphicalCultureTypeDataBase::GetCultureType(int index) const
{
  return index >= 0 && index < m_Entries.GetSize() ? m_Entries[index] : nullptr;
}
