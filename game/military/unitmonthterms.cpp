/*
 * Takes one snapshot of a country's values for the monthly pass and compares two snapshots field
 * by field. A snapshot does not follow later changes, so it has to be gathered afresh for another
 * country or another pass.
 */
#include "game/military/unitmonthterms.h"

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "game/country/country.h"
#include "game/rules/defines.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"

SUnitMonthTerms SUnitMonthTerms::Gather(CCountryTag const& tag)
{
  SUnitMonthTerms terms;
  terms.tag = tag;
  terms.owner = tag.GetCountry();
  terms.state = CCurrentGameState::GetInstance();
  terms.started = terms.state != nullptr && terms.state->HasGameStarted();
  terms.exempt = std::strcmp(tag.GetTag(), "PIR") == 0;
  terms.logged = IsLogged(LogCategory::UNITS);
  CCountry const* owner = terms.owner;
  // Without an owner the shares, the factor and the morale values stay at their defaults; the
  // fields set above are valid either way.
  if (owner == nullptr)
    return terms;
  terms.reinforceShare = CDefines::AccessInstance()->GetValue(MILITARY_LAND_REINFORCE) * owner->GetLandMaintenanceSlider();
  // A reinforcement speed modifier of 0.25 gives a factor of 1.25.
  terms.reinforceFactor = CFixedPoint(1) + owner->GetGlobalModifier().GetValue(MT_reinforce_speed);
  terms.landMorale = owner->GetLandMorale();
  terms.navalMorale = owner->GetNavalMorale();
  if (owner->GetTechnologyStatus() != nullptr)
    terms.mercenaryMorale = owner->GetTechnologyStatus()->GetLandMorale();
  // The upkeep's morale is added to the technology's, so it must come after the assignment above;
  // without a technology status it is added to zero.
  if (CStaticModifierDataBase::HasInstance())
    if (CStaticModifier const* upkeep = CStaticModifierDataBase::AccessInstance()->GetRole(SM_land_maintenance))
      terms.mercenaryMorale += upkeep->GetValue(MT_land_morale);
  return terms;
}

bool SUnitMonthTerms::operator==(SUnitMonthTerms const& other) const
{
  // Fits compares the tag's letters as well; a field added to the struct must be added here too,
  // or a change in it goes unnoticed.
  return Fits(other.tag) && owner == other.owner && state == other.state && started == other.started &&
         exempt == other.exempt && logged == other.logged && reinforceShare == other.reinforceShare &&
         reinforceFactor == other.reinforceFactor && landMorale == other.landMorale &&
         mercenaryMorale == other.mercenaryMorale && navalMorale == other.navalMorale;
}
