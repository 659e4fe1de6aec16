#pragma once
// Writes test movies: MJPEG video and 16-bit PCM sound in a QuickTime (.mov) file, one
// colour per second (with an optional moving pattern over it) and a tone whose pitch
// changes with the colour.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SMovieLayout {
  int width = 160;
  int height = 90;
  int framesPerSecond = 10;
  double seconds = 1.0;
  std::vector<std::array<uint8_t, 3>> colours{{255, 0, 0}};  // one per second, repeated
  int sampleRate = 8000;  // mono; 0 writes no sound
  bool pattern = false;   // stripes that move with time, so frames differ within a second
  int quality = 8;        // JPEG quantiser, 2 (best) to 31
};

// False (with a reason in error) when the file cannot be written.
bool WriteMovie(const std::string& path, const SMovieLayout& layout, std::string* error);
