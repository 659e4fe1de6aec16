/*
 * Holds what the network transports share: the counted use of the ENet library, default answers
 * for calls a transport may override, and the conversion of commands to bytes and back. Encoding
 * and decoding failures are caught here and become false or null, so callers test results instead
 * of catching file exceptions. Blobs queued in m_OutgoingBlobs are broadcast and freed by
 * DispatchOrders; commands still waiting in the three command lists are deleted with the server.
 * The ENet state, the host name and address caches and the creator table are shared by all servers
 * in the process.
 */
#include "engine/session/server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <enet/enet.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/writer.h"
#include "engine/session/command.h"
#include "engine/session/commandstreams.h"
#include "engine/session/session.h"

// True only while ENet is up. It is separate from the user count because a server counts as a user
// even when the initialisation failed.
bool CServer::_bIsInitialised = false;
int CServer::_nEnetUsers = 0;
CString CServer::_LocalHost;
CString CServer::_LocalAdress;

namespace
{
constexpr int CREATOR_SLOTS = 4;

// Indexed by basic type, 0 to 3; a slot stays empty until SetCreator fills it.
CServer::TServerCreator s_Creators[CREATOR_SLOTS] = {};
}

// ENet holds the host in network byte order and the port in the machine's own order; both are
// stored as they come. The machine id becomes the key under which the address table finds the
// record.
SKeldaneAddress::SKeldaneAddress(uint32_t machineId, _ENetAddress const& address)
  : m_nHost(address.host), m_nPort(address.port), m_nLastIdProcessed(0), m_Key(machineId)
{
}

SKeldaneAddress::SKeldaneAddress(uint32_t machineId, uint32_t host, uint16_t port)
  : m_nHost(host), m_nPort(port), m_nLastIdProcessed(0), m_Key(machineId)
{
}

// Keeps a sliding window of the newest ids: new ones join at the tail and the oldest leave from
// the head once there are more than ID_HISTORY_LENGTH.
void SKeldaneAddress::AddReceivedId(uint32_t id)
{
  m_ReceivedIds.Append(id);
  while (m_ReceivedIds.GetSize() > ID_HISTORY_LENGTH)
    m_ReceivedIds.RemoveHead();
}

CServer::CServer(CSession* session)
  : m_nServerPort(0),
    m_pHost(nullptr),
    m_pSession(session),
    m_nServiceTimeOut(HOST_SERVICE_MS),
    m_AddressTable(ADDRESS_BUCKETS),
    m_bEnetUser(false)
{
  // During construction a virtual call reaches CServer's own version, so an override in a derived
  // class does not run from here.
  Initialize();
}

CServer::~CServer()
{
  // The count drops only for a server that registered itself. With two servers it goes from 2 to 1
  // and ENet stays up for the other; the second destructor brings it to 0 and shuts the library
  // down.
  if (m_bEnetUser && --_nEnetUsers == 0 && _bIsInitialised)
  {
    // The last user gone: the library is taken down, and the next server initialises it again.
    enet_deinitialize();
    _bIsInitialised = false;
  }
  // The commands and blobs still held here belong to the server; the records of the lobby
  // host and the address table belong to the transports that made them.
  DeleteCommands(m_CollectedCommands);
  DeleteCommands(m_CommandsBeforeSynch);
  DeleteCommands(m_AsynchronousCommands);
  for (CBlob* blob : m_OutgoingBlobs)
    delete blob;
  m_OutgoingBlobs.RemoveAll();
  m_SerializedCommands.RemoveAll();
  m_LocalGames.RemoveAll();
  m_AddressTable.RemoveAll();
}

void CServer::Initialize()
{
  // Makes repeated calls harmless: a server adds itself to the count once, matching the single
  // decrement in the destructor.
  if (m_bEnetUser)
    return;
  m_bEnetUser = true;
  ++_nEnetUsers;
  // A later server shares the library already running. If an earlier attempt failed, the flag is
  // still false and this server tries again.
  if (_bIsInitialised)
    return;
  if (enet_initialize() != 0)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "The network library could not be initialised" << std::endl;
    return;
  }
  _bIsInitialised = true;
}

bool CServer::Connect(bool, uint32_t)
{
  return false;
}

void CServer::Disconnect(int)
{
}

// Hands out the live list, not a copy. Commands left in it are deleted by ClearOrderList or the
// destructor, so a caller that keeps one must take it out of the list first.
CList<CCommand*>& CServer::Collect()
{
  return m_CollectedCommands;
}

CArray<CSessionConfiguration> CServer::GetLocalGames()
{
  return CArray<CSessionConfiguration>();
}

void CServer::StartLocalGamesCheck()
{
}

void CServer::StopLocalGamesCheck()
{
}

CList<CSessionConfiguration>& CServer::CheckLocalGames()
{
  return m_LocalGames;
}

bool CServer::IsChecking()
{
  return false;
}

void CServer::ClearOrderList()
{
  DeleteCommands(m_CollectedCommands);
}

void CServer::KickUser(uint32_t)
{
}

uint32_t CServer::GetAdress(uint32_t)
{
  return 0xFFFFFFFFu;
}

uint16_t CServer::GetPort(uint32_t)
{
  return 65535;
}

CList<CCommand*>& CServer::GetCommandsBeforeSynch()
{
  return m_CommandsBeforeSynch;
}

CList<CCommand*>& CServer::AccessAsynchronousCommands()
{
  return m_AsynchronousCommands;
}

// The base class tracks no batches, so it never makes a caller wait for one.
bool CServer::HasLatestBatchArrived(int)
{
  return true;
}

uint32_t CServer::GetServerAdress()
{
  return 0;
}

uint16_t CServer::GetServerPort() const
{
  return m_nServerPort;
}

void CServer::HandleConnect(_ENetEvent const& event)
{
  // ENet leaves this field to the application and reuses peer slots, so a pointer from the slot's
  // previous connection must not carry over to the new peer.
  if (event.peer != nullptr)
    event.peer->data = nullptr;
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "CONNECTION DETECTED" << std::endl;
}

void CServer::HandleDissconnect(_ENetEvent const&)
{
}

void CServer::HandleReceive(_ENetEvent const&)
{
}

// Sends one peer the control header followed by the encoded synch list, as a single packet.
// Returns 1 when the packet was handed over and 0 otherwise; with an empty synch list the header
// goes alone and still counts as success.
int CServer::SendGameState(uint32_t peerIndex)
{
  // The index addresses ENet's fixed array of peer slots, so valid values run from 0 to peerCount
  // - 1.
  if (m_pHost == nullptr || peerIndex >= m_pHost->peerCount)
    return 0;
  ENetPeer* peer = &m_pHost->peers[peerIndex];
  CBlob packetBytes;
  unsigned char header[CONTROL_MESSAGE_SIZE];
  WriteControlMessage(header, MESSAGE_GAME_STATE, 0);
  packetBytes.Append(header, CONTROL_MESSAGE_SIZE);
  if (m_pSession != nullptr && !m_pSession->GetSynchList().IsEmpty())
  {
    // The list is encoded into its own blob first, so bytes from a write that fails halfway do not
    // reach the packet.
    CBlob list;
    try
    {
      CWriter writer(new CMemoryFile(&list, true, FILE_TYPE_BINARY));
      writer.Write(COMMANDLIST_TOKEN, m_pSession->GetSynchList());
    }
    catch (CFileException& exception)
    {
      // A machine that replayed part of the list would play a different game.
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Game state for " << peer->address.host << " "
                                                         << peer->address.port << " could not be written: "
                                                         << exception.GetInfo() << std::endl;
      return 0;
    }
    packetBytes.Append(list);
  }
  if (!SendPacket(peer, CONTROL_CHANNEL, packetBytes.GetData(), static_cast<uint32_t>(packetBytes.GetSize())))
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Failed to send gamestate to " << peer->address.host
                                                          << " " << peer->address.port << std::endl;
    return 0;
  }
  return 1;
}

// Empties the queue whether or not there is a host: without one the blobs are freed unsent and do
// not pile up for a later connection.
void CServer::DispatchOrders()
{
  if (m_OutgoingBlobs.IsEmpty())
    return;
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Sending " << m_OutgoingBlobs.GetSize() << " commands" << std::endl;
  for (CBlob* blob : m_OutgoingBlobs)
  {
    if (m_pHost != nullptr && blob != nullptr)
    {
      // ENet copies the data into the packet with these flags, which is why the blob can be
      // deleted right after the broadcast.
      ENetPacket* packet = enet_packet_create(blob->GetData(), blob->GetSize(), ENET_PACKET_FLAG_RELIABLE);
      if (packet != nullptr)
        enet_host_broadcast(m_pHost, COMMAND_CHANNEL, packet);
    }
    delete blob;
  }
  m_OutgoingBlobs.RemoveAll();
}

// Takes ownership of the pointer: the id is freed even when no record matches, so it must come
// from new and not be used afterwards.
void CServer::RemoveFromAdressList(uint32_t* machineId)
{
  if (machineId == nullptr)
    return;
  SKeldaneAddress* record = m_AddressTable.Find(SKeldaneAddress::CKey(*machineId));
  if (record != nullptr)
  {
    // The record leaves the table before it is deleted, so the table does not keep a pointer to
    // freed memory.
    m_AddressTable.Remove(record);
    delete record;
  }
  delete machineId;
}

CString CServer::GetLocalHost()
{
  // The name is cached for the whole process. A failed lookup leaves the cache empty, so the next
  // call asks again.
  if (_LocalHost.IsEmpty())
  {
    char name[255];
    if (gethostname(name, sizeof(name)) == 0)
    {
      // gethostname need not terminate a name it had to cut short, so the last byte is set by
      // hand.
      name[sizeof(name) - 1] = '\0';
      _LocalHost = CString(name);
    }
  }
  return _LocalHost;
}

// Resolves the local host name and caches the first IPv4 address as dotted text; the result is
// empty when nothing resolves. The lookup can block, but once an address is cached no further one
// is made.
CString CServer::GetLocalHostIP()
{
  if (_LocalAdress.IsEmpty())
  {
    CString const host = GetLocalHost();
    if (!host.IsEmpty())
    {
      hostent* entry = gethostbyname(host.GetCharPtr());
      if (entry != nullptr && entry->h_addrtype == AF_INET && entry->h_addr_list != nullptr &&
          entry->h_addr_list[0] != nullptr)
      {
        in_addr address;
        std::memcpy(&address, entry->h_addr_list[0], sizeof(address));
        _LocalAdress = CString(inet_ntoa(address));
      }
    }
  }
  return _LocalAdress;
}

uint32_t CServer::GetInetAddress(CString const& text)
{
  return static_cast<uint32_t>(inet_addr(text.GetCharPtr()));
}

void CServer::SetCreator(int basicType, TServerCreator creator)
{
  if (basicType >= 0 && basicType < CREATOR_SLOTS)
    s_Creators[basicType] = creator;
}

// Null means either a type outside the table or a slot nobody filled, so the result must be tested
// before it is called.
CServer::TServerCreator CServer::GetCreator(int basicType)
{
  if (basicType >= 0 && basicType < CREATOR_SLOTS)
    return s_Creators[basicType];
  return nullptr;
}

// The caller owns the returned blob; null means the command could not be written, and the failure
// is already logged.
CBlob* CServer::SerializeCommand(CCommand& command)
{
  CBlob* blob = new CBlob();
  if (SerializeCommand(command, *blob))
    return blob;
  delete blob;
  return nullptr;
}

bool CServer::SerializeCommand(CCommand& command, CBlob& bytes)
{
  bytes.SetCapacity(0);
  try
  {
    CommandStreams::Write(command, bytes);
  }
  catch (CFileException& exception)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Command " << command.GetTokenType()
                                                       << " could not be written: " << exception.GetInfo() << std::endl;
    // Drops a half-written encoding, so a caller that ignores the result does not find part of a
    // command in the blob.
    bytes.SetCapacity(0);
    return false;
  }
  return true;
}

CCommand* CServer::ReadCommand(void const* data, uint32_t length,
                               CValueAssociativeArray<CString, void const*> const& context,
                               CString const& sessionName)
{
  if (data == nullptr || length == 0)
    return nullptr;
  CBlob bytes;
  bytes.Append(data, length);
  return ReadCommand(bytes, context, sessionName);
}

// Null covers both an empty packet and one that does not decode; only the second is logged.
CCommand* CServer::ReadCommand(CBlob& bytes, CValueAssociativeArray<CString, void const*> const& context,
                               CString const& sessionName)
{
  if (bytes.GetSize() == 0)
    return nullptr;
  try
  {
    return CommandStreams::Read(bytes, context, sessionName);
  }
  catch (CFileException&)
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Command packet could not be read" << std::endl;
    return nullptr;
  }
}

void CServer::StampTick(CCommand& command)
{
  int32_t const tick = m_pSession != nullptr ? m_pSession->GetTick() : 0;
  // A tick that does not fit becomes 0 instead of being cut to 16 bits, where it would pass for a
  // different, valid tick. TICKSTAMP_LIMIT itself already counts as too large.
  command.SetTickStamp(tick >= 0 && tick < TICKSTAMP_LIMIT ? static_cast<uint16_t>(tick) : 0);
}

// On success the caller owns both the returned command and the blob; on failure both are null.
// Whatever the blob pointer held before is overwritten without being freed.
CCommand* CServer::WriteAndReadBack(CCommand& command, uint32_t identity, CString const& sessionName, CBlob*& blob)
{
  blob = new CBlob();
  CCommand* received = WriteAndReadBack(command, identity, sessionName, *blob);
  if (received == nullptr)
  {
    delete blob;
    blob = nullptr;
  }
  return received;
}

// Returns the command as decoded from its own bytes, not the one passed in, so a loss in the
// encoding shows here before the bytes are used. The original stays with the caller in either
// case.
CCommand* CServer::WriteAndReadBack(CCommand& command, uint32_t identity, CString const& sessionName, CBlob& bytes)
{
  // Must precede the encoding, so that the bytes are made from a command that already carries its
  // identity.
  command.SetIdentity(identity);
  CCommand* received = nullptr;
  if (SerializeCommand(command, bytes))
    received = ReadCommand(bytes, ReaderContext(), sessionName);
  if (received == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Command " << command.GetTokenType()
                                                       << " does not survive its encoding; dropped on every machine"
                                                       << std::endl;
    bytes.SetCapacity(0);
  }
  return received;
}

CValueAssociativeArray<CString, void const*> const& CServer::ReaderContext() const
{
  // Static because the function returns a reference: an empty local table would be gone by the
  // time the caller used it.
  static CValueAssociativeArray<CString, void const*> const none;
  return m_pSession != nullptr ? m_pSession->GetReaderContext() : none;
}

// Leaves the command alone on refusal, so deleting it remains the caller's task. Whether the
// refusal is logged is the command's choice and does not change the answer.
bool CServer::AcceptFromSender(CCommand& command, uint32_t machineId)
{
  if (command.IsAllowedFrom(machineId))
    return true;
  if (!command.IsRefusalLogged())
    return false;
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Command " << command.GetTokenType() << " refused from machine "
                                        << machineId << " (" << command.DescribeForLog() << ")" << std::endl;
  return false;
}

// Clears the list after deleting, so no dangling pointers remain and a second call on the same
// list does nothing.
void CServer::DeleteCommands(CList<CCommand*>& list)
{
  for (CCommand* command : list)
    delete command;
  list.RemoveAll();
}
