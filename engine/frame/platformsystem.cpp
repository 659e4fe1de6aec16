/*
 * Implements the system's factories, file operations and folder listings. The listings share one
 * path: a filter chooses entries by name and kind, ListFolder sorts the survivors by a lower-case
 * key, and the original spelling is returned. InsertSorted applies the same order to a single
 * name, so the two must be changed together. File operations report little: apart from the
 * existence test, their results are dropped.
 */
#include "engine/frame/platformsystem.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/criticalsection.h"
#include "engine/frame/clock.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/music.h"
#include "engine/frame/sound.h"
#include "platform/win32/files.h"
#include "platform/win32/path.h"
#include "platform/win32/window.h"

namespace {

// Turns each "\" into "/", so "data\maps" becomes "data/maps"; the path given is left unchanged.
std::string Slashed(CString const& path)
{
  std::string text = path.GetStdString();
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

std::string Lowered(CString const& text)
{
  std::string lowered = text.GetStdString();
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can have.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

bool EndsWith(std::string const& name, std::string const& suffix)
{
  // The size test comes first because the subtraction is unsigned and would wrap for a name
  // shorter than the suffix. For "a.txt" and "txt" the comparison starts at 5 - 3 = 2. An empty
  // suffix matches every name.
  return name.size() >= suffix.size() &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

enum class EEntryKind
{
  Folder,
  Other,
};

// The kind of a folder entry. A file system that does not report types is asked with stat,
// so that its folders are still told from its files.
EEntryKind KindOf(dirent const& entry, std::string const& folder)
{
  if (entry.d_type == DT_DIR) return EEntryKind::Folder;
  if (entry.d_type != DT_UNKNOWN) return EEntryKind::Other;
  struct stat info;
  // The two parts are joined without a separator, so the folder must already end in one.
  const std::string path = folder + entry.d_name;
  // lstat does not follow links, so a link to a folder counts as Other, just as it does when the
  // file system reports the type itself.
  if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return EEntryKind::Folder;
  return EEntryKind::Other;
}

// Reads the folder's entries and keeps those the filter accepts, in the order InsertSorted
// gives them one by one (lower-case byte order, an equal name before those read earlier), but
// sorted at once: a folder of thousands of files is no longer a quadratic insertion.
template <class Filter>
CList<CString> ListFolder(CString const& folder, Filter keep)
{
  CList<CString> result;
  const std::string opened = folder.GetStdString() + "/";
  DIR* directory = Windows::opendir_fixed(opened.c_str());
  // A folder that cannot be opened gives an empty list, the same answer as a folder with no
  // matches.
  if (!directory) return result;
  const std::string resolved = Halvik::ResolvePath(opened.c_str());
  std::vector<std::pair<std::string, std::string>> kept;  // lowered, name; in reading order
  while (dirent* entry = ::readdir(directory))
  {
    std::string name = entry->d_name;
    // The lowered copy is complete before the name is moved from, since std::move is only a cast
    // and the move happens inside emplace_back.
    if (keep(name, KindOf(*entry, resolved))) kept.emplace_back(Lowered(CString(name)), std::move(name));
  }
  ::closedir(directory);
  // Reversing first makes the stable sort put later-read equal names in front. Reading "A.txt",
  // "b.txt", "a.txt" gives "a.txt", "A.txt", "b.txt".
  std::reverse(kept.begin(), kept.end());
  std::stable_sort(kept.begin(), kept.end(),
                   [](auto const& a, auto const& b) { return a.first < b.first; });
  for (auto const& [lowered, name] : kept) result.Append(CString(name));
  return result;
}

}  // namespace

CMSWIN_DX_System::CMSWIN_DX_System() : m_pMutex(nullptr)
{
  CWinCriticalSection::CreateRegistries();
  m_pMutex = CMSWIN_DX_System::CreateMutexA("KELDANE_SYSTEM_MUTEX");
}

CMSWIN_DX_System::~CMSWIN_DX_System()
{
  // Undoes the constructor in reverse order, so the mutex does not outlive the registries.
  delete m_pMutex;
  m_pMutex = nullptr;
  CWinCriticalSection::DeleteRegistries();
}

CClock* CMSWIN_DX_System::CreateClock()
{
  return new CHighPreformanceWinClock;
}

CKeyBoard* CMSWIN_DX_System::CreateKeyBoard()
{
  // The keyboard gets whichever window is in front at this moment, so the time of the call
  // matters.
  return new CWindowsKeyBoard(Windows::GetForegroundWindow());
}

CMouse* CMSWIN_DX_System::CreateMouse(Windows::HWND window, bool fullScreen)
{
  return new CWindowsMouse(window, fullScreen, 0, 0, 0, 0);
}

CSound* CMSWIN_DX_System::CreateSound()
{
  return CSound::CreatePlatformSound();
}

CMusic* CMSWIN_DX_System::CreateMusic()
{
  // May be made before the sound, since the player holds no channel and looks for one only when
  // used.
  return new CSimpleMusic;
}

void CMSWIN_DX_System::DeleteFileA(CString const& path)
{
  (void)Windows::DeleteFileA(Slashed(path).c_str());
}

bool CMSWIN_DX_System::FileExists(CString const& path)
{
  // Existing here means that the file can be opened for reading.
  std::FILE* file = Windows::fopen_fixed(path.GetCharPtr(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

void CMSWIN_DX_System::SetReadWrite(CString const& path)
{
  (void)Windows::SetFileAttributesA(Slashed(path).c_str(), 128);
}

void CMSWIN_DX_System::CreatePath(CString const& path)
{
  // Each round creates the prefix from the start of the text to the next separator, parents first.
  // "data\save\game.txt" creates "data", then "data/save", and stops because "game.txt" has no
  // separator after it.
  const std::string text = path.GetStdString();
  std::string::size_type consumed = 0;
  while (consumed <= text.size())
  {
    // The first "/" of the remainder, else its first "\".
    std::string::size_type separator = text.find('/', consumed);
    if (separator == std::string::npos) separator = text.find('\\', consumed);
    if (separator == std::string::npos) return;
    // A separator at the start, or two in a row, leave an empty component: nothing to make.
    if (separator > consumed && separator <= static_cast<std::string::size_type>(MAX_PATH_LENGTH))
      (void)Windows::CreateDirectoryA(Slashed(CString(text.substr(0, separator))).c_str(), nullptr);
    consumed = separator + 1;
  }
}

int CMSWIN_DX_System::CreateThread()
{
  std::fprintf(stderr, "Thread creation unimplemented in QRV port!\n");
  return 0;
}

TMutex* CMSWIN_DX_System::CreateMutexA(CString name)
{
  return new CWinCriticalSection(name);
}

CList<CString> CMSWIN_DX_System::GetSubFolderNames(CString const& folder) const
{
  return ListFolder(folder, [](std::string const& name, EEntryKind kind) {
    // Folders list themselves and their parent as "." and ".."; without this test a caller that
    // descends into the results would not end.
    return kind == EEntryKind::Folder && name != "." && name != "..";
  });
}

CList<CString> CMSWIN_DX_System::GetFileNames(CString const& folder, CString suffix) const
{
  const std::string wanted = suffix.GetStdString();
  return ListFolder(folder, [&wanted](std::string const& name, EEntryKind kind) {
    // Whatever is not a folder counts as a file here, links included.
    return kind != EEntryKind::Folder && EndsWith(name, wanted);
  });
}

CList<CString> CMSWIN_DX_System::GetFileNamesExcept(CString const& folder,
                                                    CList<CString> const& except,
                                                    CString suffix) const
{
  const std::string wanted = suffix.GetStdString();
  return ListFolder(folder, [&wanted, &except](std::string const& name, EEntryKind kind) {
    // Exclusion looks up the entry's name as read, without its folder, so the exceptions must be
    // bare file names.
    return kind != EEntryKind::Folder && EndsWith(name, wanted) && !except.Contains(CString(name));
  });
}

void CMSWIN_DX_System::InsertSorted(CList<CString>& list, CString const& name)
{
  const std::string key = Lowered(name);
  // Walks back from the tail past names whose key is greater or equal and stops at the first
  // smaller one. The list must already be in this order. Adding "B" to "a", "b", "c" passes "c"
  // and "b" and lands after "a".
  CList<CString>::Iterator at = list.GetTail();
  while (at.IsValid() && Lowered(*at) >= key) --at;
  // An invalid iterator means that no smaller name was found, so the new one goes to the front.
  if (at.IsValid())
    list.InsertAfter(name, at);
  else
    list.Insert(name);
}
