// The map widget's arithmetic without a device: which region and zoom show an area, and the
// colour each map pixel shows (blue where no province is, the left edge again past the right).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/map/map.h"
#include "game/worldmap/mapwidget.h"
#include "tests/game/worldmap/mapfolder.h"

namespace
{
class CTokens : public ::testing::Environment
{
public:
  void TearDown() override { CLexer::DestroyTokens(); }
};
::testing::Environment* const g_Tokens = ::testing::AddGlobalTestEnvironment(new CTokens);

TEST(MapWidgetRegion, AnAreaIsCentredAndZoomedToFitTheWidget)
{
  struct SCase
  {
    char const* name;
    int areaWidth, areaHeight;
    int originX, originY;
    float zoom;
  };
  int const x = 900, y = 700, width = 375, height = 301;
  SCase const cases[] = {
      {"small area: centred, zoom by the tighter side less 0.05", 100, 100, x - 137, y - 1 + 100, 2.96f},
      {"as wide as the widget: origin x kept, zoom 1", 375, 100, x, y + 100, 1.0f},
      {"larger than the widget: origin kept, zoom 1", 500, 400, x, y, 1.0f},
      {"nearly the widget's size: zoom never below 1", 374, 300, x, y - 1, 1.0f},
      {"an empty area: zoom 1, no division by zero", 0, 0, x - 187, y - 1 + 150, 1.0f},
      {"no width: zoom 1", 0, 50, x - 187, y - 1 + 125, 1.0f},
  };
  for (SCase const& c : cases)
  {
    CMapWidget::SRegion const region = CMapWidget::ChooseRegion(x, y, c.areaWidth, c.areaHeight, width, height);
    EXPECT_EQ(region.originX, c.originX) << c.name;
    EXPECT_EQ(region.originY, c.originY) << c.name;
    EXPECT_FLOAT_EQ(region.zoom, c.zoom) << c.name;
  }
}

TEST(MapWidgetPixels, ProvincesTakeTheirColourOpaqueAndEverythingElseIsBlue)
{
  // "A" is id 1, "B" id 2, "C" id 3 (past the two-colour list); "." is no province.
  CMapFolder folder("mapwidget", {"AAB.", "ABBC"}, " ABC", 4);
  folder.Write();
  std::unique_ptr<CMap> map = folder.Load();
  ASSERT_NE(map, nullptr);
  std::vector<unsigned int> const colours{0u, 0x00112233u, 0x80445566u};
  auto at = [&](int x, int y) { return CMapWidget::PixelColour(*map, colours, x, y); };
  // Which map y a text row is: read it back from the map itself.
  int const rowA = map->GetProvinceID(3, 0) == 3 ? 0 : 1, rowB = 1 - rowA;
  ASSERT_EQ(map->GetProvinceID(3, rowA), 3);
  EXPECT_EQ(at(0, rowA), 0xFF112233u) << "an entry's alpha is ignored";
  EXPECT_EQ(at(1, rowA), 0xFF445566u);
  EXPECT_EQ(at(3, rowA), CMapWidget::NO_PROVINCE_COLOUR) << "an id past the colour list";
  EXPECT_EQ(at(3, rowB), CMapWidget::NO_PROVINCE_COLOUR) << "a pixel of no province";
  EXPECT_EQ(at(0, -1), CMapWidget::NO_PROVINCE_COLOUR) << "a row below the map";
  EXPECT_EQ(at(0, 2), CMapWidget::NO_PROVINCE_COLOUR) << "a row above the map";
  EXPECT_EQ(at(4, rowB), at(0, rowB)) << "past the right edge comes the left edge";
  EXPECT_EQ(at(5, rowA), at(1, rowA));
}
}  // namespace
