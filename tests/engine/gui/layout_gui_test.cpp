// Layout files read into the interface object's registry: the type factory and its errors,
// later records replacing earlier ones, the order of completion, the parent walk, positions and
// layouts, text boxes made by name, and the small records (fixed-metric format, orientation).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/gui/clipboard.h"
#include "engine/gui/format.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/layouttype.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/radioscrollbargroup.h"
#include "engine/gui/scrollbartype.h"
#include "engine/gui/textbox.h"
#include "engine/gui/textboxtype.h"
#include "engine/gui/windowtype.h"
#include "engine/graphics/textsprite.h"
#include "guiwindow.h"

namespace
{
using namespace guitest;

// A record that names a parent and notes when it is completed.
class CChainType : public CGuiType
{
public:
  // The list is borrowed and has to outlive every call of InitPostRead on this record.
  explicit CChainType(std::vector<std::string>* completed) : m_pCompleted(completed) {}
  // Only the parent key is taken here. The name, which the registry needs, is still read by the
  // base.
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_parent)
      reader.Read(m_Parent);
    else
      CGuiType::ReadMember(reader, token);
  }
  // The base's completion is not called, so the record takes nothing from its parent and only
  // leaves its name. Declaring this override hides the base's overloads of the same name; the
  // using line brings them back.
  void InitPostRead(Registry*) override { m_pCompleted->push_back(GetName().GetStdString()); }
  using CGuiType::InitPostRead;
  // Empty for a record without a parent key, which ends the walk up the chain.
  CString GetParent() override { return m_Parent; }

private:
  std::vector<std::string>* m_pCompleted;
  CString m_Parent;
};

// An interface object whose factory knows one keyword more, in front of the base's, as the
// game's own does.
class CChainGui : public CGui
{
public:
  using CGui::CGui;
  // The keyword is caught before the base sees it, so a windowType becomes a chain record here,
  // while others such as positionType still get their usual type.
  CPersistent* Create(CReader& reader, int token) override
  {
    if (token == KW_windowType)
      return new CChainType(&completed);
    return CGui::Create(reader, token);
  }
  // Every chain record writes into this one list. As a member of the derived class it is destroyed
  // before the base, so a record must not touch it from a destructor.
  std::vector<std::string> completed;
};

class Layouts : public GuiWindow
{
protected:
  // The errors are kept past the reader's life, but each read replaces those of the one before, so
  // a check covers the last read alone.
  void Read(CGui& target, std::string const& text)
  {
    std::unique_ptr<CReader> reader(ReaderOf(text));
    target.Read(*reader);
    errors = reader->GetErrorList();
  }
  // The fixtures are found through the source directory set at build time, so the path does not
  // depend on what the test writes elsewhere.
  void ReadFile(CGui& target, char const* name)
  {
    CReader reader(new CTextLexer(CString((std::string(TEST_SOURCE_DIR) + "/fixtures/" + name).c_str())), "UNNAMED_SESSION");
    target.Read(reader);
    errors = reader.GetErrorList();
  }
  CList<CReaderErrorEntry> errors;
};

TEST_F(Layouts, AnUnknownTypeKeywordBetweenTwoKnownOnesIsOneUnexpectedError)
{
  ReadFile(*gui, "unexpected.gui");
  EXPECT_NE(dynamic_cast<CPositionType*>(gui->GetGuiType("before")), nullptr);
  EXPECT_NE(dynamic_cast<CPositionType*>(gui->GetGuiType("after")), nullptr);
  // One error for the whole unknown record: the reader has to step over its body and carry on with
  // the next keyword, or the record after it would be lost or add errors of its own.
  ASSERT_EQ(errors.GetSize(), 1);
  EXPECT_EQ(errors.GetHeadData().GetKind().GetStdString(), "Unexpected");
  EXPECT_EQ(errors.GetHeadData().GetToken().GetStdString(), "noSuchType");
  // The number counts lines in the fixture, so adding or removing a line above the unknown keyword
  // there changes it.
  EXPECT_EQ(errors.GetHeadData().GetLine(), 6);
}

TEST_F(Layouts, TheLaterRecordOfANameWinsAndNamesIgnoreLetterCase)
{
  ReadFile(*gui, "first.gui");
  ReadFile(*gui, "second.gui");
  EXPECT_TRUE(errors.IsEmpty()) << "keys beside guitypes are passed over";
  auto* shared = dynamic_cast<CPositionType*>(gui->GetGuiType("SHARED_POINT"));
  ASSERT_NE(shared, nullptr);
  // Replacing works across reads as well as within one block: the second file goes into the same
  // registry and takes the name over.
  EXPECT_EQ(shared->GetPosition(), CPoint<int>(2, 20)) << "the later file's record";
  EXPECT_EQ(gui->GetGuiType("shared_point"), shared);
  EXPECT_NE(gui->GetGuiType("only_first"), nullptr);

  // Two of one name in one block: the later, with a log line.
  Read(*gui, "guitypes = { positionType = { name = \"twice\" position = { x = 1 y = 1 } }\n"
             "             positionType = { name = \"TWICE\" position = { x = 9 y = 9 } } }\n");
  EXPECT_EQ(dynamic_cast<CPositionType*>(gui->GetGuiType("twice"))->GetPosition(), CPoint<int>(9, 9));
  // The line quotes the later spelling, which shows that the clash was found although the two
  // names differ in letter case.
  EXPECT_EQ(logger->Count("Two layout records \"TWICE\""), 1);
  // A record without a name cannot be found: it is dropped with a line.
  Read(*gui, "guitypes = { positionType = { position = { x = 1 y = 1 } } }\n");
  EXPECT_EQ(logger->Count("without a name"), 1);
}

TEST_F(Layouts, RecordsAreCompletedInOrderOfNameAndParentsAreWalkedOnce)
{
  // A separate interface object is needed because the fixture's own uses the plain factory, which
  // would make real window records.
  CChainGui chain(*graphics, guiSettings);
  // The records are written out of order on purpose, so that completion in file order would not
  // pass. They also hold a parent that does not exist and two records that name each other.
  Read(chain, "guitypes = {\n"
              "  windowType = { name = \"delta\" parent = \"Charlie\" }\n"
              "  windowType = { name = \"charlie\" parent = \"bravo\" }\n"
              "  windowType = { name = \"Bravo\" }\n"
              "  windowType = { name = \"alpha\" parent = \"nobody\" }\n"
              "  windowType = { name = \"loop1\" parent = \"loop2\" }\n"
              "  windowType = { name = \"loop2\" parent = \"loop1\" }\n"
              "  positionType = { name = \"Echo\" }\n"
              "}\n");
  EXPECT_TRUE(errors.IsEmpty());
  chain.InitGUI();
  // Sorting ignores letter case: by character code, "Bravo" would come before "alpha". The orphan
  // and the circle are completed like the others. "Echo" is missing because the base factory made
  // it and it notes nothing.
  EXPECT_EQ(chain.completed, (std::vector<std::string>{"alpha", "Bravo", "charlie", "delta", "loop1", "loop2"}));

  // The walk looks parents up in the registry it is given, so this one holds just the six chain
  // records.
  CGuiType::Registry registry;
  for (char const* name : {"delta", "charlie", "Bravo", "alpha", "loop1", "loop2"})
    registry.Add(name, chain.GetGuiType(name));
  struct
  {
    char const* record;
    // The nearest parent comes first and the record itself is left out. From loop1 the walk takes
    // loop2, whose parent is loop1 again, and stops there with a single name.
    std::vector<std::string> chain;
    char const* logged;
  } const cases[] = {
      {"delta", {"charlie", "Bravo"}, nullptr},
      {"bravo", {}, nullptr},
      {"alpha", {}, "no parent record \"nobody\""},
      {"loop1", {"loop2"}, "lead back in a circle"},
  };
  for (auto const& c : cases)
  {
    // Completing the records may already have logged the same words, so only the growth during
    // this one walk is compared.
    int const before = c.logged != nullptr ? logger->Count(c.logged) : 0;
    std::vector<std::string> names;
    for (CGuiType* type : chain.GetGuiType(c.record)->GetParentChain(registry))
      names.push_back(type->GetName().GetStdString());
    EXPECT_EQ(names, c.chain) << c.record;
    if (c.logged != nullptr)
    {
      EXPECT_EQ(logger->Count(c.logged), before + 1) << c.record;
    }
  }
}

TEST_F(Layouts, PositionsAndLayoutsAreFoundByName)
{
  Read(*gui, "guitypes = {\n"
             "  positionType = { name = \"bare\" }\n"
             "  layout = { name = \"rows\"\n"
             "    positionType = { name = \"first_row\" position = { x = 10 y = 40 } }\n"
             "    positionType = { name = \"second_row\" position = { x = 10 y = 64 } }\n"
             "  }\n"
             "}\n");
  EXPECT_TRUE(errors.IsEmpty());
  // A record without a position key is valid and stands at the origin.
  EXPECT_EQ(dynamic_cast<CPositionType*>(gui->GetGuiType("bare"))->GetPosition(), CPoint<int>(0, 0));
  auto* rows = dynamic_cast<CLayoutType*>(gui->GetGuiType("ROWS"));
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->GetPositionCount(), 2);
  ASSERT_NE(rows->GetPosition("Second_Row"), nullptr);
  EXPECT_EQ(rows->GetPosition("Second_Row")->GetPosition(), CPoint<int>(10, 64));
  EXPECT_EQ(rows->GetPosition("first_row")->GetPosition(), CPoint<int>(10, 40));
  // An unknown row gives null, so callers have to check before they read a position.
  EXPECT_EQ(rows->GetPosition("third_row"), nullptr);
}

TEST_F(Layouts, ATextBoxOfAMissingRecordSaysSoInTheDefaultBox)
{
  // The counter is shared by all widgets in the program, so the test compares with its value at
  // the start and not with zero.
  int const before = gui_obj_count;
  // Without "defaultTextBox": the built-in plain record.
  CTextBox* plain = gui->CreateTextBox("nothere");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetName().GetStdString(), "defaultTextBox");
  // The two literals join without a space, so the text ends in "existnothere".
  EXPECT_EQ(plain->GetText().GetStdString(), "ERROR: The textbox didn't exist" "nothere");
  EXPECT_EQ(logger->Count("No text box record \"nothere\""), 1);

  Read(*gui, "guitypes = {\n"
             "  textBoxType = { name = \"defaultTextBox\" font = \"fps\" maxWidth = 200 }\n"
             "  textBoxType = { name = \"label\" position = { x = -40 y = 8 } orientation = \"UPPER_RIGHT\" }\n"
             "}\n");
  gui->InitGUI();
  CTextBox* fallback = gui->CreateTextBox("nothere");
  // Once a file supplies a record named "defaultTextBox", it takes the place of the built-in one,
  // and its width of 200 shows in the box.
  EXPECT_EQ(fallback->GetType(), gui->GetGuiType("defaultTextBox"));
  EXPECT_EQ(fallback->GetMaxWidth(), 200);
  EXPECT_EQ(fallback->GetText().GetStdString(), "ERROR: The textbox didn't exist" "nothere");
  CTextBox* label = gui->CreateTextBox("LABEL");
  EXPECT_EQ(label->GetType(), gui->GetGuiType("label"));
  // The negative x counts back from the right edge: 320 - 40 = 280.
  EXPECT_EQ(label->GetPositionAtScreen(), CVector2<short>(kWidth - 40, 8)) << "placed against the screen";
  EXPECT_EQ(gui->GetObjects(), (std::vector<CGuiObject*>{label, fallback, plain})) << "each made in front";
  EXPECT_FALSE(label->IsVisible()) << "made hidden";
  EXPECT_EQ(gui_obj_count, before + 3);
  gui->ClearObjects();
  // Outside an input pass the clear deletes at once, so the count is back without another frame.
  EXPECT_EQ(gui_obj_count, before);
}

TEST_F(Layouts, TheFixedFormatAndTheOrientations)
{
  CFormat format;
  // Every character is 16 wide whatever it is: 3 * 16 = 48.
  EXPECT_EQ(format.GetWidthOf("abc"), 48);
  EXPECT_EQ(format.GetWidthOf(""), 0);
  EXPECT_EQ(format.GetLineHeight(), 16);
  EXPECT_EQ(format.GetName().GetStdString(), "Mock GUI Fixed 16x16 Default Format");

  struct
  {
    char const* word;
    EGuiOrientation orientation;
    // Placed with position (5, 7) against an area of 101 x 51. RIGHT gives 101 + 5 = 106 and LOWER
    // 51 + 7 = 58. The odd sizes show that halves round down: 50 + 5 = 55 and 25 + 7 = 32.
    CVector2<int> placed;
  } const cases[] = {
      {"UPPER_LEFT", UPPER_LEFT, {5, 7}},     {"UPPER_RIGHT", UPPER_RIGHT, {106, 7}},
      {"LOWER_LEFT", LOWER_LEFT, {5, 58}},    {"LOWER_RIGHT", LOWER_RIGHT, {106, 58}},
      {"CENTER", CENTER, {55, 32}},           {"CENTER_UP", CENTER_UP, {55, 7}},
      {"CENTER_DOWN", CENTER_DOWN, {55, 58}}, {"centre", UPPER_LEFT, {5, 7}},
      {"center", UPPER_LEFT, {5, 7}},
  };
  for (auto const& c : cases)
  {
    // Unlike record names, these words must match in letter case: "center" is as unknown as
    // "centre", and both fall back to UPPER_LEFT.
    EXPECT_EQ(GuiOrientationFromName(c.word), c.orientation) << c.word;
    EXPECT_EQ(PlaceByOrientation(c.orientation, {5, 7}, {101, 51}), c.placed) << c.word;
  }
}

TEST_F(Layouts, AWidgetsFocusRequestAndCount)
{
  int const before = gui_obj_count;
  // The probe is never added to the interface object, so the test owns it and deletes it itself.
  auto* probe = new CProbe(*gui, *graphics, "p", journal);
  EXPECT_EQ(gui_obj_count, before + 1);
  EXPECT_FALSE(probe->IsVisible());
  probe->TakeFocus();
  EXPECT_TRUE(probe->CheckWantFocus());
  // Asking spends the request, so a second question gets no.
  EXPECT_FALSE(probe->CheckWantFocus());
  // The earlier request is already spent, so the yes further down can only come from this pair of
  // calls: locking also asks for the focus, and unlocking does not take that back.
  probe->LockFocus();
  probe->UnLockFocus();
  EXPECT_FALSE(probe->HasLock());
  EXPECT_TRUE(probe->CheckWantFocus()) << "the request stays without the lock";
  EXPECT_FALSE(gui->IsValid(probe)) << "made in code, not listed until added";
  delete probe;
  EXPECT_EQ(gui_obj_count, before);
}
} // namespace

TEST_F(Layouts, ATextBoxLaysItsTextOutIntoItsSpriteOnlyWhenTheTextChanges)
{
  Read(*gui, "guitypes = {\n"
             "  textBoxType = { name = \"value\" font = \"fps\" maxWidth = 120 maxHeight = 20 position = { x = 10 y = 20 } }\n"
             "}\n");
  gui->InitGUI();
  CTextBox* box = gui->CreateTextBox("value");
  // The box hands out a general object; the cast reaches the text sprite, whose text shows whether
  // a layout took place.
  auto* sprite = dynamic_cast<CTextSprite*>(box->GetSprite());
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(sprite->IsActive()) << "drawn once shown";
  box->Show();
  EXPECT_TRUE(sprite->IsActive());
  box->ChangeString("1234");
  EXPECT_EQ(sprite->GetText(), CString("1234"));
  // Marked behind the box's back: an unchanged text must not reach the sprite.
  sprite->SetTextData("marker", "fps", "", 120, 20, CVector2<unsigned int>(0, 0), FONT_FORMAT_LEFT, false);
  box->ChangeString("1234");
  EXPECT_EQ(sprite->GetText(), CString("marker")) << "the same text leaves the sprite alone";
  // Setting the same text again is not counted, and neither was making the box, so the single
  // change is the first "1234".
  EXPECT_EQ(box->GetChangeCount(), 1);
  box->Hide();
  EXPECT_FALSE(sprite->IsActive());
  EXPECT_EQ(box->GetPositionAtScreen(), CVector2<short>(10, 20));
}

TEST_F(Layouts, TheClipboardIsTheDesktops)
{
  CClipboard& clipboard = gui->ReturnClipboard();
  // The program's text has one byte per character, here E9 for the accented letter, while the
  // desktop gets the two bytes C3 A9.
  clipboard.SetText("h\xE9llo");
  char* desktop = SDL_GetClipboardText();
  EXPECT_STREQ(desktop, "h\xC3\xA9llo") << "set as UTF-8";
  // SDL allocates the string it returns, and the caller has to free it.
  SDL_free(desktop);
  EXPECT_EQ(gui->GetClipboard(), CString("h\xE9llo"));
  SDL_SetClipboardText("line\r\nw\xC3\xB6rld\t");
  // Pasting converts the other way, C3 B6 to F6, and tidies the text: the carriage return and the
  // tab are gone and the line feed stays.
  EXPECT_EQ(clipboard.GetText(), CString("line\nw\xF6rld")) << "another program's text, pasted";
}

// A scroll bar nested in a window or a slider group may name a top-level record as its
// parent: it takes the parent's keys when the records are completed, without a log line.
TEST_F(Layouts, ANestedRecordInheritsFromATopLevelParent)
{
  // The bars sit at three places: directly in a window, in a window within that window, and in a
  // slider group. None of these nested registries holds "outer_bar" itself, so the lookup has to
  // reach the top level from each.
  Read(*gui, "guitypes = {\n"
             "  scrollbarType = { name = \"outer_bar\" slider = \"thumb\" track = \"track\" maxValue = 40 stepSize = 2\n"
             "                    size = { x = 200 y = 24 } horizontal = 1 }\n"
             "  windowType = { name = \"holder\" size = { x = 300 y = 200 }\n"
             "    windowType = { name = \"inner\" size = { x = 100 y = 100 }\n"
             "      scrollbarType = { name = \"deep_bar\" parent = \"outer_bar\" maxValue = 8 } }\n"
             "    scrollbarType = { name = \"held_bar\" parent = \"outer_bar\" } }\n"
             "  scrollbargroupType = { name = \"pair\" radioScrollbar = \"grouped_bar\"\n"
             "    scrollbarType = { name = \"grouped_bar\" parent = \"outer_bar\" } }\n"
             "}\n");
  ASSERT_TRUE(errors.IsEmpty());
  // Taken before the records are completed, since that is when parents are looked up and a failed
  // lookup would be logged.
  int const before = logger->Count("no parent record");
  gui->InitGUI();
  EXPECT_EQ(logger->Count("no parent record"), before);

  auto* holder = dynamic_cast<CWindowType*>(gui->GetGuiType("holder"));
  ASSERT_NE(holder, nullptr);
  auto* inner = dynamic_cast<CWindowType*>(holder->GetGuiType("inner"));
  ASSERT_NE(inner, nullptr);
  auto* group = dynamic_cast<CRadioScrollbarGroupType*>(gui->GetGuiType("pair"));
  ASSERT_NE(group, nullptr);
  struct
  {
    CScrollbarType* bar;
    // The parent's value is 40. Only deep_bar sets its own, 8, so it must keep that while the
    // other two inherit.
    float maxValue;
  } const cases[] = {
      {dynamic_cast<CScrollbarType*>(holder->GetGuiType("held_bar")), 40.0f},
      {dynamic_cast<CScrollbarType*>(inner->GetGuiType("deep_bar")), 8.0f},
      {dynamic_cast<CScrollbarType*>(group->GetNestedTypes().Get("grouped_bar")), 40.0f},
  };
  for (auto const& c : cases)
  {
    // A failed lookup or cast leaves null in the table, so this has to stop the test before the
    // trace line reads the bar's name.
    ASSERT_NE(c.bar, nullptr);
    SCOPED_TRACE(c.bar->GetName().GetStdString());
    EXPECT_EQ(c.bar->GetSliderName().GetStdString(), "thumb");
    EXPECT_EQ(c.bar->GetTrackName().GetStdString(), "track");
    EXPECT_EQ(c.bar->GetStepSize(), 2.0f);
    EXPECT_EQ(c.bar->GetSize(), CPoint<int>(200, 24));
    EXPECT_EQ(c.bar->GetMaxValue(), c.maxValue) << "its own key stays";
  }
}
