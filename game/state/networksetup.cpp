#include "game/state/networksetup.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/foundation/referenceobject.h"
#include "engine/frame/version.h"
#include "engine/session/enetinit.h"
#include "engine/session/host.h"
#include "engine/session/session.h"
#include "game/country/countrydatabase.h"
#include "game/state/bookmark.h"
#include "game/state/controlcommands.h"
#include "game/state/frontendcommands.h"
#include "game/state/gamestate.h"
#include "game/state/ingamempcommands.h"

namespace
{
int PlayersWithCountry()
{
  int count = 0;
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    if (human.GetCountry().IsCountry())
      ++count;
  return count;
}
} // namespace

std::string SNetworkSetupOptions::PlayerName() const
{
  if (!name.empty())
    return name;
  return hostPort > 0 ? "host" : "player";
}

CNetworkSetup::CNetworkSetup(SNetworkSetupOptions const& options, std::function<void()> frame,
                             std::function<bool()> started)
  : m_Options(options), m_Frame(std::move(frame)), m_Started(std::move(started))
{
}

std::unique_ptr<CSession> CNetworkSetup::OpenSession(CString const& name, CVersion const& version,
                                                     std::string& error) const
{
  if (m_Options.IsNetwork())
    RegisterNetworkTransports();
  if (m_Options.peerTimeoutMs > 0)
    SetPeerTimeouts(static_cast<uint32_t>(m_Options.peerTimeoutMs), 2 * static_cast<uint32_t>(m_Options.peerTimeoutMs));
  if (m_Options.hostPort > 0)
  {
    auto session = std::make_unique<CSession>(name, CString("127.0.0.1"), SESSION_BASIC_HOST, m_Options.hostPort,
                                              HOST_PEER_LIMIT, 0, 0, version);
    CNetworkServer* server = dynamic_cast<CNetworkServer*>(session->GetServer());
    if (server == nullptr || !server->IsListening())
    {
      error = "cannot host a game on port " + std::to_string(m_Options.hostPort);
      return nullptr;
    }
    return session;
  }
  if (m_Options.joinPort > 0)
    return std::make_unique<CSession>(name, CString("127.0.0.1"), SESSION_BASIC_CLIENT, m_Options.joinPort, 0, 0, 0,
                                      version);
  return std::make_unique<CSession>(name, CString("localhost"), SESSION_BASIC_LOCAL, 0, 0, 0, 0, version);
}

bool CNetworkSetup::Join(CSession& session, std::string& error) const
{
  if (m_Options.joinPort <= 0)
    return true;
  error = "cannot join the game on port " + std::to_string(m_Options.joinPort);
  bool const joined = session.CheckSessionType() != 0 && session.GetState() != SESSION_BAD_VERSION && session.Connect(0);
  // A host of another version or over other data takes no machine of this one.
  if (session.GetState() == SESSION_BAD_VERSION)
  {
    error += ": the host plays another version of the game or other data";
    return false;
  }
  if (!joined)
  {
    // The host answers a machine that comes once the game runs with the session's refusal.
    if (session.GetState() == SESSION_REJOIN_REFUSED)
      error += ": the host refused this machine, its game has started";
    return false;
  }
  error.clear();
  // The host's setup so far, executed before anything else.
  CRandom::SetForBidden(false);
  session.RequestSynch();
  CRandom::SetForBidden(true);
  return true;
}

bool CNetworkSetup::FramesUntil(CSession& session, std::function<bool()> const& condition, double seconds) const
{
  auto const begin = std::chrono::steady_clock::now();
  while (!condition())
  {
    if (session.HasEnded() ||
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() > seconds)
      return false;
    m_Frame();
  }
  return true;
}

bool CNetworkSetup::Run(CSession& session, std::string& error)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  bool const host = m_Options.IsHost();
  int const machine = static_cast<int>(session.GetInternalSessionID());
  auto const until = [&](std::function<bool()> const& condition) {
    return FramesUntil(session, condition, SETUP_SECONDS);
  };
  // Over the network each machine issues ids of its own type, as the host gave it its number;
  // a game alone keeps issuing those of machine 0.
  if (m_Options.IsNetwork())
    CReferenceObject::SetLocalMachine(machine);
  std::string const name = m_Options.PlayerName();
  CCountryTag const country = CCountryDataBase::AccessInstance()->GetTag(CString(m_Options.country.c_str()));
  if (!m_Options.country.empty() && !country.IsCountry())
  {
    error = "no country " + m_Options.country;
    return false;
  }
  // No two players of a game share a name: the machine that comes second stays out.
  auto const nameTaken = [&] { return CAddPlayer::IsNameTaken(CString(name.c_str()), machine); };
  auto const refuseName = [&] {
    error = "NAME_TAKEN";
    session.Disconnect(1000); // the host sees this machine go at once
    return false;
  };
  if (nameTaken())
    return refuseName();
  session.Post(new CAddPlayer(CString(name.c_str()), machine, true));
  if (!host && !until([&] { return state.FindHuman(machine) != nullptr || nameTaken(); }))
  {
    error = "the host did not take this player";
    return false;
  }
  if (nameTaken())
    return refuseName();
  if (country.IsCountry())
    session.Post(new CSetCountryControllerCommand(country, CCountryTag(), machine));
  if (!host && country.IsCountry() && m_Options.setupPauseMs > 0)
  {
    // Once the choice is in, this machine serves nothing for a while: the host starts, and its
    // start and first days come in one batch.
    until([&] {
      CHuman const* human = state.FindHuman(machine);
      return human != nullptr && human->GetCountry() == country;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(m_Options.setupPauseMs));
  }
  if (m_Options.forge && !host)
  {
    // What only the host, or another machine, may give: each is refused and logged there.
    session.Post(new CSetCountryControllerCommand(country, CCountryTag(), CGameCommand::HOST_MACHINE));
    session.Post(new CAddPlayer(CString("forged"), CGameCommand::HOST_MACHINE, false));
    session.Post(new CStartGame());
  }
  if (host)
  {
    int const players = m_Options.hostPort > 0 ? m_Options.players : 1;
    std::vector<int> shown;
    auto const showPlayers = [&] {
      for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
        if (m_PlayerSink && human.GetCountry().IsCountry() &&
            std::find(shown.begin(), shown.end(), human.GetSessionID()) == shown.end())
        {
          shown.push_back(human.GetSessionID());
          m_PlayerSink(human.GetName().GetStdString() + " machine " + std::to_string(human.GetSessionID()));
        }
    };
    if (!until([&] { showPlayers(); return PlayersWithCountry() >= players; }))
    {
      error = "the players did not all choose a country";
      return false;
    }
    // A saved game keeps its own date; a date of the caller's goes to every machine as it is,
    // else the first bookmark's, which the screen in front answers with its date.
    if (m_Options.hostPort > 0 && !state.IsSaveGame())
    {
      CQRVDate target(CString("1.1.1"));
      if (!m_Options.date.empty())
      {
        target.SetFromString(CString(m_Options.date.c_str()));
        session.Post(new CSetHistoryDate(target));
      }
      else if (CList<CBookmark> const& bookmarks = CBookmarkDatabase::AccessInstance()->GetBookmarks();
               !bookmarks.IsEmpty())
      {
        target = bookmarks.GetHead()->GetDate();
        session.Post(new CSelectBookmark(*bookmarks.GetHead()));
      }
      else
        target = state.GetDate();
      // The date comes before the start.
      if (!until([&] { return state.GetDate() == target; }))
      {
        error = "the bookmark's date was not applied";
        return false;
      }
    }
    session.Post(new CSetGamePlayOptions(state.GetGamePlaySettings().GetValues()));
    session.Post(new CSetRandomSeed(m_Options.seed, 0));
    session.Post(new CStartGame());
  }
  if (!until([&] { return m_Started(); }))
  {
    error = "the game did not start";
    return false;
  }
  return true;
}
