/*
 * Turns a game state into save text on disc and brings it back. Writing has two routes to the same
 * top-level list: WriteToBlob gathers it in memory, for WriteFileSafely to store, while Save
 * streams it into a replacing file. Both loads go through GuardedLoad, which turns exceptions into
 * false. A load clears the one current game state before it reads, so false does not mean that the
 * previous game is still there.
 */
#include "game/state/savegame.h"

#include <exception>
#include <string>

#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/replacefile.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "engine/frame/directorysettings.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"

CString CSaveGame::GetSaveFolder()
{
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  // No trailing separator in either result: GetSavePath and ListNames add their own.
  if (directories != nullptr && !directories->GetModName().IsEmpty())
    return CString("mod\\") + directories->GetModName() + "\\save games";
  return CString("save games");
}

bool CSaveGame::IsConfinedName(CString const& name)
{
  std::string const text = name.GetStdString();
  // The limit counts bytes before the extension is added, so a 200-byte name can become a file
  // name of 204.
  if (text.empty() || text == "." || text == ".." || text.size() > 200)
    return false;
  // Unsigned, because a byte above 127 could be negative as a plain char and would then fail the
  // test against 32.
  for (unsigned char c : text)
    if (c < 32 || c == '/' || c == '\\' || c == ':')
      return false;
  return true;
}

CString CSaveGame::GetSavePath(CString const& name)
{
  if (!IsConfinedName(name))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Save name refused, it leaves the save folder: " << name << std::endl;
    return CString();
  }
  return GetSaveFolder() + "\\" + WithExtension(name);
}

CString CSaveGame::WithExtension(CString const& name)
{
  // The extension counts only after a first character: ".qrv" alone is a name without one.
  std::string const file = name.GetStdString();
  std::string const extension = EXTENSION;
  // The length test comes first: for a name such as "ab" the subtraction 2 - 4 would wrap around.
  bool const has = file.size() > extension.size() &&
                   file.compare(file.size() - extension.size(), extension.size(), extension) == 0;
  return has ? name : name + EXTENSION;
}

void CSaveGame::WriteToBlob(CGameState& state, CBlob& blob)
{
  CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
  writer.WriteTopLevelList(state);
}

namespace
{
bool Saved(bool ok, std::string const& failure)
{
  if (!ok)
    Log(__FILE__, __LINE__, LOG_ERROR) << "Failed to save game: " << failure << std::endl;
  return ok;
}
} // namespace

bool CSaveGame::WriteFileSafely(CString const& path, CBlob const& blob)
{
  CSystem::AccessInstance()->CreatePath(path);
  std::string failure;
  bool const ok = WriteFileReplacing(path, blob.GetData(), blob.GetSize(), failure);
  return Saved(ok, failure);
}

bool CSaveGame::Save(CGameState& state, CString const& path)
{
  CSystem::AccessInstance()->CreatePath(path);
  // The text goes to the temporary file as the writer gathers it: a long game's save is never
  // held whole in memory.
  CReplacingFile* file = new CReplacingFile(path, FILE_TYPE_TEXT);
  CWriter writer(file);
  // A file that did not open gets no text but still goes to Commit, which supplies the reason for
  // the log line.
  if (file->IsValid())
    writer.WriteTopLevelList(state);
  std::string failure;
  bool const ok = file->Commit(failure);
  return Saved(ok, failure);
}

CList<CString> CSaveGame::ListNames()
{
  CSystem* system = CSystem::AccessInstance();
  return system != nullptr ? system->GetFileNames(GetSaveFolder() + "\\", CString("qrv")) : CList<CString>();
}

namespace
{
// The generator may draw while a save is read; forbidden again however the read ends.
class CDrawsAllowed
{
public:
  CDrawsAllowed() { CRandom::SetForBidden(false); }
  // Sets the ban outright instead of restoring an earlier state, so an inner guard would end the
  // permission of an outer one.
  ~CDrawsAllowed() { CRandom::SetForBidden(true); }
  CDrawsAllowed(CDrawsAllowed const&) = delete;
  CDrawsAllowed& operator=(CDrawsAllowed const&) = delete;
};

template <class Read>
bool GuardedLoad(Read&& read)
{
  CDrawsAllowed const draws;
  try
  {
    return read();
  }
  catch (CException& error)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Error loading savegame: " << error.GetDescription() << std::endl;
  }
  catch (std::exception& error)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Error loading savegame: " << error.what() << std::endl;
  }
  catch (...)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Error loading savegame: unknown failure" << std::endl;
  }
  // Reached only from the handlers; a read that returns false without throwing has already left
  // above.
  return false;
}
} // namespace

bool CSaveGame::LoadFile(CString const& path)
{
  return GuardedLoad([&path] {
    CSystem::AccessInstance()->SetReadWrite(path);
    return CCurrentGameState::AccessInstance().Load(path);
  });
}

bool CSaveGame::LoadBytes(CBlob const& bytes)
{
  return GuardedLoad([&bytes] {
    // Declared before the reader, so it outlives the memory file that points at it. The caller's
    // bytes stay as they came: JoinedSaveStep stores them after the load.
    CBlob copy(bytes);
    CReader reader(new CTextLexer(new CMemoryFile(&copy, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    return CCurrentGameState::AccessInstance().Load(reader);
  });
}
