#pragma once
// The game's bitmap font: the engine's font, which draws "@TAG" in a text as the flag of that
// country, 23 x 11 pixels from the flag atlas, with its top-left corner just below the pen.

#include "engine/graphics/bitmapfont.h"

class CQRVGraphics;

class CQRVBitmapFont : public CBitmapFont
{
public:
  explicit CQRVBitmapFont(CQRVGraphics& graphics);

  // The flag's quad hangs 3 pixels below the line top y (y grows upwards); a tag of no country
  // shows cell 0.
  void RenderFlag(char const* tag, int x, int y) override;

private:
  CQRVGraphics& m_QRVGraphics;
};
