// The policies page over a window of its own, on the shipped layouts and a copy of the sample
// data whose government conversions carry the factors 1.5 and 0.25 (monarchy to republic and
// theocracy) and 1.2 and 1.3 (theocracy to monarchy and republic), whose tolerant_crown asks for
// duskfaith (Vardemark keeps dawnfaith) and which has an idea group without ideas; a game
// launched for Vardemark on 1500.1.1 (government technology 1: two slots, bureaucracy and
// sea_charts; policies 2 0 0): the idea slots and their tooltips, the choice's enable table,
// its columns and its confirmation, the restriction marks, the arrows' order and tooltips, the
// government rows' costs and the government's confirmation.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/command.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/monarch.h"
#include "game/country/policy.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/screens/ideachoice.h"
#include "game/screens/policyview.h"
#include "game/state/gamestate.h"
#include "game/state/realmorders.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

// One window for the whole suite: SetUpTestSuite opens it, TearDownTestSuite closes it, and each
// SetUp launches a game on it. Helpers such as Layout read it directly, so they work only between
// those two calls.
inline SLaunchedWindow sWin;
// The commands traced since the end of SetUp, in order. Tests compare the exact contents, so an
// extra or repeated order fails them as surely as an absent one.
inline std::vector<std::string> gOrders;

// Installed as the command trace while a test runs. It turns a command into one line: stage, token
// name, then the payload of the three command kinds tested here, as in "post changeidea 0
// divine_mandate". Any other command leaves just stage and token, and a null idea or government is
// written as "-".
void Record(char const* stage, CCommand& command)
{
  std::string line = std::string(stage) + " " + CLexer::GetString(static_cast<int>(command.GetTokenType())).GetStdString();
  if (auto* idea = dynamic_cast<CChangeIdea*>(&command))
    line += " " + std::to_string(idea->GetSlot()) + " " + (idea->GetIdea() != nullptr ? idea->GetIdea()->GetKey().GetStdString() : "-");
  if (auto* policies = dynamic_cast<CChangePolicies*>(&command))
    for (int position : policies->GetPositions())
      line += " " + std::to_string(position);
  if (auto* fog = dynamic_cast<CChangeFoG*>(&command))
    line += " " + (fog->GetGovernment() != nullptr ? fog->GetGovernment()->GetTag().GetStdString() : "-");
  gOrders.push_back(line);
}

// Resolves a key under the current text format condition, so expectations follow the loaded
// localisation instead of repeating its wording.
std::string Localised(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition()).GetStdString();
}

// Builds an expected text with its variables set. Each value goes through CCreateText too, so
// callers pass finished text such as "3" or an already resolved name.
std::string Filled(char const* key, std::vector<std::pair<char const*, std::string>> const& values)
{
  CText text = CCreateText(__FILE__, __LINE__)(CString(key));
  for (auto const& [name, value] : values)
    text.Set(CString(name), CCreateText(__FILE__, __LINE__)(CString(value.c_str())));
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition()).GetStdString();
}

CCountry& Vardemark()
{
  return *CCountryDataBase::AccessInstance()->GetTag(CString("VAR")).GetCountry();
}

CIdea const* Idea(char const* key)
{
  return CIdeaDataBase::AccessInstance()->GetIdea(CString(key));
}

CGovernment const* Government(char const* key)
{
  return CGovernmentDataBase::AccessInstance()->GetGovernment(CString(key));
}

// Stability is reached by a change, not set outright: from 2 to -1 the change is -3, so
// DecreaseStability gets 3. An unchanged value takes the decrease branch with 0. The closing
// assertion confirms the target was really reached; being fatal only inside this helper, it does
// not stop the calling test.
void SetStability(int value)
{
  CCountry& country = Vardemark();
  CFixedPoint const change = CFixedPoint(value) - country.GetStability();
  change > CFixedPoint() ? country.IncreaseStability(change) : country.DecreaseStability(-change);
  ASSERT_EQ(country.GetStability().GetTruncated(), value);
}

void SetGovernmentLevel(int level)
{
  CTechnologyStatus* status = Vardemark().GetTechnologyStatus();
  status->SetLevel(CTechnologyDataBase::AccessInstance()->GetTable(CString("government_tech")), level, false);
  // Cleared before the technologies are applied again, so that going from level 1 down to 0 does
  // not leave the slot of level 1 behind. The level has to be set before both calls.
  status->ClearEffects();
  status->ApplyAllTechnologies();
}

// Takes expected coordinates from the loaded layout, so moving an element in the .gui file needs
// no change here. The name must belong to a position type, since the cast result is used at once.
CPoint<int> Layout(char const* name)
{
  return dynamic_cast<CPositionType*>(sWin.gui->GetGuiType(CString(name)))->GetPosition();
}

std::string Std(CString const& text)
{
  return text.GetStdString();
}

std::string DialogText(CQRVDialog& dialog, char const* box)
{
  return Std(dialog.GetWindow()->GetTextBox(CString(box))->GetText());
}

// Binary mode keeps line ends as they are stored, which matters because the patterns in Fixture
// contain "\n". A file that cannot be opened reads as an empty string, and the search in Fixture
// then fails its assertion.
std::string ReadAll(fs::path const& file)
{
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(fs::path const& file, std::string const& text)
{
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // next ReadAll of the same file sees the whole text.
  std::ofstream(file, std::ios::binary) << text;
}

// Passed to sWin.Open to edit the data folder in place. The expected losses, the failing
// prerequisite and the column count in the tests below all depend on these edits.
void Fixture(fs::path const& data)
{
  // Replaces the first match only, which is why the patterns carry tabs and neighbouring lines to
  // pick out one block. When the sample data no longer contains a pattern, the assertion leaves
  // the lambda before writing, and that file keeps its text.
  auto replace = [](fs::path const& file, std::string const& from, std::string const& to) {
    std::string text = ReadAll(file);
    size_t const at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    WriteAll(file, text);
  };
  fs::path const governments = data / "common" / "governments.txt";
  replace(governments, "\t\trepublic = 2\n\t\ttheocracy = 3\n", "\t\trepublic = 1.5\n\t\ttheocracy = 0.25\n");
  replace(governments, "\t\tmonarchy = 1\n\t\trepublic = 0\n", "\t\tmonarchy = 1.2\n\t\trepublic = 1.3\n");
  fs::path const ideas = data / "common" / "ideas.txt";
  replace(ideas, "\t\tno_religion_penalty = yes\n", "\t\tno_religion_penalty = yes\n\t\ttrigger = { religion = duskfaith }\n");
  // The argument is read in full before WriteAll opens the file and truncates it, so appending to
  // the same file this way loses nothing.
  WriteAll(ideas, ReadAll(ideas) + "\nnothing_yet = {\n}\n");
}

class PoliciesPage : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWin.Open("policies", Fixture,
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/realm.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/realm.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  void SetUp() override
  {
    CString error;
    // A failed launch ends SetUp here with the launcher's own error text, before an idler is built
    // on a game that did not start.
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")),
                           CCountryDataBase::AccessInstance()->GetTag(CString("VAR")), 1, error))
        << error.GetStdString();
    m_pIdler = std::make_unique<CInGameIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, m_Configuration);
    m_pIdler->InitInput(&m_Mouse, nullptr);
    SetCommandStageTrace(&Record);
    // These frames run with the trace already installed, so whatever the launch sends is recorded
    // now and thrown away by the clear below. Clearing earlier would let such commands leak into
    // the first comparison of a test.
    for (int i = 0; i < 3; ++i)
      Frame();
    gOrders.clear();
  }
  void TearDown() override
  {
    // Removed first, so nothing done while the idler is taken down reaches Record.
    SetCommandStageTrace(nullptr);
    // Device objects are freed only when Opened restored them, and before the idler that holds
    // them is destroyed.
    if (m_bIdlerDraws)
      m_pIdler->FreeDeviceObjects();
    m_pIdler.reset();
    CList<CInputEvent> none;
    sWin.gui->HandelInput(&m_Mouse, nullptr, none);
    // The game state is a singleton that outlives the test, so its date is moved back before the
    // launch date of 1500.1.1.
    CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1400.1.1")));
  }
  // A frame: the test's drawing with the pointer's pass until the idler holds its own display
  // window (built with its screens), then the idler's pass over that window.
  void Frame()
  {
    CList<CInputEvent> none;
    if (!m_bIdlerDraws)
    {
      guitest::DrawAndPass(*sWin.graphics, *sWin.gui, m_Mouse, none, kWidth, kHeight);
      sWin.application->Update();
      return;
    }
    sWin.gui->HandelInput(&m_Mouse, nullptr, none);
    float const volume = CSettings::AccessInstance()->GetMasterVolume();
    // The setting is changed for the idler's pass alone and put back right after it, because the
    // settings object is shared with everything else in the process.
    CSettings::AccessInstance()->SetMasterVolume(-1.0f);
    m_pIdler->Idle();
    CSettings::AccessInstance()->SetMasterVolume(volume);
  }
  // The policies page is expected at index 1 of the country views; reordering those views breaks
  // every test here.
  CPoliciesView& Page()
  {
    auto* page = dynamic_cast<CPoliciesView*>(m_pIdler->GetPanels()->countryViews[1].get());
    EXPECT_NE(page, nullptr);
    return *page;
  }
  // Each test starts with this call. Device objects are restored before the flag is set, because
  // from then on Frame runs the idler's pass and TearDown frees those objects. The single frame
  // lets the page come up before it is returned.
  CPoliciesView& Opened()
  {
    m_pIdler->RestoreDeviceObjects();
    m_bIdlerDraws = true;
    m_pIdler->ViewPolicies();
    Frame();
    return Page();
  }
  // Returns the first updateable of the requested type, or null when none is there. The null case
  // is used as proof that a dialog has ended, so look it up again after running frames instead of
  // keeping an old pointer.
  template <typename T>
  T* Dialog()
  {
    for (CUpdateable* updateable : m_pIdler->GetUpdateables())
      if (auto* dialog = dynamic_cast<T*>(updateable))
        return dialog;
    return nullptr;
  }
  // Finds the entry by the identity of its idea object, across all columns; null when no column
  // offers that idea.
  CSelectNewIdea* Entry(CPoliciesView& page, char const* key)
  {
    for (auto const& column : page.GetIdeaEntries())
      for (CSelectNewIdea* entry : column)
        if (entry->GetIdea() == Idea(key))
          return entry;
    return nullptr;
  }
  CScrollbar* Slider(CPoliciesView& page, int i)
  {
    return page.GetSliderWindows()[static_cast<size_t>(i)]->GetScrollbar(CString("policy_slider"));
  }

  // Declared before the idler that is given it, so it is destroyed after the idler.
  CMultiplayerConfiguration m_Configuration;
  std::unique_ptr<CInGameIdler> m_pIdler;
  // Chooses the branch in Frame and tells TearDown whether there are device objects to free. Only
  // Opened sets it.
  bool m_bIdlerDraws = false;
  CTestMouse m_Mouse;
};

TEST_F(PoliciesPage, TheIdeaSlotsFollowTheTechnologyShowTheHeldIdeasAndExplainWhatIsMissing)
{
  CPoliciesView& page = Opened();
  std::vector<CButtonStandard*> const& buttons = page.GetIdeaButtons();
  // Fatal, because the loops and checks below index up to button 11.
  ASSERT_EQ(buttons.size(), 12u);
  // Three rows of four from "idea_start".
  CPoint<int> const start = Layout("idea_start"), step = Layout("idea_offset");
  // Column is k % 4 and row is k / 4: button 6 stands two steps right and one step down from the
  // start. Level 1 opens two slots, hence everything from k = 2 on is disabled.
  for (int k = 0; k < 12; ++k)
  {
    CVector2<short> const at = buttons[static_cast<size_t>(k)]->GetPosition();
    EXPECT_EQ(at.x, start.x + (k % 4) * step.x) << k;
    EXPECT_EQ(at.y, start.y + (k / 4) * step.y) << k;
    EXPECT_EQ(buttons[static_cast<size_t>(k)]->GetState() == BUTTON_DISABLED, k >= 2) << k;
  }
  // A slot button carries the index of its idea as custom value, and -1 when it holds none.
  EXPECT_EQ(buttons[0]->GetCustomValue(), Idea("bureaucracy")->GetIndex());
  EXPECT_EQ(buttons[1]->GetCustomValue(), Idea("sea_charts")->GetIndex());
  EXPECT_EQ(buttons[2]->GetCustomValue(), -1);
  CToolTip const held = page.GetToolTip(buttons[0]);
  EXPECT_EQ(Std(held.m_Instant), Std(Idea("bureaucracy")->GetName()));
  EXPECT_EQ(Std(held.m_Delayed), Std(Idea("bureaucracy")->GetFullDescription()));
  EXPECT_EQ(Std(page.GetToolTip(buttons[5]).m_Instant), Filled("NOTECH_MORE_ADVANCED", {{"NEWLEVEL", "2"}, {"LEVEL", "1"}}));

  // Level 0: one slot, the next level 1; a level past the table's end: no level opens more.
  struct SCase
  {
    int level;
    int enabled;
    char const* next;
  } const cases[] = {{0, 1, "1"}, {2, 3, "3"}};
  // In the levels tried, level n opens n + 1 slots: one at 0, two at 1, three at 2.
  for (SCase const& c : cases)
  {
    SetGovernmentLevel(c.level);
    // The level was changed in the model behind the page's back, so the buttons show it only after
    // this update.
    page.Update();
    for (int k = 0; k < 12; ++k)
      EXPECT_EQ(buttons[static_cast<size_t>(k)]->GetState() == BUTTON_DISABLED, k >= c.enabled) << c.level << " " << k;
    // The last button names the same next level as any nearer locked one would: at level 0 it says
    // 1. The hint tells when the next slot opens, not when this particular one does.
    EXPECT_EQ(Std(page.GetToolTip(buttons[11]).m_Instant),
              Filled("NOTECH_MORE_ADVANCED", {{"NEWLEVEL", c.next}, {"LEVEL", std::to_string(c.level)}}))
        << c.level;
  }
}

TEST_F(PoliciesPage, TheChoiceStandsInAColumnPerGroupAndEnablesWhatTheSlotAllows)
{
  CPoliciesView& page = Opened();
  // statecraft (3) and expansion (2); the empty group takes no column.
  ASSERT_EQ(page.GetIdeaEntries().size(), 2u);
  // The columns are also addressed by index, so the order of the groups counts: statecraft first,
  // expansion second.
  EXPECT_EQ(page.GetIdeaEntries()[0].size(), 3u);
  EXPECT_EQ(page.GetIdeaEntries()[1].size(), 2u);
  CPoint<int> const start = Layout("idea_selection_start"), step = Layout("idea_selection_offset");
  // Second idea of the second group, so one step away from the start in both directions.
  CVector2<short> const liberators = Entry(page, "liberators")->GetButton()->GetPosition();
  EXPECT_EQ(liberators.x, start.x + step.x);
  EXPECT_EQ(liberators.y, start.y + step.y);

  Vardemark().GetIdeas()[1] = CNullIdea::GetNullIdea();  // slot 1 empty, slot 0 bureaucracy
  struct SCase
  {
    int slot, stability;
    bool divineMandate, tolerantCrown, bureaucracy;
    // Acts as a yes or no: null means the stability note must be absent, anything else that it
    // must be present.
    char const* note;  // on divine_mandate's tooltip
  } const cases[] = {
      {1, -1, true, false, false, nullptr},              // an empty slot asks no stability
      {0, -1, false, false, false, "IDEA_NOT_POS_STAB"}, // a replacement does
      {0, 0, true, false, false, nullptr},               // 0 is enough
  };
  for (SCase const& c : cases)
  {
    SetStability(c.stability);
    // Opened again for each case after the stability is set, so the enable states checked below
    // are those for this slot and this stability.
    page.OpenIdeaChoice(c.slot);
    EXPECT_EQ(page.GetCurrentSlot(), c.slot);
    EXPECT_TRUE(page.GetIdeaSelection()->IsVisible());
    EXPECT_EQ(Entry(page, "divine_mandate")->GetButton()->GetState() != BUTTON_DISABLED, c.divineMandate) << c.slot;
    EXPECT_EQ(Entry(page, "tolerant_crown")->GetButton()->GetState() != BUTTON_DISABLED, c.tolerantCrown) << c.slot;
    // Bureaucracy is refused even for the empty slot 1, because slot 0 already holds it.
    EXPECT_EQ(Entry(page, "bureaucracy")->GetButton()->GetState() != BUTTON_DISABLED, c.bureaucracy) << c.slot;
    std::string const tip = Std(page.GetToolTip(Entry(page, "divine_mandate")->GetButton()).m_Instant);
    EXPECT_EQ(tip.find(Localised("IDEA_NOT_POS_STAB")) != std::string::npos, c.note != nullptr) << tip;
  }
  std::string const heldTip = Std(page.GetToolTip(Entry(page, "bureaucracy")->GetButton()).m_Instant);
  EXPECT_NE(heldTip.find(Localised("IDEA_ALLREADY_SELECTED")), std::string::npos) << heldTip;
  // The failing condition names itself, even at a negative stability.
  SetStability(-1);
  page.OpenIdeaChoice(0);
  // Both obstacles apply here, a replacement at stability -1 and a trigger asking for another
  // religion. The tooltip reports the prerequisite and leaves the stability out, so the
  // prerequisite takes precedence.
  std::string const failing = Std(page.GetToolTip(Entry(page, "tolerant_crown")->GetButton()).m_Instant);
  EXPECT_NE(failing.find(Localised("IDEA_NOT_FULLFILL_PREQUES")), std::string::npos) << failing;
  EXPECT_EQ(failing.find(Localised("IDEA_NOT_POS_STAB")), std::string::npos) << failing;

  // A click with no button under the mouse chooses nothing.
  page.BackFromSelection();
  // Called directly, so no idea button lies under the mouse. The choice must stay closed, and the
  // slot stays at 0 from the last OpenIdeaChoice.
  page.Change();
  EXPECT_FALSE(page.GetIdeaSelection()->IsVisible());
  EXPECT_EQ(page.GetCurrentSlot(), 0);
}

TEST_F(PoliciesPage, AnIdeaConfirmedPostsOneOrderAndASecondDialogForItEndsUnposted)
{
  CPoliciesView& page = Opened();
  // High enough for a replacement to be allowed, since slot 0 is occupied.
  SetStability(2);
  // The slot is given to the entries directly, without opening the choice, so Select knows which
  // slot it is for.
  for (auto const& column : page.GetIdeaEntries())
    for (CSelectNewIdea* entry : column)
      entry->SetCurrentSlot(0);
  // Selected twice with no frame between, which leaves two dialogs open for the same idea and
  // slot.
  Entry(page, "divine_mandate")->Select();
  Entry(page, "divine_mandate")->Select();
  std::vector<CConfirmNewIdea*> dialogs;
  for (CUpdateable* updateable : m_pIdler->GetUpdateables())
    if (auto* dialog = dynamic_cast<CConfirmNewIdea*>(updateable))
      dialogs.push_back(dialog);
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(DialogText(*dialogs[0], "Title"), Localised("IDEATITLE"));
  EXPECT_EQ(DialogText(*dialogs[0], "Description"),
            Filled("IDEADESCCHANGE", {{"OLDIDEA", Std(Idea("bureaucracy")->GetName())},
                                      {"NEWIDEA", Std(Idea("divine_mandate")->GetName())},
                                      {"LOSS", "3"}}));
  // Only the first dialog is answered. The second has to notice by itself during the following
  // frames that the idea is now held.
  dialogs[0]->OnAccept();
  for (int i = 0; i < 4; ++i)
    Frame();
  // Exactly one post and one execute: the second dialog ended without sending an order of its own.
  EXPECT_EQ(gOrders, (std::vector<std::string>{"post changeidea 0 divine_mandate", "execute changeidea 0 divine_mandate"}));
  EXPECT_EQ(Dialog<CConfirmNewIdea>(), nullptr) << "the second ended: the idea is held now";
  EXPECT_EQ(page.GetIdeaButtons()[0]->GetCustomValue(), Idea("divine_mandate")->GetIndex());
  EXPECT_TRUE(page.IsShown());
  EXPECT_FALSE(page.GetIdeaSelection()->IsVisible()) << "the page reopened";

  // An empty slot asks for the idea alone.
  Vardemark().GetIdeas()[1] = CNullIdea::GetNullIdea();
  Entry(page, "liberators")->SetCurrentSlot(1);
  Entry(page, "liberators")->Select();
  CConfirmNewIdea* fresh = Dialog<CConfirmNewIdea>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(DialogText(*fresh, "Description"), Filled("IDEADESCNEW", {{"IDEA", Std(Idea("liberators")->GetName())}}));
  fresh->OnDecline();
  for (int i = 0; i < 3; ++i)
    Frame();
  // The list was not cleared, so the size is still that of the first change; declining posted
  // nothing.
  EXPECT_EQ(gOrders.size(), 2u);
}

TEST_F(PoliciesPage, TheLimitIsMarkedAndAnArrowPostsEveryPositionWithoutMovingThePolicy)
{
  CPoliciesView& page = Opened();
  ASSERT_EQ(page.GetSliderWindows().size(), 3u);
  // Monarchy: centralization at most 3, its mark at 3 in frame 2; the others hidden.
  auto mark = [&](int i) {
    return dynamic_cast<CButtonStandard*>(page.GetSliderWindows()[static_cast<size_t>(i)]->GetGuiObject(CString("restriction_button")));
  };
  ASSERT_NE(mark(0), nullptr);
  EXPECT_TRUE(mark(0)->IsVisible());
  EXPECT_EQ(mark(0)->GetFrame(), 2);
  // The expected place comes from the scrollbar's own conversion of value 3, and the two bounds
  // below make sure that conversion did not put the mark off the bar or left of 0.
  CVector2<float> const at = Slider(page, 0)->GetWindowPositionFromValue(3.0f);
  // On the bar (x 160 to 390 of its window), right of its middle.
  EXPECT_EQ(mark(0)->GetPosition().x, static_cast<int>(at.x));
  EXPECT_GT(mark(0)->GetPosition().x, static_cast<int>(Slider(page, 0)->GetWindowPositionFromValue(0.0f).x));
  EXPECT_LT(mark(0)->GetPosition().x, 390);
  EXPECT_FALSE(mark(1)->IsVisible());
  EXPECT_FALSE(mark(2)->IsVisible());
  EXPECT_EQ(Std(page.GetToolTip(mark(0)).m_Instant), Filled("POLRESTRICTMAX", {{"VALUE", "3"}}));
  // A republic: trade policy at least -2, frame 1.
  Vardemark().SetGovernment(Government("republic"), false);
  // The government was replaced directly in the model, so the page has to be refreshed before the
  // marks move from centralization to trade policy.
  page.Update();
  page.Show();
  EXPECT_FALSE(mark(0)->IsVisible());
  EXPECT_TRUE(mark(1)->IsVisible());
  EXPECT_EQ(mark(1)->GetFrame(), 1);
  EXPECT_EQ(Std(page.GetToolTip(mark(1)).m_Instant), Filled("POLRESTRICTMIN", {{"VALUE", "-2"}}));

  // The increment's tooltip previews one step on, the model stays where it was.
  CPolicy& trade = *Vardemark().GetPolicies()[1];
  ASSERT_EQ(trade.GetPosition(), 0);
  CString const before = trade.GetFullDescription();
  // A separate policy object at position 1 supplies the expected text without touching the
  // country's own.
  CPolicy next(trade.GetPolicyDefinition(), 1);
  CToolTip const up = page.GetToolTip(Slider(page, 1)->GetIncButton());
  EXPECT_NE(Std(up.m_Instant).find(Std(next.GetFullDescription())), std::string::npos) << Std(up.m_Instant);
  EXPECT_EQ(trade.GetPosition(), 0);
  EXPECT_EQ(Std(trade.GetFullDescription()), Std(before));

  // The arrow moved the bar: one order with every position.
  Slider(page, 1)->SetValue(1.0f, true);
  page.ChangePolicy();
  // Only the post is there so far; the position changes when the order is executed in the frames
  // that follow.
  EXPECT_EQ(gOrders, std::vector<std::string>{"post changepolicies 2 1 0"});
  for (int i = 0; i < 3; ++i)
    Frame();
  EXPECT_EQ(trade.GetPosition(), 1);
  // Locked now: every arrow disabled, the lock's date in the delayed texts.
  ASSERT_FALSE(Vardemark().CanChangePolicy());
  std::string const note = Filled("CANT_CHANGE", {{"DATE", Std(Vardemark().GetLastPolicyChange().GetLongQRVString())}});
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(Slider(page, i)->GetIncButton()->GetState(), BUTTON_DISABLED) << i;
    EXPECT_EQ(Slider(page, i)->GetDecButton()->GetState(), BUTTON_DISABLED) << i;
    for (CGuiObject* widget : {static_cast<CGuiObject*>(Slider(page, i)->GetDecButton()),
                               static_cast<CGuiObject*>(Slider(page, i)->GetSliderButton())})
    {
      std::string const delayed = Std(page.GetToolTip(widget).m_Delayed);
      // Compares the end of the text with the note. With 50 characters and a note of 20 the
      // comparison starts at 30; the minimum keeps the start at 0 when the text is shorter than
      // the note, where a plain subtraction would wrap round and substr would throw.
      EXPECT_EQ(delayed.substr(delayed.size() - std::min(delayed.size(), note.size())), note) << i;
    }
  }
  // At +5 the increment stays off once the lock ends; its tooltip shows +5 itself.
  Vardemark().SetLastPolicyChange(CQRVDate(CString("1400.1.1")));
  // The earlier date has ended the lock, so what still disables the increment after the update is
  // the end of the range. The decrement has to be available again.
  trade.SetPosition(5);
  page.Update();
  EXPECT_EQ(Slider(page, 1)->GetIncButton()->GetState(), BUTTON_DISABLED);
  EXPECT_NE(Slider(page, 1)->GetDecButton()->GetState(), BUTTON_DISABLED);
  EXPECT_NE(Std(page.GetToolTip(Slider(page, 1)->GetIncButton()).m_Instant).find(Std(trade.GetFullDescription())),
            std::string::npos);
}

TEST_F(PoliciesPage, GovernmentRowsShowTheirCostAndAConfirmedChangeRetitlesTheButton)
{
  CPoliciesView& page = Opened();
  // Technology 1 opens no republic: theocracy alone, 2 x 0.25 held at 1.
  page.OpenFogChange();
  CStandardlistbox* list = page.GetFogSelection()->GetListbox(CString("domesticpanel_fog_select_list"));
  ASSERT_EQ(list->GetNumberOfItems(), 1);
  // Kept for the confirmation at the end. The entries built in the loop are objects of their own,
  // so this row of the list remains the one to select.
  auto* row = dynamic_cast<CSelectNewFoG*>(*list->GetItems().begin());
  ASSERT_EQ(row->GetGovernment(), Government("theocracy"));

  struct SCase
  {
    char const* from;
    char const* to;
    char const* shown;
    // The dialog's loss can differ from the row's circle. With a base of 2, theocracy to republic
    // gives 2 x 1.3 = 2.6: the circle rounds to 3, the dialog cuts to 2. Monarchy to republic is 2
    // x 1.5 = 3 in both. Null marks a change that is not offered, shown as 0 with a disabled
    // button.
    char const* loss;
  } const cases[] = {{"monarchy", "theocracy", "1", "1"}, {"monarchy", "republic", "3", "3"},
                     {"theocracy", "monarchy", "2", "2"}, {"theocracy", "republic", "3", "2"},
                     {"republic", "theocracy", "0", nullptr}};
  for (SCase const& c : cases)
  {
    // Set before the entry and the dialog are built, as both show the cost of leaving the current
    // government.
    Vardemark().SetGovernment(Government(c.from), false);
    CSelectNewFoG entry(m_pIdler.get(), Government(c.to));
    auto* circle = entry.GetWindow()->GetInstantTextBox(CString("circle_text"));
    EXPECT_EQ(Std(circle->GetString()), c.shown) << c.from << " " << c.to;
    TButton* button = entry.GetWindow()->GetButton(CString("fog_selection_button"));
    EXPECT_EQ(button->GetState() == BUTTON_DISABLED, c.loss == nullptr) << c.from << " " << c.to;
    if (c.loss == nullptr)
    {
      EXPECT_EQ(Std(entry.GetToolTip().m_Instant), Localised("NOT_FROM_THIS_GOV"));
      continue;
    }
    EXPECT_EQ(Std(entry.GetToolTip().m_Instant), Std(Government(c.to)->GetDesc()));
    // Built only to read its text and destroyed unanswered at the end of the pass, so the loop
    // adds nothing to the orders compared below.
    CConfirmNewFoG dialog(m_pIdler.get(), Government(c.to));
    EXPECT_EQ(DialogText(dialog, "Description"),
              Filled("FOGDESCCHANGE", {{"OLDIDEA", Std(Government(c.from)->GetName())},
                                       {"NEWIDEA", Std(Government(c.to)->GetName())},
                                       {"LOSS", c.loss}}));
  }

  // Monarchy again: the theocracy's row confirmed posts the order; the button then reads it.
  Vardemark().SetGovernment(Government("monarchy"), false);
  page.Update();
  row->Select();
  CConfirmNewFoG* dialog = Dialog<CConfirmNewFoG>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(DialogText(*dialog, "Title"), Localised("FOGTITLE"));
  dialog->OnAccept();
  for (int i = 0; i < 4; ++i)
    Frame();
  // The whole list, so this also shows that none of the rows and dialogs built in the loop sent an
  // order.
  EXPECT_EQ(gOrders, (std::vector<std::string>{"post changefog theocracy", "execute changefog theocracy"}));
  auto* fog = dynamic_cast<CButtonStandard*>(dynamic_cast<CFixedWindow*>(page.GetWindow())->GetButton(CString("FOG_button")));
  EXPECT_EQ(Std(fog->GetString()), Std(Government("theocracy")->GetName()));
  EXPECT_EQ(Std(page.GetToolTip(fog).m_Instant), Std(Government("theocracy")->GetFullDescription()));

  // A regent may not change the government.
  Vardemark().GetCurrentMonarch()->SetRegent(true);
  page.Update();
  EXPECT_EQ(fog->GetState(), BUTTON_DISABLED);
  // Put back because the monarch belongs to the country's data and not to this page.
  Vardemark().GetCurrentMonarch()->SetRegent(false);
}
} // namespace
