/*
 * Checks how a requested screen state becomes a usable one. Each test builds a ScreenState, passes
 * it to PrepareScreenStateForUse with a fake display, then reads both the changed state and the
 * questions the fake recorded. The fake answers from its public fields, so a test sets limits or
 * modes before the call. The recorded lists grow with every question, which is why each scenario
 * that counts them starts with a new fake.
 */
#include "platform/win32/display.h"

#include <gtest/gtest.h>

using Halvik::SDisplayMode;

namespace {
// A display with fixed modes and a renderer with fixed limits.
class CFakeDisplay : public Halvik::TDisplayServices {
 public:
  bool BestMode(uint32_t, int32_t bits, int32_t width, int32_t height, int32_t refresh,
                bool mustBeStretched, SDisplayMode& mode) override {
    // Recorded before the search, so questions that find no mode are counted too.
    asked.push_back({width, height, bits, refresh, mustBeStretched});
    // The first fitting mode wins, not the closest, so the order of modes matters. A refresh of 0
    // accepts any rate, and bits is recorded but doesn't affect the choice.
    for (const SDisplayMode& m : modes)
      if (m.width >= width && m.height >= height && (!refresh || m.refreshRate == refresh) &&
          (!mustBeStretched || m.stretched)) {
        mode = m;
        return true;
      }
    return false;
  }
  bool CurrentMode(uint32_t, SDisplayMode& mode) override {
    mode = desktop;
    return true;
  }
  std::vector<SDisplayMode> DisplayModes(uint32_t) override { return modes; }
  bool ProbePixelFormat(const ScreenState& state) override {
    // Stores a copy, so later lowering of the caller's state leaves the recorded probe as it was.
    probes.push_back(state);
    // All three limits are inclusive. A limit of -1 refuses even a wish of 0, which lets a test
    // make every probe fail.
    return state.mAntiAlias <= maxSamples && state.mStencilBits <= maxStencil &&
           state.mDepthBits <= maxDepth;
  }

  struct SAsk {
    int32_t width, height, bits, refresh;
    bool stretched;
  };
  std::vector<SDisplayMode> modes = {{800, 600, 32, 60, false}, {1024, 768, 32, 75, false},
                                     {1280, 1024, 32, 60, false}};
  // The depth of 24 differs from the 32 of the listed modes and the 16 that Request asks for, so a
  // result shows which source it came from.
  SDisplayMode desktop{1280, 1024, 24, 60, false};
  int32_t maxSamples = 16, maxStencil = 8, maxDepth = 24;
  std::vector<SAsk> asked;
  std::vector<ScreenState> probes;
};

ScreenState Request(float w, float h, bool fullscreen, int32_t samples = 0, int32_t rate = 0,
                    bool stretched = false) {
  return Halvik::MakeRequestedScreenState(w, h, 16, fullscreen, rate, true, samples, stretched,
                                          false);
}
}  // namespace

TEST(ScreenState, RequestedStateDefaults) {
  ScreenState state = Halvik::MakeRequestedScreenState(800.9f, 600.2f, 32, true, 60, false, 4,
                                                       true, true);
  // The fraction is cut off, not rounded: 800.9 gives 800.
  EXPECT_EQ(state.mWide, 800);
  EXPECT_EQ(state.mHigh, 600);
  // Depth is still open at this point; PrepareScreenStateForUse replaces -1 with a real depth,
  // starting at 24.
  EXPECT_EQ(state.mDepthBits, -1);
  EXPECT_EQ(state.mStencilBits, 8);
  EXPECT_FALSE(state.mHasFullMode);
  EXPECT_TRUE(state.mWindowHidden);
}

// Samples are lowered first, then stencil, then depth, with one probe per attempt. With 4 samples
// wanted and neither samples nor stencil available, the probes are 4, 2 and 0 samples with stencil
// 8, then 0 samples with stencil 0: four in all. The probe counts therefore pin the steps as well
// as the outcome.
TEST(ScreenState, BufferWishesAreLoweredInOrder) {
  struct {
    const char* rule;
    int32_t samples, maxSamples, maxStencil, maxDepth;
    int32_t expectSamples, expectStencil, expectDepth;
    size_t probes;
  } cases[] = {
      {"met at once", 4, 16, 8, 24, 4, 8, 24, 1},
      {"no multisampling: samples go before stencil", 4, 0, 8, 24, 0, 8, 24, 3},
      {"samples 8 step down through 4 and 2", 8, 2, 8, 24, 2, 8, 24, 3},
      {"neither multisampling nor stencil", 4, 0, 0, 24, 0, 0, 24, 4},
      {"depth goes to 16", 0, 0, 0, 16, 0, 0, 16, 3},
      {"nothing meets: depth ends at 0, still accepted", 2, 0, -1, -1, 0, 0, 0, 5},
  };
  for (const auto& c : cases) {
    // A new fake for each case keeps probes from adding up across cases.
    CFakeDisplay display;
    display.maxSamples = c.maxSamples;
    display.maxStencil = c.maxStencil;
    display.maxDepth = c.maxDepth;
    ScreenState state = Request(800, 600, false, c.samples);
    EXPECT_TRUE(Halvik::PrepareScreenStateForUse(state, 0, display)) << c.rule;
    EXPECT_EQ(state.mAntiAlias, c.expectSamples) << c.rule;
    EXPECT_EQ(state.mStencilBits, c.expectStencil) << c.rule;
    EXPECT_EQ(state.mDepthBits, c.expectDepth) << c.rule;
    EXPECT_EQ(display.probes.size(), c.probes) << c.rule;
  }
}

TEST(ScreenState, ZeroDepthIsNotTouched) {
  CFakeDisplay display;
  // Every probe now fails, since even 0 stencil bits exceed -1. Stencil is still lowered to 0,
  // while a depth that starts at 0 stays there instead of being replaced by 24.
  display.maxStencil = -1;
  ScreenState state = Request(800, 600, false);
  state.mDepthBits = 0;
  EXPECT_TRUE(Halvik::PrepareScreenStateForUse(state, 0, display));
  EXPECT_EQ(state.mDepthBits, 0);
  EXPECT_EQ(state.mStencilBits, 0);
}

TEST(ScreenState, WindowedTakesTheDesktopDepthAndRefusesAZeroSize) {
  CFakeDisplay display;
  ScreenState state = Request(1024, 768, false);
  EXPECT_TRUE(Halvik::PrepareScreenStateForUse(state, 0, display));
  EXPECT_EQ(state.mColorBits, 24);
  EXPECT_FALSE(state.mHasFullMode);
  // One zero side is enough for a refusal; the width here is valid.
  ScreenState empty = Request(1024, 0, false);
  EXPECT_FALSE(Halvik::PrepareScreenStateForUse(empty, 0, display));
}

TEST(ScreenState, FullScreenTakesTheBestModeAndItsValues) {
  CFakeDisplay display;
  // The 800x600 mode is too small, so 1024x768 is the first fit, and its size and 32 colour bits
  // replace the requested 900x700 and 16.
  ScreenState state = Request(900, 700, true);
  ASSERT_TRUE(Halvik::PrepareScreenStateForUse(state, 0, display));
  EXPECT_TRUE(state.mHasFullMode);
  EXPECT_EQ(state.mWide, 1024);
  EXPECT_EQ(state.mHigh, 768);
  EXPECT_EQ(state.mColorBits, 32);
  EXPECT_EQ(state.mDepthBits, 24);
  ASSERT_EQ(display.asked.size(), 1u) << "no rate, not stretched: one question";

  // Stretched on a display without stretched modes falls back to the rate, then to the size.
  CFakeDisplay fallback;
  // No mode is stretched and none runs at 85, so the first two questions fail. The third drops
  // both wishes and finds 800x600.
  ScreenState stretched = Request(800, 600, true, 0, 85, true);
  ASSERT_TRUE(Halvik::PrepareScreenStateForUse(stretched, 0, fallback));
  ASSERT_EQ(fallback.asked.size(), 3u);
  EXPECT_TRUE(fallback.asked[0].stretched);
  EXPECT_EQ(fallback.asked[1].refresh, 85);
  EXPECT_EQ(fallback.asked[2].refresh, 0);
  EXPECT_EQ(stretched.mWide, 800);

  CFakeDisplay small;
  // Larger than every listed mode, and with no rate or stretching to give up, so the request
  // fails.
  ScreenState tooBig = Request(4000, 3000, true);
  EXPECT_FALSE(Halvik::PrepareScreenStateForUse(tooBig, 0, small));
}
