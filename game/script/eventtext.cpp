#include "game/script/eventtext.h"

#include "engine/foundation/text.h"
#include "engine/foundation/textdatabase.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"

namespace
{
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex()) : nullptr;
}
} // namespace

CString GetEventCountryName(CEventScope const& scope)
{
  if (CCountry const* country = CountryOf(scope.GetCountry()))
    return country->GetName();
  CProvince const* province = CScriptWorld::FindProvince(scope.GetProvince());
  if (province == nullptr)
    return CString();
  if (CCountry const* owner = CountryOf(province->GetOwner()))
    return owner->GetName();
  return province->GetName();
}

CString GetEventString(CEventScope const& scope, CString const& key)
{
  CTextDatabase* database = CTextDatabase::AccessInstance();
  if (database == nullptr)
    return key;
  CText text = database->CreateText(key);
  text.Set("COUNTRY", GetEventCountryName(scope));
  CCountry const* country = CountryOf(scope.GetCountry().IsCountry() ? scope.GetCountry() : CScriptWorld::GetOwner(scope.GetProvince()));
  if (country != nullptr)
  {
    if (country->GetCurrentMonarch() != nullptr)
      text.Set("MONARCH", country->GetCurrentMonarch()->GetName());
    text.Set("CAPITAL", CScriptWorld::GetProvinceName(country->GetCapital()));
    if (country->GetReligion() != nullptr)
      text.Set("COUNTRY_RELIGION", country->GetReligion()->GetName());
  }
  text.Set("YEAR", scope.GetDate().GetYear());
  if (CProvince const* province = CScriptWorld::FindProvince(scope.GetProvince()))
  {
    text.Set("PROVINCENAME", province->GetName());
    if (province->GetCulture() != nullptr)
      text.Set("PROVINCECULTURE", province->GetCulture()->GetName());
  }
  return FinishText(text);
}
