/*
 * Runs the joining machine's side of a network game over one ENet client host and one peer, the
 * game's host. CheckSessionType may first probe that host on a temporary peer; Connect then opens
 * the lasting one and waits while control messages move the session through its states. After that
 * each Update dispatches pending commands, services ENet, hands packets to HandleCommand or
 * HandleControl by channel, and dispatches again. The session's state is the shared switch:
 * HandleControl changes it, HandleCommand files commands by it, and Connect and Update end their
 * loops on it.
 */
#include "engine/session/clientproxy.h"

#include <cstdio>

#include <enet/enet.h>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/frame/version.h"
#include "engine/session/command.h"
#include "engine/session/enetinit.h"
#include "engine/session/session.h"
#include "engine/session/sessiontiming.h"
#include "platform/win32/time.h"

namespace
{
constexpr double FIND_HOST_SECONDS = 3.0;
constexpr double ADMISSION_SECONDS = 30.0;
constexpr double CHECK_SECONDS = 5.0;
// Gap between the end of one update and the start of the next above which Update writes a log
// line.
constexpr double LONG_UPDATE_SECONDS = 1.0;
// Serves Connect twice: as the longest wait inside one ENet service call and as the sleep after
// it.
constexpr int CONNECT_SLEEP_MS = 35;
constexpr int ADMISSION_SLEEP_MS = 30;
// The address of a host name that did not resolve.
constexpr uint32_t NO_ADDRESS = 0xFFFFFFFFu;

// Reads a version statement (the payload of control message 18); false when the bytes hold
// none.
bool ReadVersion(void const* data, uint32_t length, CVersion& version)
{
  // An empty payload is refused before any reader is built over it.
  if (data == nullptr || length == 0)
    return false;
  CBlob bytes;
  bytes.Append(data, length);
  try
  {
    CReader reader(new CBinLexer(new CMemoryFile(&bytes, false, FILE_TYPE_BINARY)), CString("UNNAMED_SESSION"));
    // The first statement must be complete and carry an opening brace as its value, since
    // version.Read expects to start inside that block.
    reader.ReadSimpleStatement();
    if (!reader.IsStatementComplete() || !reader.GetValue().Match(TOKEN_OPEN_BRACE))
      return false;
    version.Read(reader);
    return reader.IsOk();
  }
  catch (CFileException&)
  {
    // Bytes from the network may break off anywhere, so a read error counts as "no version" and
    // does not leave this function as an exception.
    return false;
  }
}

// The states in which Connect stops waiting and reports success. Banned and bad version count too,
// so a true result from Connect does not mean the machine is in the game: the caller must look at
// the session's state. Kicked and refused are left out on purpose of the result: they end the wait
// as a failure.
bool IsAdmissionOver(ESessionState state)
{
  return state == SESSION_RUNNING || state == SESSION_WAITING_FOR_SYNCH || state == SESSION_BANNED ||
         state == SESSION_BAD_VERSION;
}
}

CProxyServer::CProxyServer(CSession* session, uint32_t address, int port, int, int incomingBandwidth,
                           int outgoingBandwidth)
  : CServer(session)
{
  // Create resets the server address to NO_ADDRESS, so it has to run before the address is stored.
  Create(session, port, incomingBandwidth, outgoingBandwidth);
  m_nServerAddress = address;
  if (session != nullptr)
    session->SetSuccessorAddress(address);
}

CProxyServer::CProxyServer(CSession* session, CString const& address, int port, int, int incomingBandwidth,
                           int outgoingBandwidth)
  : CServer(session)
{
  Create(session, port, incomingBandwidth, outgoingBandwidth);
  m_AddressText = address;
  // The marker is set before the lookup, so a name that does not resolve leaves NO_ADDRESS in
  // m_nServerAddress, which HostAddress reports as a failure. Unlike the numeric constructor, this
  // one leaves the session's successor address alone.
  ENetAddress resolved;
  resolved.host = NO_ADDRESS;
  if (enet_address_set_host(&resolved, address.GetCharPtr()) != 0)
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Host address " << address << " does not resolve" << std::endl;
  m_nServerAddress = resolved.host;
}

void CProxyServer::Create(CSession* session, int port, int incomingBandwidth, int outgoingBandwidth)
{
  m_pSession = session;
  m_bScanning = false;
  m_nProbeIndex = 0;
  m_nLastTickReceived = 0;
  m_pHostPeer = nullptr;
  m_nLastSentTick = 0;
  // With this flag set and the last sent tick 0, HasLatestBatchArrived(1) is true before anything
  // was posted, so a fresh proxy has no batch outstanding.
  m_bBatchSent = true;
  m_nServerAddress = NO_ADDRESS;
  // Stays null until Connect makes it; Update therefore tests it before each use.
  m_pUpdateClock = nullptr;
  // Post raises the counter before using it, so the first synchronous command gets id 2.
  m_nSequenceCounter = 1;
  m_bKickedSelf = false;
  m_nServerPort = static_cast<uint16_t>(port);
  m_nServiceTimeOut = CLIENT_SERVICE_MS;
  // The null address makes this a host that accepts no incoming connections; the two channels
  // carry commands and control messages. A negative bandwidth becomes 0, ENet's value for no
  // limit; cast directly, -1 would turn into 4294967295 bytes per second.
  m_pHost = enet_host_create(nullptr, CLIENT_PEER_SLOTS, 2,
                             static_cast<enet_uint32>(incomingBandwidth < 0 ? 0 : incomingBandwidth),
                             static_cast<enet_uint32>(outgoingBandwidth < 0 ? 0 : outgoingBandwidth));
  if (m_pHost == nullptr)
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Network client could not be created" << std::endl;
  ApplyPeerTimeouts(m_pHost);
  m_pScanClock = CreateNetworkClock();
}

CProxyServer::~CProxyServer()
{
  // Commands still waiting for a dispatch belong to this object and are freed unsent.
  DeleteCommands(m_PendingCommands);
  if (m_pHost != nullptr)
  {
    // ENet resets the remaining peers here without telling the other side, so an orderly leave
    // needs Disconnect first.
    enet_host_destroy(m_pHost);
    m_pHost = nullptr;
  }
  delete m_pScanClock;
  delete m_pUpdateClock;
}

void CProxyServer::Initialize()
{
}

// Picks the address CheckSessionType probes. A host given as text uses its own lookup result and
// fails if that is the marker; a host given as a number follows the session's successor address.
bool CProxyServer::HostAddress(uint32_t& host) const
{
  if (!m_AddressText.IsEmpty())
  {
    host = m_nServerAddress;
    return host != NO_ADDRESS;
  }
  // The session's successor once one is named; until then the address this proxy was made with.
  uint32_t const successor = m_pSession != nullptr ? m_pSession->GetSuccessorAddress() : 0;
  // Zero means that no successor is named, which is also what a missing session yields.
  host = successor != 0 ? successor : m_nServerAddress;
  return true;
}

int CProxyServer::CheckSessionType()
{
  uint32_t host = 0;
  if (m_pHost == nullptr || !HostAddress(host))
    return 0;
  ENetAddress address;
  address.host = host;
  address.port = m_nServerPort;
  // Null means that ENet had no free peer slot for the attempt.
  ENetPeer* peer = enet_host_connect(m_pHost, &address, 2, 0);
  if (peer == nullptr)
    return 0;
  ApplyPeerTimeouts(peer);

  CClock* clock = CreateNetworkClock();
  clock->Start();
  int type = 0;
  bool typeArrived = false;
  ENetEvent event;
  // The inner loop ends as soon as one service call passes without an event; this outer loop keeps
  // asking until the type is there or the time limit is reached.
  while (!typeArrived && clock->GetTime() < CHECK_SECONDS)
  {
    while (enet_host_service(m_pHost, &event, CHECK_SERVICE_MS) > 0)
    {
      // The request waits for the connect event, because the peer cannot carry messages until the
      // handshake is done.
      if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer == peer)
        SendControlMessage(peer, MESSAGE_VERSION_REQUEST, 0);
      else if (event.type == ENET_EVENT_TYPE_RECEIVE)
      {
        SControlMessage message;
        if (event.peer == peer && event.channelID == CONTROL_CHANNEL &&
            ReadControlMessage(event.packet->data, static_cast<uint32_t>(event.packet->dataLength), message))
        {
          if (message.m_nType == MESSAGE_VERSION)
          {
            Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Version message received" << std::endl;
            CVersion version;
            // The payload starts right after the fixed-size control header. The result is compared
            // with the session's own version, and a mismatch is recorded in the session while the
            // wait for the type goes on.
            ReadVersion(event.packet->data + CONTROL_MESSAGE_SIZE,
                        static_cast<uint32_t>(event.packet->dataLength - CONTROL_MESSAGE_SIZE), version);
            if (m_pSession != nullptr && !(version == m_pSession->GetVersion()))
            {
              m_pSession->SetState(SESSION_BAD_VERSION);
              m_pSession->SetBadVersion(version);
              Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Bad bad version " << version.GetDisplay() << std::endl;
            }
          }
          else if (message.m_nType == MESSAGE_SESSION_TYPE)
          {
            type = message.m_nValue;
            // The flag ends the wait, not the value, so a received type of 0 also stops it. A
            // version message that came after the type would no longer be read, only destroyed in
            // the disconnect loop below.
            typeArrived = true;
          }
          Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Type received " << type << std::endl;
        }
        enet_packet_destroy(event.packet);
      }
      if (typeArrived)
        break;
    }
  }
  delete clock;

  // The probe has its own peer and must give it back. Packets still arriving are destroyed while
  // waiting for the confirmation; without one, the reset frees the slot at once so that a later
  // Connect can use it.
  enet_peer_disconnect(peer, 0);
  bool confirmed = false;
  while (!confirmed && enet_host_service(m_pHost, &event, DISCONNECT_WAIT_MS) > 0)
  {
    if (event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
    else if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer)
      confirmed = true;
  }
  if (!confirmed)
    enet_peer_reset(peer);
  return type;
}

bool CProxyServer::Connect(bool takeover, uint32_t)
{
  if (m_pHost == nullptr)
    return false;
  // Made on the first connect and kept for later ones; the destructor frees it.
  if (m_pUpdateClock == nullptr)
    m_pUpdateClock = CreateNetworkClock();
  m_pUpdateClock->Start();
  if (m_pSession != nullptr)
    m_pSession->SetServerAdress(m_nServerAddress);

  ENetAddress address;
  address.host = m_nServerAddress;
  address.port = m_nServerPort;
  m_pHostPeer = enet_host_connect(m_pHost, &address, 2, 0);
  // Sends the connection request now instead of at the next service call.
  enet_host_flush(m_pHost);
  if (m_pHostPeer == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Connection Failed" << std::endl;
    return false;
  }
  ApplyPeerTimeouts(m_pHostPeer);

  CClock* clock = CreateNetworkClock();
  clock->Start();
  bool found = false;
  bool failed = false;
  ENetEvent event;
  while (!found && !failed && clock->GetTime() < FIND_HOST_SECONDS)
  {
    int result;
    // The result is kept outside the loop so that the code below can tell a quiet network (0) from
    // a failed call (negative), which ends the search early.
    while ((result = enet_host_service(m_pHost, &event, CONNECT_SLEEP_MS)) > 0)
    {
      if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer == m_pHostPeer)
      {
        Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Found server..." << std::endl;
        if (!takeover)
          found = true;
      }
      else if (event.type == ENET_EVENT_TYPE_RECEIVE)
        enet_packet_destroy(event.packet);
      Windows::Sleep(CONNECT_SLEEP_MS);
      if (found)
        break;
    }
    if (result < 0)
    {
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Network service call failed" << std::endl;
      failed = true;
    }
    else if (!found)
      Windows::Sleep(CONNECT_SLEEP_MS);
  }

  bool success = false;
  if (found && m_pSession != nullptr)
  {
    // The state can already be set here by an earlier CheckSessionType on the same session.
    if (m_pSession->GetState() == SESSION_BAD_VERSION)
    {
      // The versions differ: this machine must not take part, so it asks for no machine id.
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Bad version: no machine id requested" << std::endl;
      success = true;
      enet_peer_disconnect(m_pHostPeer, 0);
      enet_host_flush(m_pHost);
      // With the pointer cleared, Update no longer takes the coming disconnect event for a lost
      // server.
      m_pHostPeer = nullptr;
      delete clock;
      return success;
    }
    SendControlMessage(m_pHostPeer, MESSAGE_CONNECTION_REQUEST, 0);
    enet_host_flush(m_pHost);
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Requesting machine id" << std::endl;
    clock->Stop();
    clock->Start();
    // A kick or refusal ends the wait as well: no admission follows it.
    while (!IsAdmissionOver(m_pSession->GetState()) && m_pSession->GetState() != SESSION_KICKED &&
           m_pSession->GetState() != SESSION_REJOIN_REFUSED && clock->GetTime() < ADMISSION_SECONDS &&
           m_pHostPeer != nullptr)
    {
      // The loop depends on this call reaching Update of this class, where HandleControl makes the
      // state changes it waits for. A lost host clears m_pHostPeer there, which ends the wait as
      // well.
      m_pSession->Update();
      Windows::Sleep(ADMISSION_SLEEP_MS);
    }
    success = IsAdmissionOver(m_pSession->GetState());
  }
  delete clock;

  if (success)
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Connection Succeeded" << std::endl;
  else
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Connection Failed" << std::endl;
    enet_host_flush(m_pHost);
    if (m_pHostPeer != nullptr)
    {
      enet_peer_disconnect(m_pHostPeer, 0);
      enet_peer_reset(m_pHostPeer);
      m_pHostPeer = nullptr;
    }
  }
  return success;
}

void CProxyServer::Disconnect(int timeout)
{
  if (m_pHost == nullptr)
    return;
  // Queued packets go out before the disconnect request is made.
  enet_host_flush(m_pHost);
  if (m_pHostPeer == nullptr)
    return;
  enet_peer_disconnect(m_pHostPeer, 0);
  ENetEvent event;
  bool confirmed = false;
  // A negative timeout becomes 0, which makes ENet poll once without waiting. An event of another
  // kind keeps the loop going; a quiet call or an error ends it.
  while (!confirmed && enet_host_service(m_pHost, &event, static_cast<enet_uint32>(timeout < 0 ? 0 : timeout)) > 0)
  {
    if (event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
    else if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == m_pHostPeer)
    {
      std::printf("Disconnection succeeded.\n");
      std::fflush(stdout);
      // Set on a confirmed disconnect alone. After a timeout the peer is reset locally and the
      // session keeps its state.
      if (m_pSession != nullptr)
        m_pSession->SetState(SESSION_DISCONNECTED);
      confirmed = true;
    }
  }
  if (!confirmed)
    enet_peer_reset(m_pHostPeer);
  m_pHostPeer = nullptr;
}

// Takes ownership of the command: an asynchronous one is deleted here, a synchronous one after its
// dispatch.
void CProxyServer::Post(CCommand* command)
{
  if (command == nullptr)
    return;
  LogSessionStage("posted", *command);
  if (!command->IsAsynchronous())
  {
    // The id is given at posting time, so ids follow the order of the Post calls, whereas the tick
    // is stamped later, at dispatch.
    command->SetIdentity(static_cast<uint32_t>(++m_nSequenceCounter));
    m_PendingCommands.Append(command);
  }
  else
  {
    StampTick(*command);
    CBlob* blob = SerializeCommand(*command);
    if (blob == nullptr ||
        !SendPacket(m_pHostPeer, COMMAND_CHANNEL, blob->GetData(), static_cast<uint32_t>(blob->GetSize())))
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Failed to post order!" << std::endl;
    else
      enet_host_flush(m_pHost);
    LogSessionStage("sent", *command);
    delete blob;
    delete command;
  }
  // From here HasLatestBatchArrived answers false until DispatchOrders next handles a pending
  // command.
  m_bBatchSent = false;
}

void CProxyServer::DispatchOrders()
{
  // Read once, so that m_nLastSentTick holds one tick for the whole batch.
  int32_t const tick = m_pSession != nullptr ? m_pSession->GetTick() : 0;
  if (!m_PendingCommands.IsEmpty())
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Sending " << m_PendingCommands.GetSize() << " commands"
                                          << " on tick " << tick << std::endl;
  for (CCommand* command : m_PendingCommands)
  {
    StampTick(*command);
    m_bBatchSent = true;
    m_nLastSentTick = tick;
    CBlob* blob = SerializeCommand(*command);
    if (blob == nullptr)
      continue;
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << (m_pSession != nullptr ? m_pSession->GetName() : CString())
                                                          << " Sending packet size " << blob->GetSize() << std::endl;
    if (!SendPacket(m_pHostPeer, COMMAND_CHANNEL, blob->GetData(), static_cast<uint32_t>(blob->GetSize())))
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Error while sending orders." << std::endl;
    LogSessionStage("sent", *command);
    if (m_pHost != nullptr)
      enet_host_flush(m_pHost);
    delete blob;
  }
  // The commands are not kept for execution here: this class collects commands to execute from the
  // host's packets, in HandleCommand.
  DeleteCommands(m_PendingCommands);
  for (CBlob* blob : m_OutgoingBlobs)
    delete blob;
  m_OutgoingBlobs.RemoveAll();
}

void CProxyServer::Update(bool)
{
  // During a local network scan nothing is serviced or dispatched here, so the scan's events are
  // not consumed by this loop.
  if (m_bScanning || m_pHost == nullptr)
    return;
  LogSessionStage("update");
  // The clock is started at the end of an update and read at the start of the next, so it measures
  // the time spent outside Update.
  if (m_pUpdateClock != nullptr && m_pUpdateClock->GetTime() > LONG_UPDATE_SECONDS)
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Long update! " << m_pUpdateClock->GetTime()
                                          << " since last update. " << std::endl;
    m_pUpdateClock->Stop();
  }

  // What was posted since the last update (the session's execution of the last batch posts
  // answers, such as a transfer's acknowledgement) goes out before this update's service
  // waits, not after it: the host has it one whole client update sooner.
  DispatchOrders();

  ENetEvent event;
  int result;
  // Taken once before the loop, so that each ServiceWait call works from the same starting point.
  enet_uint32 const serviceStart = enet_time_get();
  // A ban handled inside the loop ends it before the next service call. Zero means no further
  // event; a negative result enters the body and breaks out there.
  while ((m_pSession == nullptr || m_pSession->GetState() != SESSION_BANNED) &&
         (result = enet_host_service(m_pHost, &event, ServiceWait(serviceStart, m_nServiceTimeOut))) != 0)
  {
    if (result < 0)
    {
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Error while updating" << std::endl;
      break;
    }
    if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == m_pHostPeer && m_pHostPeer != nullptr)
    {
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Server lost!" << std::endl;
      if (m_pSession != nullptr)
        m_pSession->SetServerLost();
      m_pHostPeer->data = nullptr;
      // The peer's memory belongs to m_pHost, so the pointer is dropped and not freed. The return
      // skips the second dispatch, leaving commands that are still pending in their list.
      m_pHostPeer = nullptr;
      return;
    }
    if (event.type == ENET_EVENT_TYPE_RECEIVE)
    {
      // Only the host speaks to this machine.
      if (event.peer == m_pHostPeer)
      {
        if (event.channelID == COMMAND_CHANNEL)
          HandleCommand(event.packet);
        else if (event.channelID == CONTROL_CHANNEL)
          HandleControl(event.packet);
      }
      // The packet is freed as soon as the handler returns, so handlers must copy what they keep,
      // as HandleControl does with its blobs.
      enet_packet_destroy(event.packet);
    }
  }

  // Sends what was posted while the packets above were handled, without waiting for the next
  // update.
  DispatchOrders();
  // A kick is only noted by HandleControl and carried out here, after the service loop and the
  // last dispatch, so the peer stays usable until both are done.
  if (m_bKickedSelf)
  {
    m_bKickedSelf = false;
    if (m_pSession != nullptr)
      m_pSession->SetState(SESSION_KICKED);
    if (m_pHostPeer != nullptr)
      enet_peer_disconnect(m_pHostPeer, 0);
    enet_host_flush(m_pHost);
  }
  if (m_pUpdateClock != nullptr)
    m_pUpdateClock->Start();
}

void CProxyServer::HandleCommand(_ENetPacket const* packet)
{
  if (m_pSession == nullptr)
    return;
  CCommand* command = ReadCommand(packet->data, static_cast<uint32_t>(packet->dataLength),
                                  m_pSession->GetReaderContext(), m_pSession->GetName());
  // Must come before the general null case below: a lobby session drops an unreadable message and
  // carries on, where a game would end.
  if (command == nullptr && m_pSession->IsLobbySession())
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Unreadable lobby message of " << packet->dataLength
                                                          << " bytes dropped" << std::endl;
    return;
  }
  if (command == nullptr)
  {
    // The host sends only what it read back itself: a command this machine cannot read is one
    // every other machine executes and this one would miss.
    switch (m_pSession->GetState())
    {
    case SESSION_RUNNING:
    case SESSION_CONNECTED:
    case SESSION_WAITING_FOR_SYNCH:
    case SESSION_ASYNCHRONOUSLY_CONNECTED:
      m_pSession->EndSession("A command of " + CString(static_cast<uint32_t>(packet->dataLength)) +
                             " bytes from the host could not be read; this machine can no longer play the same game");
      break;
    default:
      break;
    }
    return;
  }
  LogSessionStage("arrived", *command);
  // Each branch passes the command to a list or deletes it. For example, a command arriving right
  // after the machine id goes to m_CommandsBeforeSynch; once the game state has come, a
  // synchronous one is appended behind it, while an asynchronous one goes to
  // m_AsynchronousCommands.
  switch (m_pSession->GetState())
  {
  case SESSION_RUNNING:
  case SESSION_CONNECTED:
    m_CollectedCommands.Append(command);
    break;
  case SESSION_WAITING_FOR_SYNCH:
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "EARLY COMMAND RECEIVED" << std::endl;
    // Synchronous commands wait with those that came before the synch: the replay executes
    // them after the host's synch data, in the order they came.
    if (command->IsAsynchronous())
      m_AsynchronousCommands.Append(command);
    else
      m_CommandsBeforeSynch.Append(command);
    break;
  case SESSION_ASYNCHRONOUSLY_CONNECTED:
    // The machine has an id but no game state yet, so both kinds of command are held back in order
    // of arrival.
    m_CommandsBeforeSynch.Append(command);
    break;
  default:
    delete command;
    break;
  }
}

void CProxyServer::HandleControl(_ENetPacket const* packet)
{
  SControlMessage message;
  uint32_t const length = static_cast<uint32_t>(packet->dataLength);
  if (m_pSession == nullptr || !ReadControlMessage(packet->data, length, message))
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Short control message of " << length << " bytes dropped" << std::endl;
    return;
  }
  CSession& session = *m_pSession;
  // Ids and addresses use this unsigned view of the value; the tick cases use the signed original.
  uint32_t const value = static_cast<uint32_t>(message.m_nValue);
  switch (message.m_nType)
  {
  case MESSAGE_MACHINE_ID:
    session.ResetMachineID(value);
    // Keeps the next id one above the newest machine: after id 3 it is 4. MESSAGE_MACHINE_JOINED
    // does the same.
    session.SetNextMachineID(value + 1);
    session.SetState(SESSION_ASYNCHRONOUSLY_CONNECTED);
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "ASYNCHRONOUSLY_CONNECTED" << std::endl;
    break;
  case MESSAGE_SUCCESSOR_ADDRESS:
    session.SetSuccessorAddress(value);
    break;
  case MESSAGE_MACHINE_JOINED:
    session.AddToConnectionList(value);
    session.SetNextMachineID(value + 1);
    break;
  case MESSAGE_MACHINE_LEFT:
    session.RemoveFromConnectionList(value);
    break;
  case MESSAGE_TICK_RESET:
    // A connected session starts running on a tick reset. An ordinary tick message in that state
    // is taken as a refusal instead, so the reset has to come first.
    if (session.GetState() == SESSION_CONNECTED)
      session.SetState(SESSION_RUNNING);
    session.SetTick(message.m_nValue);
    m_nLastTickReceived = message.m_nValue;
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Tick reset to " << message.m_nValue << std::endl;
    break;
  case MESSAGE_TICK:
    if (session.GetState() == SESSION_CONNECTED)
      session.SetState(SESSION_REJOIN_REFUSED);
    else
    {
      // A value equal to the stored tick is the normal step and advances the session by
      // IncreaseTick; another value is a jump and sets the tick outright. With 10 stored, a
      // message of 10 advances the tick, while 15 sets it to 15. The session's resulting tick is
      // then stored for the next comparison.
      if (message.m_nValue == m_nLastTickReceived)
        session.IncreaseTick();
      else
        session.SetTick(message.m_nValue);
      m_nLastTickReceived = session.GetTick();
    }
    break;
  case MESSAGE_SUCCESSOR_NAMED:
    // Only the low 16 bits name the machine: 0x00020005 matches session id 5.
    if ((value & 0xFFFFu) == session.GetInternalSessionID())
      session.SetSuccessor(true);
    break;
  case MESSAGE_RECONNECT_REFUSED:
    session.SetState(SESSION_REJOIN_REFUSED);
    break;
  case MESSAGE_GAME_STATE:
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Reading Game State" << std::endl;
    // A message without payload stores no synch data but still changes the state below.
    if (length > CONTROL_MESSAGE_SIZE)
    {
      CBlob* data = new CBlob();
      data->Append(packet->data + CONTROL_MESSAGE_SIZE, length - CONTROL_MESSAGE_SIZE);
      session.SetSynchData(data);
    }
    // A version mismatch found earlier must survive the arrival of the game state, or Connect's
    // caller would see a normal admission.
    if (session.GetState() != SESSION_BAD_VERSION)
      session.SetState(SESSION_WAITING_FOR_SYNCH);
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "WAITING FOR SYNCHCOMPLETE" << std::endl;
    break;
  case MESSAGE_KICK:
    if (value == session.GetInternalSessionID())
      m_bKickedSelf = true;
    else
      session.RemoveFromConnectionList(value);
    break;
  case MESSAGE_BANNED:
    // Ends both the service loop in Update and the wait in Connect, which then returns true.
    session.SetState(SESSION_BANNED);
    break;
  case MESSAGE_VERSION:
  {
    CBlob* data = new CBlob();
    // The unsigned subtraction relies on ReadControlMessage having refused packets shorter than
    // the header; otherwise it would wrap to a huge length. The stored message is what
    // MESSAGE_CHECK_APPLICATION_VERSION examines later.
    data->Append(packet->data + CONTROL_MESSAGE_SIZE, length - CONTROL_MESSAGE_SIZE);
    session.AppendNewMessage(new CApplicationInitializationMessage(data));
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Application Message received" << std::endl;
    break;
  }
  case MESSAGE_CHECK_APPLICATION_VERSION:
  {
    CList<CApplicationInitializationMessage*>& messages = session.RetrieveApplicationMessages();
    // Without a stored version message there is nothing to compare, and the state stays as it is.
    // Otherwise the head of the list decides.
    if (messages.IsEmpty())
      break;
    CBlob* data = messages.GetHeadData()->GetBlob();
    CVersion version;
    if (data != nullptr)
      ReadVersion(data->GetData(), static_cast<uint32_t>(data->GetSize()), version);
    if (!(version == session.GetVersion()))
    {
      session.SetState(SESSION_BAD_VERSION);
      session.SetBadVersion(version);
    }
    break;
  }
  default:
    break;
  }
}

bool CProxyServer::HasLatestBatchArrived(int tick)
{
  // The given tick must lie beyond the dispatch tick: for a batch sent on tick 40, 40 gives false
  // and 41 gives true.
  return m_bBatchSent && m_nLastSentTick < tick;
}

uint32_t CProxyServer::GetServerAdress()
{
  return m_nServerAddress;
}
