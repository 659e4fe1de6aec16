#pragma once
// A whole game with no window: the world of a data folder (or a generated world of a given
// size), the game state initialised over it, a local session and an idler that draws nothing
// but records what the model reports. Every frame runs as the in-game idler runs one: the
// calendar's Tick, the session's Update (the only stretch where the synchronised generator
// may draw) and the computer opponents' time slice. The headless driver, the days benchmark
// and the determinism tests run games through it.
//
// The game state, the country database and the command table are process-wide: one headless
// game at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/session/sessioninfoobserver.h"
#include "game/country/countrytag.h"
#include "game/state/orderscript.h"
#include "game/state/networksetup.h"
#include "game/state/qrvdate.h"

class CCommand;
class CMap;
class CProvince;
class CSession;
class CHeadlessIdler;

// Hears of what the session reports that the game answers: machines lost.
class CHeadlessSessionWatch : public CSessionInfoObserver
{
public:
  void OnSessionChange(ESessionInfoType type) override
  {
    if (type == INFO_MACHINES_LOST)
      m_bMachinesLost = true;
  }
  bool m_bMachinesLost = false;
};

struct SHeadlessOptions
{
  std::string dataFolder;         // the working folder while the world loads; empty: stay
  int generatedCountries = 0;     // > 0: a generated world instead of the data folder's countries
  int generatedProvinces = 0;     // provinces of a generated world, dealt out to its countries
  int provinces = -1;             // placeholder provinces; -1: the world map of map/default.map, else 64
  std::string startDate = "1453.5.30";
  bool startGiven = false;        // a network host posts the start date; else its first bookmark's
  int seed = 1;                   // the synchronised generator's seed; the draw count starts at 0
  std::string mod;                // the active mod's name; empty: none
  std::string script;             // a file of commands posted before the first day (those after a
                                  // line "at_day = N" once N days have run, those of a block
                                  // "Y.M.D = { ... }" on that day); empty: none
  std::string load;               // a saved game to start from instead of the history (in a network
                                  // game every machine loads the same one); empty: none
  bool trace = false;             // keep every line of the log, not only the passes' lines
  // A game set up by commands, as the setup screen does it: every machine posts its player
  // and country, the host the bookmark, the options, the seed and the start.
  int hostPort = 0;               // > 0: host a network game on 127.0.0.1 at this port
  int players = 1;                // the host starts once this many humans (itself included) chose a country
  int joinPort = 0;               // > 0: join the game hosted on 127.0.0.1 at this port
  std::string name;               // the player's name; empty: "host" or "player"
  std::string country;            // the country the player takes; empty: none (a local game: none played)
  bool forge = false;             // a joining machine also posts what only others may give (tests)
  // Test seams of a network game, each off at 0:
  int setupPauseMs = 0;           // a joining machine stops serving its session this long once its
                                  // country is chosen, so the start and the first days come at once
  int crashAtDay = 0;             // the process kills itself (SIGKILL) once this many days have run
  int peerTimeoutMs = 0;          // a peer that stops answering is dropped after this long to twice it
  int randDrawsPerFrame = 0;      // the process-wide rand() drawn this often a frame, as sounds do
  bool idleOpponents = false;     // the computer countries only answer requests (tests of other parts)
  int speed = -1;                 // 0 .. 3: a network game's frames take the wall clock's time at
                                  // this game speed, as a window's do (a window test's player
                                  // keeps up with a headless host); -1: the fastest
  std::vector<std::string> console;  // lines typed into the developer console before the first day
  bool recruitBounds = false;     // each day, each country's recruiting bound is noted for the report
};

class CHeadlessGame
{
public:
  explicit CHeadlessGame(SHeadlessOptions const& options);
  ~CHeadlessGame();
  CHeadlessGame(CHeadlessGame const&) = delete;
  CHeadlessGame& operator=(CHeadlessGame const&) = delete;

  // Builds the world and starts the game; false (with Error()) when the data cannot be read.
  // A game set up by commands (IsSetUpByCommands) is only ready for RunSetup then.
  bool Start();
  bool IsSetUpByCommands() const;
  // Posts this machine's setup commands and runs frames until the start has executed; false
  // (with Error()) when the game did not start in time or the session ended.
  bool RunSetup();
  // While the host waits for its players, each one that has chosen a country goes to the sink
  // as "NAME machine N", in the order they chose.
  void ShowPlayersTo(std::function<void(std::string const&)> sink) { m_PlayerSink = std::move(sink); }
  // What the start command left: date, seed, count, options and the humans, on one line.
  std::string const& SetupLine() const { return m_SetupLine; }
  // The humans now, each as NAME/MACHINE/COUNTRY, and the countries of the computer that were
  // a human's at the start.
  std::string HumansLine() const;
  // Summary() as the start command left the game.
  std::string const& StartSummary() const { return m_StartSummary; }
  // After the last day of a network game: every machine serves the network a moment longer
  // (the commands held since the last day stay unexecuted), then the host waits for the
  // joined machines to leave and every machine disconnects.
  void Finish();
  // The commands the host refused from the joined machines, with a log line.
  int Refusals() const;
  // Frames at the fastest speed until that many more days have been executed. In a network
  // game every machine then holds its commands from the last day's tick on, so that all of
  // them end on the same command of the game's sequence, however far each has received.
  void RunDays(int days);
  // The daily tick's last step: the last day of a network run holds the commands after it.
  void OnDayDone();
  // One frame of the given length.
  void Frame(float seconds);
  // Writes the game as a saved game (through a temporary file); false when it could not.
  bool Save(std::string const& path);
  // Tests only: the synchronised generator at this seed and draw count, as a game that was saved
  // had it (a save does not keep the generator).
  void SetGenerator(int seed, int draws);

  std::string const& Error() const { return m_Error; }
  int DaysRun() const { return m_nDays; }
  int Frames() const { return m_nFrames; }
  int ScriptCommands() const { return m_nScriptCommands; }
  // The date, the generator's seed and draw count, and the state digest, on one line.
  std::string Summary() const;
  // One line per country that owns land: treasury, inflation, stability, manpower,
  // technology levels and last year's ledger by type (the non-zero entries); with the option
  // recruitBounds, after it a line of the most regiments its recruiting allowed on the days this
  // process ran (a country's force limit falls with the land it loses; its regiments stay).
  std::vector<std::string> Report() const;
  // The constructions under way and every unit with its sub-units' names.
  static void AddForcesReport(std::vector<std::string>& lines);
  // What the game reported, in order: the passes, the log lines kept, the notices.
  std::vector<std::string> const& Journal() const;
  // From now on each journal line goes to the sink as it is written, in order, and is not
  // kept (the lines kept so far go first); Journal() then holds no more than the lines of
  // the step under way. A long game printed line by line holds no growing journal.
  void SendJournalTo(std::function<void(std::string const&)> sink);
  // Nobody reads the journal: its lines are dropped, and the game's costly unit lines are not
  // even written. Start() keeps the journal again.
  void DropJournal();
  CSession* GetSession() const { return m_pSession.get(); }

  // What the idler asks of the game when the setup commands execute.
  void OnBookmark(CQRVDate const& date);
  void BeginGame();
  // The events' option seed and journal lines, before the start's first monthly pass.
  void StartEvents();

private:
  // The recruiting bound of every country that owns land, kept where it is the highest yet.
  void NoteRecruitBounds();
  // The session of the mode: local, hosting (listening) or joining (not yet connected).
  bool OpenSession();
  // A joining machine connects and replays the host's setup; false (with Error()) when not.
  bool JoinGame();
  // One frame of the setup: the session only (no calendar), then a short wait on the network.
  void SetupFrame();
  // On the host, once the session has reported machines lost: their players' steps.
  void HandleLostMachines();
  // The shared setup by commands over this game's options and frames.
  CNetworkSetup NetworkSetup();

  bool LoadWorld();
  // A generated world's countries and provinces as a history would set them up: each
  // province owned, controlled and a core of the country it is dealt to.
  void DealGeneratedLand();
  // The data folder's world map; false (with Error()) when it does not load.
  bool LoadMap();
  bool PostScript();
  // The console lines of the options, typed once before the first day; their output joins
  // the journal as "console " lines.
  void TypeConsoleLines();
  // Posts the delayed script commands whose day has come.
  void PostDelayedScript();
  // A joined machine's forged diplomacy (--forge): a guarantee for a country it does not play,
  // an acceptance of what nobody proposed, and, FORGED_ANSWER_DAYS after proposing a trade
  // agreement to the host's country, its acceptance in that country's name.
  static constexpr int FORGED_ANSWER_DAYS = 5;
  void PostForgedDiplomacy(CCountryTag const& own);

  SHeadlessOptions m_Options;
  std::string m_Error;
  std::function<void(std::string const&)> m_PlayerSink;
  std::unique_ptr<CMap> m_pMap;            // the data folder's map, owner of its provinces
  CArray<CProvince*> m_Provinces;          // owned when there is no map
  std::unique_ptr<CSession> m_pSession;
  std::unique_ptr<CHeadlessSessionWatch> m_pWatch; // attached to the session while both live
  std::unique_ptr<CHeadlessIdler> m_pIdler;
  std::vector<CCountryTag> m_StartCountries;       // the humans' countries at the start
  int m_nDays = 0;
  int m_nFrames = 0;
  int m_nScriptCommands = 0;
  // The script's commands that wait for their day or date.
  COrderScript m_Script;
  bool m_bConsoleTyped = false;
  bool m_bOwnsCountries = false;
  bool m_bOwnsRules = false;               // the rule databases are released at the end
  bool m_bStarted = false;                 // the start command executed
  long long m_nStartDay = 0;               // the day the start command executed on
  long long m_nLastNetworkDay = 0;         // the network run's last day while it runs; 0 otherwise
  // By country index: the most regiments its recruiting has allowed so far this game (the
  // option recruitBounds), trunc(1.25 x land force limit) + owned provinces / 5 + 1.
  std::vector<int> m_RecruitBounds;
  std::string m_SetupLine;
  std::string m_StartSummary;
};
