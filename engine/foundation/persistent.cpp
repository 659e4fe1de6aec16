#include "engine/foundation/persistent.h"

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
