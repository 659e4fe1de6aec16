// Saved games reach joining machines from the host, and players share them: any bytes loaded as
// a saved game either load or fail, and leave a game state that writes, and clears again, with
// no object lost or freed twice.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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

// History files of rulers and leaders in a folder of the run's own, the working folder from
// now on: a save whose game-play options make history arrive during play reads them.
void MakeHistoryFiles()
{
  namespace fs = std::filesystem;
  fs::path const folder = fs::temp_directory_path() / ("savegame_fuzz_" + std::to_string(::getpid()));
  fs::create_directories(folder / "history" / "countries");
  fs::create_directories(folder / "history" / "provinces");
  std::ofstream(folder / "history" / "countries" / "ABC - Abc.txt")
      << "government = monarchy\n1400.1.1 = { monarch = { name = \"A I\" DIP = 3 ADM = 3 MIL = 3 } }\n"
         "1455.1.1 = { leader = { name = \"L\" type = general fire = 1 shock = 2 manuever = 3 siege = 0 } }\n"
         "1470.1.1 = { monarch = { name = \"A II\" DIP = 4 ADM = 4 MIL = 4 } }\n";
  std::ofstream(folder / "history" / "countries" / "DEF - Def.txt")
      << "1450.1.1 = { monarch = { name = \"D I\" DIP = 5 ADM = 5 MIL = 5 } }\n1460.1.1 = { }\n";
  std::ofstream(folder / "history" / "provinces" / "3 - C.txt") << "owner = ABC\n1450.1.1 = { owner = DEF }\n";
  fs::current_path(folder);
}

// A world of four countries and eight provinces, made once for the whole run.
void MakeWorld()
{
  MakeHistoryFiles();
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
