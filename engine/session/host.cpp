/*
 * Runs the hosting side of a networked session on one ENet host. Orders posted locally and orders
 * received from machines get ids from the same sequence, are broadcast, and gather in
 * m_CollectedCommands, which Collect hands out for execution. Update drives this: it admits
 * waiting peers, sends posted orders, services events and advances the tick. A peer counts as
 * admitted once its data pointer holds a machine id; until then it may only ask questions or
 * request to join. Address records, the kicked list and the named successor follow each machine
 * until its disconnect event.
 */
#include "engine/session/host.h"

#include <vector>

#include <enet/enet.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/writer.h"
#include "engine/session/command.h"
#include "engine/session/enetinit.h"
#include "engine/session/session.h"
#include "engine/session/sessiontiming.h"

namespace
{
constexpr int SESSION_TYPE_ANSWER = 3;
}

CNetworkServer::CNetworkServer(CSession* session, uint32_t address, int port, int maxPeers, int incomingBandwidth,
                               int outgoingBandwidth)
  : CServer(session)
{
  Init(session, address, port, maxPeers, incomingBandwidth, outgoingBandwidth);
}

CNetworkServer::CNetworkServer(CSession* session, CString const& address, int port, int maxPeers,
                               int incomingBandwidth, int outgoingBandwidth)
  : CServer(session)
{
  // The text "localhost" is not resolved: it keeps ENET_HOST_ANY, so the host listens on all local
  // interfaces and other machines can reach it. Any other text must resolve to an address of this
  // machine for the bind to work.
  uint32_t host = ENET_HOST_ANY;
  if (address != CString("localhost"))
  {
    ENetAddress resolved;
    resolved.port = 0;
    if (enet_address_set_host(&resolved, address.GetCharPtr()) == 0)
      host = resolved.host;
    else
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Host address " << address << " does not resolve" << std::endl;
      host = ENET_HOST_BROADCAST; // no socket binds there: the host reports that it does not listen
    }
  }
  Init(session, host, port, maxPeers, incomingBandwidth, outgoingBandwidth);
}

CNetworkServer::~CNetworkServer()
{
  if (m_pHost != nullptr)
  {
    // The machine ids behind peer->data were allocated by this class and ENet does not free them,
    // so they must go while the peer array still exists.
    for (size_t i = 0; i < m_pHost->peerCount; ++i)
      ForgetPeer(&m_pHost->peers[i]);
    enet_host_destroy(m_pHost);
    m_pHost = nullptr;
  }
  m_AddressTable.DeleteAll();
  DeleteCommands(m_PendingCommands);
}

void CNetworkServer::Init(CSession* session, uint32_t address, int port, int maxPeers, int incomingBandwidth,
                          int outgoingBandwidth)
{
  m_pSession = session;
  m_nSuccessorID = 0;
  m_nReadmittedCount = 0;
  m_nTickInterval = TICK_INTERVAL;
  m_nUpdateCounter = 0;
  // Ids are given out as counter + 1, so the first sequenced order carries 2. The counter moves
  // only after an order has been read back, so a failed one leaves no gap.
  m_nSequenceCounter = 1;
  m_nIdHistoryLength = SKeldaneAddress::ID_HISTORY_LENGTH;
  m_nServerPort = static_cast<uint16_t>(port);
  m_nServiceTimeOut = HOST_SERVICE_MS;

  ENetAddress bound;
  bound.host = address;
  bound.port = static_cast<enet_uint16>(port);
  // The two channels are COMMAND_CHANNEL and CONTROL_CHANNEL. A negative bandwidth is raised to 0,
  // which ENet takes as unlimited; cast directly, it would become a huge limit.
  m_pHost = enet_host_create(&bound, static_cast<size_t>(ClampPeerLimit(maxPeers)), 2,
                             static_cast<enet_uint32>(incomingBandwidth < 0 ? 0 : incomingBandwidth),
                             static_cast<enet_uint32>(outgoingBandwidth < 0 ? 0 : outgoingBandwidth));
  if (m_pHost == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Network host could not be created on port " << port
                                            << " (port in use or address not local)" << std::endl;
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Network host could not be created on port " << port << std::endl;
    // m_pHost stays null after a failure, and the object remains usable: methods that touch the
    // network test for null first.
    return;
  }
  ApplyPeerTimeouts(m_pHost);
}

void CNetworkServer::Initialize()
{
}

bool CNetworkServer::Connect(bool, uint32_t)
{
  return IsListening();
}

void CNetworkServer::Disconnect(int timeout)
{
  if (m_pHost == nullptr)
    return;
  // A machine that reads the last orders and the disconnect in one service call drops the
  // orders it had not handed on yet (the start of the game, on a loaded machine). So each
  // connected machine is let go only once it has acknowledged what was sent, within the
  // time-out; what is still connected then is disconnected at once.
  std::vector<ENetPeer*> leaving;
  for (size_t i = 0; i < m_pHost->peerCount; ++i)
  {
    ENetPeer* peer = &m_pHost->peers[i];
    // Forgetting the peer first takes away its machine id, so from here on no machine counts as
    // admitted and broadcasts reach nobody.
    ForgetPeer(peer);
    if (peer->state == ENET_PEER_STATE_CONNECTED)
    {
      enet_peer_disconnect_later(peer, 0);
      leaving.push_back(peer);
    }
  }
  // Out now: a machine with nothing unacknowledged has its disconnect even without a wait.
  enet_host_flush(m_pHost);
  enet_uint32 const start = enet_time_get();
  enet_uint32 const wait = timeout > 0 ? static_cast<enet_uint32>(timeout) : 0;
  ENetEvent event;
  // Each round waits only for what is left of the time-out: with 3000 ms and an event after 1200
  // ms, the next call waits at most 1800. A time-out of 0 or less skips the loop.
  while (!leaving.empty())
  {
    enet_uint32 const elapsed = enet_time_get() - start;
    if (elapsed >= wait)
      break;
    int const result = enet_host_service(m_pHost, &event, wait - elapsed);
    if (result <= 0)
      break;
    // Orders arriving this late are discarded, but their packets must still be destroyed because
    // ENet has handed them over. A machine connecting now is turned away at once.
    if (event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
    else if (event.type == ENET_EVENT_TYPE_CONNECT)
      enet_peer_disconnect_now(event.peer, 0);
    else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
      std::erase(leaving, event.peer);
  }
  // Goes over all slots, not just those in the leaving list, so peers that were still connecting
  // or closing are released too. ENet raises no event for this kind of disconnect, so no later one
  // needs handling.
  for (size_t i = 0; i < m_pHost->peerCount; ++i)
  {
    ENetPeer* peer = &m_pHost->peers[i];
    // Sends the disconnect at once and frees the slot.
    enet_peer_disconnect_now(peer, 0);
  }
  m_WaitingPeers.RemoveAll();
  m_RefusedPeers.RemoveAll();
  m_KickedMachines.RemoveAll();
  enet_host_flush(m_pHost);
}

// Takes ownership of the command: each path below deletes it. Asynchronous commands go straight to
// their one recipient and are not executed here; the others wait, sequenced, for the next Update.
void CNetworkServer::Post(CCommand* command)
{
  if (command == nullptr)
    return;
  StampTick(*command);
  LogSessionStage("posted", *command);
  CString const name = m_pSession != nullptr ? m_pSession->GetName() : CString();
  if (command->IsAsynchronous())
  {
    uint32_t const address = command->GetRecipientAdress();
    uint16_t const port = command->GetRecipientPort();
    ENetPeer* recipient = nullptr;
    if (m_pHost != nullptr)
      for (size_t i = 0; i < m_pHost->peerCount && recipient == nullptr; ++i)
      {
        ENetPeer* peer = &m_pHost->peers[i];
        // Both address and port must match, since several machines behind one router share an
        // address. Without a match nothing is sent and the command is dropped.
        if (peer->state == ENET_PEER_STATE_CONNECTED && peer->address.host == address && peer->address.port == port)
          recipient = peer;
      }
    CBlob* blob = nullptr;
    // Only a command that reads back goes out: the recipient could not place the rest.
    CCommand* received = recipient != nullptr ? WriteAndReadBack(*command, command->GetIdentity(), name, blob) : nullptr;
    if (received != nullptr &&
        !SendPacket(recipient, COMMAND_CHANNEL, blob->GetData(), static_cast<uint32_t>(blob->GetSize())))
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Failed to post order!" << std::endl;
    else if (received != nullptr)
    {
      // Out now, not at the next service call: the answer to a chunk acknowledgement.
      enet_host_flush(m_pHost);
      LogSessionStage("sent", *command);
    }
    delete received;
    delete blob;
    delete command;
    return;
  }
  // The host's own orders meet the sender rules too: it gives nothing in another player's name.
  uint32_t const self = m_pSession != nullptr ? m_pSession->GetInternalSessionID() : 0;
  if (self != 0 && !AcceptFromSender(*command, self))
  {
    delete command;
    return;
  }
  // The host executes what it reads back from the bytes it broadcasts, as every client does;
  // a command that does not survive the encoding takes no sequence id.
  CBlob* blob = nullptr;
  CCommand* received = WriteAndReadBack(*command, static_cast<uint32_t>(m_nSequenceCounter + 1), name, blob);
  if (received != nullptr)
  {
    received->SetSender(m_pSession != nullptr ? m_pSession->GetInternalSessionID() : 0);
    ++m_nSequenceCounter;
    // The bytes and the command are queued as a pair, so the two lists fill and empty together;
    // Update relies on this when it tests only the blobs.
    m_OutgoingBlobs.Append(blob);
    m_PendingCommands.Append(received);
  }
  delete command;
}

// Returns 0 for a peer that was never admitted. The other methods use that 0 as their test for
// admission, so no machine may have 0 as its id.
uint32_t CNetworkServer::MachineOf(_ENetPeer const* peer)
{
  if (peer == nullptr || peer->data == nullptr)
    return 0;
  return *static_cast<uint32_t const*>(peer->data);
}

_ENetPeer* CNetworkServer::FindPeerOfMachine(uint32_t machineId) const
{
  if (m_pHost == nullptr || machineId == 0)
    return nullptr;
  for (size_t i = 0; i < m_pHost->peerCount; ++i)
    if (MachineOf(&m_pHost->peers[i]) == machineId)
      return &m_pHost->peers[i];
  return nullptr;
}

int32_t CNetworkServer::SlotOf(_ENetPeer const* peer) const
{
  // The index comes from pointer arithmetic, so a pointer outside the host's peer array must be
  // ruled out first; it gives -1.
  if (m_pHost == nullptr || peer == nullptr || peer < m_pHost->peers || peer >= m_pHost->peers + m_pHost->peerCount)
    return -1;
  return static_cast<int32_t>(peer - m_pHost->peers);
}

// Frees the machine id and takes the peer off the waiting and refused lists. ENet reuses slots, so
// an id or list entry left behind could be taken for the next machine in the same slot. The
// address record is not touched.
void CNetworkServer::ForgetPeer(_ENetPeer* peer)
{
  if (peer == nullptr)
    return;
  delete static_cast<uint32_t*>(peer->data);
  peer->data = nullptr;
  m_WaitingPeers.Remove(peer);
  m_RefusedPeers.Remove(peer);
}

void CNetworkServer::BroadcastControl(int32_t type, int32_t value)
{
  if (m_pHost == nullptr)
    return;
  // Only admitted machines hear the game's messages: a scanning or checking peer reads what
  // follows its request as its answer.
  for (size_t i = 0; i < m_pHost->peerCount; ++i)
  {
    ENetPeer* peer = &m_pHost->peers[i];
    if (peer->state == ENET_PEER_STATE_CONNECTED && MachineOf(peer) != 0 &&
        !SendControlMessage(peer, type, value))
      LogFailedSend("message", peer);
  }
}

void CNetworkServer::BroadcastCommand(void const* data, uint32_t length)
{
  if (m_pHost == nullptr)
    return;
  for (size_t i = 0; i < m_pHost->peerCount; ++i)
  {
    ENetPeer* peer = &m_pHost->peers[i];
    uint32_t const machine = MachineOf(peer);
    // Kicked machines get no further orders, though their slot may still be connected while
    // earlier packets are being acknowledged.
    if (peer->state == ENET_PEER_STATE_CONNECTED && machine != 0 && !m_KickedMachines.Contains(machine) &&
        !SendPacket(peer, COMMAND_CHANNEL, data, length))
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Error while sending orders." << std::endl;
  }
}

void CNetworkServer::DispatchOrders()
{
  if (m_OutgoingBlobs.IsEmpty())
    return;
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Sending " << m_OutgoingBlobs.GetSize() << " commands" << std::endl;
  for (CBlob* blob : m_OutgoingBlobs)
  {
    if (blob != nullptr)
      BroadcastCommand(blob->GetData(), static_cast<uint32_t>(blob->GetSize()));
    // Each send made its own ENet copy of the bytes, so the blob can go as soon as the loop over
    // the peers is done.
    delete blob;
  }
  m_OutgoingBlobs.RemoveAll();
}

void CNetworkServer::RefuseAdmission(_ENetPeer* peer)
{
  // The session's refusal ends the machine's wait for an id; it takes no part in the game.
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Join refused from " << peer->address.host << " "
                                                        << peer->address.port << ": the game has started" << std::endl;
  if (!SendControlMessage(peer, MESSAGE_RECONNECT_REFUSED, 0))
    LogFailedSend("refusal", peer);
  enet_host_flush(m_pHost);
  // The later disconnect lets the refusal arrive first. The peer has no machine id, so its
  // disconnect event only clears the slot and announces no departure.
  enet_peer_disconnect_later(peer, 0);
}

void CNetworkServer::Refuse(_ENetPeer* peer, char const* reason)
{
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << reason << " from " << peer->address.host << " " << peer->address.port
                                        << "; peer disconnected" << std::endl;
  uint32_t const machine = MachineOf(peer);
  if (machine != 0)
  {
    // An admitted machine leaves through its disconnect event, which frees its record.
    if (!m_KickedMachines.Contains(machine))
      m_KickedMachines.Append(machine);
    enet_peer_disconnect_later(peer, 0);
    return;
  }
  // An immediate disconnect raises no event on this side, so the peer must be forgotten here or
  // its list entries would outlive the connection.
  ForgetPeer(peer);
  enet_peer_disconnect_now(peer, 0);
}

void CNetworkServer::AdmitWaitingPeers()
{
  // Works on a copy with the member list already emptied, so each request is tried once and
  // admission may change the list without disturbing the loop.
  CList<_ENetPeer*> waiting(m_WaitingPeers);
  m_WaitingPeers.RemoveAll();
  for (_ENetPeer* peer : waiting)
  {
    // The peer may have dropped, or been admitted some other way, since it asked; admitting it
    // twice would overwrite its machine id.
    if (peer->state != ENET_PEER_STATE_CONNECTED || MachineOf(peer) != 0)
      continue;
    // Asked before the game began, admitted after: it would play without what ran since.
    if (m_pSession != nullptr && m_pSession->IsAdmissionClosed())
    {
      RefuseAdmission(peer);
      continue;
    }
    // Builds a connect event by hand because InitializeClient takes its peer from one; there is no
    // packet to destroy afterwards.
    ENetEvent event;
    event.type = ENET_EVENT_TYPE_CONNECT;
    event.peer = peer;
    event.channelID = 0;
    event.data = 0;
    event.packet = nullptr;
    InitializeClient(event);
  }
}

// One step of the host. With reconnect set, machines may claim their former ids and the session's
// tick stands still, so the game does not run on while they return.
void CNetworkServer::Update(bool reconnect)
{
  if (m_pHost == nullptr)
  {
    // Without a socket the session still advances, so a host that could not listen keeps its game
    // running alone.
    if (!reconnect && m_pSession != nullptr)
      m_pSession->IncreaseTick();
    return;
  }
  LogSessionStage("update");
  AdmitWaitingPeers();

  // Posted orders already hold their ids, while orders arriving in the loop below take later ids
  // and are broadcast at once. Sending the posted ones first keeps ids ascending on the command
  // channel and in the collected list.
  if (!m_OutgoingBlobs.IsEmpty())
  {
    for (CCommand* pending : m_PendingCommands)
    {
      LogSessionStage("sent", *pending);
      m_CollectedCommands.Append(pending);
    }
    m_PendingCommands.RemoveAll();
    DispatchOrders();
  }

  bool machinesLost = false;
  ENetEvent event;
  enet_uint32 const serviceStart = enet_time_get();
  for (;;)
  {
    // Stops at the first call that finds no event. Once the service time-out has passed, calls no
    // longer wait but still fetch what has already arrived.
    int const result = enet_host_service(m_pHost, &event, ServiceWait(serviceStart, m_nServiceTimeOut));
    if (result == 0)
      break;
    if (result < 0)
    {
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Network service call failed" << std::endl;
      break;
    }
    switch (event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
      HandleConnect(event);
      ApplyPeerTimeouts(event.peer);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      if (HandleDisconnect(event))
        machinesLost = true;
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      if (event.channelID == CONTROL_CHANNEL)
        HandleControl(event, reconnect);
      else if (event.channelID == COMMAND_CHANNEL)
        HandleCommand(event);
      else
        Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Unhandled network event" << std::endl;
      // ENet has given up the packet with the event, so the handlers only read it and it is
      // destroyed here once, whichever way they return.
      enet_packet_destroy(event.packet);
      break;
    default:
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Unhandled network event" << std::endl;
      break;
    }
  }

  enet_host_flush(m_pHost);

  if (m_pSession != nullptr)
  {
    if (!reconnect)
    {
      // The message carries the tick as it stands before the increase below. It is queued after
      // the flush, so it leaves with a later service call or flush.
      if (m_nUpdateCounter == m_nTickInterval)
        BroadcastControl(MESSAGE_TICK, m_pSession->GetTick());
      m_pSession->IncreaseTick();
    }
    // The counter runs from 0 to the interval inclusive, so the period is one longer than the
    // interval: with 4 it goes 0, 1, 2, 3, 4 and every fifth update sends the tick.
    m_nUpdateCounter = m_nUpdateCounter >= m_nTickInterval ? 0 : m_nUpdateCounter + 1;
    // Raised once after the loop, however many machines left during this update.
    if (machinesLost)
      m_pSession->NotifySessionChange(INFO_MACHINES_LOST);
  }
}

// Returns true only when an admitted machine left. Other peers, such as those that merely scanned
// or were refused, just have their slot cleared.
bool CNetworkServer::HandleDisconnect(_ENetEvent const& event)
{
  ENetPeer* peer = event.peer;
  uint32_t const machine = MachineOf(peer);
  if (machine == 0 || m_pSession == nullptr)
  {
    ForgetPeer(peer);
    return false;
  }
  m_pSession->RemoveFromConnectionList(machine);
  SKeldaneAddress* record = m_AddressTable.Find(SKeldaneAddress::CKey(machine));
  if (record != nullptr)
  {
    // The address is copied out while the record still exists; the machine is taken off the
    // address list further down.
    SAdresspair pair;
    pair.m_nAddress = record->m_nHost;
    pair.m_nPort = record->m_nPort;
    m_pSession->AddDroppedPlayerAdress(machine, pair);
  }
  if (machine == m_nSuccessorID)
  {
    // The first remaining machine that the host holds a record of takes over; the host's own
    // entry has none.
    for (uint32_t other : m_pSession->GetConnectionList())
    {
      SKeldaneAddress* next = other != machine ? m_AddressTable.Find(SKeldaneAddress::CKey(other)) : nullptr;
      if (next != nullptr)
      {
        NameSuccessor(static_cast<uint16_t>(other), next->m_nHost);
        break;
      }
    }
  }
  BroadcastControl(MESSAGE_MACHINE_LEFT, static_cast<int32_t>(machine));
  m_KickedMachines.Remove(machine);
  // The id is detached from the peer before RemoveFromAdressList gets it, so that ForgetPeer does
  // not delete the same pointer as well.
  uint32_t* id = static_cast<uint32_t*>(peer->data);
  peer->data = nullptr;
  RemoveFromAdressList(id);
  ForgetPeer(peer);
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Client Dissconnneced" << std::endl;
  return true;
}

void CNetworkServer::HandleControl(_ENetEvent const& event, bool reconnect)
{
  ENetPeer* peer = event.peer;
  uint32_t const machine = MachineOf(peer);
  // A kicked machine stays connected until its packets are acknowledged; what it still sends must
  // not count.
  if (machine != 0 && m_KickedMachines.Contains(machine))
    return;
  SControlMessage message;
  if (!ReadControlMessage(event.packet->data, static_cast<uint32_t>(event.packet->dataLength), message))
  {
    if (machine == 0)
      Refuse(peer, "Short control message");
    else
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Short control message of " << event.packet->dataLength
                                            << " bytes dropped" << std::endl;
    return;
  }
  // A refused peer may repeat its connection request and hear the refusal again, but anything else
  // it sends ends the connection.
  if (m_RefusedPeers.Contains(peer) && message.m_nType != MESSAGE_CONNECTION_REQUEST)
  {
    Refuse(peer, "Message from a refused machine");
    return;
  }

  switch (message.m_nType)
  {
  case MESSAGE_CONNECTION_REQUEST:
    // Bans go by address alone, without the port, and are tested before the check for repeated
    // requests. The peer is told and remembered rather than disconnected, so the message can reach
    // it.
    if (m_pSession != nullptr && m_pSession->IsBanned(peer->address.host))
    {
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Banned client attempt" << std::endl;
      if (!SendControlMessage(peer, MESSAGE_BANNED, 0))
        LogFailedSend("ban", peer);
      if (!m_RefusedPeers.Contains(peer))
        m_RefusedPeers.Append(peer);
    }
    else if (machine != 0 || m_WaitingPeers.Contains(peer))
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Repeated connection request ignored" << std::endl;
    else if (m_pSession != nullptr && m_pSession->IsAdmissionClosed())
      RefuseAdmission(peer);
    else
    {
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Connection request received" << std::endl;
      // Only noted here: admission waits for the next Update, which runs it before that update's
      // orders go out.
      m_WaitingPeers.Append(peer);
    }
    break;
  case MESSAGE_RECONNECT_REQUEST:
    // Accepted only while the host is updated in reconnect mode, and only from a peer without an
    // id; otherwise the peer is refused but stays connected.
    if (reconnect && machine == 0)
      ReInitializeClient(event);
    else if (!SendControlMessage(peer, MESSAGE_RECONNECT_REFUSED, 0))
      LogFailedSend("message", peer);
    break;
  case MESSAGE_TYPE_REQUEST:
    AnswerTypeRequest(peer);
    break;
  case MESSAGE_VERSION_REQUEST:
    if (!SendVersion(peer))
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Failed to send version" << std::endl;
    AnswerTypeRequest(peer);
    break;
  case MESSAGE_GAME_INFO_REQUEST:
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Gameinfo request received." << std::endl;
    int32_t const status = m_pSession != nullptr ? m_pSession->GetSessionConfiguration().GetStatus() : 0;
    CString const name = m_pSession != nullptr ? m_pSession->GetSessionConfiguration().GetName() : CString();
    bool sent = SendSessionType(peer);
    // The send stands before "&& sent" so that it still runs when an earlier one failed. The
    // answer is three packets in a fixed order: type, status, then the bare name without a header.
    sent = SendControlMessage(peer, MESSAGE_GAME_STATUS, status) && sent;
    sent = SendPacket(peer, CONTROL_CHANNEL, name.GetCharPtr(), static_cast<uint32_t>(name.GetSize())) && sent;
    if (!sent)
      LogFailedSend("game info", peer);
    break;
  }
  default:
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Unknown message received" << std::endl;
    if (machine == 0)
      Refuse(peer, "Unknown message from a machine never admitted");
    break;
  }
}

// Takes one order from a machine through the checks: admitted, not kicked, readable, allowed for
// this sender, valid, and newer than the last one. Only then does it enter the sequence.
void CNetworkServer::HandleCommand(_ENetEvent const& event)
{
  ENetPeer* peer = event.peer;
  uint32_t const machine = MachineOf(peer);
  if (machine == 0)
  {
    Refuse(peer, "Command from a machine never admitted");
    return;
  }
  if (m_KickedMachines.Contains(machine))
    return;
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "COMMAND RECEIVED" << std::endl;
  if (m_pSession == nullptr)
    return;
  CCommand* command = ReadCommand(event.packet->data, static_cast<uint32_t>(event.packet->dataLength),
                                  m_pSession->GetReaderContext(), m_pSession->GetName());
  if (command == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Unreadable command from machine " << machine << " dropped" << std::endl;
    return;
  }
  LogSessionStage("arrived", *command);
  // Who may give it first: what a machine may not give is refused as such, with its sender,
  // whether or not it could run.
  if (!AcceptFromSender(*command, machine))
  {
    delete command;
    return;
  }
  if (!command->IsValid())
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG)
        << "Order " << CLexer::GetString(static_cast<int>(command->GetTokenType())).GetCharPtr() << " from machine "
        << machine << " refused on arrival: " << command->GetRefusalReason().GetCharPtr() << " ("
        << command->DescribeForLog() << "); sent on tick " << command->GetTickStamp() << ", received on tick "
        << m_pSession->GetTick() << std::endl;
    delete command;
    return;
  }
  SKeldaneAddress* record = m_AddressTable.Find(SKeldaneAddress::CKey(machine));
  if (record == nullptr)
  {
    delete command;
    return;
  }
  uint32_t const identity = command->GetIdentity();
  // Ids from one machine must rise. After a synchronous order with id 7, ids up to 7 are dropped.
  // An asynchronous 8 passes without raising the mark, so a synchronous 8 is still accepted after
  // it.
  if (identity <= record->m_nLastIdProcessed)
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Out of order message with id " << identity
                                          << " Last id processed from client " << machine << " was "
                                          << record->m_nLastIdProcessed << std::endl;
    delete command;
    return;
  }
  bool const asynchronous = command->IsAsynchronous();
  if (!asynchronous)
    record->m_nLastIdProcessed = identity;
  record->AddReceivedId(identity);
  // Ids join at the tail and leave at the head, so the history keeps the most recent ones.
  while (record->m_ReceivedIds.GetSize() > m_nIdHistoryLength)
    record->m_ReceivedIds.RemoveHead();
  if (asynchronous)
  {
    // Only synchronous commands take a place in the sequence: a sequence id spent on a command
    // that is never broadcast would leave every machine waiting for it.
    command->SetIdentity(0);
    // The sender is set from the connection the bytes came in on, not from anything the command
    // itself says.
    command->SetSender(machine);
    m_CollectedCommands.Append(command);
    return;
  }
  // Written again with the host's sequence id; the host executes what it reads back from the
  // very bytes every client receives.
  CBlob* blob = nullptr;
  CCommand* received =
    WriteAndReadBack(*command, static_cast<uint32_t>(m_nSequenceCounter + 1), m_pSession->GetName(), blob);
  delete command;
  if (received == nullptr)
    return;
  received->SetSender(machine);
  ++m_nSequenceCounter;
  LogSessionStage("sequenced", *received);
  m_CollectedCommands.Append(received);
  // Goes to the machine that gave the order as well: it too receives the order with the host's id.
  BroadcastCommand(blob->GetData(), static_cast<uint32_t>(blob->GetSize()));
  LogSessionStage("broadcast", *received);
  delete blob;
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "New Command to all" << std::endl;
}

void CNetworkServer::InitializeClient(_ENetEvent const& event)
{
  if (m_pSession == nullptr || SlotOf(event.peer) < 0)
    return;
  Admit(event.peer, m_pSession->GetMachineID(), true);
}

void CNetworkServer::ReInitializeClient(_ENetEvent const& event)
{
  ENetPeer* peer = event.peer;
  if (m_pSession == nullptr || event.packet == nullptr || SlotOf(peer) < 0)
    return;
  SControlMessage message;
  // The test for 1 or less also shuts out 0, which stands for a peer never admitted, and negative
  // values, which would turn into huge ids.
  if (!ReadControlMessage(event.packet->data, static_cast<uint32_t>(event.packet->dataLength), message) ||
      message.m_nValue <= 1 || m_AddressTable.Find(SKeldaneAddress::CKey(static_cast<uint32_t>(message.m_nValue))))
  {
    // The host's own id and ids already present are nobody's to claim.
    SendControlMessage(peer, MESSAGE_RECONNECT_REFUSED, 0);
    return;
  }
  Admit(peer, static_cast<uint32_t>(message.m_nValue), false);
}

// Callers must have checked the session and the slot, and peer->data must still be null, since it
// is overwritten without being freed.
void CNetworkServer::Admit(_ENetPeer* peer, uint32_t machine, bool newMachine)
{
  // A new machine learns its id and every machine already here, the host's own included; a
  // machine re-admitted after a takeover knows itself and the host.
  if (newMachine)
    SendControlMessage(peer, MESSAGE_MACHINE_ID, static_cast<int32_t>(machine));
  // Runs before the machine joins the list, so it is not told of itself twice. If the list holds 1
  // and 2 and the new id is 3, it hears its id 3, then joined 1, joined 2, and joined 3 from the
  // broadcast below.
  for (uint32_t other : m_pSession->GetConnectionList())
    if (newMachine || other != m_pSession->GetInternalSessionID())
      SendControlMessage(peer, MESSAGE_MACHINE_JOINED, static_cast<int32_t>(other));
  m_AddressTable.Add(new SKeldaneAddress(machine, peer->address));
  m_pSession->AddToConnectionList(machine);
  // Admitted from here on, so that the machine hears the message about itself too.
  peer->data = new uint32_t(machine);
  BroadcastControl(MESSAGE_MACHINE_JOINED, static_cast<int32_t>(machine));
  // An existing successor is named again so that the newcomer learns of it; with none named yet,
  // the newcomer becomes the successor.
  if (m_nSuccessorID != 0)
    NameSuccessor(m_nSuccessorID, m_pSession->GetSuccessorAddress());
  else
    NameSuccessor(static_cast<uint16_t>(machine), peer->address.host);
  SendControlMessage(peer, MESSAGE_TICK_RESET, m_pSession->GetTick());
  enet_host_flush(m_pHost);
  if (!newMachine)
  {
    // A machine that returns already has its game, so it gets no game state and the session is not
    // told of a new machine.
    ++m_nReadmittedCount;
    return;
  }
  if (!SendGameState(static_cast<uint32_t>(SlotOf(peer))))
  {
    // Without the whole game state the machine cannot play: its join fails, and it leaves
    // through its disconnect like any machine.
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Machine " << machine
                                                       << " could not be sent the game state; its join fails"
                                                       << std::endl;
    // Marked as kicked so that its messages are ignored and it gets no orders while the disconnect
    // is pending; HandleDisconnect takes the mark off again.
    if (!m_KickedMachines.Contains(machine))
      m_KickedMachines.Append(machine);
    enet_peer_disconnect_later(peer, 0);
    return;
  }
  m_pSession->NotifySessionChange(INFO_MACHINE_JOINED);
  enet_host_flush(m_pHost);
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "New Client Connected" << std::endl;
}

bool CNetworkServer::SendSessionType(_ENetPeer* peer)
{
  return SendControlMessage(peer, MESSAGE_SESSION_TYPE, m_pSession != nullptr ? m_pSession->GetSessionType() : 0);
}

void CNetworkServer::AnswerTypeRequest(_ENetPeer* peer)
{
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Type request received." << std::endl;
  if (!SendSessionType(peer))
    LogFailedSend("type", peer);
}

// Sends header and version in one packet, the version following the 8 header bytes as payload.
// Without a session only the header goes out.
bool CNetworkServer::SendVersion(_ENetPeer* peer)
{
  CBlob bytes;
  unsigned char header[CONTROL_MESSAGE_SIZE];
  WriteControlMessage(header, MESSAGE_VERSION, 0);
  bytes.Append(header, CONTROL_MESSAGE_SIZE);
  if (m_pSession != nullptr)
  {
    CBlob version;
    try
    {
      CWriter writer(new CMemoryFile(&version, true, FILE_TYPE_BINARY));
      writer.Write(VERSION_TOKEN, m_pSession->GetVersion());
    }
    catch (CFileException& exception)
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Version could not be written: " << exception.GetInfo()
                                                         << std::endl;
      // Nothing has been sent at this point; the caller logs the failure and still answers with
      // the session type.
      return false;
    }
    bytes.Append(version);
  }
  return SendPacket(peer, CONTROL_CHANNEL, bytes.GetData(), static_cast<uint32_t>(bytes.GetSize()));
}

void CNetworkServer::LogFailedSend(char const* what, _ENetPeer const* peer)
{
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Failed to send " << what << " to " << peer->address.host
                                                        << " " << peer->address.port << std::endl;
}

// Sends two messages, the machine's id and then its address, and records both on this side.
// HandleDisconnect compares against the id kept here to tell when a new successor is needed.
void CNetworkServer::NameSuccessor(uint16_t machineId, uint32_t address)
{
  BroadcastControl(MESSAGE_SUCCESSOR_NAMED, machineId);
  m_nSuccessorID = machineId;
  if (m_pSession != nullptr)
    m_pSession->SetSuccessorAddress(address);
  BroadcastControl(MESSAGE_SUCCESSOR_ADDRESS, static_cast<int32_t>(address));
}

// Stamps the session's current name on each gathered command, then returns the member list itself,
// so what the caller takes out is gone from the host too.
CList<CCommand*>& CNetworkServer::Collect()
{
  CString const name = m_pSession != nullptr ? m_pSession->GetName() : CString();
  for (CCommand* command : m_CollectedCommands)
    command->SetSessionName(name);
  return m_CollectedCommands;
}

int CNetworkServer::CheckSessionType()
{
  return SESSION_TYPE_ANSWER;
}

void CNetworkServer::KickUser(uint32_t machineId)
{
  // The kick must go out before the disconnect below: ENet refuses sends to a peer that is already
  // leaving, and the machine would not learn why it was dropped.
  BroadcastControl(MESSAGE_KICK, static_cast<int32_t>(machineId));
  if (m_pHost != nullptr)
    enet_host_flush(m_pHost);
  if (m_pSession != nullptr)
    m_pSession->RemoveFromConnectionList(machineId);
  // The machine's id and address record stay in place until its disconnect event, where
  // HandleDisconnect tells the others that it left.
  ENetPeer* peer = FindPeerOfMachine(machineId);
  if (peer != nullptr)
  {
    // The kicked machine leaves by itself; should it not, the host lets it go once the kick
    // is delivered, and ignores what it sends meanwhile.
    if (!m_KickedMachines.Contains(machineId))
      m_KickedMachines.Append(machineId);
    enet_peer_disconnect_later(peer, 0);
  }
}

uint32_t CNetworkServer::GetAdress(uint32_t machineId)
{
  SKeldaneAddress* record = m_AddressTable.Find(SKeldaneAddress::CKey(machineId));
  // All bits set means that no record exists for the id; GetPort answers 65535 in the same case.
  return record != nullptr ? record->m_nHost : 0xFFFFFFFFu;
}

uint16_t CNetworkServer::GetPort(uint32_t machineId)
{
  SKeldaneAddress* record = m_AddressTable.Find(SKeldaneAddress::CKey(machineId));
  return record != nullptr ? record->m_nPort : 65535;
}

uint32_t CNetworkServer::GetServerAdress()
{
  // Gives this machine's local address, not the one the host was bound to, which may be
  // ENET_HOST_ANY and of no use to another machine.
  return GetInetAddress(GetLocalHostIP());
}
