#pragma once
// The scroll bar: one number between a minimum and a maximum on a grid of fixed steps, shown
// by four widgets of button records that hang from an origin object of the bar's own: a
// decrease and an increase button at the ends, a track between them and a slider (a drag
// button) on the track. An end button's click steps the value towards its end; holding it
// repeats, faster the longer it is held; dragging the slider follows the mouse and snaps to
// the grid; a click on the track jumps there. Every change reaches the observers as
// OnValueSet then OnValueChange, and a user's change sets the changed flag (WasChanged).
//
// The increase button (`rightButton`) sits at the right end of a horizontal bar and at the top
// of a vertical one; the minimum is at the left or top end of the travel. On a horizontal bar
// SetValue recomputes the value from the slider's place and so notifies twice and always sets
// the changed flag; on a vertical bar it notifies once. A bar whose minimum equals its maximum
// keeps its slider at the start.
//
// The parts are entries of the interface object's live-widget list, which owns them; the bar
// shows, hides, kills and orders them with itself. A new bar is hidden.

#include <memory>

#include "engine/foundation/constrainedvalue.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/scrollbarobserver.h"

class C2dObject;
class CButtonDrag;
class CButtonStandard;
class CClock;
class CGraphics;
class CScrollbarType;
class CTrack;

class CScrollbar : public CGuiObject, public TScrollbar, public CButtonObserver
{
public:
  // The four part names are button records of the bar's record (or of its parent record); the
  // parent name is not used. A step that is not positive becomes 1 (the span when smaller).
  CScrollbar(CGuiType* type, CGraphics& graphics, CGui& gui, CScrollbarType& record, CString const& slider,
             CString const& track, CString const& increase, CString const& decrease, CVector2<short> position,
             CVector2<unsigned short> size, CVector2<unsigned short> border, float maximum, float minimum,
             float start, float step, CString const& parent, unsigned short horizontal, bool lockable, bool drag);
  // Releases the clock, the glue and the origin object; the parts are the interface object's.
  ~CScrollbar() override;

  // TScrollbar.
  float GetValue() override { return m_fValue; }
  void SetRange(CDiscreteRange const& range) override;
  CDiscreteRange GetRange() override { return m_Range; }
  void SetValue(CFixedPoint value, bool changed) override;
  void SetConstrainedValue(int value) override { m_nConstrainedValue = value; }
  int GetConstrainedValue() override { return m_nConstrainedValue; }
  // The float rounded to thousandths first.
  void SetValue(float value, bool changed) { SetValue(CFixedPoint(value), changed); }

  // The bar reacts through its glue objects; the observer events of the bar itself do nothing.
  void OnClick() override {}
  void OnDrag() override {}
  void OnDown() override {}
  void OnUp() override {}
  void OnOver() override {}
  virtual void ActivateCurrentState() {}

  // The widget: the parts take their input themselves.
  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  // Keeps the mouse for the slider and the track.
  void Update(CMouse* mouse) override { m_pMouse = mouse; }
  void KillObject() override;
  void Show() override;
  void Hide() override;
  CVector2<short> GetPosition() override;
  CVector2<short> GetPositionAtScreen() override { return GetPosition(); }
  // The origin object hangs from the parent.
  void AttachTo(C2dObject* parent) override;
  // The origin object hangs from nothing.
  void Detach();
  using TScrollbar::Attach;
  using TScrollbar::Detach;
  void MoveToFront() const override;
  void MoveToBack() const override;
  void SetScope(CString const& scope) override;

  float GetMin() const { return m_Range.GetMin().Get(); }
  float GetMax() const { return m_Range.GetMax().Get(); }
  float GetStep() const { return m_Range.GetStep().Get(); }
  // The changed flag, cleared by the asking.
  bool WasChanged();
  // Where the slider would stand for the value, in the coordinates the parts are laid out in.
  CVector2<float> GetWindowPositionFromValue(float value);

  void Lock();
  void PermaLock();
  void PeramUnlock();
  bool IsLocked();
  // Clicks on the track no longer move the value.
  void DisallowJumps();

  CButtonStandard* GetIncButton() const { return m_pIncrease; }
  CButtonStandard* GetDecButton() const { return m_pDecrease; }
  CButtonDrag* GetSliderButton() const { return m_pSlider; }
  CTrack* GetTrackButton() const { return m_pTrack; }

  // The origin object moves to the position plus half the screen.
  void MoveTo(CVector2<short> position);
  // Lays the parts out for a new size from the origin's corner; -1 keeps a side, a negative
  // side becomes 40; nothing when neither side changes.
  void SetSize(CVector2<short> size);
  CVector2<short> GetSize() const { return CVector2<short>(m_nWidth, m_nHeight); }
  bool IsHorizontal() const { return m_nHorizontal != 0; }
  CVector2<unsigned short> GetBorder() const { return m_Border; }
  // The slider's offset: along the axis from the start of the travel; across it its coordinate.
  CVector2<float> GetSliderOffset() const { return m_SliderOffset; }

  // The parts' notifications, bound by the glue.
  void SliderMoved();
  void SliderClicked();
  void SliderReleased() {}
  void SliderDblClicked();
  void SliderRightClicked(CGuiObject*) { SliderDblClicked(); }
  void IncClicked();
  void IncDown();
  void IncButtonUp();
  void DecClicked();
  void DecDown();
  void DecButtonUp();

private:
  // The length the slider travels along the axis.
  float TravelLength();
  // The slider's offset along the axis for a value.
  float PositionOfValue(float value);
  float GetPosFromValue() { return PositionOfValue(m_fValue); }
  void SetPos();
  void MoveSlider();
  void SetValueFromPos(float offset);
  // Every change goes through here and is told.
  void ChangeValue(CFixedPoint delta, bool changed);
  // The parts placed from a corner for a size.
  void Layout(short x, short y, short width, short height);
  void StepBy(int sign);
  void Hold();
  void PlaceAlongAxis();

  CGraphics& m_Graphics;
  CScrollbarType* m_pRecord;
  CVector2<float> m_Position;
  CVector2<short> m_TrackPosition, m_DecreasePosition, m_IncreasePosition;
  CVector2<float> m_SliderOffset;
  CButtonDrag* m_pSlider = nullptr;
  CButtonObserverGlue<CScrollbar> m_TrackGlue;
  CButtonObserverGlue<CScrollbar> m_SliderGlue;
  CTrack* m_pTrack = nullptr;
  CButtonStandard* m_pDecrease = nullptr;
  CButtonObserverGlue<CScrollbar> m_IncreaseGlue;
  CButtonStandard* m_pIncrease = nullptr;
  CButtonObserverGlue<CScrollbar> m_DecreaseGlue;
  std::unique_ptr<CClock> m_pHoldClock;
  int m_nFineFactor = 1;                 // with Shift a step is factor x 0.01 of the step
  CMouse* m_pMouse = nullptr;
  short m_nHeight, m_nWidth;
  CVector2<unsigned short> m_Border;     // kept; the layout does not use it
  float m_fValue;
  float m_fRepeatDelay = 0.5f;           // seconds; a held end button steps every 0.3 of it
  float m_fHoldTime = 0.0f;
  CDiscreteRange m_Range;
  unsigned short m_nHorizontal;
  int m_nConstrainedValue = 0;
  bool m_bLockable;
  bool m_bDrag;
  bool m_bChanged = false;
  bool m_bPermanentlyLocked = false;
  bool m_bJumps = true;                  // the track glue is attached
  C2dObject* m_pOrigin;
};
