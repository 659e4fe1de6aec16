// The rules that choose what stands on a province (city and fort classes, model names, the
// siege fire's share, who counts as no owner, the harbour's model, which unit figures show),
// and the figures' repository listing the anims folders under a mod that extends or replaces
// the graphics folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/system.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "game/country/construction.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/unitavatars.h"

namespace fs = std::filesystem;
using namespace ProvinceLooks;

TEST(ProvinceLooks, CityAndFortClassesAndModelNames)
{
  // The upper limits are inclusive: 5000 is still class 1 and 20000 still class 2, and the next
  // step above each moves up a class. Floats near 20000 lie 1/512 apart, so 20000.001f is really
  // about 20000.002; the row needs CFixedPoint to keep thousandths.
  struct
  {
    float size;
    int sizeClass;
  } const sizes[] = {{0.0f, 1}, {5000.0f, 1}, {5000.001f, 2}, {20000.0f, 2}, {20000.001f, 3}, {1e6f, 3}};
  for (auto const& c : sizes)
    EXPECT_EQ(CitySizeClass(CFixedPoint(c.size)), c.sizeClass) << c.size;
  // Levels up to 2 give class 1, 3 and 4 give class 2, and 5 or more stays at class 3. The rows
  // sit on both sides of each step, and 9 shows that the class stops growing.
  struct
  {
    int level, fortClass;
  } const forts[] = {{0, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {9, 3}};
  for (auto const& c : forts)
    EXPECT_EQ(FortClass(c.level), c.fortClass) << c.level;
  // The name is prefix, "city", size class, fort class: fort level 3 becomes class 2, hence
  // "_2_2".
  EXPECT_EQ(CityModel(CString("latingfx"), 2, FortClass(3), false).GetStdString(), "latingfx_city_2_2");
  // The size class passed here is 3, yet no 3 appears in the name: a colony has one model whatever
  // its size.
  EXPECT_EQ(CityModel(CString("latingfx"), 3, 1, true).GetStdString(), "latingfx_colony_1");
}

TEST(ProvinceLooks, SiegeFireOwnersAndHarbours)
{
  // 0.1 x result + 0.2, held at 1 from a result of 8 on.
  struct
  {
    int result;
    float share;
  } const fires[] = {{0, 0.2f}, {5, 0.7f}, {8, 1.0f}, {9, 1.0f}, {14, 1.0f}};
  // A result of 5 gives 0.1 x 5 + 0.2 = 0.7 and 8 gives exactly 1.0. Without the cap 14 would give
  // 1.6.
  for (auto const& c : fires)
    EXPECT_FLOAT_EQ(SiegeFireShare(c.result), c.share) << c.result;

  EXPECT_TRUE(IsNobody(CCountryTag()));
  // "XXX" and "KEL" carry the same number 12, so the letters alone must decide who is nobody.
  EXPECT_TRUE(IsNobody(CCountryTag("XXX", 12)));
  EXPECT_FALSE(IsNobody(CCountryTag("KEL", 12)));

  // Suffixes come in a fixed order, shipyard before ships. The last two rows differ only in fog,
  // which hides the ships but leaves the shipyard visible.
  struct
  {
    bool shipyard, ships, fog;
    char const* model;
  } const ports[] = {{false, false, false, "harbour"},
                     {true, false, false, "harbour_shipyard"},
                     {false, true, false, "harbour_ships"},
                     {true, true, false, "harbour_shipyard_ships"},
                     {true, true, true, "harbour_shipyard"}};
  for (auto const& c : ports)
    EXPECT_EQ(PortModel(c.shipyard, c.ships, c.fog).GetStdString(), c.model);
}

namespace
{
// A figure that only remembers whether it is shown, so a test can set the state beforehand and
// read back what ShowFirstRecruitment did to it.
class CShownFigure : public IConstructionFigure
{
public:
  explicit CShownFigure(bool shown) : m_bShown(shown) {}
  void SetProgress(uint16_t) override {}
  void Show(bool shown) override { m_bShown = shown; }
  bool IsShown() const override { return m_bShown; }

private:
  bool m_bShown;
};
} // namespace

// Each entry pairs "is a recruitment" with its figure. The list order decides which recruitment is
// first, and a figure pointer may be null.
TEST(ProvinceLooks, OnlyTheFirstRecruitmentShowsItsFigureOtherWorksKeepTheirs)
{
  // A building, a recruitment shown and one hidden, a recruitment without a figure (a pirate's),
  // then a recruitment and a colonist both shown.
  CShownFigure building(true), first(false), second(true), third(true), colony(true);
  // The first recruitment starts hidden and the later ones shown, so the call has to switch
  // figures both ways. The null entry in the middle must be passed over without being
  // dereferenced.
  ShowFirstRecruitment({{false, &building}, {true, &first}, {true, &second}, {true, nullptr}, {true, &third},
                        {false, &colony}});
  EXPECT_TRUE(building.IsShown());
  EXPECT_TRUE(first.IsShown()) << "the first recruitment comes forward";
  EXPECT_FALSE(second.IsShown());
  EXPECT_FALSE(third.IsShown()) << "later recruitments stay hidden";
  EXPECT_TRUE(colony.IsShown());
  // The first gone, the next one shows.
  ShowFirstRecruitment({{true, nullptr}, {true, &second}});
  EXPECT_FALSE(second.IsShown()) << "a figureless first recruitment keeps the place";
  // The choice is made anew from the list given: the second figure, hidden by the earlier calls,
  // comes back once it heads the list.
  ShowFirstRecruitment({{true, &second}, {true, &third}});
  EXPECT_TRUE(second.IsShown());
  EXPECT_FALSE(third.IsShown());
}

TEST(ProvinceLooks, AtMostOneFigureASlotAndShipsInPortOnlyFromAfar)
{
  // The standing unit keeps the struct's defaults, which the cases below take to be an army that
  // is still, on land and out of combat. Changing a default changes what they test.
  SUnitLook standing, moving, atSea, inPort, attacker, defender;
  moving.moving = true;
  atSea.atSea = true;
  inPort.army = false;
  inPort.hasShips = true;
  attacker.inCombat = attacker.attacking = true;
  defender.inCombat = true;
  // Three standing armies and a moving one: the first standing and the moving one show.
  {
    // ShowsFigure both reads and marks this array, so one array must serve all units of a province
    // and start out all false.
    bool slots[SLOT_COUNT] = {};
    std::vector<bool> shown;
    for (SUnitLook const& unit : {standing, standing, moving, standing})
      shown.push_back(ShowsFigure(unit, false, false, slots));
    // The moving army shows although a standing one came before it, because the two use different
    // slots. The list order settles who wins a slot.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
  }
  // In battle each side shows one figure, beside the standing one.
  {
    bool slots[SLOT_COUNT] = {};
    std::vector<bool> shown;
    for (SUnitLook const& unit : {attacker, defender, attacker, defender, standing})
      shown.push_back(ShowsFigure(unit, false, false, slots));
    // Attacker, defender and standing unit take three separate slots; the second attacker and
    // second defender find theirs taken.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true}));
  }
  struct
  {
    char const* name;
    SUnitLook unit;
    bool fog, zoomedOut, shows;
  } const cases[] = {
      {"army at sea, still", atSea, false, false, false},
      {"navy in port, near", inPort, false, false, false},
      {"navy in port, far", inPort, false, true, true},
      {"standing army under fog", standing, true, false, false},
  };
  for (auto const& c : cases)
  {
    // Fresh slots for each case, so that a refusal can come only from the unit, the fog or the
    // zoom and not from an earlier figure.
    bool slots[SLOT_COUNT] = {};
    EXPECT_EQ(ShowsFigure(c.unit, c.fog, c.zoomedOut, slots), c.shows) << c.name;
  }
  SUnitLook empty = inPort;
  empty.hasShips = false;
  bool slots[SLOT_COUNT] = {};
  // Zoomed out, the same navy with ships does show, so the missing ships alone cause the refusal.
  EXPECT_FALSE(ShowsFigure(empty, false, true, slots)) << "a port without ships";
  SUnitLook sailing = atSea;
  sailing.moving = true;
  EXPECT_TRUE(ShowsFigure(sailing, false, false, slots)) << "an army moving at sea shows";
}

// The anims folders of the base game and of a mod "m".
class FigureRepository : public ::testing::Test
{
protected:
  // The paths used here are relative, so the working directory changes first, and the files exist
  // before the directory settings are initialised.
  void SetUp() override
  {
    m_Previous = fs::current_path();
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/figuresmodXXXXXX";
    m_Root = mkdtemp(pattern);
    fs::current_path(m_Root);
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    // The model x exists in both trees, y only in the base game and z only in the mod; the texture
    // exists in both. That is enough to tell extending from replacing.
    for (char const* path : {"gfx/anims/x.mvla", "gfx/anims/y.mvla", "gfx/anims/AAA_1.dds", "mod/m/gfx/anims/x.mvla",
                             "mod/m/gfx/anims/z.mvla", "mod/m/gfx/anims/AAA_1.dds"})
    {
      fs::create_directories(fs::path(path).parent_path());
      std::ofstream(path) << "x";
    }
    CDirectorySettings::Init();
  }
  // The working directory is restored before the temporary tree is deleted, and the error code
  // keeps a failed deletion from throwing.
  void TearDown() override
  {
    CDirectorySettings::Deinit();
    CSystem::Destroy();
    fs::current_path(m_Previous);
    std::error_code error;
    fs::remove_all(m_Root, error);
  }
  // Paths written with forward slashes.
  static std::string Slashed(std::string text)
  {
    for (char& c : text)
      if (c == '\\')
        c = '/';
    return text;
  }
  // The folder argument has no effect on the expected records, which name the anims folders. The
  // blob's size bounds the text, so no terminating zero is needed.
  static std::string Records(CQRVSmallAvatarRepository& repository)
  {
    repository.ReadFromFolder(CString("unused"), nullptr);
    CBlob const* blob = repository.GetDeclarations();
    return Slashed(std::string(static_cast<char const*>(blob->GetData()), blob->GetSize()));
  }
  static std::string Texture(CQRVSmallAvatarRepository& repository, char const* name)
  {
    return Slashed(repository.GetTextureForCountry(CString(name)).GetStdString());
  }
  // The tests compare the whole text, so blank lines, spacing and the order of records count as
  // much as the paths.
  static std::string Record(char const* name, char const* path)
  {
    return std::string("\nanimatedType ={ \n\nname = \"") + name + "\"\nxfile = \"" + path + "\"\n}\n";
  }
  // The action becomes the key in front of "gfx" in the mod's file. Opening the stream truncates
  // the file, so a second call in one test replaces the first action.
  void Mod(char const* action)
  {
    std::ofstream("mod/m.mod") << "name = \"M\"\n" << action << " = \"gfx\"\n";
    ASSERT_TRUE(CDirectorySettings::AccessInstance()->LoadMod("m"));
  }

  fs::path m_Previous, m_Root;
};

TEST_F(FigureRepository, WithoutAModAllBaseModelsAndTextures)
{
  CQRVSmallAvatarRepository repository;
  EXPECT_EQ(Records(repository), "\nobjectTypes = {\n" + Record("x", "gfx/anims/x.mvla") +
                                     Record("y", "gfx/anims/y.mvla") + "\n}\n");
  repository.ReadTexturesFromFolder(CString("unused"), nullptr);
  EXPECT_EQ(Texture(repository, "AAA_1"), "gfx/anims/AAA_1.dds");
}

TEST_F(FigureRepository, AnExtendingModHidesTheBaseFileOfItsNameAReplacingOneAllBaseFiles)
{
  Mod("extend");
  CQRVSmallAvatarRepository repository;
  // The mod's records come first, then the base files whose names the mod lacks: base x is hidden,
  // y remains.
  EXPECT_EQ(Records(repository), "\nobjectTypes = {\n" + Record("x", "mod/m/gfx/anims/x.mvla") +
                                     Record("z", "mod/m/gfx/anims/z.mvla") + Record("y", "gfx/anims/y.mvla") +
                                     "\n}\n");
  repository.ReadTexturesFromFolder(CString("unused"), nullptr);
  EXPECT_EQ(Texture(repository, "AAA_1"), "mod/m/gfx/anims/AAA_1.dds");

  Mod("replace");
  CQRVSmallAvatarRepository replaced;
  // With the folder replaced, y disappears although the mod has no file of that name.
  EXPECT_EQ(Records(replaced), "\nobjectTypes = {\n" + Record("x", "mod/m/gfx/anims/x.mvla") +
                                   Record("z", "mod/m/gfx/anims/z.mvla") + "\n}\n");
}
