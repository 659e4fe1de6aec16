/*
 * Carries a file from the host to another machine with three commands: a start with name, checksum
 * and chunk count, then the chunks, and acknowledgements coming back. The host's handler and the
 * receiver's share one object id; executing the start creates the receiver's handler under that
 * id, and every chunk finds it there. A start must therefore execute before its chunks. Start and
 * chunks are accepted from machine 1 only, an acknowledgement only from the machine it names.
 */
#include "engine/session/transfercommands.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"

namespace
{
// Machine id of the host of a game.
constexpr uint32_t HOST_MACHINE = 1;

// Called while the command's base class is still being constructed, so it works on the handler
// passed in and not on a member. Without a handler or a session the address is 0.
uint32_t RecipientAddress(CLargefileHandler* handler, int recipient)
{
  CSession* session = handler != nullptr ? handler->GetFileSession() : nullptr;
  return session != nullptr ? session->GetClientAdress(static_cast<uint32_t>(recipient)) : 0;
}

uint16_t RecipientPort(CLargefileHandler* handler, int recipient)
{
  CSession* session = handler != nullptr ? handler->GetFileSession() : nullptr;
  return session != nullptr ? session->GetClientPort(static_cast<uint32_t>(recipient)) : 0;
}
}

// --- CStartFileTransfer

CStartFileTransfer::CStartFileTransfer() : CCommand(KW_starttransfer, true), m_nChunkCount(0), m_nChecksum(-1) {}

CStartFileTransfer::CStartFileTransfer(int count, CLargefileHandler* handler, int recipient, CString const& name,
                                       int32_t checksum)
  : CCommand(KW_starttransfer, true, RecipientAddress(handler, recipient), RecipientPort(handler, recipient)),
    m_nChunkCount(count),
    m_Handler(handler),
    m_nChecksum(checksum),
    m_Name(name)
{
}

CStartFileTransfer::CStartFileTransfer(CStartFileTransfer const& other)
  : CCommand(other),
    m_nChunkCount(other.m_nChunkCount),
    m_Handler(other.m_Handler),
    m_nChecksum(other.m_nChecksum),
    m_Name(other.m_Name)
{
}

void CStartFileTransfer::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_size, static_cast<int>(m_nChunkCount));
  writer.Write(KW_handler, m_Handler);
  writer.Write(KW_data, static_cast<int>(m_nChecksum));
  writer.Write(KW_name, m_Name);
}

void CStartFileTransfer::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_size:
  {
    // Read through a local int that starts with the present value, so a read that stores nothing
    // leaves the member as it was.
    int value = m_nChunkCount;
    reader.Read(value);
    m_nChunkCount = value;
    break;
  }
  case KW_handler:
    reader.Read(m_Handler);
    break;
  case KW_data:
  {
    int value = m_nChecksum;
    reader.Read(value);
    m_nChecksum = value;
    break;
  }
  case KW_name:
    reader.Read(m_Name, false);
    break;
  default:
    CCommand::ReadMember(reader, token);
    break;
  }
}

void CStartFileTransfer::Execute()
{
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "CStartFileTransfer Name: " << m_Name << " size: " << m_nChunkCount
                                        << std::endl;
  // A handler that already exists under this id is reused; only a missing one is created below.
  CLargefileHandler* handler = m_Handler.GetPtr();
  if (handler == nullptr)
  {
    // With no receiver registered the start has no effect, and the chunks that follow find no
    // handler and are dropped too.
    CLargefileHandlerInterface* receiver = CLargefileHandlerInterface::Access();
    if (receiver == nullptr)
      return;
    // The typed reference gave null, which does not prove the id free, so the id is looked up
    // again without regard to type.
    if (CReferenceObject::GetObjectFromID(m_Handler.GetID()) != nullptr)
    {
      // Another object has that id here: a handler made under it would hide it.
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Transfer id is taken by another object; transfer dropped"
                                            << std::endl;
      return;
    }
    // The new handler takes the id named in the command, not a fresh one: the chunk commands refer
    // to that id.
    handler = new CLargefileHandler(m_Handler.GetID(), 0);
    handler->SetFileSession(receiver->GetSession());
  }
  handler->SetFileInfo(m_Name, m_nChecksum);
  handler->StartAccept(m_nChunkCount);
}

int CStartFileTransfer::GetSpecificTokenType()
{
  return KW_starttransfer;
}

CCommand* CStartFileTransfer::Clone(CString sessionName)
{
  CStartFileTransfer* copy = new CStartFileTransfer(*this);
  // The reference is rebuilt from the bare id with the target session's name, because the copied
  // one still belongs to the source session.
  copy->m_Handler = CRef<CLargefileHandler>(m_Handler.GetID(), sessionName);
  copy->SetSessionName(sessionName);
  return copy;
}

// The count may be anything from 0 to MAX_CHUNKS inclusive. A null id is refused because Execute
// would create a handler under it, and the name is checked here because Execute passes it on
// unexamined.
bool CStartFileTransfer::IsValid()
{
  return m_nChunkCount >= 0 && m_nChunkCount <= CLargefileHandler::MAX_CHUNKS && !m_Handler.GetID().IsNull() &&
         CLargefileHandler::IsSafeFileName(m_Name);
}

bool CStartFileTransfer::IsAllowedFrom(uint32_t machineId)
{
  return machineId == HOST_MACHINE;
}

// --- CSendChunk

CSendChunk::CSendChunk() : CCommand(KW_sendchunk, true) {}

// The recipient comes from the handler, where the start command is told it. A null handler gives
// recipient 0, and the helpers then answer address and port 0.
CSendChunk::CSendChunk(CBlob const& chunk, CLargefileHandler* handler)
  : CCommand(KW_sendchunk, true, RecipientAddress(handler, handler != nullptr ? handler->GetRecipient() : 0),
             RecipientPort(handler, handler != nullptr ? handler->GetRecipient() : 0)),
    m_Data(chunk),
    m_Handler(handler)
{
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Sening blob size " << chunk.GetSize() << std::endl;
}

CSendChunk::CSendChunk(CSendChunk const& other) : CCommand(other), m_Data(other.m_Data), m_Handler(other.m_Handler) {}

void CSendChunk::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_data, &m_Data);
  writer.Write(KW_handler, m_Handler);
}

void CSendChunk::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_data:
    reader.Read(&m_Data);
    break;
  case KW_handler:
    reader.Read(m_Handler);
    break;
  default:
    CCommand::ReadMember(reader, token);
    break;
  }
}

// A chunk whose handler does not exist here is ignored. The command has no field for a chunk's
// position, so the handler gets the data in the order the commands execute.
void CSendChunk::Execute()
{
  if (CLargefileHandler* handler = m_Handler.GetPtr())
    handler->AcceptIncomingChunk(m_Data);
}

int CSendChunk::GetSpecificTokenType()
{
  return KW_sendchunk;
}

CCommand* CSendChunk::Clone(CString sessionName)
{
  CSendChunk* copy = new CSendChunk(*this);
  copy->m_Handler = CRef<CLargefileHandler>(m_Handler.GetID(), sessionName);
  copy->SetSessionName(sessionName);
  return copy;
}

// Accepts 1 byte up to a full CHUNK_SIZE; an empty chunk is refused. The handler is not tested,
// since Execute copes with a missing one.
bool CSendChunk::IsValid()
{
  return m_Data.GetSize() > 0 && m_Data.GetSize() <= static_cast<unsigned long>(CLargefileHandler::CHUNK_SIZE);
}

bool CSendChunk::IsAllowedFrom(uint32_t machineId)
{
  return machineId == HOST_MACHINE;
}

// --- CChunkReceived

CChunkReceived::CChunkReceived() : CCommand(KW_chunkreceived), m_nMachine(-1), m_fProgress(0.0f), m_bDone(false) {}

CChunkReceived::CChunkReceived(int machine, float progress, bool done)
  : CCommand(KW_chunkreceived), m_nMachine(machine), m_fProgress(progress), m_bDone(done)
{
}

CChunkReceived::CChunkReceived(CChunkReceived const& other)
  : CCommand(other), m_nMachine(other.m_nMachine), m_fProgress(other.m_fProgress), m_bDone(other.m_bDone)
{
}

void CChunkReceived::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_user, static_cast<int>(m_nMachine));
  writer.Write(KW_up, m_fProgress);
  writer.Write(KW_announcedone, m_bDone);
}

void CChunkReceived::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_user:
  {
    int value = m_nMachine;
    reader.Read(value);
    m_nMachine = value;
    break;
  }
  case KW_up:
    reader.Read(m_fProgress);
    break;
  case KW_announcedone:
    reader.Read(m_bDone);
    break;
  default:
    CCommand::ReadMember(reader, token);
    break;
  }
}

// The transfer is identified by the machine number alone; unlike the other two commands, this one
// holds no handler reference.
void CChunkReceived::Execute()
{
  if (CLargefileHandlerInterface* receiver = CLargefileHandlerInterface::Access())
    receiver->IncomingFileChunkAck(m_nMachine, m_fProgress, m_bDone);
}

int CChunkReceived::GetSpecificTokenType()
{
  return KW_chunkreceived;
}

CCommand* CChunkReceived::Clone(CString sessionName)
{
  CChunkReceived* copy = new CChunkReceived(*this);
  copy->SetSessionName(sessionName);
  return copy;
}

// -1 is the default constructor's value, so a command read without its machine number is refused.
bool CChunkReceived::IsValid()
{
  return m_nMachine != -1;
}

// A machine can acknowledge only for itself: from machine 3, a command naming 3 passes and one
// naming 2 does not. The sign is tested before the cast, which would turn -1 into 4294967295.
bool CChunkReceived::IsAllowedFrom(uint32_t machineId)
{
  return m_nMachine >= 0 && static_cast<uint32_t>(m_nMachine) == machineId;
}

// Registers one default-constructed object of each type with the command factory; a new transfer
// command needs its own entry here.
void AddTransferPrototypes()
{
  CCommandFactory::AddPrototype(new CStartFileTransfer());
  CCommandFactory::AddPrototype(new CSendChunk());
  CCommandFactory::AddPrototype(new CChunkReceived());
}
