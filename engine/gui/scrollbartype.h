#pragma once
// The record of a scroll bar (`scrollbarType`): the names of the button records of its four
// parts (slider, track, rightButton for the increase button, leftButton for the decrease
// button), which it holds nested in its block or finds in its parent record; position, size,
// borderSize, minValue, maxValue, stepSize, startValue, priority, horizontal, lockable, drag.
//
// InitPostRead completes the nested button records, then takes each key it leaves unset
// (an empty name, a zero number, a point with a zero coordinate) from the records of its
// parent chain, nearest first; so a zero is the same as a missing key. A step that is still
// not positive afterwards is logged and becomes 1 (or the span, when that is smaller).

#include <vector>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guitype.h"

class C2dObject;
class CButtonDrag;
class CButtonStandard;
class CButtonType;
class CGraphics;
class CGui;
class CScrollbar;
class CTrack;

class CScrollbarType : public CGuiType, public CFactory
{
public:
  CScrollbarType(CGraphics& graphics, CGui& gui);
  ~CScrollbarType() override;

  void ReadMember(CReader& reader, int token) override;
  // A button record for guiButtonType; any other keyword is the default factory's.
  CPersistent* Create(CReader& reader, int token) override;
  using CFactory::Create;
  void InitPostRead(Registry* registry) override;
  using CGuiType::InitPostRead;
  CString GetParent() override { return m_Parent; }

  // A new, hidden bar of the record, owned by the caller; null (logged once) when a part's
  // button record is found neither here nor in the parent record.
  CScrollbar* Instantiate(CGraphics& graphics, CGui& gui);

  // The parts, hung from the bar's origin object and entered in the interface's list; null
  // when the button record is missing.
  CButtonStandard* CreateButtonStandard(CString const& name, C2dObject* origin);
  CButtonDrag* CreateButtonDrag(CString const& name, C2dObject* origin);
  CTrack* CreateTrack(CString const& name, C2dObject* origin);

  CString const& GetSliderName() const { return m_Slider; }
  CString const& GetTrackName() const { return m_Track; }
  CString const& GetIncreaseName() const { return m_RightButton; }
  CString const& GetDecreaseName() const { return m_LeftButton; }
  CPoint<int> const& GetPosition() const { return m_Position; }
  CPoint<int> const& GetSize() const { return m_Size; }
  CPoint<int> const& GetBorderSize() const { return m_BorderSize; }
  float GetMaxValue() const { return m_fMaxValue; }
  float GetMinValue() const { return m_fMinValue; }
  float GetStepSize() const { return m_fStepSize; }
  float GetStartValue() const { return m_fStartValue; }
  float GetPriority() const { return m_fPriority; }
  int GetHorizontal() const { return m_nHorizontal; }
  bool IsLockable() const { return m_bLockable; }
  bool CanDrag() const { return m_bDrag; }

private:
  // The button record of the name, from this record or its parent record.
  CButtonType* ButtonType(CString const& name);
  bool IsSet(int token) const;
  void CopyFrom(int token, CScrollbarType const& from);

  CString m_Slider, m_Track, m_RightButton, m_LeftButton;
  CString m_Parent;
  CPoint<int> m_Position;
  CPoint<int> m_Size;
  CPoint<int> m_BorderSize;
  float m_fMaxValue = 0.0f;
  float m_fMinValue = 0.0f;
  float m_fStepSize = 0.0f;
  float m_fStartValue = 0.0f;
  float m_fPriority = 0.0f;   // read and inherited; the bar does not use it
  int m_nHorizontal = 0;
  bool m_bLockable = false;
  bool m_bDrag = true;
  CGraphics* m_pGraphics;
  CGui* m_pGui;
  CTernary<CGuiType*> m_Buttons;  // owns the nested button records
  std::vector<int> m_Inherited;   // the keys the parent chain may fill
  bool m_bLoggedMissing = false;
};
