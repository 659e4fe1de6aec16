// The client proxy's scan of the local network for hosted games (see discovery.h).
#include "engine/session/discovery.h"

#include <enet/enet.h>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"
#include "engine/session/clientproxy.h"
#include "engine/session/enetinit.h"
#include "engine/session/session.h"

namespace
{
// Addresses of a step-by-step scan (last parts 1 to 255) and of a blocking sweep (1 to 254).
constexpr int SCAN_ADDRESSES = 255;
constexpr int SWEEP_ADDRESSES = 254;
// With every address probed, the scan starts a new round this long after the last probe.
constexpr double RETRY_SECONDS = 5.0;
// A game name longer than a token could carry is cut.
constexpr uint32_t MAX_GAME_NAME = 254;
// Peer data of a scan peer that announced a listed game.
void* const LISTED_PEER = reinterpret_cast<void*>(1);

CString s_Network;

// False sends a control packet down the game-name path in ServiceScan: the name comes as bare text
// without a type of its own, so whatever does not parse as one of these two messages is taken for
// it.
bool IsScanAnswer(ENetPacket const* packet, SControlMessage& message)
{
  return ReadControlMessage(packet->data, static_cast<uint32_t>(packet->dataLength), message) &&
         (message.m_nType == CServer::MESSAGE_SESSION_TYPE || message.m_nType == CServer::MESSAGE_GAME_STATUS);
}

CString GameName(ENetPacket const* packet)
{
  // The name ends at the first zero byte or at the length limit, whichever comes first, because
  // nothing guarantees a terminator inside the packet. A 300-byte packet without a zero gives 254
  // characters; "abc", a zero and more bytes give 3.
  uint32_t length = static_cast<uint32_t>(packet->dataLength);
  if (length > MAX_GAME_NAME)
    length = MAX_GAME_NAME;
  char const* bytes = reinterpret_cast<char const*>(packet->data);
  uint32_t end = 0;
  while (end < length && bytes[end] != '\0')
    ++end;
  return CString(bytes, static_cast<int>(end));
}
}

// Read when a scan or sweep starts, so a step-by-step scan already running keeps the addresses it
// was started with.
void SetLocalGamesNetwork(CString const& prefix)
{
  s_Network = prefix;
}

CString const& GetLocalGamesNetwork()
{
  return s_Network;
}

CString GetLocalGamesPrefix()
{
  CString const own = s_Network.IsEmpty() ? CServer::GetLocalHostIP() : s_Network;
  int const dot = own.FindLast('.');
  if (dot < 0)
    return CString();
  return own.GetSubstring(0, dot + 1);
}

// The key is the address in the form ENet keeps in address.host, so a peer's address finds its
// entry without conversion. Null means the peer is not one this scan probed. The pointer leads
// into m_ScanEntries and must not outlive a change of that table.
SLocalGamesType* CProxyServer::ScanEntryOf(uint32_t address)
{
  unsigned long const key = address;
  if (!m_ScanEntries.Contains(key))
    return nullptr;
  return &m_ScanEntries.Get(key);
}

void CProxyServer::ResetAllPeers(bool onlyUnconnected)
{
  if (m_pHost == nullptr)
    return;
  for (size_t i = 0; i < m_pHost->peerCount; ++i)
  {
    ENetPeer* peer = &m_pHost->peers[i];
    if (onlyUnconnected && peer->state == ENET_PEER_STATE_CONNECTED)
      continue;
    if (peer->state != ENET_PEER_STATE_DISCONNECTED)
    {
      enet_peer_disconnect(peer, 0);
      enet_peer_reset(peer);
    }
    // enet_peer_reset raises no disconnect event, so the mark is cleared here. Left in place, it
    // could make a later connection in the same slot look like a listed game.
    peer->data = nullptr;
  }
}

void CProxyServer::StartLocalGamesCheck()
{
  m_ScanEntries.RemoveAll();
  m_FoundGames.RemoveAll();
  m_nProbeIndex = 0;
  m_bScanning = true;
  CString const prefix = GetLocalGamesPrefix();
  if (prefix.IsEmpty())
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Local games: own address unknown, nothing to scan" << std::endl;
    return;
  }
  for (int part = 1; part <= SCAN_ADDRESSES; ++part)
  {
    SLocalGamesType entry;
    entry.m_Address = prefix + CString(part);
    entry.m_nStatus = SLocalGamesType::NOT_ANSWERED;
    m_ScanEntries.Add(static_cast<unsigned long>(GetInetAddress(entry.m_Address)), entry);
  }
}

// Each call sends at most one probe and then handles the waiting events, so a round of 255
// addresses takes 255 calls. The answer is the live list, which later calls add to and remove
// from.
CList<CSessionConfiguration>& CProxyServer::CheckLocalGames()
{
  if (m_pHost == nullptr)
    return m_FoundGames;
  if (m_nProbeIndex <= SCAN_ADDRESSES - 1)
  {
    if (m_nProbeIndex < m_ScanEntries.GetSize())
    {
      unsigned long const key = m_ScanEntries.GetPair(m_nProbeIndex).m_Key;
      SLocalGamesType& entry = m_ScanEntries.Get(key);
      // Only unanswered addresses are probed; those asked, reported or listed are passed over in
      // later rounds. The index moves on even when no peer was free, which leaves that address to
      // the next round.
      if (entry.m_nStatus < 0)
      {
        ENetAddress address;
        address.host = static_cast<enet_uint32>(key);
        address.port = m_nServerPort;
        ENetPeer* peer = enet_host_connect(m_pHost, &address, 2, 0);
        if (peer != nullptr)
        {
          ApplyPeerTimeouts(peer);
          peer->data = nullptr;
        }
        m_pScanClock->Stop();
        m_pScanClock->Start();
      }
    }
    ++m_nProbeIndex;
  }
  else if (m_pScanClock->GetTime() > RETRY_SECONDS)
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Local games: Retry..." << std::endl;
    // Frees the slots held by attempts that got no answer, so that the new round has peers to
    // connect with. Connected peers stay, as their disconnect is what takes a game off the list.
    ResetAllPeers(true);
    m_nProbeIndex = 0;
  }
  if (!m_bScanning)
    return m_FoundGames;
  int32_t type = 0;
  int32_t status = 0;
  ServiceScan(type, status, false, nullptr);
  return m_FoundGames;
}

// Handles events until one wait of CLIENT_SERVICE_MS passes without any, or ENet reports an error.
// A host is listed when its name packet arrives, so its status must have come before. A sweep
// carries the status in the caller's variable, a step-by-step scan in the host's entry; sweepGames
// is used only by a sweep and may otherwise be null.
void CProxyServer::ServiceScan(int32_t& type, int32_t& status, bool sweep, CArray<CSessionConfiguration>* sweepGames)
{
  ENetEvent event;
  int result;
  while ((result = enet_host_service(m_pHost, &event, CLIENT_SERVICE_MS)) > 0)
  {
    ENetPeer* peer = event.peer;
    SLocalGamesType* entry = peer != nullptr ? ScanEntryOf(peer->address.host) : nullptr;
    switch (event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << (sweep ? "Found server..." : "Local games: Found server...")
                                            << std::endl;
      ApplyPeerTimeouts(peer);
      SendControlMessage(peer, MESSAGE_GAME_INFO_REQUEST, 0);
      if (entry != nullptr && !sweep)
        entry->m_nStatus = SLocalGamesType::ASKED;
      break;
    case ENET_EVENT_TYPE_RECEIVE:
    {
      SControlMessage message;
      if (event.channelID != CONTROL_CHANNEL)
        ;
      else if (IsScanAnswer(event.packet, message))
      {
        if (message.m_nType == MESSAGE_SESSION_TYPE)
        {
          Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Got gametype..." << std::endl;
          type = message.m_nValue;
        }
        else
        {
          Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Got gamestatus..." << std::endl;
          if (sweep)
            status = message.m_nValue;
          else if (entry != nullptr)
            entry->m_nStatus = message.m_nValue;
        }
      }
      else if (entry != nullptr)
      {
        bool const listed = sweep ? status != 0 : (entry->m_nStatus == GAME_STATUS_OPEN || entry->m_nStatus == GAME_STATUS_SETUP);
        if (listed)
        {
          Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Added game..." << std::endl;
          CSessionConfiguration game(m_pSession != nullptr ? m_pSession->GetName() : CString(), entry->m_Address,
                                     m_nServerPort, GameName(event.packet), peer->address.host,
                                     static_cast<ESessionType>(type), SESSION_BASIC_CLIENT,
                                     static_cast<EGameStatus>(sweep ? status : entry->m_nStatus), CVersion(), false);
          if (sweep)
          {
            bool known = false;
            for (int i = 0; i < sweepGames->GetSize() && !known; ++i)
              known = (*sweepGames)[i] == game;
            if (!known)
              sweepGames->Add(game);
            // Cleared so that the next host's name counts only after a status of its own.
            status = 0;
          }
          else
          {
            bool known = false;
            for (CSessionConfiguration const& found : m_FoundGames)
              known = known || found == game;
            if (!known)
              m_FoundGames.Append(game);
            // The mark is only compared, never dereferenced; it tells the disconnect case that
            // this peer has a game to remove.
            peer->data = LISTED_PEER;
            entry->m_nStatus = SLocalGamesType::LISTED;
          }
        }
      }
      // A received packet belongs to the receiver, so each one is released here, including those
      // ignored above.
      enet_packet_destroy(event.packet);
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT:
      // A connection attempt that timed out also ends in this event, but without the mark, and so
      // leaves the list alone.
      if (!sweep && peer->data == LISTED_PEER)
      {
        for (auto it = m_FoundGames.GetHead(); it.IsValid(); ++it)
          if ((*it).GetAddress() == peer->address.host)
          {
            m_FoundGames.Remove(it);
            break;
          }
        // Makes the address eligible for a probe again in the next round.
        if (entry != nullptr)
          entry->m_nStatus = SLocalGamesType::NOT_ANSWERED;
      }
      peer->data = nullptr;
      break;
    default:
      break;
    }
  }
}

void CProxyServer::StopLocalGamesCheck()
{
  m_bScanning = false;
  m_pScanClock->Stop();
  ResetAllPeers(false);
  if (m_pHost != nullptr)
    enet_host_flush(m_pHost);
}

bool CProxyServer::IsChecking()
{
  return m_bScanning;
}

// Blocks for roughly one service wait per address. ServiceScan looks hosts up in m_ScanEntries, so
// the sweep borrows that table and puts the former content back at the end.
CArray<CSessionConfiguration> CProxyServer::GetLocalGames()
{
  CArray<CSessionConfiguration> games;
  if (m_pHost == nullptr)
    return games;
  CString const prefix = GetLocalGamesPrefix();
  if (prefix.IsEmpty())
    return games;
  // The entries give each answer its probed address.
  CValueAssociativeArray<unsigned long, SLocalGamesType> kept = m_ScanEntries;
  m_ScanEntries.RemoveAll();
  int32_t type = 0;
  int32_t status = 0;
  for (int part = 1; part <= SWEEP_ADDRESSES; ++part)
  {
    SLocalGamesType entry;
    entry.m_Address = prefix + CString(part);
    uint32_t const host = GetInetAddress(entry.m_Address);
    // Added before connecting and kept for the whole sweep, since a slow host may answer while a
    // later address is being served.
    m_ScanEntries.Add(host, entry);
    ENetAddress address;
    address.host = host;
    address.port = m_nServerPort;
    ENetPeer* peer = enet_host_connect(m_pHost, &address, 2, 0);
    if (peer == nullptr)
    {
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "CProxyServer: Memory allocation error in GetLocalGames" << std::endl;
      // Leaves only the loop: the cleanup below still runs, and the games found so far are
      // returned.
      break;
    }
    ApplyPeerTimeouts(peer);
    ServiceScan(type, status, true, &games);
  }
  ResetAllPeers(false);
  enet_host_flush(m_pHost);
  m_ScanEntries = kept;
  return games;
}
