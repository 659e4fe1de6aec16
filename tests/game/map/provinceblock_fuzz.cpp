// Saved games reach joining machines from the host: any bytes read as a province block leave a
// province whose values are in their ranges, whose lists hold only known entries, and which
// writes and clears again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sanitizer/lsan_interface.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/modifier.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/technology.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/tradegoods.h"

namespace
{
template <class F>
void ReadText(char const* text, F read)
{
  std::string const bytes = text;
  CBlob blob;
  blob.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  read(&reader);
}

CProvince* World()
{
  static CProvince* s_pProvince = [] {
    CLogger::SetInstance(nullptr);
    CModifier::InitDefinitions();
    ReadText("groups = { western = 1 eastern = 0.8 }", [](CReader* r) { CTechnologyDataBase::AccessInstance()->InitFromFile(r); });
    ReadText("plague = { local_revolt_risk = 5 }", [](CReader* r) { CStaticModifierDataBase::AccessInstance()->InitFromFile(r); });
    ReadText("nordic = { swedish danish }", [](CReader* r) { CCultureDataBase::AccessInstance()->InitFromFile(r); });
    ReadText("christian = { catholic = { } protestant = { } }", [](CReader* r) { CReligionDataBase::AccessInstance()->InitFromFile(r); });
    ReadText("fort = { fort_level = 2 } mill = { onmap = yes }", [](CReader* r) { CBuildingDataBase::AccessInstance()->InitFromFile(r); });
    ReadText("grain = { base_price = 5 }", [](CReader* r) { CTradeGoodsDataBase::AccessInstance()->InitFromFile(r); });
    ReadText("AAA = { }\nBBB = { }\nREB = { }\n", [](CReader* r) { CCountryDataBase::AccessInstance()->InitFromFile(r); });
    return new CProvince(1);
  }();
  return s_pProvince;
}

bool Known(CCountryTag const& tag)
{
  return tag.GetIndex() >= 0 && tag.GetIndex() < CCountryDataBase::AccessInstance()->GetNumberOfCountries();
}
} // namespace

// The rule databases and the province are made before the first input: they live for the
// whole run, and the leak check must not count them.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  __lsan_disable();
  World();
  __lsan_enable();
  // At the end of the run the technology database goes first, while the null group and the
  // keyword table it touches on the way out still exist.
  std::atexit([] { CTechnologyDataBase::UninitialiseInstance(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  CProvince* province = World();
  province->Clear();
  CBlob blob;
  blob.Append(reinterpret_cast<const char*>(data), static_cast<unsigned long>(size));
  {
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    province->Read(reader);
  }
  CFixedPoint const zero(0);
  if (province->GetWinterLevel() < 0 || province->GetWinterLevel() > CProvince::MAX_WINTER_LEVEL)
    std::abort();
  if (province->GetCitySize() < zero || province->GetCitySize() > CFixedPoint(CProvince::MAX_CITY_SIZE) ||
      province->GetBaseTax() < zero || province->GetManpower() < zero || province->GetGarrison() < zero ||
      province->GetBaseRevoltRisk() < zero || province->GetNativeSize() < zero ||
      province->GetNativeFerocity() < 0 || province->GetNativeHostileness() < 0)
    std::abort();
  if (!Known(province->GetOwner()) || !Known(province->GetController()) || !province->GetOwner().IsReal())
    std::abort();
  for (CCountryTag const& core : province->GetCores())
    if (!core.IsCountry() || !Known(core))
      std::abort();
  for (CTimedModifier* modifier : province->GetTemporaryModifiers())
    if (modifier == nullptr || modifier->GetModifier() == nullptr)
      std::abort();
  province->CalculateModifier();
  CBlob out;
  {
    CWriter writer(new CMemoryFile(&out, true, FILE_TYPE_TEXT));
    province->WriteMembers(writer);
  }
  province->Clear();
  return 0;
}
