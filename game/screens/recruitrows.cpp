/*
 * Builds and fills the rows that recruiting pages list their units in. MakeRows creates them
 * hidden and binds their banners to the caller's observer; the caller keeps the returned list,
 * fills the rows through SetText, FillRatings and ClearIcons, and hands the same list and observer
 * to DetachRows before the observer goes. One table of ratings drives the icons and their
 * tooltips, so both stay in step.
 */
#include "game/screens/recruitrows.h"

#include <cstdio>

#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/textbox.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/recruittexts.h"

using recruittexts::Is;
using recruittexts::Localised;
using recruittexts::WithNumber;

namespace
{
// A name that is missing or is not a position gives (0, 0); for the offset that would put the rows
// on top of each other.
CPoint<int> Position(CGui& gui, char const* name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
  return type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
}

struct SRating
{
  char const* icon;
  char const* key;      // the tooltip's text with $VALUE$
  char const* meaning;  // its delayed text
  int (CSubUnitDefinition::*value)() const;
};

// Each entry ties an icon to its text keys and to the getter that is called through the member
// pointer; a rating added here is filled, cleared and explained without other changes.
SRating const RATINGS[] = {
    {"morale_offensive", "OFFENSEMORALE", "MORALEDESCR", &CSubUnitDefinition::GetOffensiveMorale},
    {"morale_defensive", "DEFENSEMORALE", "MORALEDESCR", &CSubUnitDefinition::GetDefensiveMorale},
    {"fire_offensive", "OFFENSEFIRE", "FIREDESCR", &CSubUnitDefinition::GetOffensiveFire},
    {"fire_defensive", "DEFENSEFIRE", "FIREDESCR", &CSubUnitDefinition::GetDefensiveFire},
    {"shock_offensive", "OFFENSESHOCK", "SHOCKDESCR", &CSubUnitDefinition::GetOffensiveShock},
    {"shock_defensive", "DEFENSESHOCK", "SHOCKDESCR", &CSubUnitDefinition::GetDefensiveShock},
};
} // namespace

namespace recruitrows
{
std::vector<CFixedWindow*> MakeRows(CInGameIdler& idler, CFixedWindow& page, char const* rowType, int count,
                                    CButtonObserver* recruit)
{
  std::vector<CFixedWindow*> rows;
  CPoint<int> at = Position(idler.GetGui(), "build_unit");
  CPoint<int> const step = Position(idler.GetGui(), "build_unit_offset");
  for (int i = 0; i < count; ++i)
  {
    CFixedWindow* row = idler.GetGui().CreateFixedWindow(CString(rowType), idler.GetSet());
    // Stops at the first row that cannot be made, so the list may be shorter than count and
    // callers must go by its size.
    if (row == nullptr)
      break;
    rows.push_back(row);
    // The index keeps the names apart, as the rows come from one layout.
    page.AttachObject(row->GetName() + CString(i), row);
    if (TButton* banner = row->GetButton(CString("build_unit_banner")); banner != nullptr && recruit != nullptr)
      banner->Attach(recruit);
    row->MoveTo(CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y)));
    // With a start of (10, 50) and an offset of (0, 40), the rows land at y 50, 90 and 130.
    at.x += step.x;
    at.y += step.y;
    row->Hide();
  }
  return rows;
}

void DetachRows(std::vector<CFixedWindow*> const& rows, CButtonObserver* recruit)
{
  for (CFixedWindow* row : rows)
    if (TButton* banner = row->GetButton(CString("build_unit_banner")); banner != nullptr && recruit != nullptr)
      banner->Detach(recruit);
}

CString Money(CFixedPoint cost)
{
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.1f\xA4", static_cast<double>(cost.Get()));
  return CString(buffer);
}

void SetText(CFixedWindow& window, char const* name, CString const& text)
{
  if (CTextBox* box = window.GetTextBox(CString(name)); box != nullptr && box->GetText() != text)
    box->ChangeString(text);
}

void FillRatings(CFixedWindow& row, CSubUnitDefinition const& type)
{
  for (SRating const& rating : RATINGS)
    if (CQRIcon* icon = row.GetIcon(CString(rating.icon)))
      icon->SetFrame((type.*rating.value)() + 1);
}

void ClearIcons(CFixedWindow& row, int frame)
{
  if (CQRIcon* kind = row.GetIcon(CString("icon_type")))
    kind->SetFrame(frame);
  for (SRating const& rating : RATINGS)
    if (CQRIcon* icon = row.GetIcon(CString(rating.icon)))
      icon->SetFrame(frame);
}

bool RatingToolTip(CGuiObject* widget, CFixedWindow& row, CSubUnitDefinition const& type, CToolTip& tip)
{
  for (SRating const& rating : RATINGS)
    if (Is(widget, row, rating.icon))
    {
      tip.m_Instant = WithNumber(rating.key, "VALUE", (type.*rating.value)());
      tip.m_Delayed = Localised(rating.meaning);
      return true;
    }
  return false;
}
} // namespace recruitrows
