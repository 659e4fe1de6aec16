/*
 * Splits a blob into chunks on the sending side and joins them again on the receiving side, with
 * one class serving both. Startsend queues all chunks and posts only the announcement; each
 * SendNext call then posts one queued chunk, so the pace is set by whoever calls it. On the
 * receiving side StartAccept must set the count before AcceptIncomingChunk can take anything.
 * Commands go out through the session pointer, and without one nothing is posted.
 */
#include "engine/session/largetransfer.h"

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/wellknownids.h"
#include "engine/session/session.h"
#include "engine/session/transfercommands.h"

namespace
{
}

CLargefileHandlerInterface* CLargefileHandlerInterface::Access()
{
  // Null both when nothing is registered under the id and when the object there is of another
  // type, so callers test the result.
  return dynamic_cast<CLargefileHandlerInterface*>(CReferenceObject::GetObjectFromID(LARGEFILEHANDLE));
}

// A new handler stands at 0 of 0 chunks: IsDone answers true and GetProgress 1 until a count is
// set.
CLargefileHandler::CLargefileHandler(CID const& id, int recipient)
  : CReferenceObject(id, CString()),
    m_nChunkCount(0),
    m_nHandledChunks(0),
    m_nChunkSize(CHUNK_SIZE),
    m_pSession(nullptr),
    m_nRecipient(recipient),
    m_nChecksum(-1)
{
}

CLargefileHandler::~CLargefileHandler() = default;

void CLargefileHandler::SetFileInfo(CString const& name, int32_t checksum)
{
  m_FileName = name;
  m_nChecksum = checksum;
}

void CLargefileHandler::Startsend(CBlob& blob)
{
  unsigned long const size = blob.GetSize();
  unsigned long count = size / static_cast<unsigned long>(m_nChunkSize);
  // A remainder needs a chunk of its own: 2500 bytes make 3 chunks, 2048 bytes exactly 2, and an
  // empty blob 0.
  if (size % static_cast<unsigned long>(m_nChunkSize) != 0)
    ++count;
  // The limit works out at 97657 chunks. A larger blob is given up before anything is queued or
  // announced.
  if (count > static_cast<unsigned long>(MAX_CHUNKS))
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "File " << m_FileName << " of " << size
                                          << " bytes is too large to transfer" << std::endl;
    return;
  }
  m_nChunkCount = static_cast<int32_t>(count);
  if (m_pSession != nullptr)
    m_pSession->Update();
  for (unsigned long i = 0; i < count; ++i)
  {
    CBlob chunk = blob.GetSection(i * m_nChunkSize, (i + 1) * m_nChunkSize);
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Appending #" << i << " size: " << chunk.GetSize() << std::endl;
    m_PendingChunks.Append(chunk);
  }
  // Posted after the queue is filled, so that a SendNext set off by the announcement finds its
  // chunk.
  if (m_pSession != nullptr)
    m_pSession->Post(new CStartFileTransfer(m_nChunkCount, this, m_nRecipient, m_FileName, m_nChecksum));
}

void CLargefileHandler::SendNext()
{
  if (m_PendingChunks.IsEmpty() || m_pSession == nullptr)
    return;
  m_pSession->Post(new CSendChunk(m_PendingChunks.GetHeadData(), this));
  m_PendingChunks.RemoveHead();
}

void CLargefileHandler::StartAccept(int count)
{
  m_nChunkCount = count;
  if (CLargefileHandlerInterface* handler = CLargefileHandlerInterface::Access())
    handler->NotifyTransferStarted(this);
}

void CLargefileHandler::AcceptIncomingChunk(CBlob const& chunk)
{
  // A refused chunk is neither counted nor acknowledged.
  if (m_nHandledChunks >= m_nChunkCount || chunk.GetSize() > static_cast<unsigned long>(m_nChunkSize))
    return;
  m_File.Append(chunk);
  ++m_nHandledChunks;
  float const progress = GetProgress();
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Accepting chunk " << m_nHandledChunks << " progress: " << progress
                                        << std::endl;
  // Empty on a handler that only receives; one that also holds queued chunks sends its next one
  // here.
  if (!m_PendingChunks.IsEmpty())
    SendNext();
  // The done flag stays false even for the last chunk, whose progress is 1; PostDone is what sends
  // true.
  if (m_pSession != nullptr)
    m_pSession->Post(new CChunkReceived(static_cast<int>(m_pSession->GetInternalSessionID()), progress, false));
}

void CLargefileHandler::PostDone()
{
  if (m_pSession != nullptr)
    m_pSession->Post(new CChunkReceived(static_cast<int>(m_pSession->GetInternalSessionID()), 1.0f, true));
}

float CLargefileHandler::GetProgress() const
{
  if (m_nChunkCount <= 0)
    return 1.0f;
  return static_cast<float>(m_nHandledChunks) / static_cast<float>(m_nChunkCount);
}

int32_t CLargefileHandler::GetChecksum(CBlob const& bytes)
{
  uint32_t sum = 0;
  // Unsigned bytes keep 0xFF at 255 where a signed char would add -1: FF 01 sums to 256.
  unsigned char const* data = reinterpret_cast<unsigned char const*>(bytes.GetData());
  for (unsigned long i = 0; i < bytes.GetSize(); ++i)
    sum += data[i];
  return static_cast<int32_t>(sum);
}

bool CLargefileHandler::IsSafeFileName(CString const& name)
{
  int const length = name.GetSize();
  if (length == 0 || length > 254)
    return false;
  if (name[0u] == '/' || name[0u] == '\\')
    return false;
  int stepStart = 0;
  // Runs one place past the end and treats it as a separator, so the last step is checked too:
  // "a/.." fails on "..", and "a/" on its empty last step.
  for (int i = 0; i <= length; ++i)
  {
    char const c = i < length ? name[static_cast<unsigned int>(i)] : '/';
    if (static_cast<unsigned char>(c) < 32 || c == ':')
      return false;
    if (c == '/' || c == '\\')
    {
      CString const step = name.GetSubstring(stepStart, i);
      if (step.IsEmpty() || step == CString(".") || step == CString(".."))
        return false;
      stepStart = i + 1;
    }
  }
  return true;
}
