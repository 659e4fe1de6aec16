/*
 * Answers for the port as a map object by passing each question to the first fleet in harbour.
 * Selecting the port also reorders its list, so the same click gives another fleet next time.
 */
#include "game/map/port.h"

#include <vector>

#include "game/country/countrytext.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"

bool CPort::IsSelectable() const
{
  return !IsEmpty() && GetHeadData()->IsSelectable();
}

CToolTip CPort::GetTooltip(CProvince* province)
{
  if (!IsEmpty())
    return GetHeadData()->GetTooltip(province);
  CToolTip tooltip;
  tooltip.m_Instant = GetLocalisedText(CString("PORT"));
  return tooltip;
}

void CPort::OnSelect(CSelectionList* selection)
{
  if (selection != nullptr)
    selection->Remove(this);
  SetSelected(false);
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CUnit* fleet = Select(state != nullptr ? state->GetPlayer() : CCountryTag());
  if (fleet != nullptr && selection != nullptr)
    selection->Select(fleet);
}

CUnit* CPort::Select(CCountryTag const& player)
{
  if (IsEmpty())
    return nullptr;
  if (GetSize() == 1)
    return GetHeadData();
  CUnit* const first = GetHeadData();
  RemoveHead();
  Append(first);
  // Gathered first, because moving units during the walk would disturb it. With own fleets A and B
  // and a foreign F, the list A F B becomes F B A, then B A F, and B is selected.
  std::vector<CUnit*> foreign;
  for (CUnit* unit : *this)
    if (unit->GetCountry().GetIndex() != player.GetIndex())
      foreign.push_back(unit);
  for (CUnit* unit : foreign)
  {
    Remove(unit);
    Append(unit);
  }
  return GetHeadData();
}
