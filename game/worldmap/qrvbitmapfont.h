#pragma once
// The game's bitmap font: the engine's font, which draws "@TAG" in a text as the flag of that
// country, 23 x 11 pixels from the flag atlas, with its top-left corner just below the pen, and
// the currency byte 0xA4 as the gold icon, 15 x 15 pixels.

#include "engine/graphics/bitmapfont.h"

class CQRVGraphics;

class CQRVBitmapFont : public CBitmapFont
{
public:
  // Takes a hold of the gold icon's texture (a missing file is logged once by the handler).
  explicit CQRVBitmapFont(CQRVGraphics& graphics);
  ~CQRVBitmapFont() override;
  CQRVBitmapFont(CQRVBitmapFont const&) = delete;
  CQRVBitmapFont& operator=(CQRVBitmapFont const&) = delete;

  // The flag's quad hangs 3 pixels below the line top y (y grows upwards); a tag of no country
  // shows cell 0.
  void RenderFlag(char const* tag, int x, int y) override;
  // The whole gold texture on the 15 x 15 quad whose lower-left corner is the pen; nothing
  // without the texture.
  void RenderIcon(int icon, int x, int y) override;

private:
  CQRVGraphics& m_QRVGraphics;
  int m_nGoldIcon = -1;  // the texture handler's slot
};
