#pragma once
// The 3D button: a button drawn as a 3D object of a graphics set, placed by a 3D position.
// Its state frame follows the button state (1 up, 2 down, 3 over, 4 disabled), set on the
// object only when the state changes. It keeps a tooltip record and texts but makes no
// tooltip box. A mesh name the graphics lack gives no object (logged once): the button is
// never picked.

#include <memory>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/button.h"

class CClock;
class CFont;
class CGraphicalObject;
class CGraphics;
class CGraphicsSet;

class C3DButton : public CButton
{
public:
  // The parent name is accepted and not used. A caption keeps the texture from being set.
  C3DButton(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& mesh, CVector2<short> position,
            CString parentName, CString tooltipType, CString tooltipText, CString delayedTooltipText, CString caption,
            CString font, CGraphicsSet& set, CVector3<float> position3d, CString texture);
  ~C3DButton() override;

  bool OnCollideWithMouseLine() override { return CButton::OnCollideWithMouseLine(); }
  // A 3D button keeps its priority.
  void SetPriority(float) override {}
  void KillObject() override;
  void Show() override;
  void Hide() override;
  // The position given at construction, whatever the moves.
  CVector2<short> GetPosition() override { return m_Position; }
  // The object to (x, y, 0).
  void MoveTo(CVector2<short> position) override;
  void MoveTo(CVector3<float> position) override;
  CFont* GetFont() override { return m_pFont; }
  CVector2<short> GetSize() override { return CVector2<short>(0, 0); }
  void ActivateCurrentState(CMouse* mouse) override;

  CGraphicalObject* GetObject() const { return m_pObject; }
  CVector3<float> const& Get3dPosition() const { return m_3dPosition; }
  // How often the object's frame was set: once at construction, then once a change of state.
  int GetFrameChanges() const { return m_nFrameChanges; }

private:
  void ShowFrame(unsigned short frame);

  CGraphics* m_pGraphics;
  CGraphicsSet* m_pSet;
  CVector2<short> m_Position;
  CVector2<short> m_StartingPosition;
  CVector3<float> m_3dPosition;
  CGraphicalObject* m_pObject = nullptr;  // owned, in the set; null: draws nothing
  CFont* m_pFont = nullptr;
  std::unique_ptr<CClock> m_pClock;       // the hover clock
  CString m_TooltipType, m_TooltipText, m_DelayedTooltipText;
  CString m_Text;
  bool m_bObserving = false;
  int m_nFrameChanges = 0;
};
