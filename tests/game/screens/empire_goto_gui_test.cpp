// The empire window and the go-to box over a window of their own, on the shipped layouts and a
// copy of the sample data: the centring and the fifteen-wide rows, the placed widgets of Vardemark's
// empire, an elector without land left out, the tooltips of the dismantle button, the shields
// and the relations, fifty openings leaving the interface as it was, and the go-to box's
// matching, numbers and picks.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/empire.h"
#include "game/map/province.h"
#include "game/screens/gotobox.h"
#include "game/screens/hreview.h"
#include "game/state/gamestate.h"
#include "game/state/statedigest.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

// Records where the map was centred and what was selected.
class CTestIdler : public gamewindow::CStillIdler
{
public:
  CTestIdler(CQRVGui& gui, CGraphics& graphics, CQRVApplication& application)
    : CStillIdler(gui, graphics, application, kWidth, kHeight)
  {
  }
  void CenterToProvince(CProvince const* province) const override
  {
    centred.push_back(province != nullptr ? province->GetID() : 0);
  }
  void Select(CSelectable* object) override
  {
    if (auto* province = dynamic_cast<CProvince*>(object))
      selected.push_back(province->GetID());
    CStillIdler::Select(object);
  }
  mutable std::vector<int> centred;
  std::vector<int> selected;
};

class EmpireAndGotoWindows : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWin.Open("empiregoto", [](fs::path const&) {},
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx"},
              {"interface/gallery.gui", "interface/ingame.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  void Launch(char const* player)
  {
    CString error;
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")), Tag(player), 1, error))
        << error.GetStdString();
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    m_pIdler = std::make_unique<CTestIdler>(*sWin.gui, *sWin.graphics, *sWin.application);
    state.SetGraphicsOwner(m_pIdler.get());
    CRandom::SetForBidden(false);
    state.SetUpGame(!state.IsSaveGame());
    CRandom::SetForBidden(true);
  }
  void TearDown() override
  {
    m_pEmpire.reset();
    m_pGoto.reset();
    sWin.gui->KillAll();
    Pass();
    CCurrentGameState::AccessInstance().SetGraphicsOwner(nullptr);
    m_pIdler.reset();
    sWin.application->ResetGame(true);
  }

  static CCountryTag Tag(char const* tag) { return CCountryDataBase::AccessInstance()->GetTag(CString(tag)); }
  // One pass of the interface: the widgets killed before it are freed.
  static void Pass()
  {
    static CTestMouse mouse;
    CList<CInputEvent> none;
    sWin.gui->HandelInput(&mouse, nullptr, none);
  }
  CHREView& Empire()
  {
    if (m_pEmpire == nullptr)
      m_pEmpire = std::make_unique<CHREView>(*m_pIdler);
    return *m_pEmpire;
  }
  CGotoBox& Goto()
  {
    if (m_pGoto == nullptr)
      m_pGoto = std::make_unique<CGotoBox>(*sWin.gui, m_pIdler->GetSet());
    return *m_pGoto;
  }
  // The attached widget's place in the window; (-1, -1) when none has the name.
  static CVector2<short> Placed(CFixedWindow* window, char const* name)
  {
    CGuiObject* widget = window->GetGuiObject(CString(name));
    return widget != nullptr ? widget->GetPosition() : CVector2<short>(-1, -1);
  }
  static std::string Tip(CHREView const& view, CGuiObject* widget, bool delayed = false)
  {
    CToolTip const tip = view.GetToolTip(widget);
    return (delayed ? tip.m_Delayed : tip.m_Instant).GetStdString();
  }
  std::vector<std::string> ListedNames()
  {
    std::vector<std::string> names;
    for (CStandardlistboxItem* item : Goto().GetList()->GetItems())
      names.push_back(static_cast<CGotoProvinceItem*>(item)->GetBox()->GetText().GetStdString());
    return names;
  }
  bool GoEnabled() { return Goto().GetWindow()->GetButton(CString("goto"))->GetState() != BUTTON_DISABLED; }

  static SLaunchedWindow sWin;
  std::unique_ptr<CTestIdler> m_pIdler;
  std::unique_ptr<CHREView> m_pEmpire;
  std::unique_ptr<CGotoBox> m_pGoto;
};
SLaunchedWindow EmpireAndGotoWindows::sWin;
} // namespace

TEST(EmpireLayout, ElectorsCentreAndPrincesRowFifteenWide)
{
  EXPECT_EQ(CHREView::CentredStart(200, 3, 40), 160);
  EXPECT_EQ(CHREView::CentredStart(200, 1, 40), 200);
  EXPECT_EQ(CHREView::CentredStart(200, 2, 60), 170);
  struct SCase
  {
    int count, j, x, y;
  };
  // Members around x 200, y 300, 30 apart: one row up to 15, then rows from the same x, 30 lower.
  for (SCase const& c : {SCase{1, 0, 200, 300}, SCase{3, 0, 170, 300}, SCase{3, 2, 230, 300},
                         SCase{15, 0, -10, 300}, SCase{15, 14, 410, 300}, SCase{16, 14, -10 + 14 * 30, 300},
                         SCase{16, 15, -10, 330}, SCase{20, 0, -10, 300}, SCase{20, 14, 410, 300},
                         SCase{20, 15, -10, 330}, SCase{20, 19, 110, 330}})
  {
    int x = 0, y = 0;
    CHREView::PlaceMember(c.j, c.count, 200, 300, 30, 0, x, y);
    EXPECT_EQ(x, c.x) << c.count << " members, #" << c.j;
    EXPECT_EQ(y, c.y) << c.count << " members, #" << c.j;
  }
}

TEST_F(EmpireAndGotoWindows, VardemarksEmpireItsTooltipsAndFiftyOpenings)
{
  Launch("VAR");
  uint32_t const digest = GameStateDigest(CCurrentGameState::AccessInstance());
  CHREView& view = Empire();
  view.Show();
  CFixedWindow* window = view.GetWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(view.IsShown());
  struct SPlaced
  {
    char const* name;
    int x, y;
  };
  // Electors Kelvar and Solmarine (no relation box is the player's, as Vardemark is none).
  for (SPlaced const& p : {SPlaced{"Elector_0", 170, 120}, SPlaced{"Elector_1", 230, 120}, SPlaced{"Voter_0", 170, 170},
                           SPlaced{"Voter_1", 230, 170}, SPlaced{"relation_0", 170, 210},
                           SPlaced{"relation_1", 230, 210}, SPlaced{"Member_0", 170, 300},
                           SPlaced{"Member_1", 200, 300}, SPlaced{"Member_2", 230, 300}})
  {
    CVector2<short> const at = Placed(window, p.name);
    EXPECT_EQ(at.x, p.x) << p.name;
    EXPECT_EQ(at.y, p.y) << p.name;
  }
  EXPECT_EQ(window->GetGuiObject(CString("Member_3")), nullptr);
  auto* kelvar = dynamic_cast<TButton*>(window->GetGuiObject(CString("Elector_0")));
  ASSERT_NE(kelvar, nullptr);
  EXPECT_EQ(kelvar->GetCustomValue(), Tag("KEL").GetIndex());

  // Tooltips.
  EXPECT_EQ(Tip(view, window->GetButton(CString("dismantel_button"))), "The emperor cannot dismantle the empire");
  EXPECT_EQ(window->GetButton(CString("dismantel_button"))->GetState(), BUTTON_DISABLED);
  CGuiObject* emperor = window->GetButton(CString("emperor_shield"));
  EXPECT_EQ(Tip(view, emperor), "Vardemark holds the imperial crown");
  std::string const benefit = Tip(view, emperor, true);
  EXPECT_NE(benefit.find("Princes of the empire: 3"), std::string::npos) << benefit;
  EXPECT_NE(benefit.find("--------------\n"), std::string::npos) << benefit;
  std::string const elector = Tip(view, kelvar);
  EXPECT_EQ(elector.rfind("Kelvar, elector of the empire, votes for ", 0), 0u) << elector;
  EXPECT_EQ(Tip(view, window->GetGuiObject(CString("Member_1"))), "Kelvar, prince of the empire");
  EXPECT_EQ(Tip(view, window->GetGuiObject(CString("Member_1")), true), "Its capital lies within the empire.");
  std::string const relation = Tip(view, window->GetGuiObject(CString("relation_0")));
  EXPECT_TRUE(std::regex_match(relation, std::regex("Our relation with Kelvar: -?[0-9]+\\.[0-9][0-9]"))) << relation;
  EXPECT_EQ(Tip(view, window->GetGuiObject(CString("Voter_0"))), "") << "the votes have no tooltip";
  // Showing and reading the window change nothing of the game.
  EXPECT_EQ(GameStateDigest(CCurrentGameState::AccessInstance()), digest);

  // A prince's shield: its capital selected and the map centred on it.
  kelvar->NotifyClicked();
  EXPECT_EQ(m_pIdler->centred, std::vector<int>{3});
  EXPECT_EQ(m_pIdler->selected, std::vector<int>{3});

  // Showing stores no vote.
  CCountry* kel = Tag("KEL").GetCountry();
  CCountryTag const stored = kel->GetPreferredForEmperor();
  view.Show();
  EXPECT_EQ(kel->GetPreferredForEmperor().GetIndex(), stored.GetIndex());

  // Fifty openings: as many widgets as after the first once the killed ones are freed.
  Pass();
  int const first = sWin.gui->GetObjectCount();
  for (int i = 0; i < 50; ++i)
  {
    view.Hide();
    view.Show();
    Pass();
  }
  EXPECT_EQ(sWin.gui->GetObjectCount(), first);
  view.Hide();
  EXPECT_FALSE(view.IsShown());
}

TEST_F(EmpireAndGotoWindows, ALandlessElectorIsLeftOutAndThePlayerElectorHasNoRelation)
{
  Launch("SOL");
  CHREView& view = Empire();
  view.Show();
  CFixedWindow* window = view.GetWindow();
  ASSERT_NE(window, nullptr);
  // Solmarine, the player, is the second elector: no relation box of its own, its name alone.
  EXPECT_NE(window->GetGuiObject(CString("relation_0")), nullptr);
  EXPECT_EQ(window->GetGuiObject(CString("relation_1")), nullptr);
  EXPECT_EQ(Tip(view, window->GetGuiObject(CString("Elector_1"))), "Solmarine");
  // Solmarine holds neither Vardholm nor Kelwood: both are missing, one to a line.
  EXPECT_EQ(Tip(view, window->GetButton(CString("dismantel_button"))),
            "We must hold Vardholm, the capital of Vardemark\n"
            "We, our allies or our vassals must hold the capital of Kelvar");

  // Tirenza an elector, its land taken: left out, the others centred without it.
  CCountryTag const tirenza = Tag("TIR");
  CCurrentGameState::AccessInstance().GetEmpire().AddElector(tirenza, false);
  CCountry* tir = tirenza.GetCountry();
  ASSERT_NE(tir, nullptr);
  CList<int> const land = tir->GetOwnedProvinces();
  for (int id : land)
    CCurrentGameState::AccessInstance().GetProvince(id)->SetOwner(Tag("OSS"), CQRVDate(), false);
  ASSERT_TRUE(tir->GetOwnedProvinces().IsEmpty());
  view.Show();
  EXPECT_EQ(Placed(window, "Elector_0").x, 170);
  EXPECT_EQ(Placed(window, "Elector_1").x, 230);
  EXPECT_EQ(window->GetGuiObject(CString("Elector_2")), nullptr);
}

TEST_F(EmpireAndGotoWindows, TheGotoBoxMatchesNumbersAndPicks)
{
  Launch("VAR");
  // The sea west of the map renamed: three names begin with "east".
  CCurrentGameState::AccessInstance().GetProvince(7)->SetName(CString("Eastwater"));
  CGotoBox& box = Goto();
  CEditBox* edit = box.GetEdit();
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(box.GetList(), nullptr);
  box.Show();
  EXPECT_TRUE(box.IsShown());
  struct SCase
  {
    char const* text;
    std::vector<std::string> listed;
    bool exact;
  };
  for (SCase const& c : {SCase{"o", {"Ossgard"}, false}, SCase{"ossgard", {"Ossgard"}, true},
                         SCase{"OSSGARD", {"Ossgard"}, true}, SCase{"OSS", {"Ossgard"}, false},
                         SCase{"east", {"Eastmarch", "Eastwater", "Eastern Sea"}, false}, SCase{"2", {}, false},
                         SCase{"", {}, false}, SCase{"xyz", {}, false}})
  {
    edit->SetString(CString(c.text));
    EXPECT_EQ(ListedNames(), c.listed) << c.text;
    EXPECT_EQ(GoEnabled(), c.exact) << c.text;
  }
  // Enter: numbers from 1 below the province count, else names by prefix (the empty text is
  // every name's).
  struct SJump
  {
    char const* text;
    int province;  // 0: the map not moved
  };
  int const count = CCurrentGameState::AccessInstance().GetMaxNumberOfProvinces();
  std::string const last = std::to_string(count - 1), beyond = std::to_string(count);
  for (SJump const& j : {SJump{"2", 2}, SJump{"2abc", 2}, SJump{last.c_str(), count - 1}, SJump{"99999", 0},
                         SJump{beyond.c_str(), 0}, SJump{"-3", 0}, SJump{"0", 0}, SJump{"abc", 0},
                         SJump{"kel", 3}, SJump{"", 1}})
  {
    box.Show();
    m_pIdler->centred.clear();
    edit->SetString(CString(j.text));
    edit->NotifyEnterPressed();
    EXPECT_EQ(m_pIdler->centred, j.province != 0 ? std::vector<int>{j.province} : std::vector<int>{}) << j.text;
    EXPECT_FALSE(box.IsShown()) << j.text;
    EXPECT_EQ(edit->GetString(), CString()) << j.text;
    EXPECT_TRUE(ListedNames().empty()) << j.text;
  }
  // Three rows, the third picked: the first two unticked, a jump to it, the box closed.
  box.Show();
  edit->SetString(CString("east"));
  std::vector<CCheckBox*> boxes;
  for (CStandardlistboxItem* item : box.GetList()->GetItems())
    boxes.push_back(static_cast<CGotoProvinceItem*>(item)->GetBox());
  ASSERT_EQ(boxes.size(), 3u);
  boxes[0]->SetDownWithoutNotify();
  boxes[1]->SetDownWithoutNotify();
  m_pIdler->centred.clear();
  boxes[2]->SetDownWithoutNotify();
  boxes[2]->NotifySelected(boxes[2]);
  EXPECT_FALSE(boxes[0]->IsDown());
  EXPECT_FALSE(boxes[1]->IsDown());
  EXPECT_EQ(m_pIdler->centred, std::vector<int>{8});
  EXPECT_FALSE(box.IsShown());
  EXPECT_TRUE(ListedNames().empty());
  EXPECT_TRUE(sWin.gui->IsValid(boxes[2])) << "the picked row's box lives until the pass ends";
  Pass();
  // Cancel keeps the text and the list for the next showing, the field focused.
  box.Show();
  edit->SetString(CString("o"));
  box.Cancel();
  EXPECT_FALSE(box.IsShown());
  box.Show();
  EXPECT_EQ(edit->GetString(), CString("o"));
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"Ossgard"});
  Pass();
  EXPECT_TRUE(edit->IsFocused());
}

TEST_F(EmpireAndGotoWindows, OssmeriaHoldingTheCapitalsDismantlesTheEmpireOnce)
{
  Launch("OSS");
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CHREView& view = Empire();
  view.Show();
  CFixedWindow* window = view.GetWindow();
  TButton* dismantle = window->GetButton(CString("dismantel_button"));
  // Vardholm is Vardemark's, Solmarine is neither ally nor vassal; Kelvar is Ossmeria's vassal.
  EXPECT_EQ(dismantle->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(Tip(view, dismantle), "We must hold Vardholm, the capital of Vardemark\n"
                                  "We, our allies or our vassals must hold the capital of Solmarine");
  // Holding both capitals: the button follows at the next update.
  for (int id : {1, 5})
    state.GetProvince(id)->SetController(Tag("OSS"), CQRVDate(), false);
  view.Update();
  EXPECT_NE(dismantle->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(Tip(view, dismantle), "We may dismantle the empire");
  // The click posts the order; it runs (prestige gained), and a second is refused.
  CCountry* oss = Tag("OSS").GetCountry();
  CFixedPoint const prestige = oss->GetPrestige();
  view.Dismantle();
  for (int i = 0; i < 5; ++i)
    sWin.application->Update();
  EXPECT_FALSE(state.GetEmpire().GetEmperor().IsCountry());
  EXPECT_TRUE(state.GetEmpire().GetElectors().IsEmpty());
  // (Prestige stands between -1 and 1.)
  CFixedPoint const raised = oss->GetPrestige();
  EXPECT_GT(raised.GetRaw(), prestige.GetRaw());
  view.Update();
  EXPECT_EQ(dismantle->GetState(), BUTTON_DISABLED);
  view.Dismantle();
  for (int i = 0; i < 5; ++i)
    sWin.application->Update();
  EXPECT_EQ(oss->GetPrestige().GetRaw(), raised.GetRaw()) << "the second order refused";
  // The next opening: no emperor, the shield's click does nothing.
  view.Show();
  EXPECT_EQ(window->GetTextBox(CString("emperor_label"))->GetText(), CString("The empire has no emperor"));
  EXPECT_EQ(Tip(view, window->GetButton(CString("emperor_shield"))), "The empire has no emperor");
  EXPECT_EQ(Tip(view, dismantle), "The empire has no emperor");
  EXPECT_EQ(window->GetButton(CString("emperor_shield"))->GetCustomValue(), 0);
  m_pIdler->centred.clear();
  window->GetButton(CString("emperor_shield"))->NotifyClicked(window->GetButton(CString("emperor_shield")));
  EXPECT_TRUE(m_pIdler->centred.empty());
}
