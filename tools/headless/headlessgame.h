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
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/array.h"

class CMap;
class CProvince;
class CSession;
class CHeadlessIdler;

struct SHeadlessOptions
{
  std::string dataFolder;         // the working folder while the world loads; empty: stay
  int generatedCountries = 0;     // > 0: a generated world instead of the data folder's countries
  int generatedProvinces = 0;     // provinces of a generated world, dealt out to its countries
  int provinces = -1;             // placeholder provinces; -1: the world map of map/default.map, else 64
  std::string startDate = "1453.5.30";
  int seed = 1;                   // the synchronised generator's seed; the draw count starts at 0
  std::string mod;                // the active mod's name; empty: none
  std::string script;             // a file of commands posted before the first day; empty: none
  std::string load;               // a saved game to start from instead of the history; empty: none
  bool trace = false;             // keep every line of the log, not only the passes' lines
};

class CHeadlessGame
{
public:
  explicit CHeadlessGame(SHeadlessOptions const& options);
  ~CHeadlessGame();
  CHeadlessGame(CHeadlessGame const&) = delete;
  CHeadlessGame& operator=(CHeadlessGame const&) = delete;

  // Builds the world and starts the game; false (with Error()) when the data cannot be read.
  bool Start();
  // Frames at the fastest speed until that many more days have been executed.
  void RunDays(int days);
  // One frame of the given length.
  void Frame(float seconds);
  // Writes the game as a saved game (through a temporary file); false when it could not.
  bool Save(std::string const& path);

  std::string const& Error() const { return m_Error; }
  int DaysRun() const { return m_nDays; }
  int Frames() const { return m_nFrames; }
  int ScriptCommands() const { return m_nScriptCommands; }
  // The date, the generator's seed and draw count, and the state digest, on one line.
  std::string Summary() const;
  // What the game reported, in order: the passes, the log lines kept, the notices.
  std::vector<std::string> const& Journal() const;
  CSession* GetSession() const { return m_pSession.get(); }

private:
  bool LoadWorld();
  // The data folder's world map; false (with Error()) when it does not load.
  bool LoadMap();
  bool PostScript();

  SHeadlessOptions m_Options;
  std::string m_Error;
  std::unique_ptr<CMap> m_pMap;            // the data folder's map, owner of its provinces
  CArray<CProvince*> m_Provinces;          // owned when there is no map
  std::unique_ptr<CSession> m_pSession;
  std::unique_ptr<CHeadlessIdler> m_pIdler;
  int m_nDays = 0;
  int m_nFrames = 0;
  int m_nScriptCommands = 0;
  bool m_bOwnsCountries = false;
  bool m_bOwnsRules = false;               // the rule databases are released at the end           // the database's records are released at the end
};
