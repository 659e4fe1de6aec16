// The unit window, its leader choice and the reorganisation window over a window of their own, in the map input's saved
// game played as Vardemark with the running game's idler: the buttons' states for an army alone, split, aboard
// a fleet and in a hostile or a retreating spot, a fleet at sea and in port and the troops it
// carries; the morale bar's frames; and the orders the window posts (one split at a time, the
// trimmed name when it closes, the disband after its question, a leader and no leader), each
// executed through the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "engine/foundation/random.h"
#include "engine/foundation/text.h"
#include "engine/frame/sound.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/button.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/leader.h"
#include "game/diplomacy/war.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/map/province.h"
#include "game/military/organisationorders.h"
#include "game/military/unit.h"
#include "game/screens/leaderpanel.h"
#include "game/screens/reorgpanel.h"
#include "game/screens/singleunitpanel.h"
#include "game/state/colonyorders.h"
#include "game/screens/unitview.h"
#include "game/state/gamestate.h"
#include "game/state/leaderorders.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

SLaunchedWindow sWin;

// The orders posted by the window, "KEYWORD" and the fields it sets.
std::vector<std::string> gPosted;

std::string Number(CID const& id)
{
  return std::to_string(id.GetNumber());
}

void RecordPost(char const* stage, CCommand& command)
{
  if (std::string(stage) != "post")
    return;
  if (auto* create = dynamic_cast<CCreateUnitCommand*>(&command))
    gPosted.push_back(std::string("create_unit ") + create->GetCountry().GetTag() + " province " +
                      std::to_string(create->GetProvince()) + " id " + Number(create->GetNewID()) + " navy " +
                      (create->IsNavy() ? "1" : "0") + (create->IsClientOnly() ? " client_only" : ""));
  else if (auto* rename = dynamic_cast<CRenameUnitCommand*>(&command))
    gPosted.push_back("rename_unit unit " + Number(rename->GetUnitRef().GetID()) + " name " +
                      rename->GetName().GetStdString());
  else if (auto* transfer = dynamic_cast<CTransferSubUnitCommand*>(&command))
    gPosted.push_back("transfer_subunit subunit " + Number(transfer->GetSubUnitRef().GetID()) + " unit " +
                      Number(transfer->GetTargetID()));
  else if (auto* rename = dynamic_cast<CRenameSubUnitCommand*>(&command))
    gPosted.push_back("rename_sub_unit subunit " + Number(rename->GetSubUnitRef().GetID()) + " name " +
                      rename->GetName().GetStdString());
  else if (auto* attack = dynamic_cast<CAttackNativesCommand*>(&command))
    gPosted.push_back("attack_natives unit " + Number(attack->GetUnitRef().GetID()));
  else if (auto* disband = dynamic_cast<CDisbandCommand*>(&command))
    gPosted.push_back("disband_unit unit " + Number(disband->GetUnitRef().GetID()));
  else if (auto* assign = dynamic_cast<CAssignLeaderCommand*>(&command))
    gPosted.push_back("assign_leader unit " + Number(assign->GetUnitRef().GetID()) + " leader " +
                      (assign->GetLeaderRef().GetPtr() != nullptr ? Number(assign->GetLeaderRef().GetID()) : "none"));
}

// A sound player that tells which ids it started and answers what the test says it plays.
class CRecordingSound : public CNullSound
{
public:
  using CNullSound::Play;
  void Play(int id) override { started.push_back(id); }
  bool IsPlaying(int) override { return playing; }
  std::vector<int> started;
  bool playing = false;
};
constexpr int TRANSFER_SOUND = 41, NATIVES_SOUND = 42;

// The running game's idler with a clock the test steps.
class CTestIdler : public CInGameIdler
{
public:
  using CInGameIdler::CInGameIdler;
  void RestoreDeviceObjects() override
  {
    CInGameIdler::RestoreDeviceObjects();
    clock = new CSteppedClock;
    SetClock(clock);
  }
  CSteppedClock* clock = nullptr;  // the idler's
};

class UnitWindow : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWin.Open("unitwindow", [](fs::path const&) {},
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/military.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/military.gui",
               "interface/backend.gui", "interface/frontend.gui", "interface/outliner.gui"});
  }
  static void TearDownTestSuite()
  {
    CSound::SetInstance(nullptr);
    sWin.Close();
  }

  void SetUp() override
  {
    CString error;
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1453.6.1")), Tag("VAR"), 1, error)) << error.GetStdString();
    // The map input's save: Vardemark's army of twelve regiments in Vardholm, a second one of
    // one regiment beside it and a squadron in Eastmarch.
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    ASSERT_TRUE(state.Load(CString("save games/mapinput.qrv")));
    state.SetPlayer(Tag("VAR"));
    m_pIdler = std::make_unique<CTestIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, m_Configuration);
    m_pSound = new CRecordingSound;
    CSound::SetInstance(m_pSound);
    CSound::AddNameIdRelation(CString("transferregimentship"), TRANSFER_SOUND);
    CSound::AddNameIdRelation(CString("attacknatives"), NATIVES_SOUND);
    m_pIdler->InitInput(&m_Mouse, nullptr);
    m_pIdler->RestoreDeviceObjects();
    Run();
    gPosted.clear();
    SetCommandStageTrace(&RecordPost);
    for (CUnit* unit : *Vardemark().GetUnits())
    {
      if (unit->IsArmy() && (m_pArmy == nullptr || unit->GetNumSubUnits() > m_pArmy->GetNumSubUnits()))
        m_pArmy = unit;
      if (m_pNavy == nullptr && unit->IsNavy())
        m_pNavy = static_cast<CNavy*>(unit);
    }
    ASSERT_NE(m_pArmy, nullptr);
    ASSERT_NE(m_pNavy, nullptr);
  }
  void TearDown() override
  {
    SetCommandStageTrace(nullptr);
    m_pIdler->DeselectAll();
    m_pIdler->FreeDeviceObjects();
    m_pIdler.reset();
    CRandom::SetForBidden(true);
    CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1400.1.1")));
  }

  static CCountryTag Tag(char const* tag) { return CCountryDataBase::AccessInstance()->GetTag(CString(tag)); }
  static CCountry& Vardemark() { return *Tag("VAR").GetCountry(); }
  static CSession& Session() { return *sWin.application->GetSession(); }

  void Frame()
  {
    m_pIdler->clock->now += 0.05;
    m_pIdler->Idle();
  }
  // Frames enough for the session to run what was posted.
  void Run()
  {
    for (int i = 0; i < 10; ++i)
      Frame();
  }
  // The orders through the session, as every machine runs them.
  void Execute(CCommand* command)
  {
    Session().Post(command, false);
    Run();
  }
  // An empty army or navy of Vardemark's made in the province, by its order.
  CUnit* Create(int province, bool navy)
  {
    CID const id = CReferenceObject::GetUniqueID();
    Execute(new CCreateUnitCommand(Tag("VAR"), id, province, navy, false));
    return dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id, CString()));
  }
  void Move(CSubUnit* subUnit, CUnit* target) { Execute(new CTransferSubUnitCommand(target->GetID(), subUnit, false)); }

  CUnitView* View(CUnit const* unit) const
  {
    for (std::unique_ptr<CUnitView> const& view : m_pIdler->GetPanels()->unitViews)
      if (view->GetUnit() == unit)
        return view.get();
    return nullptr;
  }
  // The open window of the unit; the test stops without one.
  CUnitView& Shown(CUnit const* unit) const
  {
    CUnitView* view = View(unit);
    if (view == nullptr || view->GetWindow() == nullptr)
      throw std::runtime_error("no window of unit " + Number(unit->GetID()));
    return *view;
  }
  // Only these units selected, and a frame for their windows.
  void SelectOnly(std::vector<CUnit*> const& units)
  {
    m_pIdler->DeselectAll();
    for (CUnit* unit : units)
      m_pIdler->Select(unit);
    Frame();
  }
  static bool Enabled(CUnitView const& view, char const* button)
  {
    TButton* widget = view.GetWindow()->GetButton(CString(button));
    return widget != nullptr && widget->GetState() != BUTTON_DISABLED;
  }
  static void Press(CFixedWindow* window, char const* name)
  {
    ASSERT_NE(window, nullptr);
    TButton* button = window->GetButton(CString(name));
    ASSERT_NE(button, nullptr) << name;
    // Both events, as a real click sends them.
    button->NotifyClicked();
    button->NotifyClicked(button);
  }
  static CString Text(CFixedWindow* window, char const* box) { return window->GetTextBox(CString(box))->GetText(); }
  int Posted(std::string const& order) const { return static_cast<int>(std::count(gPosted.begin(), gPosted.end(), order)); }
  template <class T>
  std::vector<T*> Open() const
  {
    std::vector<T*> found;
    for (auto it = m_pIdler->GetUpdateables().GetHead(); it.IsValid(); ++it)
      if (auto* dialog = dynamic_cast<T*>(*it))
        found.push_back(dialog);
    return found;
  }
  // A general of Vardemark's, recruited by the order with the money and the diplomat it costs.
  CLeader* Recruit()
  {
    Vardemark().ChangeTreasury(CFixedPoint(500));
    Vardemark().AddEnvoy(ENVOY_DIPLOMAT, CFixedPoint(2));
    int const before = static_cast<int>(Vardemark().GetActiveLeaders().GetSize());
    Execute(new CCreateLeaderCommand(Tag("VAR"), LEADER_GENERAL));
    return static_cast<int>(Vardemark().GetActiveLeaders().GetSize()) > before ? Vardemark().GetActiveLeaders().GetTailData() : nullptr;
  }

  CMultiplayerConfiguration m_Configuration;
  CTestMouse m_Mouse;
  std::unique_ptr<CTestIdler> m_pIdler;
  CUnit* m_pArmy = nullptr;
  CNavy* m_pNavy = nullptr;
  CRecordingSound* m_pSound = nullptr;  // the sound instance's
};

TEST_F(UnitWindow, MoraleFrameFollowsTheAverageAgainstTheReference)
{
  struct SCase
  {
    float average, reference;
    int frame;
  } const cases[] = {{3.0f, 3.0f, 101}, {1.5f, 3.0f, 51}, {0.0f, 3.0f, 1}, {4.0f, 3.0f, 101}, {0.0f, 0.1f, 1}};
  for (SCase const& c : cases)
    EXPECT_EQ(CUnitView::MoraleFrame(c.average, c.reference), c.frame) << c.average << " of " << c.reference;

  SelectOnly({m_pArmy});
  CUnitView* view = View(m_pArmy);
  ASSERT_NE(view, nullptr);
  float const reference = Vardemark().GetLandMorale().Get();
  EXPECT_EQ(view->GetWindow()->GetIcon(CString("unit_morale"))->GetFrame(),
            CUnitView::MoraleFrame(m_pArmy->GetAverageMorale().Get(), reference > 0.1f ? reference : 0.1f));
}

TEST_F(UnitWindow, ButtonsFollowTheUnitsPlaceCompanyAndCargo)
{
  CProvince* home = m_pArmy->GetLocation();
  ASSERT_NE(home, nullptr);
  ASSERT_GE(m_pArmy->GetNumSubUnits(), 1);
  // A second army of two regiments and a third of one, split off by the orders.
  ASSERT_GE(m_pArmy->GetNumSubUnits(), 3);
  CUnit* second = Create(home->GetID(), false);
  ASSERT_NE(second, nullptr);
  Move(m_pArmy->GetSubUnits().GetTailData(), second);
  ASSERT_EQ(second->GetNumSubUnits(), 1);

  // The window's contents and its states, alone and beside another unit.
  SelectOnly({m_pArmy});
  CUnitView* view = View(m_pArmy);
  ASSERT_NE(view, nullptr);
  CFixedWindow* window = view->GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->GetEditBox(CString("unitname"))->GetString(), m_pArmy->GetName());
  EXPECT_EQ(Text(window, "unitstrength"), m_pArmy->GetVisualStrength());
  EXPECT_EQ(Text(window, "unitattrition").GetStdString().back(), '%');
  EXPECT_EQ(Text(window, "unitlocation"), home->GetName());
  EXPECT_EQ(window->GetSubWindow(CString("unit_picture"))->GetIcon(CString("unit_type"))->GetFrame(), 1);
  EXPECT_FALSE(window->GetSubWindow(CString("embarked_unit"))->IsVisible());
  EXPECT_TRUE(Enabled(*view, "leader_button"));
  EXPECT_TRUE(Enabled(*view, "disbandbutton"));
  EXPECT_TRUE(Enabled(*view, "newunitbutton"));
  SelectOnly({m_pArmy, second});
  EXPECT_FALSE(Enabled(Shown(m_pArmy), "newunitbutton")) << "two objects selected";
  SelectOnly({second});
  EXPECT_FALSE(Enabled(Shown(second), "newunitbutton")) << "one regiment";

  // The leader button by the place and the moment.
  struct SCase
  {
    char const* name;
    std::function<void()> make, undo;
  } const cases[] = {
      {"retreating", [&] { m_pArmy->SetRetreat(true); }, [&] { m_pArmy->SetRetreat(false); }},
      {"a controller counting Vardemark an enemy",
       [&] { home->SetController(Tag("REB"), CCurrentGameState::AccessInstance().GetDate(), false); },
       [&] { home->SetController(Tag("VAR"), CCurrentGameState::AccessInstance().GetDate(), false); }},
  };
  SelectOnly({m_pArmy});
  for (SCase const& c : cases)
  {
    c.make();
    Frame();
    EXPECT_FALSE(Enabled(Shown(m_pArmy), "leader_button")) << c.name;
    c.undo();
    Frame();
    EXPECT_TRUE(Enabled(Shown(m_pArmy), "leader_button")) << c.name << " undone";
  }

  // The fleet: in port the leader button is enabled, at sea not.
  SelectOnly({m_pNavy});
  CUnitView* fleet = View(m_pNavy);
  ASSERT_NE(fleet, nullptr);
  EXPECT_EQ(fleet->GetWindow()->GetSubWindow(CString("unit_picture"))->GetIcon(CString("unit_type"))->GetFrame(), 4);
  CProvince* port = m_pNavy->GetLocation();
  ASSERT_TRUE(port != nullptr && port->IsLand());
  EXPECT_TRUE(Enabled(*fleet, "leader_button")) << "in port";
  CProvince* sea = nullptr;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (int id = 1; id < 2000 && sea == nullptr; ++id)
    if (CProvince* province = state.GetProvince(id); province != nullptr && province->GetID() == id && !province->IsLand())
      sea = province;
  ASSERT_NE(sea, nullptr);
  m_pNavy->SetLocation(sea);
  Frame();
  EXPECT_FALSE(Enabled(*fleet, "leader_button")) << "at sea";
  m_pNavy->SetLocation(port);

  // Cargo: two armies aboard show their count and regiments; the armies' own buttons go dark,
  // the fleet's split too.
  m_pNavy->Load(m_pArmy);
  m_pNavy->Load(second);
  Frame();
  CFixedWindow* embarked = fleet->GetWindow()->GetSubWindow(CString("embarked_unit"));
  EXPECT_TRUE(embarked->IsVisible());
  EXPECT_EQ(Text(embarked, "unit_count"), CString("2"));
  EXPECT_EQ(Text(embarked, "regiment_count"), CString(m_pArmy->GetNumSubUnits() + second->GetNumSubUnits()));
  EXPECT_FALSE(Enabled(*fleet, "newunitbutton")) << "troops aboard";
  SelectOnly({m_pArmy});
  for (char const* button : {"leader_button", "disbandbutton", "newunitbutton"})
    EXPECT_FALSE(Enabled(Shown(m_pArmy), button)) << button << " of an army aboard";

  // The fleet's troop button selects the armies aboard; the fleet leaves at the next pass.
  SelectOnly({m_pNavy});
  Press(Shown(m_pNavy).GetWindow()->GetSubWindow(CString("embarked_unit")), "button_embarked");
  EXPECT_TRUE(m_pIdler->GetSelection().Contains(m_pArmy) && m_pIdler->GetSelection().Contains(second));
  Frame();
  EXPECT_FALSE(m_pIdler->GetSelection().Contains(m_pNavy));
  EXPECT_EQ(m_pIdler->GetAmountSelected(), 2);

  // Closing an army's window while nothing else is selected gives the selection to its fleet;
  // a click on another unit selects that unit alone.
  SelectOnly({m_pArmy});
  m_pIdler->Deselect(m_pArmy);
  EXPECT_TRUE(m_pIdler->GetSelection().Contains(m_pNavy)) << "the fleet";
  SelectOnly({m_pArmy});
  CUnit* other = Create(home->GetID(), false);
  ASSERT_NE(other, nullptr);
  m_pIdler->SelectByClick(other, false);
  EXPECT_TRUE(m_pIdler->GetSelection().Contains(other));
  EXPECT_EQ(m_pIdler->GetAmountSelected(), 1) << "not the fleet too";
  m_pNavy->UnLoad(m_pArmy);
  m_pNavy->UnLoad(second);
  Frame();
  SelectOnly({m_pNavy});
  EXPECT_FALSE(Shown(m_pNavy).GetWindow()->GetSubWindow(CString("embarked_unit"))->IsVisible()) << "nothing aboard";
}

TEST_F(UnitWindow, SplitRenameAndDisbandPostTheirOrdersOnce)
{
  ASSERT_GE(m_pArmy->GetNumSubUnits(), 2);
  SelectOnly({m_pArmy});
  CUnitView* view = View(m_pArmy);
  ASSERT_NE(view, nullptr);

  // Two clicks before the order runs post one split; once made, the new army is selected beside
  // the old one with the reorganisation open.
  Press(view->GetWindow(), "newunitbutton");
  Press(view->GetWindow(), "newunitbutton");
  CID const pending = view->GetPendingUnit();
  ASSERT_FALSE(pending.IsNull());
  std::string const split = "create_unit VAR province " + std::to_string(m_pArmy->GetLocation()->GetID()) + " id " +
                            Number(pending) + " navy 0";
  EXPECT_EQ(gPosted, std::vector<std::string>{split});
  Run();
  auto* made = dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(pending, CString()));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(m_pIdler->GetSelection().Contains(made));
  EXPECT_TRUE(m_pIdler->GetSelection().Contains(m_pArmy));
  EXPECT_TRUE(m_pIdler->GetPanels()->reorgPanel->IsShown());
  EXPECT_TRUE(Shown(m_pArmy).GetPendingUnit().IsNull());
  // A regiment into it, or closing the reorganisation would disband it empty.
  Move(m_pArmy->GetSubUnits().GetTailData(), made);
  ASSERT_EQ(made->GetNumSubUnits(), 1);

  // The name: posted trimmed when the window closes; empty or unchanged, nothing.
  struct SCase
  {
    char const* typed;
    char const* posted;  // null: nothing
  } const names[] = {{"  Guard  ", "Guard"}, {"   ", nullptr}, {"", nullptr}, {"Guard", nullptr}};
  for (SCase const& c : names)
  {
    SelectOnly({m_pArmy});
    gPosted.clear();
    Shown(m_pArmy).GetWindow()->GetEditBox(CString("unitname"))->SetString(CString(c.typed));
    m_pIdler->Deselect(m_pArmy);
    std::vector<std::string> const wanted =
        c.posted != nullptr ? std::vector<std::string>{"rename_unit unit " + Number(m_pArmy->GetID()) + " name " + c.posted}
                            : std::vector<std::string>{};
    EXPECT_EQ(gPosted, wanted) << "'" << c.typed << "'";
    Run();
  }
  EXPECT_EQ(m_pArmy->GetName(), CString("Guard"));

  // Disband: Decline posts nothing, Agree posts once; a question whose unit is gone ends
  // unanswered.
  SelectOnly({made});
  gPosted.clear();
  Press(Shown(made).GetWindow(), "disbandbutton");
  std::vector<CConfirmDisband*> asked = Open<CConfirmDisband>();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked.front()->GetWindow()->GetTextBox(CString("Description"))->GetText().GetStdString().find(
                made->GetName().GetStdString()),
            std::string::npos);
  Press(asked.front()->GetWindow(), "DeclineButton");
  EXPECT_FALSE(m_pIdler->GetPanels()->resetViewRequested);
  Run();
  EXPECT_TRUE(gPosted.empty());
  EXPECT_TRUE(Open<CConfirmDisband>().empty());
  Press(Shown(made).GetWindow(), "disbandbutton");
  asked = Open<CConfirmDisband>();
  ASSERT_EQ(asked.size(), 1u);
  Press(asked.front()->GetWindow(), "AgreeButton");
  EXPECT_EQ(gPosted, std::vector<std::string>{"disband_unit unit " + Number(pending)});
  EXPECT_TRUE(m_pIdler->GetPanels()->resetViewRequested) << "the country screen refreshed";
  Run();
  EXPECT_EQ(CReferenceObject::GetObjectFromID(pending, CString()), nullptr) << "disbanded";
  EXPECT_TRUE(Open<CConfirmDisband>().empty());
  CUnit* spare = Create(m_pArmy->GetLocation()->GetID(), false);
  ASSERT_NE(spare, nullptr);
  SelectOnly({spare});
  Press(Shown(spare).GetWindow(), "disbandbutton");
  ASSERT_EQ(Open<CConfirmDisband>().size(), 1u);
  gPosted.clear();
  Execute(new CDisbandCommand(spare));
  EXPECT_TRUE(Open<CConfirmDisband>().empty()) << "its unit gone";
  EXPECT_EQ(gPosted.size(), 1u) << "only the test's own order";
}

TEST_F(UnitWindow, TheLeaderChoiceListsTheLeadersTheUnitMayTakeAndAssignsOne)
{
  CLeader* general = Recruit();
  ASSERT_NE(general, nullptr);
  general->SetFire(0);
  general->SetShock(6);
  SelectOnly({m_pArmy});
  CUnitView* view = View(m_pArmy);
  ASSERT_NE(view, nullptr);
  Press(view->GetWindow(), "leader_button");
  CLeaderAssignmentPanel* panel = view->GetLeaderPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsShown());

  // The active leaders the army may take, in the owner's order.
  std::vector<CLeader*> wanted;
  for (CLeader* leader : Vardemark().GetActiveLeaders())
    if (m_pArmy->CanSetLeader(leader))
      wanted.push_back(leader);
  std::vector<CLeader*> listed;
  CLeaderAssignmentEntry* row = nullptr;
  for (CStandardlistboxItem* item : panel->GetList()->GetItems())
    if (auto* entry = dynamic_cast<CLeaderAssignmentEntry*>(item))
    {
      listed.push_back(entry->GetLeader());
      if (entry->GetLeader() == general)
        row = entry;
    }
  EXPECT_EQ(listed, wanted);
  ASSERT_NE(row, nullptr);
  CFixedWindow* rowWindow = row->GetWindow();
  EXPECT_EQ(rowWindow->GetIcon(CString("leader_fire"))->GetFrame(), 1) << "ability 0";
  EXPECT_EQ(rowWindow->GetIcon(CString("leader_shock"))->GetFrame(), 7) << "ability 6";
  EXPECT_EQ(rowWindow->GetIcon(CString("leader_types"))->GetFrame(), 1) << "a general";
  EXPECT_EQ(rowWindow->GetInstantTextBox(CString("leader_name"))->GetString(), general->GetName());

  // His row's button assigns him and hides the panel.
  std::string const army = Number(m_pArmy->GetID());
  Press(rowWindow, "leader_button");
  EXPECT_EQ(gPosted, std::vector<std::string>{"assign_leader unit " + army + " leader " + Number(general->GetID())});
  EXPECT_FALSE(panel->IsShown());
  Run();
  EXPECT_EQ(m_pArmy->GetLeader(), general);
  EXPECT_EQ(Text(view->GetWindow(), "unitleader"), general->GetName());

  // The button again: a fresh panel of today's leaders (a second general recruited since, the
  // first now leading this army); "noleader_button" takes him away and hides it.
  CLeader* second = Recruit();
  ASSERT_NE(second, nullptr);
  Press(view->GetWindow(), "leader_button");
  ASSERT_NE(view->GetLeaderPanel(), nullptr);
  std::vector<CLeader*> fresh;
  for (CStandardlistboxItem* item : view->GetLeaderPanel()->GetList()->GetItems())
    fresh.push_back(static_cast<CLeaderAssignmentEntry*>(item)->GetLeader());
  EXPECT_NE(std::find(fresh.begin(), fresh.end(), second), fresh.end()) << "today's leaders";
  EXPECT_NE(std::find(fresh.begin(), fresh.end(), general), fresh.end()) << "his own leader";
  gPosted.clear();
  Press(view->GetLeaderPanel()->GetWindow(), "noleader_button");
  EXPECT_EQ(gPosted, std::vector<std::string>{"assign_leader unit " + army + " leader none"});
  EXPECT_FALSE(view->GetLeaderPanel()->IsShown());
  Run();
  EXPECT_FALSE(m_pArmy->HasLeader());
  EXPECT_EQ(Text(view->GetWindow(), "unitleader"), CString("No leader"));

  // A row whose leader died while the panel was open posts nothing.
  Press(view->GetWindow(), "leader_button");
  CLeaderAssignmentEntry* again = nullptr;
  for (CStandardlistboxItem* item : view->GetLeaderPanel()->GetList()->GetItems())
    if (auto* entry = dynamic_cast<CLeaderAssignmentEntry*>(item); entry != nullptr && entry->GetLeader() == general)
      again = entry;
  ASSERT_NE(again, nullptr);
  Vardemark().RemoveLeader(general);
  gPosted.clear();
  Press(again->GetWindow(), "leader_button");
  EXPECT_TRUE(gPosted.empty());
}

// The reorganisation of two armies of Vardholm: the rows of both, a transfer's order and sound,
// the lists following the move where they stood, the bands, the disband of an emptied unit on
// closing (once), the window closing when one marches off, and a split's empty unit kept while
// the window is open.
TEST_F(UnitWindow, ReorganisationMovesRegimentsAndDisbandsOnlyAnEmptiedUnitOnClosing)
{
  CUnit* other = nullptr;
  for (CUnit* unit : *Vardemark().GetUnits())
    if (unit->IsArmy() && unit != m_pArmy && unit->GetLocation() == m_pArmy->GetLocation())
      other = unit;
  ASSERT_NE(other, nullptr);
  int const left = m_pArmy->GetNumSubUnits(), right = other->GetNumSubUnits();
  ASSERT_GE(left, 9);
  ASSERT_EQ(right, 1);
  SelectOnly({m_pArmy, other});
  m_pIdler->Reorg();
  CReorgPanel& panel = *m_pIdler->GetPanels()->reorgPanel;
  ASSERT_TRUE(panel.IsShown());
  ASSERT_TRUE(panel.GetWindow()->IsVisible());
  EXPECT_EQ(panel.GetList(false)->GetNumberOfItems(), left);
  EXPECT_EQ(panel.GetList(true)->GetNumberOfItems(), right);
  EXPECT_EQ(panel.GetWindow()->GetInstantTextBox(CString("unitname_1"))->GetString(), m_pArmy->GetName());
  EXPECT_EQ(panel.GetWindow()->GetInstantTextBox(CString("unitname_2"))->GetString(), other->GetName());

  // The bands: the regular band on a regular row, the mercenary band on a mercenary's.
  auto bands = [](CStandardlistboxItem* row) {
    CFixedWindow* window = row->GetWindow();
    return std::make_pair(window->GetIcon(CString("band_reorg_regiment"))->IsVisible(),
                          window->GetIcon(CString("band_reorg_mercenary_regiment"))->IsVisible());
  };
  // The rows in the lists' view (those scrolled out are hidden whole).
  int mercenaries = 0, regulars = 0;
  for (CStandardlistbox* list : {panel.GetList(false), panel.GetList(true)})
    for (CStandardlistboxItem* item : list->GetItems())
      if (item->GetWindow()->IsVisible())
      {
        bool const mercenary = static_cast<CReorgEntry*>(item)->GetSubUnit()->IsMercenary();
        EXPECT_EQ(bands(item), std::make_pair(!mercenary, mercenary)) << (mercenary ? "mercenary" : "regular");
        (mercenary ? mercenaries : regulars) += 1;
      }
  EXPECT_GT(mercenaries, 0);
  EXPECT_GT(regulars, 0);

  // A left row's button: the sound once, the order to the other army; the next frames both
  // lists follow, the left one where it was scrolled.
  CScrollbar* bar = panel.GetList(false)->GetScrollbar();
  ASSERT_NE(bar, nullptr);
  bar->SetValue(bar->GetValue() + 1.0f, true);
  float const scrolled = bar->GetValue();
  EXPECT_GT(scrolled, 0.0f);
  auto* first = static_cast<CReorgEntry*>(panel.GetList(false)->GetItems().GetHeadData());
  auto* second = static_cast<CReorgEntry*>(panel.GetList(false)->GetItems().GetTailData());
  CSubUnit* moved = first->GetSubUnit();
  m_pSound->started.clear();
  gPosted.clear();
  Press(first->GetWindow(), "transferbutton");
  m_pSound->playing = true;
  Press(second->GetWindow(), "transferbutton");
  m_pSound->playing = false;
  EXPECT_EQ(m_pSound->started, std::vector<int>{TRANSFER_SOUND}) << "not again while it plays";
  std::string const to = " unit " + Number(other->GetID());
  EXPECT_EQ(gPosted, (std::vector<std::string>{"transfer_subunit subunit " + Number(moved->GetID()) + to,
                                               "transfer_subunit subunit " + Number(second->GetSubUnit()->GetID()) + to}));
  EXPECT_EQ(panel.GetList(false)->GetNumberOfItems(), left) << "nothing changes before the orders run";
  Run();
  EXPECT_EQ(moved->GetUnit(), other);
  EXPECT_EQ(panel.GetList(false)->GetNumberOfItems(), left - 2);
  EXPECT_EQ(panel.GetList(true)->GetNumberOfItems(), right + 2);
  EXPECT_EQ(panel.GetList(false)->GetScrollbar()->GetValue(), scrolled) << "the scroll kept";

  // Everything back out of the other army, the window closed: one disband, for it alone; later
  // hides post nothing.
  while (other->GetNumSubUnits() > 0)
  {
    size_t const before = static_cast<size_t>(other->GetNumSubUnits());
    Press(panel.GetList(true)->GetItems().GetHeadData()->GetWindow(), "transferbutton");
    Run();
    ASSERT_LT(static_cast<size_t>(other->GetNumSubUnits()), before);
  }
  EXPECT_TRUE(panel.IsShown()) << "open with an empty unit";
  gPosted.clear();
  Press(panel.GetWindow(), "closebutton");
  EXPECT_FALSE(panel.IsShown());
  EXPECT_EQ(gPosted, std::vector<std::string>{"disband_unit unit " + Number(other->GetID())});
  Run();
  gPosted.clear();
  panel.Hide();
  m_pIdler->HideReorganise();
  EXPECT_TRUE(gPosted.empty()) << "hides after the closing";

  // One of the two marches off: the window closes on the next frame.
  CUnit* split = Create(m_pArmy->GetLocation()->GetID(), false);
  ASSERT_NE(split, nullptr);
  Move(m_pArmy->GetSubUnits().GetTailData(), split);
  SelectOnly({m_pArmy, split});
  m_pIdler->Reorg();
  ASSERT_TRUE(panel.IsShown());
  CProvince* elsewhere = nullptr;
  for (int id = 1; id < 2000 && elsewhere == nullptr; ++id)
    if (CProvince* province = CCurrentGameState::AccessInstance().GetProvince(id);
        province != nullptr && province->GetID() == id && province->IsLand() && province != m_pArmy->GetLocation())
      elsewhere = province;
  ASSERT_NE(elsewhere, nullptr);
  CProvince* home = split->GetLocation();
  split->SetLocation(elsewhere);
  Frame();
  EXPECT_FALSE(panel.IsShown()) << "marched off";
  split->SetLocation(home);

  // A split's new unit, empty on the right, stays while the window is open and rebuilds.
  SelectOnly({m_pArmy});
  Press(Shown(m_pArmy).GetWindow(), "newunitbutton");
  gPosted.clear();
  Run();
  ASSERT_TRUE(panel.IsShown()) << "the split opened the reorganisation";
  EXPECT_EQ(panel.GetSecond()->GetNumSubUnits(), 0);
  Move(m_pArmy->GetSubUnits().GetTailData(), panel.GetSecond());
  EXPECT_EQ(panel.GetList(true)->GetNumberOfItems(), 1) << "rebuilt";
  EXPECT_EQ(std::count_if(gPosted.begin(), gPosted.end(), [](std::string const& order) { return order.rfind("disband", 0) == 0; }),
            0);
}

// The single-unit panel: a row per regiment in order with its type and band, a fleet's load
// capacity and no colony orders, a rebuild once the count changes, the step past the owner's
// last unit, an order twice with its sound once, a typed name posted trimmed on hiding and none
// for a regiment gone.
TEST_F(UnitWindow, SingleUnitPanelListsTheRegimentsAndGivesTheUnitsOrders)
{
  CSingleUnitPanel& panel = *m_pIdler->GetPanels()->singleUnitPanel;
  auto rows = [&panel] {
    std::vector<CSubUnitEntry*> found;
    for (CStandardlistboxItem* item : panel.GetList()->GetItems())
      found.push_back(static_cast<CSubUnitEntry*>(item));
    return found;
  };
  SelectOnly({m_pArmy});
  Frame();
  ASSERT_TRUE(panel.IsShown());
  ASSERT_EQ(panel.GetUnit(), m_pArmy);
  std::vector<CSubUnitEntry*> listed = rows();
  ASSERT_EQ(static_cast<int>(listed.size()), m_pArmy->GetNumSubUnits());
  auto subUnit = m_pArmy->GetSubUnits().GetHead();
  for (CSubUnitEntry* row : listed)
  {
    CSubUnit* expected = *subUnit;
    ++subUnit;
    EXPECT_EQ(row->GetSubUnit(), expected) << "in sub-unit order";
    CFixedWindow* window = row->GetWindow();
    EXPECT_EQ(window->GetInstantTextBox(CString("subunit_type"))->GetString(), expected->GetSubUnitType()->GetName());
    EXPECT_EQ(window->GetInstantTextBox(CString("subunit_amount"))->GetString(), expected->GetVisualStrength());
    EXPECT_EQ(window->GetEditBox(CString("subunit_name"))->GetString(), expected->GetName());
    if (window->IsVisible())
    {
      EXPECT_EQ(window->GetIcon(CString("band_mercenary_regiment"))->IsVisible(), expected->IsMercenary());
    }
  }
  EXPECT_FALSE(panel.GetWindow()->GetTextBox(CString("load_capacity"))->IsVisible()) << "an army";
  EXPECT_TRUE(panel.GetWindow()->GetButton(CString("attacknatives_button"))->IsVisible());

  // A regiment gained: rebuilt once on the next frame.
  int const builds = panel.GetBuilds();
  CUnit* other = nullptr;
  for (CUnit* unit : *Vardemark().GetUnits())
    if (unit->IsArmy() && unit != m_pArmy && unit->GetLocation() == m_pArmy->GetLocation())
      other = unit;
  ASSERT_NE(other, nullptr);
  CSubUnit* mercenary = other->GetSubUnits().GetHeadData();
  Move(mercenary, m_pArmy);
  EXPECT_EQ(panel.GetBuilds(), builds + 1);
  listed = rows();
  ASSERT_EQ(static_cast<int>(listed.size()), m_pArmy->GetNumSubUnits());
  Frame();
  EXPECT_EQ(panel.GetBuilds(), builds + 1) << "once";

  // Attack natives twice while its sound plays: two orders, the sound started once.
  m_pSound->started.clear();
  gPosted.clear();
  Press(panel.GetWindow(), "attacknatives_button");
  m_pSound->playing = true;
  Press(panel.GetWindow(), "attacknatives_button");
  m_pSound->playing = false;
  std::string const attack = "attack_natives unit " + Number(m_pArmy->GetID());
  EXPECT_EQ(gPosted, (std::vector<std::string>{attack, attack}));
  EXPECT_EQ(m_pSound->started, std::vector<int>{NATIVES_SOUND});

  // A name typed in a row is posted trimmed when the panel hides.
  gPosted.clear();
  CSubUnitEntry* row = rows().front();
  CSubUnit* named = row->GetSubUnit();
  row->GetWindow()->GetEditBox(CString("subunit_name"))->SetString(CString("  Pikes  "));
  panel.Hide();
  EXPECT_EQ(gPosted, std::vector<std::string>{"rename_sub_unit subunit " + Number(named->GetID()) + " name Pikes"});
  Run();
  EXPECT_EQ(named->GetName(), CString("Pikes"));

  // A row whose regiment is gone posts nothing for the name typed into it.
  SelectOnly({m_pArmy});
  Frame();
  CSubUnitEntry* doomed = rows().back();
  CSubUnit* lost = doomed->GetSubUnit();
  doomed->GetWindow()->GetEditBox(CString("subunit_name"))->SetString(CString("Lost"));
  gPosted.clear();
  Execute(new CDisbandRegimentCommand(lost));
  EXPECT_EQ(static_cast<int>(rows().size()), m_pArmy->GetNumSubUnits()) << "rebuilt without it";
  EXPECT_TRUE(std::none_of(gPosted.begin(), gPosted.end(),
                           [](std::string const& order) { return order.rfind("rename_sub_unit", 0) == 0; }));

  // The fleet: its ships, the load capacity, no colony orders, consolidate disabled.
  SelectOnly({m_pNavy});
  Frame();
  ASSERT_EQ(panel.GetUnit(), m_pNavy);
  EXPECT_EQ(static_cast<int>(rows().size()), m_pNavy->GetNumSubUnits());
  CTextBox* capacity = panel.GetWindow()->GetTextBox(CString("load_capacity"));
  EXPECT_TRUE(capacity->IsVisible());
  CText text = CCreateText(__FILE__, __LINE__)(CString("LOAD_CAPACITY_LABEL"));
  text.Set(CString("NUM"), CString(m_pNavy->GetTPC()));
  EXPECT_EQ(capacity->GetText(), text.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
  for (char const* hidden : {"attacknatives_button", "burncolony_button", "seizecolony_button"})
    EXPECT_FALSE(panel.GetWindow()->GetButton(CString(hidden))->IsVisible()) << hidden;
  EXPECT_EQ(panel.GetWindow()->GetButton(CString("consolidate_button"))->GetState(), BUTTON_DISABLED);

  // Next on the owner's last unit selects the first and centres on it.
  CUnitList const& units = *Vardemark().GetUnits();
  CUnit* last = units.GetTailData();
  CUnit* first = units.GetHeadData();
  ASSERT_NE(last, first);
  SelectOnly({last});
  Frame();
  ASSERT_EQ(panel.GetUnit(), last);
  Press(panel.GetWindow(), "next_unit_button");
  Frame();
  EXPECT_EQ(m_pIdler->GetAmountSelected(), 1);
  EXPECT_TRUE(m_pIdler->GetSelection().Contains(first));
}
} // namespace

namespace
{
// The colony orders' buttons are asked every frame, not only when the panel is built: an
// enemy's colony Vardemark's army holds offers burning (not seizing: it is the enemy's
// capital) until its controller changes or the war ends, and the natives' attack follows
// their number.
TEST_F(UnitWindow, TheColonyButtonsFollowTheirPermissionsFrameByFrame)
{
  CSingleUnitPanel& panel = *m_pIdler->GetPanels()->singleUnitPanel;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Another country's capital (every country of this world has but its capital), made a
  // colony: it may be burnt, never seized.
  CProvince* colony = nullptr;
  for (int id = 1; id < 2000 && colony == nullptr; ++id)
    if (CProvince* province = state.GetProvince(id);
        province != nullptr && province->GetID() == id && province->IsLand() && province->GetOwner().IsCountry() &&
        province->GetOwner().IsReal() && province->GetOwner() != Tag("VAR"))
      colony = province;
  ASSERT_NE(colony, nullptr);
  CCountryTag const enemy = colony->GetOwner();
  colony->SetCitySize(CFixedPoint(CProvince::CITY_SIZE / 2), false, false);
  ASSERT_TRUE(colony->IsColony());
  colony->SetNativeSize(CFixedPoint(), false);
  auto* war = new CWar();
  war->SetName("War");
  state.GetCurrentWars().Append(war);
  war->AddAttacker(Tag("VAR"), false, false);
  war->AddDefender(enemy, false, false);
  Vardemark().UpdateWarStatus();
  enemy.GetCountry()->UpdateWarStatus();
  CProvince* home = m_pArmy->GetLocation();
  home->SetNativeSize(CFixedPoint(), false);
  SelectOnly({m_pArmy});
  Frame();
  ASSERT_TRUE(panel.IsShown());
  ASSERT_EQ(panel.GetUnit(), m_pArmy);
  auto enabled = [&panel](char const* button) {
    return panel.GetWindow()->GetButton(CString(button))->GetState() != BUTTON_DISABLED;
  };
  int const builds = panel.GetBuilds();
  struct SStep
  {
    char const* what;
    std::function<void()> change;
    bool burn, seize, natives;
  };
  SStep const steps[] = {
      {"at home", [] {}, false, false, false},
      {"natives at home", [&] { home->SetNativeSize(CFixedPoint(5), false); }, false, false, true},
      {"none left", [&] { home->SetNativeSize(CFixedPoint(), false); }, false, false, false},
      {"in the colony it holds",
       [&] {
         m_pArmy->SetLocation(colony);
         colony->SetController(Tag("VAR"), state.GetDate(), false);
       },
       true, false, false},
      {"taken back by its owner", [&] { colony->SetController(enemy, state.GetDate(), false); }, false, false, false},
      {"held again", [&] { colony->SetController(Tag("VAR"), state.GetDate(), false); }, true, false, false},
      {"natives there, in another's land", [&] { colony->SetNativeSize(CFixedPoint(5), false); }, true, false, false},
      {"at peace", [&] {
         war->Disband();
         state.GetCurrentWars().Remove(war);
         delete war;
         Vardemark().UpdateWarStatus();
         enemy.GetCountry()->UpdateWarStatus();
       }, false, false, false},
  };
  for (SStep const& step : steps)
  {
    step.change();
    Frame();
    EXPECT_EQ(enabled("burncolony_button"), step.burn) << step.what;
    EXPECT_EQ(enabled("seizecolony_button"), step.seize) << step.what;
    EXPECT_EQ(enabled("attacknatives_button"), step.natives) << step.what;
  }
  EXPECT_EQ(panel.GetBuilds(), builds) << "asked, not rebuilt";
}

// Next and previous with the owner's one unit: it stays selected and the panel stays its own.
TEST_F(UnitWindow, NextAndPreviousWithOneUnitKeepItSelected)
{
  CSingleUnitPanel& panel = *m_pIdler->GetPanels()->singleUnitPanel;
  m_pIdler->DeselectAll();
  Frame();
  std::vector<CUnit*> others;
  for (CUnit* unit : *Vardemark().GetUnits())
    if (unit != m_pArmy)
      others.push_back(unit);
  for (CUnit* unit : others)
    CCurrentGameState::AccessInstance().DeleteUnit(unit);
  ASSERT_EQ(Vardemark().GetUnits()->GetSize(), 1);
  SelectOnly({m_pArmy});
  Frame();
  ASSERT_EQ(panel.GetUnit(), m_pArmy);
  int const builds = panel.GetBuilds();
  for (char const* button : {"next_unit_button", "prev_unit_button"})
  {
    Press(panel.GetWindow(), button);
    Frame();
    EXPECT_EQ(m_pIdler->GetAmountSelected(), 1) << button;
    EXPECT_TRUE(m_pIdler->GetSelection().Contains(m_pArmy)) << button;
    EXPECT_EQ(panel.GetUnit(), m_pArmy) << button;
    EXPECT_EQ(panel.GetBuilds(), builds) << button;
  }
}
} // namespace
