/*
 * Fills the placeholders of a localisation key from a scope and from the world as it stands at the
 * call. GetEventTextCountry settles whose values are used, AdvisorPlaceholder turns an advisor's
 * type into a placeholder name, and GetEventString sets the values before FinishText makes the
 * string. GetEventCountryName falls back differently: to the owner of the province rather than its
 * controller, then to the province's own name.
 */
#include "game/script/eventtext.h"

#include "engine/foundation/text.h"
#include "engine/foundation/textdatabase.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/rules/advisor.h"
#include "game/rules/advisortype.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"
#include "game/state/gamestate.h"

#include <cctype>
#include <string>

namespace
{
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex()) : nullptr;
}
} // namespace

CCountry* GetEventTextCountry(CEventScope const& scope);

CString GetEventCountryName(CEventScope const& scope)
{
  // A tag whose country the database does not find falls through to the province, just as an empty
  // tag does.
  if (CCountry const* country = CountryOf(scope.GetCountry()))
    return country->GetName();
  CProvince const* province = CScriptWorld::FindProvince(scope.GetProvince());
  if (province == nullptr)
    return CString();
  if (CCountry const* owner = CountryOf(province->GetOwner()))
    return owner->GetName();
  return province->GetName();
}

CCountry* GetEventTextCountry(CEventScope const& scope)
{
  CCountryTag const own = scope.GetCountry();
  bool const real = own.GetIndex() != 0 && std::string(own.GetTag()) != "XXX";
  CCountry* country = CountryOf(real ? own : CScriptWorld::GetController(scope.GetProvince()));
  // Tested on the country actually found, so callers get either null or a country whose letters
  // are not "XXX".
  if (country == nullptr || std::string(country->GetTag().GetTag()) == "XXX")
    return nullptr;
  return country;
}

// For example "naval_reformer" gives NAVAL_REFORMER. A type outside the list gives an empty
// string, which GetEventString takes as nothing to set.
CString AdvisorPlaceholder(CString const& type)
{
  static char const* const kTypes[] = {"theologian", "philosopher",    "natural_scientist", "artist",
                                       "statesman",  "treasurer",      "naval_reformer",    "army_reformer",
                                       "trader",     "spymaster",      "colonial_governor", "diplomat"};
  for (char const* known : kTypes)
    if (type == CString(known))
    {
      std::string upper(known);
      // The cast to unsigned char is needed because toupper is undefined for negative values other
      // than EOF, and char may be signed.
      for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return CString(upper.c_str());
    }
  return CString();
}

CString GetEventString(CEventScope const& scope, CString const& key)
{
  // Without a text database the key itself is returned in place of a text.
  CTextDatabase* database = CTextDatabase::AccessInstance();
  if (database == nullptr)
    return key;
  CText text = database->CreateText(key);
  // The scope's country, or for none (or "XXX") whoever controls its province.
  if (CCountry* country = GetEventTextCountry(scope))
  {
    text.Set("COUNTRY", country->GetName());
    if (country->GetCurrentMonarch() != nullptr)
      text.Set("MONARCH", country->GetCurrentMonarch()->GetName());
    text.Set("CAPITAL", CScriptWorld::GetProvinceName(country->GetCapital()));
    if (country->GetReligion() != nullptr)
      text.Set("COUNTRY_RELIGION", country->GetReligion()->GetName());
    for (auto it = country->GetCourt().GetHead(); it.IsValid(); ++it)
      if (*it != nullptr && (*it)->GetType() != nullptr)
      {
        CString const placeholder = AdvisorPlaceholder((*it)->GetType()->GetKey());
        if (!placeholder.IsEmpty())
          text.Set(placeholder, (*it)->GetName());
      }
  }
  // Day 730 gives 730 / 365 = 2. While a game state exists its date counts, not the scope's, so a
  // text rendered again later can show a later year.
  if (CCurrentGameState const* state = CCurrentGameState::GetInstance())
    text.Set("YEAR", state->GetDate().GetTotalDays() / 365);
  else
    text.Set("YEAR", scope.GetDate().GetTotalDays() / 365);
  if (CProvince const* province = CScriptWorld::FindProvince(scope.GetProvince()))
  {
    text.Set("PROVINCENAME", province->GetName());
    if (province->GetCulture() != nullptr)
      text.Set("PROVINCECULTURE", province->GetCulture()->GetName());
  }
  return FinishText(text);
}
