#pragma once
// The three commands of a large file transfer (largetransfer.h). The announcement and the
// chunks are asynchronous: they go straight to the receiving machine and run there on arrival.
// The acknowledgement is sequenced and runs on every machine. All three are kept for machines
// that join later.

#include <cstdint>

#include "engine/foundation/blob.h"
#include "engine/foundation/ref.h"
#include "engine/foundation/string.h"
#include "engine/session/command.h"
#include "engine/session/largetransfer.h"

// Announces a transfer: chunk count, handler id, the file's checksum and its name.
class CStartFileTransfer : public CCommand
{
public:
  CStartFileTransfer();
  // To the recipient machine of the handler's session.
  CStartFileTransfer(int count, CLargefileHandler* handler, int recipient, CString const& name, int32_t checksum);
  CStartFileTransfer(CStartFileTransfer const& other);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Gives the handler of the id (made first when this machine has none) the file's name and
  // checksum, and starts accepting.
  void Execute() override;
  int GetSpecificTokenType() override;
  bool MustSynch() override { return true; }
  CCommand* Clone(CString sessionName) override;
  // A count from 0 to the bound, a handler id and a safe file name.
  bool IsValid() override;
  // Files are sent by the host only.
  bool IsAllowedFrom(uint32_t machineId) override;

  int32_t GetChunkCount() const { return m_nChunkCount; }
  CString const& GetName() const { return m_Name; }
  CID const& GetHandlerID() const { return m_Handler.GetID(); }

private:
  int32_t m_nChunkCount;
  CRef<CLargefileHandler> m_Handler;
  int32_t m_nChecksum;
  CString m_Name;
};

// One chunk of a transfer.
class CSendChunk : public CCommand
{
public:
  CSendChunk();
  CSendChunk(CBlob const& chunk, CLargefileHandler* handler);
  CSendChunk(CSendChunk const& other);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Hands the chunk to the handler of the id, when this machine has one.
  void Execute() override;
  int GetSpecificTokenType() override;
  bool MustSynch() override { return true; }
  CCommand* Clone(CString sessionName) override;
  // Not empty and no larger than a chunk.
  bool IsValid() override;
  bool IsAllowedFrom(uint32_t machineId) override;

  CBlob const& GetData() const { return m_Data; }

private:
  CBlob m_Data;
  CRef<CLargefileHandler> m_Handler;
};

// A machine accepted a chunk (or, done, the whole file).
class CChunkReceived : public CCommand
{
public:
  CChunkReceived();
  CChunkReceived(int machine, float progress, bool done);
  CChunkReceived(CChunkReceived const& other);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Tells the interface registered under LARGEFILEHANDLE.
  void Execute() override;
  int GetSpecificTokenType() override;
  bool MustSynch() override { return true; }
  CCommand* Clone(CString sessionName) override;
  bool IsValid() override;
  // A machine acknowledges only its own chunks.
  bool IsAllowedFrom(uint32_t machineId) override;

  int32_t GetMachine() const { return m_nMachine; }
  float GetProgress() const { return m_fProgress; }
  bool IsDone() const { return m_bDone; }

private:
  int32_t m_nMachine;
  float m_fProgress;
  bool m_bDone;
};

// Files the prototypes of the three commands (start-up's registration of every command).
void AddTransferPrototypes();
