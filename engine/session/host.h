#pragma once
// CNetworkServer is the transport of the machine that hosts a network game, and the single
// sequencer of that game. It listens on the game port, admits joining machines (refusing
// banned addresses) and gives each a machine id, tells every machine who is connected and
// who takes over if the host is lost, sends a joining machine the game state (the session's
// synch list), and gives every synchronous command, the host's own and every client's, the
// next sequence id before broadcasting it to every admitted machine in that order: the
// order in which the host receives commands becomes the order in which every machine
// executes them. The host too executes the command it reads back from the bytes it
// broadcasts, never the object that was posted or received: what does not survive the
// encoding runs nowhere, and takes no sequence id. It drives the session tick of the clients (a tick message every eleventh
// update) and answers version, type and game-information requests.
//
// Peers are untrusted. A command packet from a peer that holds no machine id (never admitted)
// or that was kicked is dropped and the peer disconnected; control packets are length-checked
// before they are read; a client's command passes its class's IsAllowedFrom check before it
// is sequenced. A machine is admitted at the start of the update after its request arrived,
// when the host has executed everything it sequenced before: so every command a joining
// machine must know is either in the game state it receives or broadcast to it afterwards.
// Once the session closes admission (the game has started), every machine that asks to join is
// refused with the reconnect refusal and a log line: it would receive the setup but not the
// game played since.

#include <cstdint>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/session/server.h"

class CCommand;
class CSession;
struct _ENetPeer;

class CNetworkServer : public CServer
{
public:
  // Updates between two tick messages, minus one: the counter runs from 0 to this value.
  static constexpr int32_t TICK_INTERVAL = 10;

  // Listens on the numeric address (0: every local address).
  CNetworkServer(CSession* session, uint32_t address, int port, int maxPeers, int incomingBandwidth,
                 int outgoingBandwidth);
  // "localhost" listens on every local address; other text is resolved by ENet.
  CNetworkServer(CSession* session, CString const& address, int port, int maxPeers, int incomingBandwidth,
                 int outgoingBandwidth);
  ~CNetworkServer() override;

  // Sets the members to their start values and creates the ENet host bound to the address and
  // port with the peer limit (clamped to what ENet accepts) and bandwidths (0: unlimited). A
  // host that cannot be created (the port is taken) is logged as an error; IsListening then
  // answers false and the server carries nothing.
  void Init(CSession* session, uint32_t address, int port, int maxPeers, int incomingBandwidth,
            int outgoingBandwidth);
  void Initialize() override;
  // The host connects to nobody: true while it listens, false when it could not be created.
  bool Connect(bool reconnect, uint32_t address) override;
  // Lets every machine go once it has what was sent (waiting up to the time-out in ms), then
  // disconnects and resets every peer slot and flushes.
  void Disconnect(int timeout) override;
  // An asynchronous command goes to the one peer at its recipient address and port; any other
  // gets the next sequence id and is broadcast at the next update. The command is freed.
  void Post(CCommand* command) override;
  // Once per frame; the flag is the reconnect mode of a host taking over a lost game.
  void Update(bool reconnect) override;
  // The collected commands, each given the session's name.
  CList<CCommand*>& Collect() override;
  int CheckSessionType() override;
  // Tells every machine that the machine leaves, removes it from the connection list and
  // disconnects it once the message is out; its later packets are dropped.
  void KickUser(uint32_t machineId) override;
  uint32_t GetAdress(uint32_t machineId) override;
  uint16_t GetPort(uint32_t machineId) override;
  uint32_t GetServerAdress() override;
  // Broadcasts the outgoing blobs on channel 0 to the admitted machines and frees them.
  void DispatchOrders() override;

  // Names the machine that takes over if the host is lost and tells every machine.
  void NameSuccessor(uint16_t machineId, uint32_t address);
  // Admits a new machine: id, connection list, successor, tick, game state.
  void InitializeClient(_ENetEvent const& event);
  // Re-admits a machine under the id its reconnect request carries (reconnect mode only).
  void ReInitializeClient(_ENetEvent const& event);

  bool IsListening() const { return m_pHost != nullptr; }
  uint16_t GetSuccessorID() const { return m_nSuccessorID; }
  int32_t GetReadmittedCount() const { return m_nReadmittedCount; }
  int32_t GetSequenceCounter() const { return m_nSequenceCounter; }

private:
  // The machine id a peer holds, or 0 when it was never admitted (or has left).
  static uint32_t MachineOf(_ENetPeer const* peer);
  _ENetPeer* FindPeerOfMachine(uint32_t machineId) const;
  int32_t SlotOf(_ENetPeer const* peer) const;
  // Control messages to every admitted machine.
  void BroadcastControl(int32_t type, int32_t value);
  void BroadcastCommand(void const* data, uint32_t length);
  void HandleControl(_ENetEvent const& event, bool reconnect);
  void HandleCommand(_ENetEvent const& event);
  // Returns true when a machine left.
  bool HandleDisconnect(_ENetEvent const& event);
  // Drops what the peer sent and disconnects it.
  void Refuse(_ENetPeer* peer, char const* reason);
  // Answers a machine that asks to join once admission is closed: the refusal, then goodbye.
  void RefuseAdmission(_ENetPeer* peer);
  void AdmitWaitingPeers();
  // Admits a machine under the id: a new machine (id, connection list, successor, tick, game
  // state) or, after a takeover, one that comes back (the same without id and game state).
  void Admit(_ENetPeer* peer, uint32_t machine, bool newMachine);
  // Control message 14 with the session's type; 18 with its version statement.
  bool SendSessionType(_ENetPeer* peer);
  void AnswerTypeRequest(_ENetPeer* peer);
  bool SendVersion(_ENetPeer* peer);
  static void LogFailedSend(char const* what, _ENetPeer const* peer);
  void ForgetPeer(_ENetPeer* peer);

  uint16_t m_nSuccessorID;              // machine that takes over if the host is lost; 0 until named
  int32_t m_nReadmittedCount;           // machines re-admitted in reconnect mode
  int32_t m_nTickInterval;              // TICK_INTERVAL
  int32_t m_nUpdateCounter;             // 0 to the tick interval, then back to 0
  CList<CCommand*> m_PendingCommands;   // copies of the host's own commands since the last update
  int32_t m_nSequenceCounter;           // last sequence id given out; 1 at start
  int32_t m_nIdHistoryLength;           // received ids kept per address record
  CList<_ENetPeer*> m_WaitingPeers;     // asked to be admitted; admitted at the next update
  CList<_ENetPeer*> m_RefusedPeers;     // answered "banned"; anything more they send is refused
  CList<uint32_t> m_KickedMachines;     // kicked ids whose peers are on their way out
};
