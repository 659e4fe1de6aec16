// The user's defaults file: kinds of values, sections kept for the layer, the safe write.
#include "platform/shell/userdefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using Halvik::CUserDefaults;
namespace fs = std::filesystem;

namespace {

std::string Path(const char* name) { return (fs::path(TEST_BINARY_DIR) / name).string(); }

// A missing file gives an empty string.
std::string Read(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

// Reads a file with known contents, changes three keys, writes it, and loads it again to see what
// was changed and what was kept.
TEST(UserDefaults, ReadsEveryKindAndWritesBackWhatItDoesNotUnderstand) {
  const std::string path = Path("userdefaults-kinds.plist");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // defaults are read from it.
  std::ofstream(path) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                         "<key>yes</key><true/><key>no</key><false/>"
                         "<key>count</key><integer>3</integer><key>word</key><string>YES</string>"
                         "<key>text</key><string>a &amp; b</string>"
                         "<key>debug</key><dict><key>CubeMapTextures</key><string>-1</string>"
                         "<key>Level</key><integer>2</integer><key>Flag</key><true/></dict>"
                         "<key>list</key><array><string>x</string></array>"
                         "</dict></plist>";
  CUserDefaults defaults(path);
  // An empty optional means that the key is missing or its value cannot be taken as a bool. The
  // integer 3 and the text "YES" count as true, but "a & b" is neither true nor false, and a
  // dictionary has no bool value.
  struct {
    const char* key;
    std::optional<bool> value;
  } bools[] = {{"yes", true}, {"no", false}, {"count", true}, {"word", true}, {"text", std::nullopt},
               {"missing", std::nullopt}, {"debug", std::nullopt}};
  for (const auto& c : bools) EXPECT_EQ(defaults.GetBool(c.key), c.value) << c.key;
  EXPECT_EQ(defaults.GetString("text"), "a & b");
  // An integer at the top level is not turned into text, unlike the integer inside a section
  // below.
  EXPECT_EQ(defaults.GetString("count"), std::nullopt);
  const auto sections = defaults.Sections();
  ASSERT_EQ(sections.size(), 1u);
  // Level arrives as the text "2", while Flag is left out because it is a bool. The array under
  // "list" does not count as a section.
  EXPECT_EQ(sections.at("debug"), (CUserDefaults::Section{{"CubeMapTextures", "-1"}, {"Level", "2"}}))
      << "a section holds texts and integers";

  defaults.SetBool("yes", false);
  defaults.SetString("text", "<new>");
  defaults.Remove("no");
  ASSERT_TRUE(defaults.Synchronize());
  // The temporary file beside the target must be gone after a successful write.
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  // A second object reads from the disk, so the checks below see what was written and not what the
  // first one holds in memory.
  CUserDefaults again(path);
  EXPECT_EQ(again.GetBool("yes"), false);
  EXPECT_FALSE(again.Has("no"));
  // The angle brackets must be escaped in the file, or they would be read back as a tag.
  EXPECT_EQ(again.GetString("text"), "<new>");
  EXPECT_EQ(again.Sections(), sections) << "the layer's sections survive the shell's write";
  EXPECT_NE(Read(path).find("<array><string>x</string></array>"), std::string::npos)
      << "a value of another kind is written back as it was";
}

TEST(UserDefaults, MissingOrBrokenFilesGiveEmptyDefaults) {
  const std::string broken = Path("userdefaults-broken.plist");
  // The key has no value and neither the dictionary nor the list is closed, so even "x" must not
  // appear.
  std::ofstream(broken) << "<plist><dict><key>x</key>";
  for (const std::string& path : {Path("userdefaults-none.plist"), broken}) {
    CUserDefaults defaults(path);
    EXPECT_FALSE(defaults.Has("x")) << path;
    EXPECT_TRUE(defaults.Sections().empty());
  }
  CUserDefaults unbound;
  EXPECT_FALSE(unbound.Synchronize()) << "no file to write";
  // The parent folder does not exist. Setting a value still works in memory, and the failure
  // appears when it is written.
  CUserDefaults unwritable(Path("no-such-folder/preferences.plist"));
  unwritable.SetBool("x", true);
  EXPECT_FALSE(unwritable.Synchronize());
}
