#pragma once
// What the networked transports (the host, the client proxy and its local-network scan) share
// beside the server base: the numbers of the session wire over ENet (ports, peer limits, peer
// time-outs, service waits), the 8-byte control messages of channel 1 read and written with
// their length checked, the clocks their blocking waits run on, and the registration of the
// transports with the session, which creates them by basic type.
//
// Everything here runs on the main thread, like every ENet call of the process.

#include <cstdint>

class CClock;
struct _ENetHost;
struct _ENetPacket;
struct _ENetPeer;

// Port of game sessions; the connection to the online lobby uses its own.
constexpr int GAME_PORT = 1632;
constexpr int LOBBY_PORT = 1636;
// Peer limit a hosted session asks for, and the most an ENet host accepts (its 12-bit peer id).
constexpr int HOST_PEER_LIMIT = 10000;
constexpr int ENET_MAX_PEERS = 4095;
// Peer slots of a client: one per address of a local-network scan.
constexpr int CLIENT_PEER_SLOTS = 255;
// A peer that stops answering is dropped after at least this long and at most that long (ms).
constexpr uint32_t PEER_TIMEOUT_MINIMUM_MS = 30000;
constexpr uint32_t PEER_TIMEOUT_MAXIMUM_MS = 60000;
// Service waits (ms): a host's update, a client's update and scan, the version and type
// check, and the wait for a disconnect to be confirmed.
constexpr int HOST_SERVICE_MS = 15;
constexpr int CLIENT_SERVICE_MS = 35;
constexpr int CHECK_SERVICE_MS = 20;
constexpr int DISCONNECT_WAIT_MS = 3000;
// The two channels of every peer connection.
constexpr int COMMAND_CHANNEL = 0;
constexpr int CONTROL_CHANNEL = 1;
// Bytes of a control message: its type and value; a payload may follow.
constexpr int CONTROL_MESSAGE_SIZE = 8;

// The wait of the next service call of an update that began servicing at the ENet time: the
// full service time-out until that much time has passed, then none. An update services until
// a call finds no event; a peer that sends more often than the time-out would otherwise keep
// the update from ever ending.
uint32_t ServiceWait(uint32_t serviceStart, int timeout);

// The peer limit an ENet host can be created with: at least 1, at most ENET_MAX_PEERS.
int ClampPeerLimit(int peers);

// Gives a peer the time-outs of the session wire. ENet resets them with the peer slot, so they
// are given again to every peer that connects.
void ApplyPeerTimeouts(_ENetPeer* peer);
void ApplyPeerTimeouts(_ENetHost* host);
// The time-outs given from now on (the process's tests and tools shorten them; the session
// wire's by default); a maximum below the minimum is the minimum.
void SetPeerTimeouts(uint32_t minimumMs, uint32_t maximumMs);

// An 8-byte control message: type, then value, each 32 bits little-endian.
struct SControlMessage
{
  int32_t m_nType = -1;
  int32_t m_nValue = 0;
};
// Reads the header of a packet; false (nothing read) for a packet shorter than the header.
bool ReadControlMessage(void const* data, uint32_t length, SControlMessage& message);
void WriteControlMessage(unsigned char* out, int32_t type, int32_t value);
// Sends a reliable packet on a channel to one peer; false (packet freed) when ENet refuses it.
bool SendPacket(_ENetPeer* peer, int channel, void const* data, uint32_t length);
// Sends an 8-byte control message on channel 1 to one peer.
bool SendControlMessage(_ENetPeer* peer, int32_t type, int32_t value);

// A stopped clock from the installed system. Waits with a clock that never moves would never
// end, so where the system has only a clock that stands still, a clock over the Win32
// performance counter takes its place.
CClock* CreateNetworkClock();

// Registers the host, the client proxy and the lobby host as the transports of hosted, joined
// and lobby-host sessions.
// Call once at start-up, before the first networked session is created.
void RegisterNetworkTransports();
