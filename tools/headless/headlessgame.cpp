#include "tools/headless/headlessgame.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/logcategories.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/startupservices.h"
#include "engine/frame/version.h"
#include "engine/session/commandfactory.h"
#include "engine/session/enetinit.h"
#include "engine/session/session.h"
#include "game/country/construction.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/trademanagement.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/country/empire.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/country/policy.h"
#include "game/map/map.h"
#include "game/map/natives.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/state/tooltip.h"
#include "game/state/bookmark.h"
#include "game/messages/message.h"
#include "game/messages/messagetype.h"
#include "game/state/commandinit.h"
#include "game/script/eventwindow.h"
#include "game/state/console.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/ruledatabases.h"
#include "game/rules/technology.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technologystatus.h"
#include "game/rules/tradegoods.h"
#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventscope.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvai.h"
#include "game/state/historydatabase.h"
#include "game/state/qrvidler.h"
#include "game/state/startupdata.h"
#include "game/state/statedigest.h"
#include "tools/headless/combatjournal.h"
#include "tools/headless/warjournal.h"

namespace
{
constexpr float FASTEST_FRAME = 0.001f; // one day per frame at the fastest speed
constexpr int DEFAULT_PROVINCES = 64;
constexpr double NETWORK_DAYS_SECONDS = 120.0; // a network game that takes longer has stalled
int s_nRefusals = 0;

// The journal: kept in memory for the callers that read it, or passed on line by line (to a
// sink, or nowhere) so that a long game holds no journal that grows with every day.
std::vector<std::string> s_Journal;
std::function<void(std::string const&)> s_JournalSink;
bool s_bJournalDropped = false;

bool IsJournalPassedOn()
{
  return s_bJournalDropped || s_JournalSink != nullptr;
}

// Hands the lines kept so far to the sink (or drops them) once the journal is passed on.
void PassOnJournal()
{
  if (!IsJournalPassedOn())
    return;
  if (s_JournalSink != nullptr)
    for (std::string const& line : s_Journal)
      s_JournalSink(line);
  s_Journal.clear();
}

void KeepLine(std::string line)
{
  s_Journal.push_back(std::move(line));
  PassOnJournal();
}

// Keeps the lines the game logs in the journal: every line when tracing, else the errors and
// what units do.
class CJournalLogger : public CLogger
{
public:
  explicit CJournalLogger(bool trace) : m_bTrace(trace) {}
  using CLogger::Log;
  bool IsWanted(int category) const override
  {
    return !s_bJournalDropped && (m_bTrace || category == LogCategory::GAME_ERROR || category == LogCategory::UNITS);
  }
  void Log(int category, CString const&, int, CString const& text) override
  {
    std::string_view body(text.GetStdString());
    // A sender's refusal, a refusal on arrival of what could not run, and one at execution.
    if (body.find(" refused from machine ") != std::string_view::npos ||
        body.find(" refused on arrival: ") != std::string_view::npos)
      ++s_nRefusals;
    if (!m_bTrace && category != LogCategory::GAME_ERROR && category != LogCategory::UNITS)
      return;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
      body.remove_suffix(1);
    // Built in one string: a unit line comes every day.
    std::string line = std::to_string(category);
    line.reserve(line.size() + 1 + body.size());
    line += ' ';
    line += body;
    KeepLine(std::move(line));
  }

private:
  bool m_bTrace;
};

// "diplomacy DATE KEYWORD ACTOR RECIPIENT type N value yes|no treaties ...": an executed
// action and the treaties the two have after it.
std::string DescribeExecutedAction(CDiplomaticAction const& action)
{
  std::string line = "diplomacy " + CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetStdString() + " " +
                     CLexer::GetString(action.GetToken()).GetStdString() + " " + action.GetActor().GetTag() + " " +
                     action.GetRecipient().GetTag() + " type " + std::to_string(action.GetType()) + " value " +
                     (action.GetValue() ? "yes" : "no") + " treaties";
  CCountry const* actor = action.GetActor().GetIndex() > 0 ? action.GetActor().GetCountry() : nullptr;
  CDiplomacyStatus const* status = actor != nullptr ? actor->GetRelation(action.GetRecipient()) : nullptr;
  if (status == nullptr)
    return line;
  std::pair<bool, char const*> const treaties[] = {
      {status->HasAlliance(), "alliance"},         {status->HasRoyalMarriage(), "royal_marriage"},
      {status->IsGuaranting(), "guarantee"},       {status->IsGuaranteed(), "guaranteed"},
      {status->IsWarning(), "warning"},            {status->IsWarned(), "warned"},
      {status->HasTradeAgreement(), "trade_agreement"}, {status->HasMilitaryAccess(), "military_access"},
      {status->IsEmbargoing(), "embargo"},         {status->IsLeadingVassal(), "vassal"},
      {status->HasSubsidies(), "subsidies"}};
  for (auto const& [held, name] : treaties)
    if (held)
      line += std::string(" ") + name;
  return line + " relation " + status->GetValue().ToText().GetStdString();
}

CString CountryLetters(int index)
{
  char letters[4] = {static_cast<char>('A' + index / 676 % 26), static_cast<char>('A' + index / 26 % 26),
                     static_cast<char>('A' + index % 26), 0};
  return CString(letters);
}
} // namespace

// The idler of a game without a window: nothing is drawn, what the model reports is written
// to the journal. Like the setup page it posts the date of a chosen bookmark, and like the
// in-game idler it starts the game when the start command executes.
class CHeadlessIdler : public CQRVIdler
{
public:
  CHeadlessIdler(CHeadlessGame* game, CSession* session, std::vector<std::string>* journal)
    : m_pGame(game), m_pSession(session), m_pJournal(journal) {}

  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}

  CSession* GetSession() override { return m_pSession; }
  void DetermineFogOfWar() override
  {
    Note("daily update");
    NoteEndedWars(*m_pJournal);
    NoteCombats(*m_pJournal);
    PassOnJournal();
    if (CEventManager::HasInstance())
      CEventManager::AccessInstance()->UpdateEventWindows();
  }
  void OnDailyUpdate() override { m_pGame->OnDayDone(); }
  void OnMonthlyUpdate() override { Note("monthly update"); }
  void OnYearlyUpdate() override { Note("yearly update"); }
  void ShowInfoDialog(CString const& layout, CString const& title, CString const&) override
  {
    Note("notice " + layout.GetStdString() + " " + title.GetStdString());
  }
  void ApplyBookmark(CBookmark const& bookmark) override { m_pGame->OnBookmark(bookmark.GetDate()); }
  void PreformeGameStart() override { m_pGame->BeginGame(); }
  void LogMessage(CMessage const& message) override
  {
    KeepLine("message " + message.GetType()->GetName().GetStdString() + " " +
                          std::string(message.GetTagOne().GetTag()) + " " + message.GetLogText().GetStdString());
    // A battle report is the report window's values, in order.
    if (message.GetType()->m_ePopupType == POPUP_END_OF_LAND_COMBAT ||
        message.GetType()->m_ePopupType == POPUP_END_OF_NAVAL_COMBAT)
      for (CMessageValue const& value : message.GetValues())
        KeepLine("  " + value.GetName().GetStdString() + " = " + value.GetValue().GetStdString());
  }

  void SetNeedsUpdate(unsigned flags, int id) override
  {
    Note("refresh " + std::to_string(flags) + " " + std::to_string(id));
  }
  void AddDiploIcon(CDiplomaticAction const& request, int index, CCountryTag const& sender) override
  {
    Note("reply dialog " + std::to_string(index) + " " + CLexer::GetString(request.GetToken()).GetStdString() + " from " +
         sender.GetTag());
  }
  void AddDiscoveredProvince(CProvince* province) override { Note("spread " + std::to_string(province->GetID())); }
  void Select(CSelectable* object) override
  {
    CQRVIdler::Select(object);
    Note("select");
  }
  void Deselect(CSelectable* object) override
  {
    CQRVIdler::Deselect(object);
    Note(object == nullptr ? "deselect all" : "deselect");
  }
  void CenterToProvince(CProvince const* province) const override
  {
    Note("centre " + std::to_string(province != nullptr ? province->GetID() : 0));
  }
  void SetCityView(CProvince* province) override
  {
    Note("city view " + std::to_string(province != nullptr ? province->GetID() : 0));
  }

private:
  void Note(std::string const& what) const
  {
    KeepLine(what + " " + CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetStdString());
  }

  CHeadlessGame* m_pGame;
  CSession* m_pSession;
  std::vector<std::string>* m_pJournal;
};


CHeadlessGame::CHeadlessGame(SHeadlessOptions const& options) : m_Options(options) {}

CHeadlessGame::~CHeadlessGame()
{
  // A sink may hold what the caller frees with the game: the lines of the shut-down are kept.
  s_JournalSink = nullptr;
  s_bJournalDropped = false;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.SetGameStarted(false);
  state.SetGraphicsOwner(nullptr);
  for (int i = 0; i < m_Provinces.GetSize(); ++i)
    m_Provinces[i]->SetGraphicsOwner(nullptr);
  CEventManager::SetOptionSeedSource(nullptr);
  CDiplomaticActionCommand::SetExecutionListener(nullptr);
  if (CEventManager::HasInstance())
    CEventManager::AccessInstance()->SetFiringListener(nullptr);
  state.Clear();
  CHistoryDataBase::UninitialiseInstance();
  state.ClearHumans();
  state.AssignProvincesFromMap(CArray<CProvince*>());
  state.AssignCountriesFromWorld(CArray<CCountry*>());
  if (m_pSession != nullptr && m_pWatch != nullptr)
    m_pSession->Detach(m_pWatch.get());
  m_pSession.reset();
  m_pWatch.reset();
  if (m_Options.peerTimeoutMs > 0)
    SetPeerTimeouts(PEER_TIMEOUT_MINIMUM_MS, PEER_TIMEOUT_MAXIMUM_MS);
  m_pIdler.reset();
  if (m_pMap == nullptr)
    for (int i = 0; i < m_Provinces.GetSize(); ++i)
      delete m_Provinces[i];
  m_Provinces.RemoveAll();
  CNativeTypeDataBase::UninitialiseInstance();
  m_pMap.reset();
  if (m_bOwnsCountries)
  {
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
  }
  DeInitOrders();
  if (m_bOwnsRules)
    UnloadStartupRules();
  CLexer::DestroyTokens(); // the rule tables' words, made while the world loaded
  // The next game in this process issues ids as a fresh process would: as machine 0, counting
  // from the highest id still registered (none once everything above is gone).
  CReferenceObject::SetLocalMachine(0);
  CReferenceObject::RestartCount();
  CLogger::SetInstance(nullptr);
}

void CHeadlessGame::StartEvents()
{
  // The computer opponents' option roll: from the seed and the synchronised draw count, so two
  // runs of one seed pick alike.
  CEventManager::SetOptionSeedSource([seed = static_cast<unsigned int>(m_Options.seed)] {
    return seed * 2654435761U + static_cast<unsigned int>(CSystem::_nRandomCount);
  });
  // The computer opponents' answers to diplomatic requests and the rebels' march: the C
  // library generator, seeded once from the seed, as the pirates' own generator is.
  CGameState::SeedUnsynchronised(static_cast<unsigned int>(m_Options.seed));
  ResetWarJournal();
  ResetCombatJournal();
  CDiplomaticActionCommand::SetExecutionListener([](CDiplomaticAction const& action) {
    KeepLine(DescribeExecutedAction(action) + DescribeWarOf(action));
  });
  CEventManager* events = CEventManager::AccessInstance();
  events->SetFiringListener([](CEvent const& event, CEventScope const& scope, int option) {
    KeepLine("event " + std::to_string(event.GetNumber()) + " " + std::string(scope.GetCountry().GetTag()) +
                        "/" + std::to_string(scope.GetProvince()) + " " +
                        (option < 0 ? std::string("fired") : "option " + std::to_string(option)) + " " +
                        CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetStdString());
  });
}

std::vector<std::string> const& CHeadlessGame::Journal() const
{
  return s_Journal;
}

int CHeadlessGame::Refusals() const
{
  return s_nRefusals;
}

void CHeadlessGame::SendJournalTo(std::function<void(std::string const&)> sink)
{
  s_bJournalDropped = false;
  s_JournalSink = std::move(sink);
  PassOnJournal();
}

void CHeadlessGame::DropJournal()
{
  s_JournalSink = nullptr;
  s_bJournalDropped = true;
  PassOnJournal();
}

bool CHeadlessGame::Start()
{
  CQRVAI::SetIdle(m_Options.idleOpponents);
  s_Journal.clear();
  s_JournalSink = nullptr;
  s_bJournalDropped = false;
  s_nRefusals = 0;
  if (!m_Options.dataFolder.empty())
  {
    std::error_code error;
    std::filesystem::current_path(m_Options.dataFolder, error);
    if (error)
    {
      m_Error = "cannot enter the data folder " + m_Options.dataFolder;
      return false;
    }
  }
  if (dynamic_cast<CMSWIN_DX_System*>(CSystem::AccessInstance()) == nullptr)
  {
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
  }
  CLogger::SetInstance(new CJournalLogger(m_Options.trace));
  if (CDirectorySettings::AccessInstance() == nullptr)
    CDirectorySettings::Init();
  if (!m_Options.mod.empty() && !CDirectorySettings::AccessInstance()->LoadMod(CString(m_Options.mod.c_str())))
  {
    m_Error = "cannot load the mod " + m_Options.mod;
    return false;
  }
  try
  {
    // The rule tables first: countries, provinces and their histories name their entries. A
    // folder without rules plays without them; a generated world takes the folder's rules.
    if (CSystem::AccessInstance()->FileExists(GetRuleFilePath("technology.txt")))
    {
      m_bOwnsRules = true;
      // The localised texts first, as the game's start has them: names of what is raised and
      // message texts read them.
      CBlob tables;
      if (JoinLocalisationTables(tables) > 0)
        CTextDatabase::InitFromBlob(tables, STextFormatCondition::ENGLISH);
      LoadStartupRules();
    }
  }
  catch (CException& error)
  {
    m_Error = "cannot read the rules: " + error.GetDescription().GetStdString();
    return false;
  }
  if (!LoadWorld())
    return false;
  if (CCommandFactory::FindPrototype(CCommand::CKey(KW_daily_tick)) == nullptr)
    InitOrders();

  // A generated world's countries are not the bookmarks' ones.
  if (m_bOwnsRules && m_Options.generatedCountries == 0)
    LoadBookmarks();

  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.Initialise(m_Provinces);
  try
  {
    LoadStartupRulesAfterWorld();
  }
  catch (CException& error)
  {
    m_Error = "cannot read the rules: " + error.GetDescription().GetStdString();
    return false;
  }
  if (!OpenSession())
    return false;
  m_pIdler = std::make_unique<CHeadlessIdler>(this, m_pSession.get(), &s_Journal);
  state.SetGraphicsOwner(m_pIdler.get());
  CHistoryDataBase* history = CHistoryDataBase::AccessInstance();
  if (m_Options.load.empty())
  {
    CQRVDate start(CString("1.1.1"));
    start.SetFromString(CString(m_Options.startDate.c_str()));
    CCurrentGameState::ResetGameCounters();
    // A generated world has no history: the data folder's files are of another world.
    if (m_Options.generatedCountries == 0)
      history->LoadDatabase();
    history->ApplyUpTo(start);
    if (m_Options.generatedCountries > 0)
      DealGeneratedLand();
    // A game set up by commands moves its history in at the start command, at its final date.
    if (IsSetUpByCommands())
      return JoinGame() && PostScript();
  }
  else if (!state.Load(CString(m_Options.load.c_str())))
  {
    // Nothing of a half-read game is played: the game goes back to its start and says why.
    state.Clear();
    CCurrentGameState::ResetGameCounters();
    history->LoadDatabase();
    history->ApplyUpTo(CQRVDate(CString("1453.5.30")));
    m_pIdler->ShowInfoDialog(CString("LOAD_GAME_FAILED"), CString("LOAD_GAME_FAILED"), CString());
    m_Error = "LOAD_GAME_FAILED: " + m_Options.load;
    return false;
  }
  // A save played by commands (a player's country, a network game where every machine has read
  // the same one): the start command sets it up, once, as it does a game from the history.
  else if (IsSetUpByCommands())
    return JoinGame() && PostScript();
  // From here the provinces reach the screen, as the in-game idler's become graphics owner.
  for (int i = 0; i < m_Provinces.GetSize(); ++i)
    m_Provinces[i]->SetGraphicsOwner(m_pIdler.get());
  CSystem::_nSeed = m_Options.seed;
  CSystem::_nRandomCount = 0;
  CRandom::SynchronisedSeed();
  state.ClearSynchChecks();
  state.SetGamespeed(CGameState::MAX_SPEED);
  // As the in-game idler does when it is made: inside the game's own stretch of draws.
  CRandom::SetForBidden(false);
  StartEvents();
  state.SetUpGame(m_Options.load.empty());
  CRandom::SetForBidden(true);
  return PostScript();
}

void CHeadlessGame::SetGenerator(int seed, int draws)
{
  CSystem::_nSeed = seed;
  CSystem::_nRandomCount = draws;
  CRandom::SynchronisedSeed();
}

bool CHeadlessGame::LoadWorld()
{
  CCountryDataBase* database = CCountryDataBase::AccessInstance();
  m_bOwnsCountries = true;
  int provinces = m_Options.provinces;
  try
  {
    if (m_Options.generatedCountries > 0)
    {
      std::string text;
      for (int i = 0; i < m_Options.generatedCountries; ++i)
        text += CountryLetters(i + 26 * 26 * 3).GetStdString() + " = { }\n";
      CBlob blob;
      blob.Append(text.data(), static_cast<unsigned long>(text.size()));
      CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
      database->InitFromFile(&reader);
      provinces = m_Options.generatedProvinces + 1;
    }
    else
    {
      CString const path = CDirectorySettings::AccessInstance()->GetFilePath(CDirectorySettings::COMMON, "\\countries.txt");
      if (!path.IsEmpty() && CSystem::AccessInstance()->FileExists(path))
      {
        CReader reader(new CTextLexer(new CBufferedInputDiscFile(path, false)), "UNNAMED_SESSION");
        database->InitFromFile(&reader);
      }
      else
      {
        // A data folder without countries still has its null country and its provinces.
        KeepLine("no common/countries.txt: a world without countries");
        CBlob empty;
        CReader reader(new CTextLexer(new CMemoryFile(&empty, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
        database->InitFromFile(&reader);
      }
      // The world map of the data folder (or of the active mod) owns the provinces.
      CString const map = CDirectorySettings::AccessInstance()->GetFilePath(CDirectorySettings::MAP, "\\default.map");
      if (provinces < 0 && !map.IsEmpty() && CSystem::AccessInstance()->FileExists(map))
        return LoadMap();
    }
  }
  catch (CFileException& error)
  {
    m_Error = "cannot read the world: " + error.GetDescription().GetStdString();
    return false;
  }
  if (provinces < 1)
    provinces = DEFAULT_PROVINCES;
  for (int id = 0; id < provinces; ++id)
    m_Provinces.Add(new CProvince(id));
  return true;
}

namespace
{
// The first entry of a rule table that is not its null entry; null when there is none.
template <class X>
X* FirstValid(CArray<X*> const& entries)
{
  for (X* entry : entries)
    if (entry != nullptr && entry->IsValid())
      return entry;
  return nullptr;
}

// The first entries of the rule tables a generated country and province take, and every
// trade good.
void FirstRuleEntries(CGovernment*& government, CTechnologyGroup*& group, CCulture*& culture, CReligion*& religion,
                      CArray<CTradeGoods*>& goods)
{
  government = FirstValid(CGovernmentDataBase::AccessInstance()->GetGovernments());
  CTechnologyDataBase* technologies = CTechnologyDataBase::AccessInstance();
  for (int i = 0; i < technologies->GetNumberOfGroups() && group == nullptr; ++i)
    if (technologies->GetGroup(i) != nullptr && technologies->GetGroup(i)->IsValid())
      group = technologies->GetGroup(i);
  for (CCultureGroup* cultures : CCultureDataBase::AccessInstance()->GetGroups())
    if (culture == nullptr && cultures != nullptr && !cultures->GetCultures().IsEmpty())
      culture = cultures->GetCultures().GetHeadData();
  CReligionDataBase* religions = CReligionDataBase::AccessInstance();
  for (int i = 0; i < religions->GetNumberOfReligions() && religion == nullptr; ++i)
    if (religions->GetReligion(i) != nullptr && religions->GetReligion(i)->IsValid())
      religion = religions->GetReligion(i);
  for (CTradeGoods* entry : CTradeGoodsDataBase::AccessInstance()->GetTradeGoodsArray())
    if (entry != nullptr && entry->IsValid())
      goods.Add(entry);
}
} // namespace

void CHeadlessGame::DealGeneratedLand()
{
  CCountryDataBase* database = CCountryDataBase::AccessInstance();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CQRVDate const today = state.GetDate();
  // The world has no history of its own: every country takes the rules' first government,
  // technology group, culture and religion, as a history file would give them (without rules
  // they keep the null entries).
  CGovernment* government = nullptr;
  CTechnologyGroup* group = nullptr;
  CCulture* culture = nullptr;
  CReligion* religion = nullptr;
  CArray<CTradeGoods*> goods;
  if (m_bOwnsRules)
    FirstRuleEntries(government, group, culture, religion, goods);
  for (int index = 1; index <= m_Options.generatedCountries; ++index)
    if (CCountry* country = database->FindCountry(index))
    {
      if (government != nullptr)
        country->SetGovernment(government, false);
      if (group != nullptr)
        country->SetTechnologyGroup(group, false);
      if (culture != nullptr)
        country->SetPrimaryCulture(culture, false);
      if (religion != nullptr)
        country->SetReligion(religion, false);
    }
  // Land dealt out in turn, so that every country has provinces and an opponent to run: each
  // province is owned, controlled and a core of its country, which has its first one as
  // capital, and holds a town of the country's culture and religion.
  for (int id = 1; id < m_Provinces.GetSize(); ++id)
  {
    CCountry* country = database->FindCountry(1 + (id - 1) % m_Options.generatedCountries);
    if (country == nullptr)
      continue;
    CProvince* province = m_Provinces[id];
    CCountryTag const tag = country->GetTag();
    if (culture != nullptr)
      province->SetCulture(culture, false);
    if (religion != nullptr)
      province->SetReligion(religion, false);
    if (!goods.IsEmpty())
      province->SetTradeGoods(goods[(id - 1) % goods.GetSize()], false);
    province->SetBaseTax(CFixedPoint(4), false);
    province->SetManpower(CFixedPoint(2), false);
    province->SetCitySize(CFixedPoint(5000), false, false);
    province->SetOwner(tag, today, false);
    province->SetController(tag, today, false);
    province->AddAsCore(tag, false);
    province->Discover(tag, today, false, false);
    if (country->GetCapital() == 0)
      country->SetCapital(id, false);
  }
}

bool CHeadlessGame::LoadMap()
{
  try
  {
    // Nothing is drawn: a load whose geography cache holds lists no province's pixels, and
    // the bitmaps the drawn map is built from go once the pixel table is made.
    m_pMap = LoadStartupMap(true, false, false);
    // The world this game needs is complete: stamp its caches, as the renderer does after the
    // drawn world, so that the next start reads them.
    m_pMap->CreateTimeFile();
    // As the game does once its map stands: the provinces' pixel lists served the load only
    // (on the large world they are a third of its memory).
    m_pMap->CleanupLoadTime();
    m_Provinces = m_pMap->GetProvinces();
  }
  catch (CException& error)
  {
    m_Error = "cannot load the world map: " + error.GetDescription().GetStdString();
    return false;
  }
  return true;
}

bool CHeadlessGame::PostScript()
{
  if (m_Options.script.empty())
    return true;
  if (!m_Script.Read(m_Options.script, m_Error))
    return false;
  m_nScriptCommands = m_Script.CommandsRead();
  // A machine joining a network game replays only the setup: the host holds what has no
  // day for the first frame of the game, which every machine runs.
  bool const alone = m_Options.hostPort <= 0 && m_Options.joinPort <= 0;
  for (std::unique_ptr<CCommand>& command : m_Script.TakeUndated())
    if (alone)
      m_pSession->Post(command.release());
    else
      m_Script.AddDelayed(0, std::move(command));
  return true;
}

void CHeadlessGame::PostDelayedScript()
{
  m_Script.PostDue(*m_pSession, m_nDays, CCurrentGameState::AccessInstance().GetDate());
}

void CHeadlessGame::Frame(float seconds)
{
  PostDelayedScript();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The game runs from its first frame (a game set up by commands from its start), as from
  // the in-game idler's first showing.
  if (!IsSetUpByCommands() || m_bStarted)
    state.SetGameStarted(true);
  long long const before = state.GetDate().GetJulianDay();
  // What a window's sounds and particles draw: nothing the simulation may depend on.
  for (int i = 0; i < m_Options.randDrawsPerFrame; ++i)
    static_cast<void>(std::rand());
  CRandom::SetForBidden(true);
  state.Tick(seconds);
  CRandom::SetForBidden(false);
  m_pSession->Update();
  CRandom::SetForBidden(true);
  HandleLostMachines();
  state.ProcessAI();
  ShowIncomingActions(*m_pIdler);
  m_nDays += static_cast<int>(state.GetDate().GetJulianDay() - before);
  ++m_nFrames;
}

void CHeadlessGame::OnDayDone()
{
  if (m_Options.recruitBounds)
    NoteRecruitBounds();
  if (m_nLastNetworkDay > 0 && CCurrentGameState::AccessInstance().GetDate().GetJulianDay() >= m_nLastNetworkDay)
    m_pSession->HoldCommands();
}

void CHeadlessGame::NoteRecruitBounds()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  m_RecruitBounds.resize(static_cast<std::size_t>(std::max(state.GetMaxNumberOfCountries(), 0)), 0);
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state.GetCountryAt(index);
    if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
      continue;
    // As the recruiting computes it: it starts a pass at or below the first term and adds at
    // most the rest in one pass.
    int const bound = static_cast<int>(1.25f * country->GetLandForceLimit().Get()) +
                      country->GetOwnedProvinces().GetSize() / 5 + 1;
    int& most = m_RecruitBounds[static_cast<std::size_t>(index)];
    most = std::max(most, bound);
  }
}

bool CHeadlessGame::Save(std::string const& path)
{
  return CCurrentGameState::AccessInstance().Save(CString(path.c_str()));
}

namespace
{
// The console's screen without a window: a multiplayer flag and nothing to show. A test window
// of an event is left to the event manager, whose deadline answers it.
struct SHeadlessConsoleScreen : CConsoleScreen
{
  bool multiplayer = false;
  bool IsMultiplayer() const override { return multiplayer; }
  bool OpenWindow(CString const&) override { return false; }
  void CloseWindow() override {}
  void ReloadInterfaceFile(CString const&) override {}
  void ToggleFullscreen() override {}
  void AddEventWindow(CEventWindow* window) override
  {
    CEventManager::AccessInstance()->KeepEventWindow(std::unique_ptr<CEventWindow>(window));
  }
};
} // namespace

void CHeadlessGame::TypeConsoleLines()
{
  m_bConsoleTyped = true;
  if (m_Options.console.empty())
    return;
  SHeadlessConsoleScreen screen;
  screen.multiplayer = m_Options.hostPort > 0 || m_Options.joinPort > 0;
  CConsole console(m_pIdler.get(), &screen);
  console.SetListener([](CString const& line) { KeepLine("console " + line.GetStdString()); });
  for (std::string const& line : m_Options.console)
    console.HandleInput(CString(line.c_str()));
}

void CHeadlessGame::RunDays(int days)
{
  if (!m_bConsoleTyped)
    TypeConsoleLines();
  int const target = m_nDays + days;
  if (m_Options.hostPort > 0 || m_Options.joinPort > 0)
  {
    // The days come from the host: a joined machine waits for them, within a time limit (and
    // the days' own time at a paced speed).
    bool const paced = m_Options.speed >= 0;
    double const limit =
        NETWORK_DAYS_SECONDS + (paced ? days * static_cast<double>(CGameState::GetSecondsPerDay(m_Options.speed)) : 0.0);
    auto const begin = std::chrono::steady_clock::now();
    auto last = begin;
    m_pSession->ResumeCommands();
    m_nLastNetworkDay = CCurrentGameState::AccessInstance().GetDate().GetJulianDay() + days;
    // A machine the host let go (kicked) gets no more days.
    while (m_nDays < target && !m_pSession->HasEnded() && m_pSession->GetState() != SESSION_KICKED &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() < limit)
    {
      // A machine that dies: no goodbye reaches the others.
      if (m_Options.crashAtDay > 0 && m_nDays >= m_Options.crashAtDay)
        ::kill(::getpid(), SIGKILL);
      int const before = m_nDays;
      auto const now = std::chrono::steady_clock::now();
      Frame(paced ? std::chrono::duration<float>(now - last).count() : FASTEST_FRAME);
      last = now;
      if (m_nDays == before)
        std::this_thread::sleep_for(std::chrono::microseconds(paced ? 5000 : 200));
    }
    m_nLastNetworkDay = 0;
    return;
  }
  // A day needs one frame at the fastest speed, a few more while opponents are queued.
  long long budget = static_cast<long long>(days) * 1000 + 1000;
  while (m_nDays < target && budget-- > 0)
    Frame(FASTEST_FRAME);
  // The last day's opponents finish their steps, however the frames split the day.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  while (state.GetComputerOpponentQueueSize() > 0 && budget-- > 0)
    state.ProcessAI();
}

std::string CHeadlessGame::Summary() const
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  char digest[16];
  std::snprintf(digest, sizeof digest, "%08x", GameStateDigest(state));
  std::ostringstream out;
  out << "date " << state.GetDate().GetQrvString().GetStdString() << " seed " << CSystem::_nSeed << " draws "
      << CSystem::_nRandomCount << " digest " << digest;
  return out.str();
}

std::vector<std::string> CHeadlessGame::Report() const
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  std::vector<std::string> lines;
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state.GetCountryAt(index);
    if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
      continue;
    std::ostringstream line;
    auto number = [](CFixedPoint value) { return value.ToText().GetStdString(); };
    line << "country " << country->GetTag().GetTag() << " treasury " << number(country->GetTreasury()) << " inflation "
         << number(country->GetInflation()) << " stability " << number(country->GetStability()) << " manpower "
         << number(country->GetManpower()) << " forcelimits "
         << number(country->GetLandForceLimit()) << "/" << number(country->GetNavalForceLimit()) << " technology";
    for (CTechnologyTable const* table : CTechnologyDataBase::AccessInstance()->GetTables())
      line << " " << table->GetKey().GetStdString() << "=" << country->GetTechnologyStatus()->GetLevel(table);
    line << " progress";
    for (CTechnologyTable const* table : CTechnologyDataBase::AccessInstance()->GetTables())
      line << " " << table->GetKey().GetStdString() << "=" << number(country->GetTechnologyStatus()->GetProgress(table));
    int ships = 0;
    for (CUnit const* unit : *country->GetUnits())
      for (CSubUnit const* subUnit : unit->GetSubUnits())
        ships += subUnit->GetSubUnitType()->IsShip() ? 1 : 0;
    line << " traditions " << number(country->GetArmyTradition()) << "/" << number(country->GetNavyTradition())
         << " fleet " << ships << " merchants " << number(country->GetAmountOfEnvoys(ENVOY_MERCHANT));
    line << " government " << country->GetGovernment()->GetKey().GetStdString() << " religion "
         << country->GetReligion()->GetKey().GetStdString() << " capital " << country->GetCapital() << " ideas";
    for (CIdea const* idea : country->GetIdeas())
      if (idea->IsValid())
        line << " " << idea->GetKey().GetStdString();
    line << " policies";
    for (CPolicy const* policy : country->GetPolicies())
      line << " " << policy->GetPosition();
    CLedger const& ledger = country->GetLedger();
    line << " income";
    for (int type = 0; type < INCOME_TYPE_COUNT; ++type)
      if (ledger.GetLastYearsIncome(static_cast<IncomeType>(type)) != CFixedPoint())
        line << " " << type << ":" << number(ledger.GetLastYearsIncome(static_cast<IncomeType>(type)));
    line << " expense";
    for (int type = 0; type < EXPENSE_TYPE_COUNT; ++type)
      if (ledger.GetLastYearsExpense(static_cast<ExpenseType>(type)) != CFixedPoint())
        line << " " << type << ":" << number(ledger.GetLastYearsExpense(static_cast<ExpenseType>(type)));
    line << " neighbours";
    for (CCountryTag const& tag : country->GetNeighbours())
      line << " " << tag.GetTag();
    line << " allies";
    for (CCountryTag const& tag : country->GetAllies())
      line << " " << tag.GetTag();
    line << " cores";
    for (int id : country->GetCoreProvinces())
      line << " " << id;
    line << " accepted";
    for (CCulture const* culture : country->GetAcceptedCultures())
      line << " " << culture->GetName().GetStdString();
    line << " relations";
    for (int other = 1; other < state.GetMaxNumberOfCountries(); ++other)
      if (CCountry* them = state.GetCountryAt(other); them != nullptr && them != country && !them->GetOwnedProvinces().IsEmpty())
        line << " " << them->GetTag().GetTag() << ":" << number(country->GetRelation(them->GetTag())->GetValue());
    CMonarch const* ruler = country->GetCurrentMonarch();
    line << " ruler \"" << ruler->GetName().GetStdString() << "\"" << (ruler->IsRegent() ? " regent" : "")
         << " previous " << country->GetPreviousMonarchs().GetSize() << " leaders";
    for (CLeader const* leader : country->GetActiveLeaders())
      line << " \"" << leader->GetName().GetStdString() << "\"";
    line << " provinces " << country->GetOwnedProvinces().GetSize();
    lines.push_back(line.str());
    // Apart from the country's line: it tells of the days this process ran, not of the game.
    if (m_Options.recruitBounds && static_cast<std::size_t>(index) < m_RecruitBounds.size())
      lines.push_back("recruit_bound " + std::string(country->GetTag().GetTag()) + " " +
                      std::to_string(m_RecruitBounds[static_cast<std::size_t>(index)]));
  }
  lines.push_back(COpponentStats::Line());
  CEmpire const& empire = state.GetEmpire();
  std::ostringstream line;
  line << "empire emperor " << empire.GetEmperor().GetTag() << " members " << empire.GetNumberOfMemberProvinces()
       << " electors";
  for (CCountryTag const& elector : empire.GetElectors())
    line << " " << elector.GetTag();
  lines.push_back(line.str());
  // Centres of trade: seat, members, value, stagnation, level, each country's stake and income.
  for (CCenterOfTrade const* center : state.GetTradeManagement().GetCenters())
  {
    std::ostringstream cot;
    auto number = [](CFixedPoint value) { return value.ToText().GetStdString(); };
    cot << "cot " << center->GetLocation()->GetID() << " members " << center->GetProvinces().GetSize() << " value "
        << number(center->GetTotalValue()) << " stagnation " << number(center->GetStagnation()) << " level "
        << center->GetTotalLevel();
    for (auto const& [index, merchant] : center->GetMerchants())
      if (merchant.NeedsSaving())
        cot << " " << merchant.GetCountry().GetTag() << ":" << merchant.GetLevel() << "/" << merchant.GetNumberEnroute()
            << "/" << number(merchant.GetValue());
    lines.push_back(cot.str());
  }
  AddForcesReport(lines);
  return lines;
}

void CHeadlessGame::AddForcesReport(std::vector<std::string>& lines)
{
  // The works under way with their completion dates, then every unit with its sub-units' names.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince const* province = state.GetProvince(id))
    {
      for (CConstruction const* construction : province->GetConstructions())
        lines.push_back("construction " + std::to_string(id) + " " + DescribeConstruction(*construction).GetStdString());
      if (province->IsColony())
        lines.push_back("colony " + std::to_string(id) + " " + province->GetOwner().GetTag() + " size " +
                        CString(province->GetCitySize(), 0).GetStdString() + " culture " +
                        (province->GetCulture() != nullptr ? province->GetCulture()->GetKey().GetStdString() : "-") +
                        " religion " +
                        (province->GetReligion() != nullptr ? province->GetReligion()->GetKey().GetStdString() : "-"));
    }
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state.GetCountryAt(index);
    if (country == nullptr)
      continue;
    for (CUnit* unit : *country->GetUnits())
    {
      std::string line = std::string("unit ") + country->GetTag().GetTag() + " \"" + unit->GetName().GetStdString() +
                         "\" at " + std::to_string(unit->GetLocation() != nullptr ? unit->GetLocation()->GetID() : 0) + ":";
      for (CSubUnit const* subUnit : unit->GetSubUnits())
        line += " \"" + subUnit->GetName().GetStdString() + "\"" + (subUnit->IsMercenary() ? " (hired)" : "");
      lines.push_back(line);
      // As the player sees it on the map: the strength over its avatar and its tooltip there.
      lines.push_back("  strength " + unit->GetVisualStrength().GetStdString());
      std::istringstream tooltip(unit->GetTooltip(unit->GetLocation()).m_Instant.GetStdString());
      for (std::string text; std::getline(tooltip, text);)
        lines.push_back("  tooltip " + text);
    }
  }
}
