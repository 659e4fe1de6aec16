// Makes the sample data's intro movies (data/movies), or one large movie for the benchmark.
//   moviegen <data folder>
//   moviegen --large <file>      1024 x 576, 25 frames a second, 4 s, a moving pattern
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/moviegen/moviewriter.h"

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

int main(int argc, char** argv) {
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
    std::fprintf(stderr, "usage: moviegen <data folder> | moviegen --large <file>\n");
    return 2;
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
