// Windows-style paths on the host file system: separators, trailing points, code page 1252
// names and case folding, inside a data folder made for the test process.
#include "platform/win32/path.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

#include "platform/win32/files.h"

namespace {

std::string gDataFolder;

void WriteFile(const std::string& relative, const std::string& content) {
  std::filesystem::path path = std::filesystem::path(gDataFolder) / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadStream(FILE* file) {
  std::string text;
  int c;
  while ((c = std::fgetc(file)) != EOF) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// One data folder per process; the layer moves into it at the first file access.
class DataFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/pathtestXXXXXX";
    gDataFolder = ::mkdtemp(pattern);
    Halvik::setDataFolderPath(gDataFolder.c_str());
    WriteFile("map/default.map", "map");
    WriteFile("save games/x.txt", "save");
    WriteFile("Interface/Sound.SFX", "sfx");
    WriteFile("common/names", "names");
    WriteFile("\xC3\xA9t\xC3\xA9.txt", "summer");  // "été" as the file system spells it
  }
  void TearDown() override {
    std::filesystem::current_path("/");
    std::filesystem::remove_all(gDataFolder);
  }
};

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new DataFolderEnvironment);

TEST(Path, OpensDataFilesByWindowsNames) {
  struct Case {
    const char* name;
    const char* content;
  } cases[] = {
      {"map\\default.map", "map"},
      {"save games\\x.txt", "save"},
      {"SAVE GAMES\\X.txt", "save"},             // case folded folder and file
      {"interface\\sound.sfx", "sfx"},           // data written in another case
      {"map\\default.map.", "map"},              // one trailing point dropped
      {"common/names.", "names"},
      {"\xE9t\xE9.txt", "summer"},               // code page 1252 name
      {"\xC9T\xC9.TXT", nullptr},                // only A to Z fold
      {"map\\default.map..", nullptr},           // only one point is dropped
      {"map\\missing.map", nullptr},
  };
  for (const Case& c : cases) {
    FILE* file = Windows::fopen_fixed(c.name, "rb");
    if (!c.content) {
      EXPECT_EQ(file, nullptr) << c.name;
      if (file) std::fclose(file);
      continue;
    }
    ASSERT_NE(file, nullptr) << c.name;
    EXPECT_EQ(ReadStream(file), c.content) << c.name;
  }
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(gDataFolder));
}

TEST(Path, WritingFindsExistingFoldersAndFilesInAnyCase) {
  FILE* file = Windows::fopen_fixed("Save Games\\New.txt", "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("new", file);
  std::fclose(file);
  EXPECT_TRUE(std::filesystem::exists(gDataFolder + "/save games/New.txt"));
  EXPECT_FALSE(std::filesystem::exists(gDataFolder + "/Save Games"));

  // Overwriting in another case replaces the file instead of adding a second one.
  file = Windows::fopen_fixed("save games\\X.TXT", "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("again", file);
  std::fclose(file);
  file = Windows::fopen_fixed("save games/x.txt", "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadStream(file), "again");
}

TEST(Path, FolderListingTakesBackslashes) {
  for (const char* name : {"save games\\", "SAVE GAMES", "save games/"}) {
    DIR* dir = Windows::opendir_fixed(name);
    ASSERT_NE(dir, nullptr) << name;
    bool sawFile = false;
    while (struct dirent* entry = ::readdir(dir)) sawFile |= std::strcmp(entry->d_name, "x.txt") == 0;
    ::closedir(dir);
    EXPECT_TRUE(sawFile) << name;
  }
  EXPECT_EQ(Windows::opendir_fixed("no such folder"), nullptr);
}

TEST(Path, ConversionsInPlaceAndInTheSharedBuffer) {
  Windows::ConvertBackslashToSlash(nullptr);
  char path[] = "a\\b\\c";
  Windows::ConvertBackslashToSlash(path);
  EXPECT_STREQ(path, "a/b/c");

  const char* first = Halvik::winToMacPathG("gfx\\FX\\map.fx");
  EXPECT_STREQ(first, "gfx/FX/map.fx");
  std::string longer(3000, '\\');
  const char* second = Halvik::winToMacPathG(longer.c_str());
  EXPECT_EQ(std::string(second), std::string(3000, '/'));
  EXPECT_EQ(Halvik::winToMacPathG("x"), second);  // one buffer, overwritten by each call
  EXPECT_STREQ(second, "x");

  EXPECT_STREQ(Windows::GetFileSystemSuitablePath("plain"), "plain");
  EXPECT_STREQ(Windows::GetFileSystemSuitablePath("\x80"), "\xE2\x82\xAC");  // the euro sign
}

TEST(Path, ResolveKeepsNamesThatDoNotExistYet) {
  Windows::SetDataPath();
  EXPECT_EQ(Halvik::ResolvePath("SAVE GAMES\\brand new.txt"), "save games/brand new.txt");
  EXPECT_EQ(Halvik::ResolvePath("nothing\\Here.txt"), "nothing/Here.txt");
  EXPECT_EQ(Halvik::ResolvePath("a//b"), "a//b");
}

// A settled folder's listing is kept for later searches; a name added, removed or renamed in it
// since is still seen, and a folder changed a moment ago is read afresh.
TEST(Path, FoldedSearchesSeeEveryChangeOfTheFolder) {
  const std::filesystem::path folder = std::filesystem::path(gDataFolder) / "Listed";
  Windows::SetDataPath();
  int settled = 0;  // each time an hour back, and each one another
  auto settle = [&folder, &settled] {
    const time_t back = ::time(nullptr) - 3600 - ++settled;
    const timespec old[2] = {{back, 0}, {back, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), old, 0), 0);
  };
  WriteFile("Listed/Alpha.TXT", "a");
  settle();
  EXPECT_EQ(Halvik::ResolvePath("listed\\alpha.txt"), "Listed/Alpha.TXT");
  EXPECT_EQ(Halvik::ResolvePath("listed\\BETA.txt"), "Listed/BETA.txt");
  WriteFile("Listed/beta.txt", "b");  // the folder's time is now
  EXPECT_EQ(Halvik::ResolvePath("listed\\BETA.txt"), "Listed/beta.txt");
  settle();
  EXPECT_EQ(Halvik::ResolvePath("listed\\BETA.txt"), "Listed/beta.txt");
  std::filesystem::rename(folder / "beta.txt", folder / "Gamma.txt");
  EXPECT_EQ(Halvik::ResolvePath("listed\\BETA.txt"), "Listed/BETA.txt");
  EXPECT_EQ(Halvik::ResolvePath("listed\\gamma.TXT"), "Listed/Gamma.txt");
  settle();
  EXPECT_EQ(Halvik::ResolvePath("listed\\gamma.TXT"), "Listed/Gamma.txt");
  std::filesystem::remove(folder / "Gamma.txt");
  settle();
  EXPECT_EQ(Halvik::ResolvePath("listed\\gamma.TXT"), "Listed/gamma.TXT");
  // The same name for another folder: the kept listing is not the new folder's.
  std::filesystem::remove_all(folder);
  WriteFile("Listed/Delta.txt", "d");
  settle();
  EXPECT_EQ(Halvik::ResolvePath("listed\\alpha.txt"), "Listed/alpha.txt");
  EXPECT_EQ(Halvik::ResolvePath("listed\\DELTA.txt"), "Listed/Delta.txt");
}

TEST(Path, FileLengthKeepsThePosition) {
  FILE* file = Windows::fopen_fixed("map\\default.map", "rb");
  ASSERT_NE(file, nullptr);
  std::fgetc(file);
  EXPECT_EQ(Halvik::filelength(file), 3);
  EXPECT_EQ(std::fgetc(file), 'a');
  std::fclose(file);
}

TEST(Path, AFolderIsNoFileAndHasNoLength) {
  // Read as a file, a folder would give the largest offset as its length.
  EXPECT_EQ(Windows::fopen_fixed("MAP", "rb"), nullptr);
  EXPECT_EQ(errno, EISDIR);
  FILE* folder = std::fopen((gDataFolder + "/map").c_str(), "rb");
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(Halvik::filelength(folder), -1);
  std::fclose(folder);
}

TEST(Path, Win32FileCallsFoldCase) {
  WriteFile("logs/Old.LOG", "x");
  EXPECT_TRUE(Windows::DeleteFileA("LOGS\\old.log"));
  EXPECT_FALSE(std::filesystem::exists(gDataFolder + "/logs/Old.LOG"));
  EXPECT_FALSE(Windows::DeleteFileA("logs\\old.log"));
  EXPECT_FALSE(Windows::SetFileAttributesA("map\\default.map", 128));

  EXPECT_TRUE(Windows::CreateDirectoryA("MAP", nullptr));  // exists as "map"
  EXPECT_FALSE(std::filesystem::exists(gDataFolder + "/MAP"));
  EXPECT_TRUE(Windows::CreateDirectoryA("Map\\cache", nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(gDataFolder + "/map/cache"));
}

TEST(Path, CreatePathIfNeededMakesEveryFolder) {
  std::string deep = gDataFolder + "/one/Two/three";
  Halvik::CreatePathIfNeeded(deep.c_str());
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  Halvik::CreatePathIfNeeded((gDataFolder + "/ONE/two/three/four").c_str());
  EXPECT_TRUE(std::filesystem::is_directory(deep + "/four"));
}

}  // namespace

// A data folder that cannot be entered is tried once; files then resolve where the process is.
TEST(DataPath, MissingDataFolderIsTriedOnce) {
  if (std::filesystem::current_path() == std::filesystem::path(gDataFolder))
    GTEST_SKIP() << "an earlier test of this process entered the data folder";
  char pattern[] = "/tmp/pathtestXXXXXX";
  std::string here = ::mkdtemp(pattern);
  std::filesystem::current_path(here);
  Halvik::setDataFolderPath((here + "/absent").c_str());
  Windows::SetDataPath();
  std::filesystem::create_directory(here + "/absent");
  Windows::SetDataPath();
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(here));
  std::filesystem::current_path("/");
  std::filesystem::remove_all(here);
}
