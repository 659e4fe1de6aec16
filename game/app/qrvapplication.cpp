#include "game/app/qrvapplication.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>

#include "engine/foundation/exception.h"
#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/idler.h"
#include "engine/frame/interfacefiles.h"
#include "engine/frame/mouse.h"
#include "engine/frame/sound.h"
#include "engine/frame/music.h"
#include "engine/frame/startupservices.h"
#include "engine/frame/systemsettings.h"
#include "engine/graphics/smallavatarrepository.h"
#include "engine/gui/gui.h"
#include "game/ingame/qrvgui.h"
#include "engine/session/session.h"
#include "game/app/launchgame.h"
#include "game/app/loadpages.h"
#include "game/app/mapcacheload.h"
#include "game/app/nudgeidler.h"
#include "game/frontend/frontend.h"
#include "game/app/ordertrace.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/worldmap/graphicalmap.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/map.h"
#include "game/map/mapcachefolder.h"
#include "game/map/natives.h"
#include "game/rules/gamelog.h"
#include "game/rules/ruledatabases.h"
#include "game/state/gamestate.h"
#include "game/state/gameversion.h"
#include "game/state/historydatabase.h"
#include "game/state/networksetup.h"
#include "game/state/qrvdate.h"
#include "game/state/startupdata.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "game/worldmap/unitavatars.h"
#include "platform/shell/movieplayer.h"
#include "platform/win32/window.h"

char const* const CQRVApplication::START_DATE = "1453.5.30";

namespace
{
// The cursors in their numbering: the position is the cursor's number.
char const* const CURSOR_FILES[] = {
    "/cursors/normal.cur",         "/cursors/busy.ani",          "/cursors/cant_move.cur",
    "/cursors/dragselect.ani",     "/cursors/selected.cur",      "/cursors/no_move.ani",
    "/cursors/friendly_move.ani",  "/cursors/attack_move.ani",   "/cursors/embark.cur",
    "/cursors/exploration.cur",
};

char const* const INTRO_MOVIES[] = {"movies/rodevar.mov", "movies/morvell.mov", "movies/game_intro.mov"};

// Runs one step of the database load; a failure is shown to the player as well as logged (the
// loaders log it) and goes on to the start-up's handlers.
template <class F>
void ShowingFailures(F step)
{
  try
  {
    step();
  }
  catch (CFileException const& exception)
  {
    Windows::MessageBoxA(nullptr, exception.GetInfo().GetCharPtr(), "File exception!", Windows::MB_ICONEXCLAMATION);
    throw;
  }
  catch (...)
  {
    Windows::MessageBoxA(nullptr, "Unknown error while loading files!\n", "Unknown exception!",
                         Windows::MB_ICONEXCLAMATION);
    throw;
  }
}
} // namespace

CQRVApplication::CQRVApplication(CSystem* system, CSystemSettings& settings)
  : CApplication(system, settings, CString("QRV"), CString(GAME_VERSION_NAME))
{
  m_pSession = std::make_unique<CSession>(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666,
                                          32, 0, 0, CVersion());
  m_pClock.reset(m_pSystem->CreateClock());
  m_bSoundOff = settings.GetMasterVolume() < -0.01f;
  if (s_fProgramStart == 0.0 && CSystem::AccessInstance() != nullptr)
    s_fProgramStart = CSystem::AccessInstance()->GetTime();
}

CQRVApplication::~CQRVApplication()
{
  // A sum still running reads the folders the settings name.
  if (m_PendingChecksum.valid())
    m_PendingChecksum.wait();
  // The idler goes first: it draws with the graphics object and reads the game.
  SetIdler(CIdler::CreateNull());
  delete m_pIdler;
  m_pIdler = new CNullIdler;
  delete m_pPendingIdler;
  m_pPendingIdler = nullptr;

  m_pClock.reset();
  m_pSession.reset();
  CMusic::SetInstance(nullptr);
  CSound::SetInstance(nullptr);

  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.Clear();
  CHistoryDataBase::UninitialiseInstance();
  CSmallAvatarRepository::UninitialiseInstance();
  // The widgets draw through the graphics object, which goes last.
  m_pGui.reset();
  state.ClearHumans();
  state.AssignProvincesFromMap(CArray<CProvince*>());
  state.AssignCountriesFromWorld(CArray<CCountry*>());
  CNativeTypeDataBase::UninitialiseInstance();
  m_pGraphicalMap.reset();  // reads the map, the cache and the graphics
  m_pMapCacheLoad.reset();
  m_pMapCache.reset();
  m_pMap.reset();
  if (m_bCountriesLoaded)
  {
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
  }
  if (m_bRulesLoaded)
    UnloadStartupRules();
  m_pGraphics.reset();
}

void CQRVApplication::TimingLine(char const* label)
{
  double const now = m_pClock->GetTime();
  Log(__FILE__, __LINE__, LOG_TIMING) << label << (now - m_fTimingPoint) << ">" << std::endl;
  // The timing category has no log file: the start-up benchmark reads the steps here.
  std::printf("timing: %s%.3f>\n", label, now - m_fTimingPoint);
  std::fflush(stdout);
  m_fTimingPoint = m_pClock->GetTime();
}

void CQRVApplication::ShowLoadText(char const* key, bool nextScreen)
{
  CString text(key);
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
    text = texts->CreateText(CString(key)).GetString(m_pSettings->GetTextFormatCondition());
  if (!m_pGraphics)
    return;
  m_pGraphics->ShowLoadText(text, true, nextScreen);
  std::printf("load text: %s picture %d\n", key, m_pGraphics->GetShownLoadingScreen());
  std::fflush(stdout);
  // A test seam, off unless set: the frame of the named key stays up two seconds for a
  // screenshot.
  char const* hold = std::getenv("QLDX_HOLD_LOAD_TEXT");
  if (hold != nullptr && std::strcmp(hold, key) == 0)
    std::this_thread::sleep_for(std::chrono::seconds(2));
}

void CQRVApplication::Init()
{
  // 1-2. The game constants, before anything reads a rule.
  m_bRulesLoaded = true;
  ShowingFailures([] { LoadDefines(); });

  // 3-4. The clock's first point; the window shown with the real devices.
  m_pClock->Start();
  m_fTimingPoint = m_pClock->GetTime();
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "App Init" << std::endl;
  CApplication::Init();

  // 5. The cursors, the busy one for the rest of the loading.
  CArray<CString> cursors;
  for (char const* file : CURSOR_FILES)
    cursors.Add(CDirectorySettings::AccessInstance()->GetFilePath(CDirectorySettings::GFX, CString(file)));
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Cursors Defines" << std::endl;
  m_pMouse->LoadCursors(cursors);
  m_pMouse->SetCursor(CMouse::CURSOR_BUSY);

  // 6. Sound and music (null players when the settings switch sound off).
  CSound::InstallPlayers(m_bSoundOff);
  TimingLine("Initiliasing Music & Sound<");

  // 7-8. The graphics device and its loading screen; the desktop catches up.
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Initialise Graphics..." << std::endl;
  m_pGraphics = std::make_unique<CQRVGraphics>(m_hWindow, AccessGraphicsSettings());
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Graphics Done" << std::endl;
  // The pause lets the desktop settle before a movie takes the window; without any movie to
  // play there is nothing to wait for, and the main loop takes the window's events.
  if (std::any_of(std::begin(INTRO_MOVIES), std::end(INTRO_MOVIES),
                  [](char const* movie) { return std::filesystem::exists(movie); }))
    Halvik::ProcessEventsForMs(300);

  // 9-10. The intro movies, a missing one skipped; full screen comes back afterwards.
  for (char const* movie : INTRO_MOVIES)
  {
    std::unique_ptr<Halvik::MoviePlayer> player(Halvik::MoviePlayer::CreateMoviePlayer());
    if (player && player->openFile(movie) > 0)
      player->play(31);
  }
  if (IsFullScreen())
    if (Halvik::TGameWindow* window = Halvik::getGameWindowWrapper())
      window->UnhideOpenGL();
  Windows::ShowCursor(Windows::FALSE_);

  // 11. Graphical culture types.
  ShowingFailures([] { LoadGraphicalCultureTypes(); });

  // 12. Sprite definitions, base files first, a base name the mod also has left out.
  CList<CString> const sprites = ListInterfaceFiles(*CDirectorySettings::AccessInstance(), CString(".gfx"));
  for (auto it = sprites.GetHead(); it.IsValid(); ++it)
  {
    CReader reader(new CTextLexer(*it), "UNNAMED_SESSION");
    m_pGraphics->Read(reader);
  }
  TimingLine("Loading .gfx files <");
  m_pGraphics->CheckMapTypes();
  // The meshes' model files are read on other threads while the loading screen is drawn.
  m_pGraphics->PrefetchModelFiles();

  // 13-14. The map sprites: the small-avatar repository comes with the unit figures.
  ShowLoadText("LOADING_MAP_SPRITES", true);
  CSmallAvatarRepository::SetInstance(new CQRVSmallAvatarRepository());
  CSmallAvatarRepository::AccessInstance()->ReadFromFolder(CString("gfx\\anims\\"), m_pGraphics.get());
  CSmallAvatarRepository::AccessInstance()->ReadTexturesFromFolder(CString("gfx\\anims\\"), m_pGraphics.get());
  m_pGraphics->InitGraphics();
  TimingLine("Loading Animanted Map-Sprites<");

  // 15-16. The interface object and every layout file, base files first, then completed.
  ShowLoadText("LOADING_GUI_DEF", false);
  LoadInterface();
  TimingLine("Loading GUI <");

  // 17. The rule databases, countries, the map and the history; the drawn map's data cache is
  // made alongside from here on.
  LoadDatabases(MAP_CACHE_ALONGSIDE);
  m_fTimingPoint = m_pClock->GetTime();

  // 18. Events come with their manager.
  ShowLoadText("LOAD_EVENTS", false);
  TimingLine("Loading Events <");

  // 19. Sound effects.
  ShowLoadText("LOADING_SOUNDS", false);
  LoadSounds();
  TimingLine("Loading Soundeffects <");

  // 20. The flag atlas, built or loaded once the countries are known.
  m_pGraphics->LoadFlagTextures();
  TimingLine("Loading Flags <");

  // 21. The launch date and the history up to it.
  CQRVDate date{CString(START_DATE)};
  CCountryTag country;
  ChooseLaunch(date, country);
  ApplyHistoryTo(date);

  // 22. The main menu over the map, or, when the command line asks for a game, that game
  // launched (the first bookmark and its first country unless the command line names others)
  // and its idler; either is installed in the first main-loop pass. The drawn map comes first:
  // the idler's camera and display window are the map's.
  InitMap();
  // The game launched now makes the state its days read: on the allocator's large pages.
  if (m_LaunchOptions.nudge || m_LaunchOptions.SkipsMenu())
    LoadPages::End();
  if (m_LaunchOptions.nudge)
    SetIdler(std::unique_ptr<CIdler>(CreateNudgeIdler(*this, CString(m_LaunchOptions.nudgeCountry.c_str()))));
  else if (m_LaunchOptions.SkipsMenu())
    Launch(date, country);
  else
    SetIdler(std::unique_ptr<CIdler>(CreateFrontEnd(*this)));
  TimingLine("Idler Initialised <");

  // 23. The data checksum. (The bookmarks were read with the rules after the map.) The main
  // menu takes it before it shows the version; a game launched here has it already.
  if (m_LaunchOptions.nudge || m_LaunchOptions.SkipsMenu())
    CalculateChecksum();
  else
    StartChecksum();
}

void CQRVApplication::ChooseLaunch(CQRVDate& date, CCountryTag& country) const
{
  FirstBookmark(date, country);
  if (!m_LaunchOptions.date.empty())
    date.SetFromString(CString(m_LaunchOptions.date.c_str()));
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  if (!m_LaunchOptions.country.empty())
    country = countries->GetTag(CString(m_LaunchOptions.country.c_str()));
  // A world without bookmarks starts with its first real country.
  else if (!country.IsCountry())
    for (int index = 1; index < countries->GetNumberOfCountries() && !country.IsCountry(); ++index)
      if (CCountry const* candidate = countries->FindCountry(index); candidate != nullptr && candidate->GetTag().IsReal())
        country = candidate->GetTag();
}

void CQRVApplication::Launch(CQRVDate const& date, CCountryTag const& country)
{
  // The seed of a game alone; the setup log names it, so that a run can be replayed headless.
  int const seed = static_cast<int>(std::time(nullptr) & 0x7fffffff);
  Log(__FILE__, __LINE__, LOG_SETUP) << "Launching " << date.GetQrvString() << " " << country.GetTag() << " seed "
                                     << seed << std::endl;
  // The calendar machine's own generator (pirates, the rebels' march) from the same seed, as a
  // headless replay of it seeds it.
  CGameState::SeedUnsynchronised(static_cast<unsigned int>(seed));
  TraceOrders(m_LaunchOptions.trace);
  CString error;
  bool launched = false;
  if (!m_LaunchOptions.load.empty())
  {
    CCountryTag const player = CCountryDataBase::AccessInstance()->GetTag(CString(m_LaunchOptions.loadCountry.c_str()));
    Log(__FILE__, __LINE__, LOG_SETUP) << "Loading " << m_LaunchOptions.load.c_str() << " as " << player.GetTag()
                                       << std::endl;
    launched = LaunchSavedGame(*this, CString(m_LaunchOptions.load.c_str()), player, seed, error);
  }
  else if (m_LaunchOptions.IsNetworkGame())
  {
    // The session takes the version as it stands: the other machines compare the data's sum.
    CalculateChecksum();
    SNetworkSetupOptions network;
    network.hostPort = m_LaunchOptions.hostPort;
    network.players = m_LaunchOptions.players;
    network.joinPort = m_LaunchOptions.joinPort;
    network.name = m_LaunchOptions.name;
    network.country = country.GetTag();
    network.date = date.GetQrvString().GetStdString();
    network.seed = seed;
    launched = LaunchNetworkGame(*this, network, error);
    if (launched)
    {
      Log(__FILE__, __LINE__, LOG_SETUP) << "Network game started as " << network.PlayerName().c_str() << " machine "
                                         << GetSession()->GetInternalSessionID() << std::endl;
      CMultiplayerConfiguration configuration(CString(network.PlayerName().c_str()), CSessionConfiguration(),
                                              network.IsHost());
      SetIdler(std::unique_ptr<CIdler>(
          CreateInGameIdler(*GetGraphics(), static_cast<CQRVGui&>(*GetGui()), *this, true, configuration)));
      return;
    }
  }
  else
    launched = LaunchGame(*this, date, country, seed, error);
  if (!launched)
    throw CException(__LINE__, CString(__FILE__), CString("The game cannot start: ") + error);
  SetIdler(std::unique_ptr<CIdler>(CreateInGameIdler(*this)));
}

void CQRVApplication::LoadInterface()
{
  // The game's interface object also reads the dialog layouts.
  m_pGui = std::make_unique<CQRVGui>(*m_pGraphics, AccessGUISettings());
  CList<CString> const layouts = ListInterfaceFiles(*CDirectorySettings::AccessInstance(), CString(".gui"));
  for (auto it = layouts.GetHead(); it.IsValid(); ++it)
  {
    CReader reader(new CTextLexer(*it), "UNNAMED_SESSION");
    m_pGui->Read(reader);
  }
  m_pGui->InitGUI();
}

void CQRVApplication::LoadDatabases()
{
  LoadDatabases(MAP_CACHE_IN_INIT_MAP);
}

void CQRVApplication::LoadDatabases(EMapCacheStart mapCache)
{
  double const start = m_pClock->GetTime();
  ShowLoadText("LOADING_DATABASES", false);
  ShowingFailures([] { LoadStartupRuleDataBases(); });
  ShowingFailures([this] {
    m_bCountriesLoaded = true;
    LoadStartupCountries();
  });
  Log(__FILE__, __LINE__, LOG_TIMING) << "Loading Databases <" << (m_pClock->GetTime() - start) << ">" << std::endl;

  ShowLoadText("INIT_MAP_LOGIC", false);
  ShowingFailures([this] { m_pMap = LoadStartupMap(false); });
  Log(__FILE__, __LINE__, LOG_SETUP) << "Map Initialized" << std::endl;
  // Conditions of the rules read after the map name provinces of the game state.
  CCurrentGameState::AccessInstance().Initialise(m_pMap->GetProvinces());
  ShowingFailures([] { LoadStartupRulesAfterWorld(); });
  // The cache reads only the map's bitmaps, names and digest, all settled by now.
  if (mapCache == MAP_CACHE_ALONGSIDE && m_pMap && !m_bMapInitialised && !m_pMapCacheLoad)
    m_pMapCacheLoad = std::make_unique<CMapCacheLoad>(*m_pMap, MapCacheFolder::GetPath("map.bin"));

  ShowLoadText("LOADING_HISTORY", false);
  m_fTimingPoint = m_pClock->GetTime();
  CCurrentGameState::ResetGameCounters();
  ShowingFailures([] { CHistoryDataBase::AccessInstance()->LoadDatabase(); });
  Log(__FILE__, __LINE__, LOG_SETUP) << "History Initialized" << std::endl;
  TimingLine("Loading History Database <");
}

void CQRVApplication::ApplyHistoryTo(CQRVDate const& date)
{
  // The game's counters started again before the history was read: its people keep their
  // numbers, and those made later count on from them.
  CHistoryDataBase::AccessInstance()->ApplyUpTo(date);
}

void CQRVApplication::InitMap()
{
  if (m_bMapInitialised)
    return;
  m_bMapInitialised = true;
  TimingLine("Initialising Graphical Map <");
  if (m_pMap)
  {
    // The drawn map's data, built from the provinces' pixel lists and the map bitmaps; a
    // calculated map.bin goes to disc while the start goes on.
    if (m_pMapCacheLoad)
    {
      // Started after the map logic; its map is this one.
      m_pMapCache = m_pMapCacheLoad->Take();
      m_pMapCacheLoad.reset();
    }
    else
      m_pMapCache = std::make_unique<CQRVMapCache>(*m_pMap, MapCacheFolder::GetPath("map.bin"),
                                                   CQRVMapCache::WRITE_IN_BACKGROUND);
    TimingLine("Map data cache <");
    if (m_pGraphics && m_pGraphics->IsDeviceOK())
    {
      // The drawn world, built from this cache; its load stamps the map caches as current and
      // drops the cache's load-time data.
      m_pGraphicalMap = std::make_unique<CQRVGraphicalMap>(*m_pGraphics, *m_pMap, m_pMapCache.get());
      TimingLine("Graphical map <");
    }
    else
    {
      // No device: the stamp, so that the next start reads the caches, then the load-time
      // data only the build needed (the cache's normals and river starts).
      m_pMap->CreateTimeFile();
      m_pMapCache->FreeData();
    }
    m_pMap->CleanupLoadTime();
  }
  Log(__FILE__, __LINE__, LOG_TIMING) << "clean" << std::endl;
  CString const folder = CDirectorySettings::AccessInstance()->GetOriginalDirectory(CDirectorySettings::COMMON);
  Log(__FILE__, __LINE__, LOG_TIMING) << "natives " << folder << std::endl;
  Log(__FILE__, __LINE__, LOG_TIMING) << "natives 2" << folder << std::endl;
  LoadNativeTypes();
  Log(__FILE__, __LINE__, LOG_TIMING) << " natives done " << std::endl;
}

void CQRVApplication::LoadSounds()
{
  if (!m_pSystem->FileExists(CString("interface\\sound.sfx")))
    return;
  CReader reader(new CTextLexer(CString("interface\\sound.sfx")), "UNNAMED_SESSION");
  CSound::AccessInstance()->InitFromFile(&reader);
}

void CQRVApplication::CalculateChecksum()
{
  StartChecksum();
  FinishChecksum();
}

void CQRVApplication::StartChecksum()
{
  if (m_bChecksumDone)
    return;
  m_bChecksumDone = true;
  ShowLoadText("CREATING_CHKSUM", true);
  m_PendingChecksum = std::async(std::launch::async, [version = m_Version]() mutable {
    auto const start = std::chrono::steady_clock::now();
    AddGameDataChecksum(version);
    return SChecksum{version, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
  });
}

void CQRVApplication::FinishChecksum()
{
  if (!m_PendingChecksum.valid())
    return;
  SChecksum const sum = m_PendingChecksum.get();
  m_Version = sum.version;
  double const took = sum.seconds;
  Log(__FILE__, __LINE__, LOG_TIMING) << "Creating checksum for all files took " << took << " seconds." << std::endl;
  std::printf("timing: Checksum <%.3f>\n", took);
  Log(__FILE__, __LINE__, LOG_SETUP) << "Checksum is " << m_Version.GetDisplay() << "    " << m_Version.GetData()
                                     << std::endl;
}

void CQRVApplication::Update()
{
  if (m_pSession)
  {
    CRandom::SetForBidden(false);
    m_pSession->Update();
    CRandom::SetForBidden(true);
  }
  if (m_pLobbySession)
    m_pLobbySession->Update();
}

void CQRVApplication::SetNewSession(CSession* session)
{
  m_pSession.reset(session);
}

void CQRVApplication::DeleteGameVariables()
{
  CCurrentGameState::ResetGameCounters();
}

void CQRVApplication::ResetGame(bool clearHumans)
{
  ResetGame(clearHumans, CQRVDate(CString(START_DATE)));
}

void CQRVApplication::ResetGame(bool clearHumans, CQRVDate const& date)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.Clear();
  if (clearHumans)
    state.ClearHumans();
  DeleteGameVariables();
  state.RemoveSaveGameStatus();
  CHistoryDataBase* history = CHistoryDataBase::AccessInstance();
  history->DestroyDatabase();
  history->LoadDatabase();
  ApplyHistoryTo(date);
}
