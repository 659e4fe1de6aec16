/*
 * Turns the positionType blocks of a layout into heap records that the name map owns; other keys
 * go to the base reader. The destructor deletes whatever the map still holds.
 */
#include "engine/gui/layouttype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/gui/positiontype.h"

CLayoutType::~CLayoutType()
{
  m_Positions.ForEach([](CPositionType* position) { delete position; });
}

std::vector<CPositionType*> CLayoutType::GetPositions()
{
  std::vector<CPositionType*> positions;
  m_Positions.ForEach([&positions](CPositionType* position) { positions.push_back(position); });
  return positions;
}

void CLayoutType::ReadMember(CReader& reader, int token)
{
  if (token != KW_positionType)
  {
    CGuiType::ReadMember(reader, token);
    return;
  }
  CPositionType* position = new CPositionType;
  reader.Read(*position);
  // Nothing else holds the new record yet, so one whose name the map can't take is deleted here.
  if (!CTernary<CPositionType*>::CanHold(position->GetName()))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Layout \"" << GetName() << "\": a position without a name in " << reader.GetFileName() << "." << std::endl;
    delete position;
    return;
  }
  // The held record is deleted before Add puts the new one under its name, and the count stays:
  // "a", "b", "A" end as 2.
  if (CPositionType* held = m_Positions.Get(position->GetName()))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Layout \"" << GetName() << "\": a second position \""
                                                        << position->GetName() << "\" replaces the first." << std::endl;
    delete held;
  }
  else
    ++m_nPositions;
  m_Positions.Add(position->GetName(), position);
}
