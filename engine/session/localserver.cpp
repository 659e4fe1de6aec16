#include "engine/session/localserver.h"

#include "engine/foundation/blob.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/session/command.h"
#include "engine/session/session.h"

CArray<CDummyServer*> CDummyServer::_sAllDummyServers;

CDummyServer::CDummyServer(CSession* session) : CServer(session), m_nNextSequenceId(1)
{
  _sAllDummyServers.Add(this);
}

CDummyServer::~CDummyServer()
{
  _sAllDummyServers.Remove(this);
  DeleteCommands(m_PendingCommands);
}

void CDummyServer::Initialize()
{
}

bool CDummyServer::Connect(bool, uint32_t)
{
  if (m_pSession != nullptr)
    m_pSession->SetState(SESSION_RUNNING);
  return true;
}

void CDummyServer::Disconnect(int)
{
  if (m_pSession != nullptr)
    m_pSession->SetState(SESSION_DISCONNECTED);
}

void CDummyServer::Post(CCommand* command)
{
  if (command == nullptr)
    return;
  if (!command->IsValid())
  {
    // The reason is worded only for a logger that keeps the line.
    if (IsLogged(LogCategory::MESSAGING_DEBUG))
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG)
          << "Order " << CLexer::GetString(static_cast<int>(command->GetTokenType())).GetCharPtr()
          << " refused when posted: " << command->GetRefusalReason().GetCharPtr() << std::endl;
    delete command;
    return;
  }
  StampTick(*command);
  bool const sequenced = !command->IsAsynchronous();
  uint32_t const identity = sequenced ? static_cast<uint32_t>(m_nNextSequenceId) : command->GetIdentity();

  // Every local session receives what went over the "wire": its own object read back from the
  // bytes. A command that does not read back reaches no session and takes no sequence id, so
  // the orders after it still follow on.
  // The bytes go into the server's own blob, which keeps its room from one order to the next;
  // a post made while they are still read (by a command read back) takes a blob of its own.
  CBlob nested;
  CBlob& blob = m_bPosting ? nested : m_Bytes;
  SPosting const posting(m_bPosting);
  CCommand* own = WriteAndReadBack(*command, identity, SessionName(), blob);
  if (own != nullptr)
  {
    uint32_t const sender = m_pSession != nullptr ? m_pSession->GetInternalSessionID() : 0;
    own->SetSender(sender);
    if (sequenced)
      ++m_nNextSequenceId;
    for (CDummyServer* server : _sAllDummyServers)
    {
      if (server == this)
      {
        server->m_PendingCommands.Append(own);
        continue;
      }
      CCommand* received = ReadCommand(blob, ReaderContext(), server->SessionName());
      if (received != nullptr)
      {
        received->SetSender(sender);
        server->m_PendingCommands.Append(received);
      }
    }
  }
  delete command;
}

CString const& CDummyServer::SessionName() const
{
  static CString const none;
  return m_pSession != nullptr ? m_pSession->GetName() : none;
}

void CDummyServer::Update(bool)
{
  // What was read back is what executes: moved over as it is, not copied again, in the nodes
  // that held it.
  CString const& name = SessionName();
  for (CCommand* pending : m_PendingCommands)
    pending->SetSessionName(name);
  m_CollectedCommands.MoveAllToTail(m_PendingCommands);
  if (m_pSession != nullptr)
    m_pSession->IncreaseTick();
}

int CDummyServer::CheckSessionType()
{
  return 3;
}

void CDummyServer::ClearOrderList()
{
  DeleteCommands(m_CollectedCommands);
}
