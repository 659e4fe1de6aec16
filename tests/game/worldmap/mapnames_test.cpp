// Names and trees of the drawn map without a device: which name takes a slot and how it fades
// in, how long names are cut, where the trees of a small map stand, and what a tree buffer
// holds for a quad.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/map/map.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvmapcache.h"
#include "tests/game/worldmap/mapfolder.h"

namespace
{
class CTokens : public ::testing::Environment
{
public:
  void TearDown() override { CLexer::DestroyTokens(); }
};
::testing::Environment* const g_Tokens = ::testing::AddGlobalTestEnvironment(new CTokens);

SProvinceText& AddText(SProvincesQuad& quad, int id, bool shown)
{
  SProvinceText& text = quad.texts.emplace_back();
  text.provinceId = id;
  text.shown = shown;
  return text;
}

TEST(ProvinceNames, SlotsGoToShownNamesInViewInOrder)
{
  SProvincesQuad quads[3];
  SProvinceText& a = AddText(quads[0], 1, true);
  SProvinceText& hidden = AddText(quads[0], 2, false);
  SProvinceText& c = AddText(quads[1], 3, true);
  SProvinceText& outOfView = AddText(quads[2], 4, true);
  std::deque<int> const visible = {0, 1};
  std::vector<SProvinceTextSlot> slots(PROVINCE_TEXT_SLOTS);
  bool changed = false;

  EXPECT_EQ(TakeProvinceTextSlot(quads, visible, slots, 1.0f, changed), 0);
  EXPECT_EQ(a.slot, 0);
  EXPECT_EQ(slots[0].text, &a);
  EXPECT_EQ(slots[0].alpha, 0);
  EXPECT_FLOAT_EQ(slots[0].startTime, 1.0f);
  // The undiscovered name is passed over, the next quad's name is next.
  EXPECT_EQ(TakeProvinceTextSlot(quads, visible, slots, 1.0f, changed), 1);
  EXPECT_EQ(c.slot, 1);
  EXPECT_EQ(TakeProvinceTextSlot(quads, visible, slots, 1.0f, changed), -1);
  EXPECT_EQ(hidden.slot, -1);
  EXPECT_EQ(outOfView.slot, -1);

  // A moved name: the next one built is opaque at once, the one after fades in again.
  FreeProvinceTextSlot(a, slots);
  FreeProvinceTextSlot(c, slots);
  EXPECT_FALSE(slots[0].used);
  changed = true;
  EXPECT_EQ(TakeProvinceTextSlot(quads, visible, slots, 2.0f, changed), 0);
  EXPECT_EQ(slots[0].alpha, 255);
  EXPECT_FALSE(changed);
  EXPECT_EQ(TakeProvinceTextSlot(quads, visible, slots, 2.0f, changed), 1);
  EXPECT_EQ(slots[1].alpha, 0);
}

TEST(ProvinceNames, AllSlotsInUseLeaveNewNamesUnbuiltUntilOneIsFreed)
{
  SProvincesQuad quads[2];
  std::vector<SProvinceText*> built;
  for (int id = 1; id <= PROVINCE_TEXT_SLOTS; ++id)
    built.push_back(&AddText(quads[0], id, true));
  SProvinceText& late = AddText(quads[1], 999, true);
  std::vector<SProvinceTextSlot> slots(PROVINCE_TEXT_SLOTS);
  bool changed = false;
  std::deque<int> const visible = {0, 1};
  for (int i = 0; i < PROVINCE_TEXT_SLOTS; ++i)
    ASSERT_EQ(TakeProvinceTextSlot(quads, visible, slots, 0.0f, changed), i);
  EXPECT_EQ(TakeProvinceTextSlot(quads, visible, slots, 0.0f, changed), -1);
  EXPECT_EQ(late.slot, -1);
  // The first quad leaves the view: its names free their slots, the late name takes the lowest.
  for (SProvinceText& text : quads[0].texts)
    FreeProvinceTextSlot(text, slots);
  EXPECT_EQ(TakeProvinceTextSlot(quads, {1}, slots, 0.0f, changed), 0);
  EXPECT_EQ(late.slot, 0);
}

TEST(ProvinceNames, FadeInAt170ASecond)
{
  std::vector<SProvinceTextSlot> slots(3);
  slots[0] = {true, 0, 10.0f, nullptr};
  slots[1] = {true, 255, 10.0f, nullptr};  // already opaque: left alone
  slots[2] = {false, 0, 10.0f, nullptr};   // free: left alone
  struct SCase
  {
    float now;
    int alpha;
  } const cases[] = {{10.0f, 0}, {10.5f, 85}, {11.0f, 170}, {11.5f, 255}, {20.0f, 255}, {9.0f, 0}};
  for (SCase const& c : cases)
  {
    slots[0].alpha = 0;
    FadeProvinceTextSlots(slots, c.now);
    EXPECT_EQ(slots[0].alpha, c.alpha) << c.now;
    EXPECT_EQ(slots[1].alpha, 255);
    EXPECT_EQ(slots[2].alpha, 0);
  }
}

TEST(ProvinceNames, LongNamesAreCut)
{
  std::string const fifty(50, 'n');
  EXPECT_EQ(std::string(ProvinceNameAsDrawn(CString(fifty.c_str())).GetCharPtr()), fifty);
  EXPECT_EQ(std::string(ProvinceNameAsDrawn(CString((fifty + "x").c_str())).GetCharPtr()), std::string(49, 'n'));
  EXPECT_EQ(std::string(ProvinceNameAsDrawn(CString("Ile")).GetCharPtr()), "Ile");
}

TEST(Trees, FadeWithTheCameraHeight)
{
  struct SCase
  {
    float height;
    int alpha;
  } const cases[] = {{0.0f, 255}, {30.0f, 255}, {62.0f, 153}, {100.0f, 31}, {100.5f, 0}, {101.0f, 0}};
  for (SCase const& c : cases)
    EXPECT_EQ(TreeAlpha(c.height), c.alpha) << c.height;
}

// A 60 x 4 map over two quads (the second cut at the map's edge): province 1 west, 2 east,
// the last row sea. Pines (density 0.5) on row 0, the four forest colours (classes 0 to 3) on
// row 1, a terrain naming no tree type, one of a type of density 0, forest in the edge quad.
class TreePlacement : public ::testing::Test
{
protected:
  TreePlacement() : m_Folder("treeplacement", 60, 4, 4, 3, 1)
  {
    m_Folder.Fill(2, 30, 0, 60, 3);
    m_Folder.Fill(3, 0, 3, 60, 4);
    m_Folder.SetTerrainText("plains = { color = { 1 } }\n"
                            "forest = { color = { 10 11 12 13 } tree = \"leaftree\" }\n"
                            "stumps = { color = { 20 } tree = \"nosuchtree\" }\n"
                            "pines = { color = { 30 } tree = \"pinetree\" }\n"
                            "dead = { color = { 40 } tree = \"deadtree\" }\n"
                            "ocean = { color = { 254 } is_water = yes }\n");
    for (int x = 0; x < 8; ++x)
      m_Folder.SetTerrain(x, 0, 30);
    m_Folder.SetTerrain(35, 0, 30);
    for (int x = 0; x < 4; ++x)
      m_Folder.SetTerrain(x, 1, 10 + x);
    m_Folder.SetTerrain(5, 1, 20);
    m_Folder.SetTerrain(6, 1, 20);
    m_Folder.SetTerrain(10, 1, 40);
    for (int x = 52; x < 56; ++x)
      m_Folder.SetTerrain(x, 2, 10);
    m_Folder.Write();
    std::ofstream(m_Folder.MapFile("default.map"), std::ios::app) << "tree_definition = \"trees.txt\"\n";
    std::ofstream(m_Folder.MapFile("trees.txt"))
        << "leaftree = { texture = \"leaftree.dds\" tree_density = 1.0 }\n"
           "pinetree = { texture = \"pinetree.dds\" tree_density = 0.5 }\n"
           "deadtree = { texture = \"pinetree.dds\" tree_density = 0 }\n";
    std::filesystem::create_directories(m_Folder.Root() / "cache");
    m_pMap = m_Folder.Load();
    m_pCache = std::make_unique<CQRVMapCache>(*m_pMap, CString((m_Folder.Root() / "cache" / "map.bin").string()));
    m_Index = {{CString("leaftree"), 0}, {CString("pinetree"), 1}, {CString("deadtree"), 2}};
  }

  static std::vector<float> Xs(std::vector<CVector3<float>> const& trees)
  {
    std::vector<float> xs;
    for (CVector3<float> const& tree : trees)
      xs.push_back(tree.x);
    return xs;
  }

  CMapFolder m_Folder;
  std::unique_ptr<CMap> m_pMap;
  std::unique_ptr<CQRVMapCache> m_pCache;
  std::map<CString, int> m_Index;
};

TEST_F(TreePlacement, KeepsTheDrawsTheDensityAllowsInScanOrder)
{
  ASSERT_EQ(m_pMap->GetTreeList().GetSize(), 3);
  CSimpleRandom random;
  random.Seed(42);
  std::set<CTerrain const*> logged;
  SProvincesQuad west, east;
  // The generator's first draws from 42: 0.0054, 0.0122, 0.545, 0.917, 0.491, 0.393, 0.245,
  // 0.233 (the row of pines: all but the third and fourth at or below 0.5), 0.482 (the lone
  // pine of province 2), then four forest pixels of density 1 and the dead tree's draw.
  EXPECT_EQ(PlaceQuadTrees(*m_pMap, *m_pCache, m_Index, 0, 2, random, west, logged), 11);
  ASSERT_EQ(west.treeLookup.size(), 2u);
  EXPECT_EQ(west.treeLookup.at(0), 1);
  EXPECT_EQ(west.treeLookup.at(1), 2);
  ASSERT_EQ(west.treePositions.size(), 3u);
  EXPECT_EQ(Xs(west.treePositions[1][0]), (std::vector<float>{-25, -24, -21, -20, -19, -18}));
  EXPECT_EQ(Xs(west.treePositions[1][1]), (std::vector<float>{10}));
  EXPECT_EQ(Xs(west.treePositions[0][0]), (std::vector<float>{-25, -24, -23, -22}));
  EXPECT_EQ(west.treeClasses[0][0], (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(west.treeClasses[1][0], (std::vector<int>(6, 0)));
  EXPECT_TRUE(west.treePositions[2][0].empty());
  CVector3<float> const& first = west.treePositions[0][0][0];
  EXPECT_FLOAT_EQ(first.z, 1.0f - 25.0f);
  EXPECT_FLOAT_EQ(first.y, m_pCache->GetTopology(0.0f, 1.0f));
  // The terrain naming no tree type plants nothing and is told once for its two pixels.
  EXPECT_EQ(logged.size(), 1u);

  // The edge quad scans only the ten columns inside the map; its centre stays at 75.
  EXPECT_EQ(PlaceQuadTrees(*m_pMap, *m_pCache, m_Index, 1, 2, random, east, logged), 4);
  EXPECT_EQ(east.treeLookup.at(0), 2);
  EXPECT_EQ(Xs(east.treePositions[0][0]), (std::vector<float>{-23, -22, -21, -20}));
  EXPECT_FLOAT_EQ(east.treePositions[0][0][0].z, 2.0f - 25.0f);
}

TEST(TreeBuffers, CountsCopiesAndShiftsTheTreesOfAQuad)
{
  CSimpleRandom random;
  random.Seed(42);
  std::vector<SProvinceTreeVertex> const treeTemplate = MakeTreeTemplate(random);
  ASSERT_EQ(treeTemplate.size(), static_cast<std::size_t>(TREE_TEMPLATE_TREES * TREE_VERTICES));
  // Province 5 with 130 trees of type 0 (class 1), province 6 undiscovered with 3 of type 1,
  // province 7 in winter with 2 of type 1 (class 3).
  SProvincesQuad quad;
  quad.treeLookup = {{0, 5}, {1, 6}, {2, 7}};
  quad.treePositions.assign(2, std::vector<std::vector<CVector3<float>>>(3));
  quad.treeClasses.assign(2, std::vector<std::vector<int>>(3));
  for (int n = 0; n < 130; ++n)
  {
    quad.treePositions[0][0].push_back(CVector3<float>(static_cast<float>(n), 2.0f, -3.0f));
    quad.treeClasses[0][0].push_back(1);
  }
  for (int n = 0; n < 3; ++n)
    quad.treePositions[1][1].push_back(CVector3<float>(0, 0, 0)), quad.treeClasses[1][1].push_back(0);
  for (int n = 0; n < 2; ++n)
    quad.treePositions[1][2].push_back(CVector3<float>(1.0f, 0, 0)), quad.treeClasses[1][2].push_back(3);
  auto hidden = [](int id) { return id == 6; };
  auto winter = [](int id) { return id == 7; };
  STreeQuad buffer;
  std::vector<SProvinceTreeVertex> vertices(135 * TREE_VERTICES);
  EXPECT_EQ(FillTreeBuffer(quad, 2, treeTemplate, hidden, winter, buffer, vertices.data()), 132 * TREE_VERTICES);
  EXPECT_EQ(buffer.firstVertex, (std::vector<int>{0, 130 * TREE_VERTICES}));
  EXPECT_EQ(buffer.vertexCount, (std::vector<int>{130 * TREE_VERTICES, 2 * TREE_VERTICES}));
  for (int n : {0, 99, 100, 129})
    for (int k : {0, TREE_VERTICES / 2 + 1, TREE_VERTICES - 1})
    {
      SProvinceTreeVertex const& out = vertices[static_cast<std::size_t>(n * TREE_VERTICES + k)];
      SProvinceTreeVertex const& in = treeTemplate[static_cast<std::size_t>(n % 100 * TREE_VERTICES + k)];
      EXPECT_FLOAT_EQ(out.x, in.x + static_cast<float>(n)) << n << " " << k;
      EXPECT_FLOAT_EQ(out.y, in.y + 2.0f);
      EXPECT_FLOAT_EQ(out.z, in.z - 3.0f);
      EXPECT_FLOAT_EQ(out.u, in.u);
      EXPECT_FLOAT_EQ(out.v, in.v + 0.25f);
    }
  // The winter province's trees move to the texture's winter half and their class row.
  for (int k = 0; k < TREE_VERTICES; ++k)
  {
    SProvinceTreeVertex const& out = vertices[static_cast<std::size_t>(131 * TREE_VERTICES + k)];
    SProvinceTreeVertex const& in = treeTemplate[static_cast<std::size_t>(31 * TREE_VERTICES + k)];
    EXPECT_FLOAT_EQ(out.u, in.u + 0.5f);
    EXPECT_FLOAT_EQ(out.v, in.v + 0.75f);
  }
  // Once discovered, the hidden province's trees count too.
  EXPECT_EQ(FillTreeBuffer(quad, 2, treeTemplate, [](int) { return false; }, winter, buffer, nullptr),
            135 * TREE_VERTICES);
}

// A shipped tree texture's texels, B G R A (uncompressed 32-bit, after the 128-byte header).
std::vector<unsigned char> TreeTexels(char const* name, int& width, int& height)
{
  std::ifstream in(std::filesystem::path(PROJECT_SOURCE_DIR) / "data/map/terrain" / name, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 128)
    return {};
  height = bytes[12] | bytes[13] << 8;
  width = bytes[16] | bytes[17] << 8;
  return std::vector<unsigned char>(bytes.begin() + 128, bytes.end());
}

TEST(TreeBuffers, TemplateTreesAreConesAsWideAsTheirTexturesFoot)
{
  CSimpleRandom random;
  random.Seed(42);
  std::vector<SProvinceTreeVertex> const trees = MakeTreeTemplate(random);
  ASSERT_EQ(TREE_VERTICES, 7);
  ASSERT_EQ(trees.size(), static_cast<std::size_t>(TREE_TEMPLATE_TREES * TREE_VERTICES));
  for (int n : {0, 99})
  {
    // The tip: the crown's height and slice, in the middle (it does not move as the tree shrinks).
    SProvinceTreeVertex const& tip = trees[static_cast<std::size_t>(n * TREE_VERTICES)];
    EXPECT_FLOAT_EQ(tip.x, 0.0f);
    EXPECT_FLOAT_EQ(tip.z, 0.0f);
    EXPECT_FLOAT_EQ(tip.y, 0.5f);
    EXPECT_FLOAT_EQ(tip.u, 0.4375f);
    EXPECT_FLOAT_EQ(tip.dx, 0.0f);
    EXPECT_FLOAT_EQ(tip.dz, 0.0f);
    // The rim: a hexagon at the foot's height and slice, its offsets where its corners lie.
    SProvinceTreeVertex const* rim = &tip + 1;
    float const radius2 = rim[0].x * rim[0].x + rim[0].z * rim[0].z;
    for (int k = 0; k < TREE_SIDES; ++k)
    {
      EXPECT_FLOAT_EQ(rim[k].y, 0.05f);
      EXPECT_FLOAT_EQ(rim[k].u, 0.0625f);
      EXPECT_FLOAT_EQ(rim[k].v, 0.125f);
      EXPECT_FLOAT_EQ(rim[k].dx, rim[k].x);
      EXPECT_FLOAT_EQ(rim[k].dz, rim[k].z);
      SProvinceTreeVertex const& next = rim[(k + 1) % TREE_SIDES];
      EXPECT_NEAR(next.x * next.x + next.z * next.z, radius2, 1e-5f);
      EXPECT_NEAR(rim[k].x * next.x + rim[k].z * next.z, 0.5f * radius2, 1e-5f) << "a sixth of a turn";
    }
  }
  // The first draw from 42 turns the first tree: corner 0 = r (sin a, -cos a).
  float const a = 0.0053642117f * 2.0f * 3.1415927f;
  float const radius = std::sqrt(trees[1].x * trees[1].x + trees[1].z * trees[1].z);
  EXPECT_NEAR(trees[1].x, radius * std::sin(a), 1e-5f);
  EXPECT_NEAR(trees[1].z, -radius * std::cos(a), 1e-5f);

  // The rim covers as much ground as the foot slice's disc of opaque texels in the shipped
  // textures (every class row and the winter half), a cell of 16 texels being the tree's 2.4.
  for (char const* name : {"leaftree.dds", "pinetree.dds"})
  {
    int width = 0, height = 0;
    std::vector<unsigned char> const texels = TreeTexels(name, width, height);
    ASSERT_EQ(texels.size(), 4u * static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) << name;
    int opaque = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        opaque += x % (width / 2) < width / 8 && texels[4u * static_cast<std::size_t>(y * width + x) + 3] > 8;
    float const texel = 2.4f / static_cast<float>(width / 8);
    float const disc = static_cast<float>(opaque) / 8.0f * texel * texel;  // 4 rows x 2 halves
    EXPECT_NEAR(1.5f * std::sqrt(3.0f) * radius * radius / disc, 1.0f, 0.1f) << name;
  }
}

TEST(TreeBuffers, EachLayerTakesTheMeanColourOfItsSlicesOpaqueTexels)
{
  // The shipped textures: one colour a season.
  struct
  {
    char const* name;
    float summer[3], winter[3];
  } const shipped[] = {{"leaftree.dds", {110, 200, 30}, {240, 240, 250}},
                       {"pinetree.dds", {20, 90, 70}, {225, 235, 245}}};
  for (auto const& expected : shipped)
  {
    int width = 0, height = 0;
    std::vector<unsigned char> const texels = TreeTexels(expected.name, width, height);
    ASSERT_FALSE(texels.empty()) << expected.name;
    STreeColours const colours = TreeColours(texels.data(), width, height, 4 * width);
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(colours.rgba[c][k] * 255.0f, (c < 2 ? expected.summer : expected.winter)[k], 0.01f)
            << expected.name << " " << c << " " << k;
  }
  // 16 x 2: the summer crown's slice (x 6, 7) has a red texel and a half-clear blue one; the
  // summer foot (x 0, 1) nothing opaque, so it takes the half's mean; the winter half is clear.
  std::vector<unsigned char> small(16 * 2 * 4, 0);
  auto set = [&small](int x, int y, unsigned char b, unsigned char g, unsigned char r, unsigned char a) {
    unsigned char* texel = &small[static_cast<std::size_t>(4 * (16 * y + x))];
    texel[0] = b, texel[1] = g, texel[2] = r, texel[3] = a;
  };
  set(7, 1, 0, 0, 255, 255);
  set(6, 0, 255, 0, 0, 100);
  set(3, 0, 0, 255, 0, 200);  // a middle slice no layer reads
  STreeColours const colours = TreeColours(small.data(), 16, 2, 64);
  struct
  {
    int layer;
    float rgba[4];
  } const cases[] = {{1, {1, 0, 0, 1}}, {0, {0.5f, 0.5f, 0, 1}}, {2, {0.3f, 0.5f, 0.2f, 1}}, {3, {0.3f, 0.5f, 0.2f, 1}}};
  for (auto const& expected : cases)
    for (int k = 0; k < 4; ++k)
      EXPECT_FLOAT_EQ(colours.rgba[expected.layer][k], expected.rgba[k]) << expected.layer << " " << k;
  // No texture at all: the plain green everywhere.
  EXPECT_FLOAT_EQ(TreeColours(nullptr, 0, 0, 0).rgba[1][1], 0.5f);
}
}  // namespace
