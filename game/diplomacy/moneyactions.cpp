/*
 * Carries out gifts, insults, loan offers, war subsidies and province sales between two countries.
 * IsSelecable decides whether an action can be picked, IsValid tests its terms, and Execute
 * applies them. Gifts, insults and subsidies take effect on the REQUEST, while loans and sales
 * wait for the answer. A loan offer keeps state between the two steps: a CLoan registered under
 * m_LoanID, which the answer looks up again. Loan, subsidy and sale amounts are plain integers,
 * tested against the fixed-point range in IsValid before Execute uses them.
 */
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
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomaticrules.h"
#include "game/diplomacy/relation.h"
#include "game/state/gamecommand.h"
#include "engine/foundation/random.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/rules/gamelog.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

namespace
{
constexpr EDebugRandom RANDOM_GIFT = EDebugRandom(18);

CFixedPoint Clamp(CFixedPoint value, CFixedPoint low, CFixedPoint high)
{
  return value < low ? low : (value > high ? high : value);
}

CDiplomacy& Registry()
{
  return CCurrentGameState::AccessInstance().GetDiplomacy();
}

// The amount with two decimals, as the messages show money.
CString TwoDecimals(CFixedPoint value)
{
  // The raw value counts thousandths, and the third decimal is cut, not rounded: raw -1234 gives
  // "-1.23". A whole part of 0 has no sign of its own, so the minus is added by hand: raw -50
  // gives -5 hundredths and the text "-0.05".
  int const hundredths = value.GetRaw() / 10;
  int const whole = hundredths / 100;
  int const part = hundredths % 100 < 0 ? -(hundredths % 100) : hundredths % 100;
  std::string text = hundredths < 0 && whole == 0 ? "-" : "";
  text.append(std::to_string(whole)).append(part < 10 ? ".0" : ".").append(std::to_string(part));
  return CString(text.c_str());
}

// What an offer or a grant may name: interest in whole percent, a term in months.
constexpr int MAX_INTEREST = 100;
constexpr int MAX_MONTHS = 1200;

// The whole numbers a fixed-point value holds: CFixedPoint(int) wraps beyond them, so an
// integer from a peer is tested before it is converted.
constexpr int64_t MAX_WHOLE = 2147483;
// The argument is 64-bit so that a sum can be tested before it wraps. 2147483 x 1000 thousandths
// still fits a signed 32-bit number, 2147484 x 1000 does not.
bool HoldsWhole(int64_t value)
{
  return value >= -MAX_WHOLE && value <= MAX_WHOLE;
}

// Whole money a country has at hand: none when in debt.
int64_t MoneyAtHand(CCountry const& country)
{
  int64_t const treasury = country.GetTreasury().GetTruncated();
  return treasury > 0 ? treasury : 0;
}

// A payment of the amount that the payer can make and the receiver's treasury can hold:
// amounts come from peers, and a fixed-point treasury wraps beyond its range.
bool MayPay(CCountry const& payer, CCountry const& receiver, int64_t amount, int64_t means)
{
  // The caller sets the means: cash alone for a loan, cash and a month's income for a subsidy. An
  // amount of 1000 to a receiver who has 2147000 is refused, as 2148000 is beyond MAX_WHOLE. A
  // country cannot pay itself.
  return amount > 0 && HoldsWhole(amount) && amount <= means &&
         HoldsWhole(receiver.GetTreasury().GetTruncated() + amount) && &payer != &receiver;
}

// The loan registered under the id, when the object there is a loan.
CLoan* FindLoan(CID const& id)
{
  return id.IsNull() ? nullptr : dynamic_cast<CLoan*>(CReferenceObject::GetObjectFromID(id));
}
} // namespace

// ---- gift

int CSendGiftAction::GetToken() const
{
  return KW_giftaction;
}

// The price is 20 times a factor k held between 0.33 and 3, so a gift costs from 6.6 to 60. The
// factor grows with the giver's cities, the recipient's size relative to the giver and the skill
// of the recipient's ruler. With 12 and 6 cities and a skill of 5 it is 1 x 0.5 x 1.5 = 0.75, a
// price of 15.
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
  // A giver with one city or none uses f instead of the ratio, which also avoids a division by 0.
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
  // The order matters: the actor is dereferenced only after IsValid has held.
  return CDiplomaticAction::IsSelecable() && IsValid() && GetActorCountry()->GetTreasury() >= GetPrice();
}

void CSendGiftAction::Execute()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  if (ActorStatus() == nullptr || m_nType != REQUEST)
    return;
  CFixedPoint const price = GetPrice();
  int const a = CRandom::GetInteger(RANDOM_GIFT) % 25;
  int const b = CRandom::GetInteger(RANDOM_GIFT) % 3;
  // The price depends on the recipient's ruler, the gain on the giver's. With a = 10, b = 1 and a
  // skill of 4 the gain is 10 x (5 x 0.2) = 10. Drawing a and b in separate statements fixes which
  // draw goes to which.
  CFixedPoint const gain = CFixedPoint(a) * ((CFixedPoint(b) + CFixedPoint(DiplomaticSkill(*actor))) * Thousandths(200));
  actor->AddExpense(EXPENSE_GIFTS, price);
  recipient->AddIncome(INCOME_GIFT, price);
  actor->ChangeRelation(m_Recipient, gain);
  CList<CMessageValue> extra;
  extra.Append(CMessageValue("VALUE", TwoDecimals(price)));
  extra.Append(CMessageValue("CHANGE", TwoDecimals(gain.Abs())));
  extra.Append(CMessageValue("INCDEC", Localised(gain < CFixedPoint(0) ? "DECREASED" : "INCREASED")));
  TellAudiences("WEGIFT", "GIFTTOUS", "GIFTTOOTHER", extra);
}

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

void CInsultAction::Execute()
{
  CCountry* actor = GetActorCountry();
  if (ActorStatus() == nullptr || m_nType != REQUEST)
    return;
  actor->ChangeRelation(m_Recipient, CFixedPoint(-50));
  // The casus belli goes to the insulted country and names the actor.
  GetRecipientCountry()->AddCasusBelli(m_Actor);
  actor->AddPrestige(Thousandths(-10));
  TellAudiences("WEINSU", "INSUTOUS", "INSUOTHER");
}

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
  // The id is drawn once, with the offer, and is written along with its terms. An answer must keep
  // the id it came with, or FindLoan would not find the offered loan.
  if (m_nType == REQUEST)
    m_LoanID = CReferenceObject::GetUniqueID();
  return CDiplomaticAction::CreateCommand();
}

bool COfferLoan::HasSameTerms(CDiplomaticAction const& other) const
{
  // The cast needs other to be a COfferLoan. The id counts as a term, so two offers with equal
  // figures but different ids are not the same.
  auto const& loan = static_cast<COfferLoan const&>(other);
  return CDiplomaticAction::HasSameTerms(other) && m_nAmount == loan.m_nAmount && m_nInterest == loan.m_nInterest &&
         m_nDuration == loan.m_nDuration && m_LoanID == loan.m_LoanID;
}

bool COfferLoan::IsValid()
{
  // Amounts come from peers: nothing lent for nothing, for no time or at a negative rate; an
  // offer's id must be free for its loan.
  if (m_nType == REQUEST && !m_LoanID.IsNull() && CReferenceObject::GetObjectFromID(m_LoanID) != nullptr)
    return false;
  if (ActorStatus() == nullptr || AtWarWithEachOther() || m_nAmount <= 0 || m_nDuration <= 0 ||
      m_nDuration > MAX_MONTHS || m_nInterest < 0 || m_nInterest > MAX_INTEREST)
    return false;
  // The lender pays the amount out when the offer is taken: it must have it then, as when it
  // offered.
  if (m_nType == DECLINED)
    return true;
  // On acceptance the sum tested is that of the registered loan, the one Execute books, and not
  // the figure in the answer. If no loan is found the answer's own amount is tested, and Execute
  // then stops with a log entry.
  CLoan const* loan = m_nType == ACCEPTED ? FindLoan(m_LoanID) : nullptr;
  int64_t const amount = loan != nullptr ? loan->GetAmount() : m_nAmount;
  CCountry const* lender = GetActorCountry();
  return MayPay(*lender, *GetRecipientCountry(), amount, MoneyAtHand(*lender));
}

bool COfferLoan::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && ActorStatus() != nullptr && !AtWarWithEachOther();
}

// Hands a loan to GetAIAcceptance through m_pTempLoan for one call. The pointer is cleared
// afterwards so that a later call judges the offer's own loan again.
int COfferLoan::GetTempAIAcceptance(CLoan* loan)
{
  m_pTempLoan = loan;
  int const acceptance = GetAIAcceptance();
  m_pTempLoan = nullptr;
  return acceptance;
}

// The result is 0 or 100, nothing between. Size, total debt and relations are judged first; an
// interest-free loan that passes them is taken without the income tests that follow.
int COfferLoan::GetAIAcceptance()
{
  CCountry* recipient = GetRecipientCountry();
  if (recipient == nullptr || GetActorCountry() == nullptr)
    return 0;
  // The loan under consideration, else the one offered under the id, else (not sent yet) the
  // offer's own terms. An offer whose loan is gone cannot be taken.
  CLoan const* loan = m_pTempLoan != nullptr ? m_pTempLoan : FindLoan(m_LoanID);
  if (loan == nullptr && !m_LoanID.IsNull())
    return 0;
  CCountryTag const lenderTag = loan != nullptr ? loan->GetLender() : m_Actor;
  CCountry* lender = lenderTag.GetIndex() > 0 ? lenderTag.GetCountry() : nullptr;
  if (lender == nullptr)
    return 0;
  int const wholeAmount = loan != nullptr ? loan->GetAmount() : m_nAmount;
  int const interest = loan != nullptr ? loan->GetInterest() : m_nInterest;
  // A loan object carries its term in its expiry date, read further down; the 0 just passes the
  // range test.
  int const duration = loan != nullptr ? 0 : m_nDuration;
  // The size and the lender's means first: an amount beyond either is never taken, however
  // cheap.
  if (!MayPay(*lender, *recipient, wholeAmount, MoneyAtHand(*lender)) ||
      interest < 0 || interest > MAX_INTEREST || duration < 0 || duration > MAX_MONTHS)
    return 0;
  CFixedPoint const amount(wholeAmount);
  CFixedPoint const income = recipient->GetEstimatedMonthlyIncome();
  // The new loan and those already held may together reach the treasury plus 250 months of income.
  // With a treasury of 100 and an income of 10 that is 2600, so a borrower owing 2000 can take 600
  // more. The sum is 64-bit because several loans could exceed an int.
  int64_t owed = wholeAmount;
  for (CLoan const* held : recipient->GetLoans())
    owed += held->GetAmount();
  int64_t const carried = static_cast<int64_t>(recipient->GetTreasury().GetTruncated()) +
                          250 * static_cast<int64_t>(income.GetTruncated());
  if (owed > carried)
    return 0;
  CFixedPoint const i = CFixedPoint(interest) / CFixedPoint(100);
  CQRVDate expiry = DiplomacyToday();
  if (loan != nullptr)
    expiry = loan->GetExpiryDate();
  else
    expiry.AddMonths(m_nDuration);
  // Months are counted from today, so an offered loan judged later counts as shorter than its full
  // term.
  int const months = expiry.GetTotalMonths() - DiplomacyToday().GetTotalMonths();
  if (ValueOf(m_Recipient, lenderTag) < -50)
    return 0;
  if (!(i > CFixedPoint(0)))
    return 100;
  // The interest over the term against the amount, as a rate: amount x i x months would wrap.
  bool const refused =
      i > Thousandths(250) || amount * i > CFixedPoint(12) * income || recipient->GetTreasury() > CFixedPoint(12) * income ||
      months <= 11 || i * CFixedPoint(months) > CFixedPoint(1) || amount < CFixedPoint(4) * income ||
      lender->GetLedger().GetLastMonthsIncome(INCOME_LOAN) > Thousandths(100) * lender->GetEstimatedMonthlyIncome();
  // One failed test is enough to refuse. At 5 percent, 20 months give 0.05 x 20 = 1 and pass,
  // while 21 give 1.05 and fail; 11 months or fewer fail as well. With an income of 10, a treasury
  // above 120 or a loan below 40 is also refused.
  return refused ? 0 : 100;
}

void COfferLoan::Execute()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  if (actor == nullptr || recipient == nullptr)
    return;
  if (m_nType == REQUEST)
  {
    // The loan exists from the offer on, registered under its id and held by nobody.
    RestoreOffer();
    return;
  }
  CLoan* loan = FindLoan(m_LoanID);
  // A loan already in the borrower's list was accepted before. Going on would pay it out twice or,
  // on a refusal, delete a loan the list still points to.
  if (loan == nullptr || recipient->GetLoans().Contains(loan))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "No loan offered under the answer's id from " << m_Actor.GetTag() << " to "
                                       << m_Recipient.GetTag() << std::endl;
    return;
  }
  bool const accepted = m_nType == ACCEPTED;
  // Being in the borrower's list is what keeps DropOffer from deleting the loan later.
  if (accepted)
  {
    recipient->GetLoans().Append(loan);
    recipient->AddIncome(INCOME_LOAN, CFixedPoint(loan->GetAmount()));
    actor->AddExpense(EXPENSE_LOANS, CFixedPoint(loan->GetAmount()));
    recipient->AddPrestige(Thousandths(-20));
  }
  CCountryTag const player = LocalPlayer();
  if (player.IsCountry() && (player == m_Recipient || player == m_Actor))
  {
    CList<CMessageValue> values = StandardValues(player);
    values.Append(CMessageValue("MESSENGER", Messenger()));
    bool const borrower = player == m_Recipient;
    values.Append(CMessageValue("OTHER", (borrower ? actor : recipient)->GetName()));
    char const* key = accepted ? (borrower ? "ACCEPTLOAN" : "ACCEPTLOANOTHER") : (borrower ? "DECLINELOAN" : "DECLINELOANOTHER");
    Tell(key, values, m_Recipient, nullptr, m_Actor);
  }
  if (!accepted)
    delete loan;
}

bool COfferLoan::AreNewIdsFrom(uint32_t machineId) const
{
  // Only the request brings a new id; an answer repeats the offer's, so it is not tested.
  return m_nType != REQUEST || CGameCommand::IsNewIdOf(m_LoanID, machineId);
}

// Does nothing when the id is null or taken, so a second call creates no second loan. The pointer
// is not kept here: FindLoan reaches the loan by its id.
void COfferLoan::RestoreOffer() const
{
  if (!m_LoanID.IsNull() && CReferenceObject::GetObjectFromID(m_LoanID) == nullptr)
    new CLoan(m_Actor, m_LoanID, m_nInterest, m_nAmount, m_nDuration, true);
}

void COfferLoan::DropOffer() const
{
  // An offer not taken leaves no loan behind.
  CLoan* loan = FindLoan(m_LoanID);
  // With no recipient there is no list to hold the loan, so it is deleted then too.
  CCountry* recipient = GetRecipientCountry();
  if (loan != nullptr && (recipient == nullptr || !recipient->GetLoans().Contains(loan)))
    delete loan;
}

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
  // m_bValue tells granting from ending. Ending needs a subsidy in force and granting needs none,
  // so a new grant has to wait until the old one has ended.
  if (!m_bValue)
    return status->HasSubsidies();
  if (status->HasSubsidies() || m_nDuration <= 0 || m_nDuration > MAX_MONTHS)
    return false;
  // A month's payment is what the payer has at hand and earns in a month.
  CCountry const* payer = GetActorCountry();
  int64_t const income = payer->GetEstimatedMonthlyIncome().GetTruncated();
  // A negative income counts as 0: with 30 at hand, an income of 12 allows up to 42 a month and an
  // income of -5 allows 30.
  return MayPay(*payer, *GetRecipientCountry(), m_nAmount, MoneyAtHand(*payer) + (income > 0 ? income : 0));
}

bool CWarSubsidy::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && ActorStatus() != nullptr && !AtWarWithEachOther();
}

void CWarSubsidy::Execute()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus* back = RecipientStatus();
  if (back == nullptr || m_nType != REQUEST)
    return;
  if (m_bValue)
  {
    // The parties, date, amount and term are set before OnEnable and AddActive, so neither gets a
    // half-filled relation.
    auto* subsidies = new CSubsidies();
    subsidies->Init(m_Actor, m_Recipient, m_Date);
    subsidies->SetAmount(m_nAmount);
    subsidies->SetDuration(m_nDuration);
    subsidies->OnEnable();
    Registry().AddActive(subsidies);
  }
  else
    Registry().EndRelation(back->GetSubsidies());
  if (LocalPlayer() != m_Recipient || !m_Recipient.IsCountry())
    return;
  CList<CMessageValue> values = StandardValues(m_Recipient);
  values.Append(CMessageValue("RECIPIENT", recipient->GetName()));
  values.Append(CMessageValue("MESSENGER", Messenger()));
  values.Append(CMessageValue("VALUE", CString(std::to_string(m_nAmount).c_str())));
  values.Append(CMessageValue("ACTOR", actor->GetName()));
  values.Append(CMessageValue("DURATION", CString(std::to_string(m_nDuration).c_str())));
  Tell("WARSUBSIDIES", values, m_Actor, nullptr, m_Recipient);
}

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
  // The seller may not be at war at all, not just with the buyer. A price of 0 passes, so a
  // province can be given away.
  if (ActorStatus() == nullptr || AtWarWithEachOther() || actor->IsAtWar() || m_nPrice < 0 ||
      !HoldsWhole(m_nPrice))
    return false;
  // A sale conquers the province for the buyer: it must exist and be the seller's, owned and held.
  CProvince const* province = m_nProvince > 0 ? CCurrentGameState::AccessInstance().GetProvince(m_nProvince) : nullptr;
  return province != nullptr && province->GetOwner() == m_Actor && province->GetController() == m_Actor;
}

bool CSellProvince::IsSelecable()
{
  // The province and the price are chosen afterwards, in the sale's dialog.
  CCountry* actor = GetActorCountry();
  return CDiplomaticAction::IsSelecable() && ActorStatus() != nullptr && !AtWarWithEachOther() && !actor->IsAtWar();
}

int CSellProvince::GetAIAcceptance()
{
  CCountry* recipient = GetRecipientCountry();
  CProvince const* province = m_nProvince > 0 ? CCurrentGameState::AccessInstance().GetProvince(m_nProvince) : nullptr;
  if (recipient == nullptr || province == nullptr || m_nPrice < 0 || !HoldsWhole(m_nPrice))
    return 0;
  // The score starts with value for money, held between 1 and 40: a base tax of 8 at a price of 19
  // gives 8 x 25 / 20 = 10. The + 1 keeps a price of 0 from dividing by 0.
  CFixedPoint a = Clamp(province->GetBaseTax() * CFixedPoint(25) / CFixedPoint(m_nPrice + 1), CFixedPoint(1), CFixedPoint(40));
  bool const core = province->IsCore(m_Recipient);
  if (core)
    a += CFixedPoint(20);
  // The buyer's own culture adds 25 and one of its group 10; an accepted culture from outside the
  // group changes nothing, and one not accepted costs 20.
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
  // Without a core at most 40 + 25 + 10 = 75 points have been gathered so far, so the 99 taken off
  // for a province with neither border nor port brings the score below 0 here.
  if (province->IsAdjacentToOwned(m_Recipient))
    a += CFixedPoint(10);
  else if (!province->HasPort() && !core)
    a -= CFixedPoint(99);
  // The buyer's own core is counted too, so it is worth 20 - 1 = 19 in the end.
  a -= CFixedPoint(province->GetCores().GetSize());
  CFixedPoint const treasury = recipient->GetTreasury();
  if (CFixedPoint(m_nPrice) > CFixedPoint(treasury.GetTruncated()))
  {
    // A buyer whose treasury is -1 or less cannot pay at all.
    CFixedPoint const base = CFixedPoint(1) + treasury;
    if (!(base > CFixedPoint(0)))
      return 0;
    // The penalty grows with the price against the treasury: 150 asked of a buyer with 99 takes
    // off (150 / 100 - 1) x 100 = 50 points.
    a -= (CFixedPoint(m_nPrice) / base - CFixedPoint(1)) * CFixedPoint(100);
  }
  return a.GetTruncated();
}

void CSellProvince::Execute()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CProvince* province = m_nProvince > 0 ? CCurrentGameState::AccessInstance().GetProvince(m_nProvince) : nullptr;
  // A request changes nothing yet; province and money change hands with the answer.
  if (actor == nullptr || recipient == nullptr || province == nullptr || m_nType == REQUEST)
    return;
  CCountryTag const player = LocalPlayer();
  CList<CMessageValue> values = StandardValues(m_Recipient);
  values.Append(CMessageValue("RECIPIENT", recipient->GetName()));
  values.Append(CMessageValue("MESSENGER", Messenger()));
  values.Append(CMessageValue("VALUE", CString(std::to_string(m_nPrice).c_str())));
  values.Append(CMessageValue("PROVINCE", province->GetName()));
  values.Append(CMessageValue("PROV", province->GetName()));
  values.Append(CMessageValue("ACTOR", actor->GetName()));
  if (m_nType == DECLINED)
  {
    // Only the seller hears of a refusal.
    if (player == m_Actor && player.IsCountry())
      Tell("THEYDECLINESELLPROV", values, m_Actor, nullptr, m_Recipient);
    return;
  }
  actor->AddPrestige(Thousandths(-10));
  if (player.IsCountry())
    Tell(player == m_Recipient ? "SELLPROV" : (player == m_Actor ? "WESELLPROV" : "OTHERSELLPROV"), values, m_Actor,
         nullptr, m_Recipient);
  // The seller books the price as spoils and the buyer as a peace expense, so both sides of a sale
  // have to be looked for under those headings.
  actor->AddIncome(INCOME_SPOILS, CFixedPoint(m_nPrice));
  recipient->AddExpense(EXPENSE_PEACE, CFixedPoint(m_nPrice));
  province->Conquer(m_Recipient, DiplomacyToday(), true);
}
