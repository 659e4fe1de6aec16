#pragma once
// Every change to the game state, every setup step of a multiplayer game, every chat line and
// every lobby message is a command. A command is built on one machine and handed to the
// session (CSession::Post); the session's server writes it in the binary form of the script
// encoding, carries it to every machine (or, for an asynchronous command, to the one machine
// its recipient address names), reads it back there into a new object of the same class and
// the session executes it: IsValid, then Execute. What executes is therefore an object read
// back from the stream, or a clone of one; only a local server alone in its process hands on
// the posted object itself when its class makes it exactly what the read would (BecomeReadBack).
//
// A command class has a default constructor (its prototype, see CCommandFactory), a copy
// constructor (for Clone), GetSpecificTokenType, a WriteMembers that writes the base members
// first, and a ReadMember that passes unknown keywords on to CCommand::ReadMember.

#include <cstdint>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CBlob;
class CReader;
class CWriter;

class CCommand : public CPersistent
{
public:
  // The key under which a prototype is filed: the keyword id of the command's class.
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

  // Tick stamp of a command no server has stamped yet.
  static constexpr uint16_t NO_TICKSTAMP = 65535;

  // tokenType: the keyword id of the class; ordinary orders pass false, 0, 0 for the rest.
  explicit CCommand(uint32_t tokenType, bool asynchronous = false, uint32_t recipientAddress = 0,
                    uint16_t recipientPort = 0);
  // Copies everything but the session name, which starts empty.
  CCommand(CCommand const& other);
  CCommand& operator=(CCommand const&) = delete;
  ~CCommand() override;

  // tickstamp, istargetasynchronous, identity, in this order.
  void WriteMembers(CWriter& writer) override;
  // Takes the reader's session name when the command has none, then reads the base members;
  // other keys are ignored here (command classes handle theirs first).
  void ReadMember(CReader& reader, int token) override;

  // Performs the command on this machine; the base does nothing.
  virtual void Execute();
  // Execute, called only right after IsValid answered true on this object with nothing run in
  // between (the session's turn): a class may act on what that check found instead of
  // finding it again. Execute by default.
  virtual void ExecuteChecked() { Execute(); }
  // The keyword id of the class.
  virtual int GetSpecificTokenType() = 0;
  virtual uint32_t GetRecipientAdress();
  virtual uint16_t GetRecipientPort();
  virtual void SetRecipientPort(uint16_t port);
  virtual void SetRecipientAdress(uint32_t address);
  // True for a command that a machine joining later must execute too (setup, plain chat
  // lines, transfers, lobby state); false for ordinary orders.
  virtual bool MustSynch() = 0;
  // A new copy made with the copy constructor, carrying the given session name.
  virtual CCommand* Clone(CString sessionName) = 0;
  // True when the command may be executed now on this machine.
  virtual bool IsValid() = 0;
  // Its turn to execute came, before it is checked; nothing by default.
  virtual void OnExecutionTurn() {}
  // The session found it invalid when its turn to execute came; nothing by default.
  virtual void OnRefused() {}
  // Why IsValid has just answered false, in words for the log; asked only after it did.
  virtual CString GetRefusalReason() { return "its checks fail on this machine"; }
  // Asked by the host for every command a client sends: false refuses a command that the
  // sending machine may not give. Every command is accepted unless its class says otherwise.
  virtual bool IsAllowedFrom(uint32_t machineId);
  // False for a command that every machine posts although only one machine's copy counts:
  // the host drops the others without a log line.
  virtual bool IsRefusalLogged() const { return true; }
  // False while the command may not run yet on this machine: the session keeps it, and every
  // command after it in the sequence, queued until it is due. Every command is due unless its
  // class says otherwise.
  virtual bool IsDue() { return true; }
  // What a refusal names beside the keyword (the country an order acts for); empty by default.
  virtual CString GetRefusalSubject() const { return CString(); }
  // "keyword" or "keyword subject", for the refusal lines.
  CString DescribeForLog() const;
  // For a command posted to a local server that no other local server shares the process with:
  // turns this very object into what reading its bytes back (written with its id, read under
  // the session name, starting from the prototype, an object of the same class) would make of
  // it, and answers true. False, with nothing changed, for a class whose objects must go
  // through their bytes: the default.
  virtual bool BecomeReadBack(CCommand const& /*prototype*/, CString const& /*sessionName*/) { return false; }

  // Assigns the session name when it differs from the current one.
  void SetSessionName(CString const& name);
  CString const& GetSessionName() const { return m_SessionName; }

  uint32_t GetTokenType() const { return m_nTokenType; }
  CKey GetKey() const { return m_Key; }
  uint16_t GetTickStamp() const { return m_nTickStamp; }
  void SetTickStamp(uint16_t tick) { m_nTickStamp = tick; }
  bool IsAsynchronous() const { return m_bAsynchronous; }
  // Sequence id given by the sequencing server; 0 when none was given.
  uint32_t GetIdentity() const { return m_nIdentity; }
  void SetIdentity(uint32_t identity) { m_nIdentity = identity; }
  // The machine the sequencing host received the command from; 0 where it is not known (on
  // the other machines, which never see who sent it). Not part of the wire form.
  uint32_t GetSender() const { return m_nSender; }
  void SetSender(uint32_t machineId) { m_nSender = machineId; }

protected:
  // The base members when they come right after the class's own last member, as the binary
  // writer puts them: taken at once, as ReadMember would take them, which spares the statement
  // loop a pass. False, with nothing taken, for any other input; the loop reads it then.
  bool TakeBaseMembers(CReader& reader);
  // The base members from three values of a run, tickstamp, istargetasynchronous and identity
  // as WriteMembers writes them, set as ReadMember sets them.
  void SetBaseMembers(CReader& reader, uint32_t const* values);
  // The base part of BecomeReadBack: the encoding carries the tick stamp, the flag and the
  // identity as they are; the rest is the prototype's, and the session name the reader's.
  void BecomeReadBackBase(CCommand const& prototype, CString const& sessionName);

  CString m_SessionName;          // session the command belongs to; empty until set or read
  uint32_t m_nRecipientAddress;   // IPv4 address of an asynchronous command's one recipient, 0 if none
  uint16_t m_nRecipientPort;      // its port, 0 if none
  uint32_t m_nTokenType;          // keyword id of the class
  CKey m_Key;                     // the same id, as the prototype table's key
  uint16_t m_nTickStamp;          // session tick at posting; NO_TICKSTAMP until stamped
  bool m_bAsynchronous;           // bypasses the sequence, executed on arrival
  uint32_t m_nIdentity;           // sequence id; commands execute in this order
  uint32_t m_nSender = 0;         // machine it came from, as the host knows it; 0 unknown
};

// A received lobby message kept in serialised form, with where it came from. The blob belongs
// to whoever made the record.
class CSerializedCommand
{
public:
  CSerializedCommand(CBlob* blob, CString const& sessionName)
    : m_nSenderAddress(0), m_nSenderPort(0), m_pBlob(blob), m_SessionName(sessionName) {}

  void SetSender(uint32_t address, uint16_t port)
  {
    m_nSenderAddress = address;
    m_nSenderPort = port;
  }
  uint32_t GetSenderAdress() const { return m_nSenderAddress; }
  uint16_t GetSenderPort() const { return m_nSenderPort; }
  CBlob* GetBlob() const { return m_pBlob; }
  CString const& GetSessionName() const { return m_SessionName; }

private:
  uint32_t m_nSenderAddress; // IPv4 address of the sender, 0 until set
  uint16_t m_nSenderPort;    // port of the sender
  CBlob* m_pBlob;            // the serialised bytes; not owned
  CString m_SessionName;
};
