#pragma once
// The game's application: the engine's frame that knows the game. Init is the game's whole
// loading sequence behind the loading screen: defines, devices, cursors, sound and music, the
// graphics device, the intro movies, the sprite definitions, the rule databases, countries,
// the world map and the history in the one start-up order (game/state/startupdata.h), sound
// effects, the start date with its history applied, the first idler and the data checksum.
// The application owns the graphics object, the world map model and the game session, holds
// the lobby session and login, runs both sessions once per frame for the idlers (Update) and
// brings the game back to its start between games (ResetGame).
//
// The application also owns the interface object, made with the layout files behind the
// loading screen. Steps whose loaders do not exist yet (flags, map sprites, events, advisor
// types, spy actions) leave their place in the sequence empty.

#include <future>
#include <memory>

#include "engine/foundation/string.h"
#include "engine/frame/application.h"
#include "game/app/launchoptions.h"
#include "game/state/gameversion.h"

class CClock;
class CGui;
class CMap;
class CQRVGraphicalMap;
class CCountryTag;
class CQRVDate;
class CQRVGraphics;
class CMapCacheLoad;
class CQRVMapCache;
class CSession;

class CQRVApplication : public CApplication
{
public:
  // The start date of every new game.
  static char const* const START_DATE;
  // Added to the data checksum by every build that plays with this one.
  static constexpr int32_t CHECKSUM_CONSTANT = GAME_CHECKSUM_CONSTANT;

  // The window, the initial local session and the clock; sound is off when the settings'
  // master volume is below -0.01.
  CQRVApplication(CSystem* system, CSystemSettings& settings);
  ~CQRVApplication() override;

  // The loading sequence. A file or map that cannot be read throws on (after its message box).
  void Init() override;

  // One pass of the game session with the synchronised generator allowed, then the lobby's.
  void Update();
  CSession* GetSession() const { return m_pSession.get(); }
  // Takes the new game session; the old one is deleted.
  void SetNewSession(CSession* session);
  // The lobby session is not owned.
  void SetMetaserverSession(CSession* session) { m_pLobbySession = session; }
  CSession* GetMetaserverSession() const { return m_pLobbySession; }
  void SetMetaserverUser(CString const& user) { m_LobbyUser = user; }
  CString const& GetMetaserverUser() const { return m_LobbyUser; }
  void SetMetaserverPass(CString const& password) { m_LobbyPassword = password; }
  CString const& GetMetaserverPass() const { return m_LobbyPassword; }

  CQRVGraphics* GetGraphics() const { return m_pGraphics.get(); }
  // The interface object; null before the layout files are read.
  CGui* GetGui() const { return m_pGui.get(); }
  // The world map model; null before LoadDatabases.
  CMap* GetMapModel() const { return m_pMap.get(); }
  bool IsMapInitialised() const { return m_bMapInitialised; }
  // The drawn world map; null before InitMap and without a graphics device.
  CQRVGraphicalMap* GetMap() const { return m_pGraphicalMap.get(); }
  // The drawn map's data cache; null before InitMap.
  CQRVMapCache* GetMapCache() const { return m_pMapCache.get(); }
  bool IsSoundOff() const { return m_bSoundOff; }

  // The interface object and every ".gui" file of the interface folder (base, then mod) read
  // into it and completed.
  void LoadInterface();
  // The rule databases, countries, the world map and the history, in the start-up order.
  void LoadDatabases();
  // What the drawn map needs once: the map's data cache, the drawn world built from it (with a
  // graphics device), the map caches stamped and the map's load-time data freed, and the
  // native types. Does nothing the second time.
  void InitMap();
  // "interface\sound.sfx" into the sound player.
  void LoadSounds();
  // The data files summed into the data version, once.
  void CalculateChecksum();
  // The same sum begun on a thread of its own: it reads only the data files, so the front
  // end's first frame is prepared meanwhile. FinishChecksum waits for it and puts it into the
  // version; the version is read only after that (the menu's label, sessions).
  void StartChecksum();
  void FinishChecksum();
  // The game back at its start: cleared state, history read again and applied to the start
  // date; clearHumans hands every country back to the computer.
  void ResetGame(bool clearHumans);
  // The same with the history applied up to the date instead of the start date.
  void ResetGame(bool clearHumans, CQRVDate const& date);
  // The numbering of historical people and starting units begins again.
  void DeleteGameVariables();

  // The command line's game and smoke options; set before Init.
  void SetLaunchOptions(SLaunchOptions const& options) { m_LaunchOptions = options; }
  SLaunchOptions const& GetLaunchOptions() const { return m_LaunchOptions; }

  // The system time the program started at (MarkProgramStart); the application's own
  // construction when the program did not mark it.
  static double GetProgramStart() { return s_fProgramStart; }
  static void MarkProgramStart(double seconds) { s_fProgramStart = seconds; }

  // The game the launch options name: the first bookmark's date and first country unless they
  // name others.
  void ChooseLaunch(CQRVDate& date, CCountryTag& country) const;

  // The localised text of the key drawn as the loading screen's next frame.
  void ShowLoadText(char const* key, bool nextScreen);

private:
  // The timing line "label + seconds since the last point + >"; the clock's time becomes the
  // next point.
  void TimingLine(char const* label);
  // The game posted and started, and its idler set.
  void Launch(CQRVDate const& date, CCountryTag const& country);
  // The date set and the history applied from the beginning of time up to it.
  void ApplyHistoryTo(CQRVDate const& date);
  // Whether LoadDatabases starts the drawn map's data cache on a thread once the map is loaded
  // (the start, which takes it in InitMap) or InitMap makes it.
  enum EMapCacheStart
  {
    MAP_CACHE_IN_INIT_MAP,
    MAP_CACHE_ALONGSIDE
  };
  void LoadDatabases(EMapCacheStart mapCache);

  std::unique_ptr<CQRVGraphics> m_pGraphics;
  std::unique_ptr<CGui> m_pGui;
  std::unique_ptr<CMap> m_pMap;
  std::unique_ptr<CQRVMapCache> m_pMapCache; // reads m_pMap: goes first
  std::unique_ptr<CMapCacheLoad> m_pMapCacheLoad;  // the cache being made; reads m_pMap too
  std::unique_ptr<CQRVGraphicalMap> m_pGraphicalMap;  // reads the cache: goes before it
  std::unique_ptr<CClock> m_pClock;
  std::unique_ptr<CSession> m_pSession;
  CSession* m_pLobbySession = nullptr;
  CString m_LobbyUser;
  CString m_LobbyPassword;
  bool m_bSoundOff = false;
  bool m_bMapInitialised = false;
  bool m_bCountriesLoaded = false;
  bool m_bRulesLoaded = false;
  bool m_bChecksumDone = false;  // a network game launched from the command line sums the data first
  struct SChecksum
  {
    CVersion version;
    double seconds = 0.0;
  };
  std::future<SChecksum> m_PendingChecksum;  // the sum begun by StartChecksum, until it is taken
  double m_fTimingPoint = 0.0;
  SLaunchOptions m_LaunchOptions;
  static inline double s_fProgramStart = 0.0;
};
