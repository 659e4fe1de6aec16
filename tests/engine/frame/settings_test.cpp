/*
 * Tests the settings through their file: text is written to settings.txt, loaded into a settings
 * object, and checked through the getters or by saving and reading the text again. This covers
 * defaults, unknown or malformed keys, keywords, the outliner list and the bits that mirror the
 * map switches. The file is shared by all these tests, so each one has to leave it removed for the
 * next. The remaining tests cover memory rounding, the single instance and a save that fails.
 */
#include "engine/frame/settings.h"

#include <filesystem>

#include "settings_fixture.h"

namespace {

std::string const kSettingsFile = "settings.txt";

// Loads a fresh settings object from the given file text (no file for an empty optional).
void LoadFrom(CSettings& settings, std::string const& text)
{
    WriteWholeFile(kSettingsFile, text);
    settings.LoadSettings(true);
}

// Saving replaces the file the settings were loaded from, so a test that needs the earlier text
// must write it again.
std::string SaveToText(CSettings& settings)
{
    settings.SaveSettings();
    return ReadWholeFile(kSettingsFile);
}

class SettingsFile : public ::testing::Test {
protected:
    // The copied data folder comes with a settings.txt of its own, which would otherwise be loaded
    // by a test that expects no file.
    void SetUp() override { std::filesystem::remove(kSettingsFile); }
    void TearDown() override { std::filesystem::remove(kSettingsFile); }
};

}  // namespace

TEST_F(SettingsFile, MissingFileKeepsDefaultsAndFirstSaveIsTheExpectedFile)
{
    CSettings settings;
    settings.LoadSettings(true);
    EXPECT_EQ(settings.GetMasterVolume(), 100.0f);
    EXPECT_EQ(settings.GetEffectsVolume(), 100.0f);
    EXPECT_EQ(settings.GetMusicVolume(), 100.0f);
    EXPECT_EQ(settings.GetAmbientVolume(), 50.0f);
    EXPECT_EQ(settings.GetScrollSpeed(), 50.0f);
    EXPECT_EQ(settings.GetMouseSpeed(), 50.0f);
    EXPECT_EQ(settings.GetGUISettings().GetLanguage(), 1);
    EXPECT_EQ(settings.GetAutosave(), CSettings::YEARLY);

    std::string const expected = ReadWholeFile(std::string(TEST_SOURCE_DIR) + "/fixtures/default_settings.txt");
    // ReadWholeFile gives an empty string for a missing fixture, so this separates a lost fixture
    // from a wrong save.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(SaveToText(settings), expected);
    // The sample data folder ships the same file a first run writes.
    EXPECT_EQ(ReadWholeFile(std::string(PROJECT_SOURCE_DIR) + "/data/settings.txt"), expected);
}

TEST_F(SettingsFile, OnlyMasterVolumeGivenLeavesEverythingElseDefault)
{
    CSettings settings;
    // The loaded volume is not clamped, so -1 comes back as -1. Spaces around the equals sign are
    // allowed.
    LoadFrom(settings, "master_volume = -1\n");
    EXPECT_EQ(settings.GetMasterVolume(), -1.0f);
    EXPECT_EQ(settings.GetEffectsVolume(), 100.0f);
    EXPECT_EQ(settings.GetAmbientVolume(), 50.0f);
    EXPECT_EQ(settings.GetGraphicsSettings().GetSize().x, 1024);
}

TEST_F(SettingsFile, KeysInAnyOrderAndUnknownKeysReadTheSame)
{
    CSettings ordered;
    LoadFrom(ordered, "sound_fx_volume=40\nmusic_volume=30\nzoom_speed=20\nmaster_volume=80\n");
    CSettings shuffled;
    // An unknown key is skipped with its whole value, nested braces included, so zoom_speed after
    // the block is still read.
    LoadFrom(shuffled, "master_volume=80 whatever={ a=1 b={ c=2 } } zoom_speed=20\n"
                       "music_volume=30 not_a_key=7 sound_fx_volume=40\n");
    EXPECT_EQ(SaveToText(shuffled), SaveToText(ordered));
    EXPECT_EQ(shuffled.GetEffectsVolume(), 40.0f);
    EXPECT_EQ(shuffled.GetZoomSpeed(), 20.0f);
    // Master and music volume are percentages that multiply: 80 * 30 / 10000 = 0.24.
    EXPECT_EQ(shuffled.GetEffectiveMusicVolume(), 0.24f);
}

TEST_F(SettingsFile, ChangedValuesSurviveSaveAndLoad)
{
    CSettings written;
    written.SetMasterVolume(75.5f);
    written.SetCameraRotationSpeed(12.0f);
    written.GetGUISettings().SetLanguage(3);
    written.SetLastName("Player One");
    written.SetLastHost("127.0.0.1");
    written.SetAutosave(CSettings::FIVE_YEAR);
    // Both the order and the count of the list must survive, so two values are needed.
    written.GetVisibleOutlinerTypes()->Append(3);
    written.GetVisibleOutlinerTypes()->Append(7);
    written.GetMapRenderOptions()->SetRenderTrees(false);
    written.GetGraphicsSettings().SetFullscreen(false);
    written.SaveSettings();

    CSettings read;
    read.LoadSettings(true);
    EXPECT_EQ(read.GetMasterVolume(), 75.5f);
    EXPECT_EQ(read.GetCameraRotationSpeed(), 12.0f);
    EXPECT_EQ(read.GetGUISettings().GetLanguage(), 3);
    EXPECT_EQ(read.GetLastName(), CString("Player One"));
    EXPECT_EQ(read.GetLastHost(), CString("127.0.0.1"));
    EXPECT_EQ(read.GetAutosave(), CSettings::FIVE_YEAR);
    ASSERT_EQ(read.GetVisibleOutlinerTypes()->GetSize(), 2);
    EXPECT_EQ(*read.GetVisibleOutlinerTypes()->GetHead(), 3);
    EXPECT_FALSE(read.GetMapRenderOptions()->RenderTrees());
    // The file stores the switch; loading must also clear the matching bit in the user options.
    EXPECT_EQ(read.GetMapRenderOptions()->GetUserOptions() & CMapRenderingOptions::OPTION_TREES, 0u);
    EXPECT_FALSE(read.GetGraphicsSettings().IsFullscreen());
    EXPECT_EQ(read.GetGraphicsSettings().GetRefreshRate(), 0);
}

TEST_F(SettingsFile, AutosaveKeyword)
{
    // Quotes make no difference. An unknown word gives NEVER, not the default, while an empty
    // value leaves the default YEARLY in place.
    struct {
        char const* file;
        CSettings::AUTOSAVE expected;
    } const cases[] = {
        {"autosave=\"FIVE_YEAR\"\n", CSettings::FIVE_YEAR},
        {"autosave=FIVE_YEAR\n", CSettings::FIVE_YEAR},
        {"autosave=\"MONTHLY\"\n", CSettings::MONTHLY},
        {"autosave=\"yearly\"\n", CSettings::NEVER},  // exact case only
        {"autosave=\"\"\n", CSettings::YEARLY},       // empty keeps the default
    };
    for (auto const& c : cases) {
        // A new object for each case, so that a value kept from the case before cannot pass for a
        // default.
        CSettings settings;
        LoadFrom(settings, c.file);
        EXPECT_EQ(settings.GetAutosave(), c.expected) << c.file;
    }
    CSettings settings;
    LoadFrom(settings, "autosave=\"FIVE_YEAR\"\n");
    EXPECT_NE(SaveToText(settings).find("autosave=\"FIVE_YEAR\"\n"), std::string::npos);
    // A value outside the enumeration gives an empty string.
    EXPECT_EQ(CSettings::GetAutosaveString(static_cast<CSettings::AUTOSAVE>(5)), CString());
}

TEST_F(SettingsFile, OutlinerListIsWrittenOnlyWhenNotEmpty)
{
    CSettings settings;
    EXPECT_EQ(SaveToText(settings).find("outliner"), std::string::npos);
    settings.GetVisibleOutlinerTypes()->Append(3);
    settings.GetVisibleOutlinerTypes()->Append(7);
    std::string const text = SaveToText(settings);
    std::size_t const at = text.find("outliner={\n");
    ASSERT_NE(at, std::string::npos);
    // The values stand on one line, each followed by a space, including the last.
    EXPECT_NE(text.find("3 7 \n", at), std::string::npos);

    // Reading replaces the list rather than adding to it.
    CSettings read;
    // The 99 must be gone after loading: the size is 2, not 3, and the head is 3.
    read.GetVisibleOutlinerTypes()->Append(99);
    read.LoadSettings(true);
    ASSERT_EQ(read.GetVisibleOutlinerTypes()->GetSize(), 2);
    EXPECT_EQ(*read.GetVisibleOutlinerTypes()->GetHead(), 3);
}

TEST_F(SettingsFile, LoopbackLobbyAddressKeepsTheBuiltInOne)
{
    CSettings settings;
    // A loopback name in the file is ignored, while another name replaces the address, as the
    // second load on the same object shows.
    LoadFrom(settings, "serveradress=\"localhost\"\n");
    EXPECT_EQ(settings.GetMetaserverAdress(), CString(CSettings::DEFAULT_SERVER_ADDRESS));
    LoadFrom(settings, "serveradress=\"lobby.example.invalid\"\n");
    EXPECT_EQ(settings.GetMetaserverAdress(), CString("lobby.example.invalid"));
}

TEST_F(SettingsFile, StrayValueForABlockKeyDoesNotSwallowTheFile)
{
    CSettings settings;
    // Three keys that expect a block get a plain value. Each must consume just that value, so that
    // music_volume after them is still read, and the 4 must not end up in the outliner list.
    LoadFrom(settings, "gui=1\nmapRenderingOptions=yes\noutliner=4\nmusic_volume=10\n");
    EXPECT_EQ(settings.GetMusicVolume(), 10.0f);
    EXPECT_EQ(settings.GetVisibleOutlinerTypes()->GetSize(), 0);
}

TEST_F(SettingsFile, LanguageKeyword)
{
    CSettings settings;
    // The keyword is matched and written back in exactly this spelling, so it is part of the file
    // format.
    LoadFrom(settings, "gui={ language=l_portugese }\n");
    EXPECT_EQ(settings.GetGUISettings().GetLanguage(), 11);
    EXPECT_NE(SaveToText(settings).find("language=l_portugese\n"), std::string::npos);

    // The same object is loaded again on purpose: an unknown keyword keeps the language already
    // set, 11, unlike autosave, where an unknown word gives NEVER.
    LoadFrom(settings, "gui={ language=yes }\n");  // a keyword that is no language
    EXPECT_EQ(settings.GetGUISettings().GetLanguage(), 11);
    // Language keywords match in any case, while autosave words must match exactly.
    LoadFrom(settings, "gui={ language=L_Finnish }\n");
    EXPECT_EQ(settings.GetGUISettings().GetLanguage(), 13);

    settings.GetGUISettings().SetLanguage(0);  // no language: no key
    EXPECT_EQ(SaveToText(settings).find("language"), std::string::npos);
}

TEST(MapRenderingOptions, SwitchesMirrorIntoUserOptionBits)
{
    CSettings settings;
    WriteWholeFile(kSettingsFile, "mapRenderingOptions={ simpleWater=yes }\n");
    settings.LoadSettings(true);
    // This test does not use the fixture class, so it removes the file itself.
    std::filesystem::remove(kSettingsFile);
    CMapRenderingOptions* options = settings.GetMapRenderOptions();
    EXPECT_TRUE(options->RenderTrees());
    EXPECT_TRUE(options->UseOnmapObjects());
    EXPECT_TRUE(options->UseSimpleWater());
    // The water switch works in reverse: simple water on means the full water bit is off. The
    // other bits start set.
    EXPECT_EQ(options->GetUserOptions(), 0xFFFFu & ~CMapRenderingOptions::OPTION_FULL_WATER);
    options->SetSimpleWater(false);
    EXPECT_EQ(options->GetUserOptions(), 0xFFFFu);
    options->SetOnmapObjects(false);
    EXPECT_EQ(options->GetUserOptions(), 0xFFFFu & ~CMapRenderingOptions::OPTION_ONMAP_OBJECTS);

    // An error earlier in the file does not leave the bits behind the switches.
    WriteWholeFile(kSettingsFile, "graphics={ size={ x=1280 } }\nmapRenderingOptions={ renderTrees=no }\n");
    CSettings damaged;
    damaged.LoadSettings(true);
    std::filesystem::remove(kSettingsFile);
    EXPECT_FALSE(damaged.GetMapRenderOptions()->RenderTrees());
    EXPECT_EQ(damaged.GetMapRenderOptions()->GetUserOptions() & CMapRenderingOptions::OPTION_TREES, 0u);

    CMapRenderingOptions fresh;
    fresh.SetMapOptions(0xFFBE);
    EXPECT_EQ(fresh.GetOptions(), 0xFFBEu);
}

TEST(SystemSettings, MemoryIsRoundedUpTo16MiB)
{
    // 3000000000 bytes are a little over 2861 MiB, and the next multiple of 16 is 179 * 16 = 2864.
    // An exact multiple stays as it is, and one byte more moves up a full step.
    EXPECT_EQ(CSystemSettings::GetRoundedMemoryMB(3000000000ull), 2864);
    EXPECT_EQ(CSystemSettings::GetRoundedMemoryMB(16ull << 20), 16);
    EXPECT_EQ(CSystemSettings::GetRoundedMemoryMB((16ull << 20) + 1), 32);
}

TEST(SettingsSingleton, CreatedOnFirstAccessAndFreshAfterRelease)
{
    CSettings* first = CSettings::AccessInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CSettings::AccessInstance(), first);
    first->SetLastName("x");
    // Destroys the instance, so the pointer in first must not be used after this. The next access
    // makes a new object with an empty name.
    CSettings::UninitialiseInstance();
    EXPECT_EQ(CSettings::AccessInstance()->GetLastName(), CString());
}

TEST_F(SettingsFile, ASaveThatCannotWriteSaysSoAndLeavesTheOldFileWhole)
{
    CSettings settings;
    EXPECT_TRUE(settings.SaveSettings());
    std::string const before = ReadWholeFile(kSettingsFile);
    // Saving writes a second file and renames it over the first, so a save that fails halfway does
    // not touch the old settings.
    EXPECT_FALSE(std::filesystem::exists(kSettingsFile + ".tmp")) << "the temporary file renamed over the file";

    // A folder where the temporary file would go: nothing can be made there, even by root.
    std::filesystem::create_directory(kSettingsFile + ".tmp");
    // Changes a value so that a save that wrongly went through would show in the comparison with
    // the old text.
    settings.SetMasterVolume(12.0f);
    EXPECT_FALSE(settings.SaveSettings());
    EXPECT_EQ(ReadWholeFile(kSettingsFile), before);
    EXPECT_TRUE(std::filesystem::is_directory(kSettingsFile + ".tmp")) << "the folder is not the save's to remove";
    std::filesystem::remove(kSettingsFile + ".tmp");
    // The same object can save again once the obstacle is gone, and the volume set before the
    // failed attempt is not lost. It is written with six decimals.
    EXPECT_TRUE(settings.SaveSettings());
    EXPECT_NE(ReadWholeFile(kSettingsFile).find("master_volume=12.000000"), std::string::npos);
}
