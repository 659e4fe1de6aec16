// Installing "UpdatedFiles.zip" over the install folder: archives made with minizip, the
// failure box answered by the shell's alert seam.
#include "platform/shell/updateunpacker.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

using namespace Halvik;
namespace fs = std::filesystem;

namespace {

// One archive member. The type bits of the mode pick its kind: 0100000 is a plain file and 0120000
// a symbolic link, whose data is the link's target. A name ending in a slash is a folder.
struct SEntry {
  std::string name;
  std::string data;
  unsigned mode = 0100644;  // the Unix mode in the upper 16 bits of the external attributes
};

// ASSERT leaves just this helper when it fails; the calling test goes on and then fails on its own
// checks.
void WriteZip(const fs::path& path, const std::vector<SEntry>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const SEntry& entry : entries) {
    zip_fileinfo info{};
    // The default 0100644 is 0x81A4, so the field becomes 0x81A40000 and its lower half stays
    // zero.
    info.external_fa = uLong(entry.mode) << 16;
    ASSERT_EQ(zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
    if (!entry.data.empty()) zipWriteInFileInZip(zip, entry.data.data(), unsigned(entry.data.size()));
    zipCloseFileInZip(zip);
  }
  // Writes the central directory at the end of the file. Without it a reader finds no entries.
  zipClose(zip, nullptr);
}

// A missing file reads as an empty string, so comparing with a non-empty text also proves that the
// file exists.
std::string Read(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Looks at a link itself and not at its target, drops the file type bits, and answers 0 when there
// is nothing at the path.
unsigned Mode(const fs::path& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class UpdateUnpacker : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setLayerLogPath((fs::path(TEST_BINARY_DIR) / "updateunpacker-qldx.txt").c_str());
  }
  void SetUp() override {
    top = fs::path(TEST_BINARY_DIR) / "updateunpacker" / ::testing::UnitTest::GetInstance()->current_test_info()->name();  // cases run in parallel
    // Clears what an earlier run left behind; a path that does not exist is no error here.
    fs::remove_all(top);
    root = top / "install";
    resources = top / "resources";
    // The data folder has to exist, or the unpacker answers kNoDataFolder before it installs
    // anything.
    fs::create_directories(root / "QRV Data Files");
    fs::create_directories(resources);
    archive = resources / "UpdatedFiles.zip";
    InstallWindowBackend(&backend);
    SetAlertsAnsweredByDefault(true);
  }
  void TearDown() override {
    // Both settings outlive the case. The backend is a member of the fixture, so its pointer is
    // withdrawn before the fixture is destroyed.
    SetAlertsAnsweredByDefault(false);
    InstallWindowBackend(nullptr);
  }
  // Runs the unpacker; answers its result and what the alert seam printed.
  EUpdateResult Run(std::string* printed = nullptr) {
    testing::internal::CaptureStdout();
    const EUpdateResult result =
        TryUpdateUnpackedFiles("QRV Data Files", resources.string() + "/", root.string() + "/");
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return result;
  }

  CSdlWindowBackend backend;
  fs::path top, root, resources, archive;
};

}  // namespace

TEST_F(UpdateUnpacker, InstallsFoldersFilesModesAndLinksThenDeletesTheArchive) {
  // A folder that is not empty stands where the archive brings a link, so its contents must go
  // first.
  fs::create_directories(root / "QRV Data Files/gfx/old");
  std::ofstream(root / "QRV Data Files/gfx/old/inside.txt") << "old";
  std::ofstream(root / "QRV Data Files/readonly.txt") << "old";
  // Without write permission the old file cannot simply be opened and overwritten by an ordinary
  // user.
  fs::permissions(root / "QRV Data Files/readonly.txt", fs::perms::owner_read);
  WriteZip(archive, {{"QRV Data Files/new/", ""},
                     {"QRV Data Files/readonly.txt", "new text"},
                     {"QRV Data Files/bin/tool", "#!/bin/sh\n", 0100744},
                     {"QRV Data Files/gfx/old", "current", 0120777},
                     {"__MACOSX/QRV Data Files/._x", "resource fork"},
                     {"top.txt", "at the root"}});
  std::string printed;
  EXPECT_EQ(Run(&printed), EUpdateResult::kInstalled);
  EXPECT_EQ(printed, "") << "no box";
  EXPECT_TRUE(fs::is_directory(root / "QRV Data Files/new")) << "a folder entry makes the folder";
  EXPECT_EQ(Read(root / "QRV Data Files/readonly.txt"), "new text") << "made writable and replaced";
  // The archive says 0744 and the installed file has 0755: group and others gain read and execute,
  // but not write.
  EXPECT_EQ(Mode(root / "QRV Data Files/bin/tool"), 0755u) << "an executable is not writable by all";
  // The target "current" does not exist, so a check that follows the link would answer false even
  // when the link was made.
  EXPECT_TRUE(fs::is_symlink(root / "QRV Data Files/gfx/old")) << "the link replaces the folder";
  EXPECT_EQ(fs::read_symlink(root / "QRV Data Files/gfx/old"), "current");
  EXPECT_EQ(Read(root / "top.txt"), "at the root");
  EXPECT_FALSE(fs::exists(root / "__MACOSX"));
  EXPECT_FALSE(fs::exists(archive)) << "installed once";
  EXPECT_EQ(Run(), EUpdateResult::kNoArchive);
}

TEST_F(UpdateUnpacker, AReadErrorFailsTheUpdateButTheRestIsInstalled) {
  std::string noise;
  uint32_t seed = 12345;  // data that does not compress, so the spoilt bytes stay inside it
  // Unsigned arithmetic wraps at 32 bits and the seed is fixed, so the same noise comes out in
  // each run. The top byte is taken because the low bits of such a generator repeat quickly.
  for (int i = 0; i < 20000; ++i) noise += char((seed = seed * 1664525u + 1013904223u) >> 24);
  WriteZip(archive, {{"first.txt", "one"}, {"broken.bin", noise}, {"last.txt", "three"}});
  // Spoil the stored data of the middle entry.
  std::string bytes = Read(archive);
  // The first match is the entry's local header, since the central directory repeats the name at
  // the end of the archive.
  const size_t at = bytes.find("broken.bin");
  ASSERT_NE(at, std::string::npos);
  // The name takes 10 bytes, so offsets 40 to 199 lie in the packed data behind it. XOR with a
  // value other than zero changes each byte but keeps the length, so the following entries stay
  // where the directory says.
  for (size_t i = at + 40; i < at + 200; ++i) bytes[i] = char(bytes[i] ^ 0x5A);
  // The temporary stream is closed at the end of this statement, so the whole archive is on disk
  // before Run reads it.
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;

  std::string printed;
  EXPECT_EQ(Run(&printed), EUpdateResult::kFailed);
  EXPECT_EQ(Read(root / "first.txt"), "one");
  EXPECT_EQ(Read(root / "last.txt"), "three") << "the entries after the bad one are installed";
  EXPECT_TRUE(fs::exists(archive)) << "kept for the next start";
  EXPECT_NE(printed.find("alert: Problem updating game files! | There has been a problem updating game files."),
            std::string::npos)
      << printed;
}

TEST_F(UpdateUnpacker, NamesAndLinksThatLeaveTheInstallFolderAreRefused) {
  const fs::path outside = top / "outside";
  fs::create_directories(outside);
  // "escape/evil" has no ".." in it, yet would land in the outside folder through this link.
  fs::create_symlink(outside, root / "escape");  // a link already in the folder
  // From the install folder, "a/../../evil" climbs to the same place as "../evil". A link at
  // a/link to "../../x" points above the folder, while b/ok to "../good" stays within it. The name
  // of 300 characters exceeds the 255 bytes that common file systems allow.
  WriteZip(archive, {{"../evil", "x"},
                     {"/abs/evil", "x"},
                     {"a/../../evil", "x"},
                     {"escape/evil", "x"},
                     {"a/link", "../../x", 0120777},
                     {"b/ok", "../good", 0120777},
                     {std::string(300, 'n'), "x"},
                     {"fine.txt", "fine"}});
  std::string printed;
  EXPECT_EQ(Run(&printed), EUpdateResult::kFailed);
  EXPECT_FALSE(fs::exists(top / "evil"));
  EXPECT_FALSE(fs::exists("/abs/evil"));
  EXPECT_FALSE(fs::exists(outside / "evil")) << "no write through a link";
  // The overload with an error code reports failure by value and does not throw. It wants a
  // modifiable object, which the dereferenced temporary supplies until the statement ends.
  EXPECT_FALSE(fs::exists(root / "a/link", *std::make_unique<std::error_code>())) << "no link out of the folder";
  // Needed beside the check above: exists follows links, and would also be false for a link whose
  // target is missing.
  EXPECT_FALSE(fs::is_symlink(root / "a/link"));
  EXPECT_EQ(fs::read_symlink(root / "b/ok"), "../good") << "a link inside the folder is made";
  EXPECT_EQ(Read(root / "fine.txt"), "fine");
  EXPECT_TRUE(fs::exists(archive));
  EXPECT_NE(printed.find("alert: Problem updating game files!"), std::string::npos);
}

TEST_F(UpdateUnpacker, NothingHappensWithoutTheDataFolderAndABrokenArchiveIsOnlyLogged) {
  std::ofstream(archive) << "not a zip archive";
  std::string printed;
  EXPECT_EQ(Run(&printed), EUpdateResult::kUnreadable);
  EXPECT_EQ(printed, "") << "no box for an unreadable archive";
  EXPECT_TRUE(fs::exists(archive));
  // Deletes the folder only while it is empty, which holds because the broken archive installed
  // nothing.
  fs::remove(root / "QRV Data Files");
  // A valid archive replaces the broken one, so the missing data folder is the one reason left to
  // stop.
  WriteZip(archive, {{"x.txt", "x"}});
  EXPECT_EQ(Run(), EUpdateResult::kNoDataFolder);
  EXPECT_FALSE(fs::exists(root / "x.txt"));
  EXPECT_TRUE(fs::exists(archive));
}
