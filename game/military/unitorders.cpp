// The unit orders' posting: written to the units' log until the order classes exist.
#include "game/military/unitorders.h"

#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "game/military/unit.h"

namespace
{
void Journal(char const* order, CUnit const* unit, char const* rest)
{
  if (unit == nullptr)
    return;
  Log(__FILE__, __LINE__, LogCategory::UNITS) << order << " " << unit->GetCountry().GetTag() << " unit "
                                             << static_cast<int>(unit->GetID().GetNumber()) << rest << std::endl;
}
} // namespace

void PostMoveOrder(CSession*, CUnit const* unit, int provinceId, bool replace)
{
  std::string const rest = std::string(" to ") + std::to_string(provinceId) + (replace ? " replace" : " append");
  Journal("move_order", unit, rest.c_str());
}

void PostCancelMovement(CSession*, CUnit const* unit)
{
  Journal("cancel_movement", unit, "");
}

void PostDisband(CSession*, CUnit const* unit)
{
  Journal("disband_unit", unit, "");
}
