#pragma once
// Helpers for the script-format tests: lexers and readers over text or bytes held in memory,
// writers into a blob, and a small persistent class that records what it was given.

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

// Owns the blob a lexer reads, so the blob outlives the memory file over it.
struct SScriptInput
{
  explicit SScriptInput(std::string const& bytes)
  {
    blob.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
  }
  CTextLexer* Text() { return new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)); }
  CBinLexer* Binary() { return new CBinLexer(new CMemoryFile(&blob, false, FILE_TYPE_BINARY)); }
  std::unique_ptr<CReader> TextReader() { return std::make_unique<CReader>(Text(), "UNNAMED_SESSION"); }
  std::unique_ptr<CReader> BinaryReader() { return std::make_unique<CReader>(Binary(), "UNNAMED_SESSION"); }

  CBlob blob;
};

inline std::string Bytes(CBlob const& blob)
{
  return std::string(blob.GetData(), blob.GetSize());
}

inline std::string Bytes(std::vector<int> const& values)
{
  std::string out;
  for (int v : values)
    out.push_back(static_cast<char>(v));
  return out;
}

// Writes with a writer over a memory blob and answers the bytes written.
template <class F>
std::string WriteWith(bool binary, F body, int level = 0)
{
  CBlob blob;
  {
    CWriter writer(new CMemoryFile(&blob, true, binary ? FILE_TYPE_BINARY : FILE_TYPE_TEXT));
    writer.SetLevel(level);
    body(writer);
  }
  return Bytes(blob);
}
