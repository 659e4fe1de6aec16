#include "game/diplomacy/moneyactions.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/ledger.h"
#include "game/country/loan.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticrules.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

namespace
{
CFixedPoint Clamp(CFixedPoint value, CFixedPoint low, CFixedPoint high)
{
  return value < low ? low : (value > high ? high : value);
}
} // namespace

// ---- gift

int CSendGiftAction::GetToken() const
{
  return KW_giftaction;
}

CFixedPoint CSendGiftAction::GetPrice() const
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  if (actor == nullptr || recipient == nullptr)
    return CFixedPoint();
  int const na = actor->GetNumOfCities();
  int const nr = recipient->GetNumOfCities();
  CFixedPoint const low = Thousandths(200);
  CFixedPoint const f = Clamp(CFixedPoint(na) / CFixedPoint(12), low, CFixedPoint(2));
  CFixedPoint const g = Clamp(na > 1 ? CFixedPoint(nr) / CFixedPoint(na) : f, low, CFixedPoint(2));
  CFixedPoint const skill = CFixedPoint(1) + Thousandths(100) * CFixedPoint(DiplomaticSkill(*recipient));
  CFixedPoint const k = Clamp(f * g * skill, Thousandths(330), CFixedPoint(3));
  return CFixedPoint(20) * k;
}

bool CSendGiftAction::IsValid()
{
  return ActorStatus() != nullptr && !AtWarWithEachOther();
}

bool CSendGiftAction::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && IsValid() && GetActorCountry()->GetTreasury() >= GetPrice();
}

void CSendGiftAction::Execute() {}

// ---- insult

int CInsultAction::GetToken() const
{
  return KW_insultaction;
}

bool CInsultAction::IsValid()
{
  return ActorStatus() != nullptr && !AtWarWithEachOther();
}

bool CInsultAction::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && IsValid();
}

void CInsultAction::Execute() {}

// ---- loan

int COfferLoan::GetToken() const
{
  return KW_offerloan;
}

void COfferLoan::WriteMembers(CWriter& writer)
{
  CDiplomaticAction::WriteMembers(writer);
  writer.Write(KW_amount, m_nAmount);
  writer.Write(KW_duration, m_nDuration);
  writer.Write(KW_interest, m_nInterest);
  writer.Write(KW_loan, m_LoanID);
}

void COfferLoan::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_amount: reader.Read(m_nAmount); break;
  case KW_duration: reader.Read(m_nDuration); break;
  case KW_interest: reader.Read(m_nInterest); break;
  case KW_loan: reader.Read(m_LoanID); break;
  default: CDiplomaticAction::ReadMember(reader, token); break;
  }
}

CCommand* COfferLoan::CreateCommand()
{
  if (m_nType == REQUEST)
    m_LoanID = CReferenceObject::GetUniqueID();
  return CDiplomaticAction::CreateCommand();
}

bool COfferLoan::HasSameTerms(CDiplomaticAction const& other) const
{
  auto const& loan = static_cast<COfferLoan const&>(other);
  return CDiplomaticAction::HasSameTerms(other) && m_nAmount == loan.m_nAmount && m_nInterest == loan.m_nInterest &&
         m_nDuration == loan.m_nDuration && m_LoanID == loan.m_LoanID;
}

bool COfferLoan::IsValid()
{
  // Amounts come from peers: nothing lent for nothing, for no time or at a negative rate.
  return ActorStatus() != nullptr && !AtWarWithEachOther() && m_nAmount > 0 && m_nDuration > 0 && m_nInterest >= 0;
}

bool COfferLoan::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && ActorStatus() != nullptr && !AtWarWithEachOther();
}

int COfferLoan::GetTempAIAcceptance(CLoan* loan)
{
  m_pTempLoan = loan;
  int const acceptance = GetAIAcceptance();
  m_pTempLoan = nullptr;
  return acceptance;
}

int COfferLoan::GetAIAcceptance()
{
  CCountry* recipient = GetRecipientCountry();
  if (recipient == nullptr || GetActorCountry() == nullptr)
    return 0;
  // The loan under consideration, else the offer's own terms.
  CCountryTag const lenderTag = m_pTempLoan != nullptr ? m_pTempLoan->GetLender() : m_Actor;
  CCountry* lender = lenderTag.GetIndex() > 0 ? lenderTag.GetCountry() : nullptr;
  if (lender == nullptr)
    return 0;
  CFixedPoint const amount(m_pTempLoan != nullptr ? m_pTempLoan->GetAmount() : m_nAmount);
  CFixedPoint const i = CFixedPoint(m_pTempLoan != nullptr ? m_pTempLoan->GetInterest() : m_nInterest) / CFixedPoint(100);
  CQRVDate expiry = DiplomacyToday();
  if (m_pTempLoan != nullptr)
    expiry = m_pTempLoan->GetExpiryDate();
  else
    expiry.AddMonths(m_nDuration);
  int const months = expiry.GetTotalMonths() - DiplomacyToday().GetTotalMonths();
  CFixedPoint const income = recipient->GetEstimatedMonthlyIncome();
  if (ValueOf(m_Recipient, lenderTag) < -50)
    return 0;
  if (!(i > CFixedPoint(0)))
    return 100;
  CFixedPoint owed = amount;
  for (CLoan const* loan : recipient->GetLoans())
    owed += CFixedPoint(loan->GetAmount());
  bool const refused =
      i > Thousandths(250) || owed > recipient->GetTreasury() + CFixedPoint(250) * income ||
      amount * i > CFixedPoint(12) * income || recipient->GetTreasury() > CFixedPoint(12) * income || months <= 11 ||
      i * amount * CFixedPoint(months) > amount || amount < CFixedPoint(4) * income ||
      lender->GetLedger().GetLastMonthsIncome(INCOME_LOAN) > Thousandths(100) * lender->GetEstimatedMonthlyIncome();
  return refused ? 0 : 100;
}

void COfferLoan::Execute() {}

// ---- war subsidies

int CWarSubsidy::GetToken() const
{
  return KW_warsubsidy;
}

void CWarSubsidy::WriteMembers(CWriter& writer)
{
  CDiplomaticAction::WriteMembers(writer);
  writer.Write(KW_duration, m_nDuration);
  writer.Write(KW_amount, m_nAmount);
}

void CWarSubsidy::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_amount: reader.Read(m_nAmount); break;
  case KW_duration: reader.Read(m_nDuration); break;
  default: CDiplomaticAction::ReadMember(reader, token); break;
  }
}

bool CWarSubsidy::HasSameTerms(CDiplomaticAction const& other) const
{
  auto const& subsidy = static_cast<CWarSubsidy const&>(other);
  return CDiplomaticAction::HasSameTerms(other) && m_nAmount == subsidy.m_nAmount && m_nDuration == subsidy.m_nDuration;
}

bool CWarSubsidy::IsValid()
{
  CDiplomacyStatus const* status = ActorStatus();
  if (status == nullptr)
    return false;
  if (!m_bValue)
    return status->HasSubsidies();
  return !status->HasSubsidies() && m_nAmount > 0 && m_nDuration > 0;
}

bool CWarSubsidy::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && ActorStatus() != nullptr && !AtWarWithEachOther();
}

void CWarSubsidy::Execute() {}

// ---- province sale

int CSellProvince::GetToken() const
{
  return KW_sellprov;
}

void CSellProvince::WriteMembers(CWriter& writer)
{
  CDiplomaticAction::WriteMembers(writer);
  writer.Write(KW_province, m_nProvince);
  writer.Write(KW_amount, m_nPrice);
}

void CSellProvince::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_province: reader.Read(m_nProvince); break;
  case KW_amount: reader.Read(m_nPrice); break;
  default: CDiplomaticAction::ReadMember(reader, token); break;
  }
}

bool CSellProvince::HasSameTerms(CDiplomaticAction const& other) const
{
  auto const& sale = static_cast<CSellProvince const&>(other);
  return CDiplomaticAction::HasSameTerms(other) && m_nPrice == sale.m_nPrice && m_nProvince == sale.m_nProvince;
}

bool CSellProvince::IsValid()
{
  CCountry* actor = GetActorCountry();
  if (ActorStatus() == nullptr || AtWarWithEachOther() || actor->IsAtWar() || m_nPrice < 0)
    return false;
  // A sale conquers the province for the buyer: it must exist and be the seller's, owned and held.
  CProvince const* province = m_nProvince > 0 ? CCurrentGameState::AccessInstance().GetProvince(m_nProvince) : nullptr;
  return province != nullptr && province->GetOwner() == m_Actor && province->GetController() == m_Actor;
}

bool CSellProvince::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && IsValid();
}

int CSellProvince::GetAIAcceptance()
{
  CCountry* recipient = GetRecipientCountry();
  CProvince const* province = m_nProvince > 0 ? CCurrentGameState::AccessInstance().GetProvince(m_nProvince) : nullptr;
  if (recipient == nullptr || province == nullptr || m_nPrice < 0)
    return 0;
  CFixedPoint a = Clamp(province->GetBaseTax() * CFixedPoint(25) / CFixedPoint(m_nPrice + 1), CFixedPoint(1), CFixedPoint(40));
  bool const core = province->IsCore(m_Recipient);
  if (core)
    a += CFixedPoint(20);
  CCulture const* culture = province->GetCulture();
  if (culture != nullptr && culture == recipient->GetPrimaryCulture())
    a += CFixedPoint(25);
  else if (culture != nullptr && recipient->GetPrimaryCulture() != nullptr &&
           culture->GetGroup() == recipient->GetPrimaryCulture()->GetGroup())
    a += CFixedPoint(10);
  else if (!recipient->IsAcceptedCulture(culture))
    a -= CFixedPoint(20);
  CReligion const* religion = province->GetReligion();
  if (religion != nullptr && religion == recipient->GetReligion())
    a += CFixedPoint(10);
  else if (religion != nullptr && recipient->GetReligion() != nullptr && religion->GetGroup() != recipient->GetReligion()->GetGroup())
    a -= CFixedPoint(10);
  if (province->IsAdjacentToOwned(m_Recipient))
    a += CFixedPoint(10);
  else if (!province->HasPort() && !core)
    a -= CFixedPoint(99);
  a -= CFixedPoint(province->GetCores().GetSize());
  CFixedPoint const treasury = recipient->GetTreasury();
  if (CFixedPoint(m_nPrice) > CFixedPoint(treasury.GetTruncated()))
  {
    // A buyer whose treasury is -1 or less cannot pay at all.
    CFixedPoint const base = CFixedPoint(1) + treasury;
    if (!(base > CFixedPoint(0)))
      return 0;
    a -= (CFixedPoint(m_nPrice) / base - CFixedPoint(1)) * CFixedPoint(100);
  }
  return a.GetTruncated();
}

void CSellProvince::Execute() {}
