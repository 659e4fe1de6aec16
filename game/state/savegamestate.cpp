// The game state as a saved game: the top-level keys in their fixed order, their reading (which
// the game-play options file shares), and loading and saving a whole game.
#include <algorithm>
#include <vector>

#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "game/map/revolts.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/trademanagement.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacy.h"
#include "game/map/province.h"
#include "game/military/combatmanager.h"
#include "game/rules/advisor.h"
#include "game/rules/advisorpool.h"
#include "game/rules/gamelog.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/script/eventmanager.h"
#include "game/script/eventsave.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"
#include "game/state/savegame.h"

namespace
{
// One id slot per machine that may create objects.
constexpr int ID_SLOTS = 4711;

// Recruitments under way will create their unit and sub-unit under the ids their orders
// reserved: the slots keep numbering above them after a load.
void ReserveRecruitmentIds(std::vector<CID>& ids)
{
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  for (int id = 0; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince const* province = state.GetProvince(id))
      for (CConstruction const* construction : province->GetConstructions())
        if (construction->IsMilitary())
        {
          auto const* recruitment = static_cast<CMilitaryConstruction const*>(construction);
          for (CID const& reserved : {recruitment->GetUnitID(), recruitment->GetSubUnitID()})
          {
            if (reserved.GetType() < CID::LAST_FIXED_TYPE)
              continue;
            size_t const slot = reserved.GetType() - CID::LAST_FIXED_TYPE;
            if (slot < ids.size() && reserved.GetNumber() > ids[slot].GetNumber())
              ids[slot] = reserved;
          }
        }
}

// A key made only of decimal digits: a province id.
bool IsProvinceKey(char const* text, int& id)
{
  if (text == nullptr || *text == 0)
    return false;
  long long value = 0;
  for (char const* c = text; *c != 0; ++c)
  {
    if (*c < '0' || *c > '9')
      return false;
    value = value * 10 + (*c - '0');
    if (value > 0x7FFFFFFF)
      return false;
  }
  id = static_cast<int>(value);
  return true;
}

// The block of the countries' global modifiers, by tag: kept apart from the countries' own blocks,
// which the state digest folds, as what the month's pass built them from is.
char const* const MONTHLY_MODIFIERS_KEY = "monthly_modifiers";

class CSavedModifiers : public CPersistent
{
public:
  explicit CSavedModifiers(CGameState& state) : m_State(state) {}
  void WriteMembers(CWriter& writer) override
  {
    for (int index = 1; index < m_State.GetMaxNumberOfCountries(); ++index)
      if (CCountry* country = m_State.GetCountryAt(index))
        country->WriteSavedModifier(writer, CString(country->GetTag().GetTag()));
  }
  void ReadMember(CReader& reader, int) override
  {
    CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(reader.GetKey().GetString()));
    CCountry* country = tag.IsCountry() ? m_State.GetCountry(tag) : nullptr;
    if (country == nullptr)
    {
      reader.ReportUnexpected();
      return;
    }
    country->ReadSavedModifier(reader);
  }

private:
  CGameState& m_State;
};

// The highest counter a save may set: every new ruler, leader or unit adds one, so a counter
// near the top of int would run over.
constexpr int MAX_COUNTER = 1000000000;

// A counter read from a save: numbering starts at 1, so anything lower is taken as 1; one above
// MAX_COUNTER is taken as MAX_COUNTER, with a log line.
int ReadCounter(CReader& reader)
{
  int value = 1;
  reader.Read(value);
  if (value > MAX_COUNTER)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Counter " << reader.GetKey().GetString() << " = " << value
                                       << " out of range in " << reader.GetFileName() << ", taken as "
                                       << MAX_COUNTER << std::endl;
    return MAX_COUNTER;
  }
  return value < 1 ? 1 : value;
}

// A block member; any other value is skipped, so the statements after it keep their place.
void ReadBlock(CReader& reader, CPersistent& object)
{
  if (reader.GetValue().Match(TOKEN_OPEN_BRACE))
    reader.Read(object);
  else
    reader.SkipToken();
}

// What a load keeps apart until the whole file is read: whether the game-play options came
// (a second block is ignored) and the rulers' and leaders' counters, which the history
// database would move if it were read before them.
struct SLoadProgress
{
  bool settingsRead = false;
  int monarchIndex = 0;  // 0: not in the file
  int leaderIndex = 0;
  int cardinalIndex = 0;
  int advisorIndex = 0;
};
SLoadProgress s_Load;

CCountryTag ReadTag(CReader& reader)
{
  CString text;
  reader.Read(text);
  return CCountryDataBase::AccessInstance()->GetTag(text);
}
} // namespace

void CGameState::WriteMembers(CWriter& writer)
{
  writer.Write(KW_date, m_Date.GetQrvString());
  writer.Write(KW_player, CString(m_Player.GetTag()));
  if (m_GamePlaySettings.GetValue(CGamePlaySettings::MONARCH) != 1)
    writer.Write(KW_monarch, CMonarch::GetHistoricalMonarchIndex());
  writer.Write(KW_cardinal, CCardinal::GetHistoricalCardinalIndex());
  if (m_GamePlaySettings.GetValue(CGamePlaySettings::LEADER) != 1)
    writer.Write(KW_leader, CLeader::GetHistoricalLeaderIndex());
  if (m_GamePlaySettings.GetValue(CGamePlaySettings::ADVISOR) != 1)
    writer.Write(KW_advisor, CAdvisor::GetHistoricalAdvisorIndex());
  writer.Write(KW_rebel, CRevoltManager::GetRebelIDIndex());
  writer.Write(KW_unit, CCountry::_nStartUnitIndex);
  writer.Write(KW_gameplaysettings, m_GamePlaySettings);
  if (m_RevolutionTarget.IsCountry())
    writer.Write(KW_revolution_target, CString(m_RevolutionTarget.GetTag()));
  std::vector<CID> ids(ID_SLOTS);
  CReferenceObject::GetMaxID(ids.data(), ID_SLOTS);
  ReserveRecruitmentIds(ids);
  for (CID const& id : ids)
    if (id.GetNumber() > 0)
      writer.Write(KW_id, id);
  if (GetEmperor().IsCountry())
    writer.Write(KW_emperor, CString(GetEmperor().GetTag()));
  for (CReligion* religion : CReligionDataBase::AccessInstance()->GetReligions())
  {
    if (religion == nullptr || !religion->IsValid())
      continue;
    if (religion->HasDefender())
      writer.Write(religion->GetKeyword(), CString(religion->GetDefender().GetTag()));
    if (religion->IsHistoricallyRestricted() && religion->IsEnabled())
      writer.WriteTokenValue(KW_enable, religion->GetKeyword());
  }
  writer.Write(KW_papacy, *m_pPapacy);
  writer.Write(KW_trade, *m_pTrade);
  for (size_t id = 1; id < m_Provinces.size(); ++id)
    if (m_Provinces[id] != nullptr)
      writer.Write(CString(static_cast<int>(id)), m_Provinces[id]);
  for (size_t index = 1; index < m_Countries.size(); ++index)
    if (m_Countries[index] != nullptr)
      writer.Write(CString(m_Countries[index]->GetTag().GetTag()), m_Countries[index]);
  {
    CSavedModifiers modifiers(*this);
    writer.Write(CString(MONTHLY_MODIFIERS_KEY), &modifiers);
  }
  // After the provinces, whose histories hold the advisors' records.
  writer.Write(KW_active_advisors, *m_pAdvisors);
  // After the countries: reading enables each relation into statuses that exist already.
  writer.Write(KW_diplomacy, *m_pDiplomacy);
  writer.Write(KW_combat, *m_pCombatManager);
  WriteWars(writer);
  writer.Write(KW_income_statistics, m_IncomeStatistics);
  writer.Write(KW_nation_size_statistics, m_NationSizeStatistics);
  writer.Write(KW_inflation_statistics, m_InflationStatistics);
  // Last: the candidates and firings name events of the countries and provinces above.
  if (CEventManager::HasInstance())
  {
    CEventGameRecord events(*CEventManager::AccessInstance());
    if (!events.IsEmpty())
      writer.Write(KW_event, events);
  }
}

void CGameState::BeginStateFile()
{
  s_Load = SLoadProgress();
}

void CGameState::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_date:
  {
    CString text;
    reader.Read(text);
    CQRVDate date;
    date.SetFromString(text);
    m_Date = date;
    return;
  }
  case KW_gameplaysettings:
    if (s_Load.settingsRead)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "A second gameplaysettings block in " << reader.GetFileName()
                                         << " is ignored" << std::endl;
      reader.SkipToken();
      return;
    }
    s_Load.settingsRead = true;
    reader.Read(m_GamePlaySettings);
    return;
  case KW_revolution_target: m_RevolutionTarget = ReadTag(reader); return;
  case KW_emperor: m_Empire.SetEmperor(ReadTag(reader), false); return;
  case KW_player: reader.SkipToken(); return;
  case KW_diplomacy: ReadBlock(reader, *m_pDiplomacy); return;
  case KW_combat: ReadBlock(reader, *m_pCombatManager); return;
  case KW_active_war: ReadWar(reader, true); return;
  case KW_previous_war: ReadWar(reader, false); return;
  case KW_income_statistics: ReadBlock(reader, m_IncomeStatistics); return;
  case KW_nation_size_statistics: ReadBlock(reader, m_NationSizeStatistics); return;
  case KW_inflation_statistics: ReadBlock(reader, m_InflationStatistics); return;
  case KW_event:
  {
    CEventGameRecord events(*CEventManager::AccessInstance());
    ReadBlock(reader, events);
    return;
  }
  case KW_monarch: s_Load.monarchIndex = ReadCounter(reader); return;
  case KW_leader: s_Load.leaderIndex = ReadCounter(reader); return;
  case KW_cardinal: s_Load.cardinalIndex = ReadCounter(reader); return;
  case KW_advisor: s_Load.advisorIndex = ReadCounter(reader); return;
  case KW_papacy: ReadBlock(reader, *m_pPapacy); return;
  case KW_trade: ReadBlock(reader, *m_pTrade); return;
  case KW_active_advisors: ReadBlock(reader, *m_pAdvisors); return;
  case KW_rebel: CRevoltManager::SetRebelIDIndex(ReadCounter(reader)); return;
  case KW_unit: CCountry::_nStartUnitIndex = ReadCounter(reader); return;
  case KW_id:
  {
    CID id;
    reader.Read(id);
    CReferenceObject::TotalInit(id);
    return;
  }
  case KW_enable:
  {
    CString name;
    reader.Read(name);
    if (CReligion* religion = CReligionDataBase::AccessInstance()->GetReligion(name))
      religion->Enable();
    return;
  }
  default:
    break;
  }
  char const* key = reader.GetKey().GetString();
  if (CString(key) == CString(MONTHLY_MODIFIERS_KEY))
  {
    CSavedModifiers modifiers(*this);
    ReadBlock(reader, modifiers);
    return;
  }
  int id = 0;
  if (IsProvinceKey(key, id) && id > 0 && id < GetMaxNumberOfProvinces() && m_Provinces[static_cast<size_t>(id)] != nullptr)
  {
    m_Provinces[static_cast<size_t>(id)]->Read(reader);
    return;
  }
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(key));
  if (tag.IsCountry() && tag.GetIndex() < GetMaxNumberOfCountries() && m_Countries[static_cast<size_t>(tag.GetIndex())] != nullptr)
  {
    m_Countries[static_cast<size_t>(tag.GetIndex())]->Read(reader);
    return;
  }
  if (CReligion* religion = CReligionDataBase::AccessInstance()->GetReligion(CString(key)))
  {
    CCountryTag const defender = ReadTag(reader);
    if (defender.IsCountry())
      religion->SetDefender(defender);
    return;
  }
  // Every key nobody knows: skipped whole, blocks included.
  reader.SkipToken();
}

bool CCurrentGameState::Load(CString const& path)
{
  try
  {
    CReader reader(new CTextLexer(new CBufferedInputDiscFile(path, false)), "UNNAMED_SESSION");
    return Load(reader);
  }
  catch (CFileException& error)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Failed to load save file " << path << " File exception: "
                                       << error.GetDescription() << std::endl;
    return false;
  }
}

bool CCurrentGameState::Load(CReader& reader)
{
  Clear();
  if (CHistoryDataBase* history = CHistoryDataBase::GetInstance())
    history->DestroyDatabase();
  // The game's own counters start again; the file sets them.
  ResetGameCounters();
  m_bSaveGame = true;
  SetGraphicsOwner(m_pGraphicsOwner);
  BeginStateFile();
  try
  {
    Read(reader);
  }
  catch (CFileException& error)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Failed to load save file File exception: " << error.GetDescription()
                                       << std::endl;
    return false;
  }
  // A ruler may sit on two thrones: ids resolve once every country block is read.
  for (CCountry* country : m_Countries)
    if (country != nullptr)
      country->ResolveSavedReferences();
  if (!reader.IsOk())
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Failed to load save file " << reader.GetFileName() << ": "
                                       << reader.GetErrors() << std::endl;
    return false;
  }
  // A save is written whole: one that stops inside a block lost what followed.
  if (reader.WasCutShort())
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Failed to load save file " << reader.GetFileName()
                                       << ": the file ends before its blocks do" << std::endl;
    return false;
  }
  LoadHistoryForPlay();
  m_pTrade->AssignAll();
  // What a construction holds while it runs (its figure) is set up again.
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
      for (CConstruction* construction : province->GetConstructions())
        construction->OnCreation();
  // Pools and courts whose advisors came with the history database.
  m_pAdvisors->ResolveSaved();
  for (CCountry* country : m_Countries)
    if (country != nullptr)
      country->ResolveSavedCourt();
  return true;
}

void CCurrentGameState::LoadHistoryForPlay()
{
  // Read once the whole file is: no country holds a ruler of the database by then. Its rulers
  // and leaders number as in a new game, then the counters are the saved ones.
  if (m_GamePlaySettings.GetValue(CGamePlaySettings::MONARCH) == 1 ||
      m_GamePlaySettings.GetValue(CGamePlaySettings::LEADER) == 1 ||
      m_GamePlaySettings.GetValue(CGamePlaySettings::ADVISOR) == 1)
  {
    int const monarchs = CMonarch::GetHistoricalMonarchIndex();
    int const leaders = CLeader::GetHistoricalLeaderIndex();
    int const advisors = CAdvisor::GetHistoricalAdvisorIndex();
    bool const historicalAdvisors = m_GamePlaySettings.GetValue(CGamePlaySettings::ADVISOR) == 1;
    CMonarch::SetHistoricalMonarchIndex(1);
    CLeader::SetHistoricalLeaderIndex(1);
    if (historicalAdvisors)
      CAdvisor::SetHistoricalAdvisorIndex(1);
    // The advisors of the files only when they arrive during play; otherwise the save's own
    // records are the game's advisors.
    CHistoryDataBase::AccessInstance()->LoadDatabase(historicalAdvisors);
    CMonarch::SetHistoricalMonarchIndex(std::max(monarchs, CMonarch::GetHistoricalMonarchIndex()));
    CLeader::SetHistoricalLeaderIndex(std::max(leaders, CLeader::GetHistoricalLeaderIndex()));
    CAdvisor::SetHistoricalAdvisorIndex(std::max(advisors, CAdvisor::GetHistoricalAdvisorIndex()));
  }
  if (s_Load.monarchIndex > 0)
    CMonarch::SetHistoricalMonarchIndex(s_Load.monarchIndex);
  if (s_Load.leaderIndex > 0)
    CLeader::SetHistoricalLeaderIndex(s_Load.leaderIndex);
  if (s_Load.cardinalIndex > 0)
    CCardinal::SetHistoricalCardinalIndex(s_Load.cardinalIndex);
  if (s_Load.advisorIndex > 0)
    CAdvisor::SetHistoricalAdvisorIndex(s_Load.advisorIndex);
}

void CCurrentGameState::ResetGameCounters()
{
  // Run-time ids too: a game after another one in this process issues those a fresh process
  // would (above whatever is still registered).
  CReferenceObject::RestartCount();
  CMonarch::SetHistoricalMonarchIndex(1);
  CLeader::SetHistoricalLeaderIndex(1);
  CCardinal::SetHistoricalCardinalIndex(1);
  CAdvisor::SetHistoricalAdvisorIndex(1);
  CCountry::_nStartUnitIndex = 1;
  CRevoltManager::SetRebelIDIndex(1);
}

bool CCurrentGameState::Save(CString const& path)
{
  return CSaveGame::Save(*this, path);
}
