/*
 * Builds the technology tables and groups and fills each table with levels. InitFromFile reads the
 * main file, makes the tables and groups and queues the level files the tables name; ReadTables
 * then opens that queue. Each level block becomes a CTechnology, which stores its values and
 * permissions, flags the buildings and governments it allows and loads the unit types it enables.
 * Buildings and governments must be loaded before any level is made, because a level sizes its
 * flag arrays from them. The database owns tables and groups except the shared null group.
 */
#include "game/rules/technology.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "game/rules/building.h"
#include "game/rules/gamelog.h"
#include "game/rules/government.h"
#include "game/rules/modifier.h"
#include "game/rules/ruledatabases.h"
#include "game/rules/ruletext.h"
#include "game/rules/subunitdefinition.h"
#include "game/script/trigger.h"
#include "game/script/rulelookuptriggers.h"

CNullTechnologyGroup* CNullTechnologyGroup::_pNullTechnologyGroup = nullptr;

namespace
{
// Pairs a file keyword with the array slot its value goes to.
struct SKeyedValue
{
  int keyword;
  int index;
};

// Keywords and slots come from one list, so a value added there is read without a change to
// ReadMember.
SKeyedValue const VALUE_KEYWORDS[] = {
#define TECHNOLOGY_VALUE_KEY(name, keyword, getter) {KW_##keyword, CTechnology::VALUE_##name},
    TECHNOLOGY_VALUES(TECHNOLOGY_VALUE_KEY)
#undef TECHNOLOGY_VALUE_KEY
};

SKeyedValue const PERMISSION_KEYWORDS[] = {
#define TECHNOLOGY_PERMISSION_KEY(name, keyword, getter) {KW_##keyword, CTechnology::PERMISSION_##name},
    TECHNOLOGY_PERMISSIONS(TECHNOLOGY_PERMISSION_KEY)
#undef TECHNOLOGY_PERMISSION_KEY
};

bool IsYes(CReader& reader)
{
  return reader.GetValue().Match(KW_yes);
}

// A file named by the data, joined to a folder of the common folder: refused (with a line
// naming the file being read) when it would leave that folder.
bool IsAcceptedDataFile(CReader& reader, CString const& path)
{
  // A leading slash or backslash, or a colon anywhere as in "C:x", is refused before the
  // confinement test is asked.
  bool const absolute = !path.IsEmpty() && (path[0] == '/' || path[0] == '\\' || path.Find(':') >= 0);
  if (!absolute && CDirectorySettings::IsConfinedPath(path))
    return true;
  Log(__FILE__, __LINE__, LOG_ERROR) << "refused file name '" << path << "' in file " << reader.GetFileName()
                                     << ": it leaves the common folder" << std::endl;
  return false;
}

// An index outside the array means not allowed. This covers negative indexes and entries added
// after the level sized its arrays.
bool FlagAt(CArray<uint8_t> const& flags, int index)
{
  return index >= 0 && index < flags.GetSize() && flags[index] != 0;
}
}

CTechnology::CTechnology(int id) : m_nId(id), m_nAverageYear(1), m_nAllowedIdeas(0), m_nSpriteLevel(1)
{
  for (bool& permission : m_Permissions)
    permission = false;
  // A database that does not exist counts as 0 entries; the array then stays empty and FlagAt
  // answers false.
  int buildings = CBuildingDataBase::HasInstance() ? CBuildingDataBase::AccessInstance()->GetBuildings().GetSize() : 0;
  int governments =
      CGovernmentDataBase::HasInstance() ? CGovernmentDataBase::AccessInstance()->GetGovernments().GetSize() : 0;
  for (int i = 0; i < buildings; ++i)
    m_Buildings.Add(0);
  for (int i = 0; i < governments; ++i)
    m_Governments.Add(0);
}

CTechnology::~CTechnology() = default;

void CTechnology::ReadMember(CReader& reader, int token)
{
  // Values and permissions are matched before the switch, so a keyword in either list never
  // reaches the cases below.
  for (SKeyedValue const& value : VALUE_KEYWORDS)
    if (value.keyword == token)
    {
      reader.Read(m_Values[value.index]);
      return;
    }
  for (SKeyedValue const& permission : PERMISSION_KEYWORDS)
    if (permission.keyword == token)
    {
      // IsYes leaves the value unread, so it has to be skipped before returning.
      m_Permissions[permission.index] = IsYes(reader);
      reader.SkipToken();
      return;
    }
  switch (token)
  {
  case KW_id:
  {
    // The level's number comes from its position in the table; the file's id is only compared with
    // it. A third block with id 5 is logged as a mismatch and stays level 2.
    int id = m_nId;
    reader.Read(id);
    if (id != m_nId)
      Log(__FILE__, __LINE__, LOG_ERROR) << "Mismatch in technology id's " << id << " at level " << m_nId
                                         << " in file " << reader.GetFileName() << std::endl;
    return;
  }
  case KW_average_year:
    reader.Read(m_nAverageYear);
    return;
  case KW_allowed_ideas:
    reader.Read(m_nAllowedIdeas);
    return;
  case KW_sprite_level:
    reader.Read(m_nSpriteLevel);
    return;
  case KW_enable:
    ReadSubUnit(reader);
    return;
  default:
    // Building and government names come from data and have no case of their own, so they are
    // tried here before the key is reported as unknown.
    if (ReadEnabledEntry(reader))
      return;
    Log(__FILE__, __LINE__, LOG_ERROR) << "unknown technology command '" << GetStatementName(reader) << "' in file "
                                       << reader.GetFileName() << std::endl;
    reader.SkipToken();
    return;
  }
}

void CTechnology::ReadSubUnit(CReader& reader)
{
  CString name;
  reader.Read(name);
  CString const file = CString("units\\") + name + ".txt";
  // The bare name is checked, not the joined path: with "units\" in front, a leading slash would
  // no longer show. An empty name is dropped without a log line.
  if (name.IsEmpty() || !IsAcceptedDataFile(reader, name))
    return;
  CSubUnitDataBase* units = CSubUnitDataBase::AccessInstance();
  // The index is taken before the definition is added, because it is the table's size plus one: 1
  // for the first unit, 2 for the next.
  auto* definition = new CSubUnitDefinition(name, units->GetNextIndex());
  // From here the unit database owns the definition; the level's list below only refers to it.
  units->AddSubUnit(definition);
  OpenRuleFile(file)->Read(*definition);
  m_SubUnits.Append(definition);
}

// Returns true when the name was known and its value consumed, even if the value was not yes. On
// false the value is still unread, and the caller must skip it.
bool CTechnology::ReadEnabledEntry(CReader& reader)
{
  CString const name = GetStatementName(reader);
  // Buildings are tried first, so a name shared with a government means the building.
  if (CBuildingDataBase::HasInstance())
    if (CBuilding* building = CBuildingDataBase::AccessInstance()->GetBuilding(name))
    {
      // Only yes changes a flag; another value does not clear one set earlier in the block.
      if (IsYes(reader) && building->GetIndex() >= 0 && building->GetIndex() < m_Buildings.GetSize())
      {
        m_Buildings[building->GetIndex()] = 1;
        // Uses the year read so far, so average_year must stand above the building's line;
        // otherwise the building is given the starting value 1.
        building->SetTechnologyYear(m_nAverageYear);
      }
      reader.SkipToken();
      return true;
    }
  if (CGovernmentDataBase::HasInstance())
    if (CGovernment* government = CGovernmentDataBase::AccessInstance()->GetGovernment(name))
    {
      if (IsYes(reader) && government->GetIndex() >= 0 && government->GetIndex() < m_Governments.GetSize())
        m_Governments[government->GetIndex()] = 1;
      reader.SkipToken();
      return true;
    }
  return false;
}

bool CTechnology::IsBuildingAvailable(CBuilding const* building) const
{
  return building != nullptr && FlagAt(m_Buildings, building->GetIndex());
}

bool CTechnology::IsGovernmentAvailable(CGovernment const* government) const
{
  return government != nullptr && FlagAt(m_Governments, government->GetIndex());
}

// Both modifier types hold MT_NUMBER_OF_BUILTIN until ReadTablesBlock sets the table's own.
CTechnologyTable::CTechnologyTable(CString const& name, int index)
    : m_Name(name), m_nIndex(index), m_nKeyword(CLexer::AddDynamicToken(name)), m_eInvestment(MT_NUMBER_OF_BUILTIN),
      m_eCost(MT_NUMBER_OF_BUILTIN)
{
}

// The table owns its levels, so a pointer to a level is good only while its table lives.
CTechnologyTable::~CTechnologyTable()
{
  ForEach(Delete<CTechnology>());
}

void CTechnologyTable::ReadMember(CReader& reader, int token)
{
  if (token != KW_technology || !IsScriptBlockValue(reader))
  {
    reader.SkipToken();
    return;
  }
  // The size before adding is the level's number, so the first block is level 0. Adding before
  // reading gives the level an owner at once.
  auto* level = new CTechnology(GetSize());
  Add(level);
  level->Read(reader);
}

CString CTechnologyTable::GetName() const
{
  return GetRuleText(m_Name);
}

CString CTechnologyTable::GetShortName() const
{
  return GetRuleText(m_Name + "_short");
}

CTechnologyGroup::CTechnologyGroup(CString const& name, int index, CFixedPoint modifier)
    : m_Name(name), m_nKeyword(CLexer::AddDynamicToken(name)), m_nIndex(index), m_Modifier(modifier)
{
}

CString CTechnologyGroup::GetName() const
{
  return GetRuleText(m_Name);
}

// Raw 10 is a modifier of 0.01. Index 0 matches the place ReadGroupsBlock gives this group at the
// head of the list.
CNullTechnologyGroup::CNullTechnologyGroup() : CTechnologyGroup("notechgroup", 0, CFixedPoint::FromRaw(10))
{
}

// One object serves the whole process. Unit definitions point to it from construction, so no
// database may delete it.
CNullTechnologyGroup* CNullTechnologyGroup::GetNullTechnologyGroup()
{
  if (!_pNullTechnologyGroup)
    _pNullTechnologyGroup = new CNullTechnologyGroup();
  return _pNullTechnologyGroup;
}

CTechnologyDataBase::CTechnologyDataBase() : m_TableRegistry(CRuleTable<CTechnologyTable>::BUCKETS),
                                             m_GroupRegistry(CRuleTable<CTechnologyGroup>::BUCKETS)
{
}

// The lookup goes first, so that no condition key can be resolved through tables that Clear is
// about to delete.
CTechnologyDataBase::~CTechnologyDataBase()
{
  RemoveRuleNameLookup(CTrigger::LOOKUP_TECHNOLOGY);
  Clear();
}

void CTechnologyDataBase::Clear()
{
  // The registries hold the same pointers as the arrays and are emptied before the objects go, so
  // no name leads to a deleted entry.
  m_TableRegistry.RemoveAll();
  m_GroupRegistry.RemoveAll();
  m_Tables.ForEach(Delete<CTechnologyTable>());
  m_Tables.RemoveAll();
  // The null group is in the list but shared with others, so it is dropped without being deleted.
  for (CTechnologyGroup* group : m_Groups)
    if (!CNullTechnologyGroup::IsNullGroup(group))
      delete group;
  m_Groups.RemoveAll();
  m_LevelFiles.RemoveAll();
  m_LevelFileTables.RemoveAll();
}

void CTechnologyDataBase::InitFromFile(CReader* reader)
{
  // Tables and groups from an earlier read are deleted here; pointers to them must not be kept
  // across this call.
  Clear();
  while (!reader->IsAtFileEnd())
  {
    reader->ReadSimpleStatement();
    if (!reader->IsStatementComplete())
      continue;
    int const key = reader->GetKey().GetKind();
    if (key == KW_tables && IsScriptBlockValue(*reader))
      ReadTablesBlock(*reader);
    else if (key == KW_groups && IsScriptBlockValue(*reader))
      ReadGroupsBlock(*reader);
    else
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown top object <" << GetStatementName(*reader)
                                         << "> in technology database." << std::endl;
      reader->SkipToken();
    }
  }
  LogEntries();
  // Table names serve as condition keys from now on.
  InstallRuleNameLookup(CTrigger::LOOKUP_TECHNOLOGY);
}

void CTechnologyDataBase::ReadTablesBlock(CReader& reader)
{
  while (!reader.IsAtListEnd())
  {
    reader.ReadSimpleStatement();
    if (!reader.IsStatementComplete())
      continue;
    // The index is the table's position, counted from 0. ReadTables relies on this when it goes
    // from a stored index back to the table.
    auto* table = new CTechnologyTable(GetStatementName(reader), m_Tables.GetSize());
    m_Tables.Add(table);
    m_TableRegistry.Add(table);
    // A block holds the levels themselves and is read at once. A file name is only queued, so
    // groups listed further down the main file exist by the time its units ask for them.
    if (IsScriptBlockValue(reader))
      table->Read(reader);
    else
    {
      CString file;
      reader.Read(file);
      if (IsAcceptedDataFile(reader, file))
      {
        // The two arrays run in parallel and must grow together. A refused file leaves its table
        // in the list without levels.
        m_LevelFiles.Add(GetRuleFilePath(file));
        m_LevelFileTables.Add(table->GetIndex());
      }
    }
    // Each table gets its own investment and cost modifier types, even when its level file was
    // refused.
    ModifierType investment, cost;
    CModifier::AddTableDefinitions(table->GetKey(), investment, cost);
    table->SetModifierTypes(investment, cost);
  }
  // Steps past the end of the list, so the caller goes on with the next top block.
  reader.ReadToken();
}

void CTechnologyDataBase::ReadGroupsBlock(CReader& reader)
{
  CNullTechnologyGroup* null = CNullTechnologyGroup::GetNullTechnologyGroup();
  // The null group goes in once, ahead of the others, so the first group of the file gets index 1.
  // A second groups block continues the numbering.
  if (!m_Groups.Contains(null))
  {
    m_Groups.Add(null);
    m_GroupRegistry.Add(null);
  }
  while (!reader.IsAtListEnd())
  {
    reader.ReadSimpleStatement();
    if (!reader.IsStatementComplete())
      continue;
    CFixedPoint modifier;
    reader.Read(modifier);
    auto* group = new CTechnologyGroup(GetStatementName(reader), m_Groups.GetSize(), modifier);
    m_Groups.Add(group);
    m_GroupRegistry.Add(group);
  }
  reader.ReadToken();
}

// Call this after InitFromFile, which fills the queue. The queue is not emptied here, so a second
// call would read the same files again. The result counts tables, not files read.
int CTechnologyDataBase::ReadTables()
{
  for (int i = 0; i < m_LevelFiles.GetSize(); ++i)
  {
    CReader reader(new CTextLexer(m_LevelFiles[i]), "UNNAMED_SESSION");
    m_Tables[m_LevelFileTables[i]]->Read(reader);
  }
  return m_Tables.GetSize();
}

void CTechnologyDataBase::LogEntries() const
{
  for (CTechnologyTable const* table : m_Tables)
    LogRuleEntry("Technology Table #", table->GetIndex(), table->GetKey(), table->GetName());
  for (CTechnologyGroup const* group : m_Groups)
    LogRuleEntry("Technology Group #", group->GetIndex(), group->GetKey(), group->GetName(),
                 CString(" modifier = ") + CString(group->GetModifier()));
  if (!CSubUnitDataBase::HasInstance())
    return;
  // When InitFromFile logs, the queued level files are still unopened, so units they enable are
  // not in this list yet.
  for (CSubUnitDefinition const* unit : CSubUnitDataBase::AccessInstance()->GetSubUnits())
    Log(__FILE__, __LINE__, LOG_SETUP) << "Unit Template >  tag = " << unit->GetKey() << " name = " << unit->GetName()
                                       << " type = " << unit->GetTypeName() << std::endl;
}
