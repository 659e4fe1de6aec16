// The modifier sum of a province.
#include "game/map/province.h"

void CProvince::CalculateModifier() { m_Modifier.Clear(); }
