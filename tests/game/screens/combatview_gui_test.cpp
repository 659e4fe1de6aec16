// The battle window over a window of its own, on the sample save "save games/siege.qrv" played
// as Vardemark (its army 5 attacks in Ossgard, province 2): the noise names by draw, the bars'
// shared morale reference, the land window's parts (no ship lists, no fourth type, markers for
// every slot, empty ones faint white with the empty scope), the modifier boxes in force and
// their tooltips, the close left to the idler, a sea battle's ship rows, and the sounds.
#include <gtest/gtest.h>

#include "engine/gui/positiontype.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/standardlistbox.h"
#include "game/app/launchgame.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/screens/combatview.h"
#include "game/state/gamestate.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/screens/launchedwindow.h"
#include "tests/game/screens/recordingsound.h"

namespace
{
using namespace launchedwindow;

inline SLaunchedWindow sWin;

class BattleWindow : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWin.Open("combatview", [](fs::path const&) {},
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/military.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/military.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  void SetUp() override
  {
    CString error;
    ASSERT_TRUE(LaunchSavedGame(*sWin.application, CString("save games/siege.qrv"),
                                CCountryDataBase::AccessInstance()->GetTag(CString("VAR")), 1, error))
        << error.GetStdString();
    m_pIdler = std::make_unique<CInGameIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, m_Configuration);
    m_pIdler->InitInput(&m_Mouse, nullptr);
    m_pCombat = CCurrentGameState::AccessInstance().GetProvince(2)->GetCombat();
    ASSERT_NE(m_pCombat, nullptr);
  }
  void TearDown() override { m_pIdler.reset(); }

  CMultiplayerConfiguration m_Configuration;
  std::unique_ptr<CInGameIdler> m_pIdler;
  CTestMouse m_Mouse;
  std::shared_ptr<CCombat> m_pCombat;
};

TEST_F(BattleWindow, TheNoisesEndInOneToFive)
{
  struct SCase
  {
    int c;
    bool naval, shock;
    char const* name;
  } const cases[] = {{0, false, false, "battle_event_musket_1"}, {4, false, true, "battle_event_swordhit_5"},
                     {2, true, true, "battle_event_cannon_3"},   {5, false, false, ""},
                     {49, true, false, ""}};
  for (SCase const& c : cases)
    EXPECT_EQ(CCombatView::Noise(c.c, c.naval, c.shock).GetStdString(), c.name) << c.c;
}

TEST_F(BattleWindow, TheMoraleBarsMeasureAgainstTheBestOrTheSideAboveIt)
{
  struct SCase
  {
    float average, best;
    int frame;
  } const cases[] = {{0.5f, 1.0f, 50}, {1.0f, 1.0f, 100}, {0.0f, 1.0f, 0},
                     {3.0f, 2.0f, 100},  // a side above the best fills its bar
                     {1.5f, 3.0f, 50}};
  for (SCase const& c : cases)
    EXPECT_EQ(CCombatView::MoraleFrame(c.average, c.best), c.frame) << c.average << " of " << c.best;
}

TEST_F(BattleWindow, ALandBattleShowsItsRowsAndTheModifiersInForce)
{
  CCombatView view(m_pCombat.get(), m_pIdler.get());
  CFixedWindow* window = view.GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_FALSE(window->GetSubWindow(CString("naval"))->IsVisible()) << "no ship lists";
  EXPECT_EQ(window->GetInstantTextBox(CString("label_battlename"))->GetString(), m_pCombat->GetName());
  EXPECT_GE(view.GetMaxMorale(), 1.0f);
  for (char const* name : {"attacker", "defender"})
  {
    CFixedWindow* side = window->GetSubWindow(CString(name));
    ASSERT_NE(side, nullptr) << name;
    EXPECT_FALSE(side->GetIcon(CString("unit_type_4"))->IsVisible()) << "no fourth type in a land battle";
    EXPECT_EQ(side->GetIcon(CString("unit_type_1"))->GetFrame(), 2);
    EXPECT_EQ(side->GetIcon(CString("unit_type_2"))->GetFrame(), 1);
    EXPECT_EQ(side->GetIcon(CString("unit_type_3"))->GetFrame(), 3);
    int markers = 0, empty = 0;
    for (int i = 0; i < 30; ++i)
      for (char const* row : {"front_", "back_"})
        if (auto* marker = dynamic_cast<CQRIcon*>(side->GetGuiObject(CString(row) + CString(i))))
        {
          ++markers;
          empty += marker->GetScope() == "regiment.0.0";
        }
    EXPECT_EQ(markers, 60) << name;
    EXPECT_GT(empty, 0) << name;
  }

  // The boxes shown are the side's modifiers in the model's order, "modifier_offset" apart.
  CCombatant const* attacker = m_pCombat->GetAttacker();
  CFixedWindow* side = window->GetSubWindow(CString("attacker"));
  int shown = 0;
  for (char const* box : {"dice", "shock", "fire", "terrain", "crossing"})
    shown += side->GetSubWindow(CString(box))->IsVisible();
  EXPECT_EQ(shown, attacker->GetModifers().GetSize());
  for (CCombatModifier const& modifier : attacker->GetModifers())
  {
    CFixedWindow* box = side->GetSubWindow(modifier.GetKey());
    ASSERT_NE(box, nullptr) << modifier.GetKey().GetStdString();
    EXPECT_EQ(box->GetInstantTextBox(CString("modifier_value"))->GetString(), CString(modifier.GetValue()));
    CToolTip const tip = view.GetTooltip(box->GetIcon(CString("modifier_icon")));
    EXPECT_EQ(tip.m_Instant, modifier.GetName() + " " + CString(modifier.GetValue()));
    EXPECT_FALSE(tip.m_Delayed.IsEmpty());
  }

  // On both sides the boxes stand from "modifier_start", one "modifier_offset" apart, in the
  // model's order (a side with the dice alone: one box at the start).
  auto place = [this](char const* name) {
    auto* type = dynamic_cast<CPositionType*>(m_pIdler->GetGui().GetGuiType(CString(name)));
    return type != nullptr ? type->GetPosition() : CPoint<int>(-1, -1);
  };
  // The sides' modifiers of the day (the paused battle has none yet), then the boxes again.
  CCombatant* sides[] = {m_pCombat->GetAttacker(), m_pCombat->GetDefender()};
  sides[0]->DetermineGlobalModifiers(m_pCombat->GetPhase(), sides[1]);
  sides[1]->DetermineGlobalModifiers(m_pCombat->GetPhase(), sides[0]);
  ASSERT_TRUE(view.Update());
  CPoint<int> const start = place("modifier_start");
  int const step = place("modifier_offset").x;
  ASSERT_GT(step, 0);
  for (bool const left : {true, false})
  {
    CCombatant const* combatant = left ? m_pCombat->GetAttacker() : m_pCombat->GetDefender();
    CFixedWindow* boxes = window->GetSubWindow(CString(left ? "attacker" : "defender"));
    int k = 0;
    for (CCombatModifier const& modifier : combatant->GetModifers())
    {
      CFixedWindow* box = boxes->GetSubWindow(modifier.GetKey());
      ASSERT_NE(box, nullptr) << modifier.GetKey().GetStdString();
      CVector2<short> const at = box->GetPosition();
      EXPECT_EQ(at.x, start.x + k * step) << modifier.GetKey().GetStdString();
      EXPECT_EQ(at.y, start.y) << modifier.GetKey().GetStdString();
      ++k;
    }
    ASSERT_FALSE(combatant->GetModifers().IsEmpty());
    EXPECT_EQ(combatant->GetModifers().GetHeadData().GetKey(), CString("dice")) << "the dice first";
    int shownBoxes = 0;
    for (char const* name : {"dice", "shock", "fire", "terrain", "crossing"})
      shownBoxes += boxes->GetSubWindow(CString(name))->IsVisible();
    EXPECT_EQ(shownBoxes, k);
  }

  // A side whose morale passes every country's best fills its bar; both bars share it.
  std::vector<std::pair<CSubUnit*, CFixedPoint>> kept;
  for (CUnit* unit : attacker->GetUnits())
    for (CSubUnit* regiment : unit->GetSubUnits())
    {
      kept.emplace_back(regiment, regiment->GetMorale());
      regiment->SetMorale(CFixedPoint(50));
    }
  ASSERT_FALSE(kept.empty());
  EXPECT_TRUE(view.Update());
  EXPECT_EQ(side->GetIcon(CString("morale"))->GetFrame(), 100);
  EXPECT_LT(window->GetSubWindow(CString("defender"))->GetIcon(CString("morale"))->GetFrame(), 100);
  for (auto const& [regiment, morale] : kept)
    regiment->SetMorale(morale);
  view.Close();
  EXPECT_FALSE(view.Update());
  EXPECT_TRUE(view.WasClosed());
}

// The sea battle of the save: ship lists in place of markers and terrain, the four ship types,
// rows that keep their strength until a ship joins or leaves, and a row's tooltip.
TEST_F(BattleWindow, ASeaBattleListsTheShipsAndKeepsTheirRows)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  std::shared_ptr<CCombat> sea;
  for (int id = 1; id < 100 && sea == nullptr; ++id)
    if (CProvince* province = state.GetProvince(id))
      if (std::shared_ptr<CCombat> combat = province->GetCombat(); combat != nullptr && combat->GetCombatType() == COMBAT_NAVAL)
        sea = combat;
  ASSERT_NE(sea, nullptr);
  CCombatView view(sea.get(), m_pIdler.get());
  CFixedWindow* window = view.GetWindow();
  ASSERT_NE(window, nullptr);
  CFixedWindow* naval = window->GetSubWindow(CString("naval"));
  EXPECT_TRUE(naval->IsVisible());
  EXPECT_FALSE(window->GetIcon(CString("combat_terrain1"))->IsVisible());
  CFixedWindow* attacker = window->GetSubWindow(CString("attacker"));
  EXPECT_EQ(attacker->GetIcon(CString("unit_type_4"))->GetFrame(), 7);
  EXPECT_TRUE(attacker->GetIcon(CString("unit_type_4"))->IsVisible());
  CStandardlistbox* left = naval->GetListbox(CString("left_side"));
  ASSERT_NE(left, nullptr);
  int ships = 0;
  for (CUnit* unit : sea->GetAttacker()->GetUnits())
    ships += unit->GetNumSubUnits();
  ASSERT_GT(ships, 0);
  EXPECT_EQ(left->GetNumberOfItems(), ships);

  auto* row = dynamic_cast<CNavyOption*>(left->GetItems().GetHeadData());
  ASSERT_NE(row, nullptr);
  CSubUnit* ship = sea->GetAttacker()->GetUnits().GetHeadData()->GetSubUnits().GetHeadData();
  CInstantTextBox* strength = row->GetWindow()->GetInstantTextBox(CString("ship_str"));
  CString const before = strength->GetString();
  CToolTip const tip = view.GetTooltip(row->GetWindow()->GetInstantTextBox(CString("ship_name")));
  EXPECT_EQ(tip.m_Instant, ship->GetName());
  EXPECT_NE(tip.m_Delayed.GetStdString().find("\n==> "), std::string::npos) << tip.m_Delayed.GetStdString();
  CFixedPoint const kept = ship->GetStrength();
  ship->SetStrength(CFixedPoint::FromRaw(kept.GetRaw() / 2));
  view.Update();
  auto* again = dynamic_cast<CNavyOption*>(left->GetItems().GetHeadData());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetWindow()->GetInstantTextBox(CString("ship_str"))->GetString(), before) << "no ship joined";
  ship->SetStrength(kept);
  // A ship gone from the game: its row tells nothing.
  CID const id = ship->GetID();
  CString const session = ship->GetSessionName();
  ASSERT_TRUE(ship->Destroy());
  CToolTip const gone = again->GetToolTip();
  EXPECT_TRUE(gone.m_Instant.IsEmpty());
  EXPECT_TRUE(gone.m_Delayed.IsEmpty());
  ship->Create(id, session);
  EXPECT_EQ(again->GetToolTip().m_Instant, ship->GetName());
}

// The background loops while the window is open and fades with it; each frame without a noise
// playing draws one from the window's own generator, and a name no sound has is never played.
TEST_F(BattleWindow, TheBackgroundLoopsAndTheNoisesComeFromTheWindowsOwnDraws)
{
  auto* sound = new CRecordingSound;
  CSound::SetInstance(sound);
  CSound::ClearNames();
  constexpr int kBackground = 800;
  CSound::AddNameIdRelation(CString("battle_background"), kBackground);
  int id = kBackground + 1;
  for (char const* kind : {"swordhit_", "musket_"})
    for (int n = 1; n <= 4; ++n)  // the fifth of each is left out
      CSound::AddNameIdRelation(CString((std::string("battle_event_") + kind + std::to_string(n)).c_str()), id++);
  {
    CCombatView view(m_pCombat.get(), m_pIdler.get());
    ASSERT_FALSE(sound->plays.empty());
    EXPECT_EQ(sound->plays[0].id, kBackground);
    EXPECT_EQ(sound->plays[0].type, CSound::PLAY_LOOP);
    view.SeedNoises(99);
    CSimpleRandom mirror;
    mirror.Seed(99);
    bool const shock = m_pCombat->GetPhase() == PHASE_SHOCK;
    for (int frame = 0; frame < 60; ++frame)
    {
      sound->plays.clear();
      view.Update();
      std::string const name = CCombatView::Noise(std::abs(mirror.GetInteger()) % 50, false, shock).GetStdString();
      int const expected = name.empty() ? -1 : CSound::GetIdFromName(CString(name.c_str()), false);
      std::vector<int> noises;
      for (CRecordingSound::SPlay const& play : sound->plays)
        noises.push_back(play.id);
      EXPECT_EQ(noises, expected != -1 ? std::vector<int>{expected} : std::vector<int>{}) << name;
    }
    sound->fades.clear();
  }
  EXPECT_EQ(sound->fades, std::vector<int>{kBackground}) << "faded as the window goes";
  CSound::SetInstance(nullptr);
  CSound::ClearNames();
}
} // namespace
