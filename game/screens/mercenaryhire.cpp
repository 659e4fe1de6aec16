/*
 * Tells whether a unit type can be hired and whether a province is close enough, and sends the
 * order for a mercenary hire. PostHire calls neither IsOffered nor InReach, so a caller that wants
 * those rules applied asks them first.
 */
#include "game/screens/mercenaryhire.h"

#include "engine/foundation/referenceobject.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/mercenarypool.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/constructionorders.h"

namespace mercenaryhire
{
bool IsOffered(CSubUnitDefinition const* type)
{
  return type != nullptr && type->IsValid();
}

bool InReach(CCountry& player, CProvince const& province)
{
  CProvince const* capital = player.GetCapitalLocation();
  // The null test matters: two provinces without a continent would otherwise compare as equal. The
  // home area below is guarded in the same way.
  if (capital != nullptr && capital->GetContinent() != nullptr && capital->GetContinent() == province.GetContinent())
    return true;
  COwnerArea const* home = player.GetHomeArea();
  return home != nullptr && home == province.GetOwnerArea();
}

bool PostHire(CQRVIdler* idler, CCountry& player, CSubUnitDefinition const* type, CProvince const& province)
{
  CMercenaryGenerator* pool = CMercenaryGenerator::AccessInstance();
  CProvince const* offer = pool->GetProvince(player.GetTechnologyGroup());
  CSession* session = idler != nullptr ? idler->GetSession() : nullptr;
  if (offer == nullptr || session == nullptr || type == nullptr)
    return false;
  pool->AddRecruiter(player.GetTag());
  // The ids are drawn after the checks above, so a hire that fails there uses none up.
  CID const unit = CReferenceObject::GetUniqueID();
  CID const regiment = CReferenceObject::GetUniqueID();
  session->Post(new CConstructUnitCommand(player.GetTag(), type, unit, regiment, province.GetID(), offer->GetID()), false);
  return true;
}
} // namespace mercenaryhire
