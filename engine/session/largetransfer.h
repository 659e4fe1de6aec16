#pragma once
// A joining machine must receive the host's saved game before play starts, and the file is far
// larger than one network message. CLargefileHandler moves a blob from one machine to one
// other machine over the running session as a sequence of commands (transfercommands.h): one
// announcement, one chunk of 1024 bytes per command, and after every chunk an acknowledgement
// that every machine executes, so that every player sees every download's progress. The
// sender sends a chunk only once the previous one was acknowledged.
//
// The sender's and the receiver's handler share one object id: the announcement carries it
// and the receiving machine creates its handler under it. The object registered under
// LARGEFILEHANDLE implements CLargefileHandlerInterface: it is told when a transfer starts and
// when a chunk was acknowledged, and owns the receiving handlers.
//
// What arrives is untrusted: chunk counts and chunk sizes are bounded, and a file name must
// stay inside the folder it is meant for (IsSafeFileName).

#include <cstdint>

#include "engine/foundation/blob.h"
#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"

class CLargefileHandler;
class CSession;

// What the receiving and acknowledging side of transfers implements (the game setup).
class CLargefileHandlerInterface : public CReferenceObject
{
public:
  // Registers the object under the id.
  CLargefileHandlerInterface(CID const& id, CString const& session) : CReferenceObject(id, session) {}

  // Every machine: a chunk of the machine's transfer was accepted (done: the whole file).
  virtual void IncomingFileChunkAck(int machine, float progress, bool done) = 0;
  // The receiving machine: a transfer was announced to the handler (which the interface owns
  // when it was made for the announcement).
  virtual void NotifyTransferStarted(CLargefileHandler* handler) = 0;
  // The session transfers run over.
  virtual CSession* GetSession() const = 0;

  // The object registered under LARGEFILEHANDLE, or null.
  static CLargefileHandlerInterface* Access();
};

class CLargefileHandler : public CReferenceObject
{
public:
  // Bytes of one chunk.
  static constexpr int32_t CHUNK_SIZE = 1024;
  // The most chunks a transfer may announce: what the decompressor would accept at most.
  static constexpr int32_t MAX_CHUNKS = 100000000 / CHUNK_SIZE + 1;

  // Registers the handler under the id, or a new id when it is NOID. recipient: the machine id
  // of the receiving machine (sender side); 0 on the receiving side.
  CLargefileHandler(CID const& id, int recipient);
  ~CLargefileHandler() override;

  void SetFileSession(CSession* session) { m_pSession = session; }
  CSession* GetFileSession() const { return m_pSession; }
  void SetFileInfo(CString const& name, int32_t checksum);

  // Sender: splits the blob into chunks and announces the transfer to the recipient.
  void Startsend(CBlob& blob);
  // Sender: sends the first pending chunk, if any.
  void SendNext();
  // Receiver: the announced chunk count; tells the interface that the transfer started.
  void StartAccept(int count);
  // Receiver: appends a chunk and acknowledges it. Chunks past the count are ignored.
  void AcceptIncomingChunk(CBlob const& chunk);
  // Acknowledges the whole file (the receiver had it already).
  void PostDone();
  void SetDone() { m_nHandledChunks = m_nChunkCount; }
  bool IsDone() const { return m_nHandledChunks == m_nChunkCount; }
  // Accepted chunks over announced chunks; 1 for a transfer of no chunks.
  float GetProgress() const;
  // Sender: drops the chunks not yet sent.
  void ClearPending() { m_PendingChunks.RemoveAll(); }

  CBlob const& GetFile() const { return m_File; }
  CString const& GetFileName() const { return m_FileName; }
  int32_t GetChecksum() const { return m_nChecksum; }
  int32_t GetChunkCount() const { return m_nChunkCount; }
  int32_t GetHandledChunks() const { return m_nHandledChunks; }
  int32_t GetRecipient() const { return m_nRecipient; }
  int GetPendingCount() const { return m_PendingChunks.GetSize(); }

  // The byte sum of a file's bytes (each byte 0 to 255, 32-bit wrap-around), as the version's
  // file checksum computes it for a file on disc.
  static int32_t GetChecksum(CBlob const& bytes);
  // A relative name of a file inside its folder: not empty, no drive, no leading separator,
  // no "." or ".." step, no control characters.
  static bool IsSafeFileName(CString const& name);

private:
  CList<CBlob> m_PendingChunks; // sender: chunks not yet sent, in order
  CBlob m_File;                 // receiver: chunks received, appended in order
  int32_t m_nChunkCount;        // chunks of the whole transfer
  int32_t m_nHandledChunks;     // receiver: chunks accepted
  int32_t m_nChunkSize;         // CHUNK_SIZE
  CSession* m_pSession;         // where the commands are posted; not owned
  int32_t m_nRecipient;         // machine id of the receiver (sender side), 0 on the receiver
  CString m_FileName;
  int32_t m_nChecksum;          // the sender's byte sum of the file; -1 until set
};
