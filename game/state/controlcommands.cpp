/*
 * Keeps the list of human players, the countries they control and the start date in step through
 * posted orders. Players are added and removed under names that must differ as the chat shows
 * them, and the controller order ties a human to a country and marks it as played locally,
 * remotely or by the computer. MayGiveNow judges an order by the machine that sends it, IsValid by
 * the state it meets, and Execute changes the game state and then tells the lobby if one is open.
 * When machines drop out, the host turns each loss into orders of these same kinds.
 */
#include "game/state/controlcommands.h"

#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/frame/settings.h"
#include "engine/session/chatmessage.h"
#include "engine/session/session.h"
#include "game/country/countrydatabase.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"
#include "game/state/lobbyinterface.h"
#include "game/state/qrvidler.h"

namespace
{
// The map options the setup screen's map shows after a change of date (with political colours).
constexpr uint32_t FRONTEND_MAP_OPTIONS = 0xFF9A;

// Countries travel as text and are looked up in this machine's own database.
CCountryTag ReadTag(CReader& reader)
{
  CString text;
  reader.Read(text);
  return CCountryDataBase::AccessInstance()->GetTag(text);
}

int LocalMachine(CGameState const& state)
{
  // Without a session the result is -1, the value CAddPlayer refuses as a machine id.
  CSession* session = state.GetSession();
  return session != nullptr ? static_cast<int>(session->GetInternalSessionID()) : -1;
}
} // namespace

// --- addplayer

void CAddPlayer::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_name, m_Name);
  writer.Write(KW_machineid, m_nMachineID);
  // The flag makes one order serve both ways: true adds the human, false removes it.
  writer.Write(KW_value, m_bAdd);
}

void CAddPlayer::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name:
    reader.Read(m_Name);
    break;
  case KW_machineid:
    reader.Read(m_nMachineID);
    break;
  case KW_value:
    reader.Read(m_bAdd);
    break;
  default:
    CCommand::ReadMember(reader, token);
  }
}

// Used only for comparing; the name as typed is what gets stored. Two names clash when they differ
// only in case, outer spaces or whatever the chat's plain text drops.
CString CAddPlayer::ComparableName(CString const& name)
{
  // As the chat shows it, without the spaces around it, and in small letters (code page 1252:
  // the accented capitals are 0xC0 to 0xDE but the multiplication sign).
  std::string const plain = CChatMessage::PlainText(name).GetStdString();
  // A name of nothing but spaces becomes the empty string, which IsValid refuses for a new player.
  size_t const first = plain.find_first_not_of(' ');
  if (first == std::string::npos)
    return CString();
  // The length runs from the first to the last character that is not a space. For "  Ab " these
  // are at 2 and 3, so 3 + 1 - 2 = 2 characters remain; spaces inside a name stay.
  std::string folded = plain.substr(first, plain.find_last_not_of(' ') + 1 - first);
  for (char& c : folded)
  {
    // Where char is signed, bytes from 0x80 up are negative and would miss the accented range
    // below, so the comparison is made on the unsigned value.
    unsigned char const u = static_cast<unsigned char>(c);
    // Small letters lie 32 above their capitals in both ranges: 'A' is 65 and 'a' 97, 0xC0 becomes
    // 0xE0.
    if (u >= 'A' && u <= 'Z')
      c = static_cast<char>(u + 32);
    else if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
      c = static_cast<char>(u + 32);
  }
  return CString(folded);
}

bool CAddPlayer::IsNameTaken(CString const& name, int machineId)
{
  CString const wanted = ComparableName(name);
  // The machine's own entry is left out, so a player does not clash with himself when his order is
  // sent again.
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    if (human.GetSessionID() != machineId && ComparableName(human.GetName()) == wanted)
      return true;
  return false;
}

bool CAddPlayer::IsValid()
{
  // A removal needs only a name that is not empty. An addition also needs a real machine id and a
  // name with something visible in it.
  if (m_Name.IsEmpty() || (m_bAdd && (m_nMachineID == -1 || ComparableName(m_Name).IsEmpty())))
    return false;
  return !m_bAdd || !IsNameTaken(m_Name, m_nMachineID);
}

// Not a pure test: on the host it may also drop the sending machine. Additions are held against
// the names already taken; other removals pass.
bool CAddPlayer::MayGiveNow(uint32_t machineId) const
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CHuman const* human = state.FindHuman(m_nMachineID);
  if (!m_bAdd && machineId != HOST_MACHINE && (state.HasStartExecuted() || state.HasGameStarted()) &&
      human != nullptr && human->GetCountry().IsCountry())
  {
    // A player who leaves the running game leaves as a lost machine does: the host lets the
    // machine go, and the session's lost list takes its country to the computer (or to the
    // host's lost-player window). The removal itself would leave the country unplayed.
    if (CSession* session = state.GetSession(); session != nullptr && session->IsHost())
      session->KickUser(machineId);
    // Refused as an order even though the player does leave: the departure goes through the
    // session's lost list instead.
    return false;
  }
  return !m_bAdd || !IsNameTaken(m_Name, m_nMachineID);
}

void CAddPlayer::Execute()
{
  CGameState& state = CCurrentGameState::AccessInstance();
  // Built from the order's name and machine id alone, so it carries no country; the controller
  // order supplies that later.
  CHuman human(m_Name, m_nMachineID);
  if (m_bAdd)
    state.AddHuman(human);
  else
    state.RemoveHuman(human);
  if (CLobbyInterface* lobby = CLobbyInterface::Find())
  {
    CHuman copy(human);
    if (m_bAdd)
      lobby->HumanAdded(copy);
    else
      lobby->HumanRemoved(copy);
  }
}

// --- set_controller

void CSetCountryControllerCommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_machineid, m_nMachineID);
  writer.Write(KW_country, m_Country.GetString());
  // The country given up is written only when there is one; a reader that meets no such entry
  // keeps its default.
  if (m_Other.IsCountry())
    writer.Write(KW_other, m_Other.GetString());
}

void CSetCountryControllerCommand::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_machineid:
    reader.Read(m_nMachineID);
    break;
  case KW_country:
    m_Country = ReadTag(reader);
    break;
  case KW_other:
    m_Other = ReadTag(reader);
    break;
  default:
    CCommand::ReadMember(reader, token);
  }
}

bool CSetCountryControllerCommand::MayGiveNow(uint32_t machineId) const
{
  if (machineId == HOST_MACHINE)
    return true;
  // A joined machine's choice of the setup, of a real country, that no other human plays.
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  // A joined machine may choose only during setup. Once the start has executed or the game runs,
  // control changes come from the host.
  if (state.HasStartExecuted() || state.HasGameStarted() || !m_Country.IsCountry())
    return false;
  for (CHuman const& human : state.GetHumans())
    if (human.GetSessionID() != m_nMachineID && human.GetCountry().GetIndex() == m_Country.GetIndex())
      return false;
  return true;
}

bool CSetCountryControllerCommand::IsValid()
{
  // The tag "---" stands for no country and passes, since Execute then leaves the human in the
  // game without one.
  if (m_Country.GetString() == CString("---"))
    return true;
  if (!m_Country.IsCountry())
    return false;
  // The host's own player may join another on a country; a joined machine's player never
  // does, as the check on arrival has it, whichever of two choices in one batch comes second.
  if (m_nMachineID == static_cast<int>(HOST_MACHINE))
    return true;
  // By the time a second choice from the same batch is tested here, the first has already executed
  // and shows in the list of humans, so the later one is refused.
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    if (human.GetSessionID() != m_nMachineID && human.GetCountry().GetIndex() == m_Country.GetIndex())
      return false;
  return true;
}

// Works in a fixed order: drop the human's old primary mark, release the old country, then take
// the new one. The release comes before the test for a missing human, so the old country still
// gets a controller if the human is already gone.
void CSetCountryControllerCommand::Execute()
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CHuman* human = state.FindHuman(m_nMachineID);
  // Cleared first so that the search for a primary human further down does not find this human's
  // own old mark.
  if (human != nullptr && human->IsPrimaryLocal())
  {
    human->SetPrimaryLocal(false);
    Log(__FILE__, __LINE__, LogCategory::GAME) << "Human " << human->GetName() << " unset as primary local" << std::endl;
  }
  if (m_Other.IsCountry())
  {
    // The old country goes to the computer only if no other human plays it. If machines 2 and 3
    // share a country and 2 leaves it, it stays under human control.
    bool playedByAnother = false;
    for (CHuman const& other : state.GetHumans())
      playedByAnother = playedByAnother ||
                        (other.GetSessionID() != m_nMachineID && other.GetCountry().GetIndex() == m_Other.GetIndex());
    if (!playedByAnother)
    {
      state.SetController(m_Other, CGameState::CONTROLLER_AI);
      Log(__FILE__, __LINE__, LogCategory::AI) << "AI will control " << m_Other.GetName() << std::endl;
    }
  }
  if (human == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Attempted to assign " << m_Country.GetString()
                                                     << " to nonextistant human " << m_nMachineID << std::endl;
    return;
  }
  if (!m_Country.IsCountry())
  {
    // The human stays in the game without a country (a lost player's step).
    human->SetCountry(CCountryTag());
    Log(__FILE__, __LINE__, LogCategory::GAME) << "Human " << human->GetName() << " plays no country" << std::endl;
    if (CLobbyInterface* lobby = CLobbyInterface::Find())
      lobby->ContollerSet(*human);
    return;
  }
  // A country has one primary human: the first to take it gets the mark, and a second who joins
  // finds it taken and stays unmarked.
  bool primaryTaken = false;
  for (CHuman const& other : state.GetHumans())
    primaryTaken = primaryTaken || (other.IsPrimaryLocal() && other.GetCountry().GetIndex() == m_Country.GetIndex());
  if (!primaryTaken)
  {
    human->SetPrimaryLocal(true);
    Log(__FILE__, __LINE__, LogCategory::GAME) << "Human " << human->GetName() << " set as primary local" << std::endl;
  }
  human->SetCountry(m_Country);
  // The same order runs on each machine but ends differently: the one whose session id matches
  // records local control, the others remote control.
  if (m_nMachineID == LocalMachine(state))
  {
    state.SetController(m_Country, CGameState::CONTROLLER_LOCAL);
    Log(__FILE__, __LINE__, LogCategory::AI) << "Local player will control " << m_Country.GetName() << std::endl;
  }
  else
  {
    Log(__FILE__, __LINE__, LogCategory::AI) << "Remote player will control " << m_Country.GetName() << std::endl;
    state.SetController(m_Country, CGameState::CONTROLLER_REMOTE);
  }
  if (CLobbyInterface* lobby = CLobbyInterface::Find())
    lobby->ContollerSet(*human);
}

void CClearAllControllersCommand::Execute()
{
  CCurrentGameState::AccessInstance().ClearAllControllers();
}

// --- sethistoricaldate

void CSetHistoryDate::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  // The date crosses as text and is parsed again on arrival, in the format that GetQrvString and
  // SetFromString share.
  writer.Write(KW_date, m_Date.GetQrvString());
}

void CSetHistoryDate::ReadMember(CReader& reader, int token)
{
  if (token == KW_date)
  {
    CString text;
    reader.Read(text);
    m_Date.SetFromString(text);
  }
  else
    CCommand::ReadMember(reader, token);
}

// Moves the world to the chosen date by applying history, then resets the map's look for the setup
// screen.
void CSetHistoryDate::Execute()
{
  CGameState& state = CCurrentGameState::AccessInstance();
  // Equal dates apply nothing (the copies that several setup pages post do no harm).
  CHistoryDataBase::AccessInstance()->Execute(state.GetDate(), m_Date);
  // The date is set only after the history has run, because that step needs the old date as its
  // starting point. Set earlier, both ends would be equal and nothing would be applied.
  state.SetDate(m_Date);
  state.RefreshKnowledge();
  if (CQRVIdler* owner = state.GetGraphicsOwner())
    owner->UseFrontendMapColours();
  // These are this machine's own display settings, not part of the shared game state.
  CMapRenderingOptions* options = CSettings::AccessInstance()->GetMapRenderOptions();
  options->SetMapOptions(FRONTEND_MAP_OPTIONS);
  options->SetMode(CMapRenderingOptions::MODE_POLITICAL);
}

// --- ai_will_do

void CStartAICommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_country, m_Country.GetString());
}

void CStartAICommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_country)
    m_Country = ReadTag(reader);
  else
    CCommand::ReadMember(reader, token);
}

void CStartAICommand::Execute()
{
  // Follows a controller order that has already given the country to the computer;
  // HandOverLostMachines posts the two in that sequence.
  CCurrentGameState::AccessInstance().StartAIAfterDrop(m_Country);
}

// --- lost machines

void HandOverLostMachines(CSession& session)
{
  // Only the host acts on lost machines; the others receive the result as posted orders, so the
  // handover is not sent more than once.
  if (!session.IsHost())
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  bool const running = state.HasStartExecuted() || state.HasGameStarted();
  for (uint32_t machine : session.ReadLostClients())
  {
    // A machine may be lost before its player was added, or after he was removed; there is then
    // nothing to hand over.
    CHuman const* human = state.FindHuman(static_cast<int>(machine));
    if (human == nullptr)
      continue;
    Log(__FILE__, __LINE__, LogCategory::GAME) << "Machine " << machine << " of " << human->GetName() << " lost"
                                               << std::endl;
    // During setup no country is being played yet, so the player is simply taken off the list.
    if (!running)
    {
      session.Post(new CAddPlayer(human->GetName(), static_cast<int>(machine), false));
      continue;
    }
    CCountryTag const country = human->GetCountry();
    // A human without a country leaves nothing for the computer to take over.
    if (!country.IsCountry())
      continue;
    // If machine 3 played a country, this order leaves its human with none and passes the country
    // as the one given up, which puts it under the computer. Only then does the second order start
    // the computer player there.
    session.Post(new CSetCountryControllerCommand(CCountryTag(), country, static_cast<int>(machine)));
    session.Post(new CStartAICommand(country));
  }
}
