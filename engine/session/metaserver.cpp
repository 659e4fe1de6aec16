/*
 * Runs a lobby host over ENet: it admits clients, sends them the session's state and passes
 * commands between them and the session. Update drains the network events, sorting packets by
 * channel into control messages, answered at once, and commands, kept as raw bytes; it then sends
 * the queued blobs and finally decodes the kept commands for the session. A peer's data pointer
 * owns its machine id and is null until InitializeClient sets it, and admission is judged by that
 * pointer. A second map from address and port to peer finds the target of an asynchronous command.
 */
#include "engine/session/metaserver.h"

#include <vector>

#include <enet/enet.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/writer.h"
#include "engine/session/command.h"
#include "engine/session/enetinit.h"
#include "engine/session/session.h"
#include "engine/session/sessiontiming.h"

namespace
{
constexpr int LOBBY_HOST_SESSION_TYPE = 4;

// Callers pass their own file and line, so the log names the place of the event and not this
// helper.
void LogLine(char const* file, unsigned int line, CString const& text)
{
  Log(file, line, LogCategory::MESSAGING_DEBUG) << text << std::endl;
}
}

CMetaServer::CMetaServer(CSession* session, CString const& address, int port, int maxPeers) : CServer(session)
{
  m_nServerPort = static_cast<uint16_t>(port);
  m_nServiceTimeOut = HOST_SERVICE_MS;
  ENetAddress bound;
  // "localhost" keeps this value and so listens on every local interface, not just on loopback.
  bound.host = ENET_HOST_ANY;
  bound.port = static_cast<enet_uint16>(port);
  if (address != CString("localhost"))
  {
    ENetAddress resolved;
    resolved.port = 0;
    if (enet_address_set_host(&resolved, address.GetCharPtr()) == 0)
      bound.host = resolved.host;
    else
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Lobby host address " << address << " does not resolve"
                                                         << std::endl;
      // Gives up here instead of falling back to every local address when the wanted one is
      // unknown.
      return;
    }
  }
  // Two channels, one for control messages and one for commands; the zeros leave both bandwidths
  // unlimited.
  m_pHost = enet_host_create(&bound, static_cast<size_t>(ClampPeerLimit(maxPeers)), 2, 0, 0);
  // With a null host, Update and Disconnect return at once and DispatchOrders frees its blobs
  // unsent.
  if (m_pHost == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Lobby host could not be created on port " << port
                                                       << " (port in use or address not local)" << std::endl;
    LogLine(__FILE__, __LINE__, "Lobby host could not be created on port " + CString(port));
    return;
  }
  ApplyPeerTimeouts(m_pHost);
  LogLine(__FILE__, __LINE__, "META SERVER STARTED");
}

CMetaServer::~CMetaServer()
{
  if (m_pHost != nullptr)
  {
    // The ids hang on the peer slots, which belong to the host, so they are freed before the host
    // is destroyed.
    for (size_t i = 0; i < m_pHost->peerCount; ++i)
      ForgetPeer(&m_pHost->peers[i]);
    enet_host_destroy(m_pHost);
    m_pHost = nullptr;
  }
  m_AddressTable.DeleteAll();
  for (CSerializedCommand* kept : m_SerializedCommands)
  {
    // The blob is deleted separately from the command that refers to it, as in HandOverCommands.
    delete kept->GetBlob();
    delete kept;
  }
  m_SerializedCommands.RemoveAll();
}

void CMetaServer::Initialize()
{
}

bool CMetaServer::Connect(bool, uint32_t)
{
  return true;
}

// Asks the connected peers to leave, waits for their confirmations up to the time-out, then resets
// every slot whether or not it answered.
void CMetaServer::Disconnect(int timeout)
{
  if (m_pHost == nullptr)
    return;
  std::vector<ENetPeer*> leaving;
  for (size_t i = 0; i < m_pHost->peerCount; ++i)
  {
    ENetPeer* peer = &m_pHost->peers[i];
    if (peer->state == ENET_PEER_STATE_CONNECTED)
    {
      enet_peer_disconnect(peer, 0);
      leaving.push_back(peer);
    }
  }
  enet_host_flush(m_pHost);
  enet_uint32 const start = enet_time_get();
  // A negative time-out counts as 0, and with 0 the loop below ends on its first pass without
  // waiting.
  enet_uint32 const wait = timeout > 0 ? static_cast<enet_uint32>(timeout) : 0;
  ENetEvent event;
  while (!leaving.empty())
  {
    // Unsigned subtraction stays right when the ENet clock wraps. With a time-out of 500 and 120
    // ms gone, the next wait is at most 380.
    enet_uint32 const elapsed = enet_time_get() - start;
    if (elapsed >= wait || enet_host_service(m_pHost, &event, wait - elapsed) <= 0)
      break;
    // A received packet belongs to the caller, so packets that still arrive during the wait are
    // destroyed unread.
    if (event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
    else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
      std::erase(leaving, event.peer);
  }
  for (size_t i = 0; i < m_pHost->peerCount; ++i)
  {
    ForgetPeer(&m_pHost->peers[i]);
    // This raises no disconnect event, so HandleDisconnect does not run for these peers and the
    // address table and peer map are emptied below.
    enet_peer_disconnect_now(&m_pHost->peers[i], 0);
  }
  m_AddressTable.DeleteAll();
  m_Peers.clear();
  enet_host_flush(m_pHost);
}

int CMetaServer::CheckSessionType()
{
  // The server's own type, 4 where the local server answers 3. Type requests are answered with the
  // session's GetSessionType instead.
  return LOBBY_HOST_SESSION_TYPE;
}

void CMetaServer::KickUser(uint32_t)
{
}

uint32_t CMetaServer::GetAdress(uint32_t machineId)
{
  SKeldaneAddress* record = m_AddressTable.Find(SKeldaneAddress::CKey(machineId));
  // An unknown machine gives all bits set, not 0, so callers must test for that value.
  return record != nullptr ? record->m_nHost : 0xFFFFFFFFu;
}

uint32_t CMetaServer::MachineOf(_ENetPeer const* peer)
{
  // 0 stands for "not admitted" wherever this is called, so no admitted machine may hold the id 0.
  if (peer == nullptr || peer->data == nullptr)
    return 0;
  return *static_cast<uint32_t const*>(peer->data);
}

void CMetaServer::ForgetPeer(_ENetPeer* peer)
{
  if (peer == nullptr)
    return;
  // Deleting null does nothing and the pointer is cleared afterwards, so a repeated call for the
  // same peer does no harm.
  delete static_cast<uint32_t*>(peer->data);
  peer->data = nullptr;
}

// Takes ownership of the command and deletes it on both paths; what is sent is its encoded bytes.
void CMetaServer::Post(CCommand* command)
{
  if (command == nullptr)
    return;
  StampTick(*command);
  CString const name = m_pSession != nullptr ? m_pSession->GetName() : CString();
  CBlob* blob = nullptr;
  if (command->IsAsynchronous())
  {
    // HandOverCommands writes a sender's address and port into these same recipient fields.
    auto const found = m_Peers.find({command->GetRecipientAdress(), command->GetRecipientPort()});
    ENetPeer* recipient = found != m_Peers.end() ? found->second : nullptr;
    // Without a connected recipient nothing is encoded and the command is dropped with no log
    // line.
    CCommand* received = recipient != nullptr ? WriteAndReadBack(*command, command->GetIdentity(), name, blob) : nullptr;
    if (received != nullptr)
    {
      if (SendPacket(recipient, COMMAND_CHANNEL, blob->GetData(), static_cast<uint32_t>(blob->GetSize())))
        enet_host_flush(m_pHost);
      else
        LogLine(__FILE__, __LINE__, "Failed to post order!");
    }
    // The read-back only proved that the bytes can be decoded; an asynchronous command is not
    // executed here.
    delete received;
    delete blob;
    delete command;
    return;
  }
  // Executed here from the bytes every client receives; the lobby keeps no sequence.
  CCommand* received = WriteAndReadBack(*command, 0, name, blob);
  if (received != nullptr)
  {
    // The collected list takes the decoded object; the blob waits for DispatchOrders, which sends
    // and frees it.
    m_AsynchronousCommands.Append(received);
    m_OutgoingBlobs.Append(blob);
  }
  delete command;
}

void CMetaServer::DispatchOrders()
{
  for (CBlob* blob : m_OutgoingBlobs)
  {
    if (blob != nullptr && m_pHost != nullptr)
      for (size_t i = 0; i < m_pHost->peerCount; ++i)
      {
        ENetPeer* peer = &m_pHost->peers[i];
        // A peer that is connected but not yet admitted gets no broadcasts.
        if (peer->state == ENET_PEER_STATE_CONNECTED && MachineOf(peer) != 0 &&
            !SendPacket(peer, COMMAND_CHANNEL, blob->GetData(), static_cast<uint32_t>(blob->GetSize())))
          LogLine(__FILE__, __LINE__, "Error while sending orders.");
      }
    // Freed after one attempt for each peer, so a failed send is logged but not repeated.
    delete blob;
  }
  m_OutgoingBlobs.RemoveAll();
}

void CMetaServer::Update(bool)
{
  if (m_pHost == nullptr)
    return;
  bool machinesLost = false;
  ENetEvent event;
  enet_uint32 const serviceStart = enet_time_get();
  for (;;)
  {
    // The wait is worked out anew on each pass from the common start time, so a run of events does
    // not restart the time-out.
    int const result = enet_host_service(m_pHost, &event, ServiceWait(serviceStart, m_nServiceTimeOut));
    if (result == 0)
      break;
    if (result < 0)
    {
      LogLine(__FILE__, __LINE__, "Error while updating");
      break;
    }
    switch (event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
      // ENet reuses peer slots, and an id left from an earlier client would make the newcomer
      // count as admitted.
      ForgetPeer(event.peer);
      ApplyPeerTimeouts(event.peer);
      m_Peers[{event.peer->address.host, event.peer->address.port}] = event.peer;
      LogLine(__FILE__, __LINE__, "CONNECTION DETECTED");
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      if (HandleDisconnect(event.peer))
        machinesLost = true;
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      if (event.channelID == CONTROL_CHANNEL)
        HandleControl(event.peer, event.packet->data, static_cast<uint32_t>(event.packet->dataLength));
      else if (event.channelID == COMMAND_CHANNEL)
        HandleCommand(event.peer, event.packet->data, static_cast<uint32_t>(event.packet->dataLength));
      // The handlers read the packet's bytes in place, so it is destroyed only after they return.
      // Packets on other channels end here unread.
      enet_packet_destroy(event.packet);
      break;
    default:
      break;
    }
  }
  DispatchOrders();
  enet_host_flush(m_pHost);
  // Comes after the dispatch, so whatever the session broadcasts in answer to these commands
  // leaves with a later dispatch.
  HandOverCommands();
  // One notice covers all machines lost in this update, sent once the lists are up to date.
  if (machinesLost && m_pSession != nullptr)
    m_pSession->NotifySessionChange(INFO_MACHINES_LOST);
}

bool CMetaServer::HandleDisconnect(_ENetPeer* peer)
{
  auto const found = m_Peers.find({peer->address.host, peer->address.port});
  // A new connection from the same address and port may have replaced the entry; it is erased only
  // if it still points to this peer.
  if (found != m_Peers.end() && found->second == peer)
    m_Peers.erase(found);
  uint32_t const machine = MachineOf(peer);
  // A peer that was never admitted is on no list, so it leaves without counting as a lost machine.
  if (machine == 0 || m_pSession == nullptr)
  {
    ForgetPeer(peer);
    return false;
  }
  SKeldaneAddress* record = m_AddressTable.Find(SKeldaneAddress::CKey(machine));
  SAdresspair pair;
  // The address is copied before the record is removed below; without a record the peer's own
  // address serves.
  pair.m_nAddress = record != nullptr ? record->m_nHost : peer->address.host;
  pair.m_nPort = record != nullptr ? record->m_nPort : peer->address.port;
  m_pSession->RemoveFromConnectionList(machine);
  m_pSession->AddDroppedPlayerAdress(machine, pair);
  uint32_t* id = static_cast<uint32_t*>(peer->data);
  // The id is detached before its pointer is passed on, so a later ForgetPeer on this slot cannot
  // delete it again.
  peer->data = nullptr;
  RemoveFromAdressList(id);
  LogLine(__FILE__, __LINE__, "Client Dissconnneced");
  return true;
}

void CMetaServer::HandleControl(_ENetPeer* peer, void const* data, uint32_t length)
{
  SControlMessage message;
  if (!ReadControlMessage(data, length, message))
  {
    LogLine(__FILE__, __LINE__, "Short control message of " + CString(static_cast<int>(length)) + " bytes dropped");
    return;
  }
  switch (message.m_nType)
  {
  case MESSAGE_TYPE_REQUEST:
    LogLine(__FILE__, __LINE__, "Type requested");
    if (!SendControlMessage(peer, MESSAGE_SESSION_TYPE, m_pSession != nullptr ? m_pSession->GetSessionType() : 0))
      LogLine(__FILE__, __LINE__, "Failed to send type");
    break;
  case MESSAGE_VERSION_REQUEST:
    LogLine(__FILE__, __LINE__, "Sending Version...");
    // A failed version is only logged; the type is sent after it in either case.
    if (!SendVersion(peer))
      LogLine(__FILE__, __LINE__, "Failed to send version");
    LogLine(__FILE__, __LINE__, "Sending Type...");
    if (!SendControlMessage(peer, MESSAGE_SESSION_TYPE, m_pSession != nullptr ? m_pSession->GetSessionType() : 0))
      LogLine(__FILE__, __LINE__,
              "Failed to send type to " + CString(peer->address.host) + " " + CString(static_cast<int>(peer->address.port)));
    break;
  case MESSAGE_CONNECTION_REQUEST:
    // The ban goes by host address without the port, so it covers every connection from that
    // address, and it is checked before admission.
    if (m_pSession != nullptr && m_pSession->IsBanned(peer->address.host))
    {
      LogLine(__FILE__, __LINE__, "Banned client attempt");
      SendControlMessage(peer, MESSAGE_BANNED, 0);
    }
    else if (MachineOf(peer) == 0)
      InitializeClient(peer);
    break;
  default:
    break;
  }
}

void CMetaServer::HandleCommand(_ENetPeer* peer, void const* data, uint32_t length)
{
  if (MachineOf(peer) == 0)
  {
    // Only an admitted client speaks on the command channel.
    LogLine(__FILE__, __LINE__, "Command from a machine never admitted from " + CString(peer->address.host) + " " +
                                  CString(static_cast<int>(peer->address.port)) + " dropped; peer disconnected");
    ForgetPeer(peer);
    enet_peer_disconnect_now(peer, 0);
    // The immediate disconnect raises no event here, so the map entry must go now or it would keep
    // pointing to a dead slot.
    auto const found = m_Peers.find({peer->address.host, peer->address.port});
    if (found != m_Peers.end() && found->second == peer)
      m_Peers.erase(found);
    return;
  }
  LogLine(__FILE__, __LINE__, "COMMAND RECEIVED");
  CBlob* blob = new CBlob();
  // The bytes are copied because Update destroys the packet as soon as this returns.
  blob->Append(data, length);
  CSerializedCommand* kept = new CSerializedCommand(blob, m_pSession != nullptr ? m_pSession->GetName() : CString());
  // The address is stored with the command, since the peer may be gone by the time the command is
  // decoded.
  kept->SetSender(peer->address.host, peer->address.port);
  m_SerializedCommands.Append(kept);
}

void CMetaServer::HandOverCommands()
{
  for (CSerializedCommand* kept : m_SerializedCommands)
  {
    // Without a session nothing can be decoded, and the kept commands are dropped and logged as
    // unreadable.
    CCommand* command =
      m_pSession != nullptr ? ReadCommand(*kept->GetBlob(), m_pSession->GetReaderContext(), m_pSession->GetName()) : nullptr;
    if (command == nullptr)
      LogLine(__FILE__, __LINE__, "Unreadable command from " + CString(kept->GetSenderAdress()) + " " +
                                    CString(static_cast<int>(kept->GetSenderPort())) + " dropped");
    else
    {
      // The sender goes into the recipient fields, the ones by which Post finds the target of an
      // asynchronous command.
      command->SetRecipientAdress(kept->GetSenderAdress());
      command->SetRecipientPort(kept->GetSenderPort());
      m_AsynchronousCommands.Append(command);
    }
    delete kept->GetBlob();
    delete kept;
  }
  m_SerializedCommands.RemoveAll();
}

void CMetaServer::InitializeClient(_ENetPeer* peer)
{
  if (m_pSession == nullptr)
    return;
  uint32_t const machine = m_pSession->GetMachineID();
  SendControlMessage(peer, MESSAGE_MACHINE_ID, static_cast<int32_t>(machine));
  LogLine(__FILE__, __LINE__, "Assigning machine id " + CString(machine));
  m_AddressTable.Add(new SKeldaneAddress(machine, peer->address));
  m_pSession->AddToConnectionList(machine);
  // From here on the peer counts as admitted: it gets broadcasts and its commands are accepted.
  peer->data = new uint32_t(machine);
  // Sends the machine id on its way before the game state is put together.
  enet_host_flush(m_pHost);
  // The distance from the start of the peer array is the slot number: the third peer gives 2.
  int32_t const slot = static_cast<int32_t>(peer - m_pHost->peers);
  // A failed send is only logged; the client stays admitted and the session is still told of it.
  if (!SendGameState(static_cast<uint32_t>(slot)))
    LogLine(__FILE__, __LINE__, "Failed to send the synch list to machine " + CString(machine));
  m_pSession->NotifySessionChange(INFO_MACHINE_JOINED);
  enet_host_flush(m_pHost);
  LogLine(__FILE__, __LINE__, "New Client Connected");
}

bool CMetaServer::SendVersion(_ENetPeer* peer)
{
  // Header and version statement travel as one packet; without a session the packet is the header
  // alone.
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
    catch (CFileException const&)
    {
      // Nothing has been sent yet at this point, so the client never gets a header with half a
      // version behind it.
      return false;
    }
    bytes.Append(version);
  }
  return SendPacket(peer, CONTROL_CHANNEL, bytes.GetData(), static_cast<uint32_t>(bytes.GetSize()));
}
