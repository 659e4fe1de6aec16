// Whether a country's units may enter a province.
#include "game/country/country.h"

#include "game/map/province.h"

bool CCountry::HaveAccess(CProvince const* province)
{
  if (province == nullptr)
    return false;
  if (!province->IsLand() || m_Tag.GetString() == "REB")
    return true;
  CCountryTag const& owner = province->GetOwner();
  CCountryTag const& controller = province->GetController();
  if (owner.GetIndex() == 0)
    return true;
  // Its own provinces, those of its enemies in war, and those of its friends.
  if (owner == m_Tag || controller == m_Tag)
    return true;
  if (IsEnemy(owner) || (controller.GetIndex() != 0 && IsEnemy(controller)))
    return true;
  return IsFriend(owner) || (controller.GetIndex() != 0 && IsFriend(controller));
}
