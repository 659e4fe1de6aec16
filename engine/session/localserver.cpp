#include "engine/session/localserver.h"

#include <cassert>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "engine/foundation/blob.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/session/command.h"
#include "engine/session/commandfactory.h"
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
  uint32_t const sender = m_pSession != nullptr ? m_pSession->GetInternalSessionID() : 0;
  if (CCommand* own = TakeAsReadBack(*command, identity))
  {
    own->SetSender(sender);
    if (sequenced)
      ++m_nNextSequenceId;
    m_PendingCommands.Append(own);
    return;
  }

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

CCommand* CDummyServer::TakeAsReadBack(CCommand& command, uint32_t identity)
{
  // Another local session needs the bytes anyway, and reads them into its own object.
  if (_sAllDummyServers.GetSize() != 1)
    return nullptr;
  // The read starts from the prototype filed under the keyword: one of another class (or none)
  // would not give back an object of the posted one.
  CCommand const* prototype =
      CCommandFactory::FindPrototype(CCommand::CKey(static_cast<uint32_t>(command.GetSpecificTokenType())));
  if (prototype == nullptr || typeid(*prototype) != typeid(command))
    return nullptr;
  command.SetIdentity(identity);
#ifndef NDEBUG
  // The command as posted, to check against what its bytes read back as.
  std::unique_ptr<CCommand> const posted(command.Clone(command.GetSessionName()));
#endif
  if (!command.BecomeReadBack(*prototype, SessionName()))
    return nullptr;
#ifndef NDEBUG
  CBlob bytes;
  bool const written = SerializeCommand(*posted, bytes);
  assert(written);
  std::unique_ptr<CCommand> readBack(ReadCommand(bytes, ReaderContext(), SessionName()));
  assert(readBack != nullptr);
  CCommand const& read = *readBack;
  assert(typeid(read) == typeid(command));
  CBlob fromReadBack;
  CBlob fromReceived;
  bool const rewritten = SerializeCommand(*readBack, fromReadBack) && SerializeCommand(command, fromReceived);
  assert(rewritten && fromReadBack.GetSize() == fromReceived.GetSize());
  assert(std::memcmp(fromReadBack.GetData(), fromReceived.GetData(), fromReceived.GetSize()) == 0);
  assert(readBack->GetSessionName() == command.GetSessionName());
#endif
  return &command;
}

CString const& CDummyServer::SessionName() const
{
  static CString const none;
  return m_pSession != nullptr ? m_pSession->GetName() : none;
}

void CDummyServer::Update(bool)
{
  // What was read back is what executes: moved over as it is, not copied again, in the nodes
  // that held it. Each already carries this server's session name: the read took it from the
  // reader, a command received as posted was given it, and the session keeps its name.
#ifndef NDEBUG
  for (CCommand const* pending : m_PendingCommands)
    assert(pending->GetSessionName() == SessionName());
#endif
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
