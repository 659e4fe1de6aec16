// The layer preferences: user entries first, then the shipped defaults, then the caller's
// default; and the card settings that read them.
#include "platform/d3d9/prefs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/d3d9/cardsettings.h"

using Halvik::CardSettings;
using Halvik::Prefs;

namespace {

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file,
// so a reader given the returned path finds the whole text. Writing the same name again in one
// process replaces the earlier content.
std::string WriteFile(const std::string& name, const std::string& text) {
  // Named for this process: the case and its whole program may run at once.
  const std::string path = std::string(TEST_BINARY_DIR) + "/" + std::to_string(getpid()) + "-" + name;
  std::ofstream(path) << text;
  return path;
}

// The body goes in verbatim, so callers must pass well-formed key and value elements; they become
// the entries of the top-level dictionary.
std::string Plist(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

class LayerPreferences : public ::testing::Test {
 protected:
  void SetUp() override {
    user = WriteFile("prefs-user.plist",
                     Plist("<key>debug</key><dict><key>CubeMapTextures</key><string>0</string>"
                           "<key>Odd</key><string>12abc</string></dict>"
                           "<key>CardSettings#acme</key><dict><key>GL_EXT_on</key><string>1</string></dict>"
                           "<key>notasection</key><string>5</string>"));
    // CubeMapTextures is 1 here and 0 in the user file, so the number read tells which file
    // answered. MaxSimultaneousTextures is only here, and as an integer element rather than a
    // string.
    defaults = WriteFile("prefs-defaults.plist",
                         Plist("<key>debug</key><dict><key>CubeMapTextures</key><string>1</string>"
                               "<key>MaxSimultaneousTextures</key><integer>3</integer></dict>"
                               "<key>CardSettings#acme</key><dict><key>GL_EXT_off</key><string>-1</string></dict>"));
  }
  void TearDown() override {
    prefs.setDefaultsFilename(nullptr);
    prefs.setUserPreferencesFilename(nullptr);
  }
  // GoogleTest builds a new fixture object for each test, so file names set in one test do not
  // reach the next. SetUp only writes the files; a test has to name the ones it wants read.
  Prefs prefs;
  std::string user, defaults;
};

}  // namespace

TEST_F(LayerPreferences, LookupOrderByCase) {
  prefs.setUserPreferencesFilename(user.c_str());
  prefs.setDefaultsFilename(defaults.c_str());
  struct Case {
    const char* rule;
    const char* section;
    const char* key;
    int defaultValue;
    bool useDefaults;
    int value;
    // The expected return value of get: false only when the user file answered, true both for a
    // shipped default and for the caller's default.
    bool fromDefaultsOrMissing;
  } cases[] = {
      {"a user entry wins over the defaults", "debug", "CubeMapTextures", -1, true, 0, false},
      {"the defaults file answers what the user lacks", "debug", "MaxSimultaneousTextures", 8, true, 3, true},
      {"without the defaults flag the file is never read", "debug", "MaxSimultaneousTextures", 8, false, 8, true},
      {"a missing key takes the caller's default", "debug", "Missing", -1, true, -1, true},
      {"a value that starts with a number reads that number", "debug", "Odd", 0, true, 12, false},
      {"a section that is not a dictionary is missing", "notasection", "x", 4, true, 4, true},
  };
  for (const Case& c : cases) {
    // 1234 is no case's answer, so a match shows that get stored a value even when the key was
    // missing.
    int value = 1234;
    EXPECT_EQ(prefs.get(c.section, c.key, &value, c.defaultValue, c.useDefaults), c.fromDefaultsOrMissing) << c.rule;
    EXPECT_EQ(value, c.value) << c.rule;
  }
}

// The length goes in as the buffer's size and comes out as the text's full length without its
// terminator. "12abc" in 3 bytes becomes "12" plus the terminator, and 5 is reported. A missing
// key with a null default leaves both buffer and length alone.
TEST_F(LayerPreferences, TextFormCutsToTheBufferAndReportsTheFullLength) {
  prefs.setUserPreferencesFilename(user.c_str());
  char buffer[3] = {'x', 'x', 'x'};
  int length = sizeof buffer;
  EXPECT_FALSE(prefs.get("debug", "Odd", buffer, &length, nullptr, true));
  EXPECT_STREQ(buffer, "12");
  EXPECT_EQ(length, 5);
  char untouched[4] = "abc";
  length = 4;
  EXPECT_TRUE(prefs.get("debug", "Nothing", untouched, &length, nullptr, true));
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(length, 4);
}

TEST_F(LayerPreferences, NoFilesGiveTheCallersDefault) {
  int value = 0;
  EXPECT_TRUE(prefs.get("debug", "CubeMapTextures", &value, -1, true));
  EXPECT_EQ(value, -1);
}

// The vendor word follows the version number and any run of whitespace, is lower-cased and stops
// before the "-". Mesa's text has a parenthesis in that place, so its section name stays empty
// after the "#".
TEST(CardSettingsWithoutContext, SectionFromTheVersionText) {
  struct Case {
    const char* version;
    const char* section;
  } cases[] = {
      {"2.1 NVIDIA-1.5.36", "CardSettings#nvidia"},
      {"4.6.0 NVIDIA 535.54", "CardSettings#nvidia"},
      {"2.1 ATI-1.6.18", "CardSettings#ati"},
      {"4.5 (Compatibility Profile) Mesa 22.3.6", "CardSettings#"},
      {"1.5\t\r\nAPPLE", "CardSettings#apple"},
      {"", "CardSettings#"},
  };
  for (const Case& c : cases) {
    CardSettings card;
    card.nameFromVersion(c.version);
    EXPECT_EQ(card.section(), c.section) << c.version;
  }
}

// The order of these checks matters, because get fills the cache that checkExtension reads.
// GL_EXT_anything is true in checkExtension only because get has just answered it, and turns false
// once nameFromVersion has run again.
TEST(CardSettingsWithoutContext, SettingsDecideWithoutTheDriver) {
  const std::string path = WriteFile("prefs-card.plist",
                                     Plist("<key>CardSettings#acme</key><dict>"
                                           "<key>GL_EXT_off</key><string>-1</string>"
                                           "<key>GL_EXT_on</key><string>1</string></dict>"));
  // CardSettings reads the shared Prefs instance, not one of its own, so the file is set there and
  // taken away again at the end; other tests in the program use the same instance.
  Prefs::me().setDefaultsFilename(path.c_str());
  Prefs::me().setUserPreferencesFilename(nullptr);
  CardSettings card;
  card.nameFromVersion("3.0 Acme");
  EXPECT_FALSE(card.checkExtension("GL_EXT_on")) << "no context: false, and nothing cached";
  EXPECT_TRUE(card.get("GL_EXT_on"));
  EXPECT_FALSE(card.get("GL_EXT_off"));
  EXPECT_TRUE(card.get("GL_EXT_anything")) << "settings alone allow what they do not forbid";
  EXPECT_TRUE(card.checkExtension("GL_EXT_anything")) << "the shared cache answers";
  card.nameFromVersion("3.0 Acme");
  EXPECT_FALSE(card.checkExtension("GL_EXT_anything")) << "naming the card empties the cache";
  Prefs::me().setDefaultsFilename(nullptr);
}

// LastValue belongs to the latest IsKnown, not to the latest Put: -1 is stored last, yet asking
// for a gives 7.
TEST(ContextRegisterRules, PutAndIsKnown) {
  Halvik::ContextRegister contexts;
  int a = 0, b = 0;
  EXPECT_FALSE(contexts.IsKnown(&a));
  contexts.Put(&a, 7);
  contexts.Put(&b, -1);
  EXPECT_TRUE(contexts.IsKnown(&a));
  EXPECT_EQ(contexts.LastValue(), 7);
  EXPECT_TRUE(contexts.IsKnown(&b));
  EXPECT_EQ(contexts.LastValue(), -1);
}
