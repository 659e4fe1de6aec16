/*
 * Carries changes to a country's loans and budget as commands: they are written as keys, read back
 * token by token, and run against the country's record. Each write method puts its base's keys
 * first, and each read method hands a token it does not know down to its base, ending at CCommand.
 * Orders keep a tag, not a pointer, so IsValid and Execute look the country up afresh through
 * GetCountry. Except for the maintenance order, Execute changes nothing unless IsValid holds at
 * that moment. AddCountryOrderPrototypes registers one object of each concrete order with the
 * command factory.
 */
#include "game/state/countryorders.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/distributionsetting.h"
#include "game/country/loan.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
// Limits a slider value to 0..1, ends included: -0.2 becomes 0, 0.4 stays and 1.3 becomes 1.
CFixedPoint HeldToOne(CFixedPoint value)
{
  return std::clamp(value, CFixedPoint(), CFixedPoint(1));
}

// The player's screens show the new sliders.
void ReShowFor(CCountry const& country)
{
  // The order also runs on machines whose player does not hold this country; nothing is redrawn
  // there.
  if (country.IsLocalPlayer() && country.GetGraphicsOwner() != nullptr)
    country.GetGraphicsOwner()->ReShowCurrentView();
}
} // namespace

// --- CCountryOrder

void CCountryOrder::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_country, m_Country.GetTag());
}

// The tag travels as letters and is looked up in this machine's own country database, so the
// sender's index is never relied on.
void CCountryOrder::ReadMember(CReader& reader, int token)
{
  if (token != KW_country)
  {
    CCommand::ReadMember(reader, token);
    return;
  }
  CString letters;
  reader.Read(letters);
  m_Country = CCountryDataBase::AccessInstance()->GetTag(letters);
}

// Index 0 is the null tag. The upper bound matters because the index goes straight into the game
// state's lookup: with room for 200 countries, 199 is looked up and 200 gives null. Callers must
// test the result, which is also null while no game state exists.
CCountry* CCountryOrder::GetCountry() const
{
  if (m_Country.GetIndex() == 0)
    return nullptr;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && m_Country.GetIndex() < state->GetMaxNumberOfCountries() ? state->GetCountry(m_Country)
                                                                                      : nullptr;
}

// --- take_bank_loan, go_bankrupt

CTakeBankLoanCommand::CTakeBankLoanCommand() : CCountryOrder(KW_take_bank_loan, CCountryTag()) {}

// The id is drawn once, where the order is created. It is then written, read and cloned with the
// order; drawing it in Execute instead would let each machine register the loan under a different
// id.
CTakeBankLoanCommand::CTakeBankLoanCommand(CCountryTag const& country)
    : CCountryOrder(KW_take_bank_loan, country), m_LoanID(CReferenceObject::GetUniqueID())
{
}

void CTakeBankLoanCommand::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  writer.Write(KW_id, m_LoanID);
}

void CTakeBankLoanCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_id)
    reader.Read(m_LoanID);
  else
    CCountryOrder::ReadMember(reader, token);
}

bool CTakeBankLoanCommand::IsValid()
{
  CCountry* country = GetCountry();
  // An id that already names an object would put two objects under one id; an id below the
  // run-time range belongs to a fixed kind (the data files' people), which may claim it later.
  return country != nullptr && country->CanTakeBankLoan() && !m_LoanID.IsNull() &&
         m_LoanID.GetType() >= CID::LAST_FIXED_TYPE &&
         CReferenceObject::GetObjectFromID(m_LoanID) == nullptr;
}

// The loan gets the id the order carries. Once an object is registered under it, running the same
// order again fails IsValid.
void CTakeBankLoanCommand::Execute()
{
  if (!IsValid())
    return;
  if (CCountry* country = GetCountry())
    country->ExecuteTakeBankLoan(m_LoanID);
}

CCommand* CTakeBankLoanCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

CGoBankruptCommand::CGoBankruptCommand(CCountryTag const& country) : CCountryOrder(KW_go_bankrupt, country) {}

// A treasury of exactly 0 is not bankrupt. This needs CanTakeBankLoan to be false where
// take_bank_loan needs it to be true, so the two orders are never both valid for a country in the
// same state.
bool CGoBankruptCommand::IsValid()
{
  CCountry* country = GetCountry();
  return country != nullptr && country->GetTreasury() < CFixedPoint() && !country->CanTakeBankLoan();
}

void CGoBankruptCommand::Execute()
{
  if (!IsValid())
    return;
  if (CCountry* country = GetCountry())
    country->GoBankrupt();
}

CCommand* CGoBankruptCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- the loan orders

CLoanOrder::CLoanOrder(uint32_t token, CCountryTag const& country, CLoan const* loan)
    : CCountryOrder(token, country), m_Loan(loan)
{
}

void CLoanOrder::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  // Only the id is sent, so the receiver works on its own copy of the loan.
  writer.Write(KW_loan, m_Loan.GetID());
}

void CLoanOrder::ReadMember(CReader& reader, int token)
{
  if (token == KW_loan)
    reader.Read(m_Loan);
  else
    CCountryOrder::ReadMember(reader, token);
}

CLoan* CLoanOrder::GetLoan() const
{
  return m_Loan.GetPtr();
}

// The ownership test keeps a country from acting on another country's loan by naming its id.
// Passing it also means that the country and the loan passed on by the three Execute methods are
// not null.
bool CLoanOrder::IsValid()
{
  CCountry* country = GetCountry();
  CLoan* loan = GetLoan();
  return country != nullptr && loan != nullptr && country->OwnsLoan(loan);
}

CPayLoanCommand::CPayLoanCommand(CCountryTag const& country, CLoan const* loan) : CLoanOrder(KW_pay_loan, country, loan) {}

void CPayLoanCommand::Execute()
{
  if (!IsValid())
    return;
  if (CCountry* country = GetCountry())
    country->ExecutePayLoan(GetLoan());
}

CCommand* CPayLoanCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

CExtendLoanCommand::CExtendLoanCommand(CCountryTag const& country, CLoan const* loan)
    : CLoanOrder(KW_extend_loan, country, loan)
{
}

void CExtendLoanCommand::Execute()
{
  if (!IsValid())
    return;
  if (CCountry* country = GetCountry())
    country->ExecuteExtendLoan(GetLoan());
}

CCommand* CExtendLoanCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

CCancelLoanCommand::CCancelLoanCommand(CCountryTag const& country, CLoan const* loan)
    : CLoanOrder(KW_cancel_loan, country, loan)
{
}

void CCancelLoanCommand::Execute()
{
  if (!IsValid())
    return;
  if (CCountry* country = GetCountry())
    country->ExecuteCancelLoan(GetLoan());
}

CCommand* CCancelLoanCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- the budget orders

CChangeMaintenanceCommand::CChangeMaintenanceCommand(CCountryTag const& country, CFixedPoint land, CFixedPoint naval)
    : CCountryOrder(KW_change_maintenance, country), m_Land(land), m_Naval(naval)
{
}

void CChangeMaintenanceCommand::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  writer.Write(KW_land_maintenance, m_Land);
  writer.Write(KW_naval_maintenance, m_Naval);
}

// Values are stored as read and limited only in Execute, so GetLand and GetNaval can return
// something outside 0..1.
void CChangeMaintenanceCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_land_maintenance)
    reader.Read(m_Land);
  else if (token == KW_naval_maintenance)
    reader.Read(m_Naval);
  else
    CCountryOrder::ReadMember(reader, token);
}

void CChangeMaintenanceCommand::Execute()
{
  // IsValid is always true for this order, so this null test is the only guard before the record
  // is used.
  CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  // A slider outside 0..1 from a peer would give negative upkeep or more than full upkeep.
  country->SetMaintenanceSlidersFromCommand(HeldToOne(m_Land), HeldToOne(m_Naval));
  // Both recalculations follow the slider change, so they run on the new values.
  country->CalculateModifier();
  country->CalcMaxManpower();
  ReShowFor(*country);
}

CCommand* CChangeMaintenanceCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

CChangeInvestmentCommand::CChangeInvestmentCommand() : CCountryOrder(KW_change_investment, CCountryTag()) {}

CChangeInvestmentCommand::CChangeInvestmentCommand(CCountryTag const& country, CArray<CFixedPoint> const& shares)
    : CCountryOrder(KW_change_investment, country), m_Shares(shares)
{
}

// An empty list writes no data key, and the reader's list then stays empty.
void CChangeInvestmentCommand::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  if (!m_Shares.IsEmpty())
    writer.WriteUniformWithSpace(KW_data, m_Shares);
}

void CChangeInvestmentCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_data)
  {
    // Emptied first, so a repeated data key replaces the earlier shares.
    m_Shares.RemoveAll();
    reader.ReadUniform(m_Shares);
  }
  else
    CCountryOrder::ReadMember(reader, token);
}

bool CChangeInvestmentCommand::IsValid()
{
  CCountry* country = GetCountry();
  // Shares are matched to sliders by position alone, so the counts must be equal.
  if (country == nullptr || m_Shares.GetSize() != country->GetDistribution().GetSize())
    return false;
  // A split of more than the whole budget (beyond the sliders' rounding) is refused.
  CFixedPoint sum;
  // Each share is limited before it is added, so a negative one cannot offset an excess: 1, 0.5
  // and -0.5 count as 1.5 and are refused, although they add up to 1.
  for (int i = 0; i < m_Shares.GetSize(); ++i)
    sum = sum + HeldToOne(m_Shares[i]);
  // Raw 1005 is 1.005: a sum of exactly 1.005 passes, 1.006 does not.
  return !(sum > CFixedPoint::FromRaw(1005));
}

void CChangeInvestmentCommand::Execute()
{
  CCountry* country = GetCountry();
  if (country == nullptr || !IsValid())
    return;
  CArray<CDistributionSetting*>& sliders = country->GetDistribution();
  // Stores the same limited values that IsValid added up.
  for (int i = 0; i < m_Shares.GetSize() && i < sliders.GetSize(); ++i)
    sliders[i]->SetValue(HeldToOne(m_Shares[i]));
  ReShowFor(*country);
}

CCommand* CChangeInvestmentCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

CTakeWartaxesCommand::CTakeWartaxesCommand(CCountryTag const& country) : CCountryOrder(KW_take_wartaxes, country) {}

bool CTakeWartaxesCommand::IsValid()
{
  CCountry* country = GetCountry();
  return country != nullptr && country->CanTakeWartaxes();
}

void CTakeWartaxesCommand::Execute()
{
  if (!IsValid())
    return;
  if (CCountry* country = GetCountry())
    country->EnableWartaxes();
}

CCommand* CTakeWartaxesCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

CBoostCommand::CBoostCommand(CCountryTag const& country, CString const& tag)
    : CCountryOrder(KW_boost, country), m_SliderTag(tag)
{
}

void CBoostCommand::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  writer.Write(KW_tag, m_SliderTag);
}

void CBoostCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_tag)
    reader.Read(m_SliderTag);
  else
    CCountryOrder::ReadMember(reader, token);
}

bool CBoostCommand::IsValid()
{
  // Only a slider the country has: an unknown tag would take the money and boost nothing.
  CCountry* country = GetCountry();
  // A treasury of exactly COST is enough.
  if (country == nullptr || country->GetTreasury() < CFixedPoint(COST))
    return false;
  for (CDistributionSetting* slider : country->GetDistribution())
    if (slider->GetTag() == m_SliderTag)
      return true;
  return false;
}

void CBoostCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry* country = GetCountry();
  // The tag "stability" has its own expense category; every other slider's boost is booked as
  // research.
  country->AddExpense(m_SliderTag == "stability" ? EXPENSE_STABILITY_BOOST : EXPENSE_RESEARCH_BOOST, CFixedPoint(COST));
  for (CDistributionSetting* slider : country->GetDistribution())
    if (slider->GetTag() == m_SliderTag)
    {
      // The slider is set to 1 only while Apply runs, so the investment is applied at full share
      // whatever the player chose. A slider at 0.25 goes to 1, gets Apply with 100, and returns to
      // 0.25. Without the last step the boost would overwrite the player's budget split.
      CFixedPoint const share = slider->GetValue();
      slider->SetValue(CFixedPoint(1));
      slider->Apply(CFixedPoint(INVESTMENT));
      slider->SetValue(share);
      return;
    }
}

CCommand* CBoostCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// A new concrete order needs its own line here. CCountryOrder and CLoanOrder are only bases and
// are not registered.
void AddCountryOrderPrototypes()
{
  // The default constructor draws no loan id, so registering uses none up.
  CCommandFactory::AddPrototype(new CTakeBankLoanCommand());
  CCommandFactory::AddPrototype(new CGoBankruptCommand());
  CCommandFactory::AddPrototype(new CPayLoanCommand());
  CCommandFactory::AddPrototype(new CExtendLoanCommand());
  CCommandFactory::AddPrototype(new CCancelLoanCommand());
  CCommandFactory::AddPrototype(new CChangeMaintenanceCommand());
  CCommandFactory::AddPrototype(new CChangeInvestmentCommand());
  CCommandFactory::AddPrototype(new CTakeWartaxesCommand());
  CCommandFactory::AddPrototype(new CBoostCommand());
}
