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
#include "game/country/country.h"
#include "game/map/map.h"
#include "game/map/mapcolours.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/selectable.h"
#include "game/state/gamestate.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provincemanager.h"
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
