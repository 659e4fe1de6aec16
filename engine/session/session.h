#pragma once
// CSession is the command pipeline of one running game or lobby connection. Every command of
// the game, in single player too, is posted to a session and executed by it, so that every
// machine of a game executes the same commands in the same order. The session owns one server
// (its transport) and once per frame, in Update, takes the commands the server collected and
// executes them in sequence order: a synchronous command runs when its identity follows the
// last one executed, and only when IsValid holds. A repeat of an identity already executed is
// skipped; one that comes before its predecessor waits for it within the batch. A command that
// is not due yet on this machine (IsDue) waits in the session's queue, and every synchronous
// command after it waits behind it, until a later Update finds it due. Commands that
// a later joining machine must replay (MustSynch) are kept as clones in the synch list; a
// joining machine receives the host's list and replays it in RequestSynch before anything
// else. The session also tracks which machines belong to the game and tells its observers
// (CSessionInfoObserver) about changes.
//
// What ends a session, and what does not:
// - Outside input that is bad (an unreadable packet from a peer, an invalid command) is logged
//   and skipped by the transports; an invalid command still takes its place in the sequence.
// - A machine that can no longer execute what every other machine executes ends its session
//   with a visible reason (EndSession, GetEndReason): a gap in the sequence that the batch
//   does not fill, or a command from the host that this machine cannot read. It disconnects,
//   raises INFO_SESSION_ENDED, and every later Update returns false. It never goes on
//   silently executing a different game.
// - An exception that leaves a command's Execute is caught by the session and logged as an
//   error with the command's token and identity; that command counts as executed (it keeps
//   its place in the sequence and its identity is remembered) but is not kept for joining
//   machines, and the session runs on. Every machine executes the same command on the same
//   state, so every machine meets the same exception at the same point and drops the command
//   alike. The executing flag is held by a scope, so no exception leaves it set.
//
// Only code inside a command's Execute changes the game state or draws from the synchronised
// generator: the application allows the generator only around the game session's Update.

#include <cstdint>

#include "engine/foundation/associativearray.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/frame/sessionconfiguration.h"
#include "engine/frame/version.h"
#include "engine/session/server.h"
#include "engine/session/sessioninfoobserver.h"

class CBlob;
class CCommand;
class CGameInfo;

enum ESessionState : int
{
  SESSION_DISCONNECTED = 0,             // not connected
  SESSION_CONNECTED = 2,                // treated like SESSION_RUNNING; a tick reset makes it running
  SESSION_RECONNECT_FAILED = 3,         // the connection to a new host could not be made
  SESSION_RUNNING = 4,                  // synchronised: batches are executed
  SESSION_ASYNCHRONOUSLY_CONNECTED = 5, // a joining client has its machine id, waits for synch data
  SESSION_WAITING_FOR_SYNCH = 6,        // synch data arrived, waits for RequestSynch
  SESSION_REJOIN_REFUSED = 7,           // the host refused to take this machine back
  SESSION_KICKED = 8,                   // the host removed this machine
  SESSION_BANNED = 9,                   // the host refuses this machine's address
  SESSION_BAD_VERSION = 10,             // the host's version differs (see GetBadVersion)
};

class CSession : public CSessionInfoObservable
{
public:
  // How many identities of executed commands are remembered to catch duplicates.
  static constexpr int32_t RECENT_LIMIT = 100;

  // Creates the server by basic type (0 client, 1 host, 2 local, other: lobby host) from the
  // address text, the port and the three settings; the last flag is not used.
  CSession(CString const& name, CString const& address, ESessionBasicType basicType, int32_t port,
           int32_t setting1, int32_t setting2, int32_t setting3, CVersion const& version,
           bool unused = false);
  // Creates the session a configuration describes (its name, address, port, types, version).
  explicit CSession(CSessionConfiguration const& configuration);
  CSession(CSession const&) = delete;
  CSession& operator=(CSession const&) = delete;
  ~CSession() override;

  // Commands.
  // Hands the command to the server, which takes ownership of it. The flag is not used.
  void Post(CCommand* command, bool unused = false);
  // Runs one frame of the pipeline; false while the session cannot go on (rejoin refused,
  // reconnect failed, ended).
  bool Update();
  // Ends the session for good with the reason (the first reason given stands). As soon as the
  // session is no longer inside its server's update or a command's Execute, it frees what it
  // had collected, disconnects and raises INFO_SESSION_ENDED.
  void EndSession(CString const& reason);
  bool HasEnded() const { return m_bEnded || m_bEndPending; }
  CString const& GetEndReason() const { return m_EndReason; }
  // Replays the host's synch list on a joining machine (state SESSION_WAITING_FOR_SYNCH).
  void RequestSynch();
  // The server's ClearOrderList, then deletes the batch and what waits.
  void ClearOrderLists();
  // Synchronous commands held back because one of them was not due yet (CCommand::IsDue);
  // they run first in a later update.
  CList<CCommand*> const& GetWaitingCommands() const { return m_Waiting; }
  // From now on (called from a command's Execute: after that command) every command waits
  // instead of executing, the asynchronous ones too, until ResumeCommands; the server goes on
  // working. Machines that hold from the same command of the sequence hold the same game,
  // whatever else each has received: a run that ends on a day.
  void HoldCommands() { m_bHolding = true; }
  // A lobby session (the lobby host's and every lobby client's) keeps no clone of what it
  // executes for machines joining later, and its client drops a packet it cannot read instead
  // of ending: the lobby is no lockstep game.
  void SetLobbySession(bool lobby) { m_bLobby = lobby; }
  bool IsLobbySession() const { return m_bLobby; }
  void ResumeCommands() { m_bHolding = false; }
  bool IsHoldingCommands() const { return m_bHolding; }

  CValueAssociativeArray<CString, void const*> const& GetReaderContext() const { return m_ReaderContext; }
  CVersion const& GetVersion() const { return m_Version; }
  void SetVersion(CVersion const& version) { m_Version = version; }
  CVersion const& GetBadVersion() const { return m_BadVersion; }
  void SetBadVersion(CVersion const& version) { m_BadVersion = version; }
  CSessionConfiguration& GetSessionConfiguration() { return m_Configuration; }
  ESessionState GetState() const { return m_eState; }
  // Changes the state and raises INFO_RUNNING, INFO_SYNCH_ARRIVED or INFO_KICKED as it enters
  // those states.
  void SetState(ESessionState state);

  CString const& GetName() const { return m_Name; }
  ESessionType GetSessionType() const { return m_eSessionType; }
  bool IsHost() const { return m_bHost; }
  CServer* GetServer() const { return m_pServer; }

  // The session tick: servers stamp posted commands with it and advance or reset it.
  int32_t GetTick() const { return m_nTick; }
  void SetTick(int32_t tick) { m_nTick = tick; }
  void IncreaseTick() { ++m_nTick; }

  // Owned clones of the commands a joining machine must replay, in execution order.
  CList<CCommand*>& GetSynchList() { return m_SynchList; }
  // The host's synch list as received by a joining machine (binary stream); owned.
  void SetSynchData(CBlob* data);
  CBlob* GetSynchData() const { return m_pSynchData; }
  // Identity of the last synchronous command executed; 0 before the first.
  uint32_t GetLastIdentity() const { return m_nLastIdentity; }
  CList<uint32_t> const& GetRecentIdentities() const { return m_RecentIdentities; }
  bool IsExecuting() const { return m_bExecuting; }

  // Machines.
  // Hands out the next machine id (the host gives 2, 3, ... to joining machines).
  uint32_t GetMachineID();
  uint32_t GetInternalSessionID() const { return m_nMachineID; }
  void ResetMachineID(uint32_t id);
  void SetNextMachineID(uint32_t id) { m_nNextMachineID = id; }
  void AddToConnectionList(uint32_t id);
  // Removes every entry equal to the id (recording it as lost); answers the first remaining
  // entry that differs from it, 0 when there is none.
  uint32_t RemoveFromConnectionList(uint32_t id);
  CList<uint32_t> const& GetConnectionList() const { return m_ConnectionList; }
  // A copy of the lost list; the list is emptied.
  CList<uint32_t> ReadLostClients();
  void KickUser(uint32_t id);
  // Bans the machine's address, when the server knows one.
  void BanUser(uint32_t id);
  bool IsBanned(uint32_t address) const;
  void AddDroppedPlayerAdress(uint32_t id, SAdresspair address);
  CValueAssociativeArray<uint32_t, SAdresspair> const& GetDroppedPlayers() const { return m_DroppedMachines; }
  // The address a dropped machine had, taken out of the record; false when none is recorded.
  bool TakeDroppedPlayerAdress(uint32_t id, SAdresspair& address);
  void SetSuccessorAddress(uint32_t address) { m_nSuccessorAddress = address; }
  uint32_t GetSuccessorAddress() const { return m_nSuccessorAddress; }
  void SetSuccessor(bool successor) { m_bSuccessor = successor; }
  bool IsSuccessor() const { return m_bSuccessor; }
  void SetServerAdress(uint32_t address) { m_nServerAddress = address; }
  uint32_t GetRememberedServerAdress() const { return m_nServerAddress; }
  // Set by the client proxy when the connection to the host broke; handled by the next Update.
  void SetServerLost() { m_bServerLost = true; }
  void SetNoServerTakeover() { m_bTakeover = false; }
  // A hosting session admits no more machines once closed (the game it carries has started);
  // open at first.
  void SetAdmissionClosed(bool closed) { m_bAdmissionClosed = closed; }
  bool IsAdmissionClosed() const { return m_bAdmissionClosed; }

  // Forwarded to the server.
  bool Connect(uint32_t address);
  void Disconnect(int reason);
  uint32_t GetServerAdress();
  uint16_t GetServerPort() const;
  uint32_t GetClientAdress(uint32_t id);
  uint16_t GetClientPort(uint32_t id);
  int CheckSessionType();
  void StartLocalGamesCheck(ESessionType type);
  void StopLocalGamesCheck();
  bool IsChecking();
  // The games found by the scan whose type is the one asked for.
  CList<CSessionConfiguration> CheckLocalGames();

  // Lobby and joining.
  // Deletes the lobby game held before and keeps the new one.
  void SetMetaserverGame(CGameInfo* game);
  CGameInfo* GetMetaserverGame() const { return m_pLobbyGame; }
  // Keeps the message (owned) and tells the observers.
  void AppendNewMessage(CApplicationInitializationMessage* message);
  CList<CApplicationInitializationMessage*>& RetrieveApplicationMessages() { return m_ApplicationMessages; }

private:
  void Init(CString const& name, CServer* server, ESessionBasicType basicType, ESessionType sessionType);
  CServer* CreateServer(int basicType, SServerParameters const& parameters);
  void HandleServerLost();
  // Runs Execute under the executing flag; false when it threw (logged, see above). checked:
  // IsValid has just answered true, so ExecuteChecked runs instead.
  bool RunExecute(CCommand& command, bool checked = false);
  // Executes one command and records its identity; false when Execute threw.
  bool ExecuteCommand(CCommand* command, bool checked = false);
  // A batch command: IsValid, then Execute; kept for joining machines when it must be.
  void ExecuteFromBatch(CCommand* command);
  // The batch in sequence order; ends the session on a gap the batch does not fill.
  void ExecuteBatch();
  // Frees the batch, but not what of it waits.
  void DeleteBatch();
  // The line of an order skipped as invalid: keyword, subject and, where known, sender.
  void LogInvalid(CCommand& command) const;
  // Disconnects, raises INFO_SESSION_ENDED; returns false, the answer of the Update it ends.
  bool FinishEnding();
  void RememberIdentity(uint32_t identity);
  void ExecuteAsynchronousCommands();

  ESessionType m_eLocalGamesType;                               // type CheckLocalGames keeps
  CValueAssociativeArray<CString, void const*> m_ReaderContext; // for every command reader; empty
  ESessionState m_eState;
  ESessionType m_eSessionType;
  bool m_bHost;                                                 // this machine leads the game
  CServer* m_pServer;                                           // owned
  bool m_bSuccessor;                                            // the host named this machine successor
  uint32_t m_nSuccessorAddress;
  CList<CCommand*> m_Batch;                                     // taken from the server this Update
  CList<CCommand*> m_Waiting;                                   // owned; held back, in order
  int32_t m_nTick;
  CList<uint32_t> m_ConnectionList;                             // machine ids in the game, own included
  uint32_t m_nNextMachineID;                                    // 2 at start
  uint32_t m_nMachineID;                                        // 1 at start (the host is machine 1)
  CList<uint32_t> m_LostList;                                   // removed ids not yet read
  CValueAssociativeArray<uint32_t, SAdresspair> m_DroppedMachines;
  CString m_AddressText;
  int32_t m_nPort;
  int32_t m_nSetting1;
  int32_t m_nSetting2;
  int32_t m_nSetting3;
  CString m_Name;
  CList<CCommand*> m_SynchList;                                 // owned, in execution order
  CList<uint32_t> m_BanList;                                    // refused IPv4 addresses
  uint32_t m_nServerAddress;                                    // all bits set at start
  CList<CApplicationInitializationMessage*> m_ApplicationMessages;
  CBlob* m_pSynchData;                                          // owned; none at start
  CSessionConfiguration m_Configuration;
  CGameInfo* m_pLobbyGame;                                      // owned; none at start
  bool m_bTakeover;                                             // nothing turns it on
  CVersion m_Version;
  CVersion m_BadVersion;
  CList<uint32_t> m_RecentIdentities;                           // oldest first
  bool m_bLobby = false;                                        // see SetLobbySession
  int32_t m_nRecentLimit;
  bool m_bExecuting;                                            // a command's Execute is running
  uint32_t m_nLastIdentity;
  bool m_bServerLost;
  bool m_bAdmissionClosed = false;                              // the host refuses joining machines
  bool m_bEndPending;                                           // EndSession was called; not yet carried out
  bool m_bHolding = false;                                      // every command waits (HoldCommands)
  bool m_bEnded;                                                // the session ended for good
  CString m_EndReason;                                          // why, for the player
};
