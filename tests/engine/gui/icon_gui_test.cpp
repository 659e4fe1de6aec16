// Icons, 3D buttons and 3D interface objects on a real window, made from their records (a
// sample cube mesh for the 3D ones), and windows that hold every kind of child of theirs:
// the icon's frames, tint and placement, the 2D/3D choice by the last key, the 3D button's
// frame set once a state and its moves, the 3D object's area and the input it passes on,
// and the window's tables and lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphicsset.h"
#include "engine/gui/button3d.h"
#include "engine/gui/button3dtype.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui3dobject.h"
#include "engine/gui/gui3dtype.h"
#include "engine/gui/icon.h"
#include "engine/gui/icontype.h"
#include "engine/gui/multispritebutton.h"
#include "engine/gui/windowtype.h"
#include "guiwindow.h"
#include "testsprites.h"

namespace
{
using namespace guitest;

// The name in this record is the key that the buttonMesh values in kRecords look up, so the two
// strings have to change together.
std::string const kMesh = R"(objectTypes = {
  meshType = { name = "TestCube" xFile = "gfx/models/cube_text.x" effectFile = "gfx\FX\staticmesh.fx"
               textureFile = "gfx/models/mesh_red_color.dds" textureFile = "gfx/models/mesh_normal.dds" }
})";

// The sample sprite is 64 x 24; the screen 320 x 240.
std::string const kRecords = R"(guitypes = {
  iconType = { name = "flag" spriteType = "GFX_test_button" orientation = "LOWER_RIGHT" position = { x = -70 y = -30 }
               frame = 2 }
  iconType = { name = "last_3d" spriteType = "GFX_test_button" position = { x = 1 y = 2 } 3dposition = { 1 2 3 } }
  iconType = { name = "last_2d" buttonMesh = "TestCube" 3DPOSITION = { 1 2 3 } position = { x = 5 y = 6 } }
  iconType = { name = "cube_icon" buttonMesh = "TestCube" 3dposition = { 0 0 0 } }
  iconType = { name = "no_sprite" spriteType = "GFX_no_such_sprite" }
  3dButtonType = { name = "cube_base" buttonMesh = "TestCube" position = { x = 3 y = 4 } tooltipText = "TIP" }
  3dButtonType = { name = "cube" parent = "cube_base" position = { x = -1 y = 9 } 3dposition = { -10 0 0 } }
  3dButtonType = { name = "lonely" buttonMesh = "NoSuchMesh" }
  windowType = {
    name = "kinds" size = { x = 200 y = 150 } position = { x = 10 y = 10 } background = "bar"
    guiButtonType = { name = "bar" quadTextureSprite = "GFX_test_button" }
    iconType = { name = "w_icon" spriteType = "GFX_test_button" position = { x = 5 y = 5 } }
    checkboxType = { name = "w_check" quadTextureSprite = "GFX_test_button" position = { x = 5 y = 40 } }
    multiSpriteButtonType = { name = "w_multi" quadTextureSprite = "GFX_test_button" position = { x = 5 y = 70 } }
    3dButtonType = { name = "w_cube" buttonMesh = "TestCube" 3dposition = { 0 0 0 } }
    threeDguiType = { name = "w_view" orientation = "LOWER_LEFT" position = { x = 100 y = 50 } size = { x = 50 y = 40 } }
    threeDguiType = { name = "w_other" orientation = "UPPER_RIGHT" position = { x = 100 y = 50 } size = { x = 50 y = 40 } }
  }
}
)";

// Records every event a 3D interface object passes on.
class CViewScreen
{
public:
  // The signature, with its unused mouse, has to match the member pointer that the observer glue
  // takes. Only the event's type is kept, so a test can compare the whole list with plain numbers.
  void Input(CInputEvent& event, CMouse*) { events.push_back(event.GetMouseType()); }
  std::vector<int> events;
};

// Each test gets a fresh interface object filled from kRecords, while the graphics owner with its
// sprites and the cube mesh is shared by the whole suite.
class Icons : public GuiWindow
{
protected:
  // Runs once for all tests here. The base must go first, since sGraphics is used straight after
  // it, and InitGraphics comes last, when both the sprites and the mesh record have been read.
  static void SetUpTestSuite()
  {
    GuiWindow::SetUpTestSuite();
    ReadTestSprites(*sGraphics);
    CBlob text;
    // The blob is declared before the reader and so destroyed after it, which keeps the pointer
    // given to the memory file good for as long as the reader lives.
    text.Append(kMesh.data(), static_cast<unsigned long>(kMesh.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&text, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    sGraphics->Read(reader);
    sGraphics->InitGraphics();
  }
  // A failed read is fatal here: the records are then not completed and googletest skips the
  // test's body, so no test runs on half a registry.
  void SetUp() override
  {
    GuiWindow::SetUp();
    std::unique_ptr<CReader> reader(ReaderOf(kRecords));
    gui->Read(*reader);
    ASSERT_TRUE(reader->IsOk()) << reader->GetErrors().GetCharPtr();
    gui->InitGUI();
  }
  void TearDown() override
  {
    // The widgets go before the set that holds their objects.
    gui.reset();
    // The set is a member of this class and would be destroyed before anything the base holds, so
    // leaving the widgets to the base's destructor would turn that order round.
    GuiWindow::TearDown();
  }
  void Frame(CList<CInputEvent>& events) { DrawAndPass(*graphics, *gui, mouse, events, kWidth, kHeight); }
  // A frame without events still draws and runs the input pass, which is enough for a widget to
  // notice that the mouse has come or gone.
  void Frame()
  {
    CList<CInputEvent> none;
    Frame(none);
  }
  // A frame over a display window that also picks 3D objects.
  void Frame3d()
  {
    // Each call builds its own display window, so those of earlier calls go first. The head is
    // fetched anew every time round because deleting it shortens the list.
    while (!graphics->GetDisplayWindows().IsEmpty())
      graphics->DeleteDisplayWindow(graphics->GetDisplayWindows().GetHeadData());
    // The mouse position is handed over before the render, and the input pass runs after it, so
    // the pass works with what this frame drew under the mouse.
    graphics->CheckMouseOver(CVector2<float>(float(mouse.at.x), float(mouse.at.y)));
    // The eye stands at z -10 and the origin lies ten units in front of it, well between the near
    // and far distances of 0.1 and 100. The cast on kWidth matters: 320 / 240 in whole numbers
    // would give an aspect of 1 instead of 1.33.
    CDisplayWindow* window = graphics->CreateDisplayWindow(
        CRect<unsigned short>(0, 0, kWidth, kHeight), CVector3<float>(0, 0, -10), CVector3<float>(0, 0, 0),
        CVector3<float>(0, 1, 0), false, 0.8f, float(kWidth) / kHeight, 0.1f, 100.0f, true);
    window->GetCamera().Activate();
    // The matrices are brought up to date before the render, so that an object is drawn where it
    // was last moved. A set without objects has no first child and the walk is skipped.
    if (CGraphicalObject* first = set.GetRoot().GetChildLink())
      CGraphicalObject::WalkTree_UpdateBranchSiblingsAndChildren(first, set.GetRoot().GetAbsoluteMatrix());
    graphics->Render2dObjectsToScreen(true);
    CList<CInputEvent> none;
    gui->HandelInput(&mouse, nullptr, none);
  }
  // The result is null when the lookup gives null and also when the record found is of another
  // type.
  template <class T>
  T* Record(char const* name)
  {
    return dynamic_cast<T*>(gui->GetGuiType(CString(name)));
  }

  // Being a member, it starts empty for every test, which lets the tests count exactly what their
  // own widgets put in and take out.
  CGraphicsSet set;
};

TEST_F(Icons, AnIconShowsTheFramesItsOwnerPicksAndDropsItsTintUnderTheMouse)
{
  CQRIcon* icon = gui->CreateIcon(CString("flag"), set);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->GetSprite(), nullptr);
  EXPECT_TRUE(icon->Is2d());
  // LOWER_RIGHT (-70, -30) on the 320 x 240 screen; the record's frame as its super state.
  EXPECT_EQ(icon->GetPosition(), (CVector2<short>(250, 210)));
  EXPECT_EQ(icon->GetFrame(), 2);
  struct
  {
    // BUTTON_DOWN gives 2, the same number as the record's frame, so it is tried after BUTTON_UP:
    // the sprite then stands at 1 and the step has to change it.
    EButtonState state;
    unsigned short frame;
  } const states[] = {{BUTTON_OVER, 3}, {BUTTON_UP, 1}, {BUTTON_DOWN, 2}, {BUTTON_DISABLED, 4}};
  for (auto const& s : states)
  {
    icon->SetState(s.state);
    EXPECT_EQ(icon->GetSprite()->GetState(), s.frame) << s.state;
  }
  // Frame 1 is set again so that the check under the mouse can tell an unchanged frame from the 3
  // of the over state.
  icon->SetState(BUTTON_UP);

  // The tint, dropped while the mouse is over the icon; the frame stays what was set.
  CColor const red(1.0f, 0.0f, 0.0f, 1.0f);
  icon->SetModulateColor(red);
  icon->Show();
  // The 64 x 24 sprite at (250, 210) reaches to (314, 234), so this point is on the icon, and (10,
  // 10) further down is off it.
  mouse.at = CPoint<int>(260, 220);
  Frame();
  Frame();
  EXPECT_EQ(icon->GetSprite()->GetModulateColor(), CColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(icon->GetSprite()->GetState(), 1) << "the button state moved to over; the frame did not";
  mouse.at = CPoint<int>(10, 10);
  Frame();
  Frame();
  // The red comes back without being set again, so hovering only replaces the colour on the sprite
  // and the icon remembers its own.
  EXPECT_EQ(icon->GetSprite()->GetModulateColor(), red);

  // A new sprite shows the frame of the current state.
  icon->SetState(BUTTON_OVER);
  icon->ChangeSprite(CString("GFX_no_such_sprite"));
  CGraphicalObject* before = icon->GetSprite();
  EXPECT_NE(before, nullptr) << "an unknown name changes nothing";
  icon->ChangeSprite(CString("GFX_test_button"));
  // No frame runs between setting the over state and this check, so the 3 comes from ChangeSprite
  // applying the icon's state to the new sprite.
  EXPECT_EQ(icon->GetSprite()->GetState(), 3);
  EXPECT_EQ(icon->GetPosition(), (CVector2<short>(250, 210)));

  // StayHidden outlasts a later Show, for the icon as well as for the sprite it draws with.
  icon->StayHidden();
  icon->Show();
  EXPECT_FALSE(icon->IsVisible());
  EXPECT_FALSE(icon->GetSprite()->IsActive());
}

TEST_F(Icons, TheLastPositionKeyDecidesAndUnknownTypesDrawNothing)
{
  // Both records carry both keys and differ in their order: last_3d ends with the 3D position,
  // last_2d with the plain one.
  EXPECT_FALSE(Record<CQRIconType>("last_3d")->Is2d());
  EXPECT_EQ(Record<CQRIconType>("last_3d")->Get3dPosition(), (CVector3<float>(1, 2, 3)));
  EXPECT_TRUE(Record<CQRIconType>("last_2d")->Is2d()) << "the digit keyword in any letter case";

  CQRIcon* cube = gui->CreateIcon(CString("cube_icon"), set);
  ASSERT_NE(cube->GetSprite(), nullptr);
  EXPECT_FALSE(cube->Is2d());
  // The mesh object is registered in the set passed to CreateIcon, which is where its owner will
  // find it.
  EXPECT_EQ(set.Get3dObjects().count(cube->GetSprite()), 1u);
  cube->MoveTo(CVector3<float>(4, 5, 6));
  EXPECT_EQ(cube->GetSprite()->GetRelativeMatrix().GetTranslation(), (CVector3<float>(4, 5, 6)));

  logger->lines.clear();
  CQRIcon* none = gui->CreateIcon(CString("no_sprite"), set);
  gui->CreateIcon(CString("no_sprite"), set);
  EXPECT_EQ(none->GetSprite(), nullptr);
  // Two icons asked for the missing sprite after the log was cleared, so a count of 1 means the
  // miss is reported once and not per icon.
  EXPECT_EQ(logger->Count("GFX_no_such_sprite"), 1);
  // An icon without a sprite is still a widget: showing it, changing its state and running a frame
  // must all cope with the null sprite.
  none->Show();
  none->SetState(BUTTON_DOWN);
  Frame();
  EXPECT_EQ(gui->CreateIcon(CString("absent"), set), nullptr);
}

TEST_F(Icons, A3dButtonSetsItsFrameOnceAStateAndMovesItsObjectOnly)
{
  C3DButtonType* record = Record<C3DButtonType>("cube");
  EXPECT_EQ(record->GetMesh().GetStdString(), "TestCube") << "from the parent";
  // The child's own position is (-1, 9). Its negative x discards the pair as a whole, so y is the
  // parent's 4 and not the child's 9.
  EXPECT_EQ(record->GetPosition(), (CPoint<int>(3, 4))) << "a negative coordinate counts as missing";
  EXPECT_EQ(record->GetTooltipText().GetStdString(), "TIP");
  EXPECT_EQ(record->GetTooltip().GetStdString(), "NOTOOLTIP") << "at the end of the chain";
  EXPECT_EQ(record->GetDelayedTooltipText().GetStdString(), "Please add Text To the delayTooltip");

  C3DButton* button = gui->Create3dButton(CString("cube"), set);
  ASSERT_NE(button->GetObject(), nullptr);
  button->Show();
  // The sample cube's model lies at x 9 to 11: moved by -10 it stands at the origin, in front
  // of the camera, and the screen's centre is on it.
  mouse.at = CPoint<int>(kWidth / 2, kHeight / 2);
  // The mouse rests on the cube for several frames, so a button that set its frame on every pass
  // would count more than the two changes expected below.
  for (int i = 0; i < 5; ++i)
    Frame3d();

  EXPECT_EQ(button->GetState(), BUTTON_OVER);
  EXPECT_EQ(button->GetFrameChanges(), 2) << "once made, once on entering over";
  mouse.at = CPoint<int>(5, 5);
  Frame3d();
  EXPECT_EQ(button->GetState(), BUTTON_UP);
  EXPECT_EQ(button->GetFrameChanges(), 3);

  button->MoveTo(CVector2<short>(10, 20));
  // The two screen numbers become the object's x and y, with z at 0. The button's own position
  // stays the one from its record, so it does not tell where the object is.
  EXPECT_EQ(button->GetObject()->GetRelativeMatrix().GetTranslation(), (CVector3<float>(10, 20, 0)));
  EXPECT_EQ(button->GetPosition(), (CVector2<short>(3, 4)));
  button->SetPriority(5.0f);
  EXPECT_EQ(button->GetPriority(), 0.0f) << "a 3D button keeps its priority";

  logger->lines.clear();
  C3DButton* lonely = gui->Create3dButton(CString("lonely"), set);
  // A missing mesh still gives a button, only without an object, and one log line. A missing
  // record gives no button at all.
  EXPECT_EQ(lonely->GetObject(), nullptr);
  EXPECT_EQ(logger->Count("NoSuchMesh"), 1);
  EXPECT_EQ(gui->Create3dButton(CString("absent"), set), nullptr);
}

TEST_F(Icons, AWindowHoldsEveryKindOfChildAnd3dObjectsPassTheirInputOn)
{
  CFixedWindow* window = gui->CreateFixedWindow(CString("kinds"), set);
  ASSERT_NE(window, nullptr);
  CQRIcon* icon = window->GetIcon(CString("w_icon"));
  CCheckBox* check = window->GetCheckbox(CString("W_CHECK"));
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(check, nullptr);
  // GetButton returns the common button type, so the casts check that the right kind was made as
  // well as that it was found.
  auto* multi = dynamic_cast<CMultiSpriteButton*>(window->GetButton(CString("w_multi")));
  auto* cube = dynamic_cast<C3DButton*>(window->GetButton(CString("w_cube")));
  EXPECT_NE(multi, nullptr);
  EXPECT_NE(cube, nullptr) << "GetButton finds a 3D button";
  EXPECT_EQ(window->GetGuiObject(CString("w_cube")), cube);
  EXPECT_EQ(window->GetGuiObject(CString("w_icon")), nullptr) << "nor icons";
  EXPECT_EQ(window->GetGuiObject(CString("w_check")), nullptr) << "nor check boxes";
  // The window's record nests seven children and five are listed here, so a loop over GetChildren
  // does not reach everything the window owns.
  EXPECT_EQ(window->GetChildren().size(), 5u) << "the multi-sprite button is in no order of children";
  EXPECT_TRUE(window->HasGUIObject(check));

  // LOWER_LEFT (100, 50) against the 320 x 240 screen; any other orientation at (0, 0).
  C3dGuiObject* view = window->Get3dObject(CString("w_view"));
  ASSERT_NE(view, nullptr);
  // The numbers are 100 + 320 / 2 = 260 and 50 - 240 / 2 = -70.
  EXPECT_EQ(view->GetAreaPosition(), (CVector2<int>(260, -70)));
  EXPECT_EQ(window->Get3dObject(CString("w_other"))->GetAreaPosition(), (CVector2<int>(0, 0)));

  window->Show();
  EXPECT_TRUE(icon->IsVisible());
  EXPECT_TRUE(check->IsVisible());
  EXPECT_TRUE(cube->IsVisible());
  EXPECT_FALSE(multi->IsVisible()) << "a window does not show its multi-sprite buttons";

  // The other area covers (10, 10) to (60, 50) under the window's root: events there reach the
  // observers, events elsewhere do not.
  CViewScreen screen;
  // The glue refers to the screen object and the window's object to the glue. All three links must
  // hold while attached, so Detach comes before either local goes out of scope.
  C3dObjectObserverGlue<CViewScreen> glue(screen, &CViewScreen::Input);
  C3dGuiObject* other = window->Get3dObject(CString("w_other"));
  other->Attach(&glue);
  struct
  {
    CPoint<int> at;
    std::vector<int> heard;
  } const presses[] = {{{30, 30}, {CInputEvent::MOUSE_DOWN}}, {{300, 200}, {}}};
  for (auto const& p : presses)
  {
    screen.events.clear();
    mouse.at = p.at;
    // The empty frame brings the hit test up to the new mouse position before the press. The
    // record was cleared before it, so this frame must not pass on anything either.
    Frame();
    CList<CInputEvent> events;
    events.Append(CInputEvent(&mouse, CInputEvent::MOUSE_DOWN, CInputEvent::MOUSE_LEFT));
    Frame(events);
    EXPECT_EQ(screen.events, p.heard) << p.at.x;
  }
  other->Detach(&glue);

  window->Hide();
  EXPECT_FALSE(icon->IsVisible());
  EXPECT_FALSE(other->IsVisible());
  // The window goes in the pass of the next frame, and its children with it. None of the widget
  // pointers taken above may be used after that.
  window->KillWindow();
  Frame();
  EXPECT_EQ(gui->GetObjectCount(), 0) << "no child outlives its window";
  EXPECT_TRUE(set.Get3dObjects().empty()) << "the 3D button's object left its set";
}
} // namespace
