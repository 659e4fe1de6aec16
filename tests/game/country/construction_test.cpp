// The construction queue on a row of seven provinces: recruitments one at a time per province
// beside buildings, completion for whoever holds the work by then, the pirates' ships, the
// saved form and its untrusted entries, the names of what is raised, the starting army and the
// mercenary pool's draws.
#include "ruleworld.h"

#include <cctype>

#include "engine/foundation/localisationtable.h"
#include "engine/foundation/random.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/writer.h"
#include "engine/frame/settings.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "game/country/construction.h"
#include "game/country/mercenarypool.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitnames.h"
#include "game/rules/building.h"
#include "game/rules/modifiertypes.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/constructionorders.h"
#include "tests/game/map/testmap.h"

namespace
{
// Records the figures made and deleted.
class CFigureLog : public IConstructionFigures
{
public:
  // A figure keeps a reference to the log that made it, so the log must outlive every work that
  // owns a figure. It does here: m_Figures is a fixture member and is destroyed only after
  // TearDown has run.
  class CFigure : public IConstructionFigure
  {
  public:
    CFigure(CFigureLog& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    // The name is logged when the owning unique_ptr lets go, so m_Deleted shows that a work really
    // released its figure and not merely that the work left the queue.
    ~CFigure() override { m_Log.m_Deleted.push_back(m_Name); }
    void SetProgress(uint16_t progress) override { m_nProgress = progress; }
    CFigureLog& m_Log;
    std::string m_Name;
    uint16_t m_nProgress = 0;
  };

  // Only the name is recorded; the number and both vectors are ignored. Ownership of the figure
  // passes to the caller, and the log keeps a copy of its name and no pointer to it.
  std::unique_ptr<IConstructionFigure> Create(CString const& name, int, CVector3<float> const&,
                                              CVector3<float> const&) override
  {
    m_Made.push_back(name.GetStdString());
    return std::make_unique<CFigure>(*this, name.GetStdString());
  }

  std::vector<std::string> m_Made;
  std::vector<std::string> m_Deleted;
};

// The count runs on from whatever was drawn before, so the tests take it first and compare
// differences. An unchanged count proves that a step used no random number, and +4 proves exactly
// four.
int Draws()
{
  return CSystem::_nRandomCount;
}

// Provinces 1 to 4 belong to AAA as owned, controlled and core land, with the capital in 1. The
// tests place works through Recruit and Build, let time run with Pass and look at what the
// provinces and countries then hold. Orders are exercised separately, because the helpers charge
// no money and take no manpower.
class ConstructionTest : public RuleWorldTest
{
protected:
  void SetUp() override
  {
    // The map is made before the base set-up and released after the base tear-down, so whatever
    // the base class builds on it never outlives it.
    m_pMap = std::make_unique<CTestMap>(std::vector<std::string>{"1234567"}, "01234567", 8);
    RuleWorldTest::SetUp();
    // Recruit and the orders take their ids from CReferenceObject, so it is initialised before any
    // test body runs and cleaned up in TearDown once the units holding such ids are deleted.
    CReferenceObject::TotalInit(0, 1);
    AddStaticModifiers("base_values = { }\n");
    // The names P1, P2 and so on reach the expected texts: "1st P2" is a regiment at home in
    // province 2, and "P1" is a ship named after a province.
    for (int id = 1; id < PROVINCES; ++id)
      m_Provinces[id]->SetName(CString(("P" + std::to_string(id)).c_str()));
    for (int id = 1; id <= 4; ++id)
    {
      Own(id, "AAA");
      m_Provinces[id]->AddAsCore(Tag("AAA"), false);
    }
    CCountry& country = Country("AAA");
    country.SetCapital(1);
    // These preferences decide which types AAA may order: militia is accepted while pikemen, also
    // infantry, is refused until it is made the preferred type.
    country.SetSubunitTypePreferred(SUBUNIT_INFANTRY, Type("militia"));
    country.SetSubunitTypePreferred(SUBUNIT_CAVALRY, Type("knights"));
    country.SetSubunitTypePreferred(SUBUNIT_BIG_SHIP, Type("carrack"));
    // ChangeTreasury adds to what the country already has, while SetManpower fixes the value at
    // 10. That is why tests compare the treasury with an earlier reading but manpower with plain
    // numbers such as 9 or 11.
    country.ChangeTreasury(CFixedPoint(1000));
    country.SetManpower(CFixedPoint(10));
    CConstruction::SetFigures(&m_Figures);
  }

  // The order matters. The figure maker is withdrawn first, units go while their countries and ids
  // still exist, then the shared pool, texts and ids are reset, and the base world and the map go
  // last. These are shared between tests, so anything left here would leak into the next one.
  void TearDown() override
  {
    CConstruction::SetFigures(nullptr);
    for (char const* tag : {"AAA", "BBB", "PIR"})
    {
      // The head is asked for afresh on each turn because deleting a unit takes it off this list.
      // An iterator held across the deletion would point at a removed node, and the loop ends only
      // because the list shrinks.
      CUnitList* units = Country(tag).GetUnits();
      while (!units->IsEmpty())
        State().DeleteUnit(units->GetHeadData());
    }
    State().ClearHumans();
    CMercenaryGenerator::AccessInstance()->Clear();
    CTextDatabase::SetInstance(nullptr);
    CReferenceObject::TotalCleanup();
    RuleWorldTest::TearDown();
    m_pMap.reset();
  }

  // PIR is added to the base class's countries so that pirate recruitments and a pirate controller
  // have a country to refer to.
  std::string Countries() const override { return RuleWorldTest::Countries() + "PIR = { }\n"; }

  // Owner and controller are set together as of today. A test that needs them to differ, such as
  // the one where pirates hold province 3, changes the controller alone afterwards.
  void Own(int id, char const* tag)
  {
    m_Provinces[id]->SetOwner(Tag(tag), State().GetDate(), false);
    m_Provinces[id]->SetController(Tag(tag), State().GetDate(), false);
  }

  static CSubUnitDefinition* Type(char const* name) { return CSubUnitDataBase::AccessInstance()->GetSubUnit(name); }
  static CBuilding* Building(char const* name) { return CBuildingDataBase::AccessInstance()->GetBuilding(CString(name)); }

  // Counts from the state's current date, so the result shifts once Pass has run. Take it before
  // passing days if the old date is meant.
  static CQRVDate Later(int days)
  {
    CQRVDate date = State().GetDate();
    // The day count is widened before the multiplication, so the product is worked out in long
    // long and a large number of days can't overflow an int.
    date += static_cast<long long>(days) * CQRVDate::nMySecondsInDay;
    return date;
  }

  // A recruitment queued as the order queues it.
  CMilitaryConstruction* Recruit(char const* tag, int province, char const* type, int days)
  {
    // The province owns the work once it is added. The returned pointer is good only until the
    // work completes, is cancelled or is deleted with the queue, so copy whatever is needed later,
    // as the first test does with the unit's id.
    auto* construction = new CMilitaryConstruction();
    construction->SetUnit(Type(type));
    // One id is for the army or fleet and one for the regiment or ship in it. C++ doesn't fix the
    // order in which the two arguments are evaluated, so either may get the lower number. Read the
    // id back with GetUnitID and don't predict it.
    construction->SetID(CReferenceObject::GetUniqueID(), CReferenceObject::GetUniqueID());
    construction->SetCountry(Tag(tag));
    construction->SetDates(State().GetDate(), Later(days));
    // Adding comes last, so the province never lists a recruitment that lacks its type, ids,
    // country or dates. In a province of the world, the listing is also what reserves the two ids
    // against later orders.
    m_Provinces[province]->AddConstruction(construction);
    return construction;
  }

  // No country is set, unlike in Recruit: a building belongs to its province, and its GetCountry()
  // has index 0.
  CBuildingConstruction* Build(int province, char const* building, int days)
  {
    auto* construction = new CBuildingConstruction();
    construction->SetBuilding(Building(building));
    construction->SetDates(State().GetDate(), Later(days));
    m_Provinces[province]->AddConstruction(construction);
    return construction;
  }

  // Days pass: the date moves and every province takes its daily step.
  void Pass(int days)
  {
    for (int i = 0; i < days; ++i)
    {
      // The date moves before the provinces step, so a work of one day is due in the first
      // Pass(1). Provinces step in id order, which makes the regiment raised in province 2 come
      // before those of 3 and 4 in the country's list when they finish on one day.
      CQRVDate date = State().GetDate();
      date.AddDay();
      State().SetDate(date);
      for (int id = 1; id < PROVINCES; ++id)
        m_Provinces[id]->DailyUpdate();
    }
  }

  // Armies and fleets share this list, so a launched ship counts here just as a regiment does.
  // What is counted is units, not the regiments or ships inside them.
  static int Units(char const* tag) { return Country(tag).GetUnits()->GetSize(); }

  // The province block as the game state writes it, without the braces, and read back.
  static std::string Saved(CProvince& province)
  {
    return WriteWith(false, [&](CWriter& writer) { writer.WriteTopLevelList(province); }, -1);
  }
  static void ReadInto(CProvince& province, std::string const& text)
  {
    // The input is declared before the reader and so is destroyed after it, which keeps the text
    // alive for as long as the reader may use it.
    SScriptInput input(text);
    std::unique_ptr<CReader> reader = input.TextReader();
    province.Read(*reader);
  }

  std::unique_ptr<CTestMap> m_pMap;
  CFigureLog m_Figures;
};

TEST_F(ConstructionTest, RecruitmentsInOneProvinceWaitInTurnWhileABuildingAdvances)
{
  CQRVDate const start = State().GetDate();
  CMilitaryConstruction* first = Recruit("AAA", 1, "militia", 10);
  // Copied now because the first recruitment is deleted when it completes on day 10, while its id
  // is still needed at the end to recognise the army.
  CID const firstUnit = first->GetUnitID();
  CMilitaryConstruction* second = Recruit("AAA", 1, "militia", 10);
  CBuildingConstruction* temple = Build(1, "temple", 20);
  EXPECT_EQ(m_Figures.m_Made, (std::vector<std::string>{"build_army", "build_army", "build"}));

  // After one day the first stands at 1 of 10, which is 10 percent, and the temple at 1 of 20,
  // which is 5. The waiting recruitment has both of its dates pushed on by a day, so its duration
  // stays 10.
  Pass(1);
  EXPECT_EQ(first->GetProgress(), 10);
  EXPECT_EQ(temple->GetProgress(), 5);
  EXPECT_EQ(second->GetStartDate().GetTotalDays(), start.GetTotalDays() + 1);
  EXPECT_EQ(second->GetFinishedDate().GetTotalDays(), start.GetTotalDays() + 11);
  EXPECT_EQ(second->GetDuration(), 10);

  // The first completes on its day; the second waited the nine days before.
  Pass(9);
  // On day 10 the first is due and leaves, and the second advances in that same step. It has
  // therefore waited nine days and not ten: start on day 9, finish on day 19.
  ASSERT_EQ(Units("AAA"), 1);
  EXPECT_EQ(m_Provinces[1]->GetConstructions().GetSize(), 2);
  EXPECT_EQ(second->GetFinishedDate().GetTotalDays(), start.GetTotalDays() + 19);
  Pass(8);
  EXPECT_EQ(Units("AAA"), 1);
  // Day 18 less the shifted start on day 9 gives 9 of 10 days, so 90 percent. It completes on day
  // 19, a day before the temple with its 20 days.
  EXPECT_EQ(second->GetProgress(), 90);
  Pass(1);
  EXPECT_EQ(Units("AAA"), 2);
  EXPECT_FALSE(m_Provinces[1]->HasBuilding(Building("temple")));
  EXPECT_TRUE(m_Provinces[1]->HasNonMilitaryConstruction());
  Pass(1);
  EXPECT_TRUE(m_Provinces[1]->HasBuilding(Building("temple")));
  EXPECT_TRUE(m_Provinces[1]->GetConstructions().IsEmpty());
  // The two recruitments and the temple have all completed, and each released its figure on
  // leaving the queue.
  EXPECT_EQ(m_Figures.m_Deleted.size(), 3u);

  // Units are appended as they are raised, so the head is the first recruitment's army. Its id
  // must be the one reserved when the recruitment was queued.
  CUnit const* army = Country("AAA").GetUnits()->GetHeadData();
  EXPECT_TRUE(army->IsArmy());
  EXPECT_EQ(army->GetLocation(), m_Provinces[1]);
  EXPECT_EQ(army->GetID(), firstUnit);
  CSubUnit const* regiment = army->GetSubUnits().GetHeadData();
  EXPECT_EQ(regiment->GetSubUnitType(), Type("militia"));
  EXPECT_EQ(regiment->GetHome(), m_Provinces[1]);
  EXPECT_FALSE(regiment->IsMercenary());
}

// The expected state is worked out from the queue before each step, apart from the code under
// test, and then compared with the queue after it. Any mix of works can be added as a row without
// working out its results by hand.
TEST_F(ConstructionTest, EachDayStepsTheWorksInOrderWhetherOrNotOneCompletes)
{
  // Works queued in province 2: a recruitment ('M') or a building ('B') with its days.
  struct SWork
  {
    char kind;
    int days;
  };
  // In the second row the first recruitment ends on day 3 and the other, having waited two days,
  // on day 5. In the last row the building of one day ends first, and the three recruitments end
  // on days 2, 3 and 4. Six days are enough to finish every row.
  std::vector<std::vector<SWork>> const cases = {
      {{'B', 5}},                                     // nothing completes
      {{'M', 3}, {'M', 3}, {'B', 2}},                 // the building completes amid waiting recruitments
      {{'M', 1}, {'M', 4}, {'B', 6}},                 // a completing recruitment lets the next advance
      {{'B', 3}, {'M', 2}, {'M', 2}, {'M', 2}, {'B', 1}},
  };
  for (size_t at = 0; at < cases.size(); ++at)
  {
    SCOPED_TRACE(at);
    for (SWork const& work : cases[at])
    {
      if (work.kind == 'M')
        Recruit("AAA", 2, "militia", work.days);
      else
        Build(2, "temple", work.days);
    }
    for (int day = 0; day < 6; ++day)
    {
      // The plain step: in list order, a work not yet due advances, and of the recruitments
      // only the first one not due; the others wait a day. A due work leaves the list.
      CQRVDate const tomorrow = Later(1);
      struct SExpected
      {
        // Pointers are stored only for works that are not yet due, and so survive the step. Those
        // that complete are deleted by it and are left out.
        CConstruction const* work;
        long long start, finish;
        int progress;
      };
      std::vector<SExpected> expected;
      bool recruitmentMet = false;
      for (CConstruction const* work : m_Provinces[2]->GetConstructions())
      {
        // A work is due when its finish date is tomorrow or earlier. Skipping it here also leaves
        // recruitmentMet unset, so a recruitment that completes doesn't hold back the next one. In
        // the third row the four-day recruitment thus reaches 1 of 4, 25 percent, on the first
        // day.
        if (!(tomorrow < work->GetFinishedDate()))
          continue;
        long long const start = work->GetStartDate().GetTotalDays();
        long long const finish = work->GetFinishedDate().GetTotalDays();
        // A recruitment behind another keeps its progress while both dates move a day. Moving only
        // the finish would lengthen its duration and make the percentage drop.
        if (work->IsMilitary() && recruitmentMet)
          expected.push_back({work, start + 1, finish + 1, work->GetProgress()});
        else
          expected.push_back(
              {work, start, finish,
               CConstruction::ProgressOf(static_cast<int>(tomorrow.GetTotalDays() - start), work->GetDuration())});
        recruitmentMet = recruitmentMet || work->IsMilitary();
      }
      Pass(1);
      // This has to stop the test on a mismatch, since the loop below indexes the expected works
      // by position and would run past their end if the queue were longer.
      ASSERT_EQ(m_Provinces[2]->GetConstructions().GetSize(), static_cast<int>(expected.size())) << "day " << day;
      size_t i = 0;
      for (CConstruction const* work : m_Provinces[2]->GetConstructions())
      {
        SExpected const& want = expected[i++];
        EXPECT_EQ(work, want.work) << "day " << day;
        EXPECT_EQ(work->GetStartDate().GetTotalDays(), want.start) << "day " << day;
        EXPECT_EQ(work->GetFinishedDate().GetTotalDays(), want.finish) << "day " << day;
        EXPECT_EQ(work->GetProgress(), want.progress) << "day " << day;
      }
    }
    // Each row must start from an empty queue. With the rows above the works are done by now, but
    // a longer work added later would otherwise spill into the next row.
    m_Provinces[2]->DeleteConstructions();
  }
}

TEST_F(ConstructionTest, AConqueredProvincesRecruitmentRaisesTheConquerorsRegiment)
{
  // The recruitment still names AAA when it completes. What decides is who holds the province at
  // that moment, so the regiment goes to BBB, and AAA gets nothing.
  Recruit("AAA", 2, "militia", 3);
  m_Provinces[2]->Conquer(Tag("BBB"), State().GetDate(), false);
  Pass(3);
  EXPECT_EQ(Units("AAA"), 0);
  ASSERT_EQ(Units("BBB"), 1);
  EXPECT_EQ(Country("BBB").GetUnits()->GetHeadData()->GetLocation(), m_Provinces[2]);

  // A real country that lost every province raises nothing.
  Recruit("CCC", 3, "militia", 1);
  // CCC holds no province here, so its recruitment raises nothing in AAA's province 3. The work
  // still leaves the queue when due and doesn't stay to be tried again every day.
  Pass(1);
  EXPECT_EQ(Units("CCC"), 0);
  EXPECT_TRUE(m_Provinces[3]->GetConstructions().IsEmpty());
}

TEST_F(ConstructionTest, APirateShipHasNoFigureSailsAtPirateMoraleAndIsAnnouncedOnce)
{
  // AAA is made the local player's country so that there is someone to announce the pirates to.
  State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_LOCAL);
  Own(6, "AAA");
  Recruit("PIR", 5, "carrack", 1);
  Recruit("AAA", 2, "carrack", 1);
  // Two ships are queued but one figure is made, the one for AAA's ship. The pirates' recruitment
  // asks for none.
  EXPECT_EQ(m_Figures.m_Made, (std::vector<std::string>{"build_navy"}));
  Pass(1);
  ASSERT_EQ(Units("PIR"), 1);
  CSubUnit const* ship = Country("PIR").GetUnits()->GetHeadData()->GetSubUnits().GetHeadData();
  EXPECT_EQ(ship->GetMorale(), Country("PIR").GetNavalMorale());
  // Whole messages are counted, not merely looked for, so a second announcement of the same
  // pirates would fail the test.
  int pirates = 0;
  for (std::string const& message : m_Idler.m_Messages)
    pirates += message == "PIRATES PIR" ? 1 : 0;
  EXPECT_EQ(pirates, 1);
}

// A duration of 0 counts as 100 percent, which also keeps ProgressOf from dividing by zero.
// Otherwise the percentage is cut to a whole number: 1 of 3 days gives 33.
TEST_F(ConstructionTest, AWorkOfNoDurationIsDoneAndCompletesAtTheNextStep)
{
  CBuildingConstruction* market = Build(3, "marketplace", 0);
  EXPECT_EQ(market->GetDuration(), 0);
  EXPECT_EQ(market->GetProgress(), 100);
  EXPECT_EQ(CConstruction::ProgressOf(5, 0), 100);
  EXPECT_EQ(CConstruction::ProgressOf(1, 3), 33);
  // The province is stepped without moving the date. The finish date is already today, so the work
  // is due at once.
  m_Provinces[3]->DailyUpdate();
  EXPECT_TRUE(m_Provinces[3]->HasBuilding(Building("marketplace")));
}

TEST_F(ConstructionTest, TheQueueSavesInOrderAndUntrustedEntriesAreDropped)
{
  CMilitaryConstruction* recruitment = Recruit("AAA", 1, "militia", 10);
  recruitment->SetMercenary(m_Provinces[4]);
  Build(1, "temple", 30);
  Recruit("AAA", 1, "carrack", 5);
  std::string const text = Saved(*m_Provinces[1]);
  EXPECT_NE(text.find("military_construction"), std::string::npos) << text;
  EXPECT_NE(text.find("mercenary=4"), std::string::npos) << text;

  // This province is not part of the world, so the recruitments read into it may carry the same
  // ids as those still queued in province 1 without a clash over reserved ids.
  CProvince copy(7);
  // Bad entries: a type nobody knows, a building index past the database, a mercenary province
  // outside the world, and a colonist of no country.
  std::string const bad = "military_construction = { start_date = \"1453.5.30\" date = \"1453.6.9\" type = \"dragons\" }\n"
                          "building_construction = { start_date = \"1453.5.30\" date = \"1453.6.9\" building = 9999 }\n"
                          "building_construction = { start_date = \"1453.5.30\" date = \"1453.6.9\" building = -1 }\n"
                          "military_construction = { date = \"1453.6.9\" type = \"militia\" mercenary = 77777 }\n"
                          "colony_construction = { from = 3 }\n";
  // The good entries come first and the bad ones after them, so a bad entry that upset the reading
  // would show in the works kept after it. The one with the mercenary province 77777 is kept as an
  // ordinary recruitment; the other four are dropped.
  ReadInto(copy, text + bad);
  std::vector<std::string> kinds;
  // The cast treats whatever is not a building as a recruitment. That holds only because the
  // colony entry was refused; if one is ever accepted here, its kind must be tested first.
  for (CConstruction const* construction : copy.GetConstructions())
    kinds.push_back(construction->IsBuilding() ? "building"
                                               : static_cast<CMilitaryConstruction const*>(construction)->GetSubUnit()->GetKey().GetStdString());
  EXPECT_EQ(kinds, (std::vector<std::string>{"militia", "building", "carrack", "militia"}));
  auto it = copy.GetConstructions().GetHead();
  auto const* readBack = static_cast<CMilitaryConstruction const*>(*it);
  EXPECT_EQ(readBack->GetUnitID(), recruitment->GetUnitID());
  EXPECT_EQ(readBack->GetFinishedDate(), recruitment->GetFinishedDate());
  EXPECT_EQ(readBack->GetMercenary(), m_Provinces[4]);
  EXPECT_TRUE(readBack->IsReloaded());
  EXPECT_EQ((*++it)->GetCountry().GetIndex(), 0);
  EXPECT_EQ((*++it)->GetCountry(), Tag("AAA"));
  EXPECT_EQ(static_cast<CMilitaryConstruction const*>(copy.GetConstructions().GetTailData())->GetMercenary(), nullptr);
  // The four are the type "dragons", the building indices 9999 and -1, and the colony. The next
  // line picks the colony's message out of the same four.
  EXPECT_EQ(CountLines("names no known unit type or building"), 4);
  EXPECT_EQ(CountLines("colony_construction names no known"), 1);
  // What was read writes as it was read.
  CProvince again(7);
  // The first text can't serve for this comparison, as it held entries that were dropped or
  // changed. Compared instead are two savings made after reading, which must agree to the byte.
  ReadInto(again, Saved(copy));
  EXPECT_EQ(Saved(again), Saved(copy));
}

TEST_F(ConstructionTest, OrdinalSuffixesAndRegimentNumbersPerProvince)
{
  struct Case
  {
    int number;
    char const* key;
  } const cases[] = {{1, "ST"}, {2, "ND"}, {3, "RD"}, {4, "TH"}, {11, "TH"}, {12, "TH"}, {13, "TH"},
                     {21, "ST"}, {22, "ND"}, {111, "ST"}, {113, "RD"}};
  for (Case const& c : cases)
    EXPECT_STREQ(OrdinalSuffixKey(c.number), c.key) << c.number;

  // The texts are minimal on purpose. ARMY_NAME has no number, so every candidate is alike, and
  // MERCENARY_NAME is absent so that its key shows up as the name.
  CTextDatabase::SetInstance(new CTextDatabase(
      CTable(CString("REGIMENT_NAME;$NUM$$ORDER$ $HOME$\nARMY_NAME;Army\nST;st\nND;nd\nRD;rd\nTH;th\n"), 1), 1));
  CCountry& country = Country("AAA");
  CSubUnitDefinition const* militia = Type("militia");
  int const before = Draws();
  EXPECT_EQ(country.GenerateName(militia, m_Provinces[2], false).GetStdString(), "1st P2");
  // One regiment each in provinces 2, 3 and 4, done at the first step. Numbers count per home
  // province, so the next in province 2 is the 2nd and not the 4th.
  for (int i = 0; i < 3; ++i)
    Recruit("AAA", 2 + i, "militia", 0);
  Pass(1);
  EXPECT_EQ(country.GenerateName(militia, m_Provinces[2], false).GetStdString(), "2nd P2");
  // The regiment numbered 1 gone, the number is free again.
  State().DeleteUnit(country.GetUnits()->GetHeadData());
  EXPECT_EQ(country.GenerateName(militia, m_Provinces[2], false).GetStdString(), "1st P2");
  EXPECT_EQ(Draws(), before);
  // An army name that is the same for every number ends after a candidate per unit and one.
  EXPECT_EQ(country.GenerateUnitName(false).GetStdString(), "Army");
  // Without the key the key is the name, every time.
  EXPECT_EQ(country.GenerateName(militia, m_Provinces[3], true).GetStdString(), "MERCENARY_NAME");
  // Regiment and army names took no random number; the mercenary's name took the one draw counted
  // here. A name that starts or stops drawing would shift every later random result.
  EXPECT_EQ(Draws(), before + 1);
}

// A name is made from the texts and the numbers in use, not stored as a counter. Each army is
// named as it is raised and sees those before it, so four raised in one step get 1 to 4 in order.
TEST_F(ConstructionTest, ArmyNamesTakeTheFirstFreeNumberAndFollowTheTexts)
{
  CTextDatabase::SetInstance(
      new CTextDatabase(CTable(CString("ARMY_NAME;$NUM$$ORDER$ Army\nST;st\nND;nd\nRD;rd\nTH;th\n"), 1), 1));
  CCountry& country = Country("AAA");
  for (int i = 0; i < 4; ++i)
    Recruit("AAA", 2 + i, "militia", 0);
  Pass(1);
  CUnitList& units = *country.GetUnits();
  ASSERT_EQ(units.GetSize(), 4);
  std::string names;
  for (CUnit const* unit : units)
    names += unit->GetName().GetStdString() + ",";
  EXPECT_EQ(names, "1st Army,2nd Army,3rd Army,4th Army,");
  // Every number up to the units' count is taken: the next one is free.
  EXPECT_EQ(country.GenerateUnitName(false).GetStdString(), "5th Army");
  // A number given up is free again.
  CUnit* second = *(++units.GetHead());
  State().DeleteUnit(second);
  EXPECT_EQ(country.GenerateUnitName(false).GetStdString(), "2nd Army");

  // Names made from the old texts are not kept once the texts change, in place or replaced.
  CTextDatabase::AccessInstance()->AccessFormat(CString("2")).AddLanguageAlternative(CString("second"),
                                                                                    STextFormatCondition::ENGLISH);
  EXPECT_EQ(country.GenerateUnitName(false).GetStdString(), "secondnd Army");
  CTextDatabase::SetInstance(new CTextDatabase(CTable(CString("ARMY_NAME;Host $NUM$\n"), 1), 1));
  // No army bears a name of the new pattern, so counting begins again at 1 although three armies
  // remain.
  EXPECT_EQ(country.GenerateUnitName(false).GetStdString(), "Host 1");
}

// The names made stand only under the text condition they were made in: each switch of the
// language between asks, with no change of the texts, gives that language's names.
TEST_F(ConstructionTest, ArmyNamesFollowTheLanguageOfTheTexts)
{
  CTextDatabase::SetInstance(
      new CTextDatabase(CTable(CString("ARMY_NAME;$NUM$$ORDER$ Army\nST;st\nND;nd\nRD;rd\nTH;th\n"), 1), 1));
  CTextDatabase::AccessInstance()->AccessFormat(CString("ARMY_NAME")).AddLanguageAlternative(CString("Armee $NUM$"),
                                                                                           STextFormatCondition::FRENCH);
  // A reference into the shared settings, so the switches below act on the live condition. The
  // copy taken next is put back at the end, or later tests would run in the last language used
  // here.
  STextFormatCondition& condition = CSettings::AccessInstance()->GetGUISettings().GetTextFormatCondition();
  STextFormatCondition const before = condition;
  CCountry& country = Country("AAA");
  Recruit("AAA", 2, "militia", 0);
  Pass(1);
  ASSERT_EQ(country.GetUnits()->GetSize(), 1);
  struct SCase
  {
    STextFormatCondition::ELanguage language;
    char const* expected;
  };
  // The one army is called "1st Army", so English must go on to 2, while in French "Armee 1" is
  // free. Asking in French twice in a row tests an answer that may be reused, and the return to
  // English tests that the French one is not.
  for (SCase const& row : {SCase{STextFormatCondition::ENGLISH, "2nd Army"}, SCase{STextFormatCondition::FRENCH, "Armee 1"},
                           SCase{STextFormatCondition::FRENCH, "Armee 1"}, SCase{STextFormatCondition::ENGLISH, "2nd Army"}})
  {
    condition.language = row.language;
    EXPECT_EQ(country.GenerateUnitName(false).GetStdString(), row.expected) << "language " << row.language;
  }
  condition = before;
}

// Several numbers can give one text, so a name counts as used whichever number it was made for.
// After the fourth row four armies bear st, nd, rd and th; the five candidates are then all used,
// and the last one, "th Army", is returned although it is taken.
TEST_F(ConstructionTest, ArmyNamesThatRepeatAreUsedByAnyUnitBearingThem)
{
  // Without the number only the ordinal differs: 4th, 5th, ... all read "th Army".
  CTextDatabase::SetInstance(
      new CTextDatabase(CTable(CString("ARMY_NAME;$ORDER$ Army\nST;st\nND;nd\nRD;rd\nTH;th\n"), 1), 1));
  CCountry& country = Country("AAA");
  // The country owns the army once it is added, and TearDown deletes it through the country's unit
  // list.
  auto raise = [&](char const* name) {
    CArmy* army = new CArmy();
    army->Create(CReferenceObject::GetUniqueID(), CString());
    army->SetName(CString(name));
    country.AddUnit(army);
  };
  struct SCase
  {
    char const* raised;
    char const* expected;
  };
  // Each row raises one more unit, then asks for the next name.
  for (SCase const& row : {SCase{"th Army", "st Army"}, SCase{"st Army", "nd Army"}, SCase{"nd Army", "rd Army"},
                           SCase{"rd Army", "th Army"}, SCase{"Guard", "th Army"}, SCase{"Home", "th Army"}})
  {
    raise(row.raised);
    EXPECT_EQ(country.GenerateUnitName(false).GetStdString(), row.expected) << "after " << row.raised;
  }
  // Names made for a larger country stay kept; a smaller one still sees its own numbers only.
  CCountry& small = Country("BBB");
  CArmy* army = new CArmy();
  army->Create(CReferenceObject::GetUniqueID(), CString());
  army->SetName(CString("th Army"));
  small.AddUnit(army);
  EXPECT_EQ(small.GenerateUnitName(false).GetStdString(), "st Army");
}

// Renames and new units between the asks, to names made already or not yet made: each answer
// is the plain rule's, the first numbered name no unit bears among one per unit and one more.
TEST_F(ConstructionTest, ArmyNamesFollowEveryRenameAndEveryNewUnit)
{
  CTextDatabase::SetInstance(
      new CTextDatabase(CTable(CString("ARMY_NAME;$NUM$$ORDER$ Army\nST;st\nND;nd\nRD;rd\nTH;th\n"), 1), 1));
  CCountry& country = Country("AAA");
  // Rebuilds the text the table above gives, independently of the text database. OrdinalSuffixKey
  // returns the key in capitals, such as "TH", and the table's texts are the same letters in lower
  // case.
  auto numbered = [](int number)
  {
    std::string suffix = OrdinalSuffixKey(number);
    for (char& letter : suffix)
      letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return std::to_string(number) + suffix + " Army";
  };
  auto plainRule = [&]
  {
    // With n armies there are n + 1 different numbered names, and the armies can bear at most n of
    // them, so one is free. If the first n are all used, the last must be free and is returned
    // without a test.
    int const tries = country.GetUnits()->GetSize() + 1;
    for (int i = 1; i < tries; ++i)
      if (CString name(numbered(i).c_str()); !country.IsUnitNameUsed(name))
        return name.GetStdString();
    return numbered(tries);
  };
  std::vector<CArmy*> armies;
  auto raise = [&](std::string const& name)
  {
    CArmy* army = new CArmy();
    army->Create(CReferenceObject::GetUniqueID(), CString());
    army->SetName(CString(name.c_str()));
    country.AddUnit(army);
    armies.push_back(army);
  };
  // A new army named as a create order names it: the name it gets is the plain rule's, and the
  // number it keeps for it must answer as a lookup of the name would.
  auto raiseNamed = [&]
  {
    // Worked out before the new army joins the country. NameNewUnit runs at the same point, so
    // both see the same number of units; adding the army first would allow one candidate more.
    std::string const expected = plainRule();
    CArmy* army = new CArmy();
    army->Create(CReferenceObject::GetUniqueID(), CString());
    NameNewUnit(country, *army, false);
    EXPECT_EQ(army->GetName().GetStdString(), expected);
    country.AddUnit(army);
    armies.push_back(army);
  };
  // Also negative, so the loop has to test for it before the branch that treats any other negative
  // value as a new army.
  constexpr int NAMED = -2;
  struct SStep
  {
    int renamed; // the army renamed, -1 for a new army so named, NAMED for one named as ordered
    char const* name;
  };
  // Duplicates matter most here. After {-1, "3rd Army"} two armies bear that name. Renaming army 3
  // to "Home" must not free it, since army 2 still bears it, so the next army named as ordered
  // becomes the 10th. Only when army 2 turns into "Guard" does 3 come free, and the last step
  // takes it.
  SStep const steps[] = {{-1, "1st Army"}, {-1, "2nd Army"}, {NAMED, ""},      {-1, "3rd Army"}, {0, "7th Army"},
                         {-1, "Guard"},    {NAMED, ""},      {-1, "1st Army"}, {-1, "5th Army"}, {-1, "6th Army"},
                         {NAMED, ""},      {-1, "4th Army"}, {1, "8th Army"},  {0, "2nd Army"},  {NAMED, ""},
                         {-1, "9th Army"}, {3, "Home"},      {4, "7th Army"},  {NAMED, ""},      {2, "Guard"},
                         {NAMED, ""}};
  for (SStep const& step : steps)
  {
    if (step.renamed == NAMED)
      raiseNamed();
    else if (step.renamed < 0)
      raise(step.name);
    else
      armies[static_cast<size_t>(step.renamed)]->SetName(CString(step.name));
    SCOPED_TRACE(testing::Message() << (step.renamed == NAMED ? "named as ordered "
                                        : step.renamed < 0    ? "raised "
                                                              : "renamed to ")
                                    << step.name);
    EXPECT_EQ(country.GenerateUnitName(false).GetStdString(), plainRule());
    // Asking claims nothing: without a rename or a new unit the second answer must equal the
    // first, even if it comes from names kept since the first.
    EXPECT_EQ(country.GenerateUnitName(false).GetStdString(), plainRule()) << "asked again";
  }
}

TEST_F(ConstructionTest, ShipNamesDrawFromThePoolThenTakeProvinceNamesThenTheType)
{
  // All four names of the pool are borne by ships before the first question, so the pool can't
  // supply one. Four random numbers are still drawn, one per name in it, before the fallback to
  // province names.
  CCountry& country = Country("AAA");
  for (char const* name : {"Hind", "Swan", "Hart", "Lion"})
    country.GetShipNames().Add(new CString(name));
  // Each ship gets a fleet of its own, and only the ship is named, since it is ships' names that
  // are looked up.
  auto launch = [&](CString const& name) {
    CNavy* navy = new CNavy();
    navy->Create(CReferenceObject::GetUniqueID(), CString());
    country.AddUnit(navy);
    CShip* ship = new CShip();
    ship->Create(CReferenceObject::GetUniqueID(), CString());
    ship->SetSubUnitType(Type("carrack"));
    ship->SetName(name);
    navy->AddSubUnit(ship);
  };
  for (char const* name : {"Hind", "Swan", "Hart", "Lion"})
    launch(name);
  int before = Draws();
  EXPECT_EQ(country.GenerateName(Type("carrack"), m_Provinces[1], false).GetStdString(), "P1");
  EXPECT_EQ(Draws(), before + 4);
  // With P1 to P4 borne as well, the last fallback is the type's own name, which may repeat. The
  // pool is still tried first, so four more numbers are drawn.
  for (int id = 1; id <= 4; ++id)
    launch(m_Provinces[id]->GetName());
  before = Draws();
  EXPECT_EQ(country.GenerateName(Type("carrack"), m_Provinces[1], false), Type("carrack")->GetTypeName());
  EXPECT_EQ(Draws(), before + 4);
}

TEST_F(ConstructionTest, TheStartingArmyFollowsManpowerWithinTheForceLimit)
{
  CCountry& country = Country("AAA");
  for (int id = 1; id <= 4; ++id)
    m_Provinces[id]->SetBaseTax(CFixedPoint(10), false);
  // The limit is lowered below what manpower would allow, so that it is the limit that decides.
  // The modifier counts only after CalculateModifier has run, hence the order of these three
  // lines.
  AddStaticModifiers("small_limit = { land_forcelimit_modifier = -0.63 }\n");
  country.AddTemporaryModifier("small_limit", 365);
  country.CalculateModifier();
  // Raw values are thousandths, so 3700 is 3.7, and only whole regiments fit: three. The returned
  // 1200 is 1.2, three times 0.4.
  ASSERT_EQ(country.GetLandForceLimit(), CFixedPoint::FromRaw(3700));
  // 4.3 by manpower, held at 3: each raised in the next province of the home area, 0.4 each.
  EXPECT_EQ(country.CreateHistoricalArmy(), CFixedPoint::FromRaw(1200));
  ASSERT_EQ(Units("AAA"), 1);
  CUnit const* army = country.GetUnits()->GetHeadData();
  EXPECT_EQ(army->GetLocation(), m_Provinces[1]);
  EXPECT_EQ(army->GetNumSubUnits(), 3);
  EXPECT_EQ(army->GetID().GetType(), CUnit::ID_TYPE);
  std::vector<int> homes;
  for (CSubUnit const* regiment : army->GetSubUnits())
    homes.push_back(regiment->GetHome()->GetID());
  // Each regiment has its home in the next province, although the whole army stands in the
  // capital.
  EXPECT_EQ(homes, (std::vector<int>{1, 2, 3}));

  // Nobody to raise them for: no army, nothing counted.
  EXPECT_EQ(Country("CCC").CreateHistoricalArmy(), CFixedPoint());
  EXPECT_EQ(Units("CCC"), 0);
}

TEST_F(ConstructionTest, ALargeAreaGetsAnArmyAtItsBestProvinceWeightedByItsTax)
{
  // The pirates hold 3; AAA's one area runs from 4 round the seam to 2: six provinces, so
  // beside the capital's army one stands in the area's best province, weighted by the area's
  // tax, 4 x 6 of 25. 4 and 2 score ten more for the enemy beside them; 4 joined first.
  m_Provinces[3]->SetController(Tag("PIR"), State().GetDate(), false);
  for (int id : {5, 6, 7})
    Own(id, "AAA");
  // Raw 4900 is 4.9 and counts as 4 per province: six of them make 24, and one more for the
  // capital makes the 25 that the shares are divided by. The capital's share is 4.3 / 25 = 0.172
  // and the area's 24 times that, 4.128.
  for (int id : {1, 2, 4, 5, 6, 7})
    m_Provinces[id]->SetBaseTax(CFixedPoint::FromRaw(4900), false);
  CCountry& country = Country("AAA");
  country.CalculateModifier();
  // These two checks secure the setting: the land forms one area across the seam, and the force
  // limit is high enough not to cut the regiments expected below.
  ASSERT_EQ(country.GetOwnerAreaList().GetSize(), 1);
  ASSERT_GE(country.GetLandForceLimit().GetTruncated(), 5);
  EXPECT_EQ(country.CreateHistoricalArmy(), CFixedPoint::FromRaw(1600)) << "R = 4.3: four regiments";
  ASSERT_EQ(Units("AAA"), 2);
  CUnit const* capital = country.GetUnits()->GetHeadData();
  CUnit const* area = country.GetUnits()->GetTailData();
  EXPECT_EQ(capital->GetLocation(), m_Provinces[1]);
  EXPECT_EQ(area->GetLocation(), m_Provinces[4]);
  // Shares 4.3 / 25: the capital's 0.17 still takes one, the area's 4.13 four, the last of
  // them raised there.
  EXPECT_EQ(capital->GetNumSubUnits(), 1);
  EXPECT_EQ(area->GetNumSubUnits(), 4);
  EXPECT_EQ(area->GetSubUnits().GetTailData()->GetHome(), m_Provinces[4]);
}

TEST_F(ConstructionTest, ThePoolDrawsOncePerEligibleProvinceOfEveryOpenGroup)
{
  // With the same first two arguments, a third of 50 adds 50 to the score, 12 to 62, while 51 adds
  // nothing. A first argument of 0 gives 0 even with 9 as the third.
  EXPECT_EQ(CMercenaryGenerator::Score(CFixedPoint(2), CFixedPoint(4), 0), 12);
  EXPECT_EQ(CMercenaryGenerator::Score(CFixedPoint(2), CFixedPoint(4), 50), 62);
  EXPECT_EQ(CMercenaryGenerator::Score(CFixedPoint(2), CFixedPoint(4), 51), 12);
  EXPECT_EQ(CMercenaryGenerator::Score(CFixedPoint(0), CFixedPoint(4), 9), 0);

  CTechnologyGroup const* eastern = CTechnologyDataBase::AccessInstance()->GetGroup(CString("eastern"));
  ASSERT_NE(eastern, nullptr);
  CCountry& country = Country("AAA");
  country.SetTechnologyGroup(eastern, false);
  country.SetSubunitTypePreferred(SUBUNIT_INFANTRY, Type("eastern_horse_archers"));
  for (int id = 1; id <= 4; ++id)
  {
    m_Provinces[id]->SetBaseTax(CFixedPoint(4), false);
    // Province 3 has base tax but no manpower. It still takes part in the drawing, but its score
    // is 0, so it must never be the one chosen.
    m_Provinces[id]->SetManpower(CFixedPoint(id == 3 ? 0 : 2), false);
  }
  // Base tax 0.001 or none, and owners of another group, take no draw.
  m_Provinces[4]->SetBaseTax(CFixedPoint::FromRaw(1), false);
  Own(5, "BBB");
  m_Provinces[5]->SetBaseTax(CFixedPoint(4), false);
  m_Provinces[5]->SetManpower(CFixedPoint(2), false);

  CMercenaryGenerator* pool = CMercenaryGenerator::AccessInstance();
  pool->Clear();
  // HasChanged reports the mark and clears it, so the second call in a row is false. Calling it
  // uses up the news for any other reader.
  EXPECT_TRUE(pool->HasChanged());
  EXPECT_FALSE(pool->HasChanged());
  int const before = Draws();
  pool->Update();
  // Provinces 1, 2 and 3 draw once each. Province 4 has too little base tax, and 5 belongs to BBB,
  // which is not in this technology group.
  EXPECT_EQ(Draws(), before + 3);
  ASSERT_EQ(pool->GetNoAvailableSubunit(eastern), 1);
  EXPECT_NE(pool->GetProvince(eastern), m_Provinces[3]);
  EXPECT_EQ(pool->GetBuildableSubUnit(eastern, SUBUNIT_CAVALRY), Type("knights"));
  EXPECT_TRUE(pool->HasChanged());
  // Starts at 1 because the first update has already made one offer. Once the limit is reached a
  // further update draws nothing, so a full pool doesn't disturb the random sequence.
  for (int i = 1; i < CMercenaryGenerator::OFFER_LIMIT; ++i)
    pool->Update();
  EXPECT_EQ(pool->GetNoAvailableSubunit(eastern), CMercenaryGenerator::OFFER_LIMIT);
  int const full = Draws();
  pool->Update();
  EXPECT_EQ(Draws(), full);

  // A hire uses up the first offer and ends the country's recruiting.
  pool->AddRecruiter(Tag("AAA"));
  EXPECT_TRUE(pool->IsRecruiting(Tag("AAA")));
  pool->CreateMerc(Tag("AAA"));
  EXPECT_FALSE(pool->IsRecruiting(Tag("AAA")));
  EXPECT_EQ(pool->GetNoAvailableSubunit(eastern), CMercenaryGenerator::OFFER_LIMIT - 1);

  // The tutorial draws nothing, and still marks the pool changed.
  State().SetTutorial(true);
  // Called only to clear the mark, so that the check below sees a mark set by the tutorial's
  // update. The hire has left room for one offer, so the missing draw is due to the tutorial and
  // not to a full pool.
  pool->HasChanged();
  pool->Update();
  State().SetTutorial(false);
  EXPECT_EQ(Draws(), full);
  EXPECT_TRUE(pool->HasChanged());
  EXPECT_EQ(pool->GetNoAvailableSubunit(eastern), CMercenaryGenerator::OFFER_LIMIT - 1);
}

// The queued work is changed in place, so the pointer taken before stays valid. Only recruitments
// of the type being replaced follow; the carrack, of another class, keeps its own.
TEST_F(ConstructionTest, AnotherInfantryModelSwitchesTheRecruitmentsOfTheOldOne)
{
  CMilitaryConstruction* foot = Recruit("AAA", 1, "militia", 5);
  CMilitaryConstruction* ship = Recruit("AAA", 2, "carrack", 5);
  Country("AAA").SetSubunitTypePreferred(SUBUNIT_INFANTRY, Type("pikemen"));
  EXPECT_EQ(foot->GetSubUnit(), Type("pikemen"));
  EXPECT_EQ(ship->GetSubUnit(), Type("carrack"));
}
// ---- the orders

// A peer's order as it arrives: read from its text.
template <class Order>
std::unique_ptr<Order> Received(std::string const& text)
{
  // The order starts out default-constructed and receives only what the text names. A field left
  // out, such as the ids in the "no ids" case, keeps its default, and IsValid has to catch it.
  auto order = std::make_unique<Order>();
  SScriptInput input(text);
  std::unique_ptr<CReader> reader = input.TextReader();
  order->Read(*reader);
  return order;
}

TEST_F(ConstructionTest, BuildunitQueuesARegimentAtItsPriceAndRefusesWhatAPeerMayNotAsk)
{
  CCountry& country = Country("AAA");
  CFixedPoint const treasury = country.GetTreasury();
  // Read before the order runs, so the treasury and the ledger are checked against the price that
  // applied when it was given.
  CFixedPoint const cost = country.GetBuildCost(SUBUNIT_INFANTRY, false);
  CID const unit = CReferenceObject::GetUniqueID();
  CID const regiment = CReferenceObject::GetUniqueID();
  // The last argument is the mercenary's home province, and 0 means an ordinary regiment. The
  // order is kept and asked again after Execute, when its own ids have become reserved.
  CConstructUnitCommand order(Tag("AAA"), Type("militia"), unit, regiment, 2, 0);
  ASSERT_TRUE(order.IsValid());
  order.Execute();
  ASSERT_EQ(m_Provinces[2]->GetConstructions().GetSize(), 1);
  auto const* queued = static_cast<CMilitaryConstruction const*>(m_Provinces[2]->GetConstructions().GetHeadData());
  EXPECT_EQ(queued->GetUnitID(), unit);
  EXPECT_EQ(queued->GetCountry(), Tag("AAA"));
  EXPECT_EQ(queued->GetDuration(), country.GetBuildTime(SUBUNIT_INFANTRY, m_Provinces[2]));
  EXPECT_EQ(country.GetTreasury(), treasury - cost);
  EXPECT_EQ(country.GetLedger().GetExpense(EXPENSE_UNIT_CONSTRUCTION), cost);
  EXPECT_EQ(country.GetManpower(), CFixedPoint(9));
  EXPECT_GT(country.GetWarExhaustion(), CFixedPoint());
  // The same ids again: reserved by the queued recruitment.
  EXPECT_FALSE(order.IsValid());

  // A ship takes no manpower and adds no war exhaustion.
  CFixedPoint const exhaustion = country.GetWarExhaustion();
  CConstructUnitCommand ship(Tag("AAA"), Type("carrack"), CReferenceObject::GetUniqueID(),
                             CReferenceObject::GetUniqueID(), 3, 0);
  ASSERT_TRUE(ship.IsValid());
  ship.Execute();
  EXPECT_EQ(country.GetManpower(), CFixedPoint(9));
  EXPECT_EQ(country.GetWarExhaustion(), exhaustion);
  // The ledger books a ship's price under EXPENSE_SHIP_REFUND and a regiment's under
  // EXPENSE_UNIT_CONSTRUCTION.
  EXPECT_EQ(country.GetLedger().GetExpense(EXPENSE_SHIP_REFUND), country.GetBuildCost(SUBUNIT_BIG_SHIP, false));

  // Each text departs in one respect from the order accepted after the loop. That accepted order
  // is the control: without it, a mistake in the shared part of the texts would make every refusal
  // pass for the wrong reason.
  struct Case
  {
    char const* why;
    std::string text;
  } const cases[] = {
      {"unknown type", "country = \"AAA\" province = 2 unit = \"dragons\" id = { id = 900 type = 4713 } regiment = { id = 901 type = 4713 }"},
      {"not controlled", "country = \"AAA\" province = 5 unit = \"militia\" id = { id = 900 type = 4713 } regiment = { id = 901 type = 4713 }"},
      {"outside the world", "country = \"AAA\" province = 99 unit = \"militia\" id = { id = 900 type = 4713 } regiment = { id = 901 type = 4713 }"},
      {"one id twice", "country = \"AAA\" province = 2 unit = \"militia\" id = { id = 900 type = 4713 } regiment = { id = 900 type = 4713 }"},
      {"no ids", "country = \"AAA\" province = 2 unit = \"militia\""},
      {"an id in use", "country = \"AAA\" province = 2 unit = \"militia\" id = { id = " + std::to_string(unit.GetNumber()) +
                           " type = " + std::to_string(unit.GetType()) + " } regiment = { id = 901 type = 4713 }"},
      {"another's preferred type", "country = \"AAA\" province = 2 unit = \"pikemen\" id = { id = 900 type = 4713 } regiment = { id = 901 type = 4713 }"},
  };
  for (Case const& c : cases)
    EXPECT_FALSE(Received<CConstructUnitCommand>(c.text)->IsValid()) << c.why;
  EXPECT_TRUE(Received<CConstructUnitCommand>("country = \"AAA\" province = 2 unit = \"militia\" id = { id = 900 type = 4713 } "
                                              "regiment = { id = 901 type = 4713 }")
                  ->IsValid());
}

TEST_F(ConstructionTest, ASecondRecruitmentOfOneIdInAProvinceIsRefusedAtReading)
{
  Recruit("AAA", 1, "militia", 10);
  Recruit("AAA", 1, "militia", 12);
  std::string const text = Saved(*m_Provinces[1]);
  std::size_t const first = text.find("military_construction");
  std::size_t const second = text.find("military_construction", first + 1);
  ASSERT_NE(second, std::string::npos) << text;
  // From the first keyword up to the second, which is exactly one recruitment with its unit and
  // regiment ids. Appended to the full text, it makes a third entry that repeats the first.
  std::string const block = text.substr(first, second - first);
  // The first block once more: its unit and its regiment are raised already.
  std::string const doubled = text + block;
  // A province outside the world reserves no ids, so the refusal has to come from the works this
  // province has read itself, not from the original still queued in province 1.
  CProvince copy(7);
  ReadInto(copy, doubled);
  EXPECT_EQ(copy.GetConstructions().GetSize(), 2);
  EXPECT_EQ(CountLines("another work already raises; dropped"), 1);
  std::string const once = Saved(copy);
  CProvince again(7);
  ReadInto(again, once);
  EXPECT_EQ(Saved(again), once) << "load, save, load gives the same bytes";
}

TEST_F(ConstructionTest, ARecruitmentWhoseIdsAUnitHoldsRaisesUnderFreshOnes)
{
  CMilitaryConstruction* recruitment = Recruit("AAA", 1, "militia", 1);
  CID const taken = recruitment->GetUnitID();
  CArmy* holder = new CArmy();
  // The army takes over the id the recruitment was promised, as can happen when the two come from
  // different sources. The earlier holder must keep it.
  holder->Create(taken, CString());
  Country("AAA").AddUnit(holder);
  holder->SetLocation(m_Provinces[2]);
  int const units = Units("AAA");
  // Completion is called directly, without passing a day. It still succeeds: the new army is
  // raised under another id, and looking up the old one must go on finding the holder.
  ASSERT_TRUE(recruitment->OnFinish());
  EXPECT_EQ(Units("AAA"), units + 1) << "both armies stand";
  EXPECT_EQ(CReferenceObject::GetObjectFromID(taken), holder);
  EXPECT_EQ(CountLines("already: the one raised takes"), 1);
}

TEST_F(ConstructionTest, ARecruitmentHoldsItsIdsWhileAProvinceListsItAndFreesThemWhenItGoes)
{
  CID const unit = CReferenceObject::GetUniqueID();
  CID const regiment = CReferenceObject::GetUniqueID();
  CConstructUnitCommand order(Tag("AAA"), Type("militia"), unit, regiment, 2, 0);
  ASSERT_TRUE(order.IsValid());
  auto const queue = [&](int province) {
    auto* recruitment = new CMilitaryConstruction();
    recruitment->SetUnit(Type("militia"));
    // The unit's id is a new one and only the regiment's is shared with the order, so either id
    // being reserved is enough to refuse it.
    recruitment->SetID(CReferenceObject::GetUniqueID(), regiment);
    recruitment->SetCountry(Tag("AAA"));
    recruitment->SetDates(State().GetDate(), Later(10));
    m_Provinces[province]->AddConstruction(recruitment);
  };
  queue(1);
  EXPECT_FALSE(order.IsValid()) << "the regiment's id is reserved";
  CCancelUnitConstructionCommand(Tag("AAA"), Type("militia"), 1, 0).Execute();
  EXPECT_TRUE(order.IsValid()) << "a cancelled recruitment frees its ids";

  queue(1);
  std::string const saved = Saved(*m_Provinces[1]);
  // The queue is emptied before the saved text is read into province 4, so a refusal after the
  // reading can only come from the recruitment just read.
  m_Provinces[1]->DeleteConstructions();
  EXPECT_TRUE(order.IsValid()) << "deleted with the province's works";
  ReadInto(*m_Provinces[4], saved);
  EXPECT_FALSE(order.IsValid()) << "a recruitment read from a save holds its ids again";
  m_Provinces[4]->DeleteConstructions();
  EXPECT_TRUE(order.IsValid());

  // A recruitment of a province outside the world reserves nothing there.
  CProvince outside(7);
  ReadInto(outside, saved);
  EXPECT_TRUE(order.IsValid());
}

TEST_F(ConstructionTest, AHiredMercenaryIsRaisedAtOnceAndUsesUpTheOffer)
{
  CTechnologyGroup const* eastern = CTechnologyDataBase::AccessInstance()->GetGroup(CString("eastern"));
  CCountry& country = Country("AAA");
  country.SetTechnologyGroup(eastern, false);
  country.SetSubunitTypePreferred(SUBUNIT_INFANTRY, Type("eastern_horse_archers"));
  m_Provinces[3]->SetBaseTax(CFixedPoint(4), false);
  m_Provinces[3]->SetManpower(CFixedPoint(2), false);
  CMercenaryGenerator* pool = CMercenaryGenerator::AccessInstance();
  pool->Clear();
  // The regiment is to be raised in province 1, and its men come from province 3, which has to
  // match the pool's current offer. The type named is militia, although AAA prefers another
  // infantry.
  CConstructUnitCommand hire(Tag("AAA"), Type("militia"), CReferenceObject::GetUniqueID(),
                             CReferenceObject::GetUniqueID(), 1, 3);
  EXPECT_FALSE(hire.IsValid());  // no offer yet
  pool->Update();
  // The order names province 3, so the test makes sure that this is what the pool drew before it
  // relies on the order being valid.
  ASSERT_EQ(pool->GetProvince(eastern), m_Provinces[3]);
  ASSERT_TRUE(hire.IsValid());
  int const draws = Draws();
  hire.Execute();
  EXPECT_EQ(Draws(), draws + 1);  // the mercenary's name
  EXPECT_TRUE(m_Provinces[1]->GetConstructions().IsEmpty());
  // A hire passes the queue by: the regiment stands the moment the order runs. It costs no
  // manpower, which stays at 10, and uses up the single offer.
  ASSERT_EQ(Units("AAA"), 1);
  CSubUnit const* regiment = country.GetUnits()->GetHeadData()->GetSubUnits().GetHeadData();
  EXPECT_TRUE(regiment->IsMercenary());
  EXPECT_EQ(country.GetNumOfMercenaries(), 1);
  EXPECT_EQ(pool->GetNoAvailableSubunit(eastern), 0);
  EXPECT_EQ(country.GetManpower(), CFixedPoint(10));
}

TEST_F(ConstructionTest, CancelledRecruitmentsGiveHalfBackByPositionAndOnlyTheirOwn)
{
  CCountry& country = Country("AAA");
  Recruit("AAA", 1, "militia", 10);
  Build(1, "temple", 30);
  Recruit("AAA", 1, "carrack", 10);
  Recruit("AAA", 1, "militia", 10);
  // Recruit charges nothing, so this is the untouched 1000 on top of the starting sum, and any
  // rise below comes from cancelling alone.
  CFixedPoint const treasury = country.GetTreasury();
  // Another country's order matches nothing of ours.
  CCancelUnitConstructionCommand foreign(Tag("BBB"), Type("militia"), 1, 0);
  EXPECT_TRUE(foreign.IsValid());
  foreign.Execute();
  EXPECT_EQ(m_Provinces[1]->GetConstructions().GetSize(), 4);
  // Positions 0 and 1 posted together: the second meets the former position 2, a militia.
  CCancelUnitConstructionCommand first(Tag("AAA"), Type("militia"), 1, 0);
  CCancelUnitConstructionCommand second(Tag("AAA"), Type("carrack"), 1, 1);
  // Positions count recruitments only, so the temple is skipped: militia 0, carrack 1, militia 2.
  // Once the first is gone, position 1 is the other militia. The second order names a carrack, the
  // type doesn't match, and nothing is cancelled in its place.
  first.Execute();
  second.Execute();
  ASSERT_EQ(m_Provinces[1]->GetConstructions().GetSize(), 3);
  EXPECT_EQ(country.GetTreasury(), treasury + country.GetBuildCost(SUBUNIT_INFANTRY, false) / CFixedPoint(2));
  // The manpower comes back whole, 10 to 11, while only half of the price is returned.
  EXPECT_EQ(country.GetManpower(), CFixedPoint(11));
  CCancelUnitConstructionCommand third(Tag("AAA"), Type("militia"), 1, 1);
  third.Execute();
  EXPECT_EQ(m_Provinces[1]->GetConstructions().GetSize(), 2);
  // A position past the end changes nothing, since the queue may have shrunk between the giving of
  // the order and its arrival.
  CCancelUnitConstructionCommand beyond(Tag("AAA"), Type("militia"), 1, 5);
  beyond.Execute();
  EXPECT_EQ(m_Provinces[1]->GetConstructions().GetSize(), 2);
  EXPECT_FALSE(CCancelUnitConstructionCommand(Tag("AAA"), Type("militia"), 99, 0).IsValid());
}

TEST_F(ConstructionTest, ConstructbuildingActsForTheOwnerWhoPaysWhatHeHas)
{
  CCountry& country = Country("AAA");
  CBuilding* temple = Building("temple");
  ASSERT_TRUE(country.IsBuildingAllowed(temple, m_Provinces[2]));
  CConstructBuildingCommand order(temple, 2);
  // The order names no country; the acting one is found from the owner of the province.
  EXPECT_EQ(order.GetActingCountry(), Tag("AAA"));
  // Recruitments under way do not stand in the way.
  Recruit("AAA", 2, "militia", 10);
  ASSERT_TRUE(order.IsValid());
  // A computer short of money pays what it has: a debt leaves it at 0.
  country.ChangeTreasury(-country.GetTreasury() - CFixedPoint(5));
  ASSERT_TRUE(order.IsValid());
  order.Execute();
  EXPECT_EQ(country.GetTreasury(), CFixedPoint());
  EXPECT_EQ(country.GetLedger().GetExpense(EXPENSE_MOVE_CAPITAL), CFixedPoint(-5));
  EXPECT_EQ(country.GetNumOfBuildingsUnderConstruction(temple), 1);
  // The recruitment was queued first, so the building is at the tail. Its country has index 0, as
  // with the works made by Build.
  CConstruction const* work = m_Provinces[2]->GetConstructions().GetTailData();
  EXPECT_EQ(work->GetCountry().GetIndex(), 0);
  EXPECT_EQ(work->GetDuration(), 365);
  // A building under way refuses another.
  EXPECT_FALSE(CConstructBuildingCommand(Building("marketplace"), 2).IsValid());
  // A human must afford it.
  State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_LOCAL);
  EXPECT_FALSE(CConstructBuildingCommand(temple, 3).IsValid());
  country.ChangeTreasury(CFixedPoint(1000));
  EXPECT_TRUE(CConstructBuildingCommand(temple, 3).IsValid());
  // What the view tests is tested again, and what a peer names is checked.
  EXPECT_FALSE(CConstructBuildingCommand(Building("royal_court"), 3).IsValid());
  EXPECT_FALSE(Received<CConstructBuildingCommand>("building = 9999 province = 3")->IsValid());
  EXPECT_FALSE(Received<CConstructBuildingCommand>("building = 1 province = 99")->IsValid());
  EXPECT_FALSE(Received<CConstructBuildingCommand>("building = 1 province = -4")->IsValid());
  EXPECT_TRUE(Received<CConstructBuildingCommand>("building = " + std::to_string(temple->GetIndex()) + " province = 3")->IsValid());
}

TEST_F(ConstructionTest, APreferredTypeMustBeAvailableByTechnology)
{
  EXPECT_TRUE(CChangePreferedUnit(Type("militia"), Tag("AAA")).IsValid());
  CChangePreferedUnit musketeers(Type("musketeers"), Tag("AAA"));
  EXPECT_FALSE(musketeers.IsValid());
  // Execute tests the order again by itself, so running an invalid one leaves the preference as it
  // was.
  musketeers.Execute();
  EXPECT_EQ(Country("AAA").GetSubunitTypePreferred(SUBUNIT_INFANTRY), Type("militia"));
  EXPECT_FALSE(Received<CChangePreferedUnit>("country = \"AAA\" unit = \"dragons\"")->IsValid());
}

// ---- prices that read the country's counters

TEST_F(ConstructionTest, AHumanPaysMoreForEveryMercenaryAndManufactoriesCountTheirKind)
{
  CCountry& country = Country("AAA");
  CArmy* army = new CArmy();
  army->Create(CReferenceObject::GetUniqueID(), CString());
  country.AddUnit(army);
  for (int i = 0; i < 10; ++i)
  {
    CRegiment* regiment = new CRegiment();
    regiment->Create(CReferenceObject::GetUniqueID(), CString());
    regiment->SetSubUnitType(Type("militia"));
    regiment->SetMercenary(true);
    army->AddSubUnit(regiment);
  }
  army->SetLocation(m_Provinces[1]);
  // The numbers of mercenaries and buildings are counters, brought up to date by RefreshKnowledge.
  // Prices read the counters, so without this call they would ignore the regiments just added.
  country.RefreshKnowledge();
  ASSERT_EQ(country.GetNumOfMercenaries(), 10);
  CFixedPoint const plain = country.GetBuildCost(SUBUNIT_INFANTRY, false);
  EXPECT_EQ(country.GetBuildCost(SUBUNIT_INFANTRY, true), plain);
  State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_LOCAL);
  // Ten mercenaries double the price of the next one, but only for a human; the same call before
  // the switch of controller gave the plain price.
  EXPECT_EQ(country.GetBuildCost(SUBUNIT_INFANTRY, true), plain * CFixedPoint(2));

  CBuilding* weavery = Building("weavery");
  m_Provinces[1]->AddBuilding(weavery, false);
  Build(2, "weavery", 30);
  country.RefreshKnowledge();
  EXPECT_EQ(country.GetNumOfBuildings(weavery), 1);
  EXPECT_EQ(country.GetNumOfBuildingsUnderConstruction(weavery), 1);
  // The one that stands and the one under way both count, and the two together bring the factor to
  // 1.6.
  EXPECT_EQ(country.GetBuildCost(weavery), weavery->GetBaseCost() * CFixedPoint::FromRaw(1600));
}
// An opponent pays at most 200 for a building that is no manufactory, a human the full price.
TEST_F(ConstructionTest, OnlyAnOpponentsBuildingCostIsCappedAt200)
{
  CCountry& country = Country("AAA");
  // These two record that the database held buildings on both sides of 200. Without them the test
  // would pass even if no building was dear enough to be capped.
  bool dear = false;
  bool cheap = false;
  for (bool human : {false, true})
  {
    State().SetController(Tag("AAA"), human ? CCurrentGameState::CONTROLLER_LOCAL : CCurrentGameState::CONTROLLER_AI);
    for (CBuilding* building : CBuildingDataBase::AccessInstance()->GetBuildings())
    {
      if (building->IsManufactory())
        continue;
      CFixedPoint const base = building->GetBaseCost();
      (base > CFixedPoint(200) ? dear : cheap) = true;
      // The cap acts on the base cost, before the country's build cost modifier. A base of 300
      // would count as 200 for an opponent and 300 for a human; exactly 200 is the same for both.
      CFixedPoint const paid = !human && base > CFixedPoint(200) ? CFixedPoint(200) : base;
      EXPECT_EQ(country.GetBuildCost(building), paid * (CFixedPoint(1) + country.GetGlobalModifier().GetValue(MT_build_cost)))
          << building->GetKey().GetCharPtr() << (human ? " human" : " opponent");
    }
  }
  EXPECT_TRUE(dear);
  EXPECT_TRUE(cheap);
}

TEST_F(ConstructionTest, LandPowerIsTheMaximumManpowerOverTwiceTheCities)
{
  CCountry& country = Country("AAA");
  AddStaticModifiers("levy_rolls = { global_manpower = 6 }\n");
  country.AddTemporaryModifier("levy_rolls", 365);
  country.CalculateModifier();
  country.CalcMaxManpower();
  ASSERT_EQ(country.GetMaxManpower(), CFixedPoint(12));
  for (int id = 1; id <= 3; ++id)
    m_Provinces[id]->SetCitySize(CFixedPoint(5000), false, false);
  country.RefreshKnowledge();
  // 12 over twice 3 cities would be 2, so the result is held at 1.
  EXPECT_EQ(country.CalcLandPower(), CFixedPoint(1));

  // Seven more cities beyond the row make ten.
  std::vector<std::unique_ptr<CProvince>> extra;
  // A copy, so that the fixture's own array stays as it was and can be handed back to the state at
  // the end.
  CArray<CProvince*> world = m_Provinces;
  for (int id = PROVINCES; id < PROVINCES + 6; ++id)
  {
    extra.push_back(std::make_unique<CProvince>(id));
    world.Add(extra.back().get());
  }
  State().AssignProvincesFromMap(world);
  // Takes province 4 and the six new ones and passes over the rest of the row. With the three
  // cities from before that makes ten, and 12 over 20 is 0.6, below the cap.
  for (int id = 4; id < PROVINCES + 6; ++id)
    if (id < PROVINCES ? id == 4 : true)
    {
      world[id]->SetOwner(Tag("AAA"), State().GetDate(), false);
      world[id]->SetController(Tag("AAA"), State().GetDate(), false);
      world[id]->SetCitySize(CFixedPoint(5000), false, false);
    }
  country.RefreshKnowledge();
  EXPECT_EQ(country.CalcLandPower(), CFixedPoint::FromRaw(600));
  // The extra provinces are deleted when this test returns. They are taken from AAA and the state
  // is given the old array back first, or the country and the state would be left with pointers to
  // deleted provinces.
  for (auto& province : extra)
    province->SetOwner(CCountryTag(), State().GetDate(), false);
  State().AssignProvincesFromMap(m_Provinces);
}
} // namespace
