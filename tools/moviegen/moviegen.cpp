// Makes the sample data's intro movies (data/movies), or one large movie for the benchmark.
//   moviegen <data folder>
//   moviegen --large <file>      1024 x 576, 25 frames a second, 4 s, a moving pattern
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/moviegen/moviewriter.h"
#include "engine/foundation/programusage.h"

namespace {

bool Write(const std::string& path, const SMovieLayout& layout) {
  std::string error;
  if (!WriteMovie(path, layout, &error)) {
    std::fprintf(stderr, "moviegen: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::printf("moviegen: wrote %s\n", path.c_str());
  return true;
}

}  // namespace

namespace {
SProgramUsage const kUsage{
    "moviegen",
    {"moviegen <data folder>", "moviegen --large <file>"},
    {{"--large", "FILE", "write a 1024x576 movie of 4 s to the file"},
     {"--help", "", "print this and exit"}}};
}  // namespace

int main(int argc, char** argv) {
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  if (argc == 3 && std::strcmp(argv[1], "--large") == 0) {
    SMovieLayout layout;
    layout.width = 1024;
    layout.height = 576;
    layout.framesPerSecond = 25;
    layout.seconds = 4;
    layout.colours = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}};
    layout.sampleRate = 22050;
    layout.pattern = true;
    layout.quality = 4;
    return Write(argv[2], layout) ? 0 : 1;
  }
  if (argc != 2) {
    return ProgramUsageError(kUsage, "one data folder, or --large and a file");
  }
  const std::string movies = std::string(argv[1]) + "/movies/";
  // Small 16:9 movies, a colour per second: a porter's and a maker's logo, then the intro.
  SMovieLayout logo;
  logo.colours = {{220, 30, 30}};
  SMovieLayout maker = logo;
  maker.colours = {{30, 30, 220}};
  SMovieLayout intro = logo;
  intro.seconds = 2;
  intro.colours = {{220, 30, 30}, {30, 200, 30}};
  const bool ok = Write(movies + "rodevar.mov", logo) && Write(movies + "morvell.mov", maker) &&
                  Write(movies + "game_intro.mov", intro);
  return ok ? 0 : 1;
}
