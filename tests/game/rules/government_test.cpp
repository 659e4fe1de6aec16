/*
 * Checks how governments are read and what they then decide: which changes of government are
 * allowed, how far a policy slider exceeds a limit, whether royal marriages are open, and which
 * texts are shown. The fixture first sets up modifier definitions and a small policy table,
 * because governments refer to both by name. Read replaces the government singleton and Get looks
 * a name up in the current one. Tables of cases then run through the getters, and the captured log
 * is compared for errors and the setup listing. One test also changes the global game settings and
 * has to restore them itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/country/policy.h"
#include "game/country/country.h"
#include "game/rules/government.h"
#include "game/state/gamestate.h"
#include "tablefixture.h"

namespace
{
// Holds the two singletons, policies and governments, that these tests need, together with the log
// they write to.
class GovernmentTest : public ::testing::Test
{
protected:
  // The policies must be in place before a government is read, since a policy name that is not
  // found is logged as an error and cannot be used as the limit.
  void SetUp() override
  {
    CModifier::InitDefinitions();
    CTextSource policies("tax = { }\narmy = { }\n");
    CPolicyDataBase::UninitialiseInstance();
    CPolicyDataBase::AccessInstance()->InitFromFile(policies.Get());
    // The capture already exists while the policies are read. Emptying it here lets the tests
    // compare complete lists that hold lines about governments alone.
    m_Log->m_Lines.clear();
  }
  // Governments point at policies, so they are dropped before the policies are.
  void TearDown() override
  {
    CGovernmentDataBase::UninitialiseInstance();
    CPolicyDataBase::UninitialiseInstance();
  }

  // Replaces the government table but leaves the policies alone, so a test can read again without
  // repeating SetUp.
  CGovernmentDataBase& Read(std::string const& text)
  {
    CTextSource source(text);
    CGovernmentDataBase::UninitialiseInstance();
    CGovernmentDataBase::AccessInstance()->InitFromFile(source.Get());
    return *CGovernmentDataBase::AccessInstance();
  }
  // Asks the instance that is current at the time of the call; after another Read the same name
  // gives the new government. The result is dereferenced at once, so callers pass names that the
  // text defines.
  CGovernment const& Get(char const* name) { return *CGovernmentDataBase::AccessInstance()->GetGovernment(CString(name)); }

  CLogCapture m_Log;
};
} // namespace

TEST_F(GovernmentTest, ConversionsNeedACostAboveZero)
{
  // The crown names council, temple and guild before their blocks appear, so a target must be
  // accepted ahead of its definition. Only "nowhere", which has no block at all, is an error.
  CGovernmentDataBase& db = Read("crown = { allowed_conversion = { council = 2 temple = 0 } allowed_conversion = { guild = -1 } }\n"
                                 "council = { allowed_conversion = { crown = 1 crown = 3 nowhere = 2 } }\n"
                                 "temple = { }\n"
                                 "guild = { allowed_conversion = { temple = 0.5 } }\n");
  struct Case
  {
    char const* from;
    char const* to;
    float cost;
    bool allowed;
  } const cases[] = {
      {"crown", "council", 2, true},
      {"crown", "temple", 0, false},     // a cost of 0 does not allow the change
      {"crown", "guild", -1, false},     // nor one below 0; a second block adds records
      {"crown", "crown", 0, false},
      {"council", "crown", 3, true},     // a later record for one target replaces the earlier
      {"temple", "crown", 0, false},     // without allowed_conversion nothing is allowed
      {"temple", "guild", 0, false},
      {"guild", "temple", 0.5f, true},
  };
  for (Case const& c : cases)
  {
    // The cost comes back as written even where the change is refused: crown to guild gives -1.
    // Callers must ask IsConversionAllowed and not judge by the cost alone.
    EXPECT_EQ(Get(c.from).GetConversionCostModifier(&Get(c.to)), CFixedPoint(c.cost)) << c.from << " to " << c.to;
    EXPECT_EQ(Get(c.from).IsConversionAllowed(&Get(c.to)), c.allowed) << c.from << " to " << c.to;
  }
  EXPECT_FALSE(Get("crown").IsConversionAllowed(CNullGovernment::GetNullGovernment()));
  // A missing target is answered with false, as the null government is.
  EXPECT_FALSE(Get("crown").IsConversionAllowed(nullptr));
  // The list keeps the records with a cost of 0 or less as well, so its size is 3 although only
  // council can be chosen.
  EXPECT_EQ(Get("crown").GetAllowedConversions().size(), 3u);
  EXPECT_EQ(db.GetGovernment(0), CNullGovernment::GetNullGovernment());

  EXPECT_EQ(m_Log.Lines(ERROR_LINES),
            std::vector<std::string>{"Unknown government ==>'nowhere'<==  as allowed conversion for.council"});
  // The legal count covers targets with a cost above zero. The council shows 1 because its two
  // crown records count once and the unknown target not at all.
  EXPECT_EQ(m_Log.Lines(SETUP_LINES), (std::vector<std::string>{
                                          "Government #0 tag = nogovernment name = nogovernment num_of_legal_conversions = 0",
                                          "Government #1 tag = crown name = crown num_of_legal_conversions = 1",
                                          "Government #2 tag = council name = council num_of_legal_conversions = 1",
                                          "Government #3 tag = temple name = temple num_of_legal_conversions = 0",
                                          "Government #4 tag = guild name = guild num_of_legal_conversions = 1",
                                      }));
}

TEST_F(GovernmentTest, PolicyLimits)
{
  Read("capped = { maximum_policy = { tax = 2 } }\n"
       "floored = { minimum_policy = { army = -1 } }\n"
       "replaced = { maximum_policy = { tax = 2 } minimum_policy = { army = 1 } }\n"
       "unknown = { maximum_policy = { tax = 4 } minimum_policy = { nothing = 1 } }\n"
       "none = { }\n"
       "empty = { maximum_policy = { } adm_efficiency = 1 }\n");
  // Above a maximum the excess is position minus bound, 5 - 2 = 3; below a minimum it is bound
  // minus position, -1 - (-4) = 3. On the permitted side it is 0, never negative.
  struct Case
  {
    char const* government;
    int position;
    int excess;  // slider steps past the limit: the "policy_restricted" revolt risk
  } const cases[] = {
      {"capped", 5, 3},    // three steps above a maximum of 2
      {"capped", 2, 0},    // at the limit
      {"capped", -5, 0},
      {"floored", -4, 3},  // below a minimum of -1
      {"floored", -1, 0},
      {"floored", 4, 0},
      {"replaced", 0, 1},  // the later limit replaces policy, position and bound
      {"replaced", 5, 0},
      {"unknown", 5, 0},   // an unknown policy keeps the earlier limit's policy ...
      {"unknown", -3, 4},  // ... but takes the position and bound of its line
      {"none", 5, 0},
      {"none", -5, 0},
  };
  for (Case const& c : cases)
    EXPECT_EQ(Get(c.government).GetLimitExcess(c.position), c.excess) << c.government << " at " << c.position;

  CPolicyDataBase* policies = CPolicyDataBase::AccessInstance();
  EXPECT_EQ(Get("capped").GetLimitingPolicy(), policies->GetPolicy(CString("tax")));
  EXPECT_TRUE(Get("capped").IsMaxPolicy());
  EXPECT_EQ(Get("replaced").GetLimitingPolicy(), policies->GetPolicy(CString("army")));
  EXPECT_FALSE(Get("replaced").IsMaxPolicy());
  EXPECT_EQ(Get("replaced").GetLimitingPosition(), 1);
  // The last line of "unknown" names no known policy, yet turns the limit into a minimum of 1.
  // Position -3 therefore gives 1 - (-3) = 4, still counted against tax.
  EXPECT_EQ(Get("unknown").GetLimitingPolicy(), policies->GetPolicy(CString("tax")));
  EXPECT_EQ(Get("none").GetLimitingPolicy(), CNullPolicy::GetNullPolicy());
  // A country without a slider of the limited policy is not penalised.
  CCountry country(CCountryTag("ABC", 1));
  CStaticModifier const penalty = Get("capped").GetLimitApplied(country);
  EXPECT_EQ(penalty.GetKey(), CString("policy_restricted"));
  EXPECT_EQ(penalty.GetValue(MT_global_revolt_risk), CFixedPoint());
  // Written into a kept set it leaves the same name and values; the set's sources stay.
  CStaticModifier kept("other");
  CModifier source;
  kept += source;
  // Both values are set above zero first, so the zeros found afterwards show that ApplyLimit wrote
  // over them. Prestige has no part in the limit, which shows that the whole set is reset.
  kept.SetValue(MT_prestige, CFixedPoint(2));
  kept.SetValue(MT_global_revolt_risk, CFixedPoint(3));
  Get("capped").ApplyLimit(country, kept);
  EXPECT_EQ(kept.GetKey(), CString("policy_restricted"));
  EXPECT_EQ(kept.GetValue(MT_prestige), CFixedPoint());
  EXPECT_EQ(kept.GetValue(MT_global_revolt_risk), CFixedPoint());
  EXPECT_EQ(kept.GetSources(), std::vector<CModifier const*>{&source});
  // An empty limit block changes nothing and the keys after it are read.
  EXPECT_EQ(Get("empty").GetLimitingPolicy(), CNullPolicy::GetNullPolicy());
  // This key follows the empty block, so reading it proves that the block's closing brace was
  // consumed correctly.
  EXPECT_EQ(Get("empty").GetAdministrativeEfficiency(), CFixedPoint(1));
  EXPECT_EQ(m_Log.Lines(ERROR_LINES),
            std::vector<std::string>{"Unknown policy >'nothing'<==  as limiter for government.unknown"});
}

TEST_F(GovernmentTest, MonarchOptionGatesConversionsAndMarriages)
{
  // The council refuses in both respects through its own data, a cost of 0 and a marriage flag of
  // no, so that no option can be seen to open what the data forbids.
  Read("crown = { allowed_conversion = { council = 2 } }\n"
       "council = { royal_marriage = no allowed_conversion = { crown = 0 } }\n");
  struct Case
  {
    int option;
    bool crownToCouncil;
    bool crownMarries;
  } const cases[] = {
      {0, true, true},    // the costs and the flag decide
      {1, false, false},  // no change of government and no royal marriage
      {2, true, false},   // changes follow the costs; marriages stay forbidden
      {3, true, false},
  };
  // The settings belong to the global game state, which TearDown does not reset.
  CGamePlaySettings& settings = CCurrentGameState::AccessInstance().GetGamePlaySettings();
  for (Case const& c : cases)
  {
    CArray<int> values;
    // The monarch option is read from the first entry of the values, so a list with one entry is
    // enough.
    values.Add(c.option);
    settings.SetValues(values);
    EXPECT_EQ(Get("crown").IsConversionAllowed(&Get("council")), c.crownToCouncil) << c.option;
    EXPECT_EQ(Get("crown").AllowRoyalMarriage(), c.crownMarries) << c.option;
    // Holds for each option: the setting can forbid more than the data does, but grants nothing.
    EXPECT_FALSE(Get("council").IsConversionAllowed(&Get("crown"))) << c.option;
    EXPECT_FALSE(Get("council").AllowRoyalMarriage()) << c.option;
    // The cost itself does not depend on the option.
    EXPECT_EQ(Get("crown").GetConversionCostModifier(&Get("council")), CFixedPoint(2)) << c.option;
  }
  // An empty list takes the option away again; otherwise the last case, 3, would still forbid
  // marriages in later tests of this process.
  settings.SetValues(CArray<int>());
}

TEST_F(GovernmentTest, FlagsTextsAndAdministrativeYears)
{
  // Only these keys have texts. Others show as the key itself, which is why the description below
  // is expected as "crown_desc".
  CTextsInstalled texts("ADM_EFF_EFFECT;Years between policy changes\n"
                        "LAND_MORALE;Land morale\n"
                        "crown_ruler;King\n"
                        "crown_ruler_female;Queen\n");
  Read("crown = { adm_efficiency = 2.9 land_morale = 1 }\n"
       "council = { republican_name = yes royal_marriage = no religion = yes religion = no adm_efficiency = -1.5 }\n"
       "temple = { religion = yes royal_marriage = maybe }\n");
  CGovernment const& crown = Get("crown");
  EXPECT_EQ(crown.GetAdministrativeYears(), 2);  // truncated, 2.9 gives 2
  // The years are printed truncated, ahead of the modifier lines. The escape \xA7 ends before G
  // and W because neither is a hexadecimal digit; a following letter from A to F would be taken
  // into it.
  EXPECT_EQ(crown.GetFullDescription(), CString("Years between policy changes : 2\nLand morale: \xA7G+1.00\xA7W"));
  EXPECT_EQ(crown.GetRulerTitle(false), CString("King"));
  EXPECT_EQ(crown.GetRulerTitle(true), CString("Queen"));
  EXPECT_EQ(crown.GetDesc(), CString("crown_desc"));
  EXPECT_FALSE(crown.IsReligious());
  EXPECT_FALSE(crown.IsRepublicanName());
  EXPECT_TRUE(crown.AllowRoyalMarriage());  // royal marriages are allowed by default

  CGovernment const& council = Get("council");
  // -1.5 gives -1, where rounding down would give -2.
  EXPECT_EQ(council.GetAdministrativeYears(), -1);  // toward zero
  EXPECT_TRUE(council.IsRepublicanName());
  EXPECT_FALSE(council.AllowRoyalMarriage());
  EXPECT_FALSE(council.IsReligious());  // the last line wins
  EXPECT_TRUE(Get("temple").IsReligious());
  EXPECT_FALSE(Get("temple").AllowRoyalMarriage());  // any value but yes clears
}

TEST_F(GovernmentTest, SampleDataHasTheThreeForms)
{
  // Puts the sample policies in place of the two from SetUp, so that the government file is read
  // against the table it belongs with. The log is not emptied again, so errors from the policy
  // file would fail this test too.
  CPolicyDataBase::UninitialiseInstance();
  CPolicyDataBase::AccessInstance()->InitFromFile(FileReader("data/common/policies.txt").get());
  CGovernmentDataBase::UninitialiseInstance();
  CGovernmentDataBase& db = *CGovernmentDataBase::AccessInstance();
  db.InitFromFile(FileReader("data/common/governments.txt").get());
  // The null government and the three forms.
  ASSERT_EQ(db.GetSize(), 4);
  EXPECT_TRUE(Get("monarchy").IsConversionAllowed(&Get("republic")));
  EXPECT_TRUE(Get("theocracy").IsReligious());
  EXPECT_TRUE(Get("republic").IsRepublicanName());
  EXPECT_FALSE(Get("theocracy").IsConversionAllowed(&Get("republic")));
  EXPECT_TRUE(m_Log.Lines(ERROR_LINES).empty());
}

TEST_F(GovernmentTest, DamagedFileKeepsTheRest)
{
  CGovernmentDataBase::UninitialiseInstance();
  CGovernmentDataBase& db = *CGovernmentDataBase::AccessInstance();
  db.InitFromFile(FileReader("tests/game/rules/fixtures/governments_broken.txt").get());
  // Entries with faults still count: the null government, crown and council.
  ASSERT_EQ(db.GetSize(), 3);
  EXPECT_EQ(Get("crown").GetLimitingPosition(), 3);
  // The misspelt target costs the crown only that one record; its valid record for council still
  // works.
  EXPECT_TRUE(Get("crown").IsConversionAllowed(&Get("council")));
  EXPECT_EQ(Get("council").GetAdministrativeEfficiency(), CFixedPoint(2));
  // Joined into one string, the lines can be searched without fixing their order or number, and a
  // failure prints them all.
  std::string all;
  for (std::string const& line : m_Log.Lines(ERROR_LINES))
    all += line + "|";
  EXPECT_NE(all.find("unknown modifier 'stabilty_cost'"), std::string::npos) << all;
  EXPECT_NE(all.find("Unknown policy >'taxes'<==  as limiter for government.crown"), std::string::npos) << all;
  EXPECT_NE(all.find("Unknown government ==>'cuoncil'<==  as allowed conversion for.crown"), std::string::npos) << all;
}
