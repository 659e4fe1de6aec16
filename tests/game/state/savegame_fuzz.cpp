// Saved games reach joining machines from the host, and players share them: any bytes loaded as
// a saved game either load or fail, and leave a game state that writes, and clears again, with
// no object lost or freed twice. The world is the sample data's, with its unit types, rules and
// map, so that armies, navies, combats, wars, loans and requests are read for real.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include <sanitizer/lsan_interface.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"
#include "game/state/savegame.h"
#include "tools/headless/headlessgame.h"

namespace
{
// The sample world, started once for the whole run; every input replaces its game. Never
// freed: the run ends by exit(), and the engine's statics go first in no order it controls.
CHeadlessGame* s_pGame = nullptr;

void MakeWorld()
{
  SHeadlessOptions options;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  s_pGame = new CHeadlessGame(options);
  if (!s_pGame->Start())
    __builtin_trap();
  // A save whose game-play options make history arrive during play reads the data's history.
  std::filesystem::current_path(options.dataFolder);
  s_pGame->DropJournal();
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
