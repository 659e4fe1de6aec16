#pragma once
// Watches the session of a network game while it runs. When this machine loses the host the
// game stops for good behind "player_lost_window" (no continue button; the forced pause that
// only a forced request lifts). When other machines drop, their players leave the game, their
// countries lose their player, the game pauses on every machine, the window names them and a
// chat line to all tells everybody; the window's buttons go on, save, or hand every country
// lost since the last hand-over to the computer ("AI").

#include <memory>

#include "engine/foundation/list.h"
#include "engine/session/sessioninfoobserver.h"
#include "game/country/countrytag.h"
#include "game/state/human.h"

class CFixedWindow;
class CInGameIdler;
class CSession;
template <class T>
class CButtonObserverGlue;

class CMultiplayerHandler : public CSessionInfoObserver
{
public:
  // Makes the window hidden and attaches itself to the idler's session.
  explicit CMultiplayerHandler(CInGameIdler* idler);
  // Detaches from the session; the window stays with the interface, which kills it.
  ~CMultiplayerHandler() override;
  CMultiplayerHandler(CMultiplayerHandler const&) = delete;
  CMultiplayerHandler& operator=(CMultiplayerHandler const&) = delete;

  void OnSessionChange(ESessionInfoType type) override;

  void Continue();
  void Save();
  void Quit();

  CFixedWindow* GetWindow() const { return m_pWindow; }
  CList<CCountryTag> const& GetLostCountries() const { return m_LostCountries; }

private:
  void OnServerLost();
  void OnPlayersLost();
  // Sets the window's text box to the string.
  void SetText(char const* box, CString const& text);

  CInGameIdler* m_pIdler;
  CFixedWindow* m_pWindow = nullptr;  // the interface's
  std::unique_ptr<CButtonObserverGlue<CMultiplayerHandler>> m_pContinueGlue, m_pSaveGlue, m_pQuitGlue;
  CList<CHuman> m_LostPlayers;        // of the report being handled
  CList<CCountryTag> m_LostCountries; // since the last Quit
  CSession* m_pSession = nullptr;    // observed from construction to destruction
};
