/*
 * Joins two buttons, a slider and a track into one control that turns a position along its axis
 * into a value on a discrete range, and back. The parts hang on one origin object, so moving the
 * bar moves that object and leaves the parts' places within it alone. Clicks and drags come in
 * through the glue objects, change the value through ChangeValue, which keeps it on the range and
 * tells the observers, and then put the slider where the resulting value belongs. Layout has to
 * run before the slider is placed, as the slider's travel is measured from the buttons. The lock
 * is the slider's disabled state, not a flag of the bar.
 */
#include "engine/gui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/system.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/gui.h"
#include "engine/gui/scrollbartype.h"
#include "engine/gui/track.h"

namespace
{
// A step that is not positive would leave the grid undefined.
CFixedPoint UsableStep(CFixedPoint minimum, CFixedPoint maximum, CFixedPoint step)
{
  if (step > CFixedPoint(0))
    return step;
  // A span below 1 becomes the step itself, so a range from 0 to 0.4 has the step 0.4 and can
  // still reach both ends. A wider, empty or reversed span gets 1.
  CFixedPoint const span = maximum - minimum;
  return span > CFixedPoint(0) && span < CFixedPoint(1) ? span : CFixedPoint(1);
}

CDiscreteRange RangeOf(float minimum, float maximum, float step)
{
  CFixedPoint const low(minimum), high(maximum);
  return CDiscreteRange(low, high, UsableStep(low, high, CFixedPoint(step)));
}

// A record's start value off its range, or no number at all, would be shown until the first
// change: it is brought onto the range (not snapped to the grid).
float StartOnRange(float start, CDiscreteRange const& range)
{
  // The ends may come in reversed order, and std::clamp requires the lower bound first.
  float const a = range.GetMin().Get(), b = range.GetMax().Get();
  float const low = std::min(a, b), high = std::max(a, b);
  // Clamping would let a NaN through, since comparisons with it are false; it becomes the range's
  // minimum instead.
  if (std::isnan(start))
    return a;
  return std::clamp(start, low, high);
}

// Takes every child off the object, so that deleting it leaves no child pointing at it.
void DetachChildren(C2dObject* object)
{
  // The loop ends because detaching a child removes it as the object's child link, so the next
  // turn finds another child or none.
  while (CGraphicalObject* child = object->GetChildLink())
    child->DetachFromAll();
}
} // namespace

CScrollbar::CScrollbar(CGuiType* type, CGraphics& graphics, CGui& gui, CScrollbarType& record, CString const& slider,
                       CString const& track, CString const& increase, CString const& decrease,
                       CVector2<short> position, CVector2<unsigned short> size, CVector2<unsigned short> border,
                       float maximum, float minimum, float start, float step, CString const&,
                       unsigned short horizontal, bool lockable, bool drag)
  : CGuiObject(type, &gui), m_Graphics(graphics), m_pRecord(&record), m_Position(position.x, position.y),
    m_TrackGlue(*this, &CScrollbar::SliderMoved, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr),
    m_SliderGlue(*this, &CScrollbar::SliderClicked, nullptr, &CScrollbar::SliderReleased, nullptr, nullptr,
                 &CScrollbar::SliderDblClicked, nullptr, &CScrollbar::SliderRightClicked, nullptr),
    m_IncreaseGlue(*this, &CScrollbar::IncClicked, &CScrollbar::IncDown, &CScrollbar::IncButtonUp, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr),
    m_DecreaseGlue(*this, &CScrollbar::DecClicked, &CScrollbar::DecDown, &CScrollbar::DecButtonUp, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr),
    m_nHeight(static_cast<short>(size.y)), m_nWidth(static_cast<short>(size.x)), m_Border(border), m_fValue(start),
    m_Range(RangeOf(minimum, maximum, step)), m_nHorizontal(horizontal), m_bLockable(lockable), m_bDrag(drag)
{
  // This replaces the raw start value from the initializer list, which needs the finished m_Range
  // to be checked.
  m_fValue = StartOnRange(start, m_Range);
  CPoint<int> const screen = graphics.GetResolution();
  m_pOrigin = new C2dObject(CVector2<unsigned short>(static_cast<unsigned short>(screen.x),
                                                     static_cast<unsigned short>(screen.y)));
  graphics.AppendToOrigo(m_pOrigin);

  // The record has to supply all four parts: they are used from here on without a test for null.
  m_pIncrease = record.CreateButtonStandard(increase, m_pOrigin);
  m_pDecrease = record.CreateButtonStandard(decrease, m_pOrigin);
  m_pSlider = record.CreateButtonDrag(slider, m_pOrigin);
  m_pTrack = record.CreateTrack(track, m_pOrigin);
  m_pIncrease->Show();
  m_pDecrease->Show();
  m_pSlider->Show();
  m_pTrack->Show();
  // The buttons need their places first, because PlaceAlongAxis works out the slider's travel from
  // them.
  Layout(position.x, position.y, m_nWidth, m_nHeight);
  m_pIncrease->Attach(&m_IncreaseGlue);
  m_pDecrease->Attach(&m_DecreaseGlue);
  m_pSlider->Show();
  PlaceAlongAxis();
  // Without dragging, neither the slider nor the track reports to the bar, and the value changes
  // through the buttons or through calls from outside.
  if (m_bDrag)
  {
    m_pSlider->Attach(&m_SliderGlue);
    m_pTrack->Attach(&m_TrackGlue);
  }
  else
    m_bJumps = false;
  m_pHoldClock.reset(CSystem::AccessInstance()->CreateClock());

  // The parts begin hidden and appear with Show.
  m_pSlider->Hide();
  m_pTrack->Hide();
  m_pDecrease->Hide();
  m_pIncrease->Hide();
  // The slider lies over the track, so it has to be in front of it.
  m_pSlider->MoveToFront();
}

CScrollbar::~CScrollbar()
{
  // Parts still listed outlive the bar: they must not call its glue.
  CGui* gui = GetGui();
  if (gui->IsValid(m_pSlider))
    m_pSlider->Detach(&m_SliderGlue);
  // The track glue is attached just while jumps are allowed; DisallowJumps may already have
  // removed it.
  if (gui->IsValid(m_pTrack) && m_bJumps)
    m_pTrack->Detach(&m_TrackGlue);
  if (gui->IsValid(m_pIncrease))
    m_pIncrease->Detach(&m_IncreaseGlue);
  if (gui->IsValid(m_pDecrease))
    m_pDecrease->Detach(&m_DecreaseGlue);
  DetachChildren(m_pOrigin);
  m_pOrigin->DetachFromAll();
  m_Graphics.Delete2dObject(m_pOrigin, false);
}

// ---- Layout ----

void CScrollbar::Layout(short x, short y, short width, short height)
{
  // The increase button's size is used for both ends, so the layout expects the two buttons to be
  // equally large. On a horizontal bar 200 wide with buttons of 16, the track starts 16 in and is
  // 168 long, and the increase button stands at 184.
  CVector2<short> const b = m_pIncrease->GetSize();
  if (IsHorizontal())
  {
    m_DecreasePosition = CVector2<short>(x, y);
    m_TrackPosition = CVector2<short>(static_cast<short>(x + b.x), y);
    m_IncreasePosition = CVector2<short>(static_cast<short>(x + width - b.x), y);
    m_pTrack->SetSize(static_cast<short>(width - 2 * b.x), height);
  }
  else
  {
    // On a vertical bar the increase button is at the top and the decrease button at the bottom.
    // The minimum is at the top as well, since the slider's offset counts from there.
    m_IncreasePosition = CVector2<short>(x, y);
    m_TrackPosition = CVector2<short>(x, static_cast<short>(y + b.y));
    m_DecreasePosition = CVector2<short>(x, static_cast<short>(y + height - b.y));
    m_pTrack->SetSize(width, static_cast<short>(height - 2 * b.y));
  }
  m_pIncrease->MoveTo(m_IncreasePosition);
  m_pIncrease->SetOriginalPosition(m_IncreasePosition);
  m_pDecrease->MoveTo(m_DecreasePosition);
  m_pDecrease->SetOriginalPosition(m_DecreasePosition);
  m_pTrack->MoveTo(m_TrackPosition);
  m_pTrack->SetOriginalPosition(m_TrackPosition);
  // Across the axis the slider keeps to the corner.
  if (IsHorizontal())
    m_SliderOffset.y = y;
  else
    m_SliderOffset.x = x;
}

// The free way of the slider's near edge between the buttons. A horizontal bar 200 wide with
// buttons of 16 and a slider of 20 gives 184 - 16 - 0 - 20 = 148. It is 0 or less when the slider
// fills the gap.
float CScrollbar::TravelLength()
{
  CVector2<short> const inc = m_pIncrease->GetPosition(), dec = m_pDecrease->GetPosition();
  CVector2<short> const incSize = m_pIncrease->GetSize(), decSize = m_pDecrease->GetSize();
  CVector2<short> const slider = m_pSlider->GetSize();
  if (IsHorizontal())
    return float(inc.x - decSize.x - dec.x - slider.x);
  return float(dec.y - incSize.y - inc.y - slider.y);
}

float CScrollbar::PositionOfValue(float value)
{
  float const span = m_Range.GetMax().Get() - m_Range.GetMin().Get();
  // An empty span has no position but the start.
  if (span == 0.0f)
    return 0.0f;
  // The reverse of SetValueFromPos: with a travel of 200 and a range from 10 to 60, the value 30
  // stands at 200 * 20 / 50 = 80.
  return TravelLength() * (value - m_Range.GetMin().Get()) / span;
}

void CScrollbar::PlaceAlongAxis()
{
  if (IsHorizontal())
    m_SliderOffset.x = GetPosFromValue();
  else
    m_SliderOffset.y = GetPosFromValue();
  MoveSlider();
}

void CScrollbar::SetPos()
{
  // Across the axis the slider keeps the coordinate of the last layout: the bar's own position
  // would count twice once the origin object stands there.
  PlaceAlongAxis();
}

void CScrollbar::MoveSlider()
{
  // Along the axis the offset counts from the inner end of the first button; across it, it is
  // already a coordinate within the origin object.
  CVector2<short> const dec = m_pDecrease->GetPosition(), inc = m_pIncrease->GetPosition();
  if (IsHorizontal())
    m_pSlider->MoveToPosition(CVector2<short>(static_cast<short>(dec.x + m_pDecrease->GetSize().x + m_SliderOffset.x),
                                              static_cast<short>(m_SliderOffset.y)));
  else
    m_pSlider->MoveToPosition(CVector2<short>(static_cast<short>(m_SliderOffset.x),
                                              static_cast<short>(inc.y + m_pIncrease->GetSize().y + m_SliderOffset.y)));
}

CVector2<float> CScrollbar::GetWindowPositionFromValue(float value)
{
  // Gives the place MoveSlider would use for the value, but leaves the slider where it is.
  float const along = PositionOfValue(value);
  if (IsHorizontal())
    return CVector2<float>(along + m_pDecrease->GetPosition().x + m_pDecrease->GetSize().x, m_SliderOffset.y);
  return CVector2<float>(m_SliderOffset.x, along + m_pIncrease->GetPosition().y + m_pIncrease->GetSize().y);
}

void CScrollbar::SetSize(CVector2<short> size)
{
  // -1 stands for a dimension to be left alone. An unchanged size returns early and spares the
  // parts a new layout.
  bool const sameWidth = size.x == -1 || size.x == m_nWidth;
  bool const sameHeight = size.y == -1 || size.y == m_nHeight;
  if (sameWidth && sameHeight)
    return;
  short width = size.x == -1 ? m_nWidth : size.x;
  short height = size.y == -1 ? m_nHeight : size.y;
  // Other negative sizes, as a very small owner may ask for, become 40.
  m_nWidth = width < 0 ? 40 : width;
  m_nHeight = height < 0 ? 40 : height;
  // The parts are laid out from 0, 0 because the origin object carries the bar's own position.
  Layout(0, 0, m_nWidth, m_nHeight);
  MoveSlider();
  SetPos();
}

void CScrollbar::MoveTo(CVector2<short> position)
{
  m_Position = CVector2<float>(position.x, position.y);
  CPoint<int> const screen = m_Graphics.GetResolution();
  // Half the screen is added for the origin object: on a screen of 800 by 600, the bar position
  // 10, 20 moves it to 410, 320.
  m_pOrigin->MoveTo(CPoint<int>(position.x + screen.x / 2, position.y + screen.y / 2));
}

CVector2<short> CScrollbar::GetPosition()
{
  return CVector2<short>(static_cast<short>(m_Position.x), static_cast<short>(m_Position.y));
}

// ---- Values ----

void CScrollbar::ChangeValue(CFixedPoint delta, bool changed)
{
  // The change is added first and limited afterwards: on a range from 0 to 100, the value 98 plus
  // 5 ends at 100. A delta of 0 keeps the value on the range and tells the observers again.
  CFixedPoint const t = CFixedPoint(m_fValue) + delta;
  if (m_Range.GetMin() <= t && t <= m_Range.GetMax())
    m_fValue = m_Range.GetClosest(t).Get();
  else if (t > m_Range.GetMax())
    m_fValue = m_Range.GetMax().Get();
  else
    m_fValue = m_Range.GetMin().Get();
  // The flag serves WasChanged alone; observers are told whether or not it is set.
  if (changed)
    m_bChanged = true;
  // The new value is stored before the notices go out, because observers read it back from the
  // bar.
  NotifyValueSet(this, CFixedPoint(m_fValue));
  NotifyValueChange();
}

void CScrollbar::SetValueFromPos(float offset)
{
  float const length = TravelLength();
  CFixedPoint const minimum = m_Range.GetMin();
  // A slider that fills the travel, or an empty span, stands at the minimum.
  if (length <= 0.0f)
    m_fValue = minimum.Get();
  else
  {
    float const span = m_Range.GetMax().Get() - minimum.Get();
    // The share of the travel is applied to the span: an offset of 80 on a travel of 200 with a
    // range from 10 to 60 gives 10 + 0.4 * 50 = 30, which is then put on the grid.
    m_fValue = m_Range.GetClosest(minimum + CFixedPoint(offset / length * span)).Get();
  }
  ChangeValue(CFixedPoint(0), true);
}

void CScrollbar::SetValue(CFixedPoint value, bool changed)
{
  // The value is brought onto the grid before the slider's place is worked out from it. The lock
  // is not consulted: it stops the user's input, not calls from code.
  m_fValue = m_Range.GetClosest(value).Get();
  if (IsHorizontal())
  {
    m_SliderOffset = CVector2<float>(GetPosFromValue(), m_SliderOffset.y);
    SetValueFromPos(m_SliderOffset.x);
    MoveSlider();
    ChangeValue(CFixedPoint(0), changed);
  }
  else
  {
    m_SliderOffset = CVector2<float>(m_SliderOffset.x, GetPosFromValue());
    MoveSlider();
    ChangeValue(CFixedPoint(0), changed);
  }
}

void CScrollbar::SetRange(CDiscreteRange const& range)
{
  // The step is checked again, as a range from a caller may bring one that is 0 or negative.
  m_Range = CDiscreteRange(range.GetMin(), range.GetMax(),
                           UsableStep(range.GetMin(), range.GetMax(), range.GetStep()));
  // A value outside the new range moves to its nearer end: 80 becomes 50 when the range shrinks to
  // 0 to 50. The observers are not told, so a caller that needs a notice has to set the value as
  // well.
  if (m_Range.GetMin().Get() > m_fValue)
    m_fValue = m_Range.GetMin().Get();
  else if (m_fValue > m_Range.GetMax().Get())
    m_fValue = m_Range.GetMax().Get();
  SetPos();
}

bool CScrollbar::WasChanged()
{
  // Reading clears the flag, so a change is reported once and a second reader would miss it.
  bool const changed = m_bChanged;
  m_bChanged = false;
  return changed;
}

// ---- The parts' notifications ----

void CScrollbar::StepBy(int sign)
{
  if (m_pSlider->GetState() == BUTTON_DISABLED)
    return;
  CFixedPoint d = m_Range.GetStep();
  CKeyBoard* keyboard = GetGui()->GetKeyBoard();
  if (keyboard != nullptr && keyboard->IsShiftDown())
    d = d * CFixedPoint(float(m_nFineFactor) * 0.01f);
  ChangeValue(sign > 0 ? d : -d, true);
  // ChangeValue leaves the slider alone, so it is moved here to where the new value belongs.
  PlaceAlongAxis();
}

void CScrollbar::IncClicked()
{
  // The sign turns with the axis: on a vertical bar this button is at the top, next to the
  // minimum, and steps the value down.
  StepBy(IsHorizontal() ? 1 : -1);
}

void CScrollbar::DecClicked()
{
  // The bottom button of a vertical bar steps towards the maximum.
  StepBy(IsHorizontal() ? -1 : 1);
}

void CScrollbar::Hold()
{
  if (m_pSlider->GetState() == BUTTON_DISABLED)
    return;
  double const t = m_pHoldClock->GetTime();
  // A reading of 0 means that the button has just gone down: the clock is started and no repeat is
  // due yet.
  if (t == 0.0)
  {
    m_pHoldClock->Start();
    return;
  }
  // The whole reading is taken, not the time since the last call, so a longer hold yields more
  // steps per call.
  m_fHoldTime = static_cast<float>(t);
}

void CScrollbar::IncDown()
{
  Hold();
  // With a repeat delay of 1, a reading of 0.4 gives one step and a reading of 1.0 gives three.
  // The delay has to be positive for the loop to end. The state is tested on each turn because an
  // observer told of a step may lock the bar.
  while (m_pSlider->GetState() != BUTTON_DISABLED && m_fHoldTime > 0.3f * m_fRepeatDelay)
  {
    m_fHoldTime -= 0.3f * m_fRepeatDelay;
    IncClicked();
  }
}

void CScrollbar::DecDown()
{
  Hold();
  // Works like IncDown; both buttons share the clock and the hold time.
  while (m_pSlider->GetState() != BUTTON_DISABLED && m_fHoldTime > 0.3f * m_fRepeatDelay)
  {
    m_fHoldTime -= 0.3f * m_fRepeatDelay;
    DecClicked();
  }
}

void CScrollbar::IncButtonUp()
{
  // The time left over is dropped, so the next press does not begin with repeats from this one.
  m_pHoldClock->Stop();
  m_fHoldTime = 0.0f;
}

void CScrollbar::DecButtonUp()
{
  m_pHoldClock->Stop();
  m_fHoldTime = 0.0f;
}

void CScrollbar::SliderClicked()
{
  // The mouse may not be known yet, and the position under it is what sets the value.
  if (m_pMouse != nullptr)
    SliderMoved();
}

void CScrollbar::SliderMoved()
{
  if (m_pSlider->GetState() == BUTTON_DISABLED || m_pMouse == nullptr)
    return;
  CPoint<int> const mouse = m_pMouse->GetAbsPos();
  // The mouse's distance from the inner end of the first button, in screen coordinates: with the
  // mouse at 150 and a decrease button at 100 that is 16 wide, it is 34. The slider's near edge
  // goes there, not its middle.
  float d;
  if (IsHorizontal())
    d = float(mouse.x - m_pDecrease->GetPositionAtScreen().x - m_pDecrease->GetSize().x);
  else
    d = float(mouse.y - m_pIncrease->GetPositionAtScreen().y - m_pIncrease->GetSize().y);
  float const length = float(static_cast<int>(TravelLength()));
  if (d > 0.0f && d < length)
  {
    (IsHorizontal() ? m_SliderOffset.x : m_SliderOffset.y) = d;
    SetValueFromPos(d);
  }
  else if (d <= 0.0f)
    SetValueFromPos(0.0f);
  else
    SetValueFromPos(length);
  // The slider is put back on the place of the stored value, so it moves in the steps of the grid
  // and not with each pixel of the mouse.
  PlaceAlongAxis();
}

void CScrollbar::SliderDblClicked()
{
  if (!m_bLockable)
    return;
  // A double click turns the lock on and off, but a permanent lock stays: the slider is then just
  // disabled again.
  if (m_pSlider->GetState() == BUTTON_DISABLED && !m_bPermanentlyLocked)
    m_pSlider->SetState(BUTTON_UP);
  else
    m_pSlider->SetState(BUTTON_DISABLED);
}

// ---- Locks ----

void CScrollbar::Lock()
{
  m_pSlider->Disable();
}

void CScrollbar::PermaLock()
{
  m_bPermanentlyLocked = true;
  m_pSlider->Disable();
}

void CScrollbar::PeramUnlock()
{
  // An ordinary lock alone is left in place. After PermaLock the slider is enabled even if it had
  // been locked in the ordinary way before.
  if (m_bPermanentlyLocked)
    m_pSlider->Enable();
  m_bPermanentlyLocked = false;
}

bool CScrollbar::IsLocked()
{
  return m_pSlider->GetState() == BUTTON_DISABLED;
}

void CScrollbar::DisallowJumps()
{
  // The test keeps a second call, or one on a bar made without dragging, from detaching glue that
  // is not attached.
  if (m_bJumps)
    m_pTrack->Detach(&m_TrackGlue);
  m_bJumps = false;
}

// ---- The widget ----

void CScrollbar::Show()
{
  SetVisible(true);
  m_pSlider->Show();
  m_pTrack->Show();
  m_pDecrease->Show();
  m_pIncrease->Show();
  // The slider is placed anew from the current value, so it is right from the moment it appears.
  SetPos();
}

void CScrollbar::Hide()
{
  SetVisible(false);
  m_pSlider->Hide();
  m_pTrack->Hide();
  m_pDecrease->Hide();
  m_pIncrease->Hide();
}

void CScrollbar::KillObject()
{
  // The four parts are widgets of their own and have to be killed along with the bar.
  CGuiObject::KillObject();
  m_pSlider->KillObject();
  m_pTrack->KillObject();
  m_pDecrease->KillObject();
  m_pIncrease->KillObject();
}

void CScrollbar::MoveToFront() const
{
  // The track goes first, so that the slider, moved after it, ends up in front of it.
  m_pTrack->MoveToFront();
  m_pSlider->MoveToFront();
  m_pDecrease->MoveToFront();
  m_pIncrease->MoveToFront();
  GetGui()->MoveToFront(this);
}

void CScrollbar::MoveToBack() const
{
  m_pTrack->MoveToBack();
  m_pSlider->MoveToBack();
  m_pDecrease->MoveToBack();
  m_pIncrease->MoveToBack();
  GetGui()->MoveToBack(this);
}

void CScrollbar::SetScope(CString const& scope)
{
  CGuiObject::SetScope(scope);
  // The parts follow the bar into the scope, as they are widgets with scopes of their own.
  m_pSlider->SetScope(scope);
  m_pTrack->SetScope(scope);
  m_pDecrease->SetScope(scope);
  m_pIncrease->SetScope(scope);
}

void CScrollbar::AttachTo(C2dObject* parent)
{
  // The origin leaves its former parent first, so that it does not hang on two. The parts hang on
  // the origin and go along.
  m_pOrigin->DetachFromAll();
  m_pOrigin->AttachTo(parent);
}

void CScrollbar::Detach()
{
  // The origin is left without a parent, including the graphics root it was given in the
  // constructor, until AttachTo gives it one.
  m_pOrigin->DetachFromAll();
}
