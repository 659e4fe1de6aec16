// Owner areas on a chain of six land provinces along a sea: built at a new game's start, kept
// as controllers change (a bridging capture merges into the larger area, losing the middle
// splits, losing the last province removes the area), their best port, and none left after
// the game is cleared; the allied areas rebuilt over them as a build from none makes them.
#include "tests/game/country/ruleworld.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "tests/game/map/testmap.h"

namespace
{
class OwnerAreaTest : public RuleWorldTest
{
protected:
  void SetUp() override
  {
    m_pMap = std::make_unique<CTestMap>(Rows(), "01234567", 7);
    RuleWorldTest::SetUp();
  }

  // Land 1 to 6 in a row, the sea 7 along it and at the seam, so that 6 and 1 do not touch.
  virtual std::vector<std::string> Rows() const { return {"7123456", "7777777"}; }

  void TearDown() override
  {
    RuleWorldTest::TearDown();
    m_pMap.reset();
  }

  static CProvince& Province(int id) { return *State().GetProvince(id); }

  // Province i + 1 goes to the i-th letter's country ('-' to nobody).
  static void Hold(std::string const& holders)
  {
    for (std::size_t i = 0; i < holders.size(); ++i)
      Take(static_cast<int>(i) + 1, holders[i]);
  }

  static void Take(int id, char holder)
  {
    std::string const letters(3, holder);
    CCountryTag const tag = holder == '-' ? CCountryTag() : Tag(letters.c_str());
    if (holder != '-')
      Province(id).SetOwner(tag, State().GetDate(), false);
    Province(id).SetController(tag, State().GetDate(), false);
  }

  // One capture of a table and AAA's and BBB's areas after it.
  struct STakeStep
  {
    char const* what;
    int province;
    char taker;
    char const* aaa;
    char const* bbb;
  };

  // Plays the captures in turn, checks both countries' areas and then what the caller checks.
  static void PlaySteps(std::initializer_list<STakeStep> steps, std::function<void(char const*)> const& check)
  {
    for (STakeStep const& step : steps)
    {
      Take(step.province, step.taker);
      EXPECT_EQ(Areas("AAA"), step.aaa) << step.what;
      EXPECT_EQ(Areas("BBB"), step.bbb) << step.what;
      check(step.what);
    }
  }

  // The country's areas as their province ids, in list order: "12 45".
  static std::string Areas(char const* letters)
  {
    std::string text;
    for (COwnerArea const* area : Country(letters).GetOwnerAreaList())
    {
      if (!text.empty())
        text += ' ';
      std::vector<CProvince*> listed;
      for (CProvince* province : area->GetProvinces())
      {
        text += std::to_string(province->GetID());
        EXPECT_EQ(province->GetOwnerArea(), area) << "province " << province->GetID();
        listed.push_back(province);
      }
      // The array the daily walks read holds the list's provinces in the list's order.
      EXPECT_EQ(area->GetProvinceArray(), listed) << letters;
    }
    return text;
  }

  // The allied areas as the countries list them: each one's provinces ("AAA: 12 45; ..."), and
  // how many there are. Each must belong to the listing country and be the one its area names.
  static std::string AlliedAreas()
  {
    std::string text;
    for (char const* letters : {"AAA", "BBB", "CCC", "DDD"})
    {
      text += letters;
      text += ':';
      for (CAlliedArea const* allied : Country(letters).GetAlliedAreaList())
      {
        EXPECT_EQ(allied->GetCountry(), &Country(letters)) << letters;
        text += ' ';
        for (COwnerArea const* area : allied->GetAreas())
        {
          EXPECT_EQ(area->GetAlliedArea(), allied) << letters;
          for (CProvince const* province : area->GetProvinces())
            text += std::to_string(province->GetID());
        }
      }
      text += "; ";
    }
    return text + std::to_string(CAlliedArea::GetNumberOfAlliedAreas());
  }

  std::unique_ptr<CTestMap> m_pMap;
};

TEST_F(OwnerAreaTest, ANewGameDividesEveryCountrysProvincesIntoConnectedAreas)
{
  Hold("AABAAC");
  COwnerArea::InitAllOwnerAreas();
  EXPECT_EQ(Areas("AAA"), "12 45");
  EXPECT_EQ(Areas("BBB"), "3");
  EXPECT_EQ(Areas("CCC"), "6");
  EXPECT_EQ(Province(4).GetOwnerArea()->GetOwner(), Tag("AAA"));
  // Following the controllers one by one gives the same division.
  State().Clear();
  Hold("AABAAC");
  EXPECT_EQ(Areas("AAA"), "12 45");
  EXPECT_EQ(Areas("BBB"), "3");
}

TEST_F(OwnerAreaTest, ControllerChangesMergeSplitAndRemoveAreas)
{
  struct SCase
  {
    char const* what;
    char const* before;
    int province;
    char taker;
    char const* aaa;
    char const* bbb;
  } const cases[] = {
      {"a bridging capture: the larger area takes the smaller in", "ABAAAC", 2, 'A', "34512", ""},
      {"on a tie the first neighbour's area survives", "AABAAC", 3, 'A', "12453", ""},
      {"losing the middle splits off what lies beyond it", "AAAAAC", 3, 'B', "12 45", "3"},
      {"losing a chain's end keeps one area", "AAAAAC", 1, 'B', "2345", "1"},
      {"losing the last province removes the area", "ABAAAC", 1, 'B', "345", "21"},
      {"to nobody: the province leaves every area", "AAAAAC", 5, '-', "1234", ""},
      {"the same controller again changes nothing", "AABAAC", 4, 'A', "12 45", "3"},
  };
  for (SCase const& c : cases)
  {
    State().Clear();
    Hold(c.before);
    COwnerArea::InitAllOwnerAreas();
    Take(c.province, c.taker);
    EXPECT_EQ(Areas("AAA"), c.aaa) << c.what;
    EXPECT_EQ(Areas("BBB"), c.bbb) << c.what;
    if (c.taker == '-')
    {
      EXPECT_EQ(Province(c.province).GetOwnerArea(), nullptr) << c.what;
    }
  }
}

TEST_F(OwnerAreaTest, AnAreasOwnerIsItsFirstProvincesAreaControllerAfterEveryChange)
{
  // The area keeps its first province beside the list: after every change it is the list's.
  auto expectOwnersAsRead = [](std::string const& when) {
    for (COwnerArea const* area : COwnerArea::GetAllAreas())
    {
      CList<CProvince*> const& listed = area->GetProvinces();
      CCountryTag const read = listed.IsEmpty() ? CCountryTag() : listed.GetHeadData()->GetAreaController();
      EXPECT_EQ(area->GetOwner(), read) << when << ", " << area->GetSize() << " provinces";
    }
  };
  Hold("AAAAAC");
  COwnerArea::InitAllOwnerAreas();
  expectOwnersAsRead("built");
  PlaySteps(
      {
          {"a first province lost", 1, 'B', "2345", "1"},
          {"a split", 3, 'B', "2 45", "1 3"},
          {"a bridging capture", 3, 'A', "4523", "1"},
          {"the first province of the survivor lost", 4, 'C', "5 23", "1"},
          {"to nobody", 5, '-', "23", "1"},
          {"the last province lost", 1, 'A', "231", ""},
      },
      expectOwnersAsRead);
  // Taken out by hand, then lost: the rest still counts for its own controller.
  COwnerArea* area = Province(2).GetOwnerArea();
  area->RemoveProvince(&Province(2));
  expectOwnersAsRead("the first province taken out");
  Take(2, 'B');
  EXPECT_EQ(Areas("AAA"), "3 1");
  expectOwnersAsRead("taken out, then lost");
  area = Province(3).GetOwnerArea();
  area->RemoveProvince(&Province(3));
  EXPECT_EQ(area->GetOwner(), CCountryTag()) << "emptied by hand";
  area->AddProvince(&Province(3));
  expectOwnersAsRead("put back");
  State().Clear();
  Hold("AABAAC");
  expectOwnersAsRead("a second game, province by province");
}

TEST_F(OwnerAreaTest, AnAreaIsLiveExactlyWhileItsSerialStandsAtItsAddress)
{
  // Merges destroy areas and splits make new ones, perhaps where a destroyed one stood: every
  // area seen so far is live exactly while it is among the areas with the serial it had.
  using SSeen = std::pair<COwnerArea const*, unsigned long long>;
  std::set<SSeen> seen;
  auto expectLiveAsListed = [&](char const* when) {
    std::set<SSeen> live;
    for (COwnerArea const* area : COwnerArea::GetAllAreas())
      live.emplace(area, area->GetSerial());
    seen.insert(live.begin(), live.end());
    for (SSeen const& area : seen)
      EXPECT_EQ(COwnerArea::IsLive(area.first, area.second), live.contains(area)) << when;
    for (SSeen const& area : live)
      EXPECT_FALSE(COwnerArea::IsLive(area.first, area.second + 1)) << when;
  };
  Hold("AABAAC");
  COwnerArea::InitAllOwnerAreas();
  expectLiveAsListed("built");
  Take(3, 'A');
  expectLiveAsListed("merged");
  Take(3, 'B');
  expectLiveAsListed("split");
  Take(6, 'A');
  Take(6, 'C');
  expectLiveAsListed("lost and retaken");
  State().Clear();
  expectLiveAsListed("cleared");
  EXPECT_FALSE(COwnerArea::IsLive(nullptr, 0));
}

TEST_F(OwnerAreaTest, ASplitAreaLivesOnWithItsFirstProvince)
{
  Hold("AAAAAC");
  COwnerArea::InitAllOwnerAreas();
  COwnerArea const* area = Province(2).GetOwnerArea();
  Take(3, 'B');
  EXPECT_EQ(Province(1).GetOwnerArea(), area);
  EXPECT_EQ(Country("AAA").GetOwnerAreaList().GetHeadData(), area);
  EXPECT_NE(Province(4).GetOwnerArea(), area);
}

TEST_F(OwnerAreaTest, TheBestPortIsTheRichestPortAndAPoorPortLosesToAnEarlierProvince)
{
  Hold("AAAAAC");
  COwnerArea::InitAllOwnerAreas();
  COwnerArea* area = Province(1).GetOwnerArea();
  EXPECT_EQ(area->GetBestPort(), 1);
  EXPECT_TRUE(area->IsLandlocked());
  Province(3).SetPortFor(7);
  Province(3).SetBaseTax(CFixedPoint(1.9f), false);
  area->CalculateBestPort();
  EXPECT_EQ(area->GetBestPort(), 1) << "a truncated tax of 1 does not beat the first province";
  EXPECT_FALSE(area->IsLandlocked());
  Province(4).SetPortFor(7);
  Province(4).SetBaseTax(CFixedPoint(3), false);
  Province(5).SetPortFor(7);
  Province(5).SetBaseTax(CFixedPoint(3), false);
  area->CalculateBestPort();
  EXPECT_EQ(area->GetBestPort(), 4) << "the first of the richest ports";
  // Losing the port splits it off with its own best port; the rest keep theirs.
  Take(4, 'B');
  EXPECT_EQ(Province(1).GetOwnerArea()->GetBestPort(), 1);
  EXPECT_EQ(Province(5).GetOwnerArea()->GetBestPort(), 5);
  EXPECT_EQ(Province(4).GetOwnerArea()->GetBestPort(), 4);
}

TEST_F(OwnerAreaTest, RebuiltAlliedAreasAreThoseABuildFromNoneMakesAndKeepTheUntouched)
{
  Hold("AAAAAC");
  COwnerArea::InitAllOwnerAreas();
  CAlliedArea::RebuildAlliedAreas();
  EXPECT_EQ(AlliedAreas(), "AAA: 12345; BBB:; CCC: 6; DDD:; 2");
  struct SStep
  {
    char const* what;
    int province;
    char taker;
    char const* areas;
  } const steps[] = {
      {"a split", 3, 'B', "AAA: 12 45; BBB: 3; CCC: 6; DDD:; 4"},
      {"a new area of a country without one", 6, 'D', "AAA: 12 45; BBB: 3; CCC:; DDD: 6; 4"},
      {"a bridging capture merges two areas", 3, 'A', "AAA: 12453; BBB:; CCC:; DDD: 6; 2"},
      {"to nobody", 1, '-', "AAA: 2453; BBB:; CCC:; DDD: 6; 2"},
      {"the same controller again", 4, 'A', "AAA: 2453; BBB:; CCC:; DDD: 6; 2"},
  };
  for (SStep const& step : steps)
  {
    CAlliedArea const* untouched = Province(6).GetOwnerArea()->GetAlliedArea();
    bool const sixChanges = step.province == 6;
    Take(step.province, step.taker);
    CAlliedArea::RebuildAlliedAreas();
    std::string const rebuilt = AlliedAreas();
    EXPECT_EQ(rebuilt, step.areas) << step.what;
    if (!sixChanges)
    {
      EXPECT_EQ(Province(6).GetOwnerArea()->GetAlliedArea(), untouched) << step.what;
    }
    CAlliedArea::CleanupAllAlliedAreas();
    CAlliedArea::BuildAlliedAreas();
    EXPECT_EQ(AlliedAreas(), rebuilt) << step.what;
  }
  State().Clear();
  EXPECT_EQ(CAlliedArea::GetNumberOfAlliedAreas(), 0);
}

TEST_F(OwnerAreaTest, ARebuildAfterNoChangeOfAreasKeepsWhatABuildFromNoneMakes)
{
  // Each change starts from a rebuild that walked everything; the rebuild after it may keep
  // all, and must give what a build from none gives.
  struct SChange
  {
    char const* what;
    std::function<void()> change;
  } const changes[] = {
      {"nothing", [] {}},
      {"a capture into an existing area", [] { Take(3, 'A'); }},
      {"a split", [] { Take(3, 'B'); }},
      {"a merge", [] { Take(3, 'A'); }},
      {"a new area of a country without one", [] { Take(6, 'D'); }},
      {"an allied area let go of by hand", [] { Country("AAA").GetAlliedAreaList().GetHeadData()->Reset(); }},
      {"every allied area gone", [] { CAlliedArea::CleanupAllAlliedAreas(); }},
      {"tags exchanged", [] { State().ChangeTags(Tag("AAA"), Tag("BBB")); }},
      {"a second game", [] {
         State().Clear();
         Hold("ABACCD");
       }},
  };
  Hold("AABAAC");
  COwnerArea::InitAllOwnerAreas();
  for (SChange const& c : changes)
  {
    CAlliedArea::RebuildAlliedAreas();
    c.change();
    CAlliedArea::RebuildAlliedAreas();
    std::string const rebuilt = AlliedAreas();
    CAlliedArea::CleanupAllAlliedAreas();
    CAlliedArea::BuildAlliedAreas();
    EXPECT_EQ(rebuilt, AlliedAreas()) << c.what;
  }
}

TEST_F(OwnerAreaTest, TheKeptProvincesOfAlliedAreasFollowEveryChangeOfAreasAndLists)
{
  // Asked after every step, so each step starts from kept lists: also between a capture and the
  // rebuild, while the allied areas still name the areas as they were.
  auto expectKeptAsRead = [](std::string const& when) {
    for (char const* letters : {"AAA", "BBB", "CCC", "DDD"})
    {
      std::vector<CProvince*> read;
      for (CAlliedArea const* allied : Country(letters).GetAlliedAreaList())
        for (COwnerArea const* area : allied->GetAreas())
          for (CProvince* province : area->GetProvinces())
            read.push_back(province);
      EXPECT_EQ(CAlliedArea::ProvincesOf(Country(letters)), read) << when << ", " << letters;
    }
  };
  Hold("AAAAAC");
  COwnerArea::InitAllOwnerAreas();
  expectKeptAsRead("owner areas without allied ones");
  CAlliedArea::RebuildAlliedAreas();
  expectKeptAsRead("built");
  struct SStep
  {
    char const* what;
    int province;
    char taker;
  } const steps[] = {
      {"a split", 3, 'B'},
      {"a new area of a country without one", 6, 'D'},
      {"a bridging capture", 3, 'A'},
      {"a first province lost", 1, 'B'},
      {"to nobody", 2, '-'},
      {"the same controller again", 4, 'A'},
  };
  for (SStep const& step : steps)
  {
    Take(step.province, step.taker);
    expectKeptAsRead(std::string(step.what) + " before the rebuild");
    CAlliedArea::RebuildAlliedAreas();
    expectKeptAsRead(std::string(step.what) + " rebuilt");
  }
  Province(4).GetOwnerArea()->RemoveProvince(&Province(4));
  expectKeptAsRead("a province taken out of its area");
  CAlliedArea::CleanupAllAlliedAreas();
  expectKeptAsRead("no allied areas");
  CAlliedArea::BuildAlliedAreas();
  expectKeptAsRead("built from none");
  State().ChangeTags(Tag("AAA"), Tag("BBB"));
  CAlliedArea::RebuildAlliedAreas();
  expectKeptAsRead("tags exchanged");
  State().Clear();
  expectKeptAsRead("cleared");
}

TEST_F(OwnerAreaTest, AClearedGameKeepsNoArea)
{
  Hold("AABAAC");
  COwnerArea::InitAllOwnerAreas();
  State().Clear();
  for (int id = 0; id < PROVINCES; ++id)
    EXPECT_EQ(Province(id).GetOwnerArea(), nullptr) << id;
  for (char const* letters : {"AAA", "BBB", "CCC"})
    EXPECT_TRUE(Country(letters).GetOwnerAreaList().IsEmpty()) << letters;
}
} // namespace

namespace
{
TEST_F(OwnerAreaTest, ATagExchangeLeavesEveryAreaInTheListOfTheCountryItCountsFor)
{
  // The records trade places under their tags, then the provinces move to the new tag one by
  // one: every area leaves the list that holds it, whichever record that now is.
  Hold("AABAAC");
  COwnerArea::InitAllOwnerAreas();
  State().ChangeTags(Tag("AAA"), Tag("BBB"));
  for (char const* letters : {"AAA", "BBB"})
    for (COwnerArea const* area : Country(letters).GetOwnerAreaList())
      for (CProvince const* province : area->GetProvinces())
        EXPECT_EQ(province->GetAreaController(), Tag(letters)) << letters << " province " << province->GetID();
  // The controlled provinces move last to first, so the areas form again in that order.
  EXPECT_EQ(Areas("BBB"), "54 21");
  EXPECT_EQ(Areas("AAA"), "3");
}
} // namespace

namespace
{
// Land 1 2 3 over 4 5 6, the sea 7 below; nothing at the sides, so the rows do not wrap.
class OwnerAreaBordersTest : public OwnerAreaTest
{
protected:
  std::vector<std::string> Rows() const override { return {".123.", ".456.", ".777."}; }

  // Every listed area's border counts are those its provinces' adjacencies give, name only
  // listed areas and are the same seen from either side.
  static void ExpectBordersAsTheMapGivesThem(std::string const& when)
  {
    std::set<COwnerArea const*> listed;
    for (char const* letters : {"AAA", "BBB", "CCC"})
      for (COwnerArea const* area : Country(letters).GetOwnerAreaList())
        listed.insert(area);
    for (COwnerArea const* area : listed)
    {
      std::map<COwnerArea const*, int> counted;
      for (CProvince const* province : area->GetProvinces())
        for (int i = 0; i < province->GetTemplate()->GetNumberOfAdjacencies(); ++i)
          if (COwnerArea const* other = Province(province->GetTemplate()->GetNeighbour(i)).GetOwnerArea();
              other != nullptr && other != area)
            ++counted[other];
      std::map<COwnerArea const*, int> kept;
      for (SNeighbourArea const& entry : area->GetNeighbours())
      {
        EXPECT_TRUE(listed.contains(entry.pArea)) << when << ": an entry for an area no country lists";
        EXPECT_TRUE(kept.emplace(entry.pArea, entry.nBorders).second) << when << ": a second entry";
        SNeighbourArea const* back = entry.pArea->FindNeighbour(area);
        EXPECT_EQ(back != nullptr ? back->nBorders : 0, entry.nBorders) << when << ": one-sided";
      }
      EXPECT_EQ(kept, counted) << when << ", area of province " << area->GetProvinces().GetHeadData()->GetID();
    }
  }

  static int Borders(int from, int to)
  {
    SNeighbourArea const* entry = Province(from).GetOwnerArea()->FindNeighbour(Province(to).GetOwnerArea());
    return entry != nullptr ? entry->nBorders : 0;
  }
};

TEST_F(OwnerAreaBordersTest, BorderCountsFollowSplitsMergesAndLosses)
{
  Hold("AAABBB");
  COwnerArea::InitAllOwnerAreas();
  ExpectBordersAsTheMapGivesThem("a new game");
  EXPECT_EQ(Borders(1, 4), 3);
  EXPECT_TRUE(Province(1).GetOwnerArea()->IsAdjacent(*Province(6).GetOwnerArea()));

  PlaySteps(
      {
          {"losing the middle splits AAA; each part keeps its own borders with BBB", 2, 'B', "1 3", "4562"},
          {"a capture cuts BBB in three; AAA's parts border two of them each", 5, 'C', "1 3", "4 6 2"},
          {"a bridging capture merges AAA's parts and takes in their borders", 2, 'A', "132", "4 6"},
          {"losing the last province of an area removes it from every list", 5, '-', "132", "4 6"},
          {"losing a first province: the rest stays one area, the taker's grows", 1, 'B', "32", "41 6"},
      },
      ExpectBordersAsTheMapGivesThem);
  EXPECT_EQ(Borders(2, 6), 1);
  EXPECT_EQ(Borders(2, 1), 1) << "1-4 lies inside BBB's area now";
  EXPECT_FALSE(Province(1).GetOwnerArea()->IsAdjacent(*Province(6).GetOwnerArea()));
}

TEST_F(OwnerAreaBordersTest, ALoadedGamesAreasBorderAsANewGames)
{
  // Following the controllers one by one, as a load reads them, counts the same borders.
  Hold("ABACBC");
  ExpectBordersAsTheMapGivesThem("province by province");
  EXPECT_EQ(Province(2).GetOwnerArea(), Province(5).GetOwnerArea());
  EXPECT_EQ(Province(2).GetOwnerArea()->GetNeighbours().size(), 4u) << "AAA's 1 and 3, CCC's 4 and 6";
  EXPECT_EQ(Borders(2, 1), 1);
}
} // namespace
