#pragma once
// A standard button that carries further sprites laid out in a grid over its own sprite, all
// showing the button's state frame. A screen names the sprites through SetProperties (the
// property "sprites", names split at ';'); they fill the button's height in rows of their
// own height, the first column from the top of the grid down, then the next columns to the
// right. The button has no caption.
//
// A name that is empty or names no sprite type, and a sprite with no size or taller than the
// button, make nothing (the last two are logged).

#include <vector>

#include "engine/gui/buttonstandard.h"

class CMultiSpriteButton : public CButtonStandard
{
public:
  // The caption is not passed on: the button part gets the font name where a caption would
  // go and no font, so it draws none.
  CMultiSpriteButton(CButtonType* type, CGraphics& graphics, CGui& gui, CString const& sprite, CVector2<short> position,
                     CString parentName, CString tooltipType, CString tooltipText, CString delayedTooltipText,
                     C2dObject* parent, CString caption, CString font);
  ~CMultiSpriteButton() override;

  void OnUp() override;
  void OnDown() override;
  void OnOver() override;
  void OnDisable() override;
  void SetProperties(CPropertyMap const& properties) override;

  std::vector<CGraphicalObject*> const& GetSprites() const { return m_Sprites; }

private:
  void ShowOnSprites(unsigned short frame);

  CGraphics* m_pGraphics;
  std::vector<CGraphicalObject*> m_Sprites;  // owned, in the order added
};
