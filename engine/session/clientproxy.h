#pragma once
// CProxyServer is the transport of a machine that joins a network game (and of the game's
// connection to the online lobby). It stands in for the remote host: it checks the host's
// session type and version on a short connection of its own before joining, connects and
// waits until the host has given it a machine id and the game state, sends the player's
// commands to the host (each with its own rising sequence id and the current tick) and turns
// what the host sends back into the session's state: commands on channel 0 become the
// commands due for execution, control messages on channel 1 set the machine id, connection
// list, successor, tick and state. The same class scans the local network for hosted games
// (discovery.cpp, discovery.h).
//
// The host is untrusted too: control packets are length-checked before they are read. A
// command from the host that does not read back cleanly is never executed; since every other
// machine executes it, the session ends with that reason (CSession::EndSession).

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/associativearray.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/session/discovery.h"
#include "engine/session/server.h"

class CClock;
class CCommand;
class CSession;
struct _ENetPeer;
struct _ENetPacket;

class CProxyServer : public CServer
{
public:
  // The host as a numeric address, which also becomes the session's successor address.
  CProxyServer(CSession* session, uint32_t address, int port, int unused, int incomingBandwidth,
               int outgoingBandwidth);
  // The host as text (a host name or dotted address), resolved by ENet.
  CProxyServer(CSession* session, CString const& address, int port, int unused, int incomingBandwidth,
               int outgoingBandwidth);
  ~CProxyServer() override;

  void Initialize() override;
  // Asks the host for its type and version on a short connection of its own; the type, 0 when
  // none arrived. A differing version sets SESSION_BAD_VERSION and the session's bad version.
  int CheckSessionType() override;
  // Finds the host (3 s) and waits to be admitted (30 s); true when the session reached
  // running, waiting for synch, banned or bad version. With the takeover flag the client only
  // looks for the host and fails after 3 s.
  bool Connect(bool takeover, uint32_t unused) override;
  // Disconnects from the host, waiting at most the milliseconds for the confirmation.
  void Disconnect(int timeout) override;
  // A synchronous command waits for the next dispatch with the next sequence id; an
  // asynchronous one is sent to the host at once and freed.
  void Post(CCommand* command) override;
  void DispatchOrders() override;
  void Update(bool unused) override;
  bool HasLatestBatchArrived(int tick) override;
  uint32_t GetServerAdress() override;

  // Step-by-step scan of the local network, one address per CheckLocalGames call.
  void StartLocalGamesCheck() override;
  CList<CSessionConfiguration>& CheckLocalGames() override;
  void StopLocalGamesCheck() override;
  bool IsChecking() override;
  // Blocking sweep of addresses 1 to 254 of the local network.
  CArray<CSessionConfiguration> GetLocalGames() override;

  int32_t GetSequenceCounter() const { return m_nSequenceCounter; }
  int32_t GetLastTickReceived() const { return m_nLastTickReceived; }
  CValueAssociativeArray<unsigned long, SLocalGamesType> const& GetScanEntries() const { return m_ScanEntries; }
  int32_t GetProbeIndex() const { return m_nProbeIndex; }

private:
  void Create(CSession* session, int port, int incomingBandwidth, int outgoingBandwidth);
  // Acts on one control message from the host.
  void HandleControl(_ENetPacket const* packet);
  void HandleCommand(_ENetPacket const* packet);
  // Resolves an ENet address from the address text, or the numeric address.
  bool HostAddress(uint32_t& host) const;
  // Scan events of one service round; the kept type and status live across the sweep or the
  // call, as the caller decides.
  void ServiceScan(int32_t& type, int32_t& status, bool sweep, CArray<CSessionConfiguration>* sweepGames);
  SLocalGamesType* ScanEntryOf(uint32_t address);
  void ResetAllPeers(bool onlyUnconnected);

  CValueAssociativeArray<unsigned long, SLocalGamesType> m_ScanEntries; // one per probed address
  CList<CSessionConfiguration> m_FoundGames;  // games the step-by-step scan found
  bool m_bScanning;                           // a step-by-step scan runs
  CClock* m_pScanClock;                       // time since the last probe started
  int32_t m_nProbeIndex;                      // next scan entry to probe, 0 to 255
  int32_t m_nLastTickReceived;                // tick the last tick message set
  CString m_AddressText;                      // the host as text; empty when given as a number
  _ENetPeer* m_pHostPeer;                     // the connection to the host (slot 0)
  CList<CCommand*> m_PendingCommands;         // synchronous commands since the last dispatch
  int32_t m_nLastSentTick;                    // session tick at the last dispatch
  bool m_bBatchSent;                          // set by a dispatch, cleared by Post
  uint32_t m_nServerAddress;                  // the host's IPv4 address
  CClock* m_pUpdateClock;                     // time between two updates; none at start
  int32_t m_nSequenceCounter;                 // last sequence id given; 1 at start
  bool m_bKickedSelf;                         // a kick message named this machine
};
