// The landscape's ambience on sampled terrains and a player that records what it is told:
// the seventh-call rhythm, the ramps of at most 200 an update, the open-sea and shore-sea
// switch, silence over the map's edge, the scale of the camera's height and the occasional
// event sounds of the ambience's own generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/sound.h"
#include "game/ingame/backgroundsound.h"
#include "game/rules/terrain.h"
#include "game/rules/terrainset.h"
#include "tests/game/rules/tablefixture.h"

namespace
{
using ESound = CBackgroundSound::ESound;
// The targets and volumes of all loops are checked by walking this list. LOOPS below must keep the
// same order, since a loop's place there decides its id.
ESound const ALL[] = {CBackgroundSound::DESERT,    CBackgroundSound::JUNGLE, CBackgroundSound::MOUNTAINS,
                      CBackgroundSound::OPEN_SEA,  CBackgroundSound::SHORE_SEA, CBackgroundSound::FOREST,
                      CBackgroundSound::PLAINS};
// SetUp registers place i as id 10 + i: desert 10, jungle 11, mountains 12, open sea 13, shore sea
// 14, forest 15, plains 16. The expected ids in the tests are these numbers, so reordering the
// names breaks them.
char const* const LOOPS[] = {"desert", "jungle", "mountainranges", "opensea", "shoresea", "forest", "plains"};

// Stands in for the player and keeps each kind of call in its own list, in call order. The lists
// are only emptied by the tests, so what an earlier step recorded stays until it is cleared. The
// using lines keep the base's other overloads visible beside the overrides.
class CRecordingSound : public CNullSound
{
public:
  using CSound::Play;
  using CSound::Volume;
  void Play(int id, EPlayType type, int volume, int pan) override
  {
    plays.push_back({id, type, volume, pan});
  }
  void Stop(int id) override { stops.push_back(id); }
  void Pan(int id, int pan) override { pans.push_back({id, pan}); }
  void Volume(int id, int volume) override { volumes.push_back({id, volume}); }
  // The test decides what is playing by setting `playing`. The check against -1 is needed because
  // `playing` is -1 when idle: without it an ambience asking about id -1 would be told that it is
  // still sounding.
  bool IsPlaying(int id) override { return id != -1 && id == playing; }

  struct SPlay
  {
    int id, type, volume, pan;
  };
  std::vector<SPlay> plays;
  std::vector<int> stops;
  std::vector<std::pair<int, int>> pans, volumes;
  int playing = -1;
};

class BackgroundSound : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pSound = new CRecordingSound;
    CSound::SetInstance(m_pSound);
    // The names are registered through static calls and so outlive a single test; they are cleared
    // here and again in TearDown.
    CSound::ClearNames();
    for (int i = 0; i < 7; ++i)
      CSound::AddNameIdRelation(CString(LOOPS[i]), 10 + i);
    for (int n = 1; n <= 5; ++n)
      CSound::AddNameIdRelation(CString(("forest_event_" + std::to_string(n)).c_str()), 100 + n);
    // The tests lean on three kinds of terrain here: those with a loop (desert, plains, ocean as
    // water), pti as the map's edge, and farmlands and grass, which have no loop and are logged.
    CTextSource source("desert = { color = { 1 } } plains = { color = { 2 } } hills = { color = { 3 } }\n"
                       "pti = { color = { 4 } } farmlands = { color = { 5 } } grass = { color = { 6 } }\n"
                       "ocean = { color = { 7 } is_water = yes }\n");
    m_Terrains.Read(*source.Get());
  }
  void TearDown() override
  {
    CSound::ClearNames();
    CSound::SetInstance(nullptr);
  }

  // Thirteen samples: so many of the first terrain, the rest of the second.
  std::vector<CTerrain const*> Samples(char const* first, int count, char const* second = nullptr) const
  {
    // A count below SAMPLES needs a second terrain, because its default is null. With the full
    // count the second one is never reached.
    std::vector<CTerrain const*> samples;
    for (int i = 0; i < CBackgroundSound::SAMPLES; ++i)
      samples.push_back(m_Terrains.GetTerrain(CString(i < count ? first : second)));
    return samples;
  }
  // Calls of Update until the next one that works, which is run too.
  static void Updates(CBackgroundSound& sound, std::vector<CTerrain const*> const& samples, int updates,
                      float scale = 1.0f)
  {
    // Works in whole rounds of seven, so the ambience must stand at the start of a round when this
    // is called; after stray single calls the working call would fall elsewhere.
    for (int i = 0; i < updates * 7; ++i)
      sound.Update(samples, scale);
  }

  CRecordingSound* m_pSound = nullptr;
  CTerrainSet m_Terrains;
};

TEST_F(BackgroundSound, OnlyTheSeventhCallMovesTheLoopsAndAtMost200)
{
  CBackgroundSound sound;
  auto const desert = Samples("desert", 13);
  for (int i = 0; i < 6; ++i)
    sound.Update(desert, 1.0f);
  EXPECT_TRUE(m_pSound->volumes.empty());
  for (ESound loop : ALL)
    EXPECT_EQ(sound.GetVolume(loop), 0.0f);
  // The targets are 10000 or more and the volumes still 0, so each loop takes a full step of 200,
  // which the scale of 0.5 turns into 100 at the player. The stored volume is not scaled.
  sound.Update(desert, 0.5f);
  ASSERT_EQ(m_pSound->volumes.size(), 7U);
  // Desert, jungle, mountains, open sea, forest, plains, shore sea, at half the volume.
  std::vector<std::pair<int, int>> const expected = {{10, 100}, {11, 100}, {12, 100}, {13, 100},
                                                     {15, 100}, {16, 100}, {14, 100}};
  EXPECT_EQ(m_pSound->volumes, expected);
  // A loop's target is 10000 plus its weighted share of 3500: thirteen of thirteen gives 13500,
  // none leaves 10000.
  EXPECT_EQ(sound.GetTarget(CBackgroundSound::DESERT), 13500.0f);
  EXPECT_EQ(sound.GetTarget(CBackgroundSound::PLAINS), 10000.0f);
}

TEST_F(BackgroundSound, AJumpFromSeaToDesertFadesOverManyUpdates)
{
  CBackgroundSound sound;
  auto const sea = Samples("ocean", 13), desert = Samples("desert", 13);
  // Steps of 200 need 68 updates to reach 13500 from 0, landing on 13600, so 80 are enough. The
  // bounds below allow for passing the target by up to a step.
  Updates(sound, sea, 80);
  // All water is the open sea's: a screen without land.
  EXPECT_EQ(sound.GetTarget(CBackgroundSound::OPEN_SEA), 13500.0f);
  float const openSea = sound.GetVolume(CBackgroundSound::OPEN_SEA);
  EXPECT_GE(openSea, 13500.0f);
  EXPECT_LE(openSea, 13700.0f);
  float previousDesert = sound.GetVolume(CBackgroundSound::DESERT);
  // Seventeen steps make 3400, less than the 3500 between the resting and the raised target, so
  // each step is still a full one. Multiples of 200 are exact in a float, which lets the
  // comparison be exact.
  for (int update = 1; update <= 17; ++update)
  {
    Updates(sound, desert, 1);
    EXPECT_EQ(sound.GetVolume(CBackgroundSound::DESERT), previousDesert + 200.0f) << update;
    EXPECT_EQ(sound.GetVolume(CBackgroundSound::OPEN_SEA), openSea - 200.0f * static_cast<float>(update)) << update;
    previousDesert = sound.GetVolume(CBackgroundSound::DESERT);
  }
  Updates(sound, desert, 60);
  EXPECT_GE(sound.GetVolume(CBackgroundSound::DESERT), 13500.0f);
  EXPECT_LE(sound.GetVolume(CBackgroundSound::OPEN_SEA), 10200.0f);
}

TEST_F(BackgroundSound, LittleLandRaisesTheOpenSeaAndACoastTheShore)
{
  // What decides is the land's weight, not its number of samples: weight 2 still gives the open
  // sea, 3 gives the shore. Desert weighs 4 a sample, so a single one makes a coast, and the share
  // is taken of 12 + 4 = 16, giving 12625.
  struct SCase
  {
    char const* what;
    char const* land;
    int water;
    bool openSea;
    float raised;
  } const cases[] = {
      {"all water", "plains", 13, true, 13500.0f},
      {"two plains samples weigh 2", "plains", 11, true, 10000.0f + 11.0f * 3500.0f / 13.0f},
      {"three plains samples", "plains", 10, false, 10000.0f + 10.0f * 3500.0f / 13.0f},
      {"one desert sample weighs 4", "desert", 12, false, 10000.0f + 12.0f * 3500.0f / 16.0f},
  };
  for (SCase const& c : cases)
  {
    CBackgroundSound sound;
    // One working update is enough, as targets are set at once and only the volumes ramp.
    Updates(sound, Samples("ocean", c.water, c.land), 1);
    ESound const raised = c.openSea ? CBackgroundSound::OPEN_SEA : CBackgroundSound::SHORE_SEA;
    ESound const base = c.openSea ? CBackgroundSound::SHORE_SEA : CBackgroundSound::OPEN_SEA;
    EXPECT_FLOAT_EQ(sound.GetTarget(raised), c.raised) << c.what;
    EXPECT_EQ(sound.GetTarget(base), 10000.0f) << c.what;
  }
}

TEST_F(BackgroundSound, TheMapsEdgeSilencesTheLoopsAndAnUnknownTerrainIsLoggedOnce)
{
  CLogCapture log;
  CBackgroundSound sound;
  // Ten updates bring every loop to 2000, far below its target, so the five steps down that follow
  // are all full ones and end at 1000.
  Updates(sound, Samples("desert", 13), 10);
  float const desert = sound.GetVolume(CBackgroundSound::DESERT);
  auto const edge = Samples("pti", 13);
  for (int update = 1; update <= 5; ++update)
  {
    Updates(sound, edge, 1);
    for (ESound loop : ALL)
      EXPECT_EQ(sound.GetTarget(loop), 0.0f);
    EXPECT_EQ(sound.GetVolume(CBackgroundSound::DESERT), desert - 200.0f * static_cast<float>(update));
  }
  Updates(sound, edge, 20);
  for (ESound loop : ALL)
    EXPECT_LE(sound.GetVolume(loop), 200.0f);
  EXPECT_TRUE(log.Lines(ERROR_LINES).empty());

  // A tag without a loop is written once for the game, not once a sample and update.
  Updates(sound, Samples("farmlands", 7, "grass"), 5);
  // Five updates of thirteen samples meet the two tags 65 times, yet leave two lines, in the order
  // in which the samples first show them.
  std::vector<std::string> const lines = log.Lines(ERROR_LINES);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0], "Unhandled terrain farmlands found when processing sounds");
  EXPECT_EQ(lines[1], "Unhandled terrain grass found when processing sounds");
}

TEST_F(BackgroundSound, TheScaleFollowsTheVolumesAndStaysWithinZeroAndOne)
{
  // The rows fit ambient * master / 10000 * (1 - (height - minHeight) / maxHeight), held within 0
  // and 1. Height 120 gives 0.5 * (1 - 100 / 200) = 0.25. The zero is therefore reached at
  // minHeight + maxHeight, 220, and not at 200.
  struct SCase
  {
    float ambient, master, height, minHeight, maxHeight, scale;
  } const cases[] = {
      {50, 100, 20, 20, 200, 0.5f},    // lowest camera
      {50, 100, 120, 20, 200, 0.25f},  // half way up
      {100, 100, 220, 20, 200, 0.0f},  // top
      {100, 100, 400, 20, 200, 0.0f},  // beyond the top it would turn negative
      {100, 100, 10, 20, 200, 1.0f},   // below the lowest it would pass 1
      {100, 100, 50, 20, 0, 0.0f},     // no maximum
      {0, 100, 20, 20, 200, 0.0f},
  };
  for (SCase const& c : cases)
    EXPECT_FLOAT_EQ(CBackgroundSound::Scale(c.ambient, c.master, c.height, c.minHeight, c.maxHeight), c.scale)
        << c.height << " of " << c.maxHeight;
}

TEST_F(BackgroundSound, EventSoundsComeFiveTimesInSixtyFourAndWaitForTheLastOne)
{
  CBackgroundSound sound;
  Updates(sound, Samples("desert", 13), 3);
  float const forest = sound.GetVolume(CBackgroundSound::FOREST);
  // Three steps of 200. Event sounds take the forest loop's volume times the scale, hence the 300
  // expected of each play below.
  ASSERT_EQ(forest, 600.0f);
  sound.SeedRandom(12345);
  m_pSound->plays.clear();
  constexpr int CALLS = 64000;
  std::map<int, int> byId;
  for (int i = 0; i < CALLS; ++i)
    sound.PlayRandomSound(CString("forest"), 0.5f);
  for (auto const& play : m_pSound->plays)
  {
    ++byId[play.id];
    EXPECT_EQ(play.type, CSound::PLAY_ONCE);
    EXPECT_EQ(play.volume, 300);
  }
  int const plays = static_cast<int>(m_pSound->plays.size());
  // 64000 * 5 / 64 is 5000, so the bounds are 4500 and 5500. The multiplication comes first to
  // keep the integer division exact.
  EXPECT_GT(plays, CALLS * 5 / 64 * 9 / 10);
  EXPECT_LT(plays, CALLS * 5 / 64 * 11 / 10);
  EXPECT_EQ(byId.size(), 5U);
  // One pan for each play. The pans were not cleared above, so this also requires that the updates
  // recorded none.
  ASSERT_EQ(m_pSound->pans.size(), m_pSound->plays.size());
  int lowest = 0, highest = 0;
  for (auto const& pan : m_pSound->pans)
  {
    lowest = std::min(lowest, pan.second);
    highest = std::max(highest, pan.second);
  }
  EXPECT_GE(lowest, -10000);
  EXPECT_LT(lowest, -9000);
  EXPECT_LE(highest, 9999);
  EXPECT_GT(highest, 9000);

  // While the last one plays nothing is drawn: a second ambience of the same seed, held up by
  // it for a thousand calls, goes on exactly as the first one that was never held up.
  CBackgroundSound free, held;
  free.SeedRandom(99);
  held.SeedRandom(99);
  m_pSound->plays.clear();
  // Equal seeds and equal calls make both ambiences play in the same round, so the loop ends with
  // exactly two plays.
  while (m_pSound->plays.empty())
  {
    free.PlayRandomSound(CString("forest"), 1.0f);
    held.PlayRandomSound(CString("forest"), 1.0f);
  }
  ASSERT_EQ(m_pSound->plays.size(), 2U);
  // Only `held` is called while this id counts as playing. Had its calls drawn numbers, the two
  // generators would be out of step afterwards.
  m_pSound->playing = held.GetLastEventSound();
  for (int i = 0; i < 1000; ++i)
    held.PlayRandomSound(CString("forest"), 1.0f);
  EXPECT_EQ(m_pSound->plays.size(), 2U);
  m_pSound->playing = -1;
  m_pSound->plays.clear();
  m_pSound->pans.clear();
  for (int i = 0; i < 500; ++i)
  {
    free.PlayRandomSound(CString("forest"), 1.0f);
    held.PlayRandomSound(CString("forest"), 1.0f);
  }
  ASSERT_FALSE(m_pSound->plays.empty());
  // `free` is called before `held` in each round, so the plays alternate and each pair must agree
  // in sound and pan.
  for (size_t i = 0; i + 1 < m_pSound->plays.size(); i += 2)
  {
    EXPECT_EQ(m_pSound->plays[i].id, m_pSound->plays[i + 1].id);
    EXPECT_EQ(m_pSound->pans[i].second, m_pSound->pans[i + 1].second);
  }
}

TEST_F(BackgroundSound, TheLoopsStartSilentAndStopInTheirOrder)
{
  CBackgroundSound sound;
  sound.SetUp();
  sound.TearDown();
  // By loop: desert, jungle, mountains, open sea, plains, shore sea, forest. This differs both
  // from ALL and from the order in which Update sets the volumes, so neither can serve as the
  // expectation here.
  std::vector<int> const order = {10, 11, 12, 13, 16, 14, 15};
  ASSERT_EQ(m_pSound->plays.size(), 7U);
  for (size_t i = 0; i < order.size(); ++i)
  {
    EXPECT_EQ(m_pSound->plays[i].id, order[i]);
    EXPECT_EQ(m_pSound->plays[i].type, CSound::PLAY_LOOP);
    EXPECT_EQ(m_pSound->plays[i].volume, 0);
    EXPECT_EQ(m_pSound->plays[i].pan, 128);
  }
  EXPECT_EQ(m_pSound->stops, order);
}
}  // namespace
