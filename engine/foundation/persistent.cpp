#include "engine/foundation/persistent.h"

#include <cstring>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

void CPersistent::Write(CWriter& writer)
{
  writer.WriteStartList();
  WriteMembers(writer);
  writer.WriteEndList();
}

void CPersistent::WriteMembers(CWriter&)
{
}

namespace
{
// "A " or "An " before the name of what a log line is about.
char const* Article(char const* what)
{
  return what != nullptr && std::strchr("aeiouAEIOU", what[0]) != nullptr && what[0] != 0 ? "An " : "A ";
}
// Apart from Read, whose common path then needs no stack frame of its own. Every object that
// holds a failed one fails too: each error is logged once, by the innermost object that saw it,
// so that refusing a damaged file costs no more than reading it.
[[gnu::cold, gnu::noinline]] void LogReadErrors(CReader& reader)
{
  CString const errors = reader.TakeUnreportedErrors();
  if (errors.IsEmpty())
    return;
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
      << "Error: \"" << errors << "\" in file: \"" << reader.GetFileName() << "\"." << std::endl;
}
} // namespace

void CPersistent::Read(CReader& reader)
{
  reader.ReadMembers(*this);
  if (reader.IsOk()) [[likely]]
    InitPostRead();
  else
    LogReadErrors(reader);
}

void CPersistent::ReadMember(CReader& reader, int)
{
  reader.ReportUnexpected();
}

void CPersistent::InitPostRead()
{
}

bool ReadWholeBlock(CReader& reader, CPersistent& object, char const* what)
{
  int const line = reader.GetLineNumber();
  bool whole = false;
  // A block value, or nothing read yet: the input itself is the block.
  bool const block = reader.GetValue().Match(TOKEN_OPEN_BRACE) ||
                     (reader.GetValue().Match(TOKEN_NONE) && reader.GetLast()->Match(TOKEN_NONE));
  if (block)
  {
    int const errors = reader.GetErrorCount();
    reader.Read(object);
    whole = reader.GetErrorCount() == errors;
  }
  else
  {
    // A scalar in place of the block would make the object read the statements around it.
    reader.ReportMalformed();
    reader.SkipToken();
  }
  if (!whole)
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << Article(what) << what << " that could not be read whole is dropped, in " << reader.GetFileName() << " # " << line
        << std::endl;
  return whole;
}

CPersistent* CFactory::Create(CReader& reader, int)
{
  reader.ReportUnexpected();
  return nullptr;
}

CPersistent* CFactory::Create(CReader& reader, int, CValueAssociativeArray<CString, void*> const&)
{
  reader.ReportUnexpected();
  return nullptr;
}
