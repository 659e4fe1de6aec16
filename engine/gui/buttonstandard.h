#pragma once
// The ordinary 2D button. One drawing object shows it: a sprite whose state frame follows the
// button state (1 up, 2 down, 3 over, 4 disabled), a sprite with a caption, or a caption
// alone. It may carry a caption font, an over, down, up and click sound, a shortcut key (from
// its record) and a hover tooltip: the tooltip text after half a second over the button, the
// delayed text after two seconds, hidden again as soon as the button is up, down or disabled.
//
// Its position counts from the corner or centre of the parent area that the orientation
// names. A button whose record gives nothing to draw with (no known sprite type, no caption
// with a font) is inert: no drawing object, so never under the mouse.

#include <memory>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/button.h"
#include "engine/gui/buttontooltip.h"
#include "engine/gui/guiorientation.h"

class C2dObject;
class CButtonType;
class CFont;
class CGraphicalObject;
class CGraphics;
class CTextBox;

class CButtonStandard : public CButton
{
public:
  // The parent name is accepted and not used; tooltipType names the text-box record of the
  // tooltip; size is that of a caption-only button.
  CButtonStandard(CButtonType* type, CGraphics& graphics, CGui& gui, CString const& sprite, CVector2<short> position,
                  CString parentName, CString tooltipType, CString tooltipText, CString delayedTooltipText,
                  C2dObject* parent, CString text, CString font, EGuiOrientation orientation,
                  CVector2<int> parentSize, CPoint<int> size);
  // Stops observing the sprite and deletes it; the tooltip box is killed if still listed.
  ~CButtonStandard() override;

  virtual void OnUp();
  virtual void OnDown();
  virtual void OnOver();
  virtual void OnDisable();

  void KillObject() override;
  void Show() override;
  void Hide() override;
  CVector2<short> GetPosition() override { return m_Position; }
  void SetFrame(int frame) override;
  int GetFrame() override;
  CVector2<short> GetPositionAtScreen() override;
  void AttachTo(C2dObject* parent) override;
  int GetCustomValue() override;
  void SetExclusive(bool exclusive) override;
  void MoveTo(CVector2<short> position) override;
  void MoveTo(CVector3<float>) override {}
  void SetText(CString const& text, CFont* font) override;
  CFont* GetFont() override { return m_pFont; }
  void SetCustomValue(int value) override;
  void ChangeSprite(CString const& name) override;
  CString const& GetSpriteName() const { return m_SpriteName; }
  CGraphicalObject* AccessSprite() const override { return m_pSprite; }
  CString const& GetString() const override { return m_Text; }
  CVector2<short> GetSize() override;
  void SetAlpha(float alpha) override;
  // Plays the click sound unless it is playing already.
  void OnClick() override;
  void ActivateCurrentState(CMouse* mouse) override;
  // The sprite moves to the front (or back) of its parent's objects, the button to the front
  // (or back) of the live-widget list.
  void MoveToFront() const override;
  void MoveToBack() const override;

  CVector2<short> GetOriginalPosition() const { return m_OriginalPosition; }
  void SetOriginalPosition(CVector2<short> position) { m_OriginalPosition = position; }
  // The sprite's lower right corner becomes (right, bottom), then its upper left (left, top).
  void CutContent(unsigned short right, unsigned short bottom, unsigned short left, unsigned short top);

  CTextBox* GetTooltipBox() const { return m_pTooltip ? m_pTooltip->GetBox() : nullptr; }
  // The record's tooltip texts, localised; a screen shows them when the button has no box.
  CString const& GetTooltipText() const { return m_TooltipText; }
  CString const& GetDelayedTooltipText() const { return m_DelayedTooltipText; }
  unsigned short GetSpriteState() const { return m_nSpriteState; }
  int GetOverSound() const { return m_nOverSound; }
  int GetUpSound() const { return m_nUpSound; }
  int GetDownSound() const { return m_nDownSound; }
  int GetClickSound() const { return m_nClickSound; }

private:
  // Shows the frame; answers whether the sprite showed another one before.
  bool ShowFrame(unsigned short frame);
  void PlaySound(int id);
  void ObserveSprite();
  void ForgetSprite();

  CGraphics* m_pGraphics;
  CVector2<short> m_Position;          // in the parent area, before the orientation
  CVector2<short> m_OriginalPosition;  // kept for owners that move the button and want it back
  CGraphicalObject* m_pSprite = nullptr;  // owned, deleted through the graphics; null: inert
  bool m_bCaptionOnly = false;            // the sprite is the caption's text object
  bool m_bTextSprite = false;             // the sprite draws a caption over its frames
  CString m_SpriteName;                   // the sprite type the button is drawn with
  std::unique_ptr<CButtonTooltip> m_pTooltip;
  CString m_TooltipType;
  CString m_TooltipText;               // localised
  CString m_DelayedTooltipText;
  CString m_Text;                      // the caption
  CFont* m_pFont = nullptr;
  C2dObject* m_pParent;                // null: the top level
  EGuiOrientation m_eOrientation;
  CVector2<int> m_ParentSize;
  int m_nOverSound = -1, m_nDownSound = -1, m_nUpSound = -1, m_nClickSound = -1;  // -1: none
  unsigned short m_nSpriteState = 1;   // the frame last shown: 1 up, 2 down, 3 over, 4 disabled
  short m_nFrame = 1;                  // the sprite's super state
  CPoint<int> m_Size;
  CButtonType* m_pButtonType;
  int m_nCustomValue = -1;
  bool m_bObserving = false;
};
