#pragma once
// An icon: a button-like widget showing one drawing object without caption, tooltip or sound,
// either a 2D sprite on the screen or a 3D object in a graphics set. It takes clicks like any
// button, but its look does not follow the button state by itself: its owner picks the frame
// (SetState: state + 1) and the super state (SetFrame), may tint it (drawn untinted while the
// mouse is over it), scale it, move it, swap its sprite and hide it for good (StayHidden).
//
// A sprite or object type name the graphics lack gives no drawing object (logged once): the
// icon is never under the mouse. A 3D icon's object stays in its graphics set: a parent 2D
// object is remembered, and the object is not hung under it.

#include <memory>

#include "engine/foundation/color.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/button.h"
#include "engine/gui/guiorientation.h"

class C2dObject;
class CClock;
class CGraphicalObject;
class CGraphics;
class CGraphicsSet;

class CQRIcon : public CButton
{
public:
  // For a 2D icon the 3D position's x and y are its position, placed by the orientation in
  // the parent size.
  CQRIcon(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& sprite, CGraphicsSet& set,
          CVector3<float> position, bool is2d, C2dObject* parent, float scale, EGuiOrientation orientation,
          CVector2<int> parentSize);
  ~CQRIcon() override;

  bool OnCollideWithMouseLine() override { return CButton::OnCollideWithMouseLine(); }
  // The hover tint, then the button's update; the frame stays what SetState set.
  void Update(CMouse* mouse) override;
  // The animation advanced by the time since the last call, the tint, the button's own.
  void UpdateInner(CMouse* mouse) override;
  void ActivateCurrentState(CMouse*) override {}
  void KillObject() override;
  void Show() override;
  void Hide() override;
  CVector2<short> GetPosition() override { return m_Position; }
  void SetFrame(int frame) override;
  int GetFrame() override;
  CVector2<short> GetPositionAtScreen() override;
  void AttachTo(C2dObject* parent) override;
  void SetModulateColor(CColor colour) override;
  int GetCustomValue() override;
  void SetCustomValue(int value) override;
  void SetExclusive(bool exclusive) override { CButton::SetExclusive(exclusive); }
  EButtonState GetState() override { return m_eState; }
  // The state, and the frame state + 1 (up 1, down 2, over 3, disabled 4).
  void SetState(EButtonState state) override;
  void MoveTo(CVector2<short> position) override;
  void MoveTo(CVector3<float> position) override;
  void MoveTo(CPoint<int> position);
  // A 2D icon on the screen itself moves with its orientation's anchor.
  void FollowScreen(CPoint<int> screen) override;
  // A 2D sprite of that type in place of the drawing object (nothing for an unknown name):
  // the current state's frame, its own super state, at the position.
  void ChangeSprite(CString const& name) override;
  CVector2<short> GetSize() override;
  void MoveToFront() const override;
  void MoveToBack() const override;

  virtual CVector2<float> GetScreenPosition();
  virtual CPoint<int> GetRelativeScreenPosition();
  virtual void SetScreenPosition(CPoint<int>& position);

  void SetScale(float scale);
  float GetScale() const { return m_fScale; }
  CGraphicalObject* GetSprite() const { return m_pSprite; }
  // The set a 3D object of the icon lives in.
  CGraphicsSet* GetGraphicsSet() const { return m_pSet; }
  // Hides the icon; Show never shows it again.
  void StayHidden();
  // The drawing object of that name in place of the present one.
  void SetSprite(CString const& name, CGraphicsSet& set, C2dObject* parent);
  bool Is2d() const { return m_bIs2d; }
  CVector3<float> const& Get3dPosition() const { return m_3dPosition; }

private:
  void ApplyTint();
  void ForgetSprite();

  CGraphicalObject* m_pSprite = nullptr;  // owned; null: draws nothing
  C2dObject* m_pParent;
  CGraphics* m_pGraphics;
  CGraphicsSet* m_pSet;
  CVector3<float> m_3dPosition;
  std::unique_ptr<CClock> m_pClock;
  float m_fClockMark = 0.0f;
  CVector2<short> m_Position;             // the 2D position last moved to
  bool m_bIs2d;
  float m_fScale;
  EGuiOrientation m_eOrientation;
  CVector2<int> m_ParentSize;
  bool m_bColorSet = false;
  CColor m_Color;
  bool m_bStayHidden = false;
  bool m_bObserving = false;
};
