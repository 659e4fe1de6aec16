/*
 * Exercises a country's money through the whole world fixture: monthly and yearly updates, loans,
 * bankruptcy, sliders, stability and the orders that change them. A test sets up provinces, loans
 * or timed modifiers, runs MonthlyUpdate or executes an order, then reads the ledger, treasury or
 * sliders. Amounts booked during a month are read as this month's until the month closes, then as
 * last month's. Orders posted by the monthly step take effect only when the session's queue runs,
 * while orders built in a test are executed directly. The last two tests compare sums kept during
 * a hold of the opponents' orders with freshly computed ones.
 */
#include "ruleworld.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/referenceobject.h"
#include "game/country/controlledsum.h"
#include "game/country/countrytext.h"
#include "game/country/distributionsetting.h"
#include "game/country/loan.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/map/provincemodifier.h"
#include "engine/session/commandfactory.h"
#include "game/state/commandinit.h"
#include "game/state/countryorders.h"
#include "game/state/qrvai.h"

namespace
{
CFixedPoint Thousandths(int raw)
{
  // The raw value counts thousandths, so 250 is 0.25 and 1500 is 1.5; CFixedPoint(250) would be
  // two hundred and fifty whole units.
  return CFixedPoint::FromRaw(raw);
}

// One step of a held-sum test. The closure may capture the test's locals by reference, so it must
// run before the test body returns.
struct SSumChange
{
  char const* what;
  std::function<void()> apply;
};

// A sum held through a hold of the opponents' orders, with changes made between holds (nothing
// changes within one; a debug build checks every read there against a fresh sum): the same
// answer within a hold, the new one outside and in the next.
void ExpectHeldAcrossChanges(std::function<CFixedPoint()> const& held, std::function<CFixedPoint()> const& fresh,
                             std::vector<SSumChange> const& changes)
{
  // The changes add up: none is undone, so each step starts from the state the previous ones left,
  // and the order of the vector matters.
  for (SSumChange const& change : changes)
  {
    CFixedPoint const before = fresh();
    // The hold is a static switch shared by the whole process. It is released before the change is
    // applied, because a held sum is not expected to follow changes made under it.
    CQRVAI::HoldOrders(true);
    EXPECT_EQ(held(), before) << change.what;
    EXPECT_EQ(held(), before) << change.what << ": read again in the hold";
    CQRVAI::HoldOrders(false);
    change.apply();
    CFixedPoint const after = fresh();
    // Guards against an empty proof: if the change left the sum as it was, a stale held value
    // would pass the two checks below.
    EXPECT_NE(after, before) << change.what << " changes the sum";
    EXPECT_EQ(held(), after) << change.what << ": live outside a hold";
    CQRVAI::HoldOrders(true);
    EXPECT_EQ(held(), after) << change.what << ": taken afresh in the next hold";
    CQRVAI::HoldOrders(false);
  }
}

// Adds to the rule world what money needs: registered orders, a rebel country, and helpers for
// loans, modifiers and taxed provinces.
class CountryMoneyTest : public RuleWorldTest
{
protected:
  // Provinces 1 and 2 owned and held by BBB, of base tax `step` and twice that.
  void GiveBBBTwoProvinces(int step)
  {
    // The id doubles as the factor: a step of 24 gives province 1 a base tax of 24 and province 2
    // one of 48.
    for (int id : {1, 2})
    {
      m_Provinces[id]->SetOwner(Tag("BBB"), State().GetDate(), false);
      m_Provinces[id]->SetController(Tag("BBB"), State().GetDate(), false);
      m_Provinces[id]->SetBaseTax(CFixedPoint(step * id), false);
      // Comes last, so that the kept sums take in the owner, controller and base tax together.
      ControlledSum::ProvinceChanged(*m_Provinces[id]);
    }
  }

  // The rebels never borrow nor go bankrupt.
  std::string Countries() const override { return RuleWorldTest::Countries() + "REB = { }\n"; }

  void SetUp() override
  {
    RuleWorldTest::SetUp();
    // The prototype of the daily tick stands for the whole set of orders: if it is registered
    // already, registering the set again is skipped.
    if (CCommandFactory::FindPrototype(CCommand::CKey(KW_daily_tick)) == nullptr)
      InitOrders();
    CReferenceObject::TotalInit(0, 0);
  }
  void TearDown() override
  {
    // Undoes the set-up in reverse: the orders go first, then the world they act on.
    DeInitOrders();
    RuleWorldTest::TearDown();
  }

  // The sum of every source's value of the kind, as the country's modifier holds it now.
  CFixedPoint Modifier(CCountry& country, ModifierType type)
  {
    // Rebuilt before reading, so that a source added or changed since the last rebuild is counted.
    // Tests that need an exact total read this first and give only the difference: with 0.2
    // already present, a wanted total of 1 takes a modifier of 0.8.
    country.CalculateModifier();
    return country.GetGlobalModifier().GetValue(type);
  }

  // A timed modifier of the given name and values for a year.
  void GiveModifier(CCountry& country, std::string const& name, std::string const& values)
  {
    // The modifier has to be defined under its name before the country can be given it by that
    // name.
    AddStaticModifiers(name + " = { " + values + " }\n");
    country.AddTemporaryModifier(name.c_str(), 365);
  }

  // Script text of the value, so that a computed difference can be pasted into a modifier
  // definition.
  static std::string Text(CFixedPoint value) { return value.ToText().GetStdString(); }

  // Runs the session's queue: the orders posted so far execute.
  void RunOrders() { m_pSession->Update(); }

  // An order as a peer's bytes carry it.
  static CCommand* ReadOrder(std::string const& text)
  {
    // The text and the reader end with this function while the command lives on. The caller owns
    // the command; the tests put it in a unique_ptr.
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    return CCommandFactory::ReadCommand(reader);
  }

  // Puts a loan straight into the borrower's list, without an order and without booking the amount
  // here. An empty lender tag makes it a bank loan. The list holds the loan, so a test must not
  // delete the returned pointer.
  CLoan* NewLoan(CCountry& borrower, CCountryTag lender, int interest, int amount)
  {
    CLoan* loan = new CLoan(lender, CReferenceObject::GetUniqueID(), interest, amount, 12, true);
    borrower.GetLoans().Append(loan);
    return loan;
  }
};
} // namespace

TEST_F(CountryMoneyTest, TheMonthNormalisesTheSharesEarlierSlidersFirst)
{
  // The shares are written straight to the sliders, so they may break the rules until the month
  // repairs them. The positive ones add up to 1.2: the first two keep 0.5 and 0.4, and the third
  // gets only the 0.1 left of the whole. The -0.2 becomes 0 and frees nothing for the others.
  CCountry& country = Country("AAA");
  int const shares[] = {500, 400, 300, -200, 0, 0, 0};
  for (int i = 0; i < 7; ++i)
    country.GetDistribution()[i]->SetValue(Thousandths(shares[i]));
  country.MonthlyUpdate();
  int const expected[] = {500, 400, 100, 0, 0, 0, 0};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(country.GetDistribution()[i]->GetValue(), Thousandths(expected[i])) << i;
  // Without income the estimate is the smallest step above zero, 0.001, not zero itself.
  EXPECT_EQ(country.GetEstimatedMonthlyIncome(), Thousandths(1)) << "a month without income";
}

TEST_F(CountryMoneyTest, AVassalPaysHalfItsTaxesToItsOverlord)
{
  CCountry& overlord = Country("AAA");
  CCountry& vassal = Country("BBB");
  CProvince& province = *m_Provinces[1];
  province.SetOwner(Tag("BBB"), State().GetDate(), false);
  province.SetController(Tag("BBB"), State().GetDate(), false);
  province.SetBaseTax(CFixedPoint(144), false);
  // Tax income is the base tax times the tax modifier: 1 makes it 12 a month.
  GiveModifier(vassal, "tithe", "global_tax_modifier = " + Text(CFixedPoint(1) - Modifier(vassal, MT_global_tax_modifier)));
  // With a tax modifier of exactly 1, the base tax of 144 gives 144 / 12 = 12 a month, half of
  // which is 6.
  CVassal* relation = new CVassal();
  relation->Init(Tag("AAA"), Tag("BBB"), State().GetDate());
  State().GetDiplomacy().AddActive(relation, false);
  relation->OnEnable();
  // Refreshed after the relation is enabled and before the vassals are counted. The asserts stop
  // the test here if either side does not see the relation, since the sums below would then mean
  // nothing.
  overlord.RefreshKnowledge();
  ASSERT_TRUE(vassal.IsVassal());
  ASSERT_EQ(overlord.GetNumOfVassals(), 1);
  // The overlord first: the vassal's month may raise its stability, and with it its taxes.
  overlord.MonthlyUpdate();
  vassal.MonthlyUpdate();
  EXPECT_EQ(vassal.GetLedger().GetLastMonthsIncome(INCOME_TAX), CFixedPoint(12));
  EXPECT_EQ(vassal.GetLedger().GetLastMonthsExpense(EXPENSE_TRIBUTE), CFixedPoint(6));
  EXPECT_EQ(overlord.GetLedger().GetLastMonthsIncome(INCOME_VASSAL), CFixedPoint(6));
  // The overlord has no overlord of its own, so the tribute must not show up as its expense too.
  EXPECT_EQ(overlord.GetLedger().GetLastMonthsExpense(EXPENSE_TRIBUTE), CFixedPoint());
}

TEST_F(CountryMoneyTest, SubsidiesLeaveThePayerAndReachTheReceiverEveryMonth)
{
  // Either country may come first in the monthly pass, and the receiver here is at peace, so
  // the first one's relation drift ends the subsidies: both sides are booked all the same.
  for (auto const& [payer, receiver] : {std::pair{"AAA", "BBB"}, std::pair{"BBB", "AAA"}})
  {
    // Each pass runs the months in the same order, AAA then BBB, and only swaps the roles, so the
    // payer comes first once and the receiver comes first once.
    CSubsidies* subsidies = new CSubsidies();
    subsidies->Init(Tag(payer), Tag(receiver), State().GetDate());
    subsidies->SetAmount(7);
    subsidies->SetDuration(12);
    State().GetDiplomacy().AddActive(subsidies, false);
    subsidies->OnEnable();
    Country("AAA").MonthlyUpdate();
    Country("BBB").MonthlyUpdate();
    EXPECT_EQ(Country(payer).GetLedger().GetLastMonthsExpense(EXPENSE_SUBSIDIES), CFixedPoint(7)) << payer;
    EXPECT_EQ(Country(receiver).GetLedger().GetLastMonthsIncome(INCOME_SUBSIDIES), CFixedPoint(7)) << payer;
    // The opposite entries must stay at zero: a payment booked with the sides swapped, or on both
    // sides of one ledger, would show here.
    EXPECT_EQ(Country(payer).GetLedger().GetLastMonthsIncome(INCOME_SUBSIDIES), CFixedPoint()) << payer;
    EXPECT_EQ(Country(receiver).GetLedger().GetLastMonthsExpense(EXPENSE_SUBSIDIES), CFixedPoint()) << payer;
    // The subsidies are looked up again instead of using the pointer from above, because the
    // months may already have ended them. Whatever is left is ended here, or it would be paid in
    // the next pass and spoil its zero checks.
    if (CDiplomacyStatus* status = Country(payer).GetRelation(Tag(receiver)); status->GetSubsidies() != nullptr)
      State().GetDiplomacy().EndRelation(status->GetSubsidies());
  }
}

TEST_F(CountryMoneyTest, InterestIsATwelfthOfThePercentageEveryMonthAndPaysALendingCountry)
{
  CCountry& borrower = Country("AAA");
  CCountry& lender = Country("BBB");
  // Two equal loans, one from a country and one from a bank. Each costs 0.400 a month: 5 percent
  // over twelve months is 0.004 when cut to thousandths, times 100. The borrower pays for both,
  // 0.800, but the lending country receives only its own 0.400.
  NewLoan(borrower, Tag("BBB"), 5, 100);
  NewLoan(borrower, CCountryTag(), 5, 100);
  borrower.MonthlyUpdate();
  EXPECT_EQ(borrower.GetLedger().GetLastMonthsExpense(EXPENSE_INTEREST), Thousandths(800));
  // Read as this month's income because the lender's own month has not been closed; only the
  // borrower was updated.
  EXPECT_EQ(lender.GetLedger().GetThisMonthsIncome(INCOME_LOAN), Thousandths(400));
}

TEST_F(CountryMoneyTest, ADebtorBorrowsAtTheMonthsTurnExceptInJanuaryAndWithFiveLoansGoesBankrupt)
{
  // The rows share one world and run in order. AAA appears twice, so its February row relies on
  // January having left it without a loan.
  struct SCase
  {
    char const* date;
    char const* tag;
    int bankLoans;
    int loansAfter;
    bool bankrupt;
  } const cases[] = {
      {"1454.1.1", "AAA", 0, 0, false},  // nothing on the first of January
      {"1454.2.1", "AAA", 0, 1, false},  // a bank loan
      {"1454.2.1", "BBB", 5, 0, true},   // the sixth is never taken
      {"1454.2.1", "REB", 0, 0, false},  // the rebels neither
  };
  int province = 1;
  for (SCase const& test : cases)
  {
    State().SetDate(CQRVDate(CString(test.date)));
    CCountry& country = Country(test.tag);
    // Every row takes a province of its own, so each country tested has land that no other row has
    // used.
    country.AddOwnedProvince(province++);
    country.ChangeTreasury(CFixedPoint(-50));
    for (int i = 0; i < test.bankLoans; ++i)
      NewLoan(country, CCountryTag(), 5, 10);
    // The flag is compared with its value before the step, not with a fixed one, so the check
    // holds whichever way the surrounding code left it.
    bool const forbidden = CRandom::IsForbidden();
    country.MonthlyUpdate();
    EXPECT_EQ(CRandom::IsForbidden(), forbidden) << "the step restores the forbidden flag";
    // The monthly step only posts the loan or bankruptcy; before the queue runs, the loan count
    // and the bankruptcy flag do not show it.
    RunOrders();
    EXPECT_EQ(country.GetLoans().GetSize(), test.loansAfter) << test.date << " " << test.tag;
    EXPECT_EQ(country.IsDuringBankruptcy(), test.bankrupt) << test.date << " " << test.tag;
  }
}

TEST_F(CountryMoneyTest, StabilityCostsMoreAtEachLevelAndStaysWithinThree)
{
  CCountry& country = Country("AAA");
  // Both parts are read before the modifier is added, so that it can bring the totals to exactly
  // 100 and -0.5 whatever else contributes.
  CFixedPoint const cost = Modifier(country, MT_stability_cost);
  CFixedPoint const factor = Modifier(country, MT_stability_cost_modifier);
  GiveModifier(country, "dear_order",
               "stability_cost = " + Text(CFixedPoint(100) - cost) +
                   " stability_cost_modifier = " + Text(Thousandths(-500) - factor));
  // The figures fit 100 * (stability + 1) * (1 - 0.5): 50 at 0, 100 at 1 and 150 at 2.
  struct SCase
  {
    int stability;
    int cost;
  } const cases[] = {{0, 50}, {1, 100}, {2, 150}};
  for (SCase const& test : cases)
  {
    country.IncreaseStability(CFixedPoint(test.stability) - country.GetStability());
    EXPECT_EQ(country.GetStabilityCost(), CFixedPoint(test.cost)) << test.stability;
  }

  // Made the local player's only now, after the loop's changes, so the list holds just the message
  // of the step from 2 to 3.
  State().SetController(Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  country.IncreaseStability(CFixedPoint(1));
  EXPECT_EQ(m_Idler.m_Messages, std::vector<std::string>{"STABINCREASE AAA"});
  // At 3 nothing is told, yet the modifier is rebuilt.
  GiveModifier(country, "calm", "global_revolt_risk = 7");
  // Taken while the 7 points still count; the removal must then show as a drop of exactly 7 after
  // the increase that cannot raise stability further.
  CFixedPoint const before = country.GetGlobalModifier().GetValue(MT_global_revolt_risk);
  country.RemoveTemporaryModifier(CStaticModifierDataBase::AccessInstance()->GetStaticModifier("calm"));
  country.IncreaseStability(CFixedPoint(1));
  EXPECT_EQ(country.GetStability(), CFixedPoint(3));
  EXPECT_EQ(m_Idler.m_Messages.size(), 1u);
  EXPECT_EQ(country.GetGlobalModifier().GetValue(MT_global_revolt_risk), before - CFixedPoint(7));
}

TEST_F(CountryMoneyTest, BankruptcyCostsStabilityResearchAndPrestigeAndForgivesEveryLoan)
{
  CCountry& country = Country("AAA");
  // The first loan comes from a country and the other two from a bank, so the forgiving is shown
  // for both kinds of lender.
  for (int i = 0; i < 3; ++i)
    NewLoan(country, i == 0 ? Tag("BBB") : CCountryTag(), 5, 100);
  country.IncreaseStability(CFixedPoint(1));
  country.AddPrestige(Thousandths(200));
  country.ChangeTreasury(CFixedPoint(-30));
  country.GoBankrupt();
  EXPECT_EQ(country.GetInflation(), CFixedPoint(3));
  EXPECT_TRUE(country.GetLoans().IsEmpty());
  // Stability was raised by one first, and -2 lies inside the range of three, so this shows the
  // size of the loss and not a stop at the lower bound.
  EXPECT_EQ(country.GetStability(), CFixedPoint(-2));
  EXPECT_EQ(country.GetPrestige(), CFixedPoint(-1));
  // The debt of 30 is wiped, not carried on: the treasury ends at exactly zero.
  EXPECT_EQ(country.GetTreasury(), CFixedPoint());
  EXPECT_TRUE(country.IsDuringBankruptcy());
}

TEST_F(CountryMoneyTest, InflationOptionTwoKeepsInflationAtZero)
{
  CCountry& country = Country("AAA");
  // The whole income goes to the first slider, the treasury, which is the source of inflation
  // here.
  country.GetDistribution()[0]->SetValue(CFixedPoint(1));
  country.MonthlyUpdate();
  EXPECT_GT(country.GetInflation(), CFixedPoint()) << "the treasury share inflates";
  // The settings are changed as a full set: take the values, alter one, hand them all back.
  CArray<int> options = State().GetGamePlaySettings().GetValues();
  options[CGamePlaySettings::INFLATION] = 2;
  State().GetGamePlaySettings().SetValues(options);
  // Inflation is pushed up after the option is set, so the first month has to remove what exists
  // and the later ones must not let the treasury share bring it back.
  country.AddInflation(CFixedPoint(5));
  for (int month = 0; month < 3; ++month)
  {
    country.MonthlyUpdate();
    EXPECT_EQ(country.GetInflation(), CFixedPoint());
  }
}

TEST_F(CountryMoneyTest, TraditionsGrowByTheModifierThenDecay)
{
  CCountry& country = Country("AAA");
  GiveModifier(country, "drill",
               "army_tradition = " + Text(Thousandths(100) - Modifier(country, MT_army_tradition)) +
                   " army_tradition_decay = " + Text(Thousandths(50) - Modifier(country, MT_army_tradition_decay)));
  // The yearly gain comes before the decay, and the limit of 1 after both. The first year gives
  // (0.950 + 0.100) * 0.95 = 0.9975, cut to 0.997; limiting before the decay would give 0.950. The
  // second gives 1.097 * 0.95 = 1.042, held to 1.
  country.SetArmyTradition(Thousandths(950));
  country.YearlyUpdate();
  EXPECT_EQ(country.GetArmyTradition(), Thousandths(997));
  country.YearlyUpdate();
  EXPECT_EQ(country.GetArmyTradition(), CFixedPoint(1));
}

TEST_F(CountryMoneyTest, OrdersActOnlyOnTheirCountrysOwnLoansAndHoldTheirValues)
{
  CCountry& borrower = Country("AAA");
  CCountry& other = Country("BBB");
  CLoan* loan = NewLoan(borrower, CCountryTag(), 5, 100);
  CPayLoanCommand foreign(Tag("BBB"), loan);
  EXPECT_FALSE(foreign.IsValid()) << "BBB cannot pay AAA's debt";
  CPayLoanCommand own(Tag("AAA"), loan);
  EXPECT_TRUE(own.IsValid());
  own.Execute();
  EXPECT_TRUE(borrower.GetLoans().IsEmpty());
  EXPECT_EQ(borrower.GetLedger().GetThisMonthsExpense(EXPENSE_LOANS), CFixedPoint(100));
  // The order outlives the loan it names, so its validity must be answerable after the loan has
  // left the list.
  EXPECT_FALSE(own.IsValid()) << "the loan is gone";

  CTakeBankLoanCommand take(Tag("AAA"));
  EXPECT_TRUE(take.IsValid());
  take.Execute();
  EXPECT_FALSE(take.IsValid()) << "its id names the new loan now";
  EXPECT_FALSE(CGoBankruptCommand(Tag("AAA")).IsValid()) << "a bankruptcy while loans remain possible";

  // Each slider is held to the range from 0 to 1 when the order executes: -3 becomes 0 and 2
  // becomes 1.
  CChangeMaintenanceCommand maintenance(Tag("BBB"), CFixedPoint(-3), CFixedPoint(2));
  maintenance.Execute();
  EXPECT_EQ(other.GetLandMaintenanceSlider(), CFixedPoint());
  EXPECT_EQ(other.GetNavalMaintenanceSlider(), CFixedPoint(1));
  // The count comes from the country, since a split needs exactly one share for each of its
  // categories.
  const int categories = other.GetDistribution().GetSize();
  CArray<CFixedPoint> shares;
  for (int i = 0; i < categories; ++i)
    shares.Add(i == 0 ? Thousandths(1500) : i == 1 ? CFixedPoint(-1) : CFixedPoint());
  CChangeInvestmentCommand(Tag("BBB"), shares).Execute();
  EXPECT_EQ(other.GetDistribution()[0]->GetValue(), CFixedPoint(1)) << "a share is held to one";
  EXPECT_EQ(other.GetDistribution()[1]->GetValue(), CFixedPoint()) << "and to zero";
  CArray<CFixedPoint> tooMany = shares;
  tooMany.Add(CFixedPoint());
  CArray<CFixedPoint> overWhole = shares;
  // Raises the second share from -1 to 0.010. Even with the first share held to 1 the total is now
  // 1.010, just over the whole.
  overWhole[1] = Thousandths(10);
  EXPECT_FALSE(CChangeInvestmentCommand(Tag("BBB"), tooMany).IsValid()) << "one share per category";
  EXPECT_FALSE(CChangeInvestmentCommand(Tag("BBB"), overWhole).IsValid()) << "no more than the whole";
  CChangeInvestmentCommand(Tag("BBB"), overWhole).Execute();
  EXPECT_EQ(other.GetDistribution()[1]->GetValue(), CFixedPoint()) << "a refused split changes nothing";

  // The boost costs exactly these 200, which is why the same order is no longer valid after it has
  // run once.
  other.ChangeTreasury(CFixedPoint(200));
  other.GetDistribution()[1]->SetValue(Thousandths(250));
  EXPECT_FALSE(CBoostCommand(Tag("BBB"), "nonsense").IsValid()) << "a slider the country lacks boosts nothing";
  CBoostCommand boost(Tag("BBB"), "stability");
  EXPECT_TRUE(boost.IsValid());
  boost.Execute();
  EXPECT_EQ(other.GetTreasury(), CFixedPoint());
  // A boost pays from the treasury and leaves the slider's monthly share alone.
  EXPECT_EQ(other.GetDistribution()[1]->GetValue(), Thousandths(250));
  EXPECT_FALSE(boost.IsValid());
}

TEST_F(CountryMoneyTest, ACountryAtItsReserveIsDeficientWhateverLastYearSays)
{
  CCountry& country = Country("AAA");
  country.AddExpense(EXPENSE_ARMY_MAINTENANCE, CFixedPoint(10));
  // Closes the month, so that the expense of 10 counts as last month's when the balance is
  // estimated.
  country.GetLedger().UpdateMonth();
  EXPECT_LT(country.CalcEstimatedMonthlyBalance(), -0.05f);
  country.ChangeTreasury(CFixedPoint(15));  // treasury 5
  // The treasury equals the reserve asked for here, and that already counts as deficient; the next
  // line asks for more than it holds.
  EXPECT_TRUE(country.IsDeficient(5.0f));
  EXPECT_TRUE(country.IsDeficient(20.0f));
  country.ChangeTreasury(CFixedPoint(1000));
  // 1005 in the treasury against a loss of 10 a month.
  EXPECT_FALSE(country.IsDeficient(0.0f)) << "a hundred months of reserve";
}

TEST_F(CountryMoneyTest, OrdersFromPeersAreCheckedAgainWhenTheyExecute)
{
  CCountry& country = Country("AAA");
  // A loan id of the data files' fixed range could be claimed by a historical object later.
  std::unique_ptr<CCommand> fixedId(ReadOrder("take_bank_loan = { country = AAA id = { id = 7 type = 38 } }"));
  ASSERT_NE(fixedId, nullptr);
  EXPECT_FALSE(fixedId->IsValid());
  fixedId->Execute();
  std::unique_ptr<CCommand> runtimeId(ReadOrder("take_bank_loan = { country = AAA id = { id = 7 type = 4713 } }"));
  EXPECT_TRUE(runtimeId->IsValid()) << "the same number as a run-time id";
  // The second order was only asked for its validity, so the empty list shows that executing the
  // first took no loan.
  EXPECT_TRUE(country.GetLoans().IsEmpty());

  // Executed directly, every order still checks what its validity asks.
  country.ChangeTreasury(CFixedPoint(199) - country.GetTreasury());
  // One short of the 200 a boost costs. The treasury is topped up by a difference, so it is
  // exactly 199 whatever it held.
  CBoostCommand boost(Tag("AAA"), "treasury");
  boost.Execute();
  EXPECT_EQ(country.GetTreasury(), CFixedPoint(199)) << "a boost the treasury cannot pay";
  CGoBankruptCommand bankrupt(Tag("AAA"));
  bankrupt.Execute();
  EXPECT_FALSE(country.IsDuringBankruptcy()) << "a bankruptcy with money in the treasury";
  CTakeWartaxesCommand taxes(Tag("AAA"));
  taxes.Execute();
  EXPECT_EQ(country.GetWarExhaustion(), CFixedPoint()) << "war taxes at peace";

  // A tag outside the world names no country.
  CPayLoanCommand nobody(CCountryTag(), nullptr);
  EXPECT_FALSE(nobody.IsValid());
  // Must return without touching a country: the tag names none and there is no loan behind the
  // order.
  nobody.Execute();

  // Only the host's monthly step declares a bankruptcy; the player or the host takes a loan,
  // under a fresh id of the machine that gives it.
  EXPECT_FALSE(bankrupt.IsAllowedFrom(CGameCommand::HOST_MACHINE + 1));
  EXPECT_TRUE(bankrupt.IsAllowedFrom(CGameCommand::HOST_MACHINE));
  // The local machine is static state, so it is remembered and put back; otherwise later ids and
  // tests would run under the wrong machine.
  uint16_t const machine = CReferenceObject::GetLocalMachineID();
  CReferenceObject::SetLocalMachine(0);
  // A loan order takes its id when it is built, so the machine set at that moment decides it. Both
  // orders are checked only after the machine is restored, which does not change the ids they
  // carry.
  CTakeBankLoanCommand alone(Tag("AAA"));
  CReferenceObject::SetLocalMachine(static_cast<int>(CGameCommand::HOST_MACHINE));
  CTakeBankLoanCommand hosts(Tag("AAA"));
  CReferenceObject::SetLocalMachine(machine);
  EXPECT_TRUE(hosts.IsAllowedFrom(CGameCommand::HOST_MACHINE));
  EXPECT_FALSE(alone.IsAllowedFrom(CGameCommand::HOST_MACHINE)) << "an id of a game alone";
}

TEST_F(CountryMoneyTest, SlidersTellWhenTheirNextLevelComes)
{
  CCountry& country = Country("AAA");
  CArray<CDistributionSetting*>& sliders = country.GetDistribution();
  // The treasury slider has no next level to progress to and answers -1 instead of a share.
  EXPECT_EQ(sliders[0]->GetProgress(), CFixedPoint(-1));
  GiveModifier(country, "order", "stability_cost = " + Text(CFixedPoint(100) - Modifier(country, MT_stability_cost)));
  // 25 invested out of a cost of 100 is a progress of 0.250.
  country.InvestInStability(CFixedPoint(25));
  EXPECT_EQ(sliders[1]->GetProgress(), Thousandths(250));
  for (int i = 0; i < sliders.GetSize(); ++i)
    EXPECT_FALSE(sliders[i]->GetProgressDescription(Thousandths(100)).m_Instant.IsEmpty()) << i;

  // Builds the expected text from the country's own today and the same date format, so the rows do
  // not depend on the date the world starts at.
  auto in = [](int months) {
    CQRVDate date = CCountry::GetToday();
    date.AddMonths(months);
    return date.GetString("mw w y", STextFormatCondition()).GetStdString();
  };
  struct SCase
  {
    int remaining;
    int rate;
    std::string date;
  } const cases[] = {
      {30, 10, in(4)},      // 1 + 30 / 10 months
      {0, 10, in(1)},       // at least 1 remains: 1.1 months
      {30, 0, in(0)},       // the quotient by zero: today
      {30, -1, "???"},      // money flowing out: never
  };
  for (SCase const& test : cases)
    EXPECT_EQ(CDistributionSetting::GetExpectedDateText(CFixedPoint(test.remaining), CFixedPoint(test.rate)).GetStdString(),
              test.date)
        << test.remaining << " at " << test.rate;

  country.IncreaseStability(CFixedPoint(3));
  // At the top level there is no next date to tell, so even a rate of zero yields the fixed text
  // and not a date.
  EXPECT_TRUE(sliders[1]->IsMaxed());
  EXPECT_EQ(sliders[1]->GetProgressDescription(CFixedPoint()).m_Instant, GetLocalisedText("MAXED_OUT"));
}

TEST_F(CountryMoneyTest, DirectTaxesAreTakenOnceAHoldAndAfreshInTheNext)
{
  CCountry& country = Country("BBB");
  GiveBBBTwoProvinces(24);
  // The owner's kept sums of its provinces hear of each change, as of a rebuilt modifier.
  auto const share = [this](int id, int raw) {
    // The province gives its modifier out as read-only; the test writes the share into it directly
    // and then reports the change itself, because SetValue acts on the modifier alone.
    auto& modifier = const_cast<CProvinceModifier&>(m_Provinces[id]->GetModifier());
    modifier.SetValue(MT_direct_tax_percentage, Thousandths(raw));
    ControlledSum::ProvinceChanged(*m_Provinces[id]);
  };
  // Both shares start above zero, or a later change of the base tax would not move the sum.
  share(1, 500);
  share(2, 250);
  GiveModifier(country, "tithe", "global_tax_modifier = 1");
  country.CalculateModifier();
  std::vector<SSumChange> const changes = {
      {"the base tax",
       [this] {
         m_Provinces[2]->SetBaseTax(CFixedPoint(60), false);
         ControlledSum::ProvinceChanged(*m_Provinces[2]);
       }},
      {"a province's share", [&share] { share(1, 750); }},
      {"the country's tax modifier",
       [this, &country] {
         GiveModifier(country, "levy", "global_tax_modifier = 1");
         country.CalculateModifier();
       }},
      {"a province taken by another", [this] { m_Provinces[1]->SetController(Tag("AAA"), State().GetDate(), false); }},
      {"a province given away", [this] { m_Provinces[2]->SetOwner(Tag("AAA"), State().GetDate(), false); }},
  };
  ExpectHeldAcrossChanges([&country] { return country.GetDirectTaxes(); },
                          [&country] { return country.SumDirectTaxes(); }, changes);
  // Province 1 is still BBB's but held by another, and province 2 has another owner. Direct taxes
  // need both ownership and control, so neither counts.
  EXPECT_EQ(country.SumDirectTaxes(), CFixedPoint()) << "nothing is left of its own";

  // A game cleared in the middle of a hold: the next game's country of the index is not
  // answered with the old one's sum.
  GiveModifier(Country("AAA"), "crown_tithe", "global_tax_modifier = 1");
  Country("AAA").CalculateModifier();
  CQRVAI::HoldOrders(true);
  CFixedPoint const held = Country("AAA").GetDirectTaxes();
  // Drops the held sums while the hold goes on. Province 1 is already controlled by AAA, so owning
  // it too changes the fresh sum; an answer equal to the old value would come from the cleared
  // game.
  CQRVAI::DiscardHeldOrders();
  m_Provinces[1]->SetOwner(Tag("AAA"), State().GetDate(), false);
  EXPECT_NE(Country("AAA").SumDirectTaxes(), held);
  EXPECT_EQ(Country("AAA").GetDirectTaxes(), Country("AAA").SumDirectTaxes());
  // Ends the hold that the discard left running, so that it does not reach into the next test.
  CQRVAI::HoldOrders(false);
}

TEST_F(CountryMoneyTest, ThePotentialBaseTaxIsTakenOnceAHoldAndAfreshInTheNext)
{
  CCountry& country = Country("BBB");
  GiveBBBTwoProvinces(10);
  // Unlike the direct taxes, these changes are not reported to ControlledSum; the fresh sum has to
  // read the provinces as they stand.
  std::vector<SSumChange> const changes = {
      {"the base tax", [this] { m_Provinces[2]->SetBaseTax(CFixedPoint(35), false); }},
      {"a province's tax income",
       [this] {
         const_cast<CProvinceModifier&>(m_Provinces[1]->GetModifier()).SetValue(MT_tax_income, Thousandths(4500));
       }},
      {"a province given away", [this] { m_Provinces[2]->SetOwner(Tag("AAA"), State().GetDate(), false); }},
  };
  ExpectHeldAcrossChanges([&country] { return country.GetPotentialBaseTax(); },
                          [&country] { return country.SumPotentialBaseTax(); }, changes);
  // The two sums of a country are kept apart.
  CQRVAI::HoldOrders(true);
  // Province 1 alone is left: its base tax of 10 plus the tax income of 4.5 makes 14.5. It is read
  // before and after the direct taxes in one hold, so a value shared between the two sums would
  // show in one of the reads.
  EXPECT_EQ(country.GetPotentialBaseTax(), CFixedPoint(10) + Thousandths(4500));
  EXPECT_EQ(country.GetDirectTaxes(), country.SumDirectTaxes());
  EXPECT_EQ(country.GetPotentialBaseTax(), CFixedPoint(10) + Thousandths(4500));
  CQRVAI::HoldOrders(false);
}
