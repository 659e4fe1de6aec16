#include "tools/panelgen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace panelgen
{
namespace
{
using Rgb = std::array<uint8_t, 3>;

// The interface's one palette. The frame is shared by every panel: bronze, but darker than the
// white text (grey below 128), so that a line of it beside a caption never reads as a letter.
// Each ground is dark enough for the fonts' white text (bitmapfonts.gfx) and apart from every
// other ground, so that a screenshot still tells the panels apart.
struct SPalette
{
  Rgb rim, frame, bevel, shadow;  // the frame's rings, outside in
};
constexpr SPalette kPalette{{16, 12, 8}, {150, 112, 56}, {158, 118, 60}, {40, 30, 20}};

struct SPanel
{
  char const* file;
  Rgb ground;
};
constexpr SPanel kPanels[] = {
  {"ingame_topbar.tga", {66, 80, 112}},     // the top bar, slate
  {"ingame_menubar.tga", {84, 98, 126}},    // the menu bar, a lighter slate
  {"ingame_log.tga", {30, 68, 72}},         // the message log, the chat and the outliner's list
  {"ingame_dialog.tga", {110, 70, 40}},     // dialogs and the outliner's titles, bronze
  {"frontend_menu.tga", {60, 30, 70}},      // the main menu, plum
  {"frontend_page.tga", {30, 90, 60}},      // the front end's pages, green
  {"provincepanel.tga", {55, 40, 30}},      // the province panel, walnut
  {"provincepanel_page.tga", {40, 32, 26}}, // its pages, darker
  {"ledger_window.tga", {28, 32, 40}},      // the ledger, near black: its curves stand out
  {"ledger_overlay.tga", {46, 52, 62}},     // the ledger's tables
};

// Texture size and frame width; the layouts' records give the same border, so that the
// corners keep their texels and the edges and ground tile without seams.
constexpr int kWidth = 64, kHeight = 24, kBorder = 4;

// The frame's rings by distance from the edge: rim, frame, bevel, shadow; the ground inside.
Rgb TexelAt(int x, int y, Rgb ground)
{
  int const ring = std::min(std::min(x, kWidth - 1 - x), std::min(y, kHeight - 1 - y));
  switch (ring)
  {
  case 0:
    return kPalette.rim;
  case 1:
    return kPalette.frame;
  case 2:
    return kPalette.bevel;
  case 3:
    return kPalette.shadow;
  default:
    return ground;
  }
}

// 32-bit true colour, top row first, opaque.
std::vector<uint8_t> PanelTga(Rgb ground)
{
  std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(kWidth), 0, uint8_t(kHeight), 0, 32, 0x28};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
    {
      Rgb const c = TexelAt(x, y, ground);
      b.insert(b.end(), {c[2], c[1], c[0], 255});
    }
  return b;
}
static_assert(kBorder == 4, "TexelAt draws four rings");
static_assert(kWidth < 256 && kHeight < 256, "PanelTga writes one byte of each extent");
}  // namespace

bool WritePanels(std::string const& dataFolder)
{
  for (SPanel const& panel : kPanels)
  {
    std::string const path = dataFolder + "/gfx/interface/" + panel.file;
    std::vector<uint8_t> const bytes = PanelTga(panel.ground);
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f != nullptr)
      ok = std::fclose(f) == 0 && ok;
    if (!ok)
    {
      std::fprintf(stderr, "texturegen: cannot write %s\n", path.c_str());
      return false;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
  }
  return true;
}
}  // namespace panelgen
