// A blinking icon on a real window, by a clock the test steps: it swaps up and over after each
// tenth of a second, the icon's own update keeps the swapped state while the mouse is away,
// and after two seconds the icon is up and the blink is done, still held.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/graphicsset.h"
#include "engine/gui/icon.h"
#include "game/screens/qrviconblink.h"
#include "tests/engine/gui/guiwindow.h"
#include "tests/engine/gui/steppedclock.h"
#include "tests/engine/gui/testsprites.h"

namespace
{
using namespace guitest;

class IconBlink : public GuiWindow
{
protected:
  static void SetUpTestSuite()
  {
    GuiWindow::SetUpTestSuite();
    InstallSteppedSystem();
    ReadTestSprites(*sGraphics);
  }
  void SetUp() override
  {
    GuiWindow::SetUp();
    gNow = 10.0;
    std::unique_ptr<CReader> reader(
        ReaderOf("guitypes = { iconType = { name = \"blinker\" spriteType = \"GFX_test_button\" } }\n"));
    gui->Read(*reader);
    ASSERT_TRUE(reader->IsOk()) << reader->GetErrors().GetCharPtr();
    gui->InitGUI();
    icon = gui->CreateIcon(CString("blinker"), set);
    ASSERT_NE(icon, nullptr);
  }
  void TearDown() override
  {
    gui.reset();
    GuiWindow::TearDown();
  }

  CGraphicsSet set;
  CQRIcon* icon = nullptr;
};

TEST_F(IconBlink, SwapsUpAndOverEachTenthOfASecondAndEndsUpAfterTwoSeconds)
{
  CQRIconBlink blink(icon);
  EXPECT_TRUE(icon->IsHeld());
  struct SStep
  {
    double after;  // seconds since the blink began
    bool going;
    EButtonState state;
  };
  SStep const steps[] = {
      {0.05, true, BUTTON_UP},   // not a tenth yet
      {0.11, true, BUTTON_OVER}, // first swap
      {0.15, true, BUTTON_OVER}, // the tenth counts from the swap, not from the start
      {0.22, true, BUTTON_UP},
      {1.00, true, BUTTON_OVER}, // a long frame swaps once
      {2.00, true, BUTTON_UP},   // two seconds exactly still blink
      {2.01, false, BUTTON_UP},
  };
  for (SStep const& step : steps)
  {
    gNow = 10.0 + step.after;
    EXPECT_EQ(blink.Update(), step.going) << step.after;
    icon->Update(&mouse);  // the mouse is elsewhere: a held icon keeps over
    EXPECT_EQ(icon->GetState(), step.state) << step.after;
  }
  EXPECT_TRUE(icon->IsHeld()) << "the hold stays for the icon's owner";
}

TEST_F(IconBlink, EndsUpFromAnyStateAndANullIconEndsAtOnce)
{
  CQRIconBlink blink(icon);
  icon->SetState(BUTTON_DOWN);
  gNow = 10.2;
  EXPECT_TRUE(blink.Update());
  EXPECT_EQ(icon->GetState(), BUTTON_UP) << "any state but up swaps to up";
  gNow = 13.0;
  EXPECT_FALSE(blink.Update());
  EXPECT_EQ(icon->GetState(), BUTTON_UP);

  CQRIconBlink none(nullptr);
  EXPECT_FALSE(none.Update());
}
} // namespace
