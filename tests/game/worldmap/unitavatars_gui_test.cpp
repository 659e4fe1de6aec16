// A unit's figure on a real device over the generated world's graphics: which of its poses or its
// shield is shown through the zoom, the shield's heading while the figure idles or walks, the
// country's colours on an untextured figure, and an avatar out of view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/graphicsset.h"
#include "game/country/countrydatabase.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/shields.h"
#include "game/worldmap/unitavatars.h"
#include "tests/game/worldmap/worldmapwindow.h"

namespace
{
class UnitFigures : public WorldMapWindowTest
{
protected:
  static void SetUpTestSuite()
  {
    ASSERT_NO_FATAL_FAILURE(MakeWorld("/tmp/unitfiguresXXXXXX"));
    ASSERT_NO_FATAL_FAILURE(OpenWindow("Unit figures test", true));
    CReader countries(new CTextLexer(CString("common/countries.txt")), "UNNAMED_SESSION");
    CCountryDataBase::AccessInstance()->InitFromFile(&countries);
    sRepository = new CQRVSmallAvatarRepository();
    CSmallAvatarRepository::SetInstance(sRepository);
    sRepository->ReadFromFolder(CString("gfx\\anims\\"), sGraphics);
    sRepository->ReadTexturesFromFolder(CString("gfx\\anims\\"), sGraphics);
  }
  static void TearDownTestSuite()
  {
    // The installed repository is the engine's to delete.
    CSmallAvatarRepository::SetInstance(nullptr);
    sRepository = nullptr;
    CloseWindow();
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    RemoveWorld();
  }

  // An active idling figure of the world's sample model.
  CQRVSmallAvatar* Figure()
  {
    auto* figure = sGraphics->CreateQRVSmallAvatar(CString("latingfx_1"), m_Near, m_Far);
    figure->SetAnimation(CString("idle"), false);
    figure->Activate();
    return figure;
  }
  // The shield's turn about the vertical axis, relative to the figure.
  static float ShieldTurn(CQRVSmallAvatar const& figure)
  {
    CMatrix4<float> const& m = figure.GetShield()->GetRelativeMatrix();
    return std::atan2(-m.m[0][2], m.m[0][0]);
  }

  CGraphicsSet m_Near, m_Far;
  static inline CQRVSmallAvatarRepository* sRepository = nullptr;
};
} // namespace

TEST_F(UnitFigures, ThePoseKeptWhileZoomedOutShowsOnTheWayBackAndAnUnknownPoseShowsNothing)
{
  CQRVSmallAvatar* figure = Figure();
  ASSERT_NE(figure->GetIdle(), nullptr);
  ASSERT_NE(figure->GetWalk(), nullptr);
  EXPECT_TRUE(figure->GetIdle()->IsActive());
  EXPECT_EQ(m_Far.Get3dObjects().count(figure->GetShield()), 1u) << "the shield lives in the far set";

  figure->SetZoomedOut(true);
  EXPECT_TRUE(figure->IsZoomedOut());
  EXPECT_TRUE(figure->GetShield()->IsActive());
  EXPECT_FALSE(figure->GetIdle()->IsActive());
  EXPECT_TRUE(figure->SetAnimation(CString("walk"), false));
  EXPECT_TRUE(figure->GetShield()->IsActive()) << "zoomed out, the pose is only kept";
  EXPECT_FALSE(figure->GetWalk()->IsActive());
  // Put out and shown again while zoomed out, the shield is what shows.
  figure->Deactivate();
  figure->Activate();
  EXPECT_TRUE(figure->GetShield()->IsActive());
  EXPECT_FALSE(figure->GetIdle()->IsActive());
  figure->SetZoomedOut(false);
  EXPECT_FALSE(figure->IsZoomedOut());
  EXPECT_EQ(figure->GetCurrent(), figure->GetWalk());
  EXPECT_TRUE(figure->GetWalk()->IsActive());
  EXPECT_FALSE(figure->GetShield()->IsActive());

  EXPECT_FALSE(figure->SetAnimation(CString("dance"), false));
  for (CGraphicalObject* part : {static_cast<CGraphicalObject*>(figure->GetIdle()), static_cast<CGraphicalObject*>(figure->GetWalk()),
                                 static_cast<CGraphicalObject*>(figure->GetFire()),
                                 static_cast<CGraphicalObject*>(figure->GetShield())})
    if (part != nullptr)
    {
      EXPECT_FALSE(part->IsActive());
    }

  // Out of view, zooming out only puts the figure out.
  figure->SetAnimation(CString("idle"), false);
  figure->SetInFrustum(false);
  figure->SetZoomedOut(true);
  EXPECT_FALSE(figure->IsZoomedOut());
  EXPECT_FALSE(figure->GetIdle()->IsActive());
  EXPECT_FALSE(figure->GetShield()->IsActive());
  sGraphics->Delete3dObject(figure, m_Near);
  EXPECT_TRUE(m_Far.Get3dObjects().empty()) << "the shield goes with the figure";
}

TEST_F(UnitFigures, TheShieldKeepsItsHeadingWhileTheFigureIdlesAndTurnsWithItWalking)
{
  CQRVSmallAvatar* figure = Figure();
  figure->SetYRotate(1.0f);
  EXPECT_NEAR(ShieldTurn(*figure), -1.0f, 1e-5f);
  figure->SetAnimation(CString("walk"), false);
  figure->SetYRotate(1.0f);
  EXPECT_NEAR(ShieldTurn(*figure), 0.0f, 1e-5f);
  sGraphics->Delete3dObject(figure, m_Near);
}

TEST_F(UnitFigures, AnUntexturedFigureTakesTheCountrysColoursATexturedOneKeepsItsOwn)
{
  CCountryTag const tag = CCountryDataBase::AccessInstance()->IDToTag(3);
  ASSERT_NE(tag.GetCountry(), nullptr);
  CQRVSmallAvatar* plain = Figure();
  EXPECT_FALSE(plain->SetTexture(CString("NOSUCHTAG_1")));
  plain->SetCountryTag(&tag);
  EXPECT_TRUE(plain->GetIdle()->IsColored());
  EXPECT_TRUE(plain->GetWalk()->IsColored());
  EXPECT_EQ(plain->GetCountryTag(), &tag);

  CQRVSmallAvatar* textured = Figure();
  EXPECT_TRUE(textured->SetTexture(CString("FRA"))) << "the anims folder's texture of that name";
  textured->SetCountryTag(&tag);
  EXPECT_FALSE(textured->GetIdle()->IsColored());
  sGraphics->Delete3dObject(plain, m_Near);
  sGraphics->Delete3dObject(textured, m_Near);
}
