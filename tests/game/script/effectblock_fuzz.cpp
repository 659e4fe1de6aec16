// Effect blocks come from mods: any bytes read as an effect block give a tree that runs and
// describes itself in every scope of a small world, the descriptions without a draw from the
// synchronised generator, and that is destroyed whole. Every nested "any_" block multiplies the work by the
// number of candidates, so blocks with more than a few are read and described but not run.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sanitizer/lsan_interface.h>

#include "engine/foundation/array.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/rules/advisortype.h"
#include "game/script/effect.h"
#include "game/script/eventscope.h"
#include "game/state/gamestate.h"

namespace
{
constexpr int MAX_ANY_BLOCKS = 8;

int CountAnyBlocks(const uint8_t* data, size_t size)
{
  int count = 0;
  for (size_t i = 0; i + 4 <= size; ++i)
    if (std::tolower(data[i]) == 'a' && std::tolower(data[i + 1]) == 'n' && std::tolower(data[i + 2]) == 'y' &&
        data[i + 3] == '_')
      ++count;
  return count;
}

void MakeWorld()
{
  CLogger::SetInstance(nullptr);
  CReferenceObject::TotalInit(0, 0);
  std::string const countries = "ABC = { }\nDEF = { }\n";
  CBlob blob;
  blob.Append(countries.data(), static_cast<unsigned long>(countries.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  CCountryDataBase::AccessInstance()->InitFromFile(&reader);
  static CArray<CProvince*> provinces;
  for (int id = 0; id < 4; ++id)
    provinces.Add(new CProvince(id));
  CCurrentGameState::AccessInstance().Initialise(provinces);
  CCountryTag const abc = CCountryDataBase::AccessInstance()->GetTag("ABC");
  provinces[1]->SetOwner(abc, CQRVDate(), false);
  provinces[2]->SetOwner(abc, CQRVDate(), false);
  provinces[3]->SetOwner(CCountryDataBase::AccessInstance()->GetTag("DEF"), CQRVDate(), false);
  CEffect::AccessKeywords();
}
} // namespace

// The world and the keyword tables live for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  __lsan_disable();
  MakeWorld();
  // The null advisor type registers its keyword once, on first use: make it here with the world
  // rather than inside the first input that names an advisor.
  CNullAdvisorType::GetNullAdvisorType();
  __lsan_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  CBlob blob;
  blob.Append(reinterpret_cast<const char*>(data), static_cast<unsigned long>(size));
  CEffect effect;
  {
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "fuzz.txt");
    effect.Read(reader);
  }
  bool const run = CountAnyBlocks(data, size) <= MAX_ANY_BLOCKS;
  for (char const* letters : {"---", "ABC", "DEF"})
    for (int province : {0, 1, 3, -5, 99})
    {
      CEventScope scope;
      scope.SetCountry(CCountryDataBase::AccessInstance()->GetTag(letters));
      scope.SetProvince(province);
      // A description never draws; an execution may, where a model operation does (a new
      // leader's abilities, a new ruler).
      int const draws = CSystem::_nRandomCount;
      effect.GetCompleteDesc(scope);
      if (CSystem::_nRandomCount != draws)
        std::abort();
      scope.ResetRandom();
      if (run)
        effect.Execute(scope);
    }
  return 0;
}
