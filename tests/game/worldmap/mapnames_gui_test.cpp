// Names, trees and images on the ground of the generated world, on a real window. A known
// province's name covers more of its box in the font's white after two seconds than just after
// it was built, and none shows from height 150; a tree's top shows its texture's colour above
// the terrain near the ground, none at height 101, the winter half's colour in winter, and
// none while its province is undiscovered; a name over winter forest has a dark outline where
// it crosses the white trees; the selection ring shows its colour around a
// province's mean pixel and an effect that ended leaves the terrain as it was and is deleted.
// The projections' timing is checked frame by frame. Screenshots are saved beside the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/settings.h"
#include "engine/graphics/bitmapfont.h"
#include "engine/graphics/displaywindow.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/terrain.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/projection.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "platform/d3d9/d3d9.h"
#include "tools/gfxview/framepixels.h"
#include "tests/game/worldmap/worldmapwindow.h"

using namespace Windows;

namespace
{
constexpr unsigned int TREES = CProvinceManager::TREES_OPTION, TEXTS = CProvinceManager::TEXTS_OPTION,
                       ARROWS = CProvinceManager::ARROWS_OPTION;

int Channel(unsigned int colour, int shift) { return static_cast<int>(colour >> shift & 0xFF); }
bool Near(unsigned int colour, int r, int g, int b, int tolerance)
{
  return std::abs(Channel(colour, 16) - r) <= tolerance && std::abs(Channel(colour, 8) - g) <= tolerance &&
         std::abs(Channel(colour, 0) - b) <= tolerance;
}

class MapNamesOnScreen : public WorldMapWindowTest
{
protected:
  static void SetUpTestSuite()
  {
    ASSERT_NO_FATAL_FAILURE(MakeWorld("/tmp/mapnamesXXXXXX"));
    ASSERT_NO_FATAL_FAILURE(OpenWindow("Map names test", true));
    // The world's name font and ground images, as the game reads its interface files.
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/map.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    sGraphics->InitGraphics();
    ASSERT_NO_FATAL_FAILURE(LoadMap());
  }
  static void TearDownTestSuite()
  {
    CloseWindow();
    RemoveWorld();
  }

  CProvinceManager& Manager() { return sGraphicalMap->GetProvinceManager(); }
  void Draw(CQRVCamera& camera, unsigned int options)
  {
    WorldMapWindowTest::Draw(camera, CMapRenderingOptions::MODE_TERRAIN, false, options, 0.0);
  }
  CPoint<int> ScreenAt(CQRVCamera& camera, float x, float height, float y)
  {
    CVector3<float> const point(x - camera.Get2dPosition().x, height, y - camera.Get2dPosition().y);
    return ScreenOf(m_Window, CPoint<int>(kWidth, kHeight), point);
  }
  unsigned int Pixel(CPoint<int> at) { return PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), at); }
  // The whole frame, 0xRRGGBB by pixel, read back once.
  std::vector<unsigned int> Frame()
  {
    std::vector<unsigned int> pixels;
    IDirect3DDevice9* device = sGraphics->GetDevice();
    IDirect3DSurface9* copy = nullptr;
    if (FAILED(device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                                   nullptr)) ||
        copy == nullptr)
      return pixels;
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(device->GetFrontBufferData(0, copy)) && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
    {
      pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          pixels[static_cast<std::size_t>(y) * kWidth + x] =
              reinterpret_cast<unsigned int const*>(static_cast<unsigned char const*>(locked.pBits) +
                                                    static_cast<std::size_t>(y) * locked.Pitch)[x] &
              0xFFFFFFu;
      copy->UnlockRect();
    }
    copy->Release();
    return pixels;
  }
  // Near-white pixels (the name font's colour) in a box around a screen point.
  int WhiteAround(CPoint<int> centre, int halfWidth, int halfHeight)
  {
    std::vector<unsigned int> const frame = Frame();
    int count = 0;
    for (int y = std::max(centre.y - halfHeight, 0); y < std::min(centre.y + halfHeight, kHeight) && !frame.empty(); ++y)
      for (int x = std::max(centre.x - halfWidth, 0); x < std::min(centre.x + halfWidth, kWidth); ++x)
        if (Near(frame[static_cast<std::size_t>(y) * kWidth + x], 255, 255, 255, 30))
          ++count;
    return count;
  }
  // No water within the margin of (x, y).
  static bool Inland(int x, int y, int margin)
  {
    for (int dy = -margin; dy <= margin; ++dy)
      for (int dx = -margin; dx <= margin; ++dx)
        if (sCache->IsWater(x + dx, y + dy))
          return false;
    return true;
  }
  // The name record of a province, and the quad that holds it.
  SProvinceText* TextOf(int id, int* quadIndex = nullptr)
  {
    for (int q = 0; q < Manager().GetNumQuads(); ++q)
      for (SProvinceText& text : Manager().AccessQuad(q).texts)
        if (text.provinceId == id)
        {
          if (quadIndex != nullptr)
            *quadIndex = q;
          return &text;
        }
    return nullptr;
  }
  // Frames until the province's name holds a slot (one name is built a frame).
  bool DrawUntilBuilt(CQRVCamera& camera, SProvinceText const& text, unsigned int options)
  {
    for (int frame = 0; frame < 400 && text.slot < 0; ++frame)
      Draw(camera, options);
    return text.slot >= 0;
  }
  static void SleepUntil(CProvinceManager const& manager, float clock)
  {
    while (manager.GetTextClock() < clock)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A projection type read from a record's text.
  static std::unique_ptr<CProjectionType> ReadType(std::string const& record)
  {
    std::filesystem::path const file =
        std::filesystem::temp_directory_path() / ("projection-" + std::to_string(::getpid()) + ".gfx");
    std::ofstream(file) << record;
    auto type = std::make_unique<CProjectionType>(*sGraphics);
    {
      CReader reader(new CTextLexer(CString(file.string().c_str())), "UNNAMED_SESSION");
      type->Read(reader);
    }
    std::filesystem::remove(file);
    return type;
  }
};
}  // namespace

TEST_F(MapNamesOnScreen, NamesFadeInAndStayOffFarUp)
{
  ASSERT_NE(Manager().GetNameFont(), nullptr);
  // A land province whose name lies inland (no surf in its box).
  int id = 0;
  CMapPoint at;
  for (CProvinceInterface* province : Manager().GetProvinces())
    if (province != nullptr && province->GetTemplate()->IsLand())
    {
      at = province->GetTemplate()->GetTextPosition();
      if (at.x > 40 && at.x < sMap->GetWidth() - 40 && Inland(static_cast<int>(at.x), static_cast<int>(at.y), 12))
      {
        id = province->GetTemplate()->GetID();
        break;
      }
    }
  ASSERT_NE(id, 0);
  SProvinceText* text = TextOf(id);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->shown);
  EXPECT_FLOAT_EQ(text->position.y, sCache->GetTopology(at.x, at.y));

  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(at.x, at.y));
  ASSERT_TRUE(DrawUntilBuilt(camera, *text, TEXTS));
  SProvinceTextSlot const& slot = Manager().GetTextSlots()[static_cast<std::size_t>(text->slot)];
  CPoint<int> const centre = ScreenAt(camera, at.x, text->position.y, at.y);
  SleepUntil(Manager(), slot.startTime + 0.2f);
  Draw(camera, TEXTS);
  int const early = WhiteAround(centre, 160, 50);
  EXPECT_LT(slot.alpha, 100);
  SleepUntil(Manager(), slot.startTime + 2.0f);
  Draw(camera, TEXTS);
  EXPECT_EQ(slot.alpha, 255);
  int const late = WhiteAround(centre, 160, 50);
  Screenshot("mapnames-name.xwd");
  EXPECT_GT(late, early + 20) << early << " " << late;
  // Without the option bit the name is not drawn.
  Draw(camera, 0);
  EXPECT_LT(WhiteAround(centre, 160, 50), late / 4);

  // A rename reaches the letters only once the name is built again; an unknown id does nothing.
  int const heldSlot = text->slot;
  Manager().ChangeProvinceName(id, CString("Renamed"));
  Manager().ChangeProvinceName(100000, CString("Nowhere"));
  EXPECT_STREQ(text->name.GetCharPtr(), "Renamed");
  Draw(camera, TEXTS);
  EXPECT_EQ(text->slot, heldSlot);
  // A move frees the slot of every record of the province; the next name built is opaque.
  Manager().SetProvinceTextPositionRotation(100000, CMapPoint(1, 1), 0.0f, 1.0f);
  EXPECT_FALSE(Manager().AreTextsChanged());
  EXPECT_EQ(text->slot, heldSlot);
  Manager().SetProvinceTextPositionRotation(id, CMapPoint(at.x + 2.0f, at.y), 0.3f, 1.5f);
  EXPECT_EQ(text->slot, -1);
  EXPECT_TRUE(Manager().AreTextsChanged());
  EXPECT_FLOAT_EQ(text->rotation, 0.3f);
  // Moved again before it is built: a name without a slot takes the new place as well.
  int quad = -1;
  TextOf(id, &quad);
  float const cx = static_cast<float>(50 * (quad % Manager().GetQuadsX()) + 25);
  Manager().SetProvinceTextPositionRotation(id, CMapPoint(at.x + 1.0f, at.y), 0.2f, 1.0f);
  EXPECT_FLOAT_EQ(text->position.x, at.x + 1.0f - cx);
  EXPECT_FLOAT_EQ(text->rotation, 0.2f);
  ASSERT_TRUE(DrawUntilBuilt(camera, *text, TEXTS));
  // The name was the only one without a slot in view, so it was the next built: opaque.
  EXPECT_EQ(Manager().GetTextSlots()[static_cast<std::size_t>(text->slot)].alpha, 255);
  EXPECT_FALSE(Manager().AreTextsChanged());

  // From height 150 no name is drawn, and the far camera frees no slot.
  camera.SetHeight(150.0f);
  Draw(camera, TEXTS);
  CPoint<int> const far = ScreenAt(camera, at.x, text->position.y, at.y);
  EXPECT_EQ(WhiteAround(far, 120, 40), 0);
  Screenshot("mapnames-far.xwd");
}

TEST_F(MapNamesOnScreen, TreesStandNearTheGroundFollowWinterAndDiscovery)
{
  // The most wooded quad's first tree of a province well inland.
  int best = -1;
  for (int q = 0; q < Manager().GetNumQuads(); ++q)
    if (best < 0 || Manager().GetQuad(q).treeCount > Manager().GetQuad(best).treeCount)
      best = q;
  ASSERT_GE(best, 0);
  SProvincesQuad const& quad = Manager().GetQuad(best);
  ASSERT_GT(quad.treeCount, 0);
  EXPECT_LE(quad.treeCount, Manager().GetMaxTreesPerQuad());
  float const cx = static_cast<float>(50 * (best % Manager().GetQuadsX()) + 25);
  float const cy = static_cast<float>(50 * (best / Manager().GetQuadsX()) + 25);
  int type = -1, id = 0;
  CVector3<float> tree;
  for (std::size_t t = 0; t < quad.treePositions.size() && type < 0; ++t)
    for (std::size_t local = 0; local < quad.treePositions[t].size() && type < 0; ++local)
      for (CVector3<float> const& p : quad.treePositions[t][local])
        if (Inland(static_cast<int>(cx + p.x), static_cast<int>(cy + p.z), 4))
        {
          type = static_cast<int>(t), tree = p, id = quad.treeLookup.at(static_cast<int>(local));
          break;
        }
  ASSERT_GE(type, 0);
  // The sample's tree types: leaves (110, 200, 30) and needles (20, 90, 70); white in winter.
  int const summer[2][3] = {{110, 200, 30}, {20, 90, 70}};
  int const winter[2][3] = {{240, 240, 250}, {225, 235, 245}};
  ASSERT_LT(type, 2);
  float const x = cx + tree.x, y = cy + tree.z;

  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(x, y));
  Draw(camera, 0);
  CPoint<int> const top = ScreenAt(camera, x, tree.y + 0.5f, y);
  unsigned int const ground = Pixel(top);
  Draw(camera, TREES);
  Draw(camera, TREES);
  unsigned int const standing = Pixel(top);
  Screenshot("mapnames-trees.xwd");
  EXPECT_GT(Manager().GetTreesDrawn(), 0);
  EXPECT_EQ(Manager().GetTreeAlphaDrawn(), 223);  // height 40
  // The trees are opaque: the crown shows its colour whole, however far the fade has gone.
  EXPECT_TRUE(Near(standing, summer[type][0], summer[type][1], summer[type][2], 10)) << std::hex << standing;
  EXPECT_FALSE(Near(ground, summer[type][0], summer[type][1], summer[type][2], 16)) << std::hex << ground;

  // At height 101 the tree pass draws nothing.
  camera.SetHeight(101.0f);
  Draw(camera, TREES);
  EXPECT_EQ(Manager().GetTreesDrawn(), -1);
  camera.SetHeight(99.0f);
  Draw(camera, TREES);
  EXPECT_EQ(Manager().GetTreeAlphaDrawn(), 35);

  // Winter: the refreshed buffer holds the winter half's colour.
  camera.SetHeight(40.0f);
  CProvince* province = sMap->GetProvince(id);
  ASSERT_NE(province, nullptr);
  province->SetWinterLevel(1);
  Manager().UpdateMap(8, std::deque<int>{id});
  Draw(camera, TREES);
  Draw(camera, TREES);
  Screenshot("mapnames-winter.xwd");
  EXPECT_TRUE(Near(Pixel(top), winter[type][0], winter[type][1], winter[type][2], 10)) << std::hex << Pixel(top);
  province->SetWinterLevel(0);

  // Undiscovered: the province's trees are neither counted nor drawn; after discovery they
  // return once the buffer is filled again.
  CProvinceTemplate* provinceTemplate = Manager().GetProvince(id)->GetTemplate();
  int const before = Manager().GetTreesDrawn();
  provinceTemplate->SetVisibility(VISIBILITY_UNDISCOVERED);
  Draw(camera, TREES);
  EXPECT_EQ(Manager().GetTreesDrawn(), before);  // the buffer still holds the old trees
  Manager().UpdateMap(8, std::deque<int>{id});
  Draw(camera, TREES);
  Draw(camera, TREES);
  EXPECT_LT(Manager().GetTreesDrawn(), before);
  EXPECT_FALSE(Near(Pixel(top), summer[type][0], summer[type][1], summer[type][2], 16));
  provinceTemplate->SetVisibility(VISIBILITY_VISIBLE);
  Draw(camera, TREES);
  EXPECT_LT(Manager().GetTreesDrawn(), before);
  Manager().UpdateMap(8, std::deque<int>{id});
  Draw(camera, TREES);
  Draw(camera, TREES);
  EXPECT_EQ(Manager().GetTreesDrawn(), before);
  EXPECT_TRUE(Near(Pixel(top), summer[type][0], summer[type][1], summer[type][2], 10));
}

// A name laid over forest in winter, where the trees are nearly white: a dark outline round its
// letters keeps them apart from the white of the trees they cross.
TEST_F(MapNamesOnScreen, ANameIsOutlinedOverWinterForest)
{
  // The inland land province with the most forest under its name's box, its name flat enough
  // (and long enough) to be read.
  auto forestAround = [](CMapPoint const& at) {
    int count = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -8; dx <= 8; ++dx)
      {
        CTerrain const* terrain = sMap->GetTerrain(CPixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy));
        count += terrain != nullptr && !terrain->IsWater() && !terrain->GetTree().IsEmpty();
      }
    return count;
  };
  SProvinceText* text = nullptr;
  int best = 0;
  for (CProvinceInterface* province : Manager().GetProvinces())
  {
    if (province == nullptr || !province->GetTemplate()->IsLand())
      continue;
    CMapPoint const at = province->GetTemplate()->GetTextPosition();
    SProvinceText* candidate = TextOf(province->GetTemplate()->GetID());
    if (candidate == nullptr || !candidate->shown || std::fabs(candidate->rotation) > 0.08f ||
        candidate->name.GetSize() < 4 || at.x < 40 || at.x > sMap->GetWidth() - 40 ||
        !Inland(static_cast<int>(at.x), static_cast<int>(at.y), 10))
      continue;
    if (int const forest = forestAround(at); forest > best)
      best = forest, text = candidate;
  }
  ASSERT_NE(text, nullptr);
  ASSERT_GT(best, 17 * 7 / 2) << "no name over forest";

  // Winter everywhere; every province's trees take the winter half of their texture.
  std::deque<int> ids;
  for (CProvinceInterface* province : Manager().GetProvinces())
    if (province != nullptr && sMap->GetProvince(province->GetTemplate()->GetID()) != nullptr)
    {
      sMap->GetProvince(province->GetTemplate()->GetID())->SetWinterLevel(1);
      ids.push_back(province->GetTemplate()->GetID());
    }
  Manager().UpdateMap(8, ids);

  int quad = -1;
  TextOf(text->provinceId, &quad);
  float const x = text->position.x + static_cast<float>(50 * (quad % Manager().GetQuadsX()) + 25);
  float const y = text->position.z + static_cast<float>(50 * (quad / Manager().GetQuadsX()) + 25);
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(x, y));
  ASSERT_TRUE(DrawUntilBuilt(camera, *text, TREES | TEXTS));
  SleepUntil(Manager(), Manager().GetTextSlots()[static_cast<std::size_t>(text->slot)].startTime + 2.0f);
  Draw(camera, TREES | TEXTS);
  Draw(camera, TREES | TEXTS);
  EXPECT_GT(Manager().GetTreesDrawn(), 0);
  std::vector<unsigned int> const named = Frame();
  Screenshot("mapnames-winter-name.xwd");
  Draw(camera, TREES);
  std::vector<unsigned int> const bare = Frame();
  ASSERT_EQ(named.size(), bare.size());
  ASSERT_FALSE(named.empty());

  // Where the name crosses a white tree its letters are white on white: only the dark outline
  // round them shows them there. In the name's box, the pixels that were a tree's white
  // without the name and are dark with it; and the name's own letters over the green.
  auto luminance = [](unsigned int colour) {
    return (Channel(colour, 16) + Channel(colour, 8) + Channel(colour, 0)) / 3;
  };
  CPoint<int> const centre = ScreenAt(camera, x, text->position.y, y);
  int outlinedOnWhite = 0, lettersOnGreen = 0;
  for (int row = std::max(centre.y - 40, 0); row < std::min(centre.y + 20, kHeight); ++row)
    for (int column = std::max(centre.x - 120, 0); column < std::min(centre.x + 120, kWidth); ++column)
    {
      std::size_t const at = static_cast<std::size_t>(row) * kWidth + column;
      outlinedOnWhite += luminance(bare[at]) > 200 && luminance(named[at]) < 60;
      lettersOnGreen += luminance(bare[at]) < 150 && Near(named[at], 255, 255, 255, 30);
    }
  EXPECT_GT(lettersOnGreen, 20) << "no letters of \"" << text->name << "\" at " << centre.x << "," << centre.y;
  EXPECT_GT(outlinedOnWhite, 20) << "no dark outline over the white trees";

  for (int id : ids)
    sMap->GetProvince(id)->SetWinterLevel(0);
  Manager().UpdateMap(8, ids);
}

TEST_F(MapNamesOnScreen, ProjectionTiming)
{
  struct SCase
  {
    char const* record;
    float t;
    bool drawn;
    float size;
    int low, high;  // the texture factor's range
  } const cases[] = {
      // Growth: 2.55 wide a quarter second in, bright all along.
      {"expanding = 0.5 size = 5 pulsating = yes", 0.25f, true, 2.55f, 255, 255},
      // A pulse never falls below its lowest, 0.4 of 255.
      {"pulsating = yes pulseLowest = 0.4", 0.1f, true, 5.0f, 102, 255},
      {"pulsating = yes pulseLowest = 0.4", 0.37f, true, 5.0f, 102, 255},
      {"pulsating = yes pulseLowest = 0.4", 1.7f, true, 5.0f, 102, 255},
      {"duration = 2 fadeout = 0", 1.9f, true, 5.0f, 255, 255},
      {"duration = 2 fadeout = 0", 2.1f, false, 0.0f, 0, 0},
      // Out-of-range settings are held within range.
      {"size = -3", 1.0f, true, 0.1f, 255, 255},
  };
  for (SCase const& c : cases)
  {
    std::unique_ptr<CProjectionType> type = ReadType(c.record);
    float pulseStart = 100.0f;
    bool ended = false;
    SProjectionFrame const frame = type->Frame(100.0f + c.t, 100.0f, pulseStart, ended);
    EXPECT_EQ(frame.drawn, c.drawn) << c.record << " " << c.t;
    EXPECT_EQ(ended, !c.drawn) << c.record;
    if (c.drawn)
    {
      EXPECT_NEAR(frame.size, c.size, 1e-4f) << c.record;
    }
    EXPECT_GE(frame.factor, c.low) << c.record << " " << c.t;
    EXPECT_LE(frame.factor, c.high) << c.record << " " << c.t;
  }
  // Half way through the fade: half the pulse value of that moment, pulsating or not.
  for (char const* record : {"duration = 2 fadeout = 1", "duration = 2 fadeout = 1 pulsating = yes"})
  {
    float start = 100.0f;
    bool over = false;
    float const pulse = (std::sin(2.5f * 3.14f * 3.0f) + 1.0f) * 0.5f * 0.6f + 0.4f;
    EXPECT_EQ(ReadType(record)->Frame(102.5f, 100.0f, start, over).factor, static_cast<int>(255.0f * pulse * 0.5f))
        << record;
  }
  // The pulse starts when the growth ends; with a pulse at its lowest half a period later.
  std::unique_ptr<CProjectionType> growing =
      ReadType("expanding = 0.5 size = 5 pulsating = yes pulseLowest = 0.4 pulseSpeed = 1");
  float pulseStart = 0.0f;
  bool ended = false;
  growing->Frame(0.4999f, 0.0f, pulseStart, ended);
  EXPECT_FLOAT_EQ(pulseStart, 0.4999f);
  growing->Frame(0.5f, 0.0f, pulseStart, ended);
  EXPECT_FLOAT_EQ(pulseStart, 0.4999f);
  EXPECT_EQ(growing->Frame(0.4999f + 1.5f / 1.0f, 0.0f, pulseStart, ended).factor, 102);
  // A lowest pulse above 1 is held at 1; spin 1 turns by 3.14 a second.
  EXPECT_FLOAT_EQ(ReadType("pulseLowest = 1.5")->GetPulseLowest(), 1.0f);
  EXPECT_NEAR(ReadType("spin = 1")->Frame(1.0f, 0.0f, pulseStart, ended).angle, 3.14f, 1e-5f);
}

TEST_F(MapNamesOnScreen, SelectionRingOnTheGroundUntilItEnds)
{
  // A land province well inland, and a sea province.
  CProvinceInterface* land = nullptr;
  CProvinceInterface* sea = nullptr;
  for (CProvinceInterface* province : Manager().GetProvinces())
  {
    if (province == nullptr || province->GetProvinceObject() == nullptr)
      continue;
    CPixel const mean = province->GetTemplate()->GetMeanPixel();
    if (land == nullptr && province->GetTemplate()->IsLand() && mean.x > 40 && mean.x < sMap->GetWidth() - 40 &&
        Inland(mean.x, mean.y, 6) && sMap->GetProvinceID(mean.x, mean.y) == province->GetTemplate()->GetID())
      land = province;
    if (sea == nullptr && !province->GetTemplate()->IsLand())
      sea = province;
  }
  ASSERT_NE(land, nullptr);
  ASSERT_NE(sea, nullptr);
  CPixel const mean = land->GetTemplate()->GetMeanPixel();
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(mean.x), static_cast<float>(mean.y)));
  float const x = static_cast<float>(mean.x), y = static_cast<float>(mean.y);
  float const height = sCache->GetTopology(x, y);
  Draw(camera, ARROWS);
  // The ring of the sample is 5 wide: its band lies 1.5 to 2.25 from the centre.
  CPoint<int> const ringEast = ScreenAt(camera, x + 1.9f, sCache->GetTopology(x + 1.9f, y), y);
  CPoint<int> const ringNorth = ScreenAt(camera, x, sCache->GetTopology(x, y - 1.9f), y - 1.9f);
  CPoint<int> const centre = ScreenAt(camera, x, height, y);
  Draw(camera, ARROWS);
  unsigned int const terrainEast = Pixel(ringEast), terrainNorth = Pixel(ringNorth);

  EXPECT_EQ(sGraphics->CreateProjectionObject(sGraphicalMap->GetArrowSet(), CString("no_such_ring"),
                                              land->GetProvinceObject()),
            nullptr);
  CProjectionObject* ring = sGraphics->CreateProjectionObject(sGraphicalMap->GetArrowSet(), CString("selection_ring"),
                                                              land->GetProvinceObject());
  ASSERT_NE(ring, nullptr);
  ring->SetStartTime(ring->GetStartTime() - 1.0f);  // grown
  Draw(camera, ARROWS);
  Screenshot("mapnames-ring.xwd");
  auto const* type = dynamic_cast<CProjectionType const*>(ring->GetType());
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetLastReceiver(), 1);
  // Yellow over the terrain: more red, less blue than the ground alone.
  for (auto [at, before] : {std::pair{ringEast, terrainEast}, std::pair{ringNorth, terrainNorth}})
  {
    unsigned int const now = Pixel(at);
    EXPECT_GT(Channel(now, 16), Channel(before, 16) + 40) << std::hex << now << " " << before;
    EXPECT_LT(Channel(now, 0), Channel(before, 0)) << std::hex << now << " " << before;
  }
  unsigned int const middle = Pixel(centre);
  Draw(camera, 0);
  EXPECT_TRUE(Near(middle, Channel(Pixel(centre), 16), Channel(Pixel(centre), 8), Channel(Pixel(centre), 0), 6))
      << "the ring's clear middle";
  sGraphics->Delete3dObject(ring, sGraphicalMap->GetArrowSet());

  // An effect of 0.3 s and a fade of 0.2 s: over after half a second, deleted at the frame's end.
  std::unique_ptr<CProjectionType> brief =
      ReadType("textureFile = \"gfx/effects/selection_ring.tga\" duration = 0.3 fadeout = 0.2");
  brief->InitForDevice(*sGraphics);
  auto* fading = new CProjectionObject(brief.get(), land->GetProvinceObject());
  fading->Activate();
  sGraphicalMap->GetArrowSet().Add3dObject(fading);
  Draw(camera, ARROWS);
  EXPECT_GT(Channel(Pixel(ringEast), 16), Channel(terrainEast, 16) + 40);
  fading->SetStartTime(fading->GetStartTime() - 0.6f);
  std::size_t const objects = sGraphicalMap->GetArrowSet().Get3dObjects().size();
  Draw(camera, ARROWS);
  EXPECT_TRUE(fading->HasEnded());
  EXPECT_TRUE(Near(Pixel(ringEast), Channel(terrainEast, 16), Channel(terrainEast, 8), Channel(terrainEast, 0), 6));
  sGraphics->AdvanceRunOnceAnimations();
  EXPECT_EQ(sGraphicalMap->GetArrowSet().Get3dObjects().size(), objects - 1);

  // On a sea province the object's own plain geometry receives the image.
  CProjectionObject* onSea = sGraphics->CreateProjectionObject(sGraphicalMap->GetArrowSet(), CString("selection_ring"),
                                                               sea->GetProvinceObject());
  ASSERT_NE(onSea, nullptr);
  CPixel const seaMean = sea->GetTemplate()->GetMeanPixel();
  camera.Set2dFocus(CVector2<float>(static_cast<float>(seaMean.x), static_cast<float>(seaMean.y)));
  Draw(camera, ARROWS);
  EXPECT_EQ(type->GetLastReceiver(), 2);
  sGraphics->Delete3dObject(onSea, sGraphicalMap->GetArrowSet());
  brief->DeInitForDevice(*sGraphics);
}

TEST_F(MapNamesOnScreen, AMapRefreshRefillsTheFreedTreeBuffersBeforeItReturns)
{
  int best = -1;
  for (int q = 0; q < Manager().GetNumQuads(); ++q)
    if (best < 0 || Manager().GetQuad(q).treeCount > Manager().GetQuad(best).treeCount)
      best = q;
  ASSERT_GE(best, 0);
  SProvincesQuad const& quad = Manager().GetQuad(best);
  ASSERT_FALSE(quad.treeLookup.empty());
  int const id = quad.treeLookup.begin()->second;
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(50 * (best % Manager().GetQuadsX()) + 25),
                                    static_cast<float>(50 * (best / Manager().GetQuadsX()) + 25)));
  Draw(camera, TREES);
  Draw(camera, TREES);
  // The trees the buffers hold, no frame drawn in between.
  auto held = [&] {
    int vertices = 0;
    for (STreeQuad const& buffer : Manager().AccessTreeQuads())
      if (buffer.quad >= 0)
        for (int count : buffer.vertexCount)
          vertices += count;
    return vertices;
  };
  int const full = held();
  ASSERT_GT(full, 0);

  struct SCase
  {
    unsigned mask;
    int listed;
    VISIBILITY visibility;
    bool all;
  };
  // Winter for the whole map; then a discovery refresh of the province hidden, and shown again.
  for (SCase const c : {SCase{8, -1, VISIBILITY_VISIBLE, true}, SCase{4, id, VISIBILITY_UNDISCOVERED, false},
                        SCase{4, id, VISIBILITY_VISIBLE, true}})
  {
    Manager().GetProvince(id)->GetTemplate()->SetVisibility(c.visibility);
    Manager().UpdateMap(c.mask, std::deque<int>{c.listed});
    if (c.all)
      EXPECT_EQ(held(), full) << "mask " << c.mask;
    else
      EXPECT_LT(held(), full) << "the hidden province's trees left out";
  }
}
