#pragma once
// The game setup's side of large file transfers: the host sends its saved game to every
// machine that joins, and a joining machine receives it. CSaveGameTransfer is the object
// registered under LARGEFILEHANDLE (CLargefileHandlerInterface). On the host it makes one
// sending handler per recipient, sends the file bzip2-compressed with the byte sum of the
// uncompressed file as checksum, and sends each next chunk when the recipient's
// acknowledgement arrives. On the receiving machine it owns the handler the announcement made;
// when the save folder already holds a file of the announced name and byte sum, it finishes
// the transfer at once. Every machine keeps every transfer's progress.
//
// Announced names are confined to the save folder (CLargefileHandler::IsSafeFileName) and
// looked up only when they are one plain file name (IsPlainName); a received file counts only
// once it decompresses to the announced byte sum.

#include <cstdint>

#include "engine/foundation/associativearray.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/session/largetransfer.h"

class CSession;

class CSaveGameTransfer : public CLargefileHandlerInterface
{
public:
  // Registers under LARGEFILEHANDLE; saveFolder: where announced names are looked up.
  CSaveGameTransfer(CSession* session, CString const& saveFolder);
  ~CSaveGameTransfer() override;

  // Host: sends the file to the machine under the name (replacing an earlier transfer to it).
  bool SendFile(uint32_t machine, CString const& name, CBlob const& file);
  // The file compressed as it is sent; false when it does not compress.
  static bool Pack(CBlob const& file, CBlob& packed);
  // Host: as SendFile with the file compressed already (once for every recipient); checksum:
  // the byte sum of the uncompressed file.
  bool SendPacked(uint32_t machine, CString const& name, int32_t checksum, CBlob const& packed);

  void IncomingFileChunkAck(int machine, float progress, bool done) override;
  void NotifyTransferStarted(CLargefileHandler* handler) override;
  CSession* GetSession() const override { return m_pSession; }

  // The last progress a machine acknowledged (0 before any); whether its transfer is complete.
  float GetProgress(int machine) const;
  bool IsComplete(int machine) const;
  // The machine reported the whole file in hand (the done flag): it has loaded the received
  // game, or had an identical copy. Acknowledged chunks alone never count.
  bool IsReportedDone(int machine) const;
  // A transfer to the machine was started here or acknowledged by it.
  bool HasTransfer(int machine) const;
  // Receiver: the announced file was found in the save folder (same plain name, same sum).
  bool IsLocalCopy() const { return m_bLocalCopy; }
  // Receiver: reports the whole file in hand to every machine.
  void ReportDone();
  // Receiver: forgets the announced transfer once it has been dealt with.
  void DropReceiver();
  // Receiver: a transfer was announced and all its chunks are in (or the file was here).
  bool IsReceived() const;
  // Receiver: the received file, decompressed and checked against the announced byte sum;
  // false while none is complete, or when it does not decompress or its sum differs.
  bool GetReceivedFile(CBlob& file) const;
  CLargefileHandler const* GetReceiver() const { return m_pReceiver; }

  // A name as announced that may be looked up or stored: one file name, no folder in it.
  static bool IsPlainName(CString const& name);
  // The path of a name inside the save folder.
  CString GetPath(CString const& name) const;
  // The whole file at the path; false when it cannot be read.
  static bool ReadFile(CString const& path, CBlob& bytes);

private:
  CLargefileHandler* FindSender(uint32_t machine) const;

  CSession* m_pSession;                          // not owned
  CString m_SaveFolder;
  CList<CLargefileHandler*> m_Senders;           // owned, one per recipient
  CLargefileHandler* m_pReceiver;                // owned; the transfer announced to this machine
  bool m_bLocalCopy;                             // the announced file was in the save folder
  CValueAssociativeArray<int, float> m_Progress; // by machine id
  CList<int> m_Complete;                         // machines whose transfer is complete
  CList<int> m_ReportedDone;                     // machines that sent the done flag
};
