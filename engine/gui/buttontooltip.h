#pragma once
// The hover tooltip of a button-like widget: a text box made from the widget's tooltip
// record and the clock that measures how long the mouse has rested on the widget. The box is
// an entry of the interface object's live-widget list like any widget; the button keeps it
// hidden until the hover rules show it and kills it with itself, so rebuilt screens leave no
// boxes behind.

#include <memory>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"

class CClock;
class CGui;
class CTextBox;

class CButtonTooltip
{
public:
  // Hover times, seconds: the tooltip text shows after the first, the delayed one after the
  // second (neither at exactly that time).
  static constexpr double SHOW_AFTER = 0.5;
  static constexpr double DELAYED_AFTER = 2.0;

  // A box of the record boxType, deactivated at the anchor plus (30, 10) with the text (none
  // when text is null), unless boxType is "NOTOOLTIP" or empty; the clock from the system.
  CButtonTooltip(CGui& gui, CString const& boxType, CVector2<short> anchor, CString const* text);
  // Kills the box when the interface object still lists it.
  ~CButtonTooltip();
  CButtonTooltip(CButtonTooltip const&) = delete;
  CButtonTooltip& operator=(CButtonTooltip const&) = delete;

  CTextBox* GetBox() const { return m_pBox; }
  void Activate();
  void Deactivate();
  // The box takes the text (laid out again when it differs) and moves to the anchor plus (30, 10).
  void SetText(CString const& text, CVector2<short> anchor);
  void MoveTo(CVector2<short> anchor);
  // Deactivates and kills the box and forgets it.
  void Kill();

  // The clock stops (reads 0).
  void StopClock();
  // Starts the clock when it reads exactly 0; the seconds it reads.
  double HoverTime();

private:
  CGui& m_Gui;
  CTextBox* m_pBox = nullptr;     // the interface object's; null when none
  std::unique_ptr<CClock> m_pClock;
};
