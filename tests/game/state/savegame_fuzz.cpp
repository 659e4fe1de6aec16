// Saved games reach joining machines from the host, and players share them: any bytes loaded as
// a saved game either load or fail, and leave a game state that writes, and clears again, with
// no object lost or freed twice.
#include <cstddef>
#include <cstdint>
#include <string>

#include <sanitizer/lsan_interface.h>

#include "engine/foundation/array.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/textlexer.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"
#include "game/state/savegame.h"

namespace
{
constexpr int PROVINCES = 8;

// A world of four countries and eight provinces, made once for the whole run.
void MakeWorld()
{
  CLogger::SetInstance(nullptr);
  CReferenceObject::TotalInit(0, 0);
  std::string const countries = "ABC = { }\nDEF = { }\nGHI = { }\nREB = { }\n";
  CBlob blob;
  blob.Append(countries.data(), static_cast<unsigned long>(countries.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  CCountryDataBase::AccessInstance()->InitFromFile(&reader);
  static CArray<CProvince*> s_Provinces;
  for (int id = 0; id < PROVINCES; ++id)
    s_Provinces.Add(new CProvince(id));
  CHistoryDataBase::AccessInstance();
  CCurrentGameState::AccessInstance().Initialise(s_Provinces);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  __lsan_disable();
  MakeWorld();
  __lsan_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CBlob blob;
  blob.Append(reinterpret_cast<const char*>(data), static_cast<unsigned long>(size));
  {
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    state.Load(reader);
  }
  CBlob out;
  CSaveGame::WriteToBlob(state, out);
  state.Clear();
  CHistoryDataBase::AccessInstance()->DestroyDatabase();
  return 0;
}
