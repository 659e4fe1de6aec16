#include "game/state/savegame.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/foundation/file.h"
#include "engine/foundation/system.h"
#include "engine/foundation/writer.h"
#include "engine/frame/directorysettings.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "platform/win32/path.h"

namespace
{
void LogFailure(char const* step, std::string const& path)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << "Failed to save game: " << step << " " << path << ": " << std::strerror(errno)
                                     << std::endl;
}

// Writes every byte; false on the first short or failed write.
bool WriteAll(int descriptor, char const* data, size_t size)
{
  while (size > 0)
  {
    ssize_t const written = ::write(descriptor, data, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}
} // namespace

CString CSaveGame::GetSaveFolder()
{
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  if (directories != nullptr && !directories->GetModName().IsEmpty())
    return CString("mod\\") + directories->GetModName() + "\\save games";
  return CString("save games");
}

bool CSaveGame::IsConfinedName(CString const& name)
{
  std::string const text = name.GetStdString();
  if (text.empty() || text == "." || text == ".." || text.size() > 200)
    return false;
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
  bool const has = file.size() > extension.size() &&
                   file.compare(file.size() - extension.size(), extension.size(), extension) == 0;
  return has ? name : name + EXTENSION;
}

void CSaveGame::WriteToBlob(CGameState& state, CBlob& blob)
{
  CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
  writer.WriteTopLevelList(state);
}

bool CSaveGame::WriteFileSafely(CString const& path, CBlob const& blob)
{
  CSystem::AccessInstance()->CreatePath(path);
  std::string const target = Halvik::ResolvePath(path.GetCharPtr());
  std::string const temporary = target + ".tmp";
  int const descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0)
  {
    LogFailure("cannot create", temporary);
    return false;
  }
  bool const written = WriteAll(descriptor, blob.GetData(), blob.GetSize());
  if (!written)
    LogFailure("cannot write", temporary);
  bool const flushed = written && ::fsync(descriptor) == 0;
  if (written && !flushed)
    LogFailure("cannot flush", temporary);
  bool const closed = ::close(descriptor) == 0;
  if (flushed && !closed)
    LogFailure("cannot close", temporary);
  if (!written || !flushed || !closed)
  {
    ::unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0)
  {
    LogFailure("cannot replace", target);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool CSaveGame::Save(CGameState& state, CString const& path)
{
  CBlob blob;
  WriteToBlob(state, blob);
  return WriteFileSafely(path, blob);
}
