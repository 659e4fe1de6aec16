/*
 * Null-tolerant forwarding between a widget and the graphics owner: the functions keep no state,
 * and the sprite and its parent come from the caller each time.
 */
#include "engine/gui/spritewidget.h"

#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"

namespace SpriteWidget
{
CVector2<short> PositionAtScreen(CGraphicalObject* sprite, C2dObject* parent, CVector2<short> placed)
{
  if (sprite == nullptr || parent == nullptr)
    return placed;
  CVector2<float> const at = sprite->GetScreenPosition();
  // The casts cut the fraction toward zero, so 12.9 becomes 12.
  return CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y));
}

void AttachTo(CGraphics& graphics, CGraphicalObject* sprite, C2dObject* parent)
{
  if (sprite == nullptr)
    return;
  // Detaching comes first so that the sprite does not stay under its earlier parent as well.
  sprite->DetachFromAll();
  sprite->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &graphics.GetOrigo());
}

void MoveToFront(CGraphics& graphics, CGraphicalObject* sprite, C2dObject* parent)
{
  if (sprite != nullptr)
    graphics.Move2dObjectToFront(sprite, parent);
}

void MoveToBack(CGraphics& graphics, CGraphicalObject* sprite, C2dObject* parent)
{
  if (sprite != nullptr)
    graphics.Move2dObjectToBack(sprite, parent);
}
} // namespace SpriteWidget
