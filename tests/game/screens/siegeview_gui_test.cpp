// The siege window over a window of its own, on the sample save "save games/siege.qrv" played as
// Vardemark (its army 36 besieges Tirena, province 4), with a sound that records what it is
// asked: the noise names by draw, the noises of a seeded generator and no play of a missing one,
// who may storm the walls, the storm's order and loop, the fade when the assault ends, the town's
// frames, the garrison in men, the end with the siege, and the close left to the idler.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "engine/foundation/random.h"
#include "engine/frame/sound.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/session/command.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/map/province.h"
#include "game/military/combatant.h"
#include "game/military/siegecombat.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/siegeview.h"
#include "game/state/gamestate.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/screens/launchedwindow.h"
#include "tests/game/screens/recordingsound.h"

namespace
{
using namespace launchedwindow;

inline SLaunchedWindow sWin;
inline std::vector<std::unique_ptr<CCommand>> gPosted;

void RecordPost(char const* stage, CCommand& command)
{
  if (std::string(stage) == "post")
    gPosted.emplace_back(command.Clone(CString("copy")));
}

// The noises the window asks for by name; "battle_event_musket_5" is left out on purpose.
constexpr int kBackground = 700;
int NoiseId(std::string const& name)
{
  int const id = CSound::GetIdFromName(CString(name.c_str()), false);
  return id;
}

CCountryTag Tag(char const* tag)
{
  return CCountryDataBase::AccessInstance()->GetTag(CString(tag));
}

class SiegeWindow : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWin.Open("siegeview", [](fs::path const&) {},
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/military.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/military.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  void SetUp() override
  {
    CString error;
    ASSERT_TRUE(LaunchSavedGame(*sWin.application, CString("save games/siege.qrv"), Tag("VAR"), 1, error))
        << error.GetStdString();
    m_pIdler = std::make_unique<CInGameIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, m_Configuration);
    m_pIdler->InitInput(&m_Mouse, nullptr);
    m_pSound = new CRecordingSound;
    CSound::SetInstance(m_pSound);
    CSound::ClearNames();
    CSound::AddNameIdRelation(CString("battle_background"), kBackground);
    int id = kBackground + 1;
    for (char const* kind : {"cannon_", "swordhit_", "musket_"})
      for (int n = 0; n < 6; ++n)
        if (std::string(kind) != "musket_" || n != 5)
          CSound::AddNameIdRelation(CString((std::string("battle_event_") + kind + std::to_string(n)).c_str()), id++);
    SetCommandStageTrace(&RecordPost);
    m_pSiege = dynamic_cast<CSiegeCombat*>(CCurrentGameState::AccessInstance().GetProvince(4)->GetSiege().get());
    ASSERT_NE(m_pSiege, nullptr);
    gPosted.clear();
  }
  void TearDown() override
  {
    SetCommandStageTrace(nullptr);
    gPosted.clear();
    m_pIdler.reset();
    CSound::SetInstance(nullptr);
    CSound::ClearNames();
    CCurrentGameState::AccessInstance().SetPlayer(Tag("VAR"));
  }
  TButton* AssaultButton(CSiegeView& view) { return view.GetWindow()->GetButton(CString("assault_button")); }
  bool Enabled(CSiegeView& view)
  {
    EXPECT_TRUE(view.Update());
    return AssaultButton(view)->GetState() != BUTTON_DISABLED;
  }

  CMultiplayerConfiguration m_Configuration;
  std::unique_ptr<CInGameIdler> m_pIdler;
  CTestMouse m_Mouse;
  CRecordingSound* m_pSound = nullptr;  // installed; the sound's owner deletes it
  CSiegeCombat* m_pSiege = nullptr;
};

TEST_F(SiegeWindow, TheNoisesByDraw)
{
  struct SCase
  {
    int r;
    char const* assault;
    char const* cannon;
  } const cases[] = {{1, "battle_event_cannon_1", "battle_event_cannon_1"},
                     {4, "battle_event_cannon_0", "battle_event_cannon_0"},
                     {5, "battle_event_cannon_1", ""},
                     {14, "battle_event_cannon_0", ""},
                     {15, "battle_event_swordhit_3", ""},
                     {34, "battle_event_swordhit_4", ""},
                     {35, "battle_event_musket_5", ""},
                     {49, "battle_event_musket_1", ""},
                     {50, "", ""}};
  for (SCase const& c : cases)
  {
    EXPECT_EQ(CSiegeView::AssaultNoise(c.r).GetStdString(), c.assault) << c.r;
    EXPECT_EQ(CSiegeView::CannonNoise(c.r).GetStdString(), c.cannon) << c.r;
  }
}

TEST_F(SiegeWindow, AStormLoopsTheBackgroundDrawsSeededNoisesAndFadesWhenItEnds)
{
  CSiegeView view(m_pSiege, m_pIdler.get());
  ASSERT_NE(view.GetWindow(), nullptr);
  ASSERT_TRUE(Enabled(view)) << "Vardemark leads with infantry and morale";
  m_pSound->plays.clear();
  view.Assault();
  std::vector<CAssaultCommand*> storms;
  for (auto const& command : gPosted)
    if (auto* storm = dynamic_cast<CAssaultCommand*>(command.get()))
      storms.push_back(storm);
  ASSERT_EQ(storms.size(), 1u);
  EXPECT_EQ(storms[0]->GetUnitRef().GetPtr(), m_pSiege->GetAttacker()->GetUnits().GetHeadData());
  ASSERT_EQ(m_pSound->plays.size(), 1u);
  EXPECT_EQ(m_pSound->plays[0].id, kBackground);
  EXPECT_EQ(m_pSound->plays[0].type, CSound::PLAY_LOOP);

  // The order runs: the siege is an assault, the button stays disabled; each frame a noise of
  // the window's own draw, and none for a name no sound has.
  ASSERT_TRUE(storms[0]->IsValid());
  storms[0]->Execute();
  ASSERT_TRUE(m_pSiege->IsAssault());
  view.SeedNoises(1234);
  CSimpleRandom mirror;
  mirror.Seed(1234);
  m_pSound->plays.clear();
  for (int frame = 0; frame < 40; ++frame)
  {
    EXPECT_FALSE(Enabled(view));
    std::string const name = CSiegeView::AssaultNoise(std::abs(mirror.GetInteger()) % 50 + 1).GetStdString();
    int const id = name.empty() ? -1 : NoiseId(name);
    std::vector<int> noises;
    for (CRecordingSound::SPlay const& play : m_pSound->plays)
      if (play.id != kBackground)
        noises.push_back(play.id);
    EXPECT_EQ(noises, id != -1 ? std::vector<int>{id} : std::vector<int>{}) << name;
    m_pSound->plays.clear();
  }
  for (CRecordingSound::SPlay const& play : m_pSound->plays)
    EXPECT_NE(play.id, -1);
  EXPECT_FALSE(CAssaultCommand(m_pSiege->GetAttacker()->GetUnits().GetHeadData()).IsValid()) << "stormed already";

  // The assault over: the next frame fades the loop.
  m_pSiege->SetAssault(false);
  m_pSound->fades.clear();
  view.Update();
  EXPECT_EQ(m_pSound->fades, std::vector<int>{kBackground});
}

TEST_F(SiegeWindow, OnlyTheLeadingBesiegerWithInfantryAndMoraleMayStorm)
{
  CSiegeView view(m_pSiege, m_pIdler.get());
  EXPECT_TRUE(Enabled(view));
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The defender, and a country that only looks on.
  for (char const* player : {"TIR", "OSS"})
  {
    state.SetPlayer(Tag(player));
    EXPECT_FALSE(Enabled(view)) << player;
  }
  state.SetPlayer(Tag("VAR"));
  EXPECT_TRUE(Enabled(view));
  // Below half morale, then with almost no infantry.
  CUnit* army = m_pSiege->GetAttacker()->GetUnits().GetHeadData();
  std::vector<CFixedPoint> morale, strength;
  for (CSubUnit* regiment : army->GetSubUnits())
  {
    morale.push_back(regiment->GetMorale());
    regiment->SetMorale(CFixedPoint::FromRaw(400));
  }
  EXPECT_FALSE(Enabled(view)) << "morale 0.4";
  size_t i = 0;
  for (CSubUnit* regiment : army->GetSubUnits())
    regiment->SetMorale(morale[i++]);
  EXPECT_TRUE(Enabled(view));
  // Nine men in the first infantry regiment, none in the others.
  int infantry = 0;
  for (CSubUnit* regiment : army->GetSubUnits())
  {
    strength.push_back(regiment->GetStrength());
    if (regiment->GetSubUnitType()->GetType() == SUBUNIT_INFANTRY)
      regiment->SetStrength(CFixedPoint::FromRaw(infantry++ == 0 ? 9 : 0));
  }
  ASSERT_GT(infantry, 0);
  EXPECT_FALSE(Enabled(view)) << "less than 10 men of infantry";
  i = 0;
  for (CSubUnit* regiment : army->GetSubUnits())
    regiment->SetStrength(strength[i++]);
  // The leader's own order passes the checks it repeats when it runs.
  EXPECT_TRUE(CAssaultCommand(army).IsValid());
}

TEST_F(SiegeWindow, TheTownWorsensAndTheCloseIsLeftToTheIdler)
{
  CSiegeView view(m_pSiege, m_pIdler.get());
  struct SCase
  {
    int result, frame;
  } const cases[] = {{0, 1}, {3, 4}, {7, 8}, {9, 8}};
  CQRIcon* town = view.GetWindow()->GetIcon(CString("siege_town"));
  ASSERT_NE(town, nullptr);
  for (SCase const& c : cases)
  {
    m_pSiege->ChangeResults(c.result - m_pSiege->GetSiegeResult());
    ASSERT_EQ(m_pSiege->GetSiegeResult(), c.result);
    view.Update();
    EXPECT_EQ(town->GetFrame(), c.frame) << c.result;
  }
  EXPECT_EQ(view.GetWindow()->GetInstantTextBox(CString("label_siegename"))->GetString(), m_pSiege->GetName());

  // A garrison of 795 men (Tirena holds at most 800) reads as men, not thousands.
  CProvince* tirena = CCurrentGameState::AccessInstance().GetProvince(4);
  CFixedPoint const garrison = tirena->GetGarrison();
  tirena->SetGarrison(CFixedPoint(795));
  ASSERT_EQ(m_pSiege->GetGarrison(), 795);
  view.Update();
  EXPECT_EQ(view.GetWindow()->GetInstantTextBox(CString("garrison_value"))->GetString().GetStdString(), "795");
  tirena->SetGarrison(garrison);
  // The siege gone from its province ends the view; back, it goes on.
  std::shared_ptr<CCombat> const held = tirena->GetSiege();
  tirena->ResetSiege();
  EXPECT_FALSE(view.Update());
  tirena->SetSiege(held);
  EXPECT_TRUE(view.Update());

  view.Close();
  EXPECT_FALSE(view.Update());
  EXPECT_TRUE(view.WasClosed());
  EXPECT_NE(view.GetWindow(), nullptr) << "the window stays until the idler lets the view go";
}
} // namespace
