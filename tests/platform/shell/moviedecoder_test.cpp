// Movies read through ffmpeg without a window: frames, times, colours, sound, and the files
// that cannot be played.
#include "platform/shell/moviedecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "platform/shell/movieplayer.h"
#include "platform/win32/debug.h"
#include "tools/moviegen/moviewriter.h"

using namespace Halvik;

namespace {

// A margin of 24 per channel allows for the small shifts that encoding and decoding bring to a
// colour. The fourth byte is not looked at.
void ExpectNear(const uint8_t* pixel, int r, int g, int b, const char* what) {
  EXPECT_NEAR(pixel[0], r, 24) << what;
  EXPECT_NEAR(pixel[1], g, 24) << what;
  EXPECT_NEAR(pixel[2], b, 24) << what;
}

}  // namespace

// The movie is written here, with one colour for each of its two seconds, so the expected frames
// and sound are known. The process id in the name keeps test processes running side by side apart.
TEST(MovieDecoder, ReadsFramesInTimeOrderWithTheirColoursAndSound) {
  const std::string path = std::string(TEST_BINARY_DIR) + "/decoder-test-" + std::to_string(getpid()) + ".mov";
  SMovieLayout layout;
  layout.width = 64;
  layout.height = 36;
  layout.seconds = 2;
  layout.colours = {{220, 30, 30}, {30, 200, 30}};
  std::string error;
  ASSERT_TRUE(WriteMovie(path, layout, &error)) << error;

  CMovieDecoder movie;
  ASSERT_TRUE(movie.Open(path)) << movie.Error();
  EXPECT_EQ(movie.Width(), 64);
  EXPECT_EQ(movie.Height(), 36);
  // Frames are a tenth of a second apart, so the margin accepts a duration counted to the start of
  // the last frame (1.9) as well as to its end (2.0).
  EXPECT_NEAR(movie.Duration(), 2.0, 0.11);
  ASSERT_TRUE(movie.HasAudio());
  EXPECT_EQ(movie.SampleRate(), 8000);
  EXPECT_EQ(movie.Channels(), 1);
  for (int pass = 0; pass < 2; ++pass) {  // the second after a rewind
    int frames = 0;
    size_t samples = 0;
    // Below zero, so that a first frame at time 0 still counts as later.
    double last = -1;
    while (movie.NextFrame()) {
      EXPECT_GT(movie.FrameTime(), last);
      last = movie.FrameTime();
      // Row 18, column 32, four bytes a pixel with no padding between rows: (18 * 64 + 32) * 4 =
      // 4736.
      const uint8_t* middle = movie.Picture() + (18 * 64 + 32) * 4;
      // Frames 5 and 15 lie at 0.5 and 1.5 seconds, in the middle of each colour and far from the
      // change.
      if (frames == 5) ExpectNear(middle, 220, 30, 30, "the first second");
      if (frames == 15) ExpectNear(middle, 30, 200, 30, "the second second");
      ++frames;
      samples += movie.TakeSamples().size();
    }
    EXPECT_EQ(frames, 20) << "pass " << pass;
    EXPECT_NEAR(last, 1.9, 1e-6);
    // 1.9 seconds at 8000 samples a second on one channel make 15200. Sound still waiting after
    // the last frame is collected by the extra call.
    EXPECT_GE(samples + movie.TakeSamples().size(), 15200u) << "the sound of nearly two seconds";
    ASSERT_TRUE(movie.Rewind());
  }
}

TEST(MovieDecoder, AMissingOrUndecodableMovieIsNotOpenedAndLoggedOnce) {
  const std::string folder = std::string(TEST_BINARY_DIR) + "/movieplayer-test-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  const std::string log = folder + "/qldx.txt";
  // The log is sent to this test's own folder so that its lines can be read back and counted.
  setLayerLogPath(log.c_str());
  const std::string garbage = folder + "/garbage.mov";
  std::ofstream(garbage) << "not a movie at all";
  const std::string missing = folder + "/missing.mov";
  int lines = 0;
  for (const std::string& path : {missing, garbage}) {
    std::unique_ptr<MoviePlayer> player(MoviePlayer::CreateMoviePlayer());
    // The real player reports a failed opening with 0, while the plain base class further down
    // answers -1. Playing after a failure gives -1.
    EXPECT_EQ(player->openFile(path.c_str()), 0) << path;
    EXPECT_EQ(player->play(31), -1) << "nothing to play";
    std::ifstream file(log);
    int count = 0;
    // Adds 1 for each line that names this path. The log is read from its beginning for each
    // movie, after both calls, so a second complaint from play() naming the file would be counted
    // too.
    for (std::string line; std::getline(file, line);) count += line.find(path) != std::string::npos;
    EXPECT_EQ(count, 1) << path;
    ++lines;
  }
  EXPECT_EQ(lines, 2);
  MoviePlayer base;
  EXPECT_EQ(base.openFile(garbage.c_str()), -1) << "the interface alone plays nothing";
}
