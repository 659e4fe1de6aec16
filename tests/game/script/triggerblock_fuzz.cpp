// Condition blocks come from mods: any bytes read as a condition block give a tree that every
// scope of a small world can ask and describe, without a draw from the synchronised
// generator, and that is destroyed whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sanitizer/lsan_interface.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "game/country/countrydatabase.h"
#include "game/script/eventscope.h"
#include "game/script/trigger.h"

namespace
{
void MakeWorld()
{
  CLogger::SetInstance(nullptr);
  CReferenceObject::TotalInit(0, 0);
  std::string const countries = "ABC = { }\nDEF = { }\n";
  CBlob blob;
  blob.Append(countries.data(), static_cast<unsigned long>(countries.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  CCountryDataBase::AccessInstance()->InitFromFile(&reader);
  CTrigger::AccessKeywords();
}
} // namespace

// The country database and the keyword table live for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  __lsan_disable();
  MakeWorld();
  __lsan_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  CBlob blob;
  blob.Append(reinterpret_cast<const char*>(data), static_cast<unsigned long>(size));
  CAndTrigger condition;
  {
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "fuzz.txt");
    condition.Read(reader);
  }
  int const draws = CSystem::_nRandomCount;
  for (char const* letters : {"---", "ABC", "DEF"})
    for (int province : {0, 1, -5})
    {
      CEventScope scope;
      scope.SetCountry(CCountryDataBase::AccessInstance()->GetTag(letters));
      scope.SetProvince(province);
      bool const holds = condition.Evaluate(scope);
      (void)holds;
      condition.BuildToolTip(scope, false, 0);
      condition.BuildToolTip(scope, true, 1);
    }
  if (CSystem::_nRandomCount != draws)
    std::abort();
  return 0;
}
