// What the start-up reads through a mod, over a copy of the sample data: the data checksum
// over both folders of an extending mod, the sprite and layout files of the interface folder.
#include "engine/frame/startupservices.h"

#include "engine/frame/directorysettings.h"
#include "engine/frame/interfacefiles.h"
#include "engine/frame/version.h"
#include "settings_fixture.h"

namespace {

// Copies the engine's list into a vector, which std::count, back and == can work on.
std::vector<std::string> ToVector(CList<CString> const& list)
{
    std::vector<std::string> result;
    for (CList<CString>::Iterator it = list.GetHead(); it; it++)
        result.push_back((*it).GetString());
    return result;
}

class StartupMod : public ::testing::Test {
protected:
    void SetUp() override { CDirectorySettings::Init(); }
    void TearDown() override
    {
        // Later tests list and sum the same folders, so a file left behind would change their
        // results. The folders around the files are not removed.
        CDirectorySettings::Deinit();
        for (std::string const& path : _Written)
            std::filesystem::remove_all(path);
    }
    // TearDown deletes the path and restores nothing, so a sample file that another test needs
    // must not be overwritten this way.
    void Write(std::string const& path, std::string const& text)
    {
        WriteWholeFile(path, text);
        _Written.push_back(path);
    }
    CDirectorySettings& Folders() { return *CDirectorySettings::AccessInstance(); }

    std::vector<std::string> _Written;
};

// A new CVersion starts from a data value of 0, so the result is the sum for whatever mod is
// loaded at the time of the call.
int32_t DataChecksum()
{
    CVersion version(CString("QRV v2.2"));
    AddDataChecksum(version);
    return version.GetData();
}

} // namespace

TEST_F(StartupMod, AnExtendingModsOwnFileIsReadAndBothFoldersAreSummed)
{
    // Taken before the mod is loaded, so it covers the base folders alone.
    int32_t const base = DataChecksum();
    Write("mod/techmod.mod", "name = \"TECHMOD\"\nextend = \"common\"\n");
    Write("mod/techmod/common/technology.txt", "# the mod's technology\n");
    ASSERT_TRUE(Folders().LoadMod("techmod"));

    EXPECT_EQ(std::string(Folders().GetFilePath(CDirectorySettings::COMMON, "\\technology.txt").GetString()),
              "mod\\techmod\\common\\technology.txt");
    EXPECT_EQ(std::string(Folders().GetFilePath(CDirectorySettings::COMMON, "\\policies.txt").GetString()),
              "common\\policies.txt");
    int32_t const modFile = CVersion::GetFileChecksum("mod/techmod/common/technology.txt");
    // A missing file sums to 0, and with that the comparison below could not tell whether the
    // mod's file was counted.
    ASSERT_GT(modFile, 0);
    // Added as unsigned because the checksum wraps at 32 bits, where signed overflow would be
    // undefined. The base files stay in the sum even where the mod has its own.
    EXPECT_EQ(DataChecksum(), static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(modFile)));
}

TEST_F(StartupMod, AModsSpriteFileHidesTheBaseFileOfTheSameNameInAnyCase)
{
    Write("interface/A.gfx", "# base\n");
    Write("mod/gfxmod.mod", "name = \"GFXMOD\"\nextend = \"interface\"\n");
    Write("mod/gfxmod/interface/a.gfx", "# mod\n");
    ASSERT_TRUE(Folders().LoadMod("gfxmod"));
    // A.gfx and a.gfx count as one name, so just the mod's file may remain in the list.
    std::vector<std::string> const files = ToVector(ListInterfaceFiles(Folders(), ".gfx"));
    EXPECT_EQ(std::count(files.begin(), files.end(), "interface/a.gfx"), 0);
    EXPECT_EQ(std::count(files.begin(), files.end(), "mod\\gfxmod\\interface/a.gfx"), 1);
    EXPECT_EQ(files.back(), "mod\\gfxmod\\interface/a.gfx") << "base files come first";
}

TEST_F(StartupMod, LayoutFilesAreTheNamesEndingInTheSuffix)
{
    Write("interface/zz.gui", "# base layout\n");
    // The suffix has to end the name here, unlike in CVersion::AddDirectory, which finds its
    // pattern anywhere in the name.
    Write("interface/zz.gui.bak", "# a stray copy\n");
    std::vector<std::string> const files = ToVector(ListInterfaceFiles(Folders(), ".gui"));
    EXPECT_EQ(std::count(files.begin(), files.end(), "interface/zz.gui"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "interface/zz.gui.bak"), 0);
}

TEST_F(StartupMod, AReplacingInterfaceWithoutLayoutsReadsNoLayoutFile)
{
    Write("interface/main.gui", "# base layout\n");
    Write("mod/guimod.mod", "name = \"GUIMOD\"\nreplace = \"interface\"\n");
    Write("mod/guimod/interface/only.gfx", "# mod sprites\n");
    ASSERT_TRUE(Folders().LoadMod("guimod"));
    // Replacing hides the whole base folder, so main.gui is not used to fill the gap even though
    // the mod has no layout of its own.
    EXPECT_TRUE(ToVector(ListInterfaceFiles(Folders(), ".gui")).empty());
    EXPECT_EQ(ToVector(ListInterfaceFiles(Folders(), ".gfx")),
              (std::vector<std::string>{"mod\\guimod\\interface/only.gfx"}));
}

TEST_F(StartupMod, LocalisationTablesJoinBaseFirstThenTheMod)
{
    ASSERT_TRUE(Folders().LoadMod("sample"));
    CBlob joined;
    int const tables = JoinLocalisationTables(joined);
    int const base = static_cast<int>(ToVector(CDirectorySettings::AccessInstance()->GetFileList(
                                                   CDirectorySettings::LOCALISATION, ".csv")).size());
    // The list is taken with the mod loaded; the number of joined tables must match it.
    EXPECT_EQ(tables, base);
    std::string const text(static_cast<char const*>(joined.GetData()), joined.GetSize());
    EXPECT_LT(text.find("January;"), text.find("SAMPLE_MOD;")) << "the mod's table is read last";
}
