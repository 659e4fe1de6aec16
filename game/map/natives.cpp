/*
 * Turns the native definitions into types and hands them to the province templates of the current
 * map. InitFromFile points every template at the null type, drops the old types, reads each block
 * through CNativeType::ReadMember and only then assigns the types by their province lists. The map
 * has to be in place beforehand: without one the types are still read, but no template receives
 * them.
 */
#include "game/map/natives.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/map/graphicalculture.h"
#include "game/map/map.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/terrain.h"

std::unique_ptr<CNullNativeType> CNullNativeType::_pNullNativeType;
CNativeTypeDataBase* CNativeTypeDataBase::_pInstance = nullptr;

// Unit and graphics start at null objects, which stay unless ReadMember finds the named ones.
CNativeType::CNativeType(CString const& name, int index)
    : m_nToken(CLexer::AddDynamicToken(name)),
      m_Name(name),
      m_DisplayName(
          CCreateText(__FILE__, __LINE__)(name).GetString(CSettings::AccessInstance()->GetTextFormatCondition())),
      m_nIndex(index),
      m_pGraphics(CNullGraphicalCultureType::GetNullGraphicalCultureType()),
      m_pUnit(CNullSubUnitDefinition::GetNullSubUnitDefinition())
{
}

void CNativeType::ReadMember(CReader& reader, int token)
{
  CString text;
  switch (token)
  {
  case KW_provinces:
  {
    CArray<int> ids;
    ReadAtoiBlock(reader, ids);
    for (int id : ids)
      m_Provinces.Append(id);
    break;
  }
  case KW_unit:
    reader.Read(text);
    if (CSubUnitDefinition* unit = CSubUnitDataBase::AccessInstance()->GetSubUnit(text))
      m_pUnit = unit;
    break;
  case KW_graphics:
    reader.Read(text);
    if (CGraphicalCultureType* graphics = CGraphicalCultureTypeDataBase::AccessInstance()->GetCultureType(text))
      m_pGraphics = graphics;
    break;
  default: reader.SkipToken(); break;
  }
}

CNullNativeType::CNullNativeType() : CNativeType("noNativeType", 0) {}

CNullNativeType* CNullNativeType::GetNullNativeType()
{
  // A plain new, since make_unique could not reach the private constructor.
  if (!_pNullNativeType)
    _pNullNativeType.reset(new CNullNativeType());
  return _pNullNativeType.get();
}

CNativeTypeDataBase* CNativeTypeDataBase::AccessInstance()
{
  if (_pInstance == nullptr)
    _pInstance = new CNativeTypeDataBase();
  return _pInstance;
}

void CNativeTypeDataBase::UninitialiseInstance()
{
  // Frees the types read from the file with it, so pointers from GetNativeType end here. The null
  // type survives in its own static pointer, and the next AccessInstance starts an empty database.
  delete _pInstance;
  _pInstance = nullptr;
}

CNativeTypeDataBase::~CNativeTypeDataBase() = default;

void CNativeTypeDataBase::InitFromFile(CReader* reader)
{
  CMap const* map = CMap::_pMap;
  int const provinces = map != nullptr ? map->GetMaxNumberOfProvinces() : 0;
  CNullNativeType* null = CNullNativeType::GetNullNativeType();
  // The templates must never keep a type of an earlier reading, which is freed below.
  for (int id = 0; id < provinces; ++id)
    map->GetProvinceTemplate(id)->SetNativeType(null);
  // m_Types only borrows the pointers m_Owned holds, so the two are emptied together.
  m_Types.RemoveAll();
  m_Owned.clear();
  m_Types.Add(null);

  ReadDefinitionBlocks(*reader, [this, reader](CString const& name) {
    // The size before the Add is the new type's index: with the null type at 0, the first block
    // gets 1.
    m_Owned.push_back(std::make_unique<CNativeType>(name, m_Types.GetSize()));
    CNativeType* type = m_Owned.back().get();
    m_Types.Add(type);
    type->Read(*reader);
  });

  // Runs in index order, so a province listed by types 1 and 2 ends with type 2.
  for (CNativeType* type : m_Types)
    for (auto it = type->GetProvinces().GetHead(); it.IsValid(); ++it)
      if (*it >= 0 && *it < provinces)
        map->GetProvinceTemplate(*it)->SetNativeType(type);
  for (int i = 0; i < m_Types.GetSize(); ++i)
    Log(__FILE__, __LINE__, LOG_SETUP) << "NativeType #" << i << " tag = " << m_Types[i]->GetName()
                                       << " name = " << m_Types[i]->GetDisplayName()
                                       << " provinces = " << m_Types[i]->GetProvinces().GetSize() << std::endl;
}

CNativeType* CNativeTypeDataBase::GetNativeType(int index) const
{
  return index >= 0 && index < m_Types.GetSize() ? m_Types[index] : nullptr;
}
