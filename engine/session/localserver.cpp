#include "engine/session/localserver.h"

#include "engine/foundation/blob.h"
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
    delete command;
    return;
  }
  StampTick(*command);
  if (!command->IsAsynchronous())
    command->SetIdentity(static_cast<uint32_t>(m_nNextSequenceId++));

  // Every local session receives what went over the "wire": its own object read back from the
  // bytes, so that a command that does not survive serialisation fails here as it would in a
  // network game.
  CBlob* blob = SerializeCommand(*command);
  CValueAssociativeArray<CString, void const*> const& context =
    m_pSession != nullptr ? m_pSession->GetReaderContext() : CValueAssociativeArray<CString, void const*>();
  for (CDummyServer* server : _sAllDummyServers)
  {
    CString const name = server->m_pSession != nullptr ? server->m_pSession->GetName() : CString();
    CCommand* received = ReadCommand(blob->GetData(), static_cast<uint32_t>(blob->GetSize()), context, name);
    if (received == nullptr)
    {
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Command " << command->GetTokenType()
                                            << " did not read back; dropped" << std::endl;
      continue;
    }
    server->m_PendingCommands.Append(received);
  }
  delete command;
  delete blob;
}

void CDummyServer::Update(bool)
{
  CString const name = m_pSession != nullptr ? m_pSession->GetName() : CString();
  for (CCommand* pending : m_PendingCommands)
  {
    CCommand* copy = pending->Clone(name);
    if (copy != nullptr)
    {
      copy->SetIdentity(pending->GetIdentity());
      m_CollectedCommands.Append(copy);
    }
    delete pending;
  }
  m_PendingCommands.RemoveAll();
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
