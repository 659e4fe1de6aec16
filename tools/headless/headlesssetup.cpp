// The headless game set up by commands: the session of its mode, this machine's player and
// country, the host's bookmark, options, seed and start, and the end of a network game.

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "engine/foundation/random.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/frame/version.h"
#include "engine/session/enetinit.h"
#include "engine/session/host.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/tradeactions.h"
#include "game/diplomacy/treatyactions.h"
#include "game/map/province.h"
#include "game/state/controlcommands.h"
#include "game/state/frontendcommands.h"
#include "game/state/gamecommand.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"
#include "game/state/ingamempcommands.h"
#include "tools/headless/headlessgame.h"

namespace
{
constexpr double SETUP_SECONDS = 90.0;   // players that have not all chosen by then never will
constexpr double HOST_SETTLE_SECONDS = 1.0; // orders posted with the last day reach every machine
constexpr double JOIN_SETTLE_SECONDS = 2.0;
constexpr double LEAVE_SECONDS = 20.0;    // the host waits this long for the joined machines to go

int PlayersWithCountry()
{
  int count = 0;
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    if (human.GetCountry().IsCountry())
      ++count;
  return count;
}
} // namespace

bool CHeadlessGame::IsSetUpByCommands() const
{
  return m_Options.hostPort > 0 || m_Options.joinPort > 0 || !m_Options.country.empty();
}

bool CHeadlessGame::OpenSession()
{
  CVersion const version(CString("headless"));
  if (m_Options.hostPort > 0 || m_Options.joinPort > 0)
    RegisterNetworkTransports();
  if (m_Options.peerTimeoutMs > 0)
    SetPeerTimeouts(static_cast<uint32_t>(m_Options.peerTimeoutMs), 2 * static_cast<uint32_t>(m_Options.peerTimeoutMs));
  if (m_Options.hostPort > 0)
  {
    m_pSession = std::make_unique<CSession>(CString("headless"), CString("127.0.0.1"), SESSION_BASIC_HOST,
                                            m_Options.hostPort, HOST_PEER_LIMIT, 0, 0, version);
    CNetworkServer* server = dynamic_cast<CNetworkServer*>(m_pSession->GetServer());
    if (server == nullptr || !server->IsListening())
    {
      m_Error = "cannot host a game on port " + std::to_string(m_Options.hostPort);
      return false;
    }
  }
  else if (m_Options.joinPort > 0)
    m_pSession = std::make_unique<CSession>(CString("headless"), CString("127.0.0.1"), SESSION_BASIC_CLIENT,
                                            m_Options.joinPort, 0, 0, 0, version);
  else
    m_pSession = std::make_unique<CSession>(CString("headless"), CString("localhost"), SESSION_BASIC_LOCAL, 0, 0, 0, 0,
                                            version);
  m_pWatch = std::make_unique<CHeadlessSessionWatch>();
  m_pSession->Attach(m_pWatch.get());
  return true;
}

void CHeadlessGame::HandleLostMachines()
{
  if (m_pWatch == nullptr || !m_pWatch->m_bMachinesLost || !m_pSession->IsHost())
    return;
  m_pWatch->m_bMachinesLost = false;
  HandOverLostMachines(*m_pSession);
}

bool CHeadlessGame::JoinGame()
{
  if (m_Options.joinPort <= 0)
    return true;
  if (m_pSession->CheckSessionType() == 0 || !m_pSession->Connect(0))
  {
    m_Error = "cannot join the game on port " + std::to_string(m_Options.joinPort);
    // The host answers a machine that comes once the game runs with the session's refusal.
    if (m_pSession->GetState() == SESSION_REJOIN_REFUSED)
      m_Error += ": the host refused this machine, its game has started";
    return false;
  }
  // The host's setup so far, executed before anything else.
  CRandom::SetForBidden(false);
  m_pSession->RequestSynch();
  CRandom::SetForBidden(true);
  return true;
}

void CHeadlessGame::SetupFrame()
{
  CRandom::SetForBidden(false);
  m_pSession->Update();
  CRandom::SetForBidden(true);
  HandleLostMachines();
  // The host's first days may arrive with the start.
  if (m_bStarted)
    m_nDays = static_cast<int>(CCurrentGameState::AccessInstance().GetDate().GetJulianDay() - m_nStartDay);
  if (m_Options.hostPort > 0 || m_Options.joinPort > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

template <class F>
bool CHeadlessGame::FramesUntil(F condition, double seconds)
{
  auto const begin = std::chrono::steady_clock::now();
  while (!condition())
  {
    if (m_pSession->HasEnded() ||
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() > seconds)
      return false;
    SetupFrame();
  }
  return true;
}

bool CHeadlessGame::RunSetup()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  bool const host = m_Options.joinPort <= 0;
  int const machine = static_cast<int>(m_pSession->GetInternalSessionID());
  // Over the network each machine issues ids of its own type, as the host gave it its number;
  // a game alone keeps issuing those of machine 0.
  if (m_Options.hostPort > 0 || m_Options.joinPort > 0)
    CReferenceObject::SetLocalMachine(machine);
  std::string name = m_Options.name;
  if (name.empty())
    name = m_Options.hostPort > 0 ? "host" : "player";
  CCountryTag const country = CCountryDataBase::AccessInstance()->GetTag(CString(m_Options.country.c_str()));
  if (!m_Options.country.empty() && !country.IsCountry())
  {
    m_Error = "no country " + m_Options.country;
    return false;
  }
  // No two players of a game share a name: the machine that comes second stays out.
  auto const nameTaken = [&] { return CAddPlayer::IsNameTaken(CString(name.c_str()), machine); };
  if (nameTaken())
  {
    m_Error = "NAME_TAKEN";
    m_pSession->Disconnect(1000); // the host sees this machine go at once
    return false;
  }
  m_pSession->Post(new CAddPlayer(CString(name.c_str()), machine, true));
  if (!host && !FramesUntil([&] { return state.FindHuman(machine) != nullptr || nameTaken(); }, SETUP_SECONDS))
  {
    m_Error = "the host did not take this player";
    return false;
  }
  if (nameTaken())
  {
    m_Error = "NAME_TAKEN";
    m_pSession->Disconnect(1000); // the host sees this machine go at once
    return false;
  }
  if (country.IsCountry())
    m_pSession->Post(new CSetCountryControllerCommand(country, CCountryTag(), machine));
  if (!host && country.IsCountry() && m_Options.setupPauseMs > 0)
  {
    // Once the choice is in, this machine serves nothing for a while: the host starts, and its
    // start and first days come in one batch.
    FramesUntil([&] {
      CHuman const* human = state.FindHuman(machine);
      return human != nullptr && human->GetCountry() == country;
    }, SETUP_SECONDS);
    std::this_thread::sleep_for(std::chrono::milliseconds(m_Options.setupPauseMs));
  }
  if (m_Options.forge && !host)
  {
    // What only the host, or another machine, may give: each is refused and logged there.
    m_pSession->Post(new CSetCountryControllerCommand(country, CCountryTag(), CGameCommand::HOST_MACHINE));
    m_pSession->Post(new CAddPlayer(CString("forged"), CGameCommand::HOST_MACHINE, false));
    m_pSession->Post(new CStartGame());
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
    if (!FramesUntil([&] { showPlayers(); return PlayersWithCountry() >= players; }, SETUP_SECONDS))
    {
      m_Error = "the players did not all choose a country";
      return false;
    }
    // A saved game keeps its own date.
    CList<CBookmark> const* bookmarks = m_Options.hostPort > 0 && !state.IsSaveGame()
                                            ? &CBookmarkDatabase::AccessInstance()->GetBookmarks()
                                            : nullptr;
    if (bookmarks != nullptr && !bookmarks->IsEmpty())
    {
      CBookmark const& bookmark = *bookmarks->GetHead();
      m_pSession->Post(new CSelectBookmark(bookmark));
      // The date the setup pages post in answer comes before the start.
      if (!FramesUntil([&] { return state.GetDate() == bookmark.GetDate(); }, SETUP_SECONDS))
      {
        m_Error = "the bookmark's date was not applied";
        return false;
      }
    }
    m_pSession->Post(new CSetGamePlayOptions(state.GetGamePlaySettings().GetValues()));
    m_pSession->Post(new CSetRandomSeed(m_Options.seed, 0));
    m_pSession->Post(new CStartGame());
  }
  if (!FramesUntil([&] { return m_bStarted; }, SETUP_SECONDS))
  {
    m_Error = "the game did not start";
    return false;
  }
  if (m_Options.forge && !host && country.IsCountry())
    PostForgedDiplomacy(country);
  return true;
}

void CHeadlessGame::PostForgedDiplomacy(CCountryTag const& own)
{
  // Another country to speak for: the first real one of the database that is not this machine's.
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  CCountryTag other;
  for (int index = 1; index < database->GetNumberOfCountries() && !other.IsCountry(); ++index)
    if (CCountry* candidate = database->FindCountry(index);
        candidate != nullptr && candidate->GetTag() != own && candidate->GetTag().IsReal())
      other = candidate->GetTag();
  CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
  // A guarantee the other country would be free to give: the host refuses it from this machine.
  m_pSession->Post(new CDiplomaticActionCommand(new CGuaranteeAction(other, own, today)));
  // An acceptance of this machine's own of what nobody proposed: it answers nothing, and the
  // host drops it as invalid.
  auto* accepted = new CAllianceAction(other, own, today);
  accepted->SetType(CDiplomaticAction::ACCEPTED);
  m_pSession->Post(new CDiplomaticActionCommand(accepted));
  // An answer speaks for its recipient. This machine proposes a trade agreement to the host's
  // country, as it may; days later, while the request waits, it answers it in the host's name:
  // a valid answer, refused as sent by a machine that does not play the country.
  CCountryTag host;
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    if (human.GetSessionID() == static_cast<int>(CGameCommand::HOST_MACHINE))
      host = human.GetCountry();
  if (!host.IsCountry() || host == own)
    return;
  m_pSession->Post(new CDiplomaticActionCommand(new CTradeAgreementAction(own, host, today)));
  auto* answered = new CTradeAgreementAction(own, host, today);
  answered->SetType(CDiplomaticAction::ACCEPTED);
  m_Script.AddDelayed(m_nDays + FORGED_ANSWER_DAYS, std::make_unique<CDiplomaticActionCommand>(answered));
}

void CHeadlessGame::OnBookmark(CQRVDate const& date)
{
  m_pSession->Post(new CSetHistoryDate(date));
}

void CHeadlessGame::BeginGame()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (int i = 0; i < m_Provinces.GetSize(); ++i)
    m_Provinces[i]->SetGraphicsOwner(state.GetGraphicsOwner());
  state.SetGamespeed(CGameState::MAX_SPEED);
  StartEvents();
  state.SetUpGame(!state.IsSaveGame());
  m_bStarted = true;
  m_nStartDay = state.GetDate().GetJulianDay();
  m_StartCountries.clear();
  for (CHuman const& human : state.GetHumans())
    if (human.GetCountry().IsCountry())
      m_StartCountries.push_back(human.GetCountry());
  m_StartSummary = Summary();

  std::ostringstream line;
  line << "date " << state.GetDate().GetQrvString().GetStdString() << " seed " << CSystem::_nSeed << " draws "
       << CSystem::_nRandomCount << " options";
  CArray<int> const options = state.GetGamePlaySettings().GetValues();
  for (int i = 0; i < options.GetSize(); ++i)
    line << (i == 0 ? " " : ",") << options[i];
  line << " humans";
  for (CHuman const& human : state.GetHumans())
    line << " " << human.GetName().GetStdString() << "/" << human.GetSessionID() << "/" << human.GetCountry().GetTag()
         << (human.IsPrimaryLocal() ? "/primary" : "");
  m_SetupLine = line.str();
}

std::string CHeadlessGame::HumansLine() const
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  std::string line;
  for (CHuman const& human : state.GetHumans())
    line += (line.empty() ? "" : " ") + human.GetName().GetStdString() + "/" + std::to_string(human.GetSessionID()) + "/" +
            human.GetCountry().GetTag();
  line += " computer";
  for (CCountryTag const& country : m_StartCountries)
    if (state.IsControllerAI(country))
      line += std::string(" ") + country.GetTag();
  return line;
}

void CHeadlessGame::Finish()
{
  if (m_Options.hostPort <= 0 && m_Options.joinPort <= 0)
    return;
  bool const host = m_Options.hostPort > 0;
  // The machines leaving now leave a game that is over: nothing is handed to the computer.
  if (m_pWatch != nullptr)
    m_pSession->Detach(m_pWatch.get());
  m_pWatch.reset();
  FramesUntil([] { return false; }, host ? HOST_SETTLE_SECONDS : JOIN_SETTLE_SECONDS);
  if (host)
    FramesUntil([&] { return m_pSession->GetConnectionList().GetSize() <= 1; }, LEAVE_SECONDS);
  m_pSession->Disconnect(0);
}
