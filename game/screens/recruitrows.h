#pragma once
// What the province panel's recruiting pages (regiments, ships, mercenaries) share of their
// rows: the rows made from a row layout at the layout's places, the cost and the six combat
// ratings of a regiment as pips, and those ratings' tooltips.
#include <vector>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"
#include "game/state/tooltip.h"

class CButtonObserver;
class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CSubUnitDefinition;

namespace recruitrows
{
// The rows of the layout rowType, attached to the page under the row's name and index, the
// first at "build_unit" and each next "build_unit_offset" further, their "build_unit_banner"
// bound to the observer, hidden.
std::vector<CFixedWindow*> MakeRows(CInGameIdler& idler, CFixedWindow& page, char const* rowType, int count,
                                    CButtonObserver* recruit);
void DetachRows(std::vector<CFixedWindow*> const& rows, CButtonObserver* recruit);
// One decimal and the currency sign, the byte the fonts draw as the gold icon.
CString Money(CFixedPoint cost);
// The text box's text, changed only when it differs.
void SetText(CFixedWindow& window, char const* name, CString const& text);
// The six rating icons of a regiment row at the values plus one.
void FillRatings(CFixedWindow& row, CSubUnitDefinition const& type);
// The frame of the kind icon and of every rating icon: 0 shows none.
void ClearIcons(CFixedWindow& row, int frame);
// The tooltip of a rating icon of the row: its value and what the rating means. False when
// the widget is none of them.
bool RatingToolTip(CGuiObject* widget, CFixedWindow& row, CSubUnitDefinition const& type, CToolTip& tip);
} // namespace recruitrows
