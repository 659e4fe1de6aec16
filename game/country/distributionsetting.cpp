/*
 * Spends each slider's part of the month's income and reacts to what it buys. Apply multiplies the
 * income by the share; a full destination hands that part back, otherwise it is spent together
 * with the country's modifier and zero is returned. The modifier therefore works even when the
 * slider stands at 0. When research gains a level, the technology slider first updates the
 * preferred units and then tells the local player.
 */
#include "game/country/distributionsetting.h"

#include "engine/frame/sound.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/monarch.h"
#include "game/messages/messagehandler.h"
#include "game/rules/government.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"

CString CDistributeTreasury::GetName() const
{
  return GetLocalisedText("TECH_TRESURY_TITLE");
}

bool CDistributeStability::IsMaxed() const
{
  return m_pCountry->GetStability() >= CFixedPoint(3);
}

CString CDistributeStability::GetName() const
{
  return GetLocalisedText("TECH_STABILITY_TITLE");
}

bool CDistributeTechnology::IsMaxed() const
{
  return m_pCountry->GetTechnologyStatus()->IsMaxed(m_pTable);
}

CString CDistributeTechnology::GetTag() const
{
  return m_pTable->GetKey();
}

int CDistributeTechnology::GetLevel() const
{
  return m_pCountry->GetTechnologyStatus()->GetLevel(m_pTable);
}

CString CDistributeTechnology::GetName() const
{
  // The key is built from the table's own key: land_tech gives TECH_land_tech_TITLE.
  return GetLocalisedText("TECH_" + GetTag() + "_TITLE");
}

CFixedPoint CDistributeStability::Apply(CFixedPoint income)
{
  CFixedPoint const part = income * m_Value;
  // Returns before the modifier is added, so only real income flows back to the treasury, never
  // the bonus.
  if (IsMaxed())
    return part;
  m_pCountry->InvestInStability(part + m_pCountry->GetGlobalModifier().GetValue(MT_stability_investment));
  return CFixedPoint();
}

CFixedPoint CDistributeTechnology::Apply(CFixedPoint income)
{
  CFixedPoint const invest = income * m_Value;
  if (IsMaxed())
    return invest;
  CTechnologyStatus* status = m_pCountry->GetTechnologyStatus();
  bool const local = m_pCountry->IsLocalPlayer();
  CString bonus;
  if (local)
  {
    // Read before UpdateResearch, while the level to be gained is still the present one plus 1.
    // Afterwards the level has moved and this would describe the one after it.
    int const next = status->GetLevel(m_pTable) + 1;
    bonus = next < m_pTable->GetNumberOfLevels() ? m_pTable->GetTech(next)->GetEffectDesc(m_pCountry->GetTag()) : CString();
    if (bonus.IsEmpty())
      bonus = GetLocalisedText("none");
  }
  CFixedPoint const research = invest + m_pCountry->GetGlobalModifier().GetValue(m_pTable->GetSpeedModifier());
  // Without a new level the month ends here; the units and the message below concern a gained
  // level only.
  if (!status->UpdateResearch(m_pTable, research))
    return CFixedPoint();
  CList<CSubUnitDefinition const*> const& units = m_pTable->GetTech(status->GetLevel(m_pTable))->GetAvailableSubUnits();
  // Walks from the tail, so later entries are offered first. Once a land type has a valid
  // preference, the entries before it leave it alone.
  for (auto it = units.GetTail(); it.IsValid(); --it)
  {
    CSubUnitDefinition const* unit = *it;
    CSubUnitDefinition const* preferred = m_pCountry->GetSubunitTypePreferred(unit->GetType());
    // A ship replaces the preferred one when its index is higher. A land unit only fills a missing
    // preference, and only if it belongs to no valid technology group, so a choice already made is
    // kept.
    if (unit->IsShip() ? unit->GetIndex() > preferred->GetIndex()
                       : !preferred->IsValid() && !unit->GetTechnologyGroup()->IsValid())
      m_pCountry->SetSubunitTypePreferred(unit->GetType(), unit);
  }
  if (local)
  {
    int const id = CSound::GetIdFromName("techadvance", false);
    // Several tables can advance in one month; a sound still playing is not started again.
    if (!CSound::AccessInstance()->IsPlaying(id))
      CSound::AccessInstance()->Play(id);
    CString const keyword = GetTag();
    CList<CMessageValue> values;
    values.Append(CMessageValue("BONUSEFFECT", bonus));
    // Read after the update, so this is the level just gained, the one BONUSEFFECT describes.
    values.Append(CMessageValue("LEVEL", CString(status->GetLevel(m_pTable))));
    values.Append(CMessageValue("TYPE", m_pTable->GetName()));
    values.Append(CMessageValue(
        "TITLE", m_pCountry->GetGovernment()->GetRulerTitle(m_pCountry->GetCurrentMonarch()->IsFemale())));
    values.Append(CMessageValue("EFFECT", GetLocalisedText("MESS_INFO_" + keyword)));
    char const* head = keyword == "land_tech" ? "MESSAGE_HEAD_MARS" : keyword == "naval_tech" ? "MESSAGE_HEAD_ADM" : "MESSAGE_HEAD_GOV";
    values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle(head)));
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    handler->DoMessage(CMessage(handler->GetMessageType("TECH"), values, m_pCountry->GetTag(), nullptr, CCountryTag(), keyword));
  }
  return CFixedPoint();
}

CQRVDate CDistributeTechnology::GetDefaultETA() const
{
  CTechnologyStatus const* status = m_pCountry->GetTechnologyStatus();
  CFixedPoint remaining = status->GetCost(m_pTable, -1) - status->GetProgress(m_pTable);
  if (remaining < CFixedPoint(1))
    remaining = CFixedPoint(1);
  // The speed modifier alone is the rate, with no income. With 30 remaining and a modifier of 4, 1
  // + 7.5 = 8.5 truncates to 8 months.
  CFixedPoint const months =
      CFixedPoint(1) + remaining / m_pCountry->GetGlobalModifier().GetValue(m_pTable->GetSpeedModifier());
  CQRVDate date = CCountry::GetToday();
  date.AddMonths(months.GetTruncated());
  return date;
}
