// What every widget drawn by one sprite does with that sprite, whatever its kind: hang it under
// the widget's parent (the top level without one), bring it to the front or back with the
// widget, and tell where it is drawn.
#pragma once

#include "engine/foundation/vector.h"

class C2dObject;
class CGraphicalObject;
class CGraphics;

namespace SpriteWidget
{
// Under a parent the drawn position counts; a top-level sprite stands where it was placed.
CVector2<short> PositionAtScreen(CGraphicalObject* sprite, C2dObject* parent, CVector2<short> placed);
// A null sprite (an inert widget) is left alone by all three.
void AttachTo(CGraphics& graphics, CGraphicalObject* sprite, C2dObject* parent);
void MoveToFront(CGraphics& graphics, CGraphicalObject* sprite, C2dObject* parent);
void MoveToBack(CGraphics& graphics, CGraphicalObject* sprite, C2dObject* parent);
} // namespace SpriteWidget
