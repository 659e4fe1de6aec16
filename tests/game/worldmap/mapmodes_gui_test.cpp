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
