// Saved games reach joining machines from the host: any bytes read as a country block leave a
// record whose lists hold no unresolved or foreign objects, and which writes and clears again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include <sanitizer/lsan_interface.h>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/leader.h"
#include "game/country/loan.h"
#include "game/country/monarch.h"

namespace
{
CCountry* Registry()
{
  static CCountry* s_pCountry = [] {
    CLogger::SetInstance(nullptr);
    CReferenceObject::TotalInit(0, 0);
    std::string const countries = "ABC = { }\nDEF = { }\n";
    CBlob blob;
    blob.Append(countries.data(), static_cast<unsigned long>(countries.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    CCountryDataBase::AccessInstance()->InitFromFile(&reader);
    return CCountryDataBase::AccessInstance()->GetTag("ABC").GetCountry();
  }();
  return s_pCountry;
}
} // namespace

// The country and its database are made before the first input: they live for the whole run, and
// the leak check must not count them (they are never released).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  __lsan_disable();
  Registry();
  __lsan_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  CCountry* country = Registry();
  country->Clear();
  CBlob blob;
  blob.Append(reinterpret_cast<const char*>(data), static_cast<unsigned long>(size));
  {
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    reader.Read(*country);
  }
  CCountryDataBase::AccessInstance()->ResolveSavedReferences();
  if (!country->GetCurrentMonarch()->IsValid() && country->GetCurrentMonarch() != CNullMonarch::GetNullMonarch())
    std::abort();
  for (CLeader* leader : country->GetActiveLeaders())
    if (leader == nullptr)
      std::abort();
  for (CLoan* loan : country->GetLoans())
    if (loan->GetLender().GetIndex() < 0 || loan->GetLender().GetIndex() >= CCountryDataBase::AccessInstance()->GetNumberOfCountries())
      std::abort();
  if (country->GetCapital() != 0 || country->GetLoanSizeFactor() < 1 || country->GetLoanSizeFactor() > 100)
    std::abort();
  CBlob out;
  {
    CWriter writer(new CMemoryFile(&out, true, FILE_TYPE_TEXT));
    country->WriteMembers(writer);
  }
  country->Clear();
  return 0;
}
