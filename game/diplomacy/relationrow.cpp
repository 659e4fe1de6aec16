#include "game/diplomacy/relationrow.h"

#include "game/diplomacy/diplomacystatus.h"

void CRelationRow::Bind(CArray<CDiplomacyStatus*> const& statuses)
{
  // The new block is filled while the statuses still read their old cells, then takes the
  // place of the old one; swapping keeps the new block where the statuses now point.
  std::vector<SRelationCell> cells(static_cast<size_t>(statuses.GetSize()));
  for (int index = 0; index < statuses.GetSize(); ++index)
    statuses[index]->MoveCellTo(&cells[static_cast<size_t>(index)]);
  m_Cells.swap(cells);
}
