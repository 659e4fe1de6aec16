/*
 * Runs both ends of a saved game's transfer around CLargefileHandler objects. A send drops any
 * earlier transfer to the same machine, starts a new handler and pushes the first chunk; after
 * that IncomingFileChunkAck drives the sending until the done flag arrives. On the receiving end
 * NotifyTransferStarted takes over the announced handler, and GetReceivedFile later turns its
 * bytes back into the checked file. The progress lists are fed by acknowledgements and reset for a
 * machine when a new send to it starts.
 */
#include "engine/session/savegametransfer.h"

#include "engine/foundation/compression.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/wellknownids.h"
#include "engine/session/session.h"

CSaveGameTransfer::CSaveGameTransfer(CSession* session, CString const& saveFolder)
  : CLargefileHandlerInterface(LARGEFILEHANDLE, CString()),
    m_pSession(session),
    m_SaveFolder(saveFolder),
    m_pReceiver(nullptr),
    m_bLocalCopy(false)
{
}

CSaveGameTransfer::~CSaveGameTransfer()
{
  for (CLargefileHandler* sender : m_Senders)
    delete sender;
  m_Senders.RemoveAll();
  delete m_pReceiver;
}

// A linear scan that can stop at the first match, because SendPacked removes the earlier handler
// before it appends another for the same machine.
CLargefileHandler* CSaveGameTransfer::FindSender(uint32_t machine) const
{
  for (CLargefileHandler* sender : m_Senders)
    if (static_cast<uint32_t>(sender->GetRecipient()) == machine)
      return sender;
  return nullptr;
}

bool CSaveGameTransfer::SendFile(uint32_t machine, CString const& name, CBlob const& file)
{
  CBlob packed;
  // Checked before packing, so a refused name costs no compression. SendPacked checks again
  // because it can be called directly.
  if (m_pSession == nullptr || !CLargefileHandler::IsSafeFileName(name))
    return false;
  if (!Pack(file, packed))
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "File " << name << " could not be compressed" << std::endl;
    return false;
  }
  return SendPacked(machine, name, CLargefileHandler::GetChecksum(file), packed);
}

bool CSaveGameTransfer::Pack(CBlob const& file, CBlob& packed)
{
  // Compress takes a pointer to a modifiable blob, so it works on a copy of the const input.
  CBlob source(file);
  try
  {
    return CZip().Compress(&source, &packed);
  }
  catch (CException&)
  {
    return false;
  }
}

bool CSaveGameTransfer::SendPacked(uint32_t machine, CString const& name, int32_t checksum, CBlob const& packed)
{
  // Refusal comes before anything is dropped: a call with a bad name leaves the running transfer
  // to that machine and its progress as they were.
  if (m_pSession == nullptr || !CLargefileHandler::IsSafeFileName(name))
    return false;
  if (CLargefileHandler* earlier = FindSender(machine))
  {
    m_Senders.Remove(earlier);
    delete earlier;
  }
  // Without this reset, a machine that had finished an earlier file would count as complete for
  // the new one before a chunk of it arrived.
  m_Complete.Remove(static_cast<int>(machine));
  m_ReportedDone.Remove(static_cast<int>(machine));
  m_Progress.Remove(static_cast<int>(machine));

  CLargefileHandler* sender = new CLargefileHandler(NOID, static_cast<int>(machine));
  sender->SetFileSession(m_pSession);
  sender->SetFileInfo(name, checksum);
  // Listed before the sending starts, so that FindSender can match an acknowledgement to it and
  // NotifyTransferStarted does not mistake it for a receiver.
  m_Senders.Append(sender);
  CBlob chunks(packed);
  sender->Startsend(chunks);
  sender->SendNext();
  return true;
}

// The bookkeeping comes before the host check, so clients record progress too; what follows is for
// the host's own senders.
void CSaveGameTransfer::IncomingFileChunkAck(int machine, float progress, bool done)
{
  m_Progress.Get(machine) = progress;
  // A machine at progress 1.0 without the done flag enters m_Complete but not m_ReportedDone, and
  // the host does not yet close its sender.
  if ((done || progress >= 1.0f) && !m_Complete.Contains(machine))
    m_Complete.Append(machine);
  if (done && !m_ReportedDone.Contains(machine))
    m_ReportedDone.Append(machine);
  // A negative id must stop here: cast to unsigned, -1 would become 4294967295 and be looked up as
  // a machine.
  if (m_pSession == nullptr || !m_pSession->IsHost() || machine < 0)
    return;
  CLargefileHandler* sender = FindSender(static_cast<uint32_t>(machine));
  if (sender == nullptr)
    return;
  if (done)
  {
    // The machine has the whole file: nothing more goes to it.
    sender->SetDone();
    sender->ClearPending();
    return;
  }
  sender->SendNext();
}

void CSaveGameTransfer::NotifyTransferStarted(CLargefileHandler* handler)
{
  // A handler from m_Senders is this machine's own outgoing transfer; taking it as receiver would
  // give it two owners and delete it twice.
  if (handler == nullptr || m_Senders.Contains(handler))
    return;
  if (m_pReceiver != handler)
  {
    // One transfer to this machine at a time: a new announcement replaces the earlier one.
    delete m_pReceiver;
    m_pReceiver = handler;
  }
  m_bLocalCopy = false;
  // The handler is kept even when the name has a folder in it. Only the lookup on disk is skipped,
  // and the transfer goes on by chunks.
  if (!IsPlainName(handler->GetFileName()))
    return;
  CBlob local;
  if (ReadFile(GetPath(handler->GetFileName()), local) &&
      CLargefileHandler::GetChecksum(local) == handler->GetChecksum())
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "File " << handler->GetFileName() << " is here already" << std::endl;
    m_bLocalCopy = true;
    handler->SetDone();
    handler->PostDone();
  }
}

float CSaveGameTransfer::GetProgress(int machine) const
{
  return m_Progress.Contains(machine) ? m_Progress.Get(machine) : 0.0f;
}

bool CSaveGameTransfer::IsComplete(int machine) const
{
  return m_Complete.Contains(machine);
}

bool CSaveGameTransfer::IsReportedDone(int machine) const
{
  return m_ReportedDone.Contains(machine);
}

bool CSaveGameTransfer::HasTransfer(int machine) const
{
  return m_Progress.Contains(machine) || (machine >= 0 && FindSender(static_cast<uint32_t>(machine)) != nullptr);
}

void CSaveGameTransfer::ReportDone()
{
  if (m_pReceiver != nullptr)
  {
    m_pReceiver->SetDone();
    m_pReceiver->PostDone();
  }
}

// A pointer obtained from GetReceiver dangles after this call. IsReceived answers false until
// another transfer is announced.
void CSaveGameTransfer::DropReceiver()
{
  delete m_pReceiver;
  m_pReceiver = nullptr;
  m_bLocalCopy = false;
}

bool CSaveGameTransfer::IsPlainName(CString const& name)
{
  if (!CLargefileHandler::IsSafeFileName(name))
    return false;
  // Both separators are refused on every platform: "a.sav" passes, while "old/a.sav" and
  // "old\a.sav" do not.
  for (unsigned int i = 0; i < static_cast<unsigned int>(name.GetSize()); ++i)
    if (name[i] == '/' || name[i] == '\\')
      return false;
  return true;
}

bool CSaveGameTransfer::IsReceived() const
{
  return m_pReceiver != nullptr && m_pReceiver->IsDone();
}

// The output blob is assigned only after the checksum matches, so a caller's blob keeps its
// contents on every false return.
bool CSaveGameTransfer::GetReceivedFile(CBlob& file) const
{
  if (!IsReceived())
    return false;
  CBlob bytes;
  // A local copy was finished without waiting for chunks, so its bytes come from disk,
  // uncompressed. Reading it again here means the checksum below also catches a file changed since
  // the announcement.
  if (m_bLocalCopy)
  {
    if (!ReadFile(GetPath(m_pReceiver->GetFileName()), bytes))
      return false;
  }
  else
  {
    CBlob packed(m_pReceiver->GetFile());
    if (!CZip().DeCompress(&packed, &bytes))
    {
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Received file " << m_pReceiver->GetFileName()
                                            << " does not decompress" << std::endl;
      return false;
    }
  }
  if (CLargefileHandler::GetChecksum(bytes) != m_pReceiver->GetChecksum())
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Received file " << m_pReceiver->GetFileName()
                                          << " does not match its checksum" << std::endl;
    return false;
  }
  file = bytes;
  return true;
}

// Adds a separator only where one is needed: "saves" and "saves/" both give "saves/a.sav" for
// "a.sav", and an empty folder gives the bare name.
CString CSaveGameTransfer::GetPath(CString const& name) const
{
  if (m_SaveFolder.IsEmpty())
    return name;
  char const last = m_SaveFolder[static_cast<unsigned int>(m_SaveFolder.GetSize() - 1)];
  if (last == '/' || last == '\\')
    return m_SaveFolder + name;
  return m_SaveFolder + CString("/") + name;
}

bool CSaveGameTransfer::ReadFile(CString const& path, CBlob& bytes)
{
  try
  {
    CDiscFile file(path, FILE_TYPE_BINARY, false, CString(""));
    return file.IsValid() && file.ReadData(bytes);
  }
  catch (CFileException&)
  {
    return false;
  }
}
