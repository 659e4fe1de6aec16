// Cores and accepted cultures follow the map slowly: a city held long enough becomes a core, a
// core left alone long enough is lost, and a culture that makes up enough of the cores is
// accepted, or dropped again when its share falls. The verify form (start of a game, the
// integrity check) logs what is out of step; it still mends cores but leaves cultures alone.
#include <algorithm>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "game/country/country.h"
#include "game/country/provincewalk.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/culture.h"
#include "game/rules/defines.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

namespace
{
// The date moved on by whole years of 365 days.
CQRVDate YearsAfter(CQRVDate date, int years)
{
  date += static_cast<long long>(years) * 365 * CQRVDate::nMySecondsInDay;
  return date;
}

int DefineYears(CountryDefines define)
{
  return CDefines::AccessInstance()->GetValue(define).GetTruncated();
}

CFixedPoint Share(CFixedPoint part, CFixedPoint total)
{
  return total > CFixedPoint() ? part / total : CFixedPoint();
}
} // namespace

CFixedPoint CCountry::GetCultureFraction(CCulture const* culture)
{
  bool const primary = culture == m_pPrimaryCulture;
  CFixedPoint total;
  CFixedPoint part;
  for (int id : m_CoreProvinces)
  {
    CProvince const* province = FindProvince(id);
    if (province == nullptr)
      continue;
    // The primary culture counts only the cores held by others that share the faith's group.
    if (primary && (province->GetOwner() == m_Tag || province->GetReligion()->GetGroup() != m_pReligion->GetGroup()))
      continue;
    total += province->GetBaseTax();
    if (province->GetCulture() == culture)
      part += province->GetBaseTax();
  }
  return Share(part, total);
}

CFixedPoint CCountry::GetNationCultureFraction(CCulture const* culture)
{
  CFixedPoint total;
  CFixedPoint part;
  for (int id : m_OwnedProvinces)
    if (CProvince const* province = FindProvince(id))
    {
      total += province->GetBaseTax();
      if (province->GetCulture() == culture)
        part += province->GetBaseTax();
    }
  return Share(part, total);
}

void CCountry::UpdateCultures(bool verify)
{
  CDefines const* defines = CDefines::AccessInstance();
  CFixedPoint const lossShare = defines->GetValue(COUNTRY_CULTURE_LOSS_SHARE);
  CFixedPoint const acceptShare = defines->GetValue(COUNTRY_CULTURE_ACCEPT_SHARE);
  CList<CCulture const*> const accepted = m_AcceptedCultures;
  for (CCulture const* culture : accepted)
  {
    if (!(GetCultureFraction(culture) < lossShare))
      continue;
    if (verify)
    {
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << GetToday().GetQrvString() << " : Accepted culture given, even if not enough cores to support it : "
          << culture->GetName() << " for " << GetName() << std::endl;
      continue;
    }
    m_AcceptedCultures.Remove(culture);
    TellCultureChange("ACCEPTEDCULTURELOST", culture);
  }

  // The cultures of the owned cores in the order first met. The primary culture is never a
  // candidate: most months none is left and nothing is allocated.
  std::vector<CCulture const*> candidates;
  WalkProvincesAhead(m_CoreProvinces, EProvinceHints::RECORDS, [this, &candidates](CProvince const* province) {
    CCulture const* culture = province->GetCulture();
    if (province->GetOwner() == m_Tag && culture != m_pPrimaryCulture &&
        std::find(candidates.begin(), candidates.end(), culture) == candidates.end())
      candidates.push_back(culture);
  });
  for (CCulture const* culture : candidates)
  {
    if (IsAcceptedCulture(culture) || GetCultureFraction(culture) < acceptShare)
      continue;
    if (verify)
    {
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << GetToday().GetQrvString() << " : " << GetName() << "has not been given " << culture->GetName()
          << " as accepted culture, even though they should " << std::endl;
      continue;
    }
    m_AcceptedCultures.Append(culture);
    TellCultureChange("ACCEPTEDCULTUREGAINED", culture);
  }
}

void CCountry::TellCultureChange(char const* type, CCulture const* culture)
{
  if (!IsLocalPlayer())
    return;
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CList<CMessageValue> values = GetStandardMessageList();
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_GOV")));
  if (CString(type) == "ACCEPTEDCULTUREGAINED")
    values.Append(CMessageValue("CULTURES", culture->GetName()));
  values.Append(CMessageValue("CULTURE", culture->GetName()));
  handler->DoMessage(CMessage(handler->GetMessageType(type), values, m_Tag, nullptr, CCountryTag()));
}

bool CCountry::UpdateCores(bool verify)
{
  if (m_OwnedProvinces.IsEmpty())
    return true;
  GainCores(verify);
  LoseCores(verify);
  return true;
}

void CCountry::GainCores(bool verify)
{
  CQRVDate const today = GetToday();
  int const years = DefineYears(COUNTRY_CORE_GAIN_YEARS);
  // Gaining a core changes the core list, never the owned one: no copy to walk.
  for (int id : m_OwnedProvinces)
  {
    CProvince* province = FindProvince(id);
    if (province == nullptr || province->IsCore(m_Tag) || !province->IsCity())
      continue;
    CQRVDate const taken = province->FindLastOwnerChange(&province->GetHistory(), m_Tag);
    // Never taken (the first year's default date): the province came with the start.
    if (!IsLaterThanFirstYear(taken) || !(today > YearsAfter(taken, years)))
      continue;
    if (verify)
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << m_Tag.GetTag() << " has #" << id << " specified as non-core but it has been owned for enough years already."
          << std::endl;
    else
      TellCoreChange("COREGAIN", province);
    province->AddAsCore(m_Tag, true);
  }
}

void CCountry::LoseCores(bool verify)
{
  CQRVDate const today = GetToday();
  int const years = DefineYears(COUNTRY_CORE_LOSS_YEARS);
  // The walk steps on before a core leaves the list.
  for (auto it = m_CoreProvinces.GetHead(); it.IsValid();)
  {
    int const id = *it;
    ++it;
    CProvince* province = FindProvince(id);
    if (province == nullptr || province->GetOwner() == m_Tag)
      continue;
    CDiplomacyStatus const* status = GetRelation(province->GetOwner());
    if (status != nullptr && (status->GetDependency() != nullptr || status->GetWar() != nullptr))
      continue;
    if (province->GetCulture()->GetGroup() == m_pPrimaryCulture->GetGroup())
      continue;
    CQRVDate const taken = province->FindLastOwnerChange(&province->GetHistory(), m_Tag);
    CQRVDate const added = province->FindWhenCoreAdded(&province->GetHistory(), m_Tag);
    CQRVDate const war = status != nullptr ? status->GetLastWar() : CQRVDate();
    if (!(today > YearsAfter(taken, years)) || !(today > YearsAfter(added, years)) || !(today > YearsAfter(war, years)))
      continue;
    if (verify)
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << m_Tag.GetTag() << " has #" << id
          << " specified as core but has not been in a war nor owned it the last 25 years." << std::endl;
    else
    {
      AddPrestige(CFixedPoint::FromRaw(-250));
      TellCoreChange("CORELOSS", province);
    }
    province->RemoveAsCore(m_Tag, true);
  }
}

void CCountry::TellCoreChange(char const* type, CProvince const* province)
{
  if (!IsLocalPlayer())
    return;
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CList<CMessageValue> values = GetStandardMessageList();
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_CHAN")));
  values.Append(CMessageValue("PROV", GetProvinceName(province)));
  handler->DoMessage(CMessage(handler->GetMessageType(type), values, m_Tag, province, CCountryTag()), handler,
                     &CMessageHandler::ZoomToProvince);
}
