// Instant text boxes and edit boxes on a window: their records, the pointer over an instant
// box, what a focused edit box takes and leaves, its blink, its cursor over its text, copy
// and paste through its keys, and the missing font told once.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/system.h"
#include "engine/gui/editbox.h"
#include "engine/gui/editboxtype.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/instanttextboxtype.h"
#include "guiwindow.h"

namespace
{
using namespace guitest;

// A clock whose time the test sets; starting it again begins at 0.
class CTestClock : public CClock
{
public:
  // The clock keeps only the pointer, so a test moves the time by writing its own variable between
  // two calls.
  explicit CTestClock(double* time) : m_pTime(time) {}
  // Starting writes through to the test's variable as well, so a restart made by the box can be
  // seen there as a jump to 0.
  void Start() override
  {
    *m_pTime = 0.0;
    ++*m_pStarts;
  }
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  double GetTime() override { return *m_pTime; }
  bool IsRunning() override { return true; }
  // Points at the clock's own counter unless a test puts the address of another one here. Taking
  // the address ahead of the counter's initialisation is allowed, as nothing is read through it
  // until Start runs.
  int* m_pStarts = &m_nOwnStarts;

private:
  double* m_pTime;
  int m_nOwnStarts = 0;
};

// Counts what the box tells through the glue a screen would attach.
class CScreen
{
public:
  void OnEnter() { ++enters; }
  void OnChange() { ++changes; }
  int enters = 0, changes = 0;
};

// Fixture with one record of each kind the tests need. The fonts and the cursor sprite go into the
// graphics owner, the box records into the gui of the current test.
class TextWidgets : public GuiWindow
{
protected:
  void SetUp() override
  {
    GuiWindow::SetUp();
    // The cursor sprite doubles as the mark that the fonts were read too: a graphics owner that
    // already has it skips the whole block.
    if (graphics->GetSpriteType("cursor") == nullptr)
    {
      CReader fonts(new CTextLexer(CString("interface/bitmapfonts.gfx")), "UNNAMED_SESSION");
      graphics->Read(fonts);
      // A fatal failure in SetUp keeps the test body from running, so the tests may rely on the
      // fonts and records being there.
      ASSERT_TRUE(fonts.IsOk()) << fonts.GetErrors().GetStdString();
      std::unique_ptr<CReader> reader(ReaderOf(
          "spriteTypes = { spriteType = { name = \"cursor\" textureFile = \"gfx/interface/cursor.tga\" } }\n"));
      graphics->Read(*reader);
      graphics->InitGraphics();
    }
    std::unique_ptr<CReader> reader(ReaderOf(
        "guitypes = {\n"
        "  instantTextBoxType = { name = \"value\" font = \"Sample_BitmapFont\" position = { x = 20 y = 30 } maxWidth = 80"
        "    maxHeight = 0 format = right }\n"
        "  instantTextBoxType = { name = \"glass\" font = \"Sample_BitmapFont\" position = { x = 20 y = 30 } maxWidth = 80"
        "    maxHeight = 20 allwaystransparent = yes textureFile = \"ignored.tga\" format = sideways }\n"
        "  editBoxType = { name = \"field\" font = \"Sample_BitmapFont\" position = { x = 10 y = 40 } size = { x = 200 y = 20 }"
        "    borderSize = { x = 4 y = 2 } }\n"
        "  editBoxType = { name = \"up_field\" font = \"Sample_BitmapFont\" position = { x = -100 y = 10 } size = { x = 200 y = 20 }"
        "    borderSize = { x = 4 y = 2 } orientation = \"CENTER_UP\" }\n"
        "  editBoxType = { name = \"fontless\" font = \"nosuchfont\" size = { x = 100 y = 20 } }\n"
        "}\n"));
    gui->Read(*reader);
    // The reader has to stay without errors although "glass" has a format word that is unknown:
    // such a word is passed over, not reported as a broken record.
    ASSERT_TRUE(reader->IsOk()) << reader->GetErrors().GetStdString();
    gui->InitGUI();
  }
  // Makes a new box at each call, so two calls with one name give two boxes from the same record.
  // The name has to be that of an edit box record, since the cast gives null for another kind.
  CEditBox* Field(char const* name)
  {
    auto* type = dynamic_cast<CEditBoxType*>(gui->GetGuiType(name));
    CEditBox* box = type->Instantiate(*graphics, *gui, nullptr, CVector2<int>(kWidth, kHeight));
    gui->AddGuiObject(box);
    box->Show();
    return box;
  }
  CInstantTextBox* Instant(char const* name)
  {
    auto* type = dynamic_cast<CInstantTextBoxType*>(gui->GetGuiType(name));
    // The window's size is handed in as the parent's, which is what an orientation such as
    // CENTER_UP is measured against.
    CInstantTextBox* box = type->Instantiate(*gui, nullptr, CVector2<int>(kWidth, kHeight));
    gui->AddGuiObject(box);
    box->Show();
    return box;
  }
  // One pass over the events; what stays untaken.
  std::vector<CKeyEvent> Offer(std::vector<CKeyEvent> const& keys)
  {
    CList<CInputEvent> events;
    for (CKeyEvent const& key : keys)
      events.Append(CInputEvent(key));
    // The pass works on this list directly and takes out what an object accepts. What is left
    // keeps its order, so callers can compare it with a plain sequence.
    Pass(events);
    std::vector<CKeyEvent> left;
    for (CInputEvent const& event : events)
      left.push_back(event.GetKeyEvent());
    return left;
  }
  // The message kind decides what a number means: Char(35) is the character '#', while Key(35) is
  // the End key. Mixing up the two helpers gives a different input, not an error.
  static CKeyEvent Char(int c) { return CKeyEvent(c, CKeyEvent::CHAR_MESSAGE); }
  static CKeyEvent Key(int vk) { return CKeyEvent(vk, CKeyEvent::KEY_DOWN_MESSAGE); }
};

TEST_F(TextWidgets, AnInstantBoxsExtentsHitAndRightEdge)
{
  CInstantTextBox* value = Instant("value");
  CInstantTextObject* object = value->GetObject();
  EXPECT_EQ(object->GetMaxHeight(), 200) << "0 stands for 200";
  EXPECT_EQ(object->GetMaxWidth(), 80);
  // The record's x is the left edge of the area: 20 + maxWidth 80 = 100.
  EXPECT_EQ(value->GetPositionAtScreen(), (CVector2<short>(100, 30))) << "right-aligned: its right edge";
  value->ChangeString("12");
  EXPECT_EQ(object->GetText(), CString("12"));
  CMatrix4<float> const none(0.0f);
  CVector3<float> hit;
  struct
  {
    float x, y;
    // The area runs from x 20 to 100 and from y 30 to 230, and the points probe its borders. x 20,
    // y 30 and x 100 themselves miss, while x 21 and y 229 hit. A hit is reported as 1, a miss as
    // 0.
    float expected;
  } const points[] = {{20, 50, 0}, {21, 50, 1}, {50, 30, 0}, {99, 229, 1}, {100, 50, 0}};
  for (auto const& p : points)
    EXPECT_EQ(object->IntersectDistance(CVector2<float>(p.x, p.y), none, CVector3<float>(), hit, false), p.expected)
        << p.x << "," << p.y;

  CInstantTextBox* glass = Instant("glass");
  EXPECT_EQ(glass->GetPositionAtScreen(), (CVector2<short>(20, 30))) << "an unknown format word keeps left";
  // The point (50, 40) lies well within x 20 to 100 and y 30 to 50, so only the transparent flag
  // can account for the miss.
  EXPECT_EQ(glass->GetObject()->IntersectDistance(CVector2<float>(50, 40), none, CVector3<float>(), hit, false), 0.0f)
      << "always transparent";

  // Drawn with the font every frame while shown.
  graphics->Render2dObjectsToScreen(true);
  EXPECT_GE(object->GetRenderCount(), 1);
  value->Hide();
  // Taken after hiding, so the next frame is compared with a count that no longer has a reason to
  // grow.
  int const drawn = object->GetRenderCount();
  graphics->Render2dObjectsToScreen(true);
  EXPECT_EQ(object->GetRenderCount(), drawn);
}

TEST_F(TextWidgets, AFocusedEditBoxTakesItsKeysAndLeavesTheOthers)
{
  CProbe* behind = Probe("behind");
  // Gives Tab a place to go: the probe is the other object here that can hold the focus.
  behind->focusable = true;
  CEditBox* field = Field("field");
  CScreen screen;
  CTextBufferObserverGlue<CScreen> glue(screen, nullptr, &CScreen::OnChange, &CScreen::OnEnter);
  field->Attach(&glue);
  field->SetException('#');

  // Not focused: everything passes.
  EXPECT_EQ(Offer({Char('a')}).size(), 1u);
  gui->SetFocus(field);
  // Empties the journal of what the unfocused 'a' may have written, so that the search below
  // covers the next pass alone.
  TakeJournal();
  std::vector<CKeyEvent> const left =
      Offer({CKeyEvent(), Char('h'), Char('i'), Key(38), Key(40), Char('#'), Char(27), Char(3), Char(13)});
  // Nine events go in and five come back. The field takes the empty event, 'h', 'i' and Return.
  std::vector<CKeyEvent> const expected = {Key(38), Key(40), Char('#'), Char(27), Char(3)};
  EXPECT_EQ(left, expected) << "Up, Down, the exception, Escape and control characters go behind";
  EXPECT_EQ(field->GetString(), CString("hi"));
  EXPECT_EQ(screen.enters, 1);
  // One change each for 'h' and 'i'. Return is told as an enter only and adds nothing to the text.
  EXPECT_EQ(screen.changes, 2);
  for (std::string const& line : TakeJournal())
    EXPECT_EQ(line.find("key 0"), std::string::npos) << "the empty event stops at the field: " << line;

  // Left, Delete and Home edit; Tab moves the focus on.
  Offer({Key(37), Key(46), Key(36), Char('>')});
  // From "hi" with the cursor at 2: Left goes to 1, Delete removes the 'i', Home goes to 0 and '>'
  // is written before the 'h'.
  EXPECT_EQ(field->GetString(), CString(">h"));
  EXPECT_TRUE(Offer({Char(9)}).empty());
  EXPECT_EQ(gui->GetFocus(), behind);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(field->GetCursorSprite()->IsActive());
  // The glue and the screen are locals that end with this function, while the field lives on until
  // the fixture is taken down. It must not keep a pointer to them.
  field->Detach(&glue);
}

TEST_F(TextWidgets, TheCursorBlinksAndHidesRightAfterTyping)
{
  CEditBox* field = Field("field");
  double time = 0.0;
  field->SetBlinkClock(new CTestClock(&time));
  gui->SetFocus(field);
  CGraphicalObject* cursor = field->GetCursorSprite();
  ASSERT_NE(cursor, nullptr);
  EXPECT_TRUE(cursor->IsActive()) << "shown with the focus";
  struct
  {
    double time;
    bool type;
    // The cursor is shown at 0.1 to 0.3 and hidden at 0.7. At 1.2 the restart does not show it
    // within the same frame; the next frame, at 0.1, does. Typing at 0.2 hides it, and it stays
    // hidden at 0.3 and 0.7 until the time is back at 0.2.
    bool shown;
  } const frames[] = {
      {0.3, false, true}, {0.7, false, false}, {1.2, false, false},  // 1 s and beyond: the clock starts again
      {0.1, false, true}, {0.2, true, false}, {0.3, false, false},   // typed: hidden until the next visible half
      {0.7, false, false}, {0.2, false, true},
  };
  for (auto const& f : frames)
  {
    // Set before the box runs, because it reads the clock then. This also overwrites the 0 that a
    // restart left in the variable.
    time = f.time;
    if (f.type)
      Offer({Char('x')});
    else
      field->Update(&mouse);
    EXPECT_EQ(cursor->IsActive(), f.shown) << "at " << f.time << (f.type ? " typed" : "");
  }
}

TEST_F(TextWidgets, TheCursorStandsAfterTheTextInEveryOrientation)
{
  // "up_field" has to stay last: the check after the loop takes the focused box to be that one.
  for (char const* name : {"field", "up_field"})
  {
    CEditBox* field = Field(name);
    gui->SetFocus(field);
    Offer({Char('a'), Char('b')});
    field->Update(&mouse);
    graphics->Render2dObjectsToScreen(true);  // the sprite lays its row out, and keeps its top where placed
    CPoint<int> const text = field->GetTextSprite()->GetRelativeScreenPostion();
    CPoint<int> const cursor = field->GetCursorSprite()->GetRelativeScreenPostion();
    // The text's own left edge plus the width of "ab" gives the cursor's x. With a single row both
    // share the same top.
    EXPECT_EQ(cursor.x, text.x + field->GetCursorPositionInPixels().x) << name;
    EXPECT_EQ(cursor.y, text.y) << name;
  }
  CEditBox* up = dynamic_cast<CEditBox*>(gui->GetFocus());
  ASSERT_NE(up, nullptr);
  // Half the window's width, the record's offset of -100 and the 4 pixels of horizontal border.
  EXPECT_EQ(up->GetTextSprite()->GetRelativeScreenPostion().x, kWidth / 2 - 100 + 4) << "centred on the parent";
}

TEST_F(TextWidgets, CopyAndPasteThroughTheKeysAndTheDesktop)
{
  CEditBox* field = Field("field");
  gui->SetFocus(field);
  Offer({Char('w'), Char(0xF6), Char('r'), Char('l'), Char('d')});
  SDL_SetModState(KMOD_LSHIFT);
  // The cursor stands after the five characters, so three steps left with Shift held select "rld".
  Offer({Key(37), Key(37), Key(37)});
  SDL_SetModState(KMOD_LCTRL);
  Offer({Key(45)});
  // The modifier state belongs to SDL and not to the box, so it is put back before other keys, or
  // another test, could see it.
  SDL_SetModState(KMOD_NONE);
  EXPECT_EQ(field->GetSelection(), CString("rld"));
  // SDL hands out a copy that the caller has to release with SDL_free.
  char* desktop = SDL_GetClipboardText();
  EXPECT_STREQ(desktop, "rld");
  SDL_free(desktop);
  // The desktop holds UTF-8 and the box one byte per character: the pair C3 A9 arrives as the
  // single byte E9.
  SDL_SetClipboardText("\xC3\xA9t\xC3\xA9");
  Offer({Key(35)});  // End: back to the recorded end of the row
  SDL_SetModState(KMOD_LSHIFT);
  Offer({Key(45)});
  SDL_SetModState(KMOD_NONE);
  // End without Shift dropped the selection, so the paste is added after "rld" and does not
  // replace it.
  EXPECT_EQ(field->GetString(), CString("w\xF6rld\xE9t\xE9"));
}

TEST_F(TextWidgets, AMissingFontIsToldOnceAndTheBoxStillWorks)
{
  CEditBox* first = Field("fontless");
  CEditBox* second = Field("fontless");
  // Two boxes were made from the record, yet the font is reported a single time.
  EXPECT_EQ(logger->Count("nosuchfont"), 1);
  gui->SetFocus(second);
  Offer({Char('o'), Char('k')});
  second->Update(&mouse);
  EXPECT_EQ(second->GetString(), CString("ok"));
  // Both boxes come from one record but keep separate texts.
  EXPECT_EQ(first->GetString(), CString(""));
}
} // namespace
