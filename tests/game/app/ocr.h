#pragma once
// Words read back from a screenshot of the virtual display by OCR (tesseract), with their places,
// so that a window test checks what a player can read rather than what a widget stores. One
// screenshot region is enlarged, turned grey and handed to tesseract's sparse-text reader; its
// word table comes back with boxes in the screenshot's own pixels.
#include <string>
#include <vector>

namespace ocr
{
// A rectangle of the screenshot: left and top inclusive, right and bottom exclusive; a right or
// bottom of -1 reaches the image's edge.
struct SRegion
{
  int left = 0, top = 0, right = -1, bottom = -1;
};

// One word as read, its box in the screenshot's pixels, tesseract's confidence (0 to 100).
struct SWord
{
  std::string text;
  int left = 0, top = 0, width = 0, height = 0;
  float confidence = 0;
  int CentreX() const { return left + width / 2; }
  int CentreY() const { return top + height / 2; }
};

// How the region is prepared: scale enlarges it (small interface fonts read far better at 2 to
// 3 times). Interface text stands light on dark and dark on light over flat colours, which
// tesseract's own binarisation often loses, so the region is cut at several grey levels, each
// cut read apart, and the words of all cuts merged (the most confident word of each place).
//
// A lone number or a short label reads badly as sparse text (psm 11): tesseract drops lone digits
// there. Crop the region to the one line, enlarge it and read it as a single line (psm 7) or a
// single word (psm 8), with the characters it may hold and a margin of paper around it; Line()
// gives these options.
struct SOptions
{
  int scale = 3;
  int psm = 11;            // tesseract's page segmentation mode
  std::string characters;  // the only characters tesseract may read, when not empty
  int margin = 0;          // paper around the enlarged region, in its own pixels
};

// The options for one line of text: scale 4, psm 7, a margin of 16, the characters given.
SOptions Line(std::string const& characters = {});

// The default options with the region enlarged `scale` times.
SOptions Scaled(int scale);

// The words tesseract reads in the region of an image of packed RGB values (three ints a pixel,
// rows top to bottom, as tests/game/app/gamerun.h's SScreenshot holds them). Empty when the
// region is empty or tesseract is missing.
std::vector<SWord> ReadWords(int width, int height, std::vector<int> const& rgb, SRegion region = {},
                             SOptions options = {});

// Any screenshot type with width, height and rgb members.
template <class TShot>
std::vector<SWord> ReadWords(TShot const& shot, SRegion region = {}, SOptions options = {})
{
  return ReadWords(shot.width, shot.height, shot.rgb, region, options);
}

// The words joined by single spaces, in reading order.
std::string Text(std::vector<SWord> const& words);

// The words of a region read as one line (Line(characters)), joined by single spaces.
template <class TShot>
std::string ReadLine(TShot const& shot, SRegion region, std::string const& characters = {})
{
  return Text(ReadWords(shot.width, shot.height, shot.rgb, region, Line(characters)));
}


// The first run of consecutive words that reads as the phrase (words compared without the
// punctuation OCR may attach, case kept); its box is written to box when given.
bool FindPhrase(std::vector<SWord> const& words, std::string const& phrase, SWord* box = nullptr);

// Every word of the form [A-Z0-9]+(_[A-Z0-9]+)+: a localisation key drawn raw. OCR often reads
// an underscore as a space, so two capital words side by side on one line, close together
// ("EVENT HEADER"), count too, and so does a lone capital word of ten letters or more.
std::vector<std::string> RawKeys(std::vector<SWord> const& words);
}
