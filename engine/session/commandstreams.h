#pragma once
// The writer and the reader of command blobs, kept on each thread from one command to the
// next: every order of a day is written to bytes and read back, and a new memory file, lexer
// and reader (or writer and buffer) for each costs about as much as the reading itself. A
// kept one is started over on each new blob, so it writes and reads exactly what a new one
// would. A command written or read while another one is (a member that is itself a command)
// gets new ones.

#include "engine/foundation/associativearray.h"
#include "engine/foundation/string.h"

class CBlob;
class CCommand;

namespace CommandStreams
{
// The command's statement (its keyword and block) appended to the blob in the binary form.
// Throws what the writer throws.
void Write(CCommand& command, CBlob& blob);
// One command statement read from the blob's bytes with a reader of this context and session
// name (CCommandFactory::ReadCommand). Throws what the reader throws.
CCommand* Read(CBlob& bytes, CValueAssociativeArray<CString, void const*> const& context, CString const& sessionName);
} // namespace CommandStreams
