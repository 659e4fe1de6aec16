// The province panel's recruiting pages in a window of the test's own, over a game launched
// for Vardemark with the real idler: the rows follow what the player may raise (money,
// manpower, occupation), the banners and the queue's buttons post their orders, the queue and
// the costs are followed frame by frame, and the ships' gauges and tooltips tell their values.
// The mercenary camp offers the pool's infantry and cavalry in turn where the player may hire,
// tells why a banner is off, and a hire hides the offers until the pool reports it done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/mercenarypool.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/rules/continent.h"
#include "game/rules/modifier.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/buildarmyview.h"
#include "game/screens/buildmercview.h"
#include "game/screens/buildnavyview.h"
#include "game/screens/provinceview.h"
#include "game/screens/recruitrows.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

// Checks the recruiting pages and the mercenary camp by changing a launched game's state, updating
// the page and comparing what it shows with values read back from the same game. One window serves
// a whole suite, while a new game and idler are made for a test and taken down after it. Tests
// change money, manpower, control or the pool directly, then call the page's Update to have it
// shown. Orders take the longer way: the page posts them, the trace notes them in gPosted, and
// stepped frames run them before the works or offers change.
SLaunchedWindow sWin;

// The recruiting orders posted: "buildunit TAG TYPE province P mercenary M unit U regiment R".
struct SPosted
{
  // A cancelled work is written in another form, "cancel_unit TAG TYPE province P count N", where
  // N is the work's position in the queue counted from 0.
  std::string text;
  // Filled for a buildunit order; a cancel_unit entry leaves both at their default, so a test
  // compares them for recruits alone.
  CID unit, regiment;
};
// Lives outside the fixture because the trace calls a plain function, which has no test object to
// write to. SetUp empties it, and a test empties it again before counting the orders of one step.
std::vector<SPosted> gPosted;

// Turns a posted recruit or cancel into one line of text that a test can compare whole. Other
// kinds of command, and those without a unit type, leave no entry, so the size of gPosted counts
// recruiting orders and nothing else.
void RecordPost(char const* stage, CCommand& command)
{
  // The trace is called for further stages of an order's life. Without this filter an order could
  // be noted again when it runs, and the counts after Run would no longer tell how often a button
  // posted.
  if (std::string(stage) != "post")
    return;
  // The command arrives as its base class, so the cast picks out the kind. The type is tested
  // before its key is read, as an order may carry none.
  if (auto* build = dynamic_cast<CConstructUnitCommand*>(&command); build != nullptr && build->GetType() != nullptr)
    gPosted.push_back({std::string("buildunit ") + build->GetActingCountry().GetTag() + " " +
                           build->GetType()->GetKey().GetStdString() + " province " +
                           std::to_string(build->GetProvinceId()) + " mercenary " +
                           std::to_string(build->GetMercenaryProvince()),
                       build->GetUnitID(), build->GetRegimentID()});
  else if (auto* cancel = dynamic_cast<CCancelUnitConstructionCommand*>(&command); cancel != nullptr && cancel->GetType())
    gPosted.push_back({std::string("cancel_unit ") + cancel->GetActingCountry().GetTag() + " " +
                           cancel->GetType()->GetKey().GetStdString() + " province " +
                           std::to_string(cancel->GetProvinceId()) + " count " + std::to_string(cancel->GetPosition()),
                       CID(), CID()});
}

// Gives the text as the pages would show it, under the format condition of the current settings,
// so that expectations hold whichever language the layouts are read in.
CString Localised(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// As Localised, for a text with one number in it: WithNumber("QUEUE_SIZE", "SIZE", 2) sets the
// field SIZE to 2 and then formats. The field must be set before GetString, which produces the
// final string.
CString WithNumber(char const* key, char const* placeholder, int number)
{
  CText text = CCreateText(__FILE__, __LINE__)(CString(key));
  text.Set(CString(placeholder), CString(number));
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// An idler whose time moves when the test says so. Frames then last the same on a slow machine as
// on a fast one.
class CTestIdler : public CInGameIdler
{
public:
  using CInGameIdler::CInGameIdler;
  void RestoreDeviceObjects() override
  {
    // The base runs first and the stepped clock is set after it, so whatever clock the base may
    // set up does not replace the test's.
    CInGameIdler::RestoreDeviceObjects();
    clock = new CSteppedClock;
    SetClock(clock);
  }
  // Null until RestoreDeviceObjects has run, and Frame uses it unchecked, so SetUp restores the
  // device objects before its first Run. It must not be deleted here or used once the idler is
  // gone.
  CSteppedClock* clock = nullptr;  // the idler's
};

// The window is shared by the suite's tests, but SetUp launches the game anew for each, so a test
// may spend the treasury or drop cores without putting them back for the next one.
class Recruiting : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // The game's own size: the province panel stands wholly inside, where a click reaches it.
    sWin.width = 1024;
    sWin.height = 768;
    sWin.Open("recruiting", [](fs::path const&) {},
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/military.gfx",
               "interface/provinceview.gfx", "interface/cityview.gfx", "interface/map.gfx", "interface/messages.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/military.gui",
               "interface/messages.gui", "interface/provinceview.gui", "interface/backend.gui",
               "interface/frontend.gui", "interface/outliner.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  void SetUp() override
  {
    CString error;
    // The launch comes before the idler, which is built on the launched application. On failure
    // the message carries the error text that LaunchGame filled in, and the test's body is not
    // run.
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")), Tag("VAR"), 1, error)) << error.GetStdString();
    m_pIdler = std::make_unique<CTestIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, m_Configuration);
    m_pIdler->InitInput(&m_Mouse, nullptr);
    m_pIdler->RestoreDeviceObjects();
    Run();
    // The first ten frames run before the trace is set, and the list is emptied too, so a test
    // starts with no orders from the start-up or from the test before it.
    gPosted.clear();
    SetCommandStageTrace(&RecordPost);
    ASSERT_NE(View(), nullptr);
  }
  void TearDown() override
  {
    // The trace goes first so that nothing done while the idler is taken down is noted. The idler
    // then frees its device objects while it still exists, and is destroyed after that.
    SetCommandStageTrace(nullptr);
    m_pIdler->FreeDeviceObjects();
    m_pIdler.reset();
    // The random switch and the current date belong to the process rather than to the idler, so
    // they would outlast it. Both are put to fixed values here to keep one test from leaking into
    // the next.
    CRandom::SetForBidden(true);
    CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1400.1.1")));
  }

  static CCountryTag Tag(char const* tag) { return CCountryDataBase::AccessInstance()->GetTag(CString(tag)); }
  static CCountry& Vardemark() { return *Tag("VAR").GetCountry(); }
  static CProvince* Province(int id) { return CCurrentGameState::AccessInstance().GetProvince(id); }
  static CSession& Session() { return *sWin.application->GetSession(); }
  // The panels own the view; the pointer is good for as long as the idler lives.
  CProvinceView* View() const { return m_pIdler->GetPanels()->provinceView.get(); }

  void Frame()
  {
    // The clock moves before Idle, so the frame sees 0.05 more than the last one did.
    m_pIdler->clock->now += 0.05;
    m_pIdler->Idle();
  }
  // Ten frames, 0.5 on the clock in total: enough for a posted order to be run. Tests call it
  // between an order and the check of its effect, and then update the page themselves.
  void Run()
  {
    for (int i = 0; i < 10; ++i)
      Frame();
  }
  // Gives an order through the session without a button, then lets it run. The order travels the
  // same way as one from a banner, so a test that counts posts afterwards empties gPosted first.
  // The session takes the command; the caller keeps no pointer to it.
  void Execute(CCommand* command)
  {
    Session().Post(command, false);
    Run();
  }
  // The province's panel on the page, as the buttons open it, and a frame.
  template <class T>
  T& OpenPage(int province, bool navy)
  {
    // The province is chosen before the view is shown and updated, because the page opened next
    // takes its rows from that province.
    View()->ChangeProvince(Province(province));
    View()->Show();
    View()->Update(0.0f);
    if (navy)
      View()->ShowBuildNavyView();
    else
      View()->ShowBuildArmyView();
    // Pages are reached by number: 3 is the army's, 5 the navy's, and the camp's is 4. The cast
    // proves that the page is of the type asked for. A mismatch throws, since a function returning
    // a reference has nothing to return and cannot use ASSERT; the test framework reports the
    // exception as a failure.
    auto* page = dynamic_cast<T*>(View()->GetPage(navy ? 5 : 3));
    if (page == nullptr)
      throw std::runtime_error("no recruiting page");
    // Fills the rows at once, so that the caller can read them without stepping a frame, which
    // would also run waiting orders.
    page->Update();
    return *page;
  }
  static TButton* Banner(CRecruitView const& page, int row)
  {
    return page.GetRow(row)->GetButton(CString("build_unit_banner"));
  }
  static bool Enabled(CRecruitView const& page, int row) { return Banner(page, row)->GetState() != BUTTON_DISABLED; }
  static CString Text(CFixedWindow* window, char const* box) { return window->GetTextBox(CString(box))->GetText(); }
  // Reads the frame of a named icon; the two arguments tell it from Frame(), which steps the game.
  // The pages use the frame as a value plus one, so a kind or strength of 0 shows frame 1.
  static int Frame(CFixedWindow* window, char const* icon) { return window->GetIcon(CString(icon))->GetFrame(); }
  // The treasury made exactly the amount.
  static void SetTreasury(CFixedPoint amount) { Vardemark().ChangeTreasury(amount - Vardemark().GetTreasury()); }
  // The price of raising the type at home; the false means no hire, where HireCost passes true. It
  // is asked of the country at each call, so a modifier set in between changes the answer.
  static CFixedPoint Cost(CSubUnitDefinition const* type) { return Vardemark().GetBuildCost(type->GetType(), false); }
  // Counts the works that raise units and passes over other constructions in the province, which
  // do not belong to the recruiting queue.
  static int MilitaryWorks(CProvince const* province)
  {
    int count = 0;
    for (CConstruction const* work : province->GetConstructions())
      count += work->IsMilitary() ? 1 : 0;
    return count;
  }

  CMultiplayerConfiguration m_Configuration;
  CTestMouse m_Mouse;
  std::unique_ptr<CTestIdler> m_pIdler;
};

// Compares the first rows with the province's own list, then walks through the reasons that switch
// a banner off, first for regiments in province 1 and then for ships in province 6.
TEST_F(Recruiting, RowsFollowWhatThePlayerMayRaiseAndTellWhyNot)
{
  CBuildArmyView& army = OpenPage<CBuildArmyView>(1, false);
  std::vector<CSubUnitDefinition const*> const offered = [] {
    std::vector<CSubUnitDefinition const*> types;
    for (CSubUnitDefinition const* type : Province(1)->GetBuildableUnits())
      types.push_back(type);
    return types;
  }();
  ASSERT_FALSE(offered.empty());
  // The list is cut to the page's four rows: six buildable types give the first four, two give
  // both. The assertion above keeps front() below valid.
  std::vector<CSubUnitDefinition const*> const expected(offered.begin(), offered.begin() + std::min<size_t>(4, offered.size()));
  EXPECT_EQ(army.GetShownTypes(), expected) << "the province's order, at most four";
  // Rows past the last type must be hidden, not left with old contents: with two types, rows 0 and
  // 1 are visible and the rest are not.
  for (int row = 0; row < CRecruitView::ROWS; ++row)
    EXPECT_EQ(army.GetRow(row)->IsVisible(), row < static_cast<int>(expected.size())) << row;
  CSubUnitDefinition const* first = expected.front();
  CFixedWindow* row = army.GetRow(0);
  EXPECT_EQ(Text(row, "unit_name"), first->GetName());
  EXPECT_EQ(Frame(row, "icon_type"), static_cast<int>(first->GetType()) + 1);
  EXPECT_EQ(Frame(row, "fire_offensive"), first->GetOffensiveFire() + 1);
  EXPECT_EQ(Frame(row, "morale_defensive"), first->GetDefensiveMorale() + 1);
  char cost[32];
  // The expected text is built independently of the page: one decimal and the money sign as a
  // single byte, so a raw cost of 10250 is compared in its rounded one-decimal form.
  std::snprintf(cost, sizeof cost, "%.1f\xA4", static_cast<double>(Cost(first).Get()));
  EXPECT_EQ(Text(row, "unit_cost"), CString(cost));
  EXPECT_EQ(Text(row, "unit_buildtime"),
            CString(Vardemark().GetBuildTime(first->GetType(), Province(1))) + CString(" ") + Localised("DAYS"));

  // The banner's state and its tooltip, case by case; the ship rows of Eastmarch beside them.
  auto tip = [](CRecruitView& page, CGuiObject* widget) { return page.GetToolTip(widget); };
  // The cases are steps of one story, not independent: each starts from the state the one before
  // it left. Their order therefore matters, and a new case has to undo what would hide its own
  // reason.
  struct SCase
  {
    char const* what;
    std::function<void()> make;
    bool enabled;
    char const* key;  // of the banner's tooltip
  };
  CFixedPoint const price = Cost(first);
  // A battle held by the test, not fought.
  auto const battle = std::make_shared<CLandCombat>();
  // A raw unit is a thousandth. A treasury equal to the price suffices, and 0.001 less does not.
  // Then money is plentiful but manpower is 0.999, below the one needed. The battle case puts
  // manpower back to 1, leaving the battle as the sole reason, and still expects the text about
  // the cost. The last case ends the battle so that occupation alone is told.
  SCase const cases[] = {
      {"the cost in the treasury exactly", [&] { SetTreasury(price); Vardemark().SetManpower(CFixedPoint(1)); }, true, "RECRUIT_REGIMENT"},
      {"a little short", [&] { SetTreasury(price - CFixedPoint::FromRaw(1)); }, false, "AFFORD_REGIMENT"},
      {"manpower below one", [&] { SetTreasury(CFixedPoint(5000)); Vardemark().SetManpower(CFixedPoint::FromRaw(999)); }, false, "NOMANPOWER"},
      {"a battle there", [&] { Vardemark().SetManpower(CFixedPoint(1)); Province(1)->SetCombat(battle); }, false, "AFFORD_REGIMENT"},
      {"occupied", [&] {
         Province(1)->ResetCombat();
         Province(1)->SetController(Tag("OSS"), CCurrentGameState::AccessInstance().GetDate(), false);
       }, false, "PROVINCE_OCCUPIED"},
  };
  for (SCase const& c : cases)
  {
    // The change is made before Update, since the banner's state is set there; reading it earlier
    // would give the previous case's answer.
    c.make();
    army.Update();
    EXPECT_EQ(Enabled(army, 0), c.enabled) << c.what;
    CToolTip const banner = tip(army, Banner(army, 0));
    // Of these texts the one about the cost has a number in it, truncated to whole money: a price
    // of 12.9 is told as 12. The key is wrapped in a string because comparing two char pointers
    // would compare addresses.
    CString const wanted = std::string(c.key) == "AFFORD_REGIMENT" ? WithNumber(c.key, "COST", price.GetTruncated())
                                                                   : Localised(c.key);
    EXPECT_EQ(banner.m_Instant, wanted) << c.what;
    // The name's tooltip describes the unit while it can be raised, and otherwise gives the same
    // reason as the banner.
    EXPECT_EQ(tip(army, row->GetTextBox(CString("unit_name"))).m_Instant,
              c.enabled ? first->GetDescription() : wanted) << c.what;
    if (c.enabled)
    {
      EXPECT_EQ(banner.m_Delayed, Vardemark().GetBuildTimeCostString(first, Province(1), false)) << c.what;
    }
  }
  // Control goes back to the player, so the tooltips read from here on are not taken from an
  // occupied province.
  Province(1)->SetController(Tag("VAR"), CCurrentGameState::AccessInstance().GetDate(), false);
  EXPECT_EQ(tip(army, row->GetIcon(CString("shock_offensive"))).m_Instant,
            WithNumber("OFFENSESHOCK", "VALUE", first->GetOffensiveShock()));
  EXPECT_EQ(tip(army, row->GetIcon(CString("shock_offensive"))).m_Delayed, Localised("SHOCKDESCR"));
  EXPECT_EQ(tip(army, row->GetIcon(CString("icon_type"))).m_Instant, first->GetTypeName());
  EXPECT_EQ(tip(army, army.GetWindow()->GetTextBox(CString("label_morale"))).m_Instant, Localised("MORALEDESCR"));
  for (char const* silent : {"unit_cost", "unit_buildtime"})
    EXPECT_TRUE(tip(army, row->GetTextBox(CString(silent))).m_Instant.IsEmpty()) << silent;

  // A ship costing the whole treasury is not offered; without manpower ships still are, and
  // a battle leaves them offered (the order is refused when it runs then).
  CBuildNavyView& navy = OpenPage<CBuildNavyView>(6, true);
  ASSERT_FALSE(navy.GetShownTypes().empty());
  CSubUnitDefinition const* ship = navy.GetShownTypes().front();
  Vardemark().SetManpower(CFixedPoint());
  // Ships are judged more strictly than regiments: a treasury equal to the price was enough for
  // the regiment above but is not for a ship. Adding a thousandth, as done below, switches the
  // banner on even with no manpower at all.
  SetTreasury(Cost(ship));
  navy.Update();
  EXPECT_FALSE(Enabled(navy, 0)) << "the cost equal to the treasury";
  EXPECT_EQ(tip(navy, Banner(navy, 0)).m_Instant, WithNumber("AFFORD_SHIP_COST", "COST", Cost(ship).GetTruncated()));
  SetTreasury(Cost(ship) + CFixedPoint::FromRaw(1));
  navy.Update();
  EXPECT_TRUE(Enabled(navy, 0)) << "a little more, and no manpower";
  EXPECT_EQ(tip(navy, Banner(navy, 0)).m_Instant, Localised("RECRUIT_SHIP"));
  Province(6)->SetCombat(battle);
  navy.Update();
  EXPECT_TRUE(Enabled(navy, 0)) << "a battle there";
  Province(6)->ResetCombat();
  CFixedWindow* shipRow = navy.GetRow(0);
  EXPECT_EQ(tip(navy, shipRow->GetIcon(CString("icon_type"))).m_Instant,
            ship->GetName() + CString(" (") + ship->GetTypeName() + CString(")\n") + ship->GetDescription());
  // The gauges: value / 10, / 20, / 2, plus one; the tooltips the values.
  EXPECT_EQ(Frame(shipRow, "size_value"), ship->GetHullSize() / 10 + 1);
  EXPECT_EQ(Frame(shipRow, "cannons_value"), ship->GetBaseCannons() / 20 + 1);
  EXPECT_EQ(Frame(shipRow, "speed_value"), ship->GetSailSpeed() / 2 + 1);
  EXPECT_EQ(tip(navy, shipRow->GetIcon(CString("size_value"))).m_Instant, WithNumber("HULL", "VALUE", ship->GetHullSize()));
  EXPECT_EQ(tip(navy, shipRow->GetIcon(CString("speed_value"))).m_Delayed, Localised("SPEEDDESC"));
  Province(6)->SetController(Tag("OSS"), CCurrentGameState::AccessInstance().GetDate(), false);
  navy.Update();
  EXPECT_FALSE(Enabled(navy, 0));
  EXPECT_EQ(tip(navy, Banner(navy, 0)).m_Instant, Localised("PROVINCE_OCCUPIED"));
  // Here name and banner differ, unlike in the regiments' rows: the banner names the occupation
  // while the ship's name keeps the general text, although the treasury still exceeds the price.
  EXPECT_EQ(tip(navy, shipRow->GetTextBox(CString("unit_name"))).m_Instant, Localised("AFFORD_SHIP"));
}

// Follows two recruits from the order to the queue and out again. Page updates and stepped frames
// are kept apart on purpose, so that it shows which of them changes the works and which changes
// the display.
TEST_F(Recruiting, BannersAndTheQueuePostTheirOrdersAndThePageFollowsTheWorks)
{
  SetTreasury(CFixedPoint(5000));
  Vardemark().SetManpower(CFixedPoint(50));
  CBuildArmyView& army = OpenPage<CBuildArmyView>(1, false);
  // Two different types are needed, so that the queue's rows and the orders cancelling them can be
  // told apart by type.
  ASSERT_GE(army.GetShownTypes().size(), 2u);
  CSubUnitDefinition const* first = army.GetShownTypes()[0];
  CSubUnitDefinition const* second = army.GetShownTypes()[1];

  // A banner posts the recruit: the player's tag, the row's type, two fresh ids, no hire.
  army.Recruit(Banner(army, 1));
  ASSERT_EQ(gPosted.size(), 1u);
  // The -1 in the mercenary field marks a plain recruit; a hire carries the offer's province
  // there.
  EXPECT_EQ(gPosted[0].text, "buildunit VAR " + second->GetKey().GetStdString() + " province 1 mercenary -1");
  EXPECT_FALSE(gPosted[0].unit.IsNull());
  EXPECT_NE(gPosted[0].unit, gPosted[0].regiment);
  army.Recruit(nullptr);
  EXPECT_EQ(gPosted.size(), 1u) << "no banner, no order";
  EXPECT_EQ(MilitaryWorks(Province(1)), 0) << "the page changes nothing itself";

  // The works, when they run: the queue rebuilt on the next frame, the first with its date.
  int const fills = army.GetFills();
  Run();
  army.Update();
  // The banner ordered the second type, and this order adds the first type behind it. The queue is
  // thus reversed against the rows: position 0 holds second, position 1 holds first.
  Execute(new CConstructUnitCommand(Tag("VAR"), first, CReferenceObject::GetUniqueID(), CReferenceObject::GetUniqueID(), 1, -1));
  army.Update();
  ASSERT_EQ(MilitaryWorks(Province(1)), 2);
  EXPECT_GT(army.GetFills(), fills);
  CStandardlistbox* queue = army.GetQueue();
  ASSERT_EQ(queue->GetNoOfOptions(), 2);
  std::vector<CStandardlistboxItem*> items;
  for (CStandardlistboxItem* item : queue->GetItems())
    items.push_back(item);
  // Keeps the first military work met and lets the loop run on. That is the work in progress, the
  // one with a finishing date to show; the one behind it is told as queued.
  CConstruction const* firstWork = nullptr;
  for (CConstruction const* work : Province(1)->GetConstructions())
    if (work->IsMilitary() && firstWork == nullptr)
      firstWork = work;
  EXPECT_EQ(items[0]->GetWindow()->GetInstantTextBox(CString("subunit_date"))->GetString(),
            firstWork->GetFinishedDate().GetLongQRVString());
  EXPECT_EQ(items[1]->GetWindow()->GetInstantTextBox(CString("subunit_date"))->GetString(), Localised("UNIT_QUEUED"));
  EXPECT_EQ(Text(army.GetWindow(), "label_buildq"), WithNumber("QUEUE_SIZE", "SIZE", 2));
  // Guards against a page that rebuilds itself each frame: an Update with nothing changed must
  // leave the count as it is.
  int const settled = army.GetFills();
  army.Update();
  EXPECT_EQ(army.GetFills(), settled) << "nothing changed, nothing refilled";
  // A cost modifier of the first type's kind (set here in place of the monthly sum): the row
  // shows the new cost on the next frame.
  auto& modifier = const_cast<CModifier&>(Vardemark().GetGlobalModifier());
  // Steps from the infantry's cost modifier to that of the type's kind, which relies on the cost
  // modifiers standing in the same order as the kinds of unit.
  ModifierType const kind = static_cast<ModifierType>(MT_infantry_cost + static_cast<int>(first->GetType()));
  CFixedPoint const kept = modifier.GetValue(kind);
  // The sum below takes the present cost as the unmodified one, which holds only while this
  // modifier is zero.
  ASSERT_EQ(kept.GetRaw(), 0);
  // Made about 12.9: shown with one decimal, told truncated.
  int32_t const base = Cost(first).GetRaw();
  // Solves for the modifier in thousandths. With a base of 10000, a cost of 10.0, 12900 * 1000 /
  // 10000 gives 1290, and less 1000 leaves 290, a rise of 0.29 to 12.9. The division truncates, so
  // other bases land slightly lower; the two assertions after it keep the cost within what rounds
  // to 12.9.
  modifier.SetValue(kind, CFixedPoint::FromRaw(12900 * 1000 / base - 1000));
  ASSERT_GT(Cost(first).GetRaw(), 12850);
  ASSERT_LT(Cost(first).GetRaw(), 12950);
  // Five is below the new cost, so the banner goes off and its tooltip has to tell the cost, where
  // 12.9 is truncated to 12 while the row shows the decimal.
  SetTreasury(CFixedPoint(5));
  army.Update();
  // Exactly one more refill: the changed cost is noticed, and noticed once.
  EXPECT_EQ(army.GetFills(), settled + 1);
  EXPECT_EQ(Text(army.GetRow(0), "unit_cost"), CString("12.9\xA4"));
  EXPECT_FALSE(Enabled(army, 0));
  EXPECT_EQ(army.GetToolTip(Banner(army, 0)).m_Instant, WithNumber("AFFORD_REGIMENT", "COST", 12));
  modifier.SetValue(kind, kept);
  SetTreasury(CFixedPoint(5000));
  army.Update();

  // The second queue row cancels the second work; a row whose work went posts nothing. The
  // rows are taken afresh: the refills above made new ones.
  items.clear();
  for (CStandardlistboxItem* item : queue->GetItems())
    items.push_back(item);
  ASSERT_EQ(items.size(), 2u);
  gPosted.clear();
  // The list hands out its rows as the base item; the cast relies on the queue being filled with
  // CBuildQueueEntry rows alone.
  auto cancel = [](CStandardlistboxItem* item) {
    static_cast<CBuildQueueEntry*>(item)->Cancel(nullptr);
  };
  cancel(items[1]);
  ASSERT_EQ(gPosted.size(), 1u);
  // The type is first, as that order was given second, and count 1 is its position from 0.
  EXPECT_EQ(gPosted[0].text, "cancel_unit VAR " + first->GetKey().GetStdString() + " province 1 count 1");
  Run();
  army.Update();
  EXPECT_EQ(MilitaryWorks(Province(1)), 1);
  EXPECT_EQ(queue->GetNoOfOptions(), 1) << "rebuilt after the work went";
  // What remains is the second type, now at position 0. Cancelling it empties the queue for the
  // check that follows.
  Execute(new CCancelUnitConstructionCommand(Tag("VAR"), second, 1, 0));
  ASSERT_EQ(MilitaryWorks(Province(1)), 0);
  gPosted.clear();
  // A row made by hand for a work that no longer exists, as a player might click one before the
  // page is refilled. Cancel has to look for the work in the province and, finding none, post
  // nothing.
  CBuildQueueEntry gone(m_pIdler.get(), second, CCurrentGameState::AccessInstance().GetDate(), 0, Province(1));
  gone.Cancel(nullptr);
  EXPECT_TRUE(gPosted.empty()) << "no work matches";

}

// An owner without a galley type: the shipyard's three rows, big ship, light ship, transport.
TEST_F(Recruiting, AnOwnerWithoutAGalleyTypeGetsThreeShipRows)
{
  // The preferences are set by hand so that the expected rows do not depend on what the country
  // starts with; a null galley stands for having no such type.
  CSubUnitDataBase& types = *CSubUnitDataBase::AccessInstance();
  CSubUnitDefinition const* big = types.GetSubUnit(CString("carrack"));
  CSubUnitDefinition const* light = types.GetSubUnit(CString("caravel"));
  CSubUnitDefinition const* transport = types.GetSubUnit(CString("cog"));
  ASSERT_TRUE(big != nullptr && light != nullptr && transport != nullptr);
  Vardemark().SetSubunitTypePreferred(SUBUNIT_BIG_SHIP, big);
  Vardemark().SetSubunitTypePreferred(SUBUNIT_LIGHT_SHIP, light);
  Vardemark().SetSubunitTypePreferred(SUBUNIT_GALLEY, nullptr);
  Vardemark().SetSubunitTypePreferred(SUBUNIT_TRANSPORT, transport);
  CBuildNavyView& navy = OpenPage<CBuildNavyView>(6, true);
  // The missing galley leaves no gap: the transport moves up to row 2 and row 3 is hidden. Its
  // icon still follows the kind of ship and not the row, as the last check shows.
  EXPECT_EQ(navy.GetShownTypes(), (std::vector<CSubUnitDefinition const*>{big, light, transport}));
  EXPECT_TRUE(navy.GetRow(2)->IsVisible());
  EXPECT_FALSE(navy.GetRow(3)->IsVisible());
  EXPECT_EQ(Frame(navy.GetRow(2), "icon_type"), static_cast<int>(SUBUNIT_TRANSPORT) + 1);
}

// A province without cores offers no land types; its queue is still listed.
TEST_F(Recruiting, AProvinceWithoutCoresOffersNothingButListsItsQueue)
{
  SetTreasury(CFixedPoint(5000));
  Vardemark().SetManpower(CFixedPoint(50));
  CSubUnitDefinition const* type = Province(1)->GetBuildableUnits().GetHeadData();
  ASSERT_NE(type, nullptr);
  // The work is ordered while the province still has its cores, because its type is taken from the
  // list of buildable units, which is empty once they are gone.
  Execute(new CConstructUnitCommand(Tag("VAR"), type, CReferenceObject::GetUniqueID(), CReferenceObject::GetUniqueID(), 1, -1));
  ASSERT_EQ(MilitaryWorks(Province(1)), 1);
  // The tags are copied first, since removing a core changes the list that the loop would be
  // walking through.
  std::vector<CCountryTag> cores;
  for (CCountryTag const& core : Province(1)->GetCores())
    cores.push_back(core);
  for (CCountryTag const& core : cores)
    Province(1)->RemoveAsCore(core, false);
  CBuildArmyView& army = OpenPage<CBuildArmyView>(1, false);
  EXPECT_TRUE(army.GetShownTypes().empty());
  for (int row = 0; row < CRecruitView::ROWS; ++row)
    EXPECT_FALSE(army.GetRow(row)->IsVisible()) << row;
  EXPECT_EQ(army.GetQueue()->GetNoOfOptions(), 1);
  EXPECT_EQ(Text(army.GetWindow(), "label_buildq"), WithNumber("QUEUE_SIZE", "SIZE", 1));
}

// The camp over a pool of Vardemark's own offers: the western levy and the knights it prefers
// make its lands the western group's offers, a day's draw each.
class MercenaryCamp : public Recruiting
{
protected:
  void SetUp() override
  {
    Recruiting::SetUp();
    // A failed assertion in the base's SetUp returns from that function alone, so it has to be
    // asked for here before the game is used.
    if (HasFatalFailure())
      return;
    for (char const* name : {"western_levy", "knights"})
      Vardemark().SetSubunitTypePreferred(Type(name)->GetType(), Type(name));
    SetTreasury(CFixedPoint(5000));
    Fill(3);
  }
  void TearDown() override
  {
    // The pool is a single instance shared by the tests, so its offers are dropped before the game
    // they were made from is taken down.
    Pool().Clear();
    Recruiting::TearDown();
  }
  static CMercenaryGenerator& Pool() { return *CMercenaryGenerator::AccessInstance(); }
  static CSubUnitDefinition const* Type(char const* name)
  {
    return CSubUnitDataBase::AccessInstance()->GetSubUnit(CString(name));
  }
  static CFixedPoint HireCost(SubUnitType kind) { return Vardemark().GetBuildCost(kind, true); }
  // The pool emptied and given the number of offers of the western group.
  static void Fill(int offers)
  {
    Pool().Clear();
    // An update may add no offer, so days are stepped until there are enough. The limit of 60
    // turns a pool that stays short into a failed assertion instead of an endless loop. Offers of
    // other technology groups are not counted.
    for (int day = 0; day < 60 && Pool().GetNoAvailableSubunit(Vardemark().GetTechnologyGroup()) < offers; ++day)
      Pool().Update();
    ASSERT_EQ(Pool().GetNoAvailableSubunit(Vardemark().GetTechnologyGroup()), offers);
  }
  // The same steps as OpenPage, for the camp's page number 4. Calling it again after a change of
  // state opens the page afresh, which the cases below use to see the rows filled anew.
  CBuildMercView& OpenCamp(int province)
  {
    View()->ChangeProvince(Province(province));
    View()->Show();
    View()->Update(0.0f);
    View()->ShowBuildMercView();
    auto* camp = dynamic_cast<CBuildMercView*>(View()->GetPage(4));
    if (camp == nullptr)
      throw std::runtime_error("no mercenary camp");
    camp->Update();
    return *camp;
  }
  static TButton* Banner(CBuildMercView const& camp, int row)
  {
    return camp.GetRow(row)->GetButton(CString("build_unit_banner"));
  }
  static bool Enabled(CBuildMercView const& camp, int row) { return Banner(camp, row)->GetState() != BUTTON_DISABLED; }
  // The rows shown, and the first's name when it is the only one.
  static std::string Shown(CBuildMercView const& camp)
  {
    // Joins the names of the visible rows with single spaces in row order and passes over hidden
    // ones. An unavailable camp thus reads as the text of its one visible row.
    std::string rows;
    for (int row = 0; row < CBuildMercView::ROWS; ++row)
      if (camp.GetRow(row)->IsVisible())
        rows += (rows.empty() ? "" : " ") + Text(camp.GetRow(row), "unit_name").GetStdString();
    return rows;
  }
  // The interface's pass over the events at the pointer, after a draw that finds what lies
  // under it (the idler's frame draws in its own display window, which stays).
  void Pass(CList<CInputEvent>& events)
  {
    CVector2<float> const at(static_cast<float>(m_Mouse.at.x), static_cast<float>(m_Mouse.at.y));
    sWin.graphics->CheckMouseOver(at);
    sWin.graphics->Render2dObjectsToScreen(true);
    sWin.graphics->CheckMouseOver(at);
    sWin.gui->HandelInput(&m_Mouse, nullptr, events);
  }
  // A press and release of the left button on the banner, clear of its icons and texts.
  void Click(TButton& banner)
  {
    CVector2<short> const at = banner.GetPositionAtScreen();
    // The point is counted from the banner's corner on the screen, so the click follows the panel
    // if its place in the layout changes.
    m_Mouse.at = CPoint<int>(at.x + 140, at.y + 40);
    // Each event gets a pass of its own: the move lets the interface find the banner under the
    // pointer, and the press and release then reach it. The button is held during the press alone.
    for (auto type : {CInputEvent::MOUSE_MOVED, CInputEvent::MOUSE_DOWN, CInputEvent::MOUSE_UP})
    {
      m_Mouse.left = type == CInputEvent::MOUSE_DOWN;
      CList<CInputEvent> events;
      events.Append(CInputEvent(&m_Mouse, type, CInputEvent::MOUSE_LEFT));
      Pass(events);
    }
    // The pointer is moved off and an empty pass made, so the banner does not stay under the mouse
    // and disturb what is checked next.
    m_Mouse.at = CPoint<int>(2, 2);
    CList<CInputEvent> none;
    Pass(none);
  }
};

TEST_F(MercenaryCamp, RowsOfferThePoolsInfantryAndCavalryInTurnWhereThePlayerMayHire)
{
  CSubUnitDefinition const* levy = Type("western_levy");
  CSubUnitDefinition const* knights = Type("knights");
  CBuildMercView& camp = OpenCamp(1);
  // Three offers are dealt out in turn, infantry first: levy, knights, levy.
  EXPECT_EQ(camp.GetOfferedTypes(), (std::vector<CSubUnitDefinition const*>{levy, knights, levy}));
  EXPECT_EQ(Shown(camp), levy->GetName().GetStdString() + " " + knights->GetName().GetStdString() + " " +
                             levy->GetName().GetStdString());
  CFixedWindow* row = camp.GetRow(1);
  EXPECT_EQ(Text(row, "unit_cost"), recruitrows::Money(HireCost(SUBUNIT_CAVALRY)));
  // A hire has no building time to show, so the row carries dashes where a recruit's row gives the
  // days.
  EXPECT_EQ(Text(row, "unit_buildtime"), CString("---"));
  EXPECT_EQ(Frame(row, "icon_type"), static_cast<int>(SUBUNIT_CAVALRY) + 1);
  EXPECT_EQ(Frame(row, "shock_offensive"), knights->GetOffensiveShock() + 1);
  EXPECT_EQ(Frame(row, "morale_defensive"), knights->GetDefensiveMorale() + 1);

  // Where no row qualifies, the first says so and every row's widgets tell why.
  CContinent away(CString("away"));
  CContinent* continent = Province(6)->GetContinent();
  COwnerArea* area = Province(6)->GetOwnerArea();
  // Unlike the banner cases, these stand alone: undo puts back what make changed, so they can be
  // reordered or extended one by one.
  struct SCase
  {
    char const* what;
    std::function<void()> make, undo;
    int province;
    char const* rows;  // the names shown, "-" for the none-available row alone
  } const cases[] = {
      {"two offers whose owner rides no horse", [&] {
         // With no cavalry preferred, the pool has to be filled again to hold infantry alone. Two
         // offers then give two rows of levy, with no row left for the missing horse.
         Vardemark().SetSubunitTypePreferred(SUBUNIT_CAVALRY, CNullSubUnitDefinition::GetNullSubUnitDefinition());
         Fill(2);
       }, [&] { Vardemark().SetSubunitTypePreferred(SUBUNIT_CAVALRY, knights); Fill(3); }, 1, "levy levy"},
      {"another continent outside the home area", [&] {
         // Both are changed because either can keep the camp open: the next case leaves the
         // province on the foreign continent but gives it the area of province 1, and the three
         // offers are back.
         Province(6)->SetContinent(&away);
         Province(6)->SetOwnerArea(nullptr);
       }, [&] { Province(6)->SetContinent(continent); Province(6)->SetOwnerArea(area); }, 6, "-"},
      {"another continent in the home area", [&] { Province(6)->SetContinent(&away); Province(6)->SetOwnerArea(Province(1)->GetOwnerArea()); },
       [&] { Province(6)->SetContinent(continent); Province(6)->SetOwnerArea(area); }, 6, "levy knights levy"},
      {"held by another country", [&] { Province(1)->SetController(Tag("OSS"), CCurrentGameState::AccessInstance().GetDate(), false); },
       [&] { Province(1)->SetController(Tag("VAR"), CCurrentGameState::AccessInstance().GetDate(), false); }, 1, "-"},
      {"an empty pool", [&] { Pool().Clear(); }, [&] { Fill(3); }, 1, "-"},
      {"a hire pending", [&] { Pool().AddRecruiter(Tag("VAR")); }, [&] { Pool().Clear(); Fill(3); }, 1, "-"},
  };
  auto name = [&](std::string const& shortName) {
    return (shortName == "levy" ? levy : knights)->GetName().GetStdString();
  };
  for (SCase const& c : cases)
  {
    // The state is changed before the camp is opened, since its rows are filled on opening.
    c.make();
    CBuildMercView& page = OpenCamp(c.province);
    std::string wanted;
    std::istringstream names(c.rows);
    // Short words become shown names: "levy levy" gives the levy's name twice, and "-" gives the
    // text that nothing is available.
    for (std::string word; names >> word;)
      wanted += (wanted.empty() ? "" : " ") + (word == "-" ? Localised("NONE_AVAILABLE").GetStdString() : name(word));
    EXPECT_EQ(Shown(page), wanted) << c.what;
    if (std::string(c.rows) == "-")
    {
      // One row is visible here although nothing is offered. It is a notice and not an offer,
      // hence icon frame 0, which stands for no kind of unit, and dashes for the cost.
      EXPECT_TRUE(page.GetOfferedTypes().empty()) << c.what;
      CFixedWindow* first = page.GetRow(0);
      EXPECT_EQ(Frame(first, "icon_type"), 0) << c.what;
      EXPECT_EQ(Text(first, "unit_cost"), CString("---")) << c.what;
      for (CGuiObject* widget : {static_cast<CGuiObject*>(Banner(page, 0)), static_cast<CGuiObject*>(first->GetTextBox(CString("unit_name"))),
                                 static_cast<CGuiObject*>(first->GetIcon(CString("fire_defensive")))})
        EXPECT_EQ(page.GetToolTip(widget).m_Instant, Localised("NO_MERCS_DESC")) << c.what;
    }
    // Reached even when a check above failed, as EXPECT does not leave the loop, so one failing
    // case does not spoil those after it.
    c.undo();
  }
}

// The camp stays open throughout, so the banners are seen to follow money, battle and preference
// while the offered rows remain the same three.
TEST_F(MercenaryCamp, BannersFollowWhetherTheHireIsPossibleAndTellWhyNot)
{
  CBuildMercView& camp = OpenCamp(1);
  ASSERT_EQ(camp.GetOfferedTypes().size(), 3u);
  CSubUnitDefinition const* knights = Type("knights");
  auto const battle = std::make_shared<CLandCombat>();
  auto date = [] { return CCurrentGameState::AccessInstance().GetDate(); };
  // Looks at the three filled rows alone; the fourth is hidden. One banner in the other state is
  // enough to give false.
  auto allBanners = [&](bool enabled) {
    for (int row = 0; row < 3; ++row)
      if (Enabled(camp, row) != enabled)
        return false;
    return true;
  };
  // The steps build on each other, as each make starts from what the last one left. The tooltip is
  // a function so that its costs are read after make has run.
  struct SCase
  {
    char const* what;
    std::function<void()> make;
    int row;
    bool enabled;
    std::function<CString()> tip;  // of the row's banner
  } const cases[] = {
      {"the cost in the treasury", [&] { SetTreasury(HireCost(SUBUNIT_INFANTRY)); }, 0, true,
       [] { return Localised("RECRUIT_REGIMENT"); }},
      {"one below the cost", [&] { SetTreasury(HireCost(SUBUNIT_INFANTRY) - CFixedPoint(1)); }, 0, false,
       [] { return WithNumber("AFFORD_REGIMENT", "COST", HireCost(SUBUNIT_INFANTRY).GetTruncated()); }},
      {"a battle there", [&] { SetTreasury(CFixedPoint(5000)); Province(1)->SetCombat(battle); }, 1, false,
       [] { return WithNumber("AFFORD_REGIMENT", "COST", HireCost(SUBUNIT_CAVALRY).GetTruncated()); }},
      {"no horse of the player's own", [&] {
         // The battle of the step before is ended first, so the missing cavalry type is the one
         // reason left. The offer of knights stays in its row, but the player without a cavalry
         // type of his own cannot hire it.
         Province(1)->ResetCombat();
         Vardemark().SetSubunitTypePreferred(SUBUNIT_CAVALRY, CNullSubUnitDefinition::GetNullSubUnitDefinition());
       }, 1, false, [] { return WithNumber("AFFORD_REGIMENT", "COST", HireCost(SUBUNIT_CAVALRY).GetTruncated()); }},
      {"the horse back", [&] { Vardemark().SetSubunitTypePreferred(SUBUNIT_CAVALRY, knights); }, 1, true,
       [] { return Localised("RECRUIT_REGIMENT"); }},
      // The rows stay as filled until the pool changes: occupied since, a banner off for the
      // money tells of the occupation.
      {"held by another since the filling", [&] {
         Province(1)->SetController(Tag("OSS"), date(), false);
         SetTreasury(CFixedPoint());
       }, 0, false, [] { return Localised("PROVINCE_OCCUPIED"); }},
  };
  for (SCase const& c : cases)
  {
    c.make();
    camp.Update();
    EXPECT_EQ(Enabled(camp, c.row), c.enabled) << c.what;
    CToolTip const tip = camp.GetToolTip(Banner(camp, c.row));
    EXPECT_EQ(tip.m_Instant, c.tip()) << c.what;
    if (c.enabled)
    {
      // The true asks for the hire's price and time, where the regiments' page passes false for
      // the same string.
      EXPECT_EQ(tip.m_Delayed, Vardemark().GetBuildTimeCostString(camp.GetOfferedTypes()[static_cast<size_t>(c.row)],
                                                                  Province(1), true)) << c.what;
    }
  }
  EXPECT_EQ(camp.GetOfferedTypes().size(), 3u) << "no refill without a change of the pool";
  Province(1)->SetController(Tag("VAR"), date(), false);
  SetTreasury(CFixedPoint(5000));
  Province(1)->SetCombat(battle);
  camp.Update();
  EXPECT_TRUE(allBanners(false)) << "a battle stops every hire";
  Province(1)->ResetCombat();
  camp.Update();
  EXPECT_TRUE(allBanners(true));
  // The same combat object serves as a siege; what counts here is that the province has one.
  // Between battle and siege the banners are seen to come back on, so the second check does not
  // pass on the first one's state.
  Province(1)->SetSiege(battle);
  camp.Update();
  EXPECT_TRUE(allBanners(false)) << "so does a siege";
  Province(1)->ResetSiege();
  camp.Update();
  EXPECT_TRUE(allBanners(true));

  // The row's widgets tell the offered type.
  CFixedWindow* row = camp.GetRow(1);
  EXPECT_EQ(camp.GetToolTip(row->GetIcon(CString("fire_offensive"))).m_Instant,
            WithNumber("OFFENSEFIRE", "VALUE", knights->GetOffensiveFire()));
  EXPECT_EQ(camp.GetToolTip(row->GetIcon(CString("fire_offensive"))).m_Delayed, Localised("FIREDESCR"));
  EXPECT_EQ(camp.GetToolTip(row->GetIcon(CString("icon_type"))).m_Instant, knights->GetTypeName());
  EXPECT_EQ(camp.GetToolTip(row->GetTextBox(CString("unit_name"))).m_Instant, knights->GetDescription());
  EXPECT_EQ(camp.GetToolTip(camp.GetWindow()->GetTextBox(CString("label_shock"))).m_Instant, Localised("SHOCKDESCR"));
  EXPECT_TRUE(camp.GetToolTip(camp.GetRow(3)->GetTextBox(CString("unit_name"))).m_Instant.IsEmpty()) << "a hidden row";
}

TEST_F(MercenaryCamp, ABannerHiresFromThePoolsFirstOfferAndTheCampWaitsForThePool)
{
  CBuildMercView& camp = OpenCamp(1);
  ASSERT_EQ(camp.GetOfferedTypes().size(), 3u);
  CTechnologyGroup const* western = Vardemark().GetTechnologyGroup();
  // Noted before the click, because the hire uses up this offer and the pool would then name
  // another province.
  int const first = Pool().GetProvince(western)->GetID();

  // The second banner, clicked with the mouse: the knights, raised in Vardholm from the first
  // offer; the player recruits, and the camp shows none until the pool reports the hire.
  Click(*Banner(camp, 1));
  ASSERT_EQ(gPosted.size(), 1u);
  EXPECT_EQ(gPosted[0].text, "buildunit VAR knights province 1 mercenary " + std::to_string(first));
  EXPECT_NE(gPosted[0].unit, gPosted[0].regiment);
  // No frame has run yet: the click itself marks the country as recruiting, which closes the camp
  // before the order is carried out and stops a second hire from the same offers.
  EXPECT_TRUE(Pool().IsRecruiting(Tag("VAR")));
  EXPECT_EQ(Shown(camp), Localised("NONE_AVAILABLE").GetStdString());
  Click(*Banner(camp, 0));
  EXPECT_EQ(gPosted.size(), 1u) << "no offer, no hire";

  // The hire runs: the offer is used up, the player recruits no more, the camp fills again.
  Run();
  camp.Update();
  EXPECT_FALSE(Pool().IsRecruiting(Tag("VAR")));
  EXPECT_EQ(Pool().GetNoAvailableSubunit(western), 2);
  EXPECT_EQ(camp.GetOfferedTypes().size(), 2u);

  // The pool emptied under the filled camp before it heard of it: a click on a banner under
  // the mouse hires nothing and leaves no recruiter behind.
  Pool().Clear();
  // The camp has not been updated since the pool was emptied, so it still lists offers that are
  // gone. That is the state this last part needs.
  ASSERT_FALSE(camp.GetOfferedTypes().empty());
  gPosted.clear();
  // Puts the banner under the mouse directly and calls the hire without a Pass, whose input could
  // refresh the camp first. RecruitMerc must ask the pool itself and leave the country unmarked,
  // or the camp would wait for a hire that was never ordered.
  Banner(camp, 0)->OnCollideWithMouseLine();
  camp.RecruitMerc();
  EXPECT_TRUE(gPosted.empty());
  EXPECT_FALSE(Pool().IsRecruiting(Tag("VAR")));
}
} // namespace
