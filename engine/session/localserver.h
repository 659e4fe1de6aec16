#pragma once
// The local server of a game played alone, and of every other purely local session. It opens
// no socket: a posted command is checked (IsValid), stamped, written to the binary encoding
// with the next sequence id (1, 2, ...) unless it is asynchronous, and read back once for
// every local server alive in the process, each copy carrying that server's session name. So
// every local session receives every command posted to any of them, each as its own object,
// and executes exactly what a network game would have carried over the wire. A server alone
// in the process skips the bytes for a command whose class turns it into its own read-back
// (CCommand::BecomeReadBack): that object is received as it stands. A command that
// does not read back is dropped with an error line and takes no sequence id, so the orders
// after it still run. Each Update hands the received commands over for execution and advances
// the session tick by one.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/list.h"
#include "engine/session/server.h"

class CDummyServer : public CServer
{
public:
  explicit CDummyServer(CSession* session);
  ~CDummyServer() override;

  void Initialize() override;
  // Sets the session running.
  bool Connect(bool reconnect, uint32_t address) override;
  // Sets the session disconnected.
  void Disconnect(int reason) override;
  void Post(CCommand* command) override;
  void Update(bool reconnect) override;
  // 3, the type a host reports.
  int CheckSessionType() override;
  void ClearOrderList() override;

  // Sequence id the next synchronous command gets.
  int32_t GetNextSequenceId() const { return m_nNextSequenceId; }

  // Every live local server, in order of construction.
  static CArray<CDummyServer*> _sAllDummyServers;

private:
  // Sets the flag for as long as it lives, and clears it only when it set it.
  struct SPosting
  {
    explicit SPosting(bool& flag) : m_Flag(flag), m_bSet(!flag) { m_Flag = true; }
    ~SPosting()
    {
      if (m_bSet)
        m_Flag = false;
    }
    bool& m_Flag;
    bool m_bSet;
  };

  // The session's name, or an empty one without a session.
  CString const& SessionName() const;
  // The command itself, given the identity and turned into its own read-back, when this server
  // is the only local one and the factory would read it back into an object of its very class
  // that says it can; null, with the command as it was but for the identity, otherwise.
  CCommand* TakeAsReadBack(CCommand& command, uint32_t identity);

  CList<CCommand*> m_PendingCommands; // read back for this server, not yet collected
  int32_t m_nNextSequenceId;          // 1 at construction
  CBlob m_Bytes;                      // the bytes of the order being posted
  bool m_bPosting = false;            // a post is under way
};
