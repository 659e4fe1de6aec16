// Check boxes, multi-sprite buttons and radio groups on a real window: the box's transitions
// as tables through the input pass, its tooltip against a clock the test steps, the
// multi-sprite grid, and the radio group made from its record: one choice, one change notice
// a click, silent selection, the priority from the parent record, and handlers that kill or
// attach boxes while the group is at work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/sound.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/gui/buttontype.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/multispritebutton.h"
#include "engine/gui/radiogroup.h"
#include "engine/gui/radiogrouptype.h"
#include "engine/gui/textbox.h"
#include "guiwindow.h"
#include "steppedclock.h"
#include "testsprites.h"

namespace
{
using namespace guitest;
using Lines = std::vector<std::string>;

// The sample sprite is 64 x 24.
std::string const kRecords = R"(guitypes = {
  textBoxType = { name = "defaultTextBox" maxWidth = 100 maxHeight = 20 }
  guiButtonType = { name = "tick" quadTextureSprite = "GFX_test_button" position = { x = 100 y = 100 }
                    tooltip = "NOTOOLTIP" tooltipText = "TIP" delayedTooltipText = "MORE" buttonText = "CAPTION" }
  guiButtonType = { name = "plain" quadTextureSprite = "GFX_test_button" position = { x = 100 y = 150 } }
  guiButtonType = { name = "corner" quadTextureSprite = "GFX_test_button" orientation = "LOWER_RIGHT"
                    position = { x = -70 y = -30 } }
  guiButtonType = { name = "nothing_drawn" quadTextureSprite = "GFX_no_such_sprite" }
  guiButtonType = { name = "grid" quadTextureSprite = "GFX_test_tall" position = { x = 10 y = 10 } }
  radioButtonGroupType = {
    name = "choice" parent = "choice_base"
    radioButton = "a" radioButton = "b" radioButton = "c" radioButton = "missing" radioButton = ""
    guiButtonType = { name = "a" quadTextureSprite = "GFX_test_button" position = { x = 10 y = 10 } }
    guiButtonType = { name = "b" quadTextureSprite = "GFX_test_button" position = { x = 10 y = 40 } }
  }
  radioButtonGroupType = {
    name = "choice_base" priority = 12
    guiButtonType = { name = "c" quadTextureSprite = "GFX_test_button" position = { x = 10 y = 70 } }
  }
  radioButtonGroupType = { name = "own_priority" priority = 5 parent = "choice_base" }
}
)";

// A 30-pixel-high button sprite for the grid, 10-high sprites to lay on it, and one taller.
std::string const kGridSprites = R"(spriteTypes = {
  resizeableSpriteType = { name = "GFX_test_tall" textureFile = "gfx/interface/tile_64x32.tga" size = { x = 100 y = 30 } }
  resizeableSpriteType = { name = "GFX_test_small" textureFile = "gfx/interface/tile_64x32.tga" size = { x = 20 y = 10 } }
  resizeableSpriteType = { name = "GFX_test_huge" textureFile = "gfx/interface/tile_64x32.tga" size = { x = 20 y = 40 } }
})";

// Hears the boxes through the glue and the group through its glue, as a screen does.
class CScreen
{
public:
  explicit CScreen(Lines& journal) : m_Journal(journal) {}
  void Down() { m_Journal.push_back("down"); }
  void Up() { m_Journal.push_back("up"); }
  void Selected(TCheckBox*) { m_Journal.push_back("selected"); }
  void Changed()
  {
    m_Journal.push_back("changed");
    if (onChanged)
      onChanged();
  }
  std::function<void()> onChanged;

private:
  Lines& m_Journal;
};

class CheckBoxes : public GuiWindow
{
protected:
  static void SetUpTestSuite()
  {
    GuiWindow::SetUpTestSuite();
    InstallSteppedSystem();
    ReadTestSprites(*sGraphics);
    ReadSprites(*sGraphics, kGridSprites);
  }
  void SetUp() override
  {
    GuiWindow::SetUp();
    gNow = 0.0;
    std::unique_ptr<CReader> reader(ReaderOf(kRecords));
    gui->Read(*reader);
    ASSERT_TRUE(reader->IsOk()) << reader->GetErrors().GetCharPtr();
    gui->InitGUI();
  }
  void Frame(CList<CInputEvent>& events) { DrawAndPass(*graphics, *gui, mouse, events, kWidth, kHeight); }
  void Frame()
  {
    CList<CInputEvent> none;
    Frame(none);
  }
  // A left press (or release) at the point, in one frame.
  void Left(CPoint<int> at, bool down)
  {
    mouse.at = at;
    mouse.left = down;
    CList<CInputEvent> events;
    events.Append(CInputEvent(&mouse, down ? CInputEvent::MOUSE_DOWN : CInputEvent::MOUSE_UP, CInputEvent::MOUSE_LEFT));
    Frame(events);
  }
  void Click(CPoint<int> at)
  {
    Left(at, true);
    Left(at, false);
  }
  CCheckBox* Shown(CCheckBox* box)
  {
    box->Show();
    box->TCheckBox::Attach(&glue);
    return box;
  }

  Lines heard;
  CScreen screen{heard};
  CCheckBoxObserverGlue<CScreen> glue{screen, nullptr, &CScreen::Down, &CScreen::Up, &CScreen::Selected};
  CRadioButtonGroupObserverGlue<CScreen> groupGlue{screen, &CScreen::Changed};
};

CPoint<int> const kTick(110, 105), kAway(300, 220);

TEST_F(CheckBoxes, APressTogglesTheBoxAndARadioBoxIsPutUpOnlyByCode)
{
  CCheckBox* box = Shown(gui->CreateCheckBox(CString("tick")));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetText().GetStdString(), "") << "the record's caption only goes into the sprite";
  box->SetCustomValue(5);
  EXPECT_EQ(box->GetCustomValue(), -1);

  struct
  {
    char const* step;
    std::function<void()> act;
    Lines heard;
    CCheckBox::EState state;
    unsigned short frame;
  } const steps[] = {
      {"press the unticked box", [&] { Left(kTick, true); }, {"down", "selected"}, CCheckBox::STATE_DOWN, 2},
      {"release it", [&] { Left(kTick, false); }, {}, CCheckBox::STATE_DOWN, 2},
      {"press it again", [&] { Left(kTick, true); }, {"up"}, CCheckBox::STATE_OVER, 1},
      {"release, leave", [&] { Left(kTick, false), mouse.at = kAway, Frame(); }, {}, CCheckBox::STATE_UP, 1},
      {"press beside it", [&] { Left(kAway, true); }, {}, CCheckBox::STATE_UP, 1},
      {"radio mode, press", [&] { box->SetRadioMode(true), Left(kTick, true); }, {"down", "selected"},
       CCheckBox::STATE_DOWN, 2},
      {"radio mode, press the ticked box", [&] { Left(kTick, false), Left(kTick, true); }, {}, CCheckBox::STATE_DOWN, 2},
      {"SetUp", [&] { box->SetUp(); }, {"up"}, CCheckBox::STATE_UP, 2},
      {"the next frame shows it", [&] { Left(kAway, false); }, {}, CCheckBox::STATE_UP, 1},
      {"disabled in radio mode, SetUpWithoutNotify", [&] { box->Dissable(), box->SetUpWithoutNotify(); }, {},
       CCheckBox::STATE_DISABLED, 4},
      {"a disabled box ignores a press", [&] { Left(kTick, true); }, {}, CCheckBox::STATE_DISABLED, 4},
      {"disabled out of radio mode", [&] { box->SetRadioMode(false), box->SetUpWithoutNotify(); }, {},
       CCheckBox::STATE_UP, 4},
      {"SetDown", [&] { box->SetDown(); }, {"down"}, CCheckBox::STATE_DOWN, 4},
      {"SetUpWithoutNotify, SetDownWithoutNotify", [&] { box->SetUpWithoutNotify(), box->SetDownWithoutNotify(); },
       {}, CCheckBox::STATE_DOWN, 4},
  };
  for (auto const& s : steps)
  {
    heard.clear();
    s.act();
    EXPECT_EQ(heard, s.heard) << s.step;
    EXPECT_EQ(box->GetState(), s.state) << s.step;
    EXPECT_EQ(box->GetSprite()->GetState(), s.frame) << s.step;
  }
  EXPECT_FALSE(box->WasRadioClicked()) << "ticked out of radio mode";
  box->SetRadioMode(true);
  box->SetDown();
  EXPECT_TRUE(box->WasRadioClicked());
  EXPECT_FALSE(box->WasRadioClicked()) << "read and cleared";
}

TEST_F(CheckBoxes, AnUntickedBoxShowsItsTooltipAndKillingOnlyDeactivatesTheBox)
{
  CCheckBox* box = Shown(gui->CreateCheckBox(CString("tick")));
  CTextBox* tip = box->GetTooltipBox();
  ASSERT_NE(tip, nullptr) << "NOTOOLTIP names no text box record: the default record's box";
  EXPECT_EQ(tip->GetPriority(), 10.0f);
  EXPECT_EQ(tip->GetPosition(), (CVector2<short>(130, 110)));
  EXPECT_EQ(gui->CreateCheckBox(CString("plain"))->GetTooltipBox(), nullptr) << "no tooltip key, no box";

  mouse.at = kTick;
  Frame();  // over: the clock starts
  struct
  {
    double at;
    bool shown;
    char const* text;
  } const hover[] = {{0.4, false, ""}, {0.6, true, "TIP"}, {2.1, true, "MORE"}};
  for (auto const& h : hover)
  {
    gNow = h.at;
    Frame();
    EXPECT_EQ(tip->IsActive(), h.shown) << h.at;
    if (h.shown)
    {
      EXPECT_EQ(tip->GetText().GetStdString(), h.text) << h.at;
    }
  }
  // Ticked, it shows none however long the mouse stays.
  Left(kTick, true);
  gNow = 5.0;
  Frame();
  EXPECT_FALSE(tip->IsActive());

  box->KillObject();
  Frame();
  EXPECT_TRUE(gui->IsValid(tip)) << "the tooltip box stays with the interface object";
  EXPECT_FALSE(gui->IsValid(box));
}

TEST_F(CheckBoxes, PlacementAndABoxWithNothingToDraw)
{
  // LOWER_RIGHT (-70, -30) on the 320 x 240 screen.
  CCheckBox* corner = Shown(gui->CreateCheckBox(CString("corner")));
  EXPECT_EQ(corner->GetPositionAtScreen(), (CVector2<short>(250, 210)));
  EXPECT_EQ(corner->GetSize(), (CVector2<short>(64, 24)));

  logger->lines.clear();
  CCheckBox* inert = Shown(gui->CreateCheckBox(CString("nothing_drawn")));
  CCheckBox* again = Shown(gui->CreateCheckBox(CString("nothing_drawn")));
  EXPECT_EQ(inert->GetSprite(), nullptr);
  EXPECT_EQ(logger->Count("GFX_no_such_sprite"), 1) << "logged once";
  Left(CPoint<int>(5, 5), true);  // where it would stand: nothing is under the mouse
  EXPECT_EQ(inert->GetState(), CCheckBox::STATE_UP);
  EXPECT_EQ(again->GetState(), CCheckBox::STATE_UP);
}

// A box with a caption font is drawn over a text sprite: it stands, and takes the mouse, at its
// record's position, not one sprite height above it.
TEST_F(CheckBoxes, ABoxWithACaptionFontStandsAndTicksWhereItsRecordPutsIt)
{
  if (graphics->GetFont(CString("Sample_BitmapFont")) == nullptr)
  {
    CReader fonts(new CTextLexer(CString("interface/bitmapfonts.gfx")), "UNNAMED_SESSION");
    graphics->Read(fonts);
    ASSERT_TRUE(fonts.IsOk()) << fonts.GetErrors().GetStdString();
    graphics->InitGraphics();
  }
  std::unique_ptr<CReader> reader(ReaderOf(R"(guitypes = {
    guiButtonType = { name = "captioned" quadTextureSprite = "GFX_test_button" position = { x = 100 y = 100 }
                      buttonText = "Keep" buttonFont = "Sample_BitmapFont" }
  })"));
  gui->Read(*reader);
  ASSERT_TRUE(reader->IsOk()) << reader->GetErrors().GetCharPtr();
  gui->InitGUI();
  CCheckBox* box = Shown(gui->CreateCheckBox(CString("captioned")));
  ASSERT_NE(box->GetSprite(), nullptr);
  mouse.at = kAway;
  Frame();
  EXPECT_EQ(box->GetSprite()->GetScreenPosition(), (CVector2<float>(100, 100)));
  EXPECT_EQ(box->GetSize(), (CVector2<short>(64, 24)));
  // Above its place nothing is hit; on its lower half it ticks.
  Click(CPoint<int>(110, 84));
  EXPECT_EQ(box->GetState(), CCheckBox::STATE_UP);
  heard.clear();
  Left(CPoint<int>(110, 118), true);
  EXPECT_EQ(box->GetState(), CCheckBox::STATE_DOWN);
  EXPECT_EQ(heard, (Lines{"down", "selected"}));
}

TEST_F(CheckBoxes, AMultiSpriteButtonFillsItsColumnsAndShowsItsStateOnEverySprite)
{
  auto* type = dynamic_cast<CButtonType*>(gui->GetGuiType(CString("grid")));
  std::unique_ptr<CMultiSpriteButton> button(
      type->InstantiateMultiSpriteButton(*graphics, *gui, nullptr, CVector2<int>(kWidth, kHeight)));
  EXPECT_EQ(button->GetFont(), nullptr) << "no caption";
  ASSERT_EQ(button->GetSize(), (CVector2<short>(100, 30)));

  // Nothing listed: nothing made, and the table gains no entry.
  CPropertyMap none;
  button->SetProperties(none);
  EXPECT_TRUE(button->GetSprites().empty());
  EXPECT_EQ(none.GetSize(), 0);

  logger->lines.clear();
  CPropertyMap properties;
  CProperty list;
  list.SetText(CString("GFX_test_small;GFX_test_small;GFX_test_small;GFX_test_small;GFX_test_small;GFX_test_huge;;nope"));
  properties.Add(CString("sprites"), list);
  button->SetProperties(properties);
  // Rows 30 / 10 = 3; one column of three, then two; the step is (100 - 20) / (8 / 3).
  struct
  {
    float x, y;
  } const offsets[] = {{0, 20}, {0, 10}, {0, 0}, {40, 20}, {40, 10}};
  ASSERT_EQ(button->GetSprites().size(), 5u) << "the taller sprite, the empty and the unknown name are left out";
  for (std::size_t i = 0; i < 5; ++i)
  {
    CVector3<float> const at = button->GetSprites()[i]->GetRelativeMatrix().GetTranslation();
    EXPECT_EQ(at.x, offsets[i].x) << i;
    EXPECT_EQ(at.y, offsets[i].y) << i;
  }
  EXPECT_EQ(logger->Count("taller than the button"), 1);
  EXPECT_EQ(logger->Count("nope"), 1);

  button->SetState(BUTTON_DOWN);
  button->ActivateCurrentState(&mouse);
  for (CGraphicalObject* sprite : button->GetSprites())
    EXPECT_EQ(sprite->GetState(), 2);
  button->Disable();
  button->ActivateCurrentState(&mouse);
  EXPECT_EQ(button->GetSprites().back()->GetState(), 4);
}

TEST_F(CheckBoxes, ARadioGroupHoldsOneChoiceAndTellsEachChangeOnce)
{
  logger->lines.clear();
  CRadioButtonGroup* group = gui->CreateRadioButtonGroup(CString("choice"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetBoxCount(), 3) << "c from the parent record; missing is left out";
  EXPECT_EQ(logger->Count("no button record \"missing\""), 1);
  EXPECT_EQ(group->GetPriority(), 12.0f) << "priority 0 takes the parent's";
  EXPECT_EQ(dynamic_cast<CRadioButtonGroupType*>(gui->GetGuiType(CString("own_priority")))->GetPriority(), 5);
  EXPECT_EQ(group->GetSelected(), nullptr);
  group->Attach(&groupGlue);
  CCheckBox* boxes[3];
  char const* const names[] = {"a", "B", "c"};  // names ignore case
  for (int i = 0; i < 3; ++i)
  {
    boxes[i] = dynamic_cast<CCheckBox*>(group->GetCheckBox(CString(names[i])));
    ASSERT_NE(boxes[i], nullptr) << names[i];
    EXPECT_TRUE(boxes[i]->IsRadioMode());
    Shown(boxes[i]);
  }
  CPoint<int> const at[] = {{20, 20}, {20, 50}, {20, 80}};

  struct
  {
    char const* step;
    std::function<void()> act;
    Lines heard;
    bool down[3];
  } const steps[] = {
      // The box's own down; the group puts the others up silently, the box down with its
      // notice, and tells its change once; then the box's selected reaches the screen.
      {"click the third", [&] { Click(at[2]); }, {"down", "down", "changed", "selected"}, {false, false, true}},
      {"click it again", [&] { Click(at[2]); }, {}, {false, false, true}},
      {"click the first", [&] { Click(at[0]); }, {"down", "down", "changed", "selected"}, {true, false, false}},
      {"SetSelected B", [&] { group->SetSelected(CString("B")); }, {}, {false, true, false}},
      {"SetSelected of no box", [&] { group->SetSelected(CString("zzz")); }, {}, {false, false, false}},
  };
  for (auto const& s : steps)
  {
    heard.clear();
    s.act();
    EXPECT_EQ(heard, s.heard) << s.step;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(boxes[i]->IsDown(), s.down[i]) << s.step << " box " << i;
  }
  EXPECT_EQ(group->GetSelected(), boxes[1]) << "a name of no box leaves the selection";
  group->Detach(&groupGlue);
}

TEST_F(CheckBoxes, AnEmptyGroupAndHandlersThatKillOrAttachBoxesMeanwhile)
{
  CRadioButtonGroup empty(nullptr, *graphics, *gui);
  EXPECT_EQ(empty.GetSelected(), nullptr);
  EXPECT_EQ(empty.GetCheckBox(CString("any")), nullptr);
  empty.OnClick();
  empty.Attach(nullptr, CString("none"));
  EXPECT_EQ(empty.GetBoxCount(), 0);

  // A group made in code over boxes made by name; its handler kills two of them and attaches
  // a new one at the first change.
  CRadioButtonGroup* group = new CRadioButtonGroup(nullptr, *graphics, *gui);
  gui->AddGuiObject(group);
  CCheckBox* a = Shown(gui->CreateCheckBox(CString("tick")));
  CCheckBox* b = Shown(gui->CreateCheckBox(CString("plain")));
  CCheckBox* c = Shown(gui->CreateCheckBox(CString("corner")));
  group->Attach(a, CString("a"));
  group->Attach(b, CString("b"));
  group->Attach(c, CString("c"));
  group->Attach(&groupGlue);
  CCheckBox* late = nullptr;
  bool once = true;
  screen.onChanged = [&] {
    if (!once)
      return;
    once = false;
    a->KillObject();
    c->KillObject();
    late = Shown(gui->CreateCheckBox(CString("grid")));
    group->Attach(late, CString("late"));
    group->SetSelected(CString("late"));
  };
  Click(kTick);  // ticks a: the handler runs inside the pass
  EXPECT_FALSE(gui->IsValid(a)) << "deleted by the next pass";
  EXPECT_FALSE(gui->IsValid(c));
  EXPECT_EQ(group->GetBoxCount(), 2);
  EXPECT_EQ(group->GetSelected(), late);
  EXPECT_TRUE(late->IsDown());
  EXPECT_EQ(group->GetCheckBox(CString("a")), nullptr);

  // The survivors still work together, past the deleted boxes.
  heard.clear();
  Click(CPoint<int>(110, 155));  // b
  EXPECT_TRUE(b->IsDown());
  EXPECT_FALSE(late->IsDown());
  EXPECT_EQ(heard, (Lines{"down", "selected", "down", "changed"})) << "the screen's glue came before the group";
  group->Detach(&groupGlue);

  // A group that goes before its boxes leaves them without it.
  group->KillObject();
  Frame();
  heard.clear();
  Click(CPoint<int>(20, 20));  // late, at the grid record's place
  EXPECT_TRUE(late->IsDown());
  EXPECT_TRUE(b->IsDown()) << "no group puts it up any more";
}
} // namespace
