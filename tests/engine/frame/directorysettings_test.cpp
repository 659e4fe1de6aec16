/*
 * Checks how a mod's description file turns into folder redirections, and how file paths and
 * listings follow from them. The fixture brackets each test with Init and Deinit; in between a
 * test writes small files, calls LoadMod and asks the one shared instance for actions, folders and
 * paths. Until LoadMod has run, every folder is NOT_MODDED. Paths are compared as exact strings,
 * so the mix of slashes and backslashes is part of the expected result.
 */
#include "engine/frame/directorysettings.h"

#include <filesystem>
#include <vector>

#include "settings_fixture.h"

namespace {

// Copies the list in its own order, so that the standard algorithms can search it and positions
// can be compared.
std::vector<std::string> ToVector(CList<CString> const& list)
{
    std::vector<std::string> result;
    // The iterator turns false past the last element, so an empty list gives an empty vector.
    for (CList<CString>::Iterator it = list.GetHead(); it; it++)
        result.push_back((*it).GetString());
    return result;
}

// Mods written for one test and removed after it; the sample mod stays as shipped.
class ModFolder : public ::testing::Test {
protected:
    void SetUp() override { CDirectorySettings::Init(); }
    void TearDown() override
    {
        CDirectorySettings::Deinit();
        // A path written twice is listed twice, which does no harm: remove_all on a path that is
        // already gone is not an error.
        for (std::string const& path : _Written)
            std::filesystem::remove_all(path);
    }
    // The path is overwritten now and deleted in TearDown, so it must never name a file that is to
    // survive the test.
    void Write(std::string const& path, std::string const& text)
    {
        WriteWholeFile(path, text);
        _Written.push_back(path);
    }
    // Dereferences the instance, so it may be used only between Init and Deinit.
    CDirectorySettings& Settings() { return *CDirectorySettings::AccessInstance(); }

    std::vector<std::string> _Written;
};

}  // namespace

TEST_F(ModFolder, NoModUsesThePlainFolders)
{
    EXPECT_EQ(Settings().GetName(), CString());
    for (int folder = 0; folder < CDirectorySettings::NUMBER_OF_DIRECTORIES; ++folder) {
        EXPECT_EQ(Settings().GetModAction(folder), CDirectorySettings::NOT_MODDED);
        EXPECT_EQ(Settings().GetModDirectory(folder), Settings().GetOriginalDirectory(folder));
    }
    EXPECT_EQ(Settings().GetOriginalDirectory(CDirectorySettings::GFX), CString("gfx"));
    // The file part brings its own leading separator and is appended as it stands.
    EXPECT_EQ(Settings().GetFilePath(CDirectorySettings::COMMON, "\\defines.txt"), CString("common\\defines.txt"));
}

TEST_F(ModFolder, SampleModReplacesEventsAndExtendsLocalisation)
{
    Write("events/base_only.txt", "# base\n");
    Write("mod/sample/localisation/extra.csv", "EXTRA;Extra;\n");
    // The shared table is in both folders, extra.csv only in the mod and aa_base.csv only in the
    // base, which covers the three cases of an extended folder.
    Write("localisation/zz_shared.csv", "SHARED;Base;\n");
    Write("mod/sample/localisation/zz_shared.csv", "SHARED;Mod;\n");
    Write("localisation/aa_base.csv", "BASE;Base;\n");

    ASSERT_TRUE(Settings().LoadMod("sample"));
    EXPECT_EQ(Settings().GetName(), CString("SAMPLE_MOD"));
    EXPECT_EQ(Settings().GetModAction(CDirectorySettings::EVENTS), CDirectorySettings::REPLACE);
    EXPECT_EQ(Settings().GetModAction(CDirectorySettings::LOCALISATION), CDirectorySettings::EXTEND);
    EXPECT_EQ(Settings().GetModAction(CDirectorySettings::COMMON), CDirectorySettings::NOT_MODDED);
    EXPECT_EQ(Settings().GetModDirectory(CDirectorySettings::EVENTS), CString("mod\\sample\\events"));
    EXPECT_EQ(Settings().GetModDirectory(CDirectorySettings::LOCALISATION), CString("mod\\sample\\localisation"));

    // Replaced: only the mod's folder, even for a file the mod lacks.
    EXPECT_EQ(Settings().GetFilePath(CDirectorySettings::EVENTS, "\\base_only.txt"),
              CString("mod\\sample\\events\\base_only.txt"));
    // Extended: the mod where it has the file, the base folder otherwise.
    EXPECT_EQ(Settings().GetFilePath(CDirectorySettings::LOCALISATION, "/zz_shared.csv"),
              CString("mod\\sample\\localisation/zz_shared.csv"));
    EXPECT_EQ(Settings().GetFilePath(CDirectorySettings::LOCALISATION, "/aa_base.csv"),
              CString("localisation/aa_base.csv"));

    // Listing: base tables the mod does not override, then the mod's tables.
    std::vector<std::string> tables = ToVector(Settings().GetFileList(CDirectorySettings::LOCALISATION, ".csv"));
    // The four are aa_base, extra, zz_shared and the sample's own sample_mod; the base folder may
    // add more.
    ASSERT_GE(tables.size(), 4u);
    // Gives the position of a path, or the list's size when it is absent, so "less than size"
    // below means "found".
    auto at = [&](std::string const& path) { return std::find(tables.begin(), tables.end(), path) - tables.begin(); };
    EXPECT_EQ(std::count(tables.begin(), tables.end(), "localisation/zz_shared.csv"), 0);
    std::size_t const lastBase = at("localisation/aa_base.csv");
    EXPECT_LT(lastBase, tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // A search from position 0 only is a starts-with test; the mod's entries begin with "mod"
        // and are passed over.
        if (tables[i].rfind("localisation/", 0) == 0) {
            EXPECT_LT(i, at("mod\\sample\\localisation/extra.csv")) << tables[i];
        }
    }
    EXPECT_LT(at("mod\\sample\\localisation/extra.csv"), at("mod\\sample\\localisation/zz_shared.csv"));
    EXPECT_LT(at("mod\\sample\\localisation/sample_mod.csv"), tables.size());

    // The base folder does hold base_only.txt, but a replaced folder is not looked into when
    // listing.
    EXPECT_TRUE(ToVector(Settings().GetFileList(CDirectorySettings::EVENTS, ".txt")).empty());
}

TEST_F(ModFolder, UnknownFolderFailsButRecognisedFoldersStayRedirected)
{
    // The unrecognised "music" stands before "Events", so this also shows that reading goes on
    // after a bad folder. "Events" matches whatever its case and comes out as "events".
    Write("mod/mymod.mod", "name=\"MYMOD\"\nreplace=\"music\"\nreplace=\"Events\"\nunknown_key=1\n");
    EXPECT_FALSE(Settings().LoadMod("mymod"));
    // The name in the file is not taken over when loading fails.
    EXPECT_EQ(Settings().GetName(), CString());
    EXPECT_EQ(Settings().GetModAction(CDirectorySettings::EVENTS), CDirectorySettings::REPLACE);
    EXPECT_EQ(Settings().GetModDirectory(CDirectorySettings::EVENTS), CString("mod\\mymod\\events"));
}

TEST_F(ModFolder, LaterKeyForTheSameFolderWins)
{
    // The two spellings differ in case yet mean one folder. With no name key the load still
    // succeeds and the name stays empty.
    Write("mod/twice.mod", "extend=\"Localisation\"\nreplace=\"localisation\"\n");
    EXPECT_TRUE(Settings().LoadMod("twice"));
    EXPECT_EQ(Settings().GetModAction(CDirectorySettings::LOCALISATION), CDirectorySettings::REPLACE);
    EXPECT_EQ(Settings().GetName(), CString());
}

TEST_F(ModFolder, MissingOrUnsafeModNamesAreRefused)
{
    // Lies one level above the mod folder, so "../outside" would find a real file and its refusal
    // can't be put down to a missing one.
    Write("outside.mod", "replace=\"events\"\n");
    for (char const* name : {"nosuchmod", "../outside", "..\\outside", "sub/mod", "..", ""}) {
        EXPECT_FALSE(Settings().LoadMod(name)) << name;
        EXPECT_EQ(Settings().GetModAction(CDirectorySettings::EVENTS), CDirectorySettings::NOT_MODDED) << name;
        EXPECT_EQ(Settings().GetModName(), CString()) << name;
    }
}

TEST_F(ModFolder, FilePartsThatClimbOutResolveToNothing)
{
    ASSERT_TRUE(Settings().LoadMod("sample"));
    EXPECT_EQ(Settings().GetFilePath(CDirectorySettings::LOCALISATION, "\\..\\..\\settings.txt"), CString());
    EXPECT_EQ(Settings().GetFilePath(CDirectorySettings::COMMON, "/../settings.txt"), CString());
    // This path would end up inside the folder, as gfx\b.tga, and is refused all the same: a ".."
    // part is enough.
    EXPECT_EQ(CDirectorySettings::GetCorrectFileName("mod\\sample\\gfx", "gfx", "\\a\\..\\b.tga"), CString());
    // Two dots within a longer name are not a ".." part and pass.
    EXPECT_EQ(Settings().GetFilePath(CDirectorySettings::COMMON, "\\my..file.txt"), CString("common\\my..file.txt"));
}
