/*
 * Feeds the graphics settings from their two sources, a configuration block read through ReadBlock
 * and a card played by CFakeProbe, and checks the values that result. Read takes in what the file
 * says; Init then consults the probe and cuts multisampling, anisotropy and adapter down to what
 * the card offers, so Read has to come first. The probe and the multisampling table are static and
 * outlive a single settings object, which is why the tests set and reset them around Init. The
 * resolution tests use neither and fill the mode list by hand.
 */
#include "engine/frame/graphicssettings.h"

#include <filesystem>
#include <set>

#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "settings_fixture.h"

namespace {

// A card as the probe reports it: the sample counts it supports and its capabilities.
class CFakeProbe : public CGraphicsProbe {
public:
    // An empty set stands for a card without multisampling.
    std::set<int> samples;
    CGraphicsProbe::SCaps caps;
    int adapters = 1;
    // Set by Open and Close, so that a test can tell whether Init both opened the probe and closed
    // it again.
    bool opened = false;
    bool closed = false;

    int GetVideoMemory() override { return 256; }
    void Open() override { opened = true; }
    int GetAdapterCount() override { return adapters; }
    SAdapterIdentifier GetAdapterIdentifier(int) override
    {
        SAdapterIdentifier id;
        id.Description = "Test card";
        id.Driver = "test";
        return id;
    }
    bool CheckMultiSampleType(int, bool, int count, int& qualityLevels) override
    {
        // Filled in even for an unsupported count, so the return value alone tells whether the
        // count can be used.
        qualityLevels = 1;
        return samples.count(count) != 0;
    }
    bool CreateDevice(int, bool) override { return true; }
    SCaps GetCaps() override { return caps; }
    bool CheckInstancingFormat() override { return false; }
    // With no modes reported there is no valid index to ask for, and GetDisplayMode can leave its
    // outputs alone.
    int GetDisplayModeCount() override { return 0; }
    void GetDisplayMode(int, int&, int&, int&) override {}
    void ShowMessage(CString const&, CString const&) override {}
    void Close() override { closed = true; }
};

// Reads a `graphics` block body into the settings.
void ReadBlock(CGraphicsSettings& settings, std::string const& body)
{
    // The text takes the way of a real settings file, through disc input, lexer and reader. The
    // body carries no outer braces, since Read starts inside the block.
    WriteWholeFile("graphics_block.txt", body);
    CReader reader(new CTextLexer(new CBufferedInputDiscFile("graphics_block.txt", false)), "UNNAMED_SESSION");
    settings.Read(reader);
    std::filesystem::remove("graphics_block.txt");
}

// The table is shared by all settings objects. Without clearing it, support found on one test's
// card could still count for the next card.
void ResetMultisamplingTable()
{
    for (int i = 0; i < CGraphicsSettings::MULTISAMPLING_RECORDS; ++i)
        CGraphicsSettings::_MultiSamlingData[i].bSupported = false;
}

}  // namespace

TEST(GraphicsSettings, SizeBelowTheMinimumIsRaised)
{
    CGraphicsSettings settings;
    // Both axes are too small here, and each is raised to its own minimum: 800 to 1024 and 600 to
    // 768.
    ReadBlock(settings, "size={ x=800 y=600 }\n");
    EXPECT_EQ(settings.GetSize().x, 1024);
    EXPECT_EQ(settings.GetSize().y, 768);
    ReadBlock(settings, "size={ x=1920 y=1080 }\n");
    EXPECT_EQ(settings.GetSize().x, 1920);
    EXPECT_EQ(settings.GetSize().y, 1080);
}

TEST(GraphicsSettings, ShadowSizeIsClampedAndRaisedToAPowerOfTwo)
{
    struct {
        int given;
        int expected;
    } const cases[] = {{3000, 4096}, {0, 256}, {-5, 256}, {300, 512}, {1024, 1024}, {9000, 4096}};
    for (auto const& c : cases) {
        CGraphicsSettings settings;
        ReadBlock(settings, "shadowSize=" + std::to_string(c.given) + "\n");
        EXPECT_EQ(settings.GetShadowSize(), c.expected) << c.given;
    }
}

TEST(GraphicsSettings, IgnoredKeysAreReadWithoutEffect)
{
    CGraphicsSettings settings;
    // The ignored keys come first, so the later values arrive only if the reader consumes each
    // ignored key together with its value.
    ReadBlock(settings, "firstRun=yes userAnisotropy=4 dynamic_lights=no adapter=1 vsync=no gamma=40\n");
    EXPECT_EQ(settings.GetAdapter(), 1);
    EXPECT_FALSE(settings.GetVSync());
    EXPECT_EQ(settings.GetGamma(), 40.0f);
    // Would be 4 if userAnisotropy were taken for the filtering level.
    EXPECT_EQ(settings.GetAnisotropicFiltering(), 0);
}

TEST(GraphicsSettings, InitClampsMultisamplingToTheCard)
{
    // The fallback is 2 and not the next lower count: 16 on a card with 2, 4 and 8 gives 2, not 8.
    // Only a card without any support gives 0.
    struct {
        char const* name;
        std::set<int> supported;
        int configured;
        int expectedSetting;
        int expectedLevel;
    } const cases[] = {
        {"8 on a 2-and-4 card falls back to 2", {2, 4}, 8, 2, 2},
        {"4 on a 2-and-4 card stays", {2, 4}, 4, 4, 4},
        {"no multisampling at all gives 0", {}, 2, 0, 0},
        {"16 on a card up to 8 falls back to 2", {2, 4, 8}, 16, 2, 2},
    };
    for (auto const& c : cases) {
        ResetMultisamplingTable();
        CFakeProbe probe;
        probe.samples = c.supported;
        // The settings keep a pointer to this local probe, so it is set before Init and taken back
        // to null before the probe leaves scope.
        CGraphicsSettings::SetProbe(&probe);
        CGraphicsSettings settings;
        ReadBlock(settings, "multisampling=" + std::to_string(c.configured) + "\n");
        settings.Init();
        CGraphicsSettings::SetProbe(nullptr);
        EXPECT_EQ(settings.GetMultisampling(), c.expectedSetting) << c.name;
        EXPECT_EQ(settings.GetMultisamplingLevel(), c.expectedLevel) << c.name;
        EXPECT_TRUE(probe.opened && probe.closed) << c.name;
    }
    // Leaves no support flags behind for tests that run later.
    ResetMultisamplingTable();
}

TEST(GraphicsSettings, InitTakesCapsAndClampsAnisotropy)
{
    ResetMultisamplingTable();
    CFakeProbe probe;
    probe.adapters = 1;
    probe.caps.nMaxAnisotropy = 4;
    probe.caps.nPixelShaderVersion = 0xFFFF0200;  // only the low 16 bits count
    probe.caps.nVertexShaderVersion = 0x0300;
    CGraphicsSettings::SetProbe(&probe);
    CGraphicsSettings settings;
    // Both values exceed the card: 16 against a maximum of 4, and adapter 3 where only one exists.
    ReadBlock(settings, "anisotropicFiltering=16 adapter=3\n");
    settings.Init();
    CGraphicsSettings::SetProbe(nullptr);
    EXPECT_EQ(settings.GetAnisotropicFiltering(), 4);
    EXPECT_EQ(settings.GetAdapter(), 0);  // no third adapter
    EXPECT_EQ(settings.GetPixelShaderVersion(), 0x0200);
    // The fake denies the instancing format, so the answer here does not depend on that check.
    EXPECT_TRUE(settings.SupportsInstancing());
    EXPECT_EQ(settings.GetVideoMemory(), 256);
    EXPECT_EQ(settings.GetVertexProcessing(), CGraphicsSettings::HARDWARE_VERTEXPROCESSING);
}

TEST(GraphicsSettings, FindBestResolution)
{
    CGraphicsSettings settings;
    // Six calls make five entries, because 1280 x 1024 at 60 and at 75 is one size with two rates.
    settings.AddResolution(1280, 1024, 60);
    settings.AddResolution(1280, 1024, 75);
    settings.AddResolution(1280, 768, 60);
    settings.AddResolution(1360, 768, 60);
    settings.AddResolution(1600, 900, 60);
    settings.AddResolution(1600, 1200, 60);
    ASSERT_EQ(settings.GetResolutions().GetSize(), 5);

    // The refresh rate is input and output at once: FindBestResolution reads it as the wanted rate
    // and overwrites it with the chosen one. From 70, 75 is 5 away and 60 is 10 away.
    settings.SetRefreshRate(70);
    CPoint<int> chosen = settings.FindBestResolution(CPoint<int>(1280, 1024), false);
    EXPECT_EQ(chosen.x, 1280);
    EXPECT_EQ(chosen.y, 1024);
    EXPECT_EQ(settings.GetRefreshRate(), 75);  // nearest to 70
    settings.FindBestResolution(CPoint<int>(1280, 1024), true);
    EXPECT_EQ(settings.GetRefreshRate(), 60);  // lowest

    // Two modes have height 768; width 1360 is 6 away from 1366, width 1280 is 86 away.
    chosen = settings.FindBestResolution(CPoint<int>(1366, 768), false);
    EXPECT_EQ(chosen.x, 1360);  // same height, nearest width
    // Of the two modes 1600 wide, height 900 is 100 away and 1200 is 200 away.
    chosen = settings.FindBestResolution(CPoint<int>(1600, 1000), false);
    EXPECT_EQ(chosen.y, 900);  // same width, nearest height
    // A rate none of the modes has, so any write to it would show.
    settings.SetRefreshRate(85);
    chosen = settings.FindBestResolution(CPoint<int>(640, 480), false);
    EXPECT_EQ(chosen.x, 640);  // nothing close: the wanted size, refresh untouched
    EXPECT_EQ(settings.GetRefreshRate(), 85);

    // Zero is kept although the size matches a mode with two rates to choose from.
    settings.SetRefreshRate(0);  // windowed: no rate chosen
    settings.FindBestResolution(CPoint<int>(1280, 1024), false);
    EXPECT_EQ(settings.GetRefreshRate(), 0);
}

// Whether a full-screen size can be met by an offered mode, or the screen's own size must
// stand in; a mode listed twice keeps one entry per rate, and the desktop's size joins the list
// under the modes' own limits.
TEST(GraphicsSettings, OffersNearAndTheDesktopsSize)
{
    CGraphicsSettings settings;
    settings.AddResolution(1280, 1024, 60);
    settings.AddResolution(1280, 1024, 60);
    settings.AddResolution(1920, 1080, 60);
    ASSERT_EQ(settings.GetResolutions().GetSize(), 2);
    EXPECT_EQ(settings.GetResolutions()[0].GetRefreshRates().GetSize(), 1);

    struct SCase {
        int width, height;
        bool offered;
    } const cases[] = {
        {1280, 1024, true},   // a mode
        {1280, 768, true},    // same width: FindBestResolution takes 1280 x 1024
        {1600, 1080, true},   // same height
        {1024, 768, false},   // nothing near: the desktop's size stands in
        {2560, 1440, false},
    };
    // One equal axis is enough, however far off the other is: 1600 x 1080 counts as near to 1920 x
    // 1080.
    for (SCase const& c : cases)
        EXPECT_EQ(settings.OffersNear(CPoint<int>(c.width, c.height)), c.offered) << c.width << "x" << c.height;

    settings.AddDesktopResolution(800, 600, 60);  // below the smallest size the game lays out
    EXPECT_EQ(settings.GetResolutions().GetSize(), 2);
    settings.AddDesktopResolution(1920, 1080, 60);  // already a mode
    EXPECT_EQ(settings.GetResolutions().GetSize(), 2);
    // Exactly the smallest size, 1024 x 768, is accepted, and a rate of 0 does not keep it out.
    // OffersNear, false for this size above, is true once it has joined the list.
    settings.AddDesktopResolution(1024, 768, 0);  // a virtual screen without a rate
    ASSERT_EQ(settings.GetResolutions().GetSize(), 3);
    EXPECT_TRUE(settings.OffersNear(CPoint<int>(1024, 768)));
}
