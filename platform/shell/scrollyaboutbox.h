#pragma once
// The credits box: rich text (an HTML document reduced to paragraphs) that waits 7 seconds
// and then scrolls up by itself at 10 points a second. It stops for good at the first tick
// that cannot move the text (its end, or text shorter than the view) and as soon as the
// reader has scrolled it by hand (the position found differs from the one last set).
#include <string>
#include <vector>

#include "platform/shell/easytimer.h"

namespace Halvik {

// The text view the box scrolls: positions are points from the top of the text.
class TScrollableText {
 public:
  virtual ~TScrollableText() = default;
  virtual float ScrollPosition() const = 0;
  // Scrolls as near to y as the text allows; answers the position reached.
  virtual float ScrollTo(float y) = 0;
};

class ScrollyAboutBox {
 public:
  static constexpr double kStartDelaySeconds = 7.0;
  static constexpr double kPointsPerSecond = 10.0;

  explicit ScrollyAboutBox(TScrollableText& text);

  // Shows the box: the text at its top, the clock restarted at the first tick, the first
  // tick 7 seconds from now.
  void go();
  // One tick at the given time (the timer calls it with EasyTimer::Now()).
  void scroll(double now);
  // Stops the scrolling for good.
  void done() { mTimer.end(); }
  bool isScrolling() const { return mTimer.isValid(); }

 private:
  TScrollableText& mText;
  EasyTimer mTimer;
  bool mRestart = false;
  double mStartTime = 0;
  float mScrollPos = 0;
};

// The paragraphs of an HTML document (headings, paragraphs, list items, divisions; a line
// break splits a paragraph; the head is not shown), white space folded; none when the file cannot be read.
std::vector<std::string> ReadCreditsParagraphs(const std::string& htmlPath);

}  // namespace Halvik
