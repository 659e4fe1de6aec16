#pragma once
// The track: a button drawn as one sprite whose frame follows the state (1 up, 2 down,
// 3 over, 4 disabled); the strip a scroll bar's slider runs along, or a widget of its own.
// Input is the button's. Its tooltip box, when its record names one, shows the tooltip text
// after half a second of hovering and the delayed text after two seconds, and is killed with
// the track.

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/button.h"
#include "engine/gui/buttontooltip.h"

class C2dObject;
class CGraphicalObject;
class CGraphics;
class CGuiType;

class CTrack : public CButton
{
public:
  // The parent name is not used; tooltip names the text-box record of the tooltip.
  CTrack(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& sprite, CVector2<short> position,
         CString parentName, CString tooltip, CString tooltipText, CString delayedTooltipText, C2dObject* parent);
  ~CTrack() override;

  void KillObject() override;
  void Show() override;
  void Hide() override;
  CVector2<short> GetPosition() override { return m_Position; }
  CVector2<short> GetPositionAtScreen() override;
  void AttachTo(C2dObject* parent) override;
  void MoveToFront() const override;
  void MoveToBack() const override;
  void MoveTo(CVector2<short> position) override;
  void MoveTo(CVector3<float>) override {}
  void ActivateCurrentState(CMouse* mouse) override;
  CGraphicalObject* AccessSprite() const override { return m_pSprite; }
  CVector2<short> GetSize() override;

  void SetSize(short width, short height);
  void SetOriginalPosition(CVector2<short> position) { m_KeptPosition = position; }
  CVector2<short> GetOriginalPosition() const { return m_KeptPosition; }
  CTextBox* GetTooltipBox() const { return m_Tooltip.GetBox(); }

private:
  CGraphics* m_pGraphics;
  CVector2<short> m_Position;
  CVector2<short> m_KeptPosition;         // for the owner; the track does not use it
  CGraphicalObject* m_pSprite = nullptr;  // owned; null: inert
  CButtonTooltip m_Tooltip;
  CString m_TooltipText;                  // localised
  CString m_DelayedTooltipText;
  C2dObject* m_pParent;
};
