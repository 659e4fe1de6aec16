#pragma once
// Every session owns one server, its transport. The session posts commands to it, calls its
// Update once per frame (then Collect and, after executing, ClearOrderList) and executes what
// it collected. CServer is the abstract base of the transports: the local server of a game
// played alone (CDummyServer), and the networked ones over ENet that derive from it: the host
// of a network game, the client proxy of a joined game or lobby connection, and the lobby host.
//
// The networked transports share one wire. Each peer connection has two reliable, ordered
// ENet channels: channel 0 carries one command per packet in the binary script encoding (the
// command's keyword, then its block); channel 1 carries control messages of 8 bytes, a 32-bit
// little-endian type and value, some followed by a payload (the game state, the version).
// Posting always hands the command over: the server keeps it, keeps a copy or frees it.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/associativearray.h"
#include "engine/foundation/hashtable.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/frame/sessionconfiguration.h"
#include "engine/session/enetinit.h"

class CBlob;
class CCommand;
class CSerializedCommand;
class CSession;
struct _ENetAddress;
struct _ENetEvent;
struct _ENetHost;

// Address and port of a machine that dropped out (kept by the session for the host).
struct SAdresspair
{
  uint32_t m_nAddress = 0; // IPv4 host as ENet gives it
  uint16_t m_nPort = 0;
};

// A host's record of one admitted machine.
struct SKeldaneAddress
{
  // The machine id; the address table's bucket is the id modulo its bucket count.
  class CKey
  {
  public:
    CKey(uint32_t value = 0) : m_nValue(value) {}
    operator uint32_t() const { return m_nValue; }
    uint32_t GetHashValue() const { return m_nValue; }
    bool operator==(CKey const& other) const { return m_nValue == other.m_nValue; }
    bool operator!=(CKey const& other) const { return m_nValue != other.m_nValue; }

  private:
    uint32_t m_nValue;
  };

  // How many received sequence ids a record keeps.
  static constexpr int ID_HISTORY_LENGTH = 100;

  SKeldaneAddress(uint32_t machineId, _ENetAddress const& address);
  SKeldaneAddress(uint32_t machineId, uint32_t host, uint16_t port);

  CKey GetKey() const { return m_Key; }
  // Appends a received id, dropping the oldest beyond ID_HISTORY_LENGTH.
  void AddReceivedId(uint32_t id);

  uint32_t m_nHost;              // where the machine's packets come from
  uint16_t m_nPort;
  CList<uint32_t> m_ReceivedIds; // sequence ids received, newest last
  uint32_t m_nLastIdProcessed;   // highest id of a synchronous command accepted, 0 at first
  CKey m_Key;                    // the machine id
};

// The payload of a version or application message, kept by the session while joining.
class CApplicationInitializationMessage
{
public:
  explicit CApplicationInitializationMessage(CBlob* blob) : m_pBlob(blob) {}
  CBlob* GetBlob() const { return m_pBlob; }

private:
  CBlob* m_pBlob;
};

// What a session passes to the transport it creates (see CServer::SetCreator).
struct SServerParameters
{
  CString m_AddressText;   // host name or dotted address; may be empty
  uint32_t m_nAddress = 0; // numeric address used when the text is empty
  int32_t m_nPort = 0;
  int32_t m_nSetting1 = 0; // the three numeric settings, in the transport's own order
  int32_t m_nSetting2 = 0;
  int32_t m_nSetting3 = 0;
};

class CServer
{
public:
  typedef CHashTable<SKeldaneAddress::CKey, SKeldaneAddress,
                     ClassicHashKeyTraits<SKeldaneAddress::CKey, SKeldaneAddress> > CAddressTable;

  // Bucket count of the address table.
  static constexpr int ADDRESS_BUCKETS = 511;
  // Keyword id of the statement that carries a synch list.
  static constexpr int COMMANDLIST_TOKEN = 200;
  // Keyword id of the statement that carries a version.
  static constexpr int VERSION_TOKEN = 278;
  // Session ticks at or above this stamp commands with 0: the stamp is 16 bits wide.
  static constexpr int32_t TICKSTAMP_LIMIT = 0x8000;

  // Control message types of channel 1.
  enum EControlMessage : int32_t
  {
    MESSAGE_MACHINE_ID = 0,
    MESSAGE_SUCCESSOR_ADDRESS = 1,
    MESSAGE_MACHINE_JOINED = 2,
    MESSAGE_MACHINE_LEFT = 3,
    MESSAGE_TICK_RESET = 4,
    MESSAGE_TICK = 5,
    MESSAGE_SUCCESSOR_NAMED = 7,
    MESSAGE_CONNECTION_REQUEST = 8,
    MESSAGE_RECONNECT_REQUEST = 9,
    MESSAGE_RECONNECT_REFUSED = 11,
    MESSAGE_TYPE_REQUEST = 12,
    MESSAGE_VERSION_REQUEST = 13,
    MESSAGE_SESSION_TYPE = 14,
    MESSAGE_GAME_STATE = 15,
    MESSAGE_KICK = 16,
    MESSAGE_BANNED = 17,
    MESSAGE_VERSION = 18,
    MESSAGE_GAME_STATUS = 20,
    MESSAGE_GAME_INFO_REQUEST = 21,
    MESSAGE_CHECK_APPLICATION_VERSION = 22,
  };

  // Records the session, builds the empty lists and calls Initialize.
  explicit CServer(CSession* session);
  CServer(CServer const&) = delete;
  CServer& operator=(CServer const&) = delete;
  // Empties every list and the address table (nodes only) and gives up this server's use of
  // ENet: the last server alive de-initialises the library.
  virtual ~CServer();

  // Counts this server as a user of ENet; the first user initialises the library (a failure
  // is logged as an error, and the next server tries again).
  virtual void Initialize();
  virtual bool Connect(bool reconnect, uint32_t address);
  virtual void Disconnect(int reason);
  // Takes ownership of the command.
  virtual void Post(CCommand* command) = 0;
  virtual void Update(bool reconnect) = 0;
  // The commands due for execution; the session takes them out of the list.
  virtual CList<CCommand*>& Collect();
  virtual int CheckSessionType() = 0;
  virtual CArray<CSessionConfiguration> GetLocalGames();
  virtual void StartLocalGamesCheck();
  virtual void StopLocalGamesCheck();
  virtual CList<CSessionConfiguration>& CheckLocalGames();
  virtual bool IsChecking();
  // Deletes every collected command and empties the list.
  virtual void ClearOrderList();
  virtual void KickUser(uint32_t machineId);
  // Address and port of a machine's record; 0xFFFFFFFF and 65535 when there is none.
  virtual uint32_t GetAdress(uint32_t machineId);
  virtual uint16_t GetPort(uint32_t machineId);
  virtual CList<CCommand*>& GetCommandsBeforeSynch();
  virtual CList<CCommand*>& AccessAsynchronousCommands();
  virtual bool HasLatestBatchArrived(int tick);
  virtual uint32_t GetServerAdress();
  virtual uint16_t GetServerPort() const;
  virtual void HandleConnect(_ENetEvent const& event);
  virtual void HandleDissconnect(_ENetEvent const& event);
  virtual void HandleReceive(_ENetEvent const& event);
  // Sends the session's synch list as the game state (control message 15) to one peer slot.
  // 0 (with an error line, nothing sent) when the list cannot be written whole or ENet refuses
  // the packet: a joining machine never receives a cut-off game state.
  virtual int SendGameState(uint32_t peerIndex);
  // Broadcasts the outgoing blobs on channel 0 and frees them.
  virtual void DispatchOrders();

  // Removes and frees the record of the machine id the pointer holds, then frees the pointer.
  void RemoveFromAdressList(uint32_t* machineId);

  CSession* GetSession() const { return m_pSession; }
  CAddressTable& GetAddressTable() { return m_AddressTable; }
  CList<CBlob*>& GetOutgoingBlobs() { return m_OutgoingBlobs; }
  CList<CSerializedCommand*>& GetSerializedCommands() { return m_SerializedCommands; }

  // This machine's host name (cached once read), its dotted address (cached once resolved,
  // empty when it does not resolve), and a dotted text as an address in network order
  // (0xFFFFFFFF for text that is no address).
  static CString GetLocalHost();
  static CString GetLocalHostIP();
  static uint32_t GetInetAddress(CString const& text);

  // The transports a session creates by basic type (0 client, 1 host, 3 lobby host) are
  // registered here by the code that provides them; the local server needs no registration.
  typedef CServer* (*TServerCreator)(CSession* session, SServerParameters const& parameters);
  static void SetCreator(int basicType, TServerCreator creator);
  static TServerCreator GetCreator(int basicType);

  // The binary encoding of one command statement in a new blob (owned by the caller); null,
  // with an error line, when the command cannot be written whole, so that no part of a
  // command ever goes out.
  static CBlob* SerializeCommand(CCommand& command);
  // The same into the caller's blob, emptied first (its room kept); false, with the error line
  // and the blob empty, when the command cannot be written whole.
  static bool SerializeCommand(CCommand& command, CBlob& bytes);
  // Reads one command from a packet with a reader built from the context and session name;
  // null (with a log line) when the bytes hold no cleanly readable command.
  static CCommand* ReadCommand(void const* data, uint32_t length,
                               CValueAssociativeArray<CString, void const*> const& context,
                               CString const& sessionName);
  // The same for bytes already in a blob, read where they lie: the blob is not changed.
  static CCommand* ReadCommand(CBlob& bytes, CValueAssociativeArray<CString, void const*> const& context,
                               CString const& sessionName);

  static bool _bIsInitialised; // the ENet library is initialised
  static int _nEnetUsers;      // servers alive that counted themselves as users of ENet
  static CString _LocalHost;   // cached host name
  static CString _LocalAdress; // cached dotted address

protected:
  // Stamps the command with the session's tick, or 0 once the tick no longer fits the stamp.
  void StampTick(CCommand& command);
  // Writes the command with the given sequence id and reads it back with the session's reader
  // context and the given session name: the bytes go to the other machines, the object read
  // back is what this machine executes, so every machine executes the same bytes. Null (and
  // the blob null too) with an error line when the command does not survive the encoding; the
  // caller then hands out no sequence id. The command keeps the given id either way.
  CCommand* WriteAndReadBack(CCommand& command, uint32_t identity, CString const& sessionName, CBlob*& blob);
  // The same into the caller's blob, which is left empty when the command does not survive.
  CCommand* WriteAndReadBack(CCommand& command, uint32_t identity, CString const& sessionName, CBlob& bytes);
  // The session's reader context, or an empty one without a session.
  CValueAssociativeArray<CString, void const*> const& ReaderContext() const;
  // Whether the host accepts a command from a machine (CCommand::IsAllowedFrom); logs a refusal.
  bool AcceptFromSender(CCommand& command, uint32_t machineId);
  // Deletes every command of a list and empties it.
  static void DeleteCommands(CList<CCommand*>& list);

  CList<CSessionConfiguration> m_LocalGames;        // games found by a local-network scan
  uint16_t m_nServerPort;                           // port listened on or connected to
  _ENetHost* m_pHost;                               // none for the local server
  CSession* m_pSession;                             // the owner; not owned
  int32_t m_nServiceTimeOut;                        // ms one wait for a network event may last
  CList<CCommand*> m_CommandsBeforeSynch;           // received before the game state was sent
  CList<CCommand*> m_AsynchronousCommands;          // asynchronous ones received while joining
  CList<CSerializedCommand*> m_SerializedCommands;  // raw packets kept by the lobby host
  CList<CBlob*> m_OutgoingBlobs;                    // serialised commands for DispatchOrders
  CList<CCommand*> m_CollectedCommands;             // due for execution
  CAddressTable m_AddressTable;                     // connected machines by id (hosts)
  bool m_bEnetUser;                                 // counted in _nEnetUsers
};
