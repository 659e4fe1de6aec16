#pragma once
// What the tests of drawn widgets share: a four-frame sprite type of 64 x 24 pixels (and a
// resizeable strip), read into the graphics owner once per test program, and a frame that draws
// where the test's mouse is and then runs the input pass, so that the pass finds what lies under
// the mouse now.
#include <string>

#include "engine/foundation/list.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/gui.h"

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/graphics.h"

namespace guitest
{
// Reads the sprite records of the text into the graphics owner and loads their textures.
inline void ReadSprites(CGraphics& graphics, std::string const& records)
{
  CBlob text;
  text.Append(records.data(), static_cast<unsigned long>(records.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&text, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  graphics.Read(reader);
  graphics.InitGraphics();
}

inline char const* const kButtonSprite = "spriteType = { name = \"GFX_test_button\" "
                                         "textureFile = \"gfx/interface/button_4frames.tga\" noOfFrames = 4 }\n";

inline void ReadTestSprites(CGraphics& graphics)
{
  ReadSprites(graphics, std::string("spriteTypes = { ") + kButtonSprite + "}\n");
}

// The sample button, and a strip of 64 x 24 that takes the size it is given (tracks, borders).
inline void ReadTestSpritesAndStrip(CGraphics& graphics)
{
  ReadSprites(graphics, std::string("spriteTypes = { ") + kButtonSprite +
                            "resizeableSpriteType = { name = \"GFX_test_strip\" "
                            "textureFile = \"gfx/interface/tile_64x32.tga\" size = { x = 64 y = 24 } } }\n");
}

// One frame; the events nobody took stay in the list.
inline void DrawAndPass(CGraphics& graphics, CGui& gui, CMouse& mouse, CList<CInputEvent>& events, int width,
                        int height)
{
  // Without a display window the mouse check only notes the position, marking nothing.
  while (!graphics.GetDisplayWindows().IsEmpty())
    graphics.DeleteDisplayWindow(graphics.GetDisplayWindows().GetHeadData());
  CPoint<int> const at = mouse.GetAbsPos();
  graphics.CheckMouseOver(CVector2<float>(float(at.x), float(at.y)));
  graphics
      .CreateDisplayWindow(CRect<unsigned short>(0, 0, static_cast<unsigned short>(width),
                                                 static_cast<unsigned short>(height)),
                           CVector3<float>(0, 0, -10), CVector3<float>(0, 0, 0), CVector3<float>(0, 1, 0), false, 0.8f,
                           float(width) / float(height), 0.1f, 100.0f, false)
      ->GetCamera()
      .Activate();
  graphics.Render2dObjectsToScreen(true);
  gui.HandelInput(&mouse, nullptr, events);
}
} // namespace guitest
