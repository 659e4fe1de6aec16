#pragma once
// The tests' own small command set and helpers: an order that records its execution in a
// journal, a server whose collected lists the test fills by hand, and a logger that keeps the
// lines so that a test can see that something was dropped with a log line.

#include "tests/engine/foundation/capturelogger.h"
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/foundation/exception.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/command.h"
#include "engine/session/commandfactory.h"
#include "engine/session/server.h"
#include "engine/session/session.h"

struct SJournalEntry
{
  std::string m_Session;
  int m_nValue;
  bool operator==(SJournalEntry const&) const = default;
};

// Every executed test order, in execution order.
inline std::vector<SJournalEntry> g_Journal;
// The values of the test orders the session ran as just checked (ExecuteChecked).
inline std::vector<int> g_CheckedValues;
// Test orders of a value from 100 up are due only while this holds.
inline bool g_bLateOrdersDue = true;

// An order with one number. A negative number makes it invalid; the keep flag makes it one
// that joining machines replay.
class CTestOrder : public CCommand
{
public:
  static constexpr int TOKEN = KW_dummy;

  CTestOrder() : CCommand(TOKEN) {}
  explicit CTestOrder(int value, bool keep = false, bool asynchronous = false)
    : CCommand(TOKEN, asynchronous), m_nValue(value), m_bKeep(keep) {}

  void WriteMembers(CWriter& writer) override
  {
    CCommand::WriteMembers(writer);
    writer.Write(KW_value, m_nValue);
    writer.Write(KW_static, m_bKeep);
  }
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_value)
      reader.Read(m_nValue);
    else if (token == KW_static)
      reader.Read(m_bKeep);
    else
      CCommand::ReadMember(reader, token);
  }
  void Execute() override { g_Journal.push_back({GetSessionName().GetString(), m_nValue}); }
  void ExecuteChecked() override
  {
    g_CheckedValues.push_back(m_nValue);
    Execute();
  }
  int GetSpecificTokenType() override { return TOKEN; }
  bool MustSynch() override { return m_bKeep; }
  CCommand* Clone(CString sessionName) override
  {
    CTestOrder* copy = new CTestOrder(*this);
    copy->SetSessionName(sessionName);
    return copy;
  }
  bool IsValid() override { return m_nValue >= 0; }
  bool IsDue() override { return m_nValue < 100 || g_bLateOrdersDue; }

  int GetValue() const { return m_nValue; }

private:
  int m_nValue = 0;
  bool m_bKeep = false;
};

// An order that fails as it is told: in its execution (three kinds of exception), in its
// writing, or by writing a value its reading cannot convert. It would be kept for joining
// machines.
class CFaultyOrder : public CCommand
{
public:
  static constexpr int TOKEN = KW_font;
  enum EFault : int
  {
    NONE = 0,
    THROWS_FILE_EXCEPTION = 1,
    THROWS_STANDARD_EXCEPTION = 2,
    THROWS_SOMETHING_ELSE = 3,
    WRITE_FAILS = 4,
    DOES_NOT_READ_BACK = 5,
  };

  CFaultyOrder() : CCommand(TOKEN) {}
  explicit CFaultyOrder(EFault fault) : CCommand(TOKEN), m_nFault(fault) {}

  void WriteMembers(CWriter& writer) override
  {
    CCommand::WriteMembers(writer);
    if (m_nFault == WRITE_FAILS)
      KELDANE_THROW(CFileException, "no room left");
    if (m_nFault == DOES_NOT_READ_BACK)
      writer.Write(KW_value, CString("not a number"));
    else
      writer.Write(KW_value, m_nFault);
  }
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_value)
      reader.Read(m_nFault);
    else
      CCommand::ReadMember(reader, token);
  }
  void Execute() override
  {
    g_Journal.push_back({GetSessionName().GetString(), -1000 - m_nFault});
    if (m_nFault == THROWS_FILE_EXCEPTION)
      KELDANE_THROW(CFileException, "file gone");
    if (m_nFault == THROWS_STANDARD_EXCEPTION)
      throw std::runtime_error("broken rule");
    if (m_nFault == THROWS_SOMETHING_ELSE)
      throw 7;
  }
  int GetSpecificTokenType() override { return TOKEN; }
  bool MustSynch() override { return true; }
  CCommand* Clone(CString sessionName) override
  {
    CFaultyOrder* copy = new CFaultyOrder(*this);
    copy->SetSessionName(sessionName);
    return copy;
  }
  bool IsValid() override { return true; }

private:
  int m_nFault = NONE;
};

// Files the tests' prototypes for the life of a test, as start-up does for the game's.
struct COrderRegistration
{
  COrderRegistration()
  {
    CCommandFactory::AddPrototype(new CTestOrder());
    CCommandFactory::AddPrototype(new CFaultyOrder());
  }
  ~COrderRegistration() { DeInitOrders(); }
};

// A transport whose lists the test fills: what it collected is exactly what the test put in.
class CTestServer : public CServer
{
public:
  explicit CTestServer(CSession* session) : CServer(session) {}

  void Post(CCommand* command) override
  {
    StampTick(*command);
    m_Posted.push_back(command);
  }
  void Update(bool) override { ++m_nUpdates; }
  int CheckSessionType() override { return 0; }

  void AddCollected(CCommand* command) { m_CollectedCommands.Append(command); }
  void AddAsynchronous(CCommand* command) { m_AsynchronousCommands.Append(command); }
  void AddBeforeSynch(CCommand* command) { m_CommandsBeforeSynch.Append(command); }

  ~CTestServer() override
  {
    for (CCommand* command : m_Posted)
      delete command;
  }

  std::vector<CCommand*> m_Posted;
  int m_nUpdates = 0;
};

inline CServer* CreateTestServer(CSession* session, SServerParameters const&)
{
  return new CTestServer(session);
}

// A client session over a test server, running unless told otherwise.
inline CSession* MakeTestSession(CString const& name, bool running = true)
{
  CServer::SetCreator(SESSION_BASIC_CLIENT, CreateTestServer);
  CSession* session = new CSession(name, CString("localhost"), SESSION_BASIC_CLIENT, 1632, 0, 0, 0, CVersion());
  CServer::SetCreator(SESSION_BASIC_CLIENT, nullptr);
  if (running)
    session->SetState(SESSION_RUNNING);
  return session;
}

inline CTestServer& TestServerOf(CSession& session)
{
  return *static_cast<CTestServer*>(session.GetServer());
}

// A test order with a given sequence id, as a sequencing server would deliver it.
inline CCommand* Sequenced(int value, uint32_t identity, bool keep = false)
{
  CTestOrder* order = new CTestOrder(value, keep);
  order->SetIdentity(identity);
  order->SetSessionName(CString("joined"));
  return order;
}

inline std::vector<int> JournalValues()
{
  std::vector<int> values;
  for (SJournalEntry const& entry : g_Journal)
    values.push_back(entry.m_nValue);
  return values;
}
