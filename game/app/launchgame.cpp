/*
 * Starts a game without the menu by putting a fresh session into the application, posting setup
 * orders on it and running it until the start is reported. While the orders execute, a silent
 * screen stands in as the graphics owner of the shared current game state, because the start and a
 * loaded save are reported to that owner; the former owner is put back afterwards. The two local
 * launches share RunSetup, while the network launch hands the same kind of pass to CNetworkSetup.
 * The remaining functions build the screens that run on the application's graphics and interface.
 */
#include "game/app/launchgame.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/frame/version.h"
#include "engine/session/session.h"
#include "game/app/nudgeidler.h"
#include "game/app/qrvapplication.h"
#include "game/country/countrydatabase.h"
#include "engine/session/discovery.h"
#include "game/app/ordertrace.h"
#include "game/frontend/frontend.h"
#include "game/frontend/multiplayermenuview.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/ingame/qrvgui.h"
#include "game/state/bookmark.h"
#include "game/state/controlcommands.h"
#include "game/state/frontendcommands.h"
#include "game/state/gamestate.h"
#include "game/state/ingamempcommands.h"
#include "game/state/networksetup.h"
#include "game/state/qrvdate.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/win32/path.h"

namespace
{
// The player's name of a game launched without the menu.
char const* const PLAYER_NAME = "MrHuman";
// Passes of the local session the setup may take; a local session executes what was posted at
// its next pass.
constexpr int SETUP_PASSES = 20;

// The screen in front while the setup orders execute: it gives them the launch session and
// notes the start.
class CLaunchIdler : public CQRVIdler
{
public:
  // The session is borrowed: the application holds it, and this screen must not outlive it.
  explicit CLaunchIdler(CSession* session) : m_pSession(session) {}
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return m_pSession; }
  // Messages raised during the setup are dropped, so a failure reaches the caller only through the
  // two flags.
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
  void PreformeGameStart() override { m_bStarted = true; }
  // The saved game of the load order is read over the game state.
  void AddSave(CBlob* save) override
  {
    // Takes ownership of the blob at once. The reader is declared after it and so is destroyed
    // first, while the bytes it reads still exist.
    std::unique_ptr<CBlob> const owned(save);
    CReader reader(new CTextLexer(new CMemoryFile(owned.get(), false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    // A failed load does not stop the session: later orders, the start among them, may still
    // execute. That is why RunSetup tests this flag as well as the start.
    m_bLoadFailed = !CCurrentGameState::AccessInstance().Load(reader);
  }
  bool HasStarted() const { return m_bStarted; }
  bool HasLoadFailed() const { return m_bLoadFailed; }

private:
  CSession* m_pSession;
  bool m_bStarted = false;
  bool m_bLoadFailed = false;
};

// The tag is tested before its index is looked up, and the error is written only on failure.
bool KnownCountry(CCountryTag const& country, CString& error)
{
  if (country.IsCountry() && CCountryDataBase::AccessInstance()->FindCountry(country.GetIndex()) != nullptr)
    return true;
  error = CString("no country ") + CString(country.GetTag());
  return false;
}

// The setup orders of a game alone after what the caller posted first; runs the session until
// the start has executed.
bool RunSetup(CSession* session, CLaunchIdler& launcher, CCountryTag const& country, int seed, bool options,
              CString& error)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The launcher is a local of the calling function, so the former owner has to be back before any
  // return; otherwise the game state would keep a pointer to a dead screen.
  CQRVIdler* const previous = state.GetGraphicsOwner();
  state.SetGraphicsOwner(&launcher);
  // The session's own id ties both the player and the control of the country to this machine.
  int const machine = static_cast<int>(session->GetInternalSessionID());
  session->Post(new CAddPlayer(CString(PLAYER_NAME), machine, true));
  session->Post(new CSetCountryControllerCommand(country, CCountryTag(), machine));
  // A saved game passes false here, so the options it was saved with are not overwritten.
  if (options)
    session->Post(new CSetGamePlayOptions(state.GetGamePlaySettings().GetValues()));
  session->Post(new CSetRandomSeed(seed, 0));
  // The start goes last, after the orders that give the game its player, country and seed.
  session->Post(new CStartGame());
  // Stops after the first pass that executes the start. If that is the first one, pass becomes 1
  // and the loop ends after a single update; if the start never comes, it gives up after 20.
  for (int pass = 0; pass < SETUP_PASSES && !launcher.HasStarted(); ++pass)
  {
    // The ban on random numbers is lifted only around the update in which the orders execute, and
    // is in force again after each pass.
    CRandom::SetForBidden(false);
    session->Update();
    CRandom::SetForBidden(true);
  }
  state.SetGraphicsOwner(previous);
  // Tested before the start flag, since a start may have executed on a state that was not read
  // properly.
  if (launcher.HasLoadFailed())
  {
    error = "the saved game could not be read";
    return false;
  }
  if (!launcher.HasStarted())
  {
    error = "the game did not start";
    return false;
  }
  return true;
}
} // namespace

// On false neither argument is touched. A bookmark without countries still returns true and leaves
// country as the caller set it.
bool FirstBookmark(CQRVDate& date, CCountryTag& country)
{
  CBookmarkDatabase* bookmarks = CBookmarkDatabase::AccessInstance();
  if (bookmarks == nullptr || bookmarks->GetBookmarks().IsEmpty())
    return false;
  CBookmark const& first = *bookmarks->GetBookmarks().GetHead();
  date = first.GetDate();
  if (!first.GetCountries().IsEmpty())
    country = *first.GetCountries().GetHead();
  return true;
}

bool LaunchGame(CQRVApplication& application, CQRVDate const& date, CCountryTag const& country, int seed,
                CString& error)
{
  // Checked before the session is replaced, so an unknown country leaves the application as it
  // was.
  if (!KnownCountry(country, error))
    return false;
  application.SetNewSession(new CSession(CString("Launch"), CString("localhost"), SESSION_BASIC_LOCAL, 0, 0, 0, 0,
                                         application.AccessVersion()));
  CSession* session = application.GetSession();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The history is applied straight to the launch date, as the headless game applies it for a
  // player's start (no date order: one would refresh the knowledge before the start's spreads).
  // A game set up before in this process is reset too, whatever its date: the new one starts
  // as in a fresh process.
  if (state.GetDate() != date || state.HasStartExecuted())
    application.ResetGame(true, date);
  CLaunchIdler launcher(session);
  return RunSetup(session, launcher, country, seed, true, error);
}

bool LaunchSavedGame(CQRVApplication& application, CString const& path, CCountryTag const& country, int seed,
                     CString& error)
{
  if (!KnownCountry(country, error))
    return false;
  // Opened as binary so that the bytes reach the save reader without any line-end translation.
  std::ifstream file(Halvik::ResolvePath(path.GetCharPtr()), std::ios::binary);
  if (!file)
  {
    error = CString("cannot open ") + path;
    return false;
  }
  // The extra parentheses round the first iterator keep this line from being parsed as a function
  // declaration.
  std::string const bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Lives until RunSetup has returned, so the pointer given to the load order stays valid through
  // the passes.
  CBlob save;
  save.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
  application.SetNewSession(new CSession(CString("Launch"), CString("localhost"), SESSION_BASIC_LOCAL, 0, 0, 0, 0,
                                         application.AccessVersion()));
  CSession* session = application.GetSession();
  // No reset comes before this, unlike in LaunchGame: the state is read from the save when the
  // load order executes.
  CLaunchIdler launcher(session);
  // As the setup page's saved-game tab: the save first, then the player and the start. The
  // save keeps its own game-play options.
  session->Post(new CLoadGame(&save));
  return RunSetup(session, launcher, country, seed, false, error);
}

bool LaunchNetworkGame(CQRVApplication& application, SNetworkSetupOptions const& options, CString& error)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CQRVDate date(CString("1.1.1"));
  date.SetFromString(CString(options.date.c_str()));
  if (state.GetDate() != date || state.HasStartExecuted())
    application.ResetGame(true, date);
  // Both are still null when the callbacks below are made. The callbacks capture them by reference
  // and see the later values, so neither may be called until the session and the launcher are
  // assigned.
  CSession* session = nullptr;
  std::unique_ptr<CLaunchIdler> launcher;
  CNetworkSetup setup(
      options,
      [&] {
        // The same lifting of the random ban as in RunSetup; the short sleep keeps the waiting
        // loop from taking a whole processor core.
        CRandom::SetForBidden(false);
        session->Update();
        CRandom::SetForBidden(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      },
      [&] { return launcher->HasStarted(); });
  std::string reason;
  std::unique_ptr<CSession> opened = setup.OpenSession(CString("Launch"), application.AccessVersion(), reason);
  if (opened == nullptr)
  {
    error = CString(reason.c_str());
    return false;
  }
  // Ownership passes to the application, and the plain pointer is then read back from it.
  application.SetNewSession(opened.release());
  session = application.GetSession();
  launcher = std::make_unique<CLaunchIdler>(session);
  CQRVIdler* const previous = state.GetGraphicsOwner();
  state.SetGraphicsOwner(launcher.get());
  // Run is skipped when Join fails, so the reason reported is the one of the step that failed.
  bool const started = setup.Join(*session, reason) && setup.Run(*session, reason);
  state.SetGraphicsOwner(previous);
  if (!started)
    error = CString(reason.c_str());
  return started;
}

// The cast is not checked: the application's interface must already be a CQRVGui.
CInGameIdler* CreateInGameIdler(CQRVApplication& application)
{
  CMultiplayerConfiguration configuration;
  return CreateInGameIdler(*application.GetGraphics(), static_cast<CQRVGui&>(*application.GetGui()), application,
                           false, configuration);
}

CInGameIdler* CreateInGameIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication& application, bool multiplayer,
                                CMultiplayerConfiguration& configuration)
{
  return new CInGameIdler(graphics, gui, application, multiplayer, configuration);
}

CFrontEnd* CreateFrontEnd(CQRVApplication& application)
{
  SLaunchOptions const& options = application.GetLaunchOptions();
  // The trace and the two network options are handed on before the front end is built; the texts
  // are passed even when empty.
  TraceOrders(options.trace);
  CMultiplayerMenuView::SetHostAddress(CString(options.bind.c_str()));
  SetLocalGamesNetwork(CString(options.scanNetwork.c_str()));
  return new CFrontEnd(*application.GetGraphics(), static_cast<CQRVGui&>(*application.GetGui()), application);
}

CNudgeIdler* CreateNudgeIdler(CQRVApplication& application, CString const& tag)
{
  return CreateNudgeIdler(*application.GetGraphics(), static_cast<CQRVGui&>(*application.GetGui()), application, tag);
}

CNudgeIdler* CreateNudgeIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication& application, CString const& tag)
{
  return new CNudgeIdler(graphics, gui, application, tag);
}
