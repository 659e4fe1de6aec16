// The platform system's services on a temporary folder: sorted listings, path creation, file
// questions, clocks, devices and named mutexes.
#include "engine/frame/platformsystem.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/criticalsection.h"
#include "engine/frame/clock.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/music.h"
#include "engine/frame/sound.h"

namespace {

// Copies the list into a vector of standard strings, which compares in one step and prints its
// contents when a check fails.
std::vector<std::string> Names(CList<CString> const& list)
{
  std::vector<std::string> names;
  for (CString const& name : list) names.push_back(name.GetStdString());
  return names;
}

CList<CString> ListOf(std::vector<char const*> const& names)
{
  CList<CString> list;
  for (char const* name : names) list.Append(CString(name));
  return list;
}

class PlatformSystem : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/platformsystemXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // mkdtemp replaced the X characters in pattern with the name it chose, so the real path is
    // known only after the call.
    folder = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  void Touch(std::string const& name)
  {
    std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    ASSERT_NE(file, nullptr) << name;
    std::fclose(file);
  }
  // Makes a single level, so the parent must already exist, and a name that is already taken fails
  // the check.
  void Folder(std::string const& name) { ASSERT_EQ(mkdir((folder + "/" + name).c_str(), 0777), 0); }
  // Asks the file system directly, without the path layer under test, so on a case-sensitive file
  // system the spelling must match exactly.
  bool IsFolder(std::string const& path)
  {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  // The name is appended as it stands and must bring its own leading separator. Without one it
  // would run into the folder's name.
  CString Path(std::string const& name = "") const { return CString((folder + name).c_str()); }

  CMSWIN_DX_System system;
  std::string folder;
};

}  // namespace

TEST_F(PlatformSystem, FileListingsSortWithoutCaseButMatchTheSuffixExactly)
{
  // "c.TXT" differs from the suffix in case and "a.txt2" has it in the middle, so neither may
  // appear in the "txt" listing. The folder "d.txt" has the right suffix but is no file.
  for (char const* name : {"b.txt", "A.txt", "c.TXT", "x", ".hidden", "a.txt2", "B.txt"})
    Touch(name);
  Folder("d.txt");
  EXPECT_EQ(Names(system.GetFileNames(Path(), "txt")),
            (std::vector<std::string>{"A.txt", "B.txt", "b.txt"}));
  EXPECT_EQ(Names(system.GetFileNames(Path(), "")),
            (std::vector<std::string>{".hidden", "A.txt", "a.txt2", "B.txt", "b.txt", "c.TXT", "x"}))
    << "an empty suffix takes every file, hidden ones too, and no folder";
  // Exclusion compares case exactly: "b.txt" goes and "B.txt" stays. An excluded name that is not
  // in the folder does no harm.
  EXPECT_EQ(Names(system.GetFileNamesExcept(Path(), ListOf({"b.txt", "nothing"}), "txt")),
            (std::vector<std::string>{"A.txt", "B.txt"}));
  EXPECT_TRUE(system.GetFileNames(Path("/absent"), "txt").IsEmpty());
  // A suffix longer than a file name is simply no match.
  EXPECT_TRUE(system.GetFileNames(Path(), "longer than any name").IsEmpty());
}

// A listing sorted at once is the list InsertSorted builds from the entries in reading order,
// ties included, also for a folder of many names.
TEST_F(PlatformSystem, AFileListingIsTheOrderOfInsertingEachEntryAsRead)
{
  for (int i = 0; i < 300; ++i)
  {
    // 7919 and 300 have no common factor, so the product modulo 300 takes each value from 0 to 299
    // once, in scattered order: 0, 119, 238, 57 and so on. That makes 300 different names.
    std::string const name = "p" + std::to_string(i * 7919 % 300);
    Touch(name + ".txt");
    // Adds names that tie when case is ignored, such as "P0.txt" beside "p0.txt". The numbers
    // repeat after 40, so many of these calls only reopen a file that is already there.
    Touch((i % 3 == 0 ? "P" : "q") + std::to_string(i % 40) + (i % 2 == 0 ? ".txt" : ".TXT"));
  }
  // Ties with "q1.TXT", made by the loop at i = 1.
  Touch("Q1.txt");
  CList<CString> inserted;
  // The order readdir gives depends on the file system, so the expected list is built here from
  // the same unchanged folder instead of being written out.
  DIR* directory = opendir(folder.c_str());
  ASSERT_NE(directory, nullptr);
  while (dirent* entry = readdir(directory))
    if (entry->d_type != DT_DIR) CMSWIN_DX_System::InsertSorted(inserted, CString(entry->d_name));
  closedir(directory);
  EXPECT_EQ(Names(system.GetFileNames(Path(), "")), Names(inserted));
}

TEST_F(PlatformSystem, SubFolderListingsLeaveOutFilesAndTheDotEntries)
{
  Folder("maps");
  Folder("Events");
  Folder("common");
  Touch("readme.txt");
  EXPECT_EQ(Names(system.GetSubFolderNames(Path())),
            (std::vector<std::string>{"common", "Events", "maps"}));
  // The folder is empty, but reading it still yields "." and "..", which must not be listed.
  EXPECT_TRUE(system.GetSubFolderNames(Path("/maps")).IsEmpty());
  EXPECT_TRUE(system.GetSubFolderNames(Path("/absent")).IsEmpty());
}

TEST_F(PlatformSystem, ANameEqualWithoutCaseGoesBeforeTheNamesAlreadyListed)
{
  CList<CString> list;
  // "A" goes before "b", then "a" goes before the equal "A". In the same way "B" lands before "b"
  // and "c" before "C", so within a tie the latest name comes first.
  for (char const* name : {"b", "A", "a", "C", "B", "c"}) CMSWIN_DX_System::InsertSorted(list, name);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "A", "B", "b", "c", "C"}));
  CList<CString> bytes;
  // Folding to upper case would give another order: '[' (91) and '_' (95) would then come after
  // 'Z' (90).
  for (char const* name : {"_x", "Zeta", "zz", "[", "1"}) CMSWIN_DX_System::InsertSorted(bytes, name);
  EXPECT_EQ(Names(bytes), (std::vector<std::string>{"1", "[", "_x", "Zeta", "zz"}))
    << "lower-case byte order: '[' (91) and '_' (95) before letters";
}

TEST_F(PlatformSystem, CreatePathMakesEveryFolderBeforeTheLastSeparator)
{
  // The last piece is taken for a file name, so a path meant wholly as a folder has to end in a
  // separator.
  system.CreatePath(Path("/one/two/three"));
  EXPECT_TRUE(IsFolder(folder + "/one/two"));
  EXPECT_FALSE(IsFolder(folder + "/one/two/three")) << "the text after the last separator";

  system.CreatePath(Path("\\Screenshots\\"));  // separators the Windows way
  EXPECT_TRUE(IsFolder(folder + "/Screenshots"));

  // Empty pieces between doubled separators are skipped.
  system.CreatePath(Path("//double//slash/"));
  EXPECT_TRUE(IsFolder(folder + "/double/slash"));

  // "TWO" resolves to the existing "two", so "four" is made inside that folder and no second one
  // appears beside it.
  system.CreatePath(Path("/one/TWO/four/"));
  EXPECT_TRUE(IsFolder(folder + "/one/two/four")) << "an existing folder is found in any case";
  EXPECT_FALSE(IsFolder(folder + "/one/TWO"));

  system.CreatePath(Path("/no separator after this"));
  EXPECT_FALSE(IsFolder(folder + "/no separator after this"));
}

TEST_F(PlatformSystem, FileQuestionsGoThroughThePathLayer)
{
  Touch("Settings.txt");
  EXPECT_TRUE(system.FileExists(Path("/Settings.txt")));
  EXPECT_TRUE(system.FileExists(Path("\\settings.TXT"))) << "case and separators folded";
  EXPECT_FALSE(system.FileExists(Path("/missing.txt")));
  system.SetReadWrite(Path("/Settings.txt"));
  // Deletes through other case and the other separator; the check below proves that the name
  // reached the same file.
  system.DeleteFileA(Path("\\SETTINGS.txt"));
  EXPECT_FALSE(system.FileExists(Path("/Settings.txt")));
  system.DeleteFileA(Path("/missing.txt"));  // no error
}

TEST_F(PlatformSystem, MakesRealClocksDevicesAndPlayers)
{
  // Each Create call hands over an object that the caller deletes. The casts check which class
  // stands behind the interface.
  CClock* clock = system.CreateClock();
  EXPECT_NE(dynamic_cast<CHighPreformanceWinClock*>(clock), nullptr);
  EXPECT_FALSE(clock->IsRunning());
  delete clock;

  CKeyBoard* keyboard = system.CreateKeyBoard();
  EXPECT_NE(dynamic_cast<CWindowsKeyBoard*>(keyboard), nullptr);
  delete keyboard;

  CMouse* mouse = system.CreateMouse(nullptr, true);
  auto* desktop = dynamic_cast<CWindowsMouse*>(mouse);
  ASSERT_NE(desktop, nullptr);
  EXPECT_TRUE(desktop->IsFullScreen());
  // Until SetConstraint is called, every position is clamped to the origin, so a new mouse needs a
  // constraint before its tracked position is of use.
  desktop->SetAbsolutePosition(CPoint<int>(50, 50));
  EXPECT_EQ(desktop->GetTrackedPos(), CPoint<int>(0, 0)) << "the constraint starts at (0, 0)";
  delete mouse;

  CSound* sound = system.CreateSound();
  EXPECT_NE(sound, nullptr) << "without a shell player, a null sound";
  delete sound;
  CMusic* music = system.CreateMusic();
  EXPECT_NE(dynamic_cast<CSimpleMusic*>(music), nullptr);
  delete music;

  EXPECT_EQ(system.CreateThread(), 0);
  CSystem::Destroy();  // the null system the mouse's clocks came from
}

TEST_F(PlatformSystem, MutexesAreNamedCriticalSectionsBesideTheSystemsOwn)
{
  // The fixture's system already holds this one, made with the system itself and before the test
  // asks for a mutex.
  EXPECT_EQ(CWinCriticalSection::GetRefCount("KELDANE_SYSTEM_MUTEX"), 1);
  TMutex* mutex = system.CreateMutexA("KELDANE_LEXER_MUTEX");
  ASSERT_NE(dynamic_cast<CWinCriticalSection*>(mutex), nullptr);
  EXPECT_EQ(mutex->GetName(), CString("KELDANE_LEXER_MUTEX"));
  EXPECT_TRUE(mutex->Acquire(0));
  mutex->Release();
  delete mutex;
}

TEST(PlatformSystemLifetime, OwnsTheCriticalSectionRegistriesAndServesAsTheInstalledSystem)
{
  // Clears away a system left by an earlier test, so that the one installed next is the one
  // checked.
  CSystem::Destroy();
  CSystem::SetInstance(new CMSWIN_DX_System);
  EXPECT_NE(CWinCriticalSection::_CriticalSections, nullptr);
  const double t = CSystem::AccessInstance()->GetTime();
  // The bounds hold for a clock that starts about when the system does. One that counted from the
  // epoch would be far above five seconds.
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, 5.0);
  CSystem::Destroy();
  // Both registries are static pointers, and destroying the system sets them back to null, so a
  // critical section should not outlive the system.
  EXPECT_EQ(CWinCriticalSection::_CriticalSections, nullptr);
  EXPECT_EQ(CWinCriticalSection::_CriticalSectionRefcount, nullptr);
}
