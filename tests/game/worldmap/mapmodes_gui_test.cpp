// The map modes on a real window over the generated world: the game's start (its history up
// to the start date) gives the provinces their owners; the drawn map, built from the world's
// bitmaps, takes them over. In the political look a province shows its owner's map colour,
// an occupied one its occupier's in stripes too, and in the diplomatic look the player's
// provinces show the own colour. Screenshots are saved beside the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/frame/settings.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/object3d.h"
#include "game/country/centeroftrade.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/map/map.h"
#include "game/map/mapcolours.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/selectable.h"
#include "game/state/gamestate.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/d3dxmesh.h"
#include "tools/gfxview/framepixels.h"
#include "tests/game/worldmap/worldmapwindow.h"
#include "game/worldmap/viewstexture.h"
#include "tools/headless/headlessgame.h"

using namespace Windows;

namespace
{

int Channel(unsigned int colour, int shift) { return static_cast<int>(colour >> shift & 0xFF); }

bool Near(unsigned int seen, unsigned int colour)
{
  for (int shift : {16, 8, 0})
    if (std::abs(Channel(seen, shift) - Channel(colour, shift)) > 8)
      return false;
  return true;
}

class MapModesOnScreen : public WorldMapWindowTest
{
protected:
  static void SetUpTestSuite()
  {
    ASSERT_NO_FATAL_FAILURE(MakeWorld("/tmp/mapmodesXXXXXX"));
    // The game's start: countries, provinces and their owners from the history.
    SHeadlessOptions options;
    options.dataFolder = (sRoot / "world").string();
    sGame = new CHeadlessGame(options);
    ASSERT_TRUE(sGame->Start()) << sGame->Error();
    ASSERT_NO_FATAL_FAILURE(OpenWindow("Map modes test", false));
    // The drawn map keeps its pixel lists; its provinces take the started game's owners.
    ASSERT_NO_FATAL_FAILURE(LoadMap([](CMap& map) {
      CCurrentGameState& state = CCurrentGameState::AccessInstance();
      for (int id = 1; id < map.GetMaxNumberOfProvinces() && id < state.GetMaxNumberOfProvinces(); ++id)
        if (CProvince const* played = state.GetProvince(id))
        {
          CProvince* drawn = map.GetProvince(id);
          drawn->SetOwner(played->GetOwner(), CQRVDate(), false);
          drawn->SetController(played->GetController(), CQRVDate(), false);
        }
    }));
  }
  static void TearDownTestSuite()
  {
    CloseWindow();
    delete sGame;
    RemoveWorld();
  }
  void SetUp() override
  {
    // The drawn map's provinces carry no discoveries of their own: every one counts as known.
    m_bTerraIncognita = CProvince::s_bTI;
    CProvince::s_bTI = false;
  }
  void TearDown() override
  {
    CProvince::s_bTI = m_bTerraIncognita;
    CCurrentGameState::AccessInstance().SetPlayer(CCountryTag());
  }

  void Draw(CQRVCamera& camera, CMapRenderingOptions::MODE mode)
  {
    WorldMapWindowTest::Draw(camera, mode, false, 0u, 0.0);
  }
  // The colours seen at the pixels of a province within 12 of its mean whose 5 x 5 around
  // are its own, the camera over its mean.
  std::vector<unsigned int> ColoursOf(CQRVCamera& camera, CProvinceTemplate const& province)
  {
    std::vector<unsigned int> colours;
    CPixel const& mean = province.GetMeanPixel();
    for (int y = mean.y - 12; y <= mean.y + 12; y += 2)
      for (int x = mean.x - 12; x <= mean.x + 12; x += 2)
      {
        bool inside = true;
        for (int dy = -2; dy <= 2 && inside; ++dy)
          for (int dx = -2; dx <= 2 && inside; ++dx)
            inside = sMap->GetProvinceID(x + dx, y + dy) == province.GetID();
        if (!inside)
          continue;
        CVector3<float> const point(static_cast<float>(x) + 0.5f - camera.Get2dPosition().x, sCache->GetHeight(x, y),
                                    static_cast<float>(y) + 0.5f - camera.Get2dPosition().y);
        colours.push_back(ColourOf(point));
      }
    return colours;
  }
  void LookAt(CQRVCamera& camera, CProvinceTemplate const& province, CMapRenderingOptions::MODE mode)
  {
    camera.SetHeight(60.0f);
    camera.Set2dFocus(CVector2<float>(static_cast<float>(province.GetMeanPixel().x),
                                      static_cast<float>(province.GetMeanPixel().y)));
    Draw(camera, mode);
  }
  // Land provinces of a real owner, large and with their mean pixel their own, in id order.
  static std::vector<CProvinceTemplate*> OwnedLand(std::size_t count)
  {
    std::vector<CProvinceTemplate*> found;
    for (int id = 1; id < sMap->GetMaxNumberOfProvinces() && found.size() < count; ++id)
    {
      CProvinceTemplate* province = sMap->GetProvinceTemplate(id);
      if (province == nullptr || !province->IsLand() || province->GetPixels().GetSize() < 600)
        continue;
      CPixel const& mean = province->GetMeanPixel();
      if (sMap->GetProvinceID(mean.x, mean.y) != id || !sMap->GetProvince(id)->GetOwner().IsCountry() ||
          mean.y < 100 || mean.y > sMap->GetHeight() - 100)
        continue;
      found.push_back(province);
    }
    return found;
  }

  static inline CHeadlessGame* sGame = nullptr;
  bool m_bTerraIncognita = true;
};
}  // namespace

TEST_F(MapModesOnScreen, PoliticalOccupiedAndDiplomaticColours)
{
  std::vector<CProvinceTemplate*> const provinces = OwnedLand(5);
  ASSERT_EQ(provinces.size(), 5u);
  CQRVCamera camera(*sGraphics);
  sGraphicalMap->SetQRVCamera(&camera);
  sGraphicalMap->SetCountryColors();
  sGraphicalMap->UpdateColorTexture();
  EXPECT_EQ(sGraphicalMap->GetProvinceManager().GetViewsTextureManager()->GetLastDrawCalls(), 2);
  for (CProvinceTemplate* province : provinces)
  {
    LookAt(camera, *province, CMapRenderingOptions::MODE_POLITICAL);
    CCountryTag const& owner = sMap->GetProvince(province->GetID())->GetOwner();
    unsigned int const colour = owner.GetCountry()->GetMapColor().GetD3dColor();
    std::vector<unsigned int> const seen = ColoursOf(camera, *province);
    ASSERT_FALSE(seen.empty()) << province->GetID();
    for (unsigned int pixel : seen)
      EXPECT_TRUE(Near(pixel, colour)) << "province " << province->GetID() << " of " << owner.GetTag() << " shows "
                                       << std::hex << pixel << " for " << colour;
  }
  Screenshot("mapmodes-political.xwd");

  // Occupied: the owner's colour with the occupier's in stripes, once the refresh has run.
  CProvinceTemplate const& occupied = *provinces[0];
  CProvince* province = sMap->GetProvince(occupied.GetID());
  CCountryTag const owner = province->GetOwner();
  CCountryTag occupier;
  for (CProvinceTemplate* other : provinces)
    if (sMap->GetProvince(other->GetID())->GetOwner() != owner)
      occupier = sMap->GetProvince(other->GetID())->GetOwner();
  ASSERT_TRUE(occupier.IsCountry());
  province->SetController(occupier, CQRVDate(), false);
  sGraphicalMap->UpdateMap(1u, std::deque<int>{occupied.GetID()});
  sGraphicalMap->SetCountryColors();
  sGraphicalMap->UpdateColorTexture();
  LookAt(camera, occupied, CMapRenderingOptions::MODE_POLITICAL);
  unsigned int const ownerColour = owner.GetCountry()->GetMapColor().GetD3dColor();
  unsigned int const occupierColour = occupier.GetCountry()->GetMapColor().GetD3dColor();
  int owners = 0, occupiers = 0;
  for (unsigned int pixel : ColoursOf(camera, occupied))
  {
    owners += Near(pixel, ownerColour);
    occupiers += Near(pixel, occupierColour);
    EXPECT_TRUE(Near(pixel, ownerColour) || Near(pixel, occupierColour)) << std::hex << pixel;
  }
  EXPECT_GT(owners, 0);
  EXPECT_GT(occupiers, 0);
  Screenshot("mapmodes-occupied.xwd");
  province->SetController(owner, CQRVDate(), false);

  // Diplomatic: the player's own provinces in the own colour (grey stripes where not a core).
  CCurrentGameState::AccessInstance().SetPlayer(owner);
  sGraphicalMap->SetAllyColors();
  sGraphicalMap->UpdateColorTexture();
  LookAt(camera, occupied, CMapRenderingOptions::MODE_DIPLOMACY);
  int own = 0;
  for (unsigned int pixel : ColoursOf(camera, occupied))
  {
    own += Near(pixel, 0xFF00E500u);
    EXPECT_TRUE(Near(pixel, 0xFF00E500u) || Near(pixel, MapColours::UNDISCOVERED)) << std::hex << pixel;
  }
  EXPECT_GT(own, 0);
  Screenshot("mapmodes-diplomatic.xwd");
  sGraphicalMap->SetQRVCamera(nullptr);
}

TEST_F(MapModesOnScreen, AnUndiscoveredProvinceIsSelectableOnlyBeforeTheStart)
{
  std::vector<CProvinceTemplate*> const provinces = OwnedLand(1);
  ASSERT_EQ(provinces.size(), 1u);
  CProvinceTemplate const& target = *provinces[0];
  CQRVCamera camera(*sGraphics);
  sGraphicalMap->SetQRVCamera(&camera);
  sGraphicalMap->SetDisplayWindow(&m_Window);
  LookAt(camera, target, CMapRenderingOptions::MODE_POLITICAL);
  CVector3<float> const point(static_cast<float>(target.GetMeanPixel().x) + 0.5f - camera.Get2dPosition().x,
                              sCache->GetHeight(target.GetMeanPixel().x, target.GetMeanPixel().y),
                              static_cast<float>(target.GetMeanPixel().y) + 0.5f - camera.Get2dPosition().y);
  CPoint<int> const at = ScreenOf(m_Window, CPoint<int>(kWidth, kHeight), point);
  CVector2<float> const screen(static_cast<float>(at.x), static_cast<float>(at.y));
  // Nobody's discovery counts: the player's country has none on the drawn map's provinces.
  CProvince::s_bTI = true;
  CCountryTag player;
  for (int index = 1; index < CCurrentGameState::AccessInstance().GetMaxNumberOfCountries() && !player.IsCountry(); ++index)
    if (CCountry* country = CCurrentGameState::AccessInstance().GetCountryAt(index))
      player = country->GetTag();
  ASSERT_TRUE(player.IsCountry());
  CCurrentGameState::AccessInstance().SetPlayer(player);
  CProvince* province = sMap->GetProvince(target.GetID());
  ASSERT_FALSE(province->IsDiscovered(player));
  CSelectionList selection;
  bool offMap = false;
  CCurrentGameState::AccessInstance().SetGameStarted(false);
  EXPECT_EQ(sGraphicalMap->GetSelectable(screen, selection, offMap), province) << "before the start";
  CCurrentGameState::AccessInstance().SetGameStarted(true);
  EXPECT_EQ(sGraphicalMap->GetSelectable(screen, selection, offMap), nullptr) << "after the start";
  CCurrentGameState::AccessInstance().SetGameStarted(false);
  EXPECT_FALSE(offMap);
  sGraphicalMap->SetDisplayWindow(nullptr);
  sGraphicalMap->SetQRVCamera(nullptr);
}

namespace
{
// A construction's figure the test places itself: a graphical object under the province that
// the picking ray meets within three pixels of one window point.
class CClickableFigure : public C3dObject, public IConstructionFigure
{
public:
  explicit CClickableFigure(CVector2<float> at) : m_At(at) {}
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const&, CVector3<float>, CVector3<float>&,
                          bool) override
  {
    float const dx = point.x - m_At.x, dy = point.y - m_At.y;
    return dx * dx + dy * dy <= 9.0f ? 1.0f : -1.0f;
  }
  void SetProgress(uint16_t) override {}

private:
  CVector2<float> m_At;
};

class CClickableFigures : public IConstructionFigures
{
public:
  std::unique_ptr<IConstructionFigure> Create(CString const&, int province, CVector3<float> const&,
                                              CVector3<float> const&) override
  {
    auto figure = std::make_unique<CClickableFigure>(at);
    figure->Activate();
    sGraphicalMap->AttachToProvince(province, figure.get(), true);
    made = figure.get();
    return figure;
  }
  CVector2<float> at;
  CClickableFigure* made = nullptr;
  CQRVGraphicalMap* sGraphicalMap = nullptr;
};
}  // namespace

TEST_F(MapModesOnScreen, TheTradeMarkerTheHarbourAndAConstructionArePickedUnderTheirModels)
{
  // The marker and the harbour as the sample cube.
  ASSERT_NO_FATAL_FAILURE(ReadTypes("objectTypes = {\n" + CubeType("cot") + CubeType("harbour") + "}\n", {"cot", "harbour"}));
  // A large owned coastal province with a port.
  CProvinceTemplate* target = nullptr;
  for (int id = 1; id < sMap->GetMaxNumberOfProvinces() && target == nullptr; ++id)
  {
    CProvinceTemplate* candidate = sMap->GetProvinceTemplate(id);
    if (candidate != nullptr && candidate->IsLand() && candidate->HasPort() && candidate->GetPixels().GetSize() >= 600 &&
        sMap->GetProvince(id)->GetPort() != nullptr && sMap->GetProvince(id)->GetOwner().IsCountry() &&
        sMap->GetProvinceID(candidate->GetMeanPixel().x, candidate->GetMeanPixel().y) == id &&
        candidate->GetMeanPixel().y > 100 && candidate->GetMeanPixel().y < sMap->GetHeight() - 100)
      target = candidate;
  }
  ASSERT_NE(target, nullptr);
  CProvince* province = sMap->GetProvince(target->GetID());
  CProvinceInterface* interface = sGraphicalMap->GetProvince(target->GetID());
  CCenterOfTrade centre(province);
  province->SetCenterOfTrade(&centre);
  interface->UpdateCitySprite(province, *sGraphicalMap);
  interface->UpdatePortSprite(province, *sGraphicalMap);
  CGraphicalObject* marker = interface->GetCenterOfTrade();
  CGraphicalObject* harbour = interface->GetPort();
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(harbour, nullptr);
  ASSERT_TRUE(marker->IsActive() && harbour->IsActive());

  CQRVCamera camera(*sGraphics);
  sGraphicalMap->SetQRVCamera(&camera);
  sGraphicalMap->SetDisplayWindow(&m_Window);
  LookAt(camera, *target, CMapRenderingOptions::MODE_POLITICAL);
  std::vector<CGraphicalObject*> const models = {marker, harbour, interface->GetCity()};
  auto hits = [&](CGraphicalObject* object, CVector2<float> const& point) {
    return object != nullptr && sGraphics->IntersectDistanceOfObject(object, point, &m_Window) > 0.0f;
  };
  // A window point over the object (null: over none of the models) and no other model, found
  // around where the given map point projects.
  auto pointOn = [&](CGraphicalObject* object, CVector3<float> const& around, CVector2<float>& found) {
    CPoint<int> const centreAt = ScreenOf(m_Window, CPoint<int>(kWidth, kHeight), around);
    for (int r = 0; r <= 160; r += 2)
      for (int dy = -r; dy <= r; dy += 2)
        for (int dx = -r; dx <= r; dx += 2)
        {
          if (std::max(std::abs(dx), std::abs(dy)) != r)
            continue;
          CVector2<float> const point(static_cast<float>(centreAt.x + dx), static_cast<float>(centreAt.y + dy));
          if (point.x < 0 || point.y < 0 || point.x >= kWidth || point.y >= kHeight)
            continue;
          bool alone = object == nullptr || hits(object, point);
          for (CGraphicalObject* other : models)
            alone = alone && (other == object || !hits(other, point));
          bool offMap = false;
          if (alone && (object != nullptr || sGraphicalMap->MouseOverProvince(point, &m_Window, offMap) == interface))
          {
            found = point;
            return true;
          }
        }
    return false;
  };
  auto origin = [](CGraphicalObject* object) {
    CMatrix4<float> const& m = object->GetAbsoluteMatrix();
    return CVector3<float>(m.m[3][0], m.m[3][1], m.m[3][2]);
  };
  CVector2<float> onMarker, onHarbour, onGround;
  ASSERT_TRUE(pointOn(marker, origin(marker), onMarker));
  ASSERT_TRUE(pointOn(harbour, origin(harbour), onHarbour));
  ASSERT_TRUE(pointOn(nullptr, origin(interface->GetProvinceObject()), onGround));
  Screenshot("mapmodes-markers.xwd");

  CSelectionList const none;
  bool offMap = false;
  EXPECT_EQ(sGraphicalMap->GetSelectable(onMarker, none, offMap), static_cast<CSelectable*>(&centre));
  EXPECT_EQ(sGraphicalMap->GetSelectable(onHarbour, none, offMap), static_cast<CSelectable*>(province->GetPort()));
  EXPECT_EQ(sGraphicalMap->GetSelectable(onGround, none, offMap), static_cast<CSelectable*>(province));
  // A construction under its figure; a hidden figure leaves the province.
  CClickableFigures figures;
  figures.at = onGround;
  figures.sGraphicalMap = sGraphicalMap;
  CConstruction::SetFigures(&figures);
  auto* work = new CBuildingConstruction();
  province->AddConstruction(work);
  ASSERT_NE(figures.made, nullptr);
  EXPECT_EQ(sGraphicalMap->GetSelectable(onGround, none, offMap), static_cast<CSelectable*>(work));
  figures.made->Deactivate();
  EXPECT_EQ(sGraphicalMap->GetSelectable(onGround, none, offMap), static_cast<CSelectable*>(province));
  figures.made->Activate();
  // Under fog of war the harbour and the construction are not picked, the marker still is.
  bool const fog = CProvince::s_bFOW;
  CProvince::s_bFOW = true;
  province->FOW(true);
  EXPECT_EQ(sGraphicalMap->GetSelectable(onHarbour, none, offMap), static_cast<CSelectable*>(province));
  EXPECT_EQ(sGraphicalMap->GetSelectable(onGround, none, offMap), static_cast<CSelectable*>(province));
  EXPECT_EQ(sGraphicalMap->GetSelectable(onMarker, none, offMap), static_cast<CSelectable*>(&centre));
  province->FOW(false);
  CProvince::s_bFOW = fog;
  // The marker of a province whose centre has gone ends the search inside the province with
  // nothing; the click then falls to the province.
  province->SetCenterOfTrade(nullptr);
  EXPECT_EQ(sGraphicalMap->GetActualSelectableInsideProvince(interface, onMarker, none), nullptr);
  EXPECT_EQ(sGraphicalMap->GetSelectable(onMarker, none, offMap), static_cast<CSelectable*>(province));
  EXPECT_FALSE(offMap);

  province->RemoveConstruction(work);
  delete work;
  CConstruction::SetFigures(nullptr);
  marker->Deactivate();
  harbour->Deactivate();
  sGraphicalMap->SetDisplayWindow(nullptr);
  sGraphicalMap->SetQRVCamera(nullptr);
}

namespace
{
// What the mesh's own test of every triangle gives for a line in object space: the nearest
// hit's distance (negative behind the origin) when something is hit.
bool EveryTriangle(CProvinceObject const& object, CVector3<float> const& origin, CVector3<float> const& direction,
                   float& distance)
{
  D3DXVECTOR3 const from(origin.x, origin.y, origin.z), ray(direction.x, direction.y, direction.z);
  BOOL hit = 0;
  distance = 0.0f;
  return D3DXIntersect(object.GetMesh(), &from, &ray, &hit, nullptr, nullptr, nullptr, &distance, nullptr, nullptr) >=
             0 &&
         hit;
}

// The land object of a province of the drawn map, or null.
CProvinceObject* LandObject(CProvinceInterface const* province)
{
  auto* object = province != nullptr ? dynamic_cast<CProvinceObject*>(province->GetProvinceObject()) : nullptr;
  return object != nullptr && object->GetMesh() != nullptr ? object : nullptr;
}
}  // namespace

// A pick tries only the triangles of the mesh tiles the line passes through; it must find what
// trying every triangle finds, to the bit, on every mesh of the world.
TEST_F(MapModesOnScreen, TheTiledPickFindsWhatTryingEveryTriangleFinds)
{
  std::vector<CProvinceTemplate*> const provinces = OwnedLand(1);
  ASSERT_EQ(provinces.size(), 1u);
  CProvinceTemplate const& target = *provinces[0];
  CProvinceManager& manager = sGraphicalMap->GetProvinceManager();
  CProvinceObject* targetObject = LandObject(manager.GetProvince(target.GetID()));
  ASSERT_NE(targetObject, nullptr);
  ASSERT_GT(targetObject->GetMeshIndex().GetTileCount(), 4u) << "a large province spans several tiles";

  // Two land provinces side by side: the pixel at (edgeX - 1, edgeY) and the one right of it.
  int edgeX = -1, edgeY = -1;
  CPixel const& mean = target.GetMeanPixel();
  for (int y = mean.y - 60; y <= mean.y + 60 && edgeX < 0; ++y)
    for (int x = mean.x - 60; x <= mean.x + 60 && edgeX < 0; ++x)
    {
      int const right = sMap->GetProvinceID(x + 1, y);
      CProvinceTemplate const* other = right > 0 ? sMap->GetProvinceTemplate(right) : nullptr;
      if (sMap->GetProvinceID(x, y) == target.GetID() && sMap->GetProvinceID(x, y + 1) == target.GetID() &&
          right != target.GetID() && other != nullptr && other->IsLand() && sMap->GetProvinceID(x + 1, y + 1) == right)
      {
        edgeX = x + 1;
        edgeY = y;
      }
    }
  ASSERT_GE(edgeX, 0) << "the province borders another land province";
  int const neighbour = sMap->GetProvinceID(edgeX, edgeY);
  // Open sea: a pixel whose 9 x 9 around is all sea.
  CPixel sea(-1, -1);
  for (int y = 20; y < sMap->GetHeight() - 20 && sea.x < 0; y += 7)
    for (int x = 20; x < sMap->GetWidth() - 20 && sea.x < 0; x += 7)
    {
      bool open = true;
      for (int dy = -4; dy <= 4 && open; ++dy)
        for (int dx = -4; dx <= 4 && open; ++dx)
        {
          CProvinceTemplate const* around = sMap->GetProvinceTemplate(sMap->GetProvinceID(x + dx, y + dy));
          open = around != nullptr && !around->IsLand();
        }
      if (open)
        sea = CPixel(x, y);
    }
  ASSERT_GE(sea.x, 0);

  CPixel const origo = targetObject->GetOrigo();
  float const ground = sCache->GetHeight(target.GetMeanPixel().x, target.GetMeanPixel().y);
  float const fx = static_cast<float>(edgeX), fy = static_cast<float>(edgeY);
  struct SRay
  {
    char const* what;
    CVector3<float> from, direction;  // map space: x, height, y
    std::vector<int> hit;             // provinces every triangle must find in front, at least
  };
  std::vector<SRay> const rays = {
      {"down on the corner two provinces share", {fx, 100.0f, fy}, {0.0f, -1.0f, 0.0f}, {target.GetID(), neighbour}},
      {"down on the middle of their shared edge", {fx, 100.0f, fy + 0.5f}, {0.0f, -1.0f, 0.0f}, {target.GetID(), neighbour}},
      {"slanted onto the shared edge", {fx - 30.0f, 60.0f, fy - 25.0f}, {30.0f, -60.0f, 25.5f}, {}},
      {"down on a tile corner of the province",
       {static_cast<float>(origo.x + 8), 100.0f, static_cast<float>(origo.y + 8)}, {0.0f, -1.0f, 0.0f}, {}},
      {"down on the province's mean pixel",
       {static_cast<float>(target.GetMeanPixel().x) + 0.5f, 100.0f, static_cast<float>(target.GetMeanPixel().y) + 0.5f},
       {0.0f, -1.0f, 0.0f}, {target.GetID()}},
      {"down on open sea", {static_cast<float>(sea.x) + 0.5f, 100.0f, static_cast<float>(sea.y) + 0.5f},
       {0.0f, -1.0f, 0.0f}, {}},
      {"up from above the province", {fx, 100.0f, fy}, {0.1f, 1.0f, 0.2f}, {}},
      {"level through the ground, across many tiles",
       {static_cast<float>(origo.x) - 60.0f, ground, static_cast<float>(origo.y) + 0.3f}, {1.0f, 0.0f, 0.05f}, {}},
      {"level far above every hill", {static_cast<float>(origo.x) - 60.0f, 1000.0f, static_cast<float>(origo.y)},
       {1.0f, 0.0f, 0.0f}, {}},
      {"grazing down at a shallow angle", {fx - 200.0f, ground + 4.0f, fy - 3.0f}, {200.0f, -4.0f, 3.0f}, {}},
  };
  for (SRay const& ray : rays)
  {
    std::set<int> found;
    for (CProvinceInterface* province : manager.GetProvinces())
    {
      CProvinceObject* object = LandObject(province);
      if (object == nullptr)
        continue;
      CVector3<float> const origin(ray.from.x - static_cast<float>(object->GetOrigo().x), ray.from.y,
                                   ray.from.z - static_cast<float>(object->GetOrigo().y));
      float every = 0.0f;
      bool const met = EveryTriangle(*object, origin, ray.direction, every);
      CVector3<float> hit;
      float const tiled = object->LineIntersect(origin, ray.direction, hit, false);
      // A pick counts hits in front only; there both give the same distance.
      ASSERT_EQ(tiled > 0.0f, met && every > 0.0f) << ray.what << ", province " << object->GetProvinceID();
      if (tiled > 0.0f)
      {
        EXPECT_EQ(tiled, every) << ray.what << ", province " << object->GetProvinceID();
        found.insert(object->GetProvinceID());
      }
    }
    for (int id : ray.hit)
      EXPECT_EQ(found.count(id), 1u) << ray.what << " meets province " << id;
    if (std::string(ray.what).find("sea") != std::string::npos || std::string(ray.what).find("above") != std::string::npos)
    {
      EXPECT_TRUE(found.empty()) << ray.what;
    }
  }

  // Window points every 16 pixels over the province and across the seam: each visible mesh's
  // answer and the whole pick against every triangle behind the bounding-sphere test.
  CQRVCamera camera(*sGraphics);
  sGraphicalMap->SetQRVCamera(&camera);
  int compared = 0, picked = 0;
  for (float focusX : {static_cast<float>(target.GetMeanPixel().x), 3.0f})
  {
    camera.SetHeight(60.0f);
    camera.Set2dFocus(CVector2<float>(focusX, static_cast<float>(target.GetMeanPixel().y)));
    Draw(camera, CMapRenderingOptions::MODE_POLITICAL);
    CMatrix4<float> const& view = m_Window.GetCamera().GetViewMatrix();
    for (int y = 5; y < kHeight; y += 16)
      for (int x = 5; x < kWidth; x += 16)
      {
        CVector2<float> const point(static_cast<float>(x), static_cast<float>(y));
        // The view-space ray through the point, as the engine's picking makes it.
        CMatrix4<float> const& projection = m_Window.GetCamera().GetProjectionMatrix();
        CVector3<float> const direction((2.0f * point.x / kWidth - 1.0f) / projection.m[0][0],
                                        -(2.0f * point.y / kHeight - 1.0f) / projection.m[1][1], 1.0f);
        CProvinceInterface* first = nullptr;
        for (int q : manager.GetVisibleQuads())
          for (CProvinceInterface* province : manager.GetQuad(q).provinces)
          {
            CProvinceObject* object = LandObject(province);
            if (object == nullptr || !object->GetInFrustum())
              continue;
            CMatrix4<float> inverse = object->GetAbsoluteMatrix() * view;
            inverse.Invert();
            CVector3<float> const origin = inverse.GetTranslation();
            CVector4<float> const turned = CVector4<float>(direction.x, direction.y, direction.z, 0.0f) * inverse;
            CVector3<float> const line(turned.x, turned.y, turned.z);
            float every = 0.0f;
            bool const met = CProvinceObject::RayMeetsSphere(origin, line, object->GetSphereCentre(),
                                                             object->GetSphereRadius()) &&
                             EveryTriangle(*object, origin, line, every) && every > 0.0f;
            CVector3<float> hit;
            float const tiled = object->LineIntersect(origin, line, hit, false);
            ++compared;
            ASSERT_EQ(tiled > 0.0f, met) << "window point " << x << ", " << y << ", province " << object->GetProvinceID();
            if (met)
            {
              EXPECT_EQ(tiled, every) << "window point " << x << ", " << y;
            }
            if (met && first == nullptr)
              first = province;
          }
        bool offMap = false;
        if (first != nullptr)
        {
          ++picked;
          EXPECT_EQ(manager.GetProvince(point, &m_Window, offMap), first) << "window point " << x << ", " << y;
        }
      }
  }
  sGraphicalMap->SetQRVCamera(nullptr);
  EXPECT_GT(picked, kWidth / 16 * kHeight / 16 / 4) << "many window points lie over land";
  EXPECT_GT(compared, picked);
}
