// The outliner over a window of its own (768 pixels high, so that the list may hold 352 pixels
// of rows), on a copy of the sample data with a game launched for Vardemark: the blocks and
// their titles at the opening, the pass that follows executed orders (a conquest, a colony
// gained and grown, units raised, moved, renamed and disbanded), the row texts, the list's
// height allowance, the configuration's check boxes and the settings list, and real clicks on
// unit rows. Then the rows of work under way (recruitments, a building, colonists, merchants),
// and of the battles and sieges of the sample save of the Border War.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/clock.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"
#include "game/app/launchgame.h"
#include "game/app/qrvapplication.h"
#include "game/country/centeroftrade.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/leader.h"
#include "game/country/trademanagement.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/organisationorders.h"
#include "game/military/siegecombat.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/rules/ruledatabases.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/outliner.h"
#include "game/screens/outlinerbattle.h"
#include "game/screens/outlinerconstruction.h"
#include "game/screens/outlinerprovince.h"
#include "game/screens/outlinertrade.h"
#include "game/screens/outlinerunit.h"
#include "game/state/colonyorders.h"
#include "game/state/commandinit.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"
#include "game/state/tradeorders.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/screens/gamewindow.h"

namespace
{
namespace fs = std::filesystem;
constexpr int kWidth = 320, kHeight = 768;

// The window idler over the launched game's session; it notes what the rows ask of it.
class CTestIdler : public gamewindow::CStillIdler
{
public:
  explicit CTestIdler(gamewindow::SGameWindow const& window)
    : CStillIdler(*window.gui, *window.graphics, *window.application, kWidth, kHeight)
  {
  }
  int GetGroup(CUnit const* unit) const override
  {
    auto const found = groups.find(unit->GetID().GetNumber());
    return found != groups.end() ? found->second : -1;
  }
  void HideAll() override { calls.push_back("hide all"); }
  void Select(CSelectable* object) override
  {
    calls.push_back(std::string("select ") + object->GetName().GetStdString());
    CQRVWindowIdler::Select(object);
  }
  void Deselect(CSelectable* object) override
  {
    calls.push_back(object == nullptr ? "deselect all" : "deselect " + object->GetName().GetStdString());
    CQRVWindowIdler::Deselect(object);
  }
  void CenterToProvince(CProvince const* province) const override { centred = province; }
  void ForceCoTView(CProvince* province) override { calls.push_back("trade view " + std::to_string(province->GetID())); }

  std::map<uint32_t, int> groups;
  std::vector<std::string> calls;
  mutable CProvince const* centred = nullptr;
};

class Outliner : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    char pattern[] = "/tmp/outlinerXXXXXX";
    sFolder = mkdtemp(pattern);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", sFolder / "data", fs::copy_options::recursive);
    sPrevious = fs::current_path();
    fs::current_path(sFolder / "data");
    ASSERT_TRUE(sGame.Open("Outliner test", TEST_BINARY_DIR "/qldx-outliner.txt", kWidth, kHeight,
                           {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx"},
                           {"interface/outliner.gui"}))
        << sGame.error;
    sApplication = sGame.application.get();
  }
  static void TearDownTestSuite()
  {
    sGame.Close();
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }
  void SetUp() override
  {
    CString error;
    ASSERT_TRUE(LaunchGame(*sApplication, CQRVDate(CString("1500.1.1")), Tag("VAR"), 1, error)) << error.GetStdString();
    m_pIdler = std::make_unique<CTestIdler>(sGame);
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    state.SetGraphicsOwner(m_pIdler.get());
    // The start steps of a running game: the armies of the start date among them.
    CRandom::SetForBidden(false);
    state.SetUpGame(!state.IsSaveGame());
    Kinds().RemoveAll();
  }
  void TearDown() override
  {
    m_pOutliner.reset();
    Kinds().RemoveAll();
    DropIdler();
    CRandom::SetForBidden(true);
  }
  void DropIdler()
  {
    m_pIdler->Deinitialize();
    Frame();
    CCurrentGameState::AccessInstance().SetGraphicsOwner(nullptr);
    m_pIdler.reset();
  }
  // The sample save of the Border War played as Vardemark, in place of the new game.
  void LoadSieges(char const* player = "VAR")
  {
    DropIdler();
    CString error;
    ASSERT_TRUE(LaunchSavedGame(*sApplication, CString("save games/siege.qrv"), Tag(player), 1, error))
        << error.GetStdString();
    m_pIdler = std::make_unique<CTestIdler>(sGame);
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    state.SetGraphicsOwner(m_pIdler.get());
    state.SetUpGame(!state.IsSaveGame());
  }
  // One game day, as the running game's clock posts it.
  void Day()
  {
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    CQRVDate const before = state.GetDate();
    state.SetGameStarted(true);
    state.SetGamespeed(4);
    for (int i = 0; i < 20 && state.GetDate() == before; ++i)
    {
      while (state.GetComputerOpponentQueueSize() > 0)
        state.ProcessAI();
      state.Tick(CCurrentGameState::GetSecondsPerDay(4) + 0.01f);
      sApplication->Update();
    }
    EXPECT_NE(state.GetDate(), before) << "a day passed";
  }

  static CCountryTag Tag(char const* tag) { return CCountryDataBase::AccessInstance()->GetTag(CString(tag)); }
  static CCountry& Player() { return *Tag("VAR").GetCountry(); }
  static CList<int>& Kinds() { return *CSettings::AccessInstance()->GetVisibleOutlinerTypes(); }
  static std::vector<int> KindList()
  {
    std::vector<int> kinds;
    for (int kind : Kinds())
      kinds.push_back(kind);
    return kinds;
  }
  static CProvince* Province(int id) { return CCurrentGameState::AccessInstance().GetProvince(id); }
  // The outliner over the settings list given.
  COutLiner& Open(std::vector<int> const& kinds)
  {
    for (int kind : kinds)
      Kinds().Append(kind);
    m_pOutliner = std::make_unique<COutLiner>();
    return *m_pOutliner;
  }
  // The orders run on the session, then one frame and a pass.
  void Run(CCommand* order)
  {
    sApplication->GetSession()->Post(order, false);
    for (int i = 0; i < 3; ++i)
      sApplication->Update();
    Pass();
  }
  void Pass()
  {
    Frame();
    m_pOutliner->Update();
  }
  void Frame(CList<CInputEvent>& events) { guitest::DrawAndPass(*sGame.graphics, *sGame.gui, m_Mouse, events, kWidth, kHeight); }
  void Frame()
  {
    CList<CInputEvent> none;
    Frame(none);
  }
  // The list's rows as "T:<kind>" for titles and "<kind>:<name>" for rows.
  std::vector<std::string> Rows() const
  {
    std::vector<std::string> rows;
    for (CStandardlistboxItem* item : m_pOutliner->GetList()->GetOptions())
    {
      auto* row = dynamic_cast<COutLinerMember*>(item);
      if (row->GetType() == OUTLINER_TITLE)
        rows.push_back("T:" + std::to_string(static_cast<CTitleMember*>(row)->GetMemberType()));
      else if (row->GetUnit() != nullptr)
        rows.push_back(std::to_string(row->GetType()) + ":" + row->GetUnit()->GetName().GetStdString());
      else
        rows.push_back(std::to_string(row->GetType()) + ":" + std::to_string(row->GetProvince()->GetID()));
    }
    return rows;
  }
  // The rows the owned provinces and the units of the player give, kinds in order.
  static std::vector<std::string> Expected(std::vector<int> const& kinds)
  {
    std::vector<std::string> rows;
    SOutlinerSets sets;
    CollectOutlinerSets(Player(), sets);
    for (int kind : kinds)
    {
      std::vector<std::string> block;
      for (CProvince* province : sets.provinces[kind])
        block.push_back(std::to_string(kind) + ":" + std::to_string(province->GetID()));
      for (CUnit* unit : sets.units[kind])
        block.push_back(std::to_string(kind) + ":" + unit->GetName().GetStdString());
      if (!block.empty())
        rows.push_back("T:" + std::to_string(kind));
      rows.insert(rows.end(), block.begin(), block.end());
    }
    return rows;
  }
  template <class T>
  T* RowOf(EOutLinerMemberType kind, size_t index = 0) const
  {
    std::vector<COutLinerMember*> const& rows = m_pOutliner->GetClass(kind).m_Rows;
    return index < rows.size() ? dynamic_cast<T*>(rows[index]) : nullptr;
  }
  static CString Text(COutLinerMember& row, char const* name)
  {
    CInstantTextBox* box = row.GetWindow()->GetInstantTextBox(CString(name));
    return box != nullptr ? box->GetString() : CString("<none>");
  }
  static bool IconShown(COutLinerMember& row, char const* name)
  {
    CQRIcon* icon = row.GetWindow()->GetIcon(CString(name));
    return icon != nullptr && icon->IsVisible();
  }
  // A new army or navy of the player beside its first army, with one sub-unit of the strength.
  CUnit* Raise(bool navy)
  {
    CUnit* first = *Player().GetUnits()->GetHead();
    CID const id(CID::LAST_FIXED_TYPE + sApplication->GetSession()->GetInternalSessionID(), 77000 + ++m_nRaised);
    Run(new CCreateUnitCommand(Tag("VAR"), id, first->GetLocation()->GetID(), navy, false));
    return dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id, CString()));
  }
  // A press and release over the middle of the row's button, then the mouse away.
  void Click(COutLinerMember& row)
  {
    CGuiObject* button = row.GetWindow()->GetGuiObject(CString("outliner_standard"));
    ASSERT_NE(button, nullptr);
    // Placed on the screen by a frame.
    Frame();
    CVector2<short> const at = button->GetPositionAtScreen();
    m_Mouse.at = CPoint<int>(at.x + 20, at.y + 12);
    // The first frame after a move finds what is under the mouse.
    Frame();
    Frame();
    for (bool down : {true, false})
    {
      m_Mouse.left = down;
      CList<CInputEvent> events;
      events.Append(CInputEvent(&m_Mouse, down ? CInputEvent::MOUSE_DOWN : CInputEvent::MOUSE_UP, CInputEvent::MOUSE_LEFT));
      Frame(events);
    }
    m_Mouse.at = CPoint<int>(2, 2);
    Frame();
  }

  inline static fs::path sFolder, sPrevious;
  inline static gamewindow::SGameWindow sGame;
  inline static CQRVApplication* sApplication = nullptr;
  gamewindow::CPointerMouse m_Mouse;
  std::unique_ptr<CTestIdler> m_pIdler;
  std::unique_ptr<COutLiner> m_pOutliner;
  int m_nRaised = 0;
};

TEST_F(Outliner, TheSettingsOpenThePanelWithTheTickedBlocksUnderTheirTitles)
{
  COutLiner& outliner = Open({1, 12, 15});
  ASSERT_TRUE(outliner.IsShown());
  ASSERT_NE(outliner.GetList(), nullptr);
  EXPECT_EQ(Rows(), Expected({1, 12}));
  EXPECT_GE(Rows().size(), 4u) << "provinces and an army: " << ::testing::PrintToString(Rows());
  // Naval combats are wanted without a tick; the configuration ticks exactly the list's kinds.
  EXPECT_TRUE(outliner.GetClass(OUTLINER_NAVAL_COMBAT).m_bWanted);
  std::vector<int> ticked;
  for (CStandardlistboxItem* item : outliner.GetConfigList()->GetOptions())
    if (static_cast<CConfigMember*>(item)->GetCheckBox()->IsDown())
      ticked.push_back(static_cast<CConfigMember*>(item)->GetKind());
  EXPECT_EQ(ticked, (std::vector<int>{1, 12}));
  EXPECT_EQ(outliner.GetConfigList()->GetOptions().GetSize(), 14);
  EXPECT_FALSE(outliner.GetConfigWindow()->IsVisible());
  // A pass with nothing changed keeps every row.
  std::vector<std::string> const before = Rows();
  COutLinerMember* first = RowOf<COutLinerMember>(OUTLINER_PROVINCE);
  Pass();
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(RowOf<COutLinerMember>(OUTLINER_PROVINCE), first);

  // Closing deletes every row and drops 15; opening builds them again.
  outliner.Hide();
  EXPECT_FALSE(outliner.IsShown());
  EXPECT_TRUE(outliner.GetList()->GetOptions().IsEmpty());
  EXPECT_TRUE(outliner.GetClass(OUTLINER_TITLE).m_Rows.empty());
  EXPECT_EQ(KindList(), (std::vector<int>{1, 12}));
  Pass();
  EXPECT_TRUE(outliner.GetList()->GetOptions().IsEmpty()) << "no pass while closed";
  outliner.Show();
  EXPECT_EQ(KindList(), (std::vector<int>{1, 12, 15}));
  EXPECT_EQ(Rows(), Expected({1, 12}));
}

TEST_F(Outliner, TheUsersListIsCleanedAndTheDefaultListTicksNothing)
{
  struct SCase
  {
    std::vector<int> read, kept;
  } const cases[] = {{{99, -3, 4, 4}, {4}}, {{0, 15, 16, 14, 1, 15}, {15, 14, 1}}, {{}, {}}};
  for (SCase const& c : cases)
  {
    CList<int> list;
    for (int kind : c.read)
      list.Append(kind);
    COutLiner::CleanSettingsList(list);
    std::vector<int> kept;
    for (int kind : list)
      kept.push_back(kind);
    EXPECT_EQ(kept, c.kept);
  }

  COutLiner& outliner = Open({});
  EXPECT_FALSE(outliner.IsShown());
  for (CStandardlistboxItem* item : outliner.GetConfigList()->GetOptions())
    EXPECT_FALSE(static_cast<CConfigMember*>(item)->GetCheckBox()->IsDown());
  outliner.Show();
  EXPECT_TRUE(Rows().empty()) << "no naval combat under way";
  EXPECT_TRUE(outliner.GetClass(OUTLINER_NAVAL_COMBAT).m_bShown);

  // Ticking a box twice keeps one entry; unticking takes it out; the close writes the file.
  auto* colonies = static_cast<CConfigMember*>(outliner.GetConfigList()->GetOptions().GetTailData());
  ASSERT_EQ(colonies->GetKind(), OUTLINER_COLONY);
  colonies->OnDown();
  colonies->OnDown();
  EXPECT_EQ(KindList(), (std::vector<int>{15, 14}));
  outliner.ShowConfig();
  outliner.HideConfig();
  EXPECT_FALSE(outliner.GetConfigWindow()->IsVisible());
  std::string const written = [] {
    std::ifstream file("settings.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }();
  EXPECT_NE(written.find("outliner={"), std::string::npos) << written;
  EXPECT_NE(written.find("15 14"), std::string::npos) << written;
  colonies->OnUp();
  EXPECT_EQ(KindList(), (std::vector<int>{15}));
}

TEST_F(Outliner, APassFollowsConquestsAndColoniesAndATickedKindComesAtTheBottom)
{
  COutLiner& outliner = Open({1, 12, 14, 15});
  std::vector<std::string> const start = Rows();
  ASSERT_EQ(outliner.GetClass(OUTLINER_COLONY).m_Rows.size(), 0u) << "the test gains its colony";
  ASSERT_GE(Player().GetOwnedProvinces().GetSize(), 2);
  int const lost = Player().GetOwnedProvinces().GetTailData();

  // A province conquered by Ossmeria leaves the block in the next pass.
  Run(new CConquerProvinceCommand(lost, Tag("OSS")));
  ASSERT_FALSE(Player().GetOwnedProvinces().Contains(lost));
  std::vector<std::string> const after = Rows();
  EXPECT_EQ(std::count(after.begin(), after.end(), "1:" + std::to_string(lost)), 0);
  EXPECT_EQ(Rows(), Expected({1, 12, 14}));

  // Conquered back as a small town, it is a colony: the colonies block and its title come at
  // the bottom, after the armies.
  Province(lost)->SetCitySize(CFixedPoint(250), false, false);
  Run(new CConquerProvinceCommand(lost, Tag("VAR")));
  ASSERT_TRUE(Province(lost)->IsColony());
  EXPECT_EQ(Rows(), Expected({1, 12, 14}));
  EXPECT_EQ(Rows().back(), "14:" + std::to_string(lost));
  auto* colony = RowOf<CColonyMember>(OUTLINER_COLONY);
  ASSERT_NE(colony, nullptr);
  // A new row shows its level from its first refresh, in the pass after the one that made it.
  Pass();
  EXPECT_EQ(Text(*colony, "occupied"), CString("2"));
  Province(lost)->SetCitySize(CFixedPoint(99), false, false);
  Pass();
  EXPECT_EQ(Text(*colony, "occupied"), CString("1")) << "a colony is never below level 1";
  // Occupied by Tirenza the colony shows its flag; freed, its level again.
  Province(lost)->SetController(Tag("TIR"), CCurrentGameState::AccessInstance().GetDate(), false);
  Pass();
  EXPECT_EQ(Text(*colony, "occupied"), CString("@TIR"));
  Province(lost)->SetController(Tag("VAR"), CCurrentGameState::AccessInstance().GetDate(), false);
  Pass();
  EXPECT_EQ(Text(*colony, "occupied"), CString("1"));

  // Grown to a city it moves to the end of the provinces block; the colonies title goes with
  // its last row in the same pass.
  Province(lost)->SetCitySize(CFixedPoint(1500), false, false);
  Pass();
  std::vector<std::string> const rows = Rows();
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "T:14"), 0);
  EXPECT_EQ(rows, Expected({1, 12}));
  EXPECT_EQ(outliner.GetClass(OUTLINER_COLONY).m_Rows.size(), 0u);

  // Armies unticked: their rows and title go; ticked again, they come back at the bottom.
  outliner.ChangeConfig(OUTLINER_PROVINCE, false);
  Pass();
  EXPECT_EQ(Rows(), Expected({12}));
  outliner.ChangeConfig(OUTLINER_PROVINCE, true);
  Pass();
  EXPECT_EQ(Rows(), Expected({12, 1}));
  // The next opening stands in kind order again.
  outliner.Hide();
  outliner.Show();
  EXPECT_EQ(Rows(), Expected({1, 12}));
  (void)start;
}

TEST_F(Outliner, ProvinceRowsShowTheOccupierAndTheTooltipLines)
{
  COutLiner& outliner = Open({1, 15});
  auto* row = RowOf<CProvinceMember>(OUTLINER_PROVINCE);
  ASSERT_NE(row, nullptr);
  CProvince& province = *row->GetProvince();
  CInstantTextBox* occupied = row->GetWindow()->GetInstantTextBox(CString("occupied"));
  ASSERT_NE(occupied, nullptr);
  EXPECT_EQ(Text(*row, "entry_text"), province.GetName());
  EXPECT_FALSE(occupied->IsVisible());
  CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
  for (char const* tag : {"OSS", "TIR"})
  {
    province.SetController(Tag(tag), today, false);
    Pass();
    EXPECT_TRUE(occupied->IsVisible()) << tag;
    EXPECT_EQ(occupied->GetString(), CString("@") + CString(tag));
    EXPECT_EQ(row->GetTooltip(occupied).m_Instant, CString("Occupied by ") + Tag(tag).GetName());
  }
  province.SetController(Tag("VAR"), today, false);
  Pass();
  EXPECT_FALSE(occupied->IsVisible());
  EXPECT_FALSE(IconShown(*row, "siege"));

  // Culture, religion, manpower and the three incomes added, without decimals.
  CFixedPoint const income = province.GetCurrentTaxIncome() + province.GetManufactoryIncome() +
                             province.GetProductionIncome();
  CString const expected = CString("Culture: \xA7Y") + province.GetCulture()->GetName() + "\xA7W\nReligion: \xA7Y" +
                           province.GetReligion()->GetName() + "\xA7W\nManpower: \xA7Y" +
                           CString(province.GetManpower(), 0) + "\xA7W\nIncome: \xA7Y" + CString(income, 0) + "\xA7W \xA4";
  CGuiObject* name = row->GetWindow()->GetInstantTextBox(CString("entry_text"));
  ASSERT_TRUE(row->HasGuiObject(name));
  EXPECT_EQ(row->GetTooltip(name).m_Instant, expected);
  EXPECT_EQ(outliner.GetTooltip(name).m_Instant, expected) << "the panel asks the row";
  EXPECT_EQ(outliner.GetTooltip(outliner.GetWindow()).m_Instant, CString()) << "a widget of no row";
  EXPECT_EQ(CString(CFixedPoint(1.4f) + CFixedPoint(0) + CFixedPoint(2.6f), 0), CString("4"));

  struct SCase
  {
    int result;
    char const* key;
  } const results[] = {{0, "CRBSIEGE1"}, {2, "CRBSIEGE2"}, {3, "CRBSIEGE3"}, {5, "CRBSIEGE5"}, {9, "CRBSIEGE6"}, {-1, "CRBSIEGE1"}};
  for (SCase const& c : results)
    EXPECT_STREQ(SiegeResultKey(c.result), c.key) << c.result;
  EXPECT_EQ(row->SiegeTooltip(), CString("Under siege")) << "no siege: the first line only";

  // A click centres on the province and leaves the selection alone.
  Click(*row);
  EXPECT_EQ(m_pIdler->centred, &province);
  EXPECT_TRUE(m_pIdler->calls.empty());
}

TEST_F(Outliner, UnitRowsFollowTheirUnitsAndGoWithThem)
{
  COutLiner& outliner = Open({12, 13, 15});
  CUnit* army = Raise(false);
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(Rows(), Expected({12, 13}));
  CArmyMember* row = nullptr;
  for (COutLinerMember* member : outliner.GetClass(OUTLINER_ARMY).m_Rows)
    if (member->GetUnit() == army)
      row = static_cast<CArmyMember*>(member);
  ASSERT_NE(row, nullptr) << "the new army joins its block";
  EXPECT_EQ(row, outliner.GetClass(OUTLINER_ARMY).m_Rows.back());

  // Strength to men, on the row's refresh: full regiments and one with the rest.
  std::vector<CRegiment*> regiments;
  for (int i = 0; i < 150; ++i)
  {
    regiments.push_back(new CRegiment());
    army->AddSubUnit(regiments.back());
  }
  struct SCase
  {
    int thousandths;
    char const* text;
  } const strengths[] = {{850, "850"}, {12346, "12,346"}, {1005, "1,005"}, {150000, "150K"}};
  for (SCase const& c : strengths)
  {
    for (int i = 0; i < 150; ++i)
      regiments[i]->SetStrength(CFixedPoint::FromRaw(std::clamp(c.thousandths - 1000 * i, 0, 1000)));
    ASSERT_EQ(army->GetTotalStrength().GetRaw(), c.thousandths);
    Pass();
    EXPECT_EQ(Text(*row, "info_text"), CString(c.text)) << c.thousandths;
  }

  // Group 3, then a new name: the entry follows at the next pass, the group part kept.
  m_pIdler->groups[army->GetID().GetNumber()] = 3;
  Pass();
  EXPECT_EQ(Text(*row, "entry_text"), army->GetName() + "(\xA7Y" "3\xA7W) ");
  Run(new CRenameUnitCommand(army, CString("Highlanders")));
  EXPECT_EQ(Text(*row, "entry_text"), CString("Highlanders(\xA7Y" "3\xA7W) "));
  CGuiObject* name = row->GetWindow()->GetInstantTextBox(CString("entry_text"));
  EXPECT_NE(row->GetTooltip(name).m_Instant.GetStdString().find(army->GetLocation()->GetName().GetStdString()),
            std::string::npos);
  EXPECT_NE(row->GetTooltip(name).m_Instant.GetStdString().find("no commander"), std::string::npos);

  // Moving: the icon shows and the tooltip names the destination.
  CProvince* from = army->GetLocation();
  int target = 0;
  for (int id : Player().GetOwnedProvinces())
    if (id != from->GetID())
      target = id;
  ASSERT_NE(target, 0);
  Run(new CMoveOrderCommand(army, target, true));
  ASSERT_TRUE(army->IsMoving());
  EXPECT_TRUE(IconShown(*row, "movment"));
  EXPECT_NE(row->GetTooltip(name).m_Instant.GetStdString().find("Marching to"), std::string::npos);
  CGuiObject* icon = row->GetWindow()->GetIcon(CString("movment"));
  EXPECT_TRUE(row->HasGuiObject(icon));
  EXPECT_EQ(row->GetTooltip(icon).m_Instant.GetStdString().rfind("Next: ", 0), 0u);

  // Disbanded: no tooltip and no click before the pass, no row after it.
  sApplication->GetSession()->Post(new CDisbandCommand(army), false);
  for (int i = 0; i < 3; ++i)
    sApplication->Update();
  EXPECT_EQ(row->GetUnit(), nullptr);
  EXPECT_EQ(row->GetTooltip(name).m_Instant, CString());
  row->OnClick();
  EXPECT_TRUE(m_pIdler->calls.empty());
  outliner.Update();
  EXPECT_EQ(Rows(), Expected({12, 13}));
}

TEST_F(Outliner, AClickOnAUnitRowMakesItTheOnlySelection)
{
  Open({12, 13, 15});
  if (RowOf<CNavyMember>(OUTLINER_NAVY) == nullptr)
    Raise(true);
  auto* armyRow = RowOf<CArmyMember>(OUTLINER_ARMY);
  auto* navyRow = RowOf<CNavyMember>(OUTLINER_NAVY);
  ASSERT_NE(armyRow, nullptr);
  ASSERT_NE(navyRow, nullptr);
  CUnit* navy = navyRow->GetUnit();
  EXPECT_EQ(Text(*navyRow, "info_text"), CString(navy->GetNumSubUnits()));
  CUnit* army = armyRow->GetUnit();
  m_pIdler->Select(army);
  m_pIdler->calls.clear();

  Click(*armyRow);
  std::string const name = army->GetName().GetStdString();
  EXPECT_EQ(m_pIdler->calls, (std::vector<std::string>{"deselect " + name, "hide all", "deselect all", "select " + name}));
  EXPECT_TRUE(army->IsSelected());
  EXPECT_EQ(m_pIdler->centred, army->GetLocation());

  m_pIdler->calls.clear();
  Click(*navyRow);
  std::string const fleet = navy->GetName().GetStdString();
  EXPECT_EQ(m_pIdler->calls, (std::vector<std::string>{"deselect all", "hide all", "select " + fleet}));
  EXPECT_FALSE(army->IsSelected());
}

TEST_F(Outliner, TheListStopsAtTheScreensAllowanceWithTheBottomPieceUnderIt)
{
  EXPECT_EQ(COutLiner::MaxListHeight(768), 352);
  EXPECT_EQ(COutLiner::MaxListHeight(1024), 608);
  COutLiner& outliner = Open({1, 12, 15});
  EXPECT_EQ(outliner.GetMaxListHeight(), 352);
  CStandardlistbox& list = *outliner.GetList();
  auto expectSized = [&](char const* when) {
    int const rows = list.GetOptions().GetSize();
    EXPECT_EQ(list.GetAreaSize().y, std::min(24 * rows, 352)) << when;
    EXPECT_EQ(outliner.GetBottom()->GetPosition().y, list.GetAreaSize().y + list.GetPosition().y) << when;
  };
  expectSized("at the opening");
  // Conquests until the rows pass the allowance.
  for (int id = 1; id < CCurrentGameState::AccessInstance().GetMaxNumberOfProvinces() &&
                   list.GetOptions().GetSize() * 24 <= 400;
       ++id)
    if (CProvince* province = Province(id); province != nullptr && province->HasSettlement() && !province->IsColony() &&
                                            !(province->GetOwner() == Tag("VAR")))
      Run(new CConquerProvinceCommand(id, Tag("VAR")));
  // The sample world has few provinces: new armies fill the rest.
  for (int raised = 0; raised < 30 && list.GetOptions().GetSize() * 24 <= 400; ++raised)
    ASSERT_NE(Raise(false), nullptr);
  EXPECT_GT(list.GetOptions().GetSize() * 24, 352);
  expectSized("past the allowance");
}
TEST_F(Outliner, TradeRowsCountTheMerchantsAndClickToTheCentresPage)
{
  struct SText
  {
    int level, enroute;
    char const* text;
  } const texts[] = {{2, 1, "2(+1)"}, {3, 0, "3"}, {0, 2, "0(+2)"}, {1, -1, "1"}};
  for (SText const& c : texts)
    EXPECT_EQ(CCenterOfTradeMember::MerchantText(c.level, c.enroute), CString(c.text)) << c.level << " " << c.enroute;

  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCenterOfTrade* centre = nullptr;
  for (CCenterOfTrade* each : state.GetTradeManagement().GetCenters())
    if (IsRealCenter(each) && each->GetLocation() != nullptr && CSendMerchantCommand(Tag("VAR"), each).IsValid())
      centre = each;
  ASSERT_NE(centre, nullptr) << "a centre Vardemark may trade in";
  CCoTMerchant& merchant = *centre->AccessMerchant(Tag("VAR"));
  // No merchant of Vardemark there yet.
  merchant.SetLevel(0);
  merchant.DeleteEnroute();
  COutLiner& outliner = Open({10, 15});
  EXPECT_TRUE(Rows().empty());

  // A merchant sent: the row comes with the pass, "0(+1)".
  Run(new CSendMerchantCommand(Tag("VAR"), centre));
  ASSERT_EQ(merchant.GetNumberEnroute(), 1);
  auto* row = RowOf<CCenterOfTradeMember>(OUTLINER_CENTER_OF_TRADE);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetProvince(), centre->GetLocation());
  EXPECT_EQ(Text(*row, "entry_text"), centre->GetLocation()->GetName());
  EXPECT_EQ(Text(*row, "info_text"), CString("0(+1)"));
  // Two more on their way, the latest sent arriving first of all: the tooltip names it.
  CQRVDate const first = merchant.GetEnroutes().GetHeadData()->GetDate();
  CQRVDate later = first;
  later += CGregorianDate::nMySecondsInDay;
  CQRVDate sooner = state.GetDate();
  sooner += CGregorianDate::nMySecondsInDay;
  merchant.AddEnroute(later);
  merchant.AddEnroute(sooner);
  merchant.SetLevel(2);
  Pass();
  EXPECT_EQ(Text(*row, "info_text"), CString("2(+3)"));
  CGuiObject* name = row->GetWindow()->GetInstantTextBox(CString("entry_text"));
  CString const head = CString("Total value ") + CString(centre->GetTotalValue(), 2) + "\xA4, our merchants: 2, drawing " +
                       CString(merchant.GetValue(), 2) + "\xA4";
  EXPECT_EQ(row->GetTooltip(name).m_Instant,
            head + "\nMerchants on the way: 3, the first arriving " + sooner.GetLongQRVString());
  for (char const* widget : {"info_text", "outliner_standard"})
    EXPECT_EQ(outliner.GetTooltip(row->GetWindow()->GetGuiObject(CString(widget))).m_Instant,
              row->GetTooltip(name).m_Instant)
        << widget;
  // None on the way: the first line alone.
  merchant.DeleteEnroute();
  Pass();
  EXPECT_EQ(Text(*row, "info_text"), CString("2"));
  EXPECT_EQ(row->GetTooltip(name).m_Instant, head);

  // Clicked while not selected: the views close, the province becomes the selection and its
  // page opens; clicked again, only the page.
  CProvince* place = centre->GetLocation();
  std::string const id = std::to_string(place->GetID());
  // A province of the running game opens its view when selected.
  place->SetGraphicsOwner(m_pIdler.get());
  Click(*row);
  EXPECT_EQ(m_pIdler->calls, (std::vector<std::string>{"hide all", "deselect all", "select " + place->GetName().GetStdString(),
                                                       "trade view " + id}));
  EXPECT_EQ(m_pIdler->centred, place);
  ASSERT_TRUE(place->IsSelected());
  m_pIdler->calls.clear();
  Click(*row);
  EXPECT_EQ(m_pIdler->calls, (std::vector<std::string>{"trade view " + id}));
  EXPECT_TRUE(place->IsSelected());

  place->SetGraphicsOwner(nullptr);

  // The last merchant recalled: the row goes.
  merchant.SetLevel(0);
  Pass();
  EXPECT_TRUE(Rows().empty());
}

TEST_F(Outliner, ConstructionRowsCountTheDaysOfTheFirstWorkOfTheirKind)
{
  CCountry& country = Player();
  country.ChangeTreasury(CFixedPoint(5000));
  auto type = [](char const* name) { return CSubUnitDataBase::AccessInstance()->GetSubUnit(CString(name)); };
  CSubUnitDefinition const* galley = type("galley");
  ASSERT_NE(galley, nullptr);
  auto recruit = [&](CSubUnitDefinition const* what, int province) {
    int const before = Province(province)->GetConstructions().GetSize();
    Run(new CConstructUnitCommand(Tag("VAR"), what, CReferenceObject::GetUniqueID(), CReferenceObject::GetUniqueID(),
                                  province, 0));
    EXPECT_EQ(Province(province)->GetConstructions().GetSize(), before + 1) << what->GetName().GetStdString();
  };
  // A port of Vardemark for the galley and the militia, and another province for the galley alone.
  std::vector<int> ports;
  for (int id : country.GetOwnedProvinces())
    if (CConstructUnitCommand(Tag("VAR"), galley, CReferenceObject::GetUniqueID(), CReferenceObject::GetUniqueID(), id, 0)
            .IsValid())
      ports.push_back(id);
  ASSERT_GE(ports.size(), 2u) << "two ports";
  int const port = ports[0], other = ports[1];
  // The first foot soldiers Vardemark may raise there.
  CSubUnitDefinition const* militia = nullptr;
  for (char const* name : {"militia", "western_levy", "pikemen", "musketeers"})
    if (militia == nullptr && CConstructUnitCommand(Tag("VAR"), type(name), CReferenceObject::GetUniqueID(),
                                                    CReferenceObject::GetUniqueID(), port, 0)
                                  .IsValid())
      militia = type(name);
  ASSERT_NE(militia, nullptr);
  ASSERT_EQ(militia->GetType(), SUBUNIT_INFANTRY);
  COutLiner& outliner = Open({5, 6, 8, 15});
  recruit(militia, port);
  recruit(galley, port);
  recruit(galley, other);
  // One military row a province, of the kind of its first recruitment.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"T:5", "5:" + std::to_string(port), "T:6", "6:" + std::to_string(other)}));
  auto* army = RowOf<CArmyConstructionMember>(OUTLINER_ARMY_CONSTRUCTION);
  auto* navy = RowOf<CNavyConstructionMember>(OUTLINER_NAVY_CONSTRUCTION);
  ASSERT_NE(army, nullptr);
  ASSERT_NE(navy, nullptr);
  EXPECT_EQ(army->GetWindow()->GetIcon(CString("unit_type"))->GetFrame(), 1);
  EXPECT_EQ(navy->GetWindow()->GetIcon(CString("unit_type"))->GetFrame(), 6);
  EXPECT_EQ(Text(*army, "entry_text"), Province(port)->GetName());

  // The count follows the finished date, unclamped.
  CConstruction* work = Province(port)->GetConstructions().GetHeadData();
  CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
  struct SDays
  {
    int days;
    char const* text;
  } const days[] = {{37, "37d"}, {0, "0d"}, {-2, "-2d"}};
  for (SDays const& c : days)
  {
    CQRVDate finish = today;
    finish += c.days * CGregorianDate::nMySecondsInDay;
    work->SetDates(work->GetStartDate(), finish);
    Pass();
    EXPECT_EQ(Text(*army, "info_text"), CString(c.text)) << c.days;
  }

  // The stats: six with one space, the manoeuvre with ": ".
  CGuiObject* icon = army->GetWindow()->GetIcon(CString("unit_type"));
  ASSERT_TRUE(army->HasGuiObject(icon));
  CString const tip = army->GetTooltip(icon).m_Instant;
  EXPECT_EQ(tip, CString("Recruiting ") + militia->GetName() + " in " + Province(port)->GetName() + "\nOffensive fire " +
                     CString(militia->GetOffensiveFire()) + "\nDefensive fire " + CString(militia->GetDefensiveFire()) +
                     "\nOffensive shock " + CString(militia->GetOffensiveShock()) + "\nDefensive shock " +
                     CString(militia->GetDefensiveShock()) + "\nOffensive morale " +
                     CString(militia->GetOffensiveMorale()) + "\nDefensive morale " +
                     CString(militia->GetDefensiveMorale()) + "\nManoeuvre: " + CString(militia->GetManeuver()));
  CString const navyTip = navy->GetTooltip(nullptr).m_Instant;
  EXPECT_EQ(navyTip.GetStdString().rfind((CString("Building ") + galley->GetName()).GetStdString(), 0), 0u) << navyTip.GetStdString();
  EXPECT_NE(navyTip.GetStdString().find("\nCannons: " + std::to_string(galley->GetBaseCannons())), std::string::npos);

  // A building: named after it, the province and the date in the tooltip.
  CBuilding* temple = nullptr;
  for (char const* name : {"temple", "marketplace", "weavery", "dockyard"})
    if (CBuilding* each = CBuildingDataBase::AccessInstance()->GetBuilding(CString(name));
        temple == nullptr && each != nullptr && CConstructBuildingCommand(each, other).IsValid())
      temple = each;
  ASSERT_NE(temple, nullptr) << "a building to raise";
  Run(new CConstructBuildingCommand(temple, other));
  auto* building = RowOf<CBuildingConstructionMember>(OUTLINER_BUILDING_CONSTRUCTION);
  ASSERT_NE(building, nullptr) << ::testing::PrintToString(Rows());
  EXPECT_EQ(Text(*building, "entry_text"), temple->GetName());
  CConstruction const* raising = nullptr;
  for (CConstruction* each : Province(other)->GetConstructions())
    if (each->IsBuilding())
      raising = each;
  ASSERT_NE(raising, nullptr);
  int const left = CConstructionRowBase::DaysLeft(*raising);
  EXPECT_EQ(Text(*building, "info_text"), CString(left) + "d");
  EXPECT_EQ(building->GetTooltip(nullptr).m_Instant, Province(other)->GetName() + "\n" +
                                                         raising->GetFinishedDate().GetQrvString() + "(" + CString(left) +
                                                         " days)");

  // The militia cancelled: the port's first recruitment is now the galley; the army row keeps
  // its text, has no tooltip and goes at the next pass, when a navy row comes for the port.
  Run(new CCancelUnitConstructionCommand(Tag("VAR"), militia, port, 0));
  std::vector<std::string> const rows = Rows();
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "5:" + std::to_string(port)), 0);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "6:" + std::to_string(port)), 1);
  (void)outliner;
}

TEST_F(Outliner, BattleAndSiegeRowsShowBothSidesInThePlayersColours)
{
  struct SPercent
  {
    int result;
    char const* own;
    char const* enemy;
  } const percents[] = {{0, "0", "0"},     {1, "12", "12"},   {2, "25", "25"},  {3, "38", "38"},
                        {5, "62", "62"},   {7, "88", "88"},   {8, "100", "100"}, {9, "100", "112"},
                        {14, "100", "175"}};
  for (SPercent const& c : percents)
  {
    EXPECT_EQ(CSiegeRowBase::OwnPercent(c.result), CString("\xA7G") + c.own + "%\xA7W") << c.result;
    EXPECT_EQ(CSiegeRowBase::EnemyPercent(c.result), CString("\xA7R") + c.enemy + "%\xA7W") << c.result;
  }

  // Vardemark attacks in Ossgard (2) and at sea (7), besieges Tirena (4) and suffers the siege
  // of Vardholm (1); Tirenza the other way round.
  struct SSide
  {
    char const* player;
    bool attacks;
    int siege, enemySiege;
  } const sides[] = {{"VAR", true, 4, 1}, {"TIR", false, 1, 4}};
  for (SSide const& side : sides)
  {
    SCOPED_TRACE(side.player);
    LoadSieges(side.player);
    COutLiner& outliner = Open({2, 3, 4, 11, 15});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"T:2", "2:" + std::to_string(side.siege), "T:3",
                                                "3:" + std::to_string(side.enemySiege), "T:4", "4:2", "T:11", "11:7"}));
    auto* land = RowOf<CCombatMember>(OUTLINER_COMBAT);
    auto* naval = RowOf<CNavalCombatMember>(OUTLINER_NAVAL_COMBAT);
    ASSERT_NE(land, nullptr);
    ASSERT_NE(naval, nullptr);
    EXPECT_EQ(land->PlayerAttacks(), side.attacks);
    std::shared_ptr<CCombat> const battle = Province(2)->GetCombat();
    CString const mine = side.attacks ? " \xA7G" : " \xA7R", theirs = side.attacks ? " \xA7R" : " \xA7G";
    EXPECT_EQ(Text(*land, "info_text"),
              mine + CRegiment::GetVisualStrength(battle->GetAttacker()->GetUnits().GetTotalStrength()) + "\xA7W -" +
                  theirs + CRegiment::GetVisualStrength(battle->GetDefender()->GetUnits().GetTotalStrength()) + "\xA7W");
    std::shared_ptr<CCombat> const sea = Province(7)->GetCombat();
    CString const ships = mine + CString(sea->GetAttacker()->GetUnits().GetTotalNumOfShips()) + "\xA7W -" + theirs +
                          CString(sea->GetDefender()->GetUnits().GetTotalNumOfShips()) + "\xA7W";
    EXPECT_EQ(Text(*naval, "info_text"), ships);

    // The land tooltip: ten lines without commanders, twelve with one on each side.
    auto lines = [](CString const& text) {
      std::vector<std::string> split;
      std::stringstream in(text.GetStdString());
      for (std::string line; std::getline(in, line);)
        split.push_back(line);
      return split;
    };
    std::vector<std::string> tip = lines(land->GetTooltip(nullptr).m_Instant);
    ASSERT_EQ(tip.size(), 10u) << land->GetTooltip(nullptr).m_Instant.GetStdString();
    EXPECT_EQ(tip[0], "Attacker");
    EXPECT_EQ(tip[5], "Defender");
    EXPECT_EQ(tip[2], "Infantry" + mine.GetStdString() +
                          CRegiment::GetVisualStrength(battle->GetAttacker()->GetUnits().GetTotal(SUBUNIT_INFANTRY))
                              .GetStdString() +
                          "\xA7W");
    CLeader attackerLeader, defenderLeader;
    attackerLeader.SetName(CString("Aldric"));
    defenderLeader.SetName(CString("Berin"));
    CUnit* attacking = *battle->GetAttacker()->GetUnits().GetHead();
    CUnit* defending = *battle->GetDefender()->GetUnits().GetHead();
    attacking->SetLeader(&attackerLeader);
    defending->SetLeader(&defenderLeader);
    tip = lines(land->GetTooltip(nullptr).m_Instant);
    attacking->SetLeader(nullptr);
    defending->SetLeader(nullptr);
    ASSERT_EQ(tip.size(), 12u);
    EXPECT_EQ(tip[2], "Aldric");
    EXPECT_EQ(tip[8], "Berin");
    // The naval tooltip from the ships the row counted.
    EXPECT_EQ(naval->GetTooltip(nullptr).m_Instant,
              sea->GetName() + "\n" + mine + CString(sea->GetAttacker()->GetUnits().GetTotalNumOfShips()) +
                  "\xA7W ships\n-\n" + theirs + CString(sea->GetDefender()->GetUnits().GetTotalNumOfShips()) +
                  "\xA7W ships");

    // The sieges: their names and progress lines; the own one green, the other red.
    auto* own = RowOf<CSiegeMember>(OUTLINER_SIEGE);
    auto* enemy = RowOf<CEnemySiegeMember>(OUTLINER_ENEMY_SIEGE);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(enemy, nullptr);
    auto const* ownSiege = dynamic_cast<CSiegeCombat const*>(Province(side.siege)->GetSiege().get());
    ASSERT_NE(ownSiege, nullptr);
    EXPECT_EQ(Text(*own, "info_text"), CSiegeRowBase::OwnPercent(ownSiege->GetSiegeResult()));
    EXPECT_EQ(Text(*enemy, "info_text").GetStdString().rfind("\xA7R", 0), 0u);
    CGuiObject* status = own->GetWindow()->GetIcon(CString("siege_status"));
    ASSERT_TRUE(own->HasGuiObject(status));
    EXPECT_FALSE(enemy->HasGuiObject(status)) << "another row's widget";
    EXPECT_EQ(outliner.GetTooltip(status).m_Instant, SiegeLines(*ownSiege));
    EXPECT_EQ(lines(SiegeLines(*ownSiege))[0], "Siege of " + Province(side.siege)->GetName().GetStdString());

    // Clicks: the own siege selects the player's besieger, the enemy's selects nothing, the
    // battle the player's first unit in it.
    Click(*enemy);
    EXPECT_EQ(m_pIdler->calls, (std::vector<std::string>{"deselect all"}));
    EXPECT_EQ(m_pIdler->centred, Province(side.enemySiege));
    m_pIdler->calls.clear();
    Click(*own);
    CUnit* besieger = *ownSiege->GetAttacker()->GetUnits().GetHead();
    // The row clears the selection, and so does the province before it selects the unit.
    EXPECT_EQ(m_pIdler->calls,
              (std::vector<std::string>{"deselect all", "deselect all", "select " + besieger->GetName().GetStdString()}));
    EXPECT_TRUE(besieger->IsSelected());
    m_pIdler->calls.clear();
    Click(*land);
    CUnit* fighter = side.attacks ? attacking : defending;
    EXPECT_EQ(m_pIdler->calls, (std::vector<std::string>{"deselect all", "select " + fighter->GetName().GetStdString()}));
    m_pOutliner.reset();
    Kinds().RemoveAll();
  }

  // As Vardemark, days on: the battle in Ossgard ends first, then Tirena falls. Between the
  // end and the next pass a row keeps its text and has no tooltip; the pass takes it away.
  LoadSieges("VAR");
  Open({2, 4, 15});
  auto* own = RowOf<CSiegeMember>(OUTLINER_SIEGE);
  auto* land = RowOf<CCombatMember>(OUTLINER_COMBAT);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(land, nullptr);
  bool landChecked = false;
  // Results raised by a script show at the next pass.
  auto* siege = dynamic_cast<CSiegeCombat*>(Province(4)->GetSiege().get());
  ASSERT_NE(siege, nullptr);
  siege->ChangeResults(3 - siege->GetSiegeResult());
  Pass();
  EXPECT_EQ(Text(*own, "info_text"), CString("\xA7G38%\xA7W"));
  for (int day = 0; day < 200 && Province(4)->HasSiege(); ++day)
  {
    Day();
    if (land != nullptr && !Province(2)->HasCombat())
    {
      CString const last = Text(*land, "info_text");
      land->Update();
      EXPECT_EQ(Text(*land, "info_text"), last);
      EXPECT_EQ(land->GetTooltip(nullptr).m_Instant, CString());
      land = nullptr;
      landChecked = true;
    }
    if (!Province(4)->HasSiege())
      break;
    Pass();
    auto const* now = dynamic_cast<CSiegeCombat const*>(Province(4)->GetSiege().get());
    EXPECT_EQ(Text(*own, "info_text"), CSiegeRowBase::OwnPercent(now->GetSiegeResult()));
  }
  ASSERT_FALSE(Province(4)->HasSiege()) << "Tirena gave up";
  EXPECT_TRUE(landChecked);
  CString const last = Text(*own, "info_text");
  own->Update();
  EXPECT_EQ(Text(*own, "info_text"), last);
  EXPECT_EQ(own->GetTooltip(nullptr).m_Instant, CString());
  Pass();
  EXPECT_TRUE(m_pOutliner->GetClass(OUTLINER_SIEGE).m_Rows.empty());
  EXPECT_TRUE(m_pOutliner->GetClass(OUTLINER_COMBAT).m_Rows.empty());
}

TEST_F(Outliner, ColonistAndMissionaryRowsTellTheChancesOfThePlayersWork)
{
  CCountry& country = Player();
  country.ChangeTreasury(CFixedPoint(5000));
  country.AddEnvoy(ENVOY_COLONIST, CFixedPoint(2));
  country.AddEnvoy(ENVOY_MISSIONARY, CFixedPoint(2));
  // A province Vardemark may settle: one of its own shrunk to a colony, unless there is an
  // empty one.
  Province(country.GetOwnedProvinces().GetTailData())->SetCitySize(CFixedPoint(250), false, false);
  // And a city of another faith for a missionary.
  for (int id = 1; id < CCurrentGameState::AccessInstance().GetMaxNumberOfProvinces(); ++id)
    if (CProvince* each = Province(id); each != nullptr && each->GetReligion() != nullptr &&
                                        each->GetReligion() != country.GetReligion())
      Province(country.GetOwnedProvinces().GetHeadData())->SetReligion(each->GetReligion(), false);
  CProvince* target = nullptr;
  CProvince* mission = nullptr;
  for (int id = 1; id < CCurrentGameState::AccessInstance().GetMaxNumberOfProvinces(); ++id)
    if (CProvince* each = Province(id))
    {
      if (CSendColonistCommand(Tag("VAR"), each).IsValid() &&
          (target == nullptr || (!each->HasSettlement() && !each->HasNatives())))
        target = each;
      if (mission == nullptr && CSendMissionaryCommand(Tag("VAR"), each).IsValid())
        mission = each;
    }
  ASSERT_NE(target, nullptr) << "a province to settle";
  COutLiner& outliner = Open({7, 9, 15});
  Run(new CSendColonistCommand(Tag("VAR"), target));
  auto* colonist = RowOf<CColonyConstructionMember>(OUTLINER_COLONY_CONSTRUCTION);
  ASSERT_NE(colonist, nullptr) << ::testing::PrintToString(Rows());
  EXPECT_EQ(colonist->GetProvince(), target);
  EXPECT_EQ(Text(*colonist, "entry_text"), target->GetName());
  CConstruction const* walk = country.GetCurrentColonists().GetHeadData();
  EXPECT_EQ(Text(*colonist, "info_text"), CString(CConstructionRowBase::DaysLeft(*walk)) + "d");
  CString const chance = CString(country.GetColonistChance(target).Get() * 100.0f, 2);
  // Settlers and natives: "none" while there are none; natives of 12.5 are 1250.
  target->SetCitySize(CFixedPoint(), false, false);
  target->SetNativeSize(CFixedPoint(), false);
  ASSERT_FALSE(target->HasSettlement());
  ASSERT_FALSE(target->HasNatives());
  EXPECT_EQ(colonist->GetTooltip(nullptr).m_Instant,
              CString("Chance of success ") + chance + "%, settlers none, natives none");
  target->SetNativeSize(CFixedPoint(12.5f), false);
  ASSERT_TRUE(target->HasNatives());
  EXPECT_NE(colonist->GetTooltip(nullptr).m_Instant.GetStdString().find("natives 1250"), std::string::npos)
        << colonist->GetTooltip(nullptr).m_Instant.GetStdString();
  // A click centres the map and selects nothing.
  Click(*colonist);
  EXPECT_EQ(m_pIdler->centred, target);
  EXPECT_TRUE(m_pIdler->calls.empty());

  ASSERT_NE(mission, nullptr) << "a province to convert";
  {
    Run(new CSendMissionaryCommand(Tag("VAR"), mission));
    auto* missionary = RowOf<CMissionaryConstructionMember>(OUTLINER_MISSIONARY_CONSTRUCTION);
    ASSERT_NE(missionary, nullptr) << ::testing::PrintToString(Rows());
    EXPECT_EQ(Text(*missionary, "entry_text"), mission->GetName());
    EXPECT_EQ(missionary->GetTooltip(nullptr).m_Instant,
              CString("Chance of conversion ") + CString(country.GetMissionaryChance(mission).Get() * 100.0f, 2) + "%");
  }
  (void)outliner;
}

} // namespace
