// The setup page's country choice, the start and the launch: a province of the map or a
// shortcut shield posts the player's country; the start posts the seed and the start command;
// once that has executed the page's update launches the game.
#include <algorithm>

#include "engine/foundation/log.h"
#include "engine/foundation/system.h"
#include "engine/gui/buttonstandard.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/launchmessages.h"
#include "game/app/launchgame.h"
#include "game/app/qrvapplication.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gamesetup.h"
#include "game/map/province.h"
#include "game/rules/gamelog.h"
#include "game/state/controlcommands.h"
#include "game/state/frontendcommands.h"
#include "game/state/gamestate.h"
#include "game/state/ingamempcommands.h"
#include "game/state/savegame.h"

void CGameSetup::SelectCountry(CCountryTag const& tag)
{
  CSession* session = GetSession();
  if (session == nullptr)
    return;
  // The previous country is the one the player holds at this click, not at the last one's
  // execution: two quick clicks name the same previous country.
  Post(new CSetCountryControllerCommand(tag, CCurrentGameState::AccessInstance().GetPlayer(),
                                        static_cast<int>(session->GetInternalSessionID())));
}

void CGameSetup::OnProvinceClicked(CProvince const* province)
{
  if (province == nullptr || !province->GetOwner().IsCountry())
    return;
  SelectCountry(province->GetOwner());
  PlaySound("country_select");
}

void CGameSetup::OnShortcutSelected(CGuiObject* shield)
{
  auto tag = m_ShortcutTags.GetHead();
  for (auto it = m_ShortcutShields.GetHead(); it.IsValid() && tag.IsValid(); ++it, ++tag)
  {
    if (static_cast<CGuiObject*>(*it) != shield)
      continue;
    if (!(*tag).IsCountry())
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Atempted to select an invalid tag using a shortcut." << std::endl;
      return;
    }
    SelectCountry(*tag);
    if (CCountry* country = CCurrentGameState::AccessInstance().GetCountry(*tag))
      if (CProvince* capital = country->GetCapitalLocation())
        GetFrontEnd()->CenterToProvince(capital);
    return;
  }
}

void CGameSetup::OnShieldClick()
{
  if (GetState() != LOBBY_SINGLEPLAYER)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  if (state.GetHumans().IsEmpty())
    return;
  CCountryTag const tag = state.GetHumans().GetHeadData().GetCountry();
  if (!tag.IsCountry())
    return;
  if (CCountry* country = state.GetCountry(tag))
    if (CProvince* capital = country->GetCapitalLocation())
      GetFrontEnd()->CenterToProvince(capital);
}

bool CGameSetup::CanStart() const
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CList<CHuman> const& humans = state.GetHumans();
  if (m_bTransferring || humans.IsEmpty())
    return false;
  for (CHuman const& human : humans)
  {
    if (!human.GetCountry().IsCountry())
      return false;
    CCountry* country = state.GetCountry(human.GetCountry());
    if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
      return false;
  }
  return GetState() == LOBBY_SINGLEPLAYER || humans.GetSize() >= 2;
}

void CGameSetup::PostStart()
{
  double const seconds = std::clamp(CSystem::AccessInstance()->GetTime(), 0.0, 4294967295.0);
  CSystem::_nRandomCount = 0;
  CSystem::_nSeed = static_cast<int32_t>(static_cast<uint32_t>(seconds));
  // The seed in the game's log, so that the start can be played again without a window.
  Log(__FILE__, __LINE__, LOG_GAME) << "Random seed " << CSystem::_nSeed << std::endl;
  Post(new CSetRandomSeed(CSystem::_nSeed, CSystem::_nRandomCount));
  Post(new CStartGame());
}

void CGameSetup::Start()
{
  // A game set up through the online lobby asks the lobby first: its answer starts the game
  // (OnStartAccepted), and until then the page keeps following its session.
  if (CSession* lobby = GetLobbySession())
  {
    CGameInfo const* game = lobby->GetMetaserverGame();
    CQRVApplication const& application = *GetFrontEnd()->GetSuper();
    lobby->Post(new CLaunchRequest(game != nullptr ? game->GetId() : 0, nullptr, application.GetMetaserverUser(),
                                   application.GetMetaserverPass()));
    return;
  }
  PostStart();
  if (m_bObserving)
    if (CSession* session = GetSession())
      session->Detach(this);
  m_bObserving = false;
}

void CGameSetup::OnStartAccepted()
{
  // A late answer after the page was left starts nothing.
  if (GetLobbySession() == nullptr || !IsShown())
    return;
  PostStart();
}

void CGameSetup::LaunchGame()
{
  CSession* session = GetSession();
  if (session != nullptr)
  {
    if (m_bObserving)
      session->Detach(this);
    m_bObserving = false;
    session->Disconnect(SESSION_WAIT_MS);
  }
  bool const alone = GetState() == LOBBY_SINGLEPLAYER;
  if (alone)
  {
    // The game alone starts as every game launched without the menu: from the history applied
    // straight to its date (the dates the page stepped through replayed history and refreshed
    // knowledge on the way, which a game started at that date never saw), with the setup orders
    // of the chosen country and the seed posted on a fresh local "Launch" session. A saved game
    // starts as the program's load of that file does: read again whole, then the same orders.
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    CQRVDate const date = state.GetDate();
    CCountryTag const country = state.GetHumans().IsEmpty() ? CCountryTag() : state.GetHumans().GetHeadData().GetCountry();
    int const seed = CSystem::_nSeed;
    CQRVApplication& application = *GetFrontEnd()->GetSuper();
    CString error;
    bool launched = false;
    if (state.IsSaveGame() && !m_SaveName.IsEmpty())
    {
      state.ClearHumans();
      launched = ::LaunchSavedGame(application, CSaveGame::GetSavePath(m_SaveName), country, seed, error);
    }
    else
    {
      // The options chosen on this page outlive the reset.
      CArray<int> const options = state.GetGamePlaySettings().GetValues();
      application.ResetGame(true, date);
      state.GetGamePlaySettings().SetValues(options);
      launched = ::LaunchGame(application, date, country, seed, error);
    }
    if (!launched)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "The game cannot start: " << error << std::endl;
      return;
    }
  }
  GetFrontEnd()->SetMultiplayerStatus(!alone);
  GetFrontEnd()->LaunchGame();
}
