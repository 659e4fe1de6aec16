#pragma once
// CMetaServer is the transport of a lobby host. It admits lobby clients (refusing banned
// addresses), gives each a machine id and the session's synch list, answers version and type
// requests with the session's version and type (4), and keeps every command a client sends as
// its raw bytes with the sender's address and port. Each update then reads the kept packets, in
// arrival order, into commands addressed back to their senders and hands them to the session,
// which executes them as asynchronous commands: the lobby keeps no order between users.
//
// A command the host posts itself is executed on the host and broadcast to every admitted
// client at the next update; an asynchronous one goes only to the peer at its recipient address
// and port (nobody when no peer is there). It sends no tick, successor or connection-list
// traffic.
//
// Peers are untrusted: a command packet from a peer without a machine id (never admitted or
// banned) is dropped and the peer disconnected; control packets are length-checked; a packet
// that does not read as a command is logged with its sender and dropped.

#include <cstdint>
#include <map>
#include <utility>

#include "engine/foundation/string.h"
#include "engine/session/server.h"

struct _ENetPeer;

class CMetaServer : public CServer
{
public:
  // "localhost" listens on every local address; other text is resolved by ENet. The peer limit
  // is clamped to what ENet accepts. When the host cannot be created (the port is taken) it is
  // logged and IsListening answers false.
  CMetaServer(CSession* session, CString const& address, int port, int maxPeers);
  ~CMetaServer() override;

  void Initialize() override;
  bool Connect(bool reconnect, uint32_t address) override;
  // Lets every peer go: a disconnect each, a wait of at most the milliseconds for them to
  // confirm, then the slots are reset.
  void Disconnect(int timeout) override;
  int CheckSessionType() override;
  void KickUser(uint32_t machineId) override;
  uint32_t GetAdress(uint32_t machineId) override;
  void Post(CCommand* command) override;
  void Update(bool unused) override;
  void DispatchOrders() override;

  bool IsListening() const { return m_pHost != nullptr; }
  // Peers connected now.
  int GetPeerCount() const { return static_cast<int>(m_Peers.size()); }

private:
  static uint32_t MachineOf(_ENetPeer const* peer);
  void InitializeClient(_ENetPeer* peer);
  void HandleControl(_ENetPeer* peer, void const* data, uint32_t length);
  void HandleCommand(_ENetPeer* peer, void const* data, uint32_t length);
  // Returns true when an admitted machine left.
  bool HandleDisconnect(_ENetPeer* peer);
  void ForgetPeer(_ENetPeer* peer);
  bool SendVersion(_ENetPeer* peer);
  // The kept packets into the session's asynchronous commands; the raw list is emptied.
  void HandOverCommands();

  std::map<std::pair<uint32_t, uint16_t>, _ENetPeer*> m_Peers; // connected peers by address and port
};
