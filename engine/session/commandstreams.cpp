#include "engine/session/commandstreams.h"

#include <memory>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/command.h"
#include "engine/session/commandfactory.h"

namespace
{
struct SWriteStream
{
  std::unique_ptr<CWriter> writer;
  CMemoryFile* file = nullptr;  // the writer's
  bool busy = false;
};

struct SReadStream
{
  std::unique_ptr<CReader> reader;
  CBinLexer* lexer = nullptr;   // the reader's
  CMemoryFile* file = nullptr;  // the lexer's
  bool busy = false;
};

thread_local SWriteStream t_Write;
thread_local SReadStream t_Read;

// Marks a kept stream in use for as long as it lives.
template <class S>
class CInUse
{
public:
  explicit CInUse(S& stream) : m_Stream(stream) { m_Stream.busy = true; }
  ~CInUse() { m_Stream.busy = false; }
  CInUse(CInUse const&) = delete;
  CInUse& operator=(CInUse const&) = delete;

protected:
  S& m_Stream;
};

// The same for the writer, which is dropped unless the write came back to the level it began
// at: a write that threw or left a list open would leave its state to the next command. A
// dropped writer hands what it holds to the blob, as a new one does when it goes.
class CWriterInUse : public CInUse<SWriteStream>
{
public:
  using CInUse::CInUse;
  ~CWriterInUse()
  {
    if (!m_bCompleted || m_Stream.writer->GetLevel() != 0)
    {
      m_Stream.writer.reset();
      m_Stream.file = nullptr;
    }
  }
  void Completed() { m_bCompleted = true; }

private:
  bool m_bCompleted = false;
};
} // namespace

void CommandStreams::Write(CCommand& command, CBlob& blob)
{
  SWriteStream& stream = t_Write;
  if (stream.busy)
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_BINARY));
    writer.Write(command.GetSpecificTokenType(), command);
    return;
  }
  if (stream.writer == nullptr)
  {
    stream.file = new CMemoryFile(&blob, true, FILE_TYPE_BINARY);
    stream.writer = std::make_unique<CWriter>(stream.file);
  }
  else
    stream.file->Reopen(&blob);
  CWriterInUse inUse(stream);
  stream.writer->Write(command.GetSpecificTokenType(), command);
  inUse.Completed();
}

CCommand* CommandStreams::Read(CBlob& bytes, CValueAssociativeArray<CString, void const*> const& context,
                               CString const& sessionName)
{
  SReadStream& stream = t_Read;
  if (stream.busy)
  {
    CReader reader(new CBinLexer(new CMemoryFile(&bytes, false, FILE_TYPE_BINARY)), context, sessionName);
    return CCommandFactory::ReadCommand(reader);
  }
  if (stream.reader == nullptr)
  {
    stream.file = new CMemoryFile(&bytes, false, FILE_TYPE_BINARY);
    stream.lexer = new CBinLexer(stream.file);
    stream.reader = std::make_unique<CReader>(stream.lexer, context, sessionName);
  }
  else
  {
    stream.file->Reopen(&bytes);
    stream.lexer->Restart();
    stream.reader->Restart(context, sessionName);
  }
  CInUse<SReadStream> inUse(stream);
  return CCommandFactory::ReadCommand(*stream.reader);
}
