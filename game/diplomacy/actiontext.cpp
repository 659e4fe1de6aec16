// What the diplomatic actions share of their texts: the localised keys and the diplomat check.
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/country/country.h"
#include "game/country/envoy.h"
#include "game/diplomacy/diplomaticaction.h"

// The text names the recipient, never the actor, and fills COUNTRY only on request, so a key whose
// wording holds that field must be asked for with `country` true.
CString CDiplomaticAction::Localised(char const* key, bool country) const
{
  CText text = CCreateText(__FILE__, __LINE__)(key);
  if (country)
    text.Set("COUNTRY", m_Recipient.GetName());
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// True means `text` now holds the obstacle and the caller should return it as it is. False leaves
// `text` untouched and also covers a missing actor, so callers that need the actor must still test
// it for null.
bool CDiplomaticAction::DiplomatCheck(CString& text) const
{
  CCountry* actor = GetActorCountry();
  if (actor == nullptr)
    return false;
  if (actor->HasDiplomatEnroute(m_Recipient))
  {
    CText enroute = CCreateText(__FILE__, __LINE__)("ENROUTE");
    enroute.Set("DATE", actor->GetDiplomatArrival(m_Recipient).GetLongQRVString());
    text = enroute.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
    return true;
  }
  // Less than one whole envoy counts as none: 0.9 still gives NODIPLOMATS.
  if (actor->GetAmountOfEnvoys(ENVOY_DIPLOMAT) < CFixedPoint(1))
  {
    text = Localised("NODIPLOMATS");
    return true;
  }
  return false;
}
