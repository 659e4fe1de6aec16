// The map widget on a real window over the generated world: ten provinces of two sides in
// their colours at the widget's pixels, the rows above the map blue, the same origin drawing
// nothing again, and a small area magnified to fill the widget. Screenshots are saved beside
// the test.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/foundation/array.h"
#include "game/map/map.h"
#include "game/worldmap/mapwidget.h"
#include "game/worldmap/qrvgraphics.h"
#include "tests/game/worldmap/worldmapwindow.h"
#include "tools/gfxview/framepixels.h"

namespace
{
constexpr unsigned int RED = 0xFFD02020u, GREEN = 0xFF20D020u, GREY = 0xFF808080u;
constexpr int SCREEN_X = 100, SCREEN_Y = 120, WIDTH = 300, HEIGHT = 200;

bool Near(unsigned int seen, unsigned int colour)
{
  for (int shift : {16, 8, 0})
  {
    int const a = static_cast<int>(seen >> shift & 0xFF), b = static_cast<int>(colour >> shift & 0xFF);
    if (a - b > 8 || b - a > 8)
      return false;
  }
  return true;
}

class MapWidgetOnScreen : public WorldMapWindowTest
{
protected:
  static void SetUpTestSuite()
  {
    ASSERT_NO_FATAL_FAILURE(MakeWorld("/tmp/mapwidgetXXXXXX"));
    ASSERT_NO_FATAL_FAILURE(OpenWindow("Map widget test", true));
    ASSERT_NO_FATAL_FAILURE(LoadMap());
  }
  static void TearDownTestSuite()
  {
    CloseWindow();
    RemoveWorld();
  }

  // The id a widget pixel shows when its map pixel and the eight around it agree; 0 when not
  // (the edges of provinces fall between texels and are not checked).
  static int SolidId(int originX, int originY, int column, int row)
  {
    auto id = [&](int x, int y) {
      return y < 0 || y >= sMap->GetHeight() ? -2 : sMap->GetProvinceID(x, y);
    };
    int const centre = id(originX + column, originY - row);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (id(originX + column + dx, originY - row - dy) != centre)
          return 0;
    return centre;
  }

  static void DrawWidget(CMapWidget& widget)
  {
    sGraphics->BeginScene(true);
    widget.Render();
    sGraphics->EndScene();
  }

  static unsigned int At(int column, int row)
  {
    return PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight),
                   CPoint<int>(SCREEN_X + column, SCREEN_Y + row));
  }
};

TEST_F(MapWidgetOnScreen, ProvincesShowTheirSidesColoursAndTheRowsAboveTheMapBlue)
{
  // The region's top rows lie above the map.
  int const originX = sMap->GetWidth() / 2 - WIDTH / 2, originY = sMap->GetHeight() - 1 + 20;
  // Ten provinces of the region, alternately of the two sides; every other province grey.
  std::map<int, unsigned int> sides;
  for (int row = 0; row < HEIGHT && sides.size() < 10; row += 7)
    for (int column = 0; column < WIDTH && sides.size() < 10; column += 7)
      if (int const id = SolidId(originX, originY, column, row); id > 0 && !sides.count(id))
        sides[id] = sides.size() % 2 == 0 ? RED : GREEN;
  ASSERT_EQ(sides.size(), 10u) << "the region holds ten provinces";
  CArray<unsigned int> colours;
  for (int id = 0; id < sMap->GetMaxNumberOfProvinces(); ++id)
    colours.Add(sides.count(id) ? sides[id] : GREY);

  CMapWidget widget(*sGraphics, SCREEN_X, SCREEN_Y, WIDTH, HEIGHT, originX, originY, colours);
  widget.SetZoom(1.0f);
  EXPECT_EQ(widget.GetRedraws(), 1);
  EXPECT_LE(widget.GetLastDrawCalls(), 2);
  DrawWidget(widget);
  Screenshot("mapwidget_sides.xwd");

  int checked = 0, red = 0, green = 0, blue = 0;
  for (int row = 1; row < HEIGHT - 1; row += 3)
    for (int column = 1; column < WIDTH - 1; column += 3)
    {
      int const id = SolidId(originX, originY, column, row);
      if (id == 0)
        continue;
      unsigned int const expected =
          id < 0 ? CMapWidget::NO_PROVINCE_COLOUR : (sides.count(id) ? sides[id] : GREY);
      unsigned int const seen = At(column, row);
      EXPECT_TRUE(Near(seen, expected & 0xFFFFFFu))
          << "widget pixel " << column << "," << row << " id " << id << " seen " << std::hex << seen;
      ++checked;
      red += expected == RED;
      green += expected == GREEN;
      blue += expected == CMapWidget::NO_PROVINCE_COLOUR;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(green, 20);
  EXPECT_GT(blue, 20) << "the rows above the map";
  EXPECT_GT(checked, 1000);

  // The same origin draws nothing again; a new one does.
  widget.SetCoord(originX, originY);
  EXPECT_EQ(widget.GetRedraws(), 1);
  widget.SetCoord(originX + 1, originY);
  EXPECT_EQ(widget.GetRedraws(), 2);
}

TEST_F(MapWidgetOnScreen, ASmallAreaIsMagnifiedToFillTheWidget)
{
  // A 60 x 40 area in the middle of the map: zoom min(5, 5) - 0.05.
  int const areaX = sMap->GetWidth() / 2, areaY = sMap->GetHeight() / 2;
  CArray<unsigned int> colours;
  for (int id = 0; id < sMap->GetMaxNumberOfProvinces(); ++id)
    colours.Add(0xFF000000u | static_cast<unsigned int>(id * 2654435761u >> 8 & 0xFFFFFFu));
  CMapWidget widget(*sGraphics, SCREEN_X, SCREEN_Y, WIDTH, HEIGHT, 0, 0, colours);
  widget.SetCoord(areaX, areaY, 60, 40);
  EXPECT_FLOAT_EQ(widget.GetZoom(), 4.95f);
  DrawWidget(widget);
  Screenshot("mapwidget_zoomed.xwd");
  // The widget's centre shows the middle of the region, whatever the zoom.
  int const column = WIDTH / 2, row = HEIGHT / 2;
  int const id = SolidId(widget.GetOriginX(), widget.GetOriginY(), column, row);
  if (id > 0)
  {
    EXPECT_TRUE(Near(At(column, row), colours[id] & 0xFFFFFFu));
  }
  // Zoomed in, one province covers far more of the widget than at zoom 1: count the widget
  // pixels of the centre's colour.
  unsigned int const centre = At(column, row);
  int same = 0;
  for (int r = 0; r < HEIGHT; r += 4)
    for (int c = 0; c < WIDTH; c += 4)
      same += Near(At(c, r), centre);
  widget.SetZoom(1.0f);
  DrawWidget(widget);
  unsigned int const unzoomedCentre = At(column, row);
  int sameUnzoomed = 0;
  for (int r = 0; r < HEIGHT; r += 4)
    for (int c = 0; c < WIDTH; c += 4)
      sameUnzoomed += Near(At(c, r), unzoomedCentre);
  EXPECT_GT(same, 2 * sameUnzoomed);
}
}  // namespace
