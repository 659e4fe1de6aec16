// The credits' scroll law, the credits document reduced to paragraphs, the dialog timer and
// the greying text field.
#include "platform/shell/scrollyaboutbox.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/shell/easytimer.h"
#include "platform/shell/hvtextfield.h"

using namespace Halvik;

namespace {

// Holds the position between 0 and maximum and returns where it ended up, as a real text view
// stops at its end. The box can tell from this that it can go no further. The position is public
// so that a test can move it as a reader would.
class CFakeText : public TScrollableText {
 public:
  explicit CFakeText(float maximum) : maximum(maximum) {}
  float ScrollPosition() const override { return position; }
  float ScrollTo(float y) override { return position = std::clamp(y, 0.0f, maximum); }
  float maximum;
  float position = 0;
};

}  // namespace

// scroll() is called with made-up times, so no real waiting is needed. The first call sets the
// start at 1000; 2.5 seconds later the text is at 25 and after 9 seconds at 90.
TEST(CreditsScrolling, WaitsSevenSecondsThenMovesTenPointsASecondUntilTheEnd) {
  CFakeText text(100);
  text.position = 40;
  ScrollyAboutBox box(text);
  box.go();
  EXPECT_EQ(text.position, 0) << "the box opens at the top";
  EXPECT_TRUE(box.isScrolling());
  EasyTimer::FireDue();
  EXPECT_EQ(text.position, 0) << "nothing moves in the first seven seconds";

  // The clock starts at the first tick.
  box.scroll(1000.0);
  EXPECT_EQ(text.position, 0);
  box.scroll(1002.5);
  EXPECT_FLOAT_EQ(text.position, 25);
  box.scroll(1009.0);
  EXPECT_FLOAT_EQ(text.position, 90);
  EXPECT_TRUE(box.isScrolling());
  // Eleven seconds would mean 110, which the text holds at 100. The same tick that reaches the
  // limit also stops the scrolling.
  box.scroll(1011.0);
  EXPECT_FLOAT_EQ(text.position, 100) << "held at the end";
  EXPECT_FALSE(box.isScrolling()) << "the first tick that cannot move stops it";
}

TEST(CreditsScrolling, StopsForGoodWhenTheReaderScrollsOrTheTextIsShort) {
  CFakeText text(100);
  ScrollyAboutBox box(text);
  box.go();
  box.scroll(0.0);
  box.scroll(1.0);
  text.position = 60;  // the reader's wheel
  // The box moved the text itself on the tick before, so finding it at 60 means that someone else
  // did. It gives up and leaves the position alone.
  box.scroll(2.0);
  EXPECT_FALSE(box.isScrolling());
  EXPECT_EQ(text.position, 60) << "the reader's position is kept";

  CFakeText shortText(0);
  ScrollyAboutBox shortBox(shortText);
  shortBox.go();
  shortBox.scroll(0.0);
  // 0.02 seconds ask for 0.2 points, but a maximum of 0 holds the text where it is, and that
  // counts as the end.
  shortBox.scroll(0.02);
  EXPECT_FALSE(shortBox.isScrolling()) << "credits shorter than the view stop at once";

  box.go();
  EXPECT_TRUE(box.isScrolling()) << "showing the box again starts it again";
  EXPECT_EQ(text.position, 0);
}

// Line breaks and runs of spaces inside a paragraph become one space, a br starts a new paragraph,
// and an empty list item gives none. The text of title, style and script is left out. A file that
// cannot be found gives an empty list.
TEST(CreditsDocument, ParagraphsOfTheHtml) {
  const std::string path = std::string(TEST_BINARY_DIR) + "/credits-test-" + std::to_string(getpid()) + ".html";
  std::ofstream(path) << "<html><head><title>T</title><style>p{}</style></head><body>"
                         "<h1>Credits</h1><p>One\n   two</p><p>three<br>four</p><ul><li>x</li><li></li></ul>"
                         "<script>var s;</script></body></html>";
  EXPECT_EQ(ReadCreditsParagraphs(path),
            (std::vector<std::string>{"Credits", "One two", "three", "four", "x"}));
  EXPECT_TRUE(ReadCreditsParagraphs(path + ".missing").empty());
  EXPECT_FALSE(ReadCreditsParagraphs(PROJECT_SOURCE_DIR "/platform/shell/credits.html").empty())
      << "the shipped credits read";
}

// Callbacks run inside EasyTimer::FireDue(), so the count can change only at those calls. The 60
// ms delays are a little longer than the 50 ms interval.
TEST(DialogTimer, FiresNowThenEveryIntervalAndStopsWhenEnded) {
  int fired = 0;
  {
    EasyTimer timer;
    timer.startWithInterval(0.05, [&] { ++fired; }, true);
    EasyTimer::FireDue();
    EXPECT_EQ(fired, 1) << "the first firing is now";
    EasyTimer::FireDue();
    EXPECT_EQ(fired, 1) << "the next waits for its interval";
    SDL_Delay(60);
    EasyTimer::FireDue();
    EXPECT_EQ(fired, 2);
    timer.end();
    SDL_Delay(60);
    EasyTimer::FireDue();
    EXPECT_EQ(fired, 2);

    EasyTimer once;
    once.startWithInterval(0, [&] { ++fired; }, false);
    EasyTimer::FireDue();
    EasyTimer::FireDue();
    EXPECT_EQ(fired, 3) << "a timer that does not repeat fires once";
    // With an interval of 0 this timer would be due at the next FireDue(). It is left running as
    // the scope closes, so its destructor has to take it off the list; otherwise the callback
    // would be run for a timer that no longer exists.
    timer.startWithInterval(0, [&] { ++fired; }, true);
  }
  EasyTimer::FireDue();
  EXPECT_EQ(fired, 3) << "a deleted timer never fires";
}

TEST(GreyingTextField, DisabledTextIsGreyAndEnablingRestoresItsColour) {
  const SDialogColor blue{10, 20, 200, 255}, grey{128, 128, 128, 255};
  // Starting disabled must not lose the given colour: the field shows grey but keeps blue for the
  // first time it is enabled.
  HvTextField disabledAtStart("Mod:", blue, false);
  EXPECT_EQ(disabledAtStart.textColor(), grey);
  disabledAtStart.setEnabled(true);
  EXPECT_EQ(disabledAtStart.textColor(), blue);
  disabledAtStart.setEnabled(false);
  EXPECT_EQ(disabledAtStart.textColor(), grey);
}
