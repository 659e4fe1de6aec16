#include "game/app/launchgame.h"

#include "engine/foundation/random.h"
#include "engine/frame/version.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/country/countrydatabase.h"
#include "game/frontend/frontend.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/ingame/qrvgui.h"
#include "game/state/bookmark.h"
#include "game/state/controlcommands.h"
#include "game/state/frontendcommands.h"
#include "game/state/gamestate.h"
#include "game/state/ingamempcommands.h"
#include "game/state/qrvdate.h"
#include "game/worldmap/qrvgraphics.h"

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
  explicit CLaunchIdler(CSession* session) : m_pSession(session) {}
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return m_pSession; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
  void PreformeGameStart() override { m_bStarted = true; }
  bool HasStarted() const { return m_bStarted; }

private:
  CSession* m_pSession;
  bool m_bStarted = false;
};
} // namespace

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
  if (!country.IsCountry() || CCountryDataBase::AccessInstance()->FindCountry(country.GetIndex()) == nullptr)
  {
    error = CString("no country ") + CString(country.GetTag());
    return false;
  }
  application.SetNewSession(new CSession(CString("Launch"), CString("localhost"), SESSION_BASIC_LOCAL, 0, 0, 0, 0,
                                         application.AccessVersion()));
  CSession* session = application.GetSession();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The history is applied straight to the launch date, as the headless game applies it for a
  // player's start (no date order: one would refresh the knowledge before the start's spreads).
  if (state.GetDate() != date)
    application.ResetGame(true, date);
  CLaunchIdler launcher(session);
  CQRVIdler* const previous = state.GetGraphicsOwner();
  state.SetGraphicsOwner(&launcher);
  int const machine = static_cast<int>(session->GetInternalSessionID());
  session->Post(new CAddPlayer(CString(PLAYER_NAME), machine, true));
  session->Post(new CSetCountryControllerCommand(country, CCountryTag(), machine));
  session->Post(new CSetGamePlayOptions(state.GetGamePlaySettings().GetValues()));
  session->Post(new CSetRandomSeed(seed, 0));
  session->Post(new CStartGame());
  for (int pass = 0; pass < SETUP_PASSES && !launcher.HasStarted(); ++pass)
  {
    CRandom::SetForBidden(false);
    session->Update();
    CRandom::SetForBidden(true);
  }
  state.SetGraphicsOwner(previous);
  if (!launcher.HasStarted())
  {
    error = "the game did not start";
    return false;
  }
  return true;
}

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
  return new CFrontEnd(*application.GetGraphics(), static_cast<CQRVGui&>(*application.GetGui()), application);
}
