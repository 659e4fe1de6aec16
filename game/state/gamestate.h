#pragma once
// The running game: every province and country by index, who controls each country, the
// human players of the session, the calendar date and speed, the computer opponents and the
// game-play options. CGameState is the model and its operations; CCurrentGameState adds the
// singleton through which the rest of the simulation reaches it and four session flags.
//
// The calendar is a stream of daily-tick orders. Only the machine that runs the calendar (a
// host or a game played alone) turns real time into ticks (Tick); every machine executes
// them in the session's sequence (HandleDailyTick): the date moves one day, the generator's
// state is checked against the poster's, and the daily pass runs, then the monthly and yearly
// passes at a month's and a year's turn, then queued unit deletions. Each tick carries the
// poster's seed and draw count as recorded at the start of its previous daily pass, so a
// machine whose draws differed anywhere between two ticks is found and put back in step.
//
// Computer opponents live only on the calendar machine. A tick queues each one whose country
// still owns land (one of a landless country only answers its requests, at once); the frames
// that follow run the queue against a time budget (ProcessAI), and no new day starts while
// the queue is not empty, so every opponent steps once a day at any speed. Their decisions
// reach the game only as posted orders.
//
// Provinces and countries are not owned: the map and the country database own them.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/country/empire.h"
#include "game/state/gameplaysettings.h"
#include "game/state/graphstatistics.h"
#include "game/state/human.h"
#include "game/state/qrvdate.h"

class CAdvisorManagement;
class CCountry;
class CCombatManager;
class CDiplomacy;
class CPapacy;
class CProvince;
class CQRVAI;
class CQRVIdler;
class CSession;
class CTradeManagement;
class CUnit;
class CWar;

class CGameState : public CPersistent
{
public:
  enum ControllerType
  {
    CONTROLLER_AI = 0,     // the computer
    CONTROLLER_LOCAL = 1,  // this machine's player
    CONTROLLER_REMOTE = 2  // a player on another machine
  };

  static constexpr int MAX_SPEED = 4;
  static constexpr int SORT_SLOTS = 28;
  // Real seconds the computer opponents may take per frame below the fastest speed: the
  // single-precision 0.02 as a double, as the frame compares it.
  static constexpr double AI_FRAME_BUDGET = static_cast<double>(0.02f);

  CGameState();
  ~CGameState() override;
  CGameState(CGameState const&) = delete;
  CGameState& operator=(CGameState const&) = delete;

  // The saved-game form is written and read key by key; the options file uses the same keys.
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // A new game-state file is read from now on: its first settings block counts, its counters
  // are its own.
  static void BeginStateFile();

  int GetMaxNumberOfProvinces() const { return static_cast<int>(m_Provinces.size()); }
  int GetMaxNumberOfCountries() const { return static_cast<int>(m_Countries.size()); }

  // Lookups. An id or index outside the world gives none, with a log line: ids reach here
  // from data files and peers. The lookups are inline: the monthly pass makes them millions
  // of times.
  CProvince* GetProvince(int id) const
  {
    return static_cast<unsigned>(id) < m_Provinces.size() ? m_Provinces[static_cast<unsigned>(id)]
                                                          : ReportProvinceOutside(id);
  }
  CCountry* GetCountry(CCountryTag const& tag) const { return GetCountryAt(tag.GetIndex()); }
  CCountry* GetCountryAt(int index) const
  {
    return static_cast<unsigned>(index) < m_Countries.size() ? m_Countries[static_cast<unsigned>(index)]
                                                             : ReportCountryOutside(index);
  }

  // Controllers and humans.
  bool IsControllerAI(CCountryTag const& tag) const { return GetController(tag) == CONTROLLER_AI; }
  // An index outside the table is a computer's.
  ControllerType GetController(CCountryTag const& tag) const
  {
    int const index = tag.GetIndex();
    return index >= 0 && index < static_cast<int>(m_Controllers.size()) ? m_Controllers[static_cast<size_t>(index)]
                                                                         : CONTROLLER_AI;
  }
  // Every country index's controller, as GetController reads them.
  std::vector<ControllerType> const& GetControllers() const { return m_Controllers; }
  // Type 1 also makes the tag the player's country; every type marks the humans changed.
  void SetController(CCountryTag const& tag, ControllerType type);
  CCountryTag const& GetPlayer() const { return m_Player; }
  void SetPlayer(CCountryTag const& tag) { m_Player = tag; }
  // Appends without a check for duplicates.
  void AddHuman(CHuman const& human);
  // Removes the first human with the same session id.
  void RemoveHuman(CHuman const& human);
  // The first human with the id, else the null human (session id -1, country "---").
  CHuman const& GetHuman(int sessionId) const;
  CHuman* FindHuman(int sessionId);
  // The human of this machine's session id, else the null human.
  CHuman const& GetLocalHuman() const;
  // The first human who plays the country, else the null human.
  CHuman const& GetHumanOf(CCountryTag const& tag) const;
  CList<CHuman> const& GetHumans() const { return m_Humans; }
  void ResetHumanId(int sessionId);
  // No humans, every country to the computer, no player; the humans-changed mark stays.
  void ClearHumans();
  // Every country to the computer and every human to no country; the humans stay.
  void ClearAllControllers();
  // Returns the humans-changed mark and clears it.
  bool HasHumansChanged();
  // Gives every country whose human has gone back to the computer.
  void SynchControllers();

  // The calendar.
  CQRVDate const& GetDate() const { return m_Date; }
  void SetDate(CQRVDate const& date) { m_Date = date; }
  int GetGamespeed() const { return m_nGameSpeed; }
  // Clamped to 0 .. 4.
  void SetGamespeed(int speed);
  // Real seconds per game day at a speed (0 .. 4; clamped).
  static float GetSecondsPerDay(int speed);
  float GetDayAccumulator() const { return m_fDayAccumulator; }
  // Called once per frame with the seconds since the last one; posts at most one tick.
  void Tick(float seconds);
  // Executes one day; only the daily-tick order calls it.
  void HandleDailyTick(int seed, int randomCount);
  // The generator's present seed and count become the values the next tick is checked with.
  void ClearSynchChecks();
  int GetStoredSeed() const { return m_nStoredSeed; }
  int GetStoredRandomCount() const { return m_nStoredRandomCount; }
  bool IsOutOfStepReported() const { return m_bOutOfStepReported; }
  // True on the machine whose session hosts the game or plays it alone.
  bool IsCalendarMachine() const;
  // The graphics owner's session, or null.
  CSession* GetSession() const;

  // Removes a unit from its country, its fleet, its province and the selection at once and
  // deletes it; a fleet deletes the armies on board first. Never while the unit's list is walked.
  void DeleteUnit(CUnit* unit);
  // Units queued for deletion after the day's passes; a unit queued twice is deleted once.
  void DeleteUnitNextUpdate(CUnit* unit);
  void DeleteUnitNextUpdate(CID const& id) { m_UnitsToDelete.Append(id); }
  int GetUnitsToDeleteCount() const { return m_UnitsToDelete.GetSize(); }
  // The unit the id names while it lives: null for the empty id, an id naming no unit, and a
  // unit already queued for deletion.
  CUnit* GetLiveUnit(CID const& id) const;
  // Deletes the queued units still registered; the daily tick calls it after its passes.
  void DeleteQueuedUnits();

  // Pirates and natives (gamestateupheaval.cpp). The calendar machine's own generator, which
  // the pirates and the rebels' march draw from, and the C library's take this seed; unseeded,
  // the own generator starts from the clock.
  static void SeedUnsynchronised(unsigned int seed);
  // The pirate ships the world tolerates: the ports of the landed countries / 100, at least 1.
  CFixedPoint GetPirateLimit() const;
  static CFixedPoint PirateLimitFor(int ports);
  // The sea zone off the richest, least guarded overseas port that is no recent target; null
  // when none. Draws from the pirates' generator only.
  CProvince* GetBestPirateTarget();
  // On the calendar machine: posts the build order of one pirate ship in the sea zone.
  void CreatePirate(CProvince* sea);
  CList<int> const& GetRecentPirateTargets() const { return m_RecentPirateTargets; }
  // A province's monthly uprising chance in 10,000 (computer owner) or 2,000 (human owner).
  static int NativeUprisingChance(int hostileness, int ferocity);
  // The monthly pass: every owned province with natives draws once (call site 19).
  void MaintainNatives();
  // The province's natives rise as an army of the native country (null when none rises); the
  // controller's player is told when `notify`.
  CUnit* CreateNativeUprising(CProvince* province, bool notify, int multiplier);

  // Logs what is inconsistent in a started or loaded game (owners and controllers, discovery,
  // countries' definitions, rulers and relations at war) and recomputes the landed countries'
  // cultures; repairs nothing else (gamestatetags.cpp).
  void VerifyIntegrity();
  // The country of `oldTag` continues under `newTag` and the country of `newTag` under `oldTag`:
  // relations, loans, cardinals, names, wars, merchants, titles and cores follow.
  void ChangeTags(CCountryTag const& oldTag, CCountryTag const& newTag);

  // Computer opponents.
  void StartAI();
  void StartAIAfterDrop(CCountryTag const& tag);
  // Runs queued daily steps until the frame's budget is spent (the whole queue at speed 4).
  void ProcessAI();
  // Tests and tools: at most this many daily steps a frame, whatever the speed (0: the budget).
  static void SetAIStepsPerFrame(int steps) { _nAIStepsPerFrame = steps; }
  int GetNumberOfComputerOpponents() const { return m_ComputerOpponents.GetSize(); }
  CQRVAI* GetComputerOpponent(int index) const;
  int GetComputerOpponentQueueSize() const { return m_AIQueue.GetSize(); }
  // Fills the free lucky places among the computer countries.
  void DetermineLuckyCountries();
  // The score of a lucky candidate of value v: v / 8 plus the draw modulo v + 1. Nothing is
  // left to chance when v is negative, yet the draw is always taken so that every machine
  // draws alike.
  static int LuckyScore(int value);

  // The daily, monthly and yearly passes, in the order HandleDailyTick runs them.
  void DailyUpdate();
  void MonthlyUpdate();
  void YearlyUpdate();

  CCountryTag const& GetRevolutionTarget() const { return m_RevolutionTarget; }
  void SetRevolutionTarget(CCountryTag const& tag, bool addHistory);
  // The empire of princes: its members, electors and emperor.
  CEmpire& GetEmpire() { return m_Empire; }
  CEmpire const& GetEmpire() const { return m_Empire; }
  // The emperor; "---" when none.
  CCountryTag const& GetEmperor() const { return m_Empire.GetEmperor(); }
  void SetEmperor(CCountryTag const& tag, bool addHistory) { m_Empire.SetEmperor(tag, addHistory); }

  // The yearly series of the ledger's graphs, keyed by tag letters.
  CGraphStatistics& GetIncomeStatistics() { return m_IncomeStatistics; }
  CGraphStatistics& GetNationSizeStatistics() { return m_NationSizeStatistics; }
  CGraphStatistics& GetInflationStatistics() { return m_InflationStatistics; }
  // A country's yearly income point: its estimated monthly income truncated, times 12 in
  // single precision, truncated again (saturated at the 32-bit range).
  static int YearlyIncome(CFixedPoint monthlyIncome);

  CGamePlaySettings& GetGamePlaySettings() { return m_GamePlaySettings; }
  CGamePlaySettings const& GetGamePlaySettings() const { return m_GamePlaySettings; }
  // The relations in force and the game's diplomatic history.
  CDiplomacy& GetDiplomacy() { return *m_pDiplomacy; }
  // Wars: the running ones and the finished ones, both owned (gamestatewars.cpp).
  CList<CWar*>& GetCurrentWars() { return m_CurrentWars; }
  CList<CWar*>& GetPreviousWars() { return m_PreviousWars; }
  CList<CWar*> const& GetCurrentWars() const { return m_CurrentWars; }
  CList<CWar*> const& GetPreviousWars() const { return m_PreviousWars; }
  // Any current or previous war of exactly this name.
  bool DoesWarNameExist(CString const& name) const;
  // A war being destroyed leaves both lists.
  void ForgetWar(CWar* war);
  // The name of one country; two or more joined by " ,", the last two by the localised "AND".
  static CString MakeList(CCountryList const& countries);
  // Some province an owner owns is controlled by one of the occupiers.
  bool OccupiedBy(CCountryList const& owners, CCountryList const& occupiers) const;
  // The running battles and sieges.
  CCombatManager& GetCombatManager() { return *m_pCombatManager; }
  // The wall time the combat manager's daily updates took since the game began (benchmarks
  // split a day by it); no part of the game's state.
  double GetCombatSeconds() const { return m_fCombatSeconds; }
  // The college of cardinals and the curia; the advisors' pools. Never null.
  CPapacy& GetPapacy() { return *m_pPapacy; }
  CAdvisorManagement& GetAdvisorManagement() { return *m_pAdvisors; }
  // The centres of trade. Never null.
  CTradeManagement& GetTradeManagement() { return *m_pTrade; }

  void SetGraphicsOwner(CQRVIdler* owner);
  // Sets the game up once it stands, new (from history) or loaded. A new game enables the
  // religions of its start date and lets the discoveries spread. Then every country: old leaders
  // cut off (new) or luck taken from the humans (saved), cores, capital, triggered modifiers,
  // the modifier and the manpower, and for a new game the generated attributes of countries
  // without history. Last the provinces' modifiers, the player's terra incognita, and every
  // country's knowledge and modifier again; the integrity check, and a new game's first
  // monthly pass of the events (their candidates from the first day).
  void SetUpGame(bool newGame);
  CQRVIdler* GetGraphicsOwner() const { return m_pGraphicsOwner; }
  void RefreshKnowledge();

  // The ledger tables' last sort, slots 0 to 27 (others are ignored / give nothing).
  CString GetLastSortColumn(int slot) const;
  bool GetLastSortOrder(int slot) const;
  void SetLastSortColumn(int slot, CString const& column, bool order);

  // The world of a game, filled once per game.
  void AssignProvincesFromMap(CArray<CProvince*> const& provinces);
  void AssignCountriesFromWorld(CArray<CCountry*> const& countries);

protected:
  // The per-game contents: what CCurrentGameState::Clear empties.
  void ClearGame();
  // Logs an id outside the map; gives null.
  CProvince* ReportProvinceOutside(int id) const;
  CCountry* ReportCountryOutside(int index) const;
  virtual bool IsTutorialRunning() const { return false; }

  // Steps of the passes whose owners come later; each does nothing yet.
  void AutomaticWhitePeaces();
  void MaintainPiracy();
  void AdvisorsDailyUpdate();
  void AdvisorsMonthlyUpdate();
  void MercenariesUpdate();
  void TradeDailyUpdate();
  void TradeMonthlyUpdate();
  void PapacyDailyUpdate();
  void CombatDailyUpdate();
  void EventsDailyUpdate();
  void EventsMonthlyUpdate();
  void MoveRebels();
  void AcceptTutorialRequests();
  void CountProductionAndBuildings();
  void LogPrices() const;
  void RecordYearlyStatistics();
  // Every war deleted, its countries out of it first (without history).
  void ClearWars();
  void WriteWars(CWriter& writer);
  // An `active_war` or `previous_war` block: a new war in the list.
  void ReadWar(CReader& reader, bool current);

  // Queues the opponents of countries that still own land, and runs their monthly step.
  void QueueComputerOpponents();
  void ComputerOpponentsMonthlyUpdate();
  void ReportOutOfStep(int seed, int randomCount);
  bool OwnsLand(CQRVAI const& opponent) const;
  CQRVAI* CreateComputerOpponent(CCountryTag const& tag);

  CList<CHuman> m_Humans;                  // in order of arrival
  CHuman m_NullHuman;                      // what the lookups give when nobody matches
  bool m_bHumansChanged;                   // set by AddHuman, RemoveHuman, SetController
  CCountryTag m_RevolutionTarget;          // "---" when none
  CEmpire m_Empire;                        // cleared with the game and the map
  CArray<CQRVAI*> m_ComputerOpponents;     // owned, in order of creation
  std::vector<CProvince*> m_Provinces;     // by id; not owned
  std::vector<CCountry*> m_Countries;      // by index; not owned
  std::vector<ControllerType> m_Controllers; // by country index, as long as m_Countries
  CQRVDate m_Date;
  float m_fDayAccumulator;                 // real seconds gathered towards the next day
  CQRVIdler* m_pGraphicsOwner;             // not owned
  int m_nGameSpeed;                        // 0 .. 4
  CList<CID> m_UnitsToDelete;
  CList<int> m_RecentPirateTargets;        // sea zones, the oldest first; at most 10; not saved
  CCountryTag m_Player;                    // "---" when none
  int m_nStoredRandomCount;                // the generator at the start of the last daily pass
  int m_nStoredSeed;
  CList<CQRVAI*> m_AIQueue;                // daily steps still due; not owned
  CList<CQRVAI*> m_AISpareNodes;           // the queue's nodes of steps taken, for the next queue
  static int _nAIStepsPerFrame;
  CGraphStatistics m_IncomeStatistics;     // one point per country and year
  CGraphStatistics m_NationSizeStatistics;
  CGraphStatistics m_InflationStatistics;
  bool m_bOutOfStepReported;               // the notice is shown once per game
  CGamePlaySettings m_GamePlaySettings;
  CList<CWar*> m_CurrentWars;              // owned
  CList<CWar*> m_PreviousWars;             // owned
  std::unique_ptr<CDiplomacy> m_pDiplomacy;  // never null
  std::unique_ptr<CCombatManager> m_pCombatManager;  // never null
  double m_fCombatSeconds = 0.0;
  std::unique_ptr<CPapacy> m_pPapacy;        // never null
  std::unique_ptr<CAdvisorManagement> m_pAdvisors;  // never null
  std::unique_ptr<CTradeManagement> m_pTrade;        // never null
  CString m_SortColumns[SORT_SLOTS];
  bool m_SortOrders[SORT_SLOTS];
};

class CCurrentGameState : public CGameState
{
public:
  // The one game state, made on first use and deleted at exit. Inline: the simulation asks
  // for it millions of times a year.
  static CCurrentGameState& AccessInstance() { return s_pInstance ? *s_pInstance : MakeInstance(); }
  static CCurrentGameState* GetInstance() { return s_pInstance.get(); }

  // Prepares a new game at start-up: clears it, takes the map's provinces and the country
  // database's countries, and reads "gameplaysettings.txt" (the active mod's copy when a mod
  // is active) as a game-state file.
  void Initialise(CArray<CProvince*> const& provinces);
  // Empties the per-game contents; keeps the date, the humans, the controllers, the player,
  // the options and the sort memory.
  void Clear();

  // Loads a saved game over the cleared game state. False when the file cannot be opened or
  // read to its end without error: the state is then half read, and the caller resets the game
  // and tells the player ("LOAD_GAME_FAILED").
  bool Load(CString const& path);
  bool Load(CReader& reader);
  // Writes the game to the path through a temporary file; false when the old file stays.
  bool Save(CString const& path);
  // The numbering of rulers, leaders, starting units and run-time ids begins again (a new or
  // loaded game), as in a fresh process.
  static void ResetGameCounters();
  // After a load: the history database when the game-play options make history arrive during
  // play, then the rulers' and leaders' counters as the file gave them.
  void LoadHistoryForPlay();

  bool IsTutorial() const { return m_bTutorial; }
  void SetTutorial(bool tutorial) { m_bTutorial = tutorial; }
  int GetTutorialChapter() const { return m_nTutorialChapter; }
  void SetTutorialChapter(int chapter) { m_nTutorialChapter = chapter; }
  bool HasGameStarted() const { return m_bGameStarted; }
  void SetGameStarted(bool started) { m_bGameStarted = started; }
  // The start command has executed here (until the next game is set up): from then on the
  // daily ticks wait for the flag above, which the game's first frame sets.
  void MarkStartExecuted() { m_bStartExecuted = true; }
  bool HasStartExecuted() const { return m_bStartExecuted; }
  // A daily tick may run: the game has started here, or it is not set up by a start command.
  bool MayRunDays() const { return m_bGameStarted || !m_bStartExecuted; }
  bool IsSaveGame() const { return m_bSaveGame; }
  void RemoveSaveGameStatus() { m_bSaveGame = false; }

  // The path Initialise reads the options from.
  static CString GetGamePlaySettingsPath();

protected:
  bool IsTutorialRunning() const override { return m_bTutorial; }

private:
  static CCurrentGameState& MakeInstance();
  static std::unique_ptr<CCurrentGameState> s_pInstance;

  bool m_bSaveGame = false;
  bool m_bTutorial = false;
  int m_nTutorialChapter = 0;
  bool m_bGameStarted = false;
  bool m_bStartExecuted = false;
};
