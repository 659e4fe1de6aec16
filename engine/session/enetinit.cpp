/*
 * Supplies what the networked transports share on top of ENet. Creator functions turn session
 * parameters into server objects, and RegisterNetworkTransports hands them to CServer, keyed by
 * basic session type. The peer time-outs are process-wide variables: SetPeerTimeouts changes them,
 * and a peer has the new values only once ApplyPeerTimeouts runs for it. Control messages pass
 * through one pair of byte-wise routines, so both ends agree whatever the processor's byte order.
 * CreateNetworkClock picks a clock that really advances for the blocking waits.
 */
#include "engine/session/enetinit.h"

#include <enet/enet.h>

#include "engine/foundation/system.h"
#include "engine/session/clientproxy.h"
#include "engine/session/host.h"
#include "engine/session/metaserver.h"
#include "engine/session/session.h"
#include "platform/win32/time.h"

namespace
{
// Seconds on the Win32 performance counter (microseconds since the program's start).
double CounterSeconds()
{
  Windows::LARGE_INTEGER count;
  Windows::QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / 1000000.0;
}

// The stand-in for a system that has only a clock standing at 0.
class CCounterClock : public CClock
{
public:
  void Start() override
  {
    m_fStart = CounterSeconds();
    m_bRunning = true;
  }
  void Stop() override
  {
    // Stop forgets the elapsed time, so GetTime then gives 0; Pause is the one that keeps it.
    m_fHeld = 0.0;
    m_bRunning = false;
  }
  void Pause() override
  {
    // GetTime must be read before the flag is cleared, since afterwards it would only return the
    // old held value.
    m_fHeld = GetTime();
    m_bRunning = false;
  }
  void Resume() override
  {
    // Moves the start back by the held time: paused at 5 s and resumed at counter 20, the start
    // becomes 15, and at counter 21 GetTime gives 6.
    m_fStart = CounterSeconds() - m_fHeld;
    m_bRunning = true;
  }
  double GetTime() override { return m_bRunning ? CounterSeconds() - m_fStart : m_fHeld; }
  bool IsRunning() override { return m_bRunning; }

private:
  double m_fStart = 0.0;
  double m_fHeld = 0.0;
  bool m_bRunning = false;
};

CServer* CreateClient(CSession* session, SServerParameters const& parameters)
{
  if (!parameters.m_AddressText.IsEmpty())
    return new CProxyServer(session, parameters.m_AddressText, parameters.m_nPort, parameters.m_nSetting1,
                            parameters.m_nSetting2, parameters.m_nSetting3);
  return new CProxyServer(session, parameters.m_nAddress, parameters.m_nPort, parameters.m_nSetting1,
                          parameters.m_nSetting2, parameters.m_nSetting3);
}

CServer* CreateHost(CSession* session, SServerParameters const& parameters)
{
  if (!parameters.m_AddressText.IsEmpty())
    return new CNetworkServer(session, parameters.m_AddressText, parameters.m_nPort, parameters.m_nSetting1,
                              parameters.m_nSetting2, parameters.m_nSetting3);
  return new CNetworkServer(session, parameters.m_nAddress, parameters.m_nPort, parameters.m_nSetting1,
                            parameters.m_nSetting2, parameters.m_nSetting3);
}

CServer* CreateLobbyHost(CSession* session, SServerParameters const& parameters)
{
  CString const address = parameters.m_AddressText.IsEmpty() ? CString("localhost") : parameters.m_AddressText;
  return new CMetaServer(session, address, parameters.m_nPort, parameters.m_nSetting1);
}
}

uint32_t ServiceWait(uint32_t serviceStart, int timeout)
{
  if (timeout <= 0)
    return 0;
  // The unsigned difference stays right when ENet's millisecond clock wraps. With a start of 1000
  // and a time-out of 15, a call at 1010 still waits the full 15, and one at 1015 only polls.
  uint32_t const elapsed = enet_time_get() - serviceStart;
  return elapsed >= static_cast<uint32_t>(timeout) ? 0 : static_cast<uint32_t>(timeout);
}

int ClampPeerLimit(int peers)
{
  // HOST_PEER_LIMIT, 10000, comes out as 4095; 0 and negative limits come out as 1.
  if (peers < 1)
    return 1;
  return peers > ENET_MAX_PEERS ? ENET_MAX_PEERS : peers;
}

namespace
{
uint32_t s_nPeerTimeoutMinimum = PEER_TIMEOUT_MINIMUM_MS;
uint32_t s_nPeerTimeoutMaximum = PEER_TIMEOUT_MAXIMUM_MS;
}

void SetPeerTimeouts(uint32_t minimumMs, uint32_t maximumMs)
{
  s_nPeerTimeoutMinimum = minimumMs;
  s_nPeerTimeoutMaximum = maximumMs < minimumMs ? minimumMs : maximumMs;
}

void ApplyPeerTimeouts(_ENetPeer* peer)
{
  // The 0 leaves ENet's own default for the retransmission limit; only the two times are set here.
  if (peer != nullptr)
    enet_peer_timeout(peer, 0, s_nPeerTimeoutMinimum, s_nPeerTimeoutMaximum);
}

void ApplyPeerTimeouts(_ENetHost* host)
{
  if (host == nullptr)
    return;
  for (size_t i = 0; i < host->peerCount; ++i)
    ApplyPeerTimeouts(&host->peers[i]);
}

bool ReadControlMessage(void const* data, uint32_t length, SControlMessage& message)
{
  if (data == nullptr || length < CONTROL_MESSAGE_SIZE)
    return false;
  unsigned char const* bytes = static_cast<unsigned char const*>(data);
  // Each byte is widened to unsigned before shifting, so high bytes do not extend their sign and
  // the packet needs no alignment. Bytes 04 03 00 00 give 4 + 3 * 256 = 772.
  auto word = [bytes](int at) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
                                (static_cast<uint32_t>(bytes[at + 2]) << 16) |
                                (static_cast<uint32_t>(bytes[at + 3]) << 24));
  };
  message.m_nType = word(0);
  message.m_nValue = word(4);
  return true;
}

void WriteControlMessage(unsigned char* out, int32_t type, int32_t value)
{
  uint32_t const words[2] = {static_cast<uint32_t>(type), static_cast<uint32_t>(value)};
  for (int w = 0; w < 2; ++w)
    for (int b = 0; b < 4; ++b)
      out[w * 4 + b] = static_cast<unsigned char>((words[w] >> (8 * b)) & 0xFF);
}

bool SendPacket(_ENetPeer* peer, int channel, void const* data, uint32_t length)
{
  if (peer == nullptr)
    return false;
  // ENet copies the data into the packet, so callers may pass a stack buffer or free theirs right
  // after the call.
  ENetPacket* packet = enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE);
  if (packet == nullptr)
    return false;
  if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) < 0)
  {
    // ENet takes over a packet only when the send succeeds; a refused one still belongs to this
    // function.
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

bool SendControlMessage(_ENetPeer* peer, int32_t type, int32_t value)
{
  unsigned char bytes[CONTROL_MESSAGE_SIZE];
  WriteControlMessage(bytes, type, value);
  return SendPacket(peer, CONTROL_CHANNEL, bytes, sizeof(bytes));
}

CClock* CreateNetworkClock()
{
  CClock* clock = CSystem::AccessInstance()->CreateClock();
  if (clock == nullptr || dynamic_cast<CNullClock*>(clock) != nullptr)
  {
    delete clock;
    clock = new CCounterClock();
  }
  return clock;
}

void RegisterNetworkTransports()
{
  CServer::SetCreator(SESSION_BASIC_CLIENT, CreateClient);
  CServer::SetCreator(SESSION_BASIC_HOST, CreateHost);
  CServer::SetCreator(SESSION_BASIC_LOBBY_HOST, CreateLobbyHost);
}
