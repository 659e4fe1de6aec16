// The headless game set up by commands through the shared network setup (the session of its
// mode, this machine's player and country, the host's bookmark, options, seed and start), the
// host's steps for lost machines, and the end of a network game.

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/foundation/random.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/frame/version.h"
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
#include "game/state/gameversion.h"
#include "game/state/historydatabase.h"
#include "game/state/ingamempcommands.h"
#include "game/state/networksetup.h"
#include "tools/headless/headlessgame.h"

namespace
{
constexpr double HOST_SETTLE_SECONDS = 1.0; // the last messages reach every machine
constexpr double JOIN_SETTLE_SECONDS = 2.0;
constexpr double LEAVE_SECONDS = 20.0;    // the host waits this long for the joined machines to go
} // namespace

CNetworkSetup CHeadlessGame::NetworkSetup()
{
  SNetworkSetupOptions options;
  options.hostPort = m_Options.hostPort;
  options.players = m_Options.players;
  options.joinPort = m_Options.joinPort;
  options.name = m_Options.name;
  options.country = m_Options.country;
  options.seed = m_Options.seed;
  if (m_Options.startGiven)
    options.date = m_Options.startDate;
  options.peerTimeoutMs = m_Options.peerTimeoutMs;
  options.forge = m_Options.forge;
  options.setupPauseMs = m_Options.setupPauseMs;
  CNetworkSetup setup(options, [this] { SetupFrame(); }, [this] { return m_bStarted; });
  setup.ShowPlayersTo(m_PlayerSink);
  return setup;
}

bool CHeadlessGame::IsSetUpByCommands() const
{
  return m_Options.hostPort > 0 || m_Options.joinPort > 0 || !m_Options.country.empty();
}

bool CHeadlessGame::OpenSession()
{
  // Over the network the game program's version: it may join this machine, or host it.
  CVersion version{CString(GAME_VERSION_NAME)};
  if (m_Options.hostPort > 0 || m_Options.joinPort > 0)
    AddGameDataChecksum(version);
  m_pSession = NetworkSetup().OpenSession(CString("headless"), version, m_Error);
  if (m_pSession == nullptr)
    return false;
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
  return NetworkSetup().Join(*m_pSession, m_Error);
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

bool CHeadlessGame::RunSetup()
{
  if (!NetworkSetup().Run(*m_pSession, m_Error))
    return false;
  CCountryTag const country = CCountryDataBase::AccessInstance()->GetTag(CString(m_Options.country.c_str()));
  if (m_Options.forge && m_Options.joinPort > 0 && country.IsCountry())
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
  state.SetGamespeed(m_Options.speed >= 0 ? m_Options.speed : CGameState::MAX_SPEED);
  StartEvents();
  state.SetUpGame(!state.IsSaveGame());
  m_bStarted = true;
  m_nStartDay = state.GetDate().GetJulianDay();
  m_StartCountries.clear();
  m_RecruitBounds.clear();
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
  CNetworkSetup const setup = NetworkSetup();
  setup.FramesUntil(*m_pSession, [] { return false; }, host ? HOST_SETTLE_SECONDS : JOIN_SETTLE_SECONDS);
  if (host)
    setup.FramesUntil(*m_pSession, [&] { return m_pSession->GetConnectionList().GetSize() <= 1; }, LEAVE_SECONDS);
  m_pSession->Disconnect(0);
}
