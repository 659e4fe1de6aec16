#pragma once
// Lobby messages as they travel: a command's bytes in the binary encoding, and bytes read back
// as a command of the factory in a named session.

#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/writer.h"
#include "engine/session/command.h"
#include "engine/session/server.h"

inline std::string Bytes(CCommand& command)
{
  CBlob blob;
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_BINARY));
    writer.Write(command.GetSpecificTokenType(), command);
  }
  return std::string(blob.GetData(), blob.GetSize());
}

// The bytes read back as a command of the factory, in the named session.
template <class T>
inline std::unique_ptr<T> ReadBack(std::string const& bytes, char const* session = "S")
{
  CBlob blob;
  blob.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
  CValueAssociativeArray<CString, void const*> context;
  std::unique_ptr<CCommand> command(CServer::ReadCommand(blob, context, CString(session)));
  T* typed = dynamic_cast<T*>(command.get());
  if (typed != nullptr)
    command.release();
  return std::unique_ptr<T>(typed);
}

inline bool HoldsKey(std::string const& bytes, int keyword)
{
  std::string const key = {static_cast<char>(keyword & 0xFF), static_cast<char>(keyword >> 8), 0x01, 0x00};
  return bytes.find(key) != std::string::npos;
}

