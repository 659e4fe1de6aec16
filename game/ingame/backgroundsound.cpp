/*
 * Turns the terrain under a few screen points into volumes for a set of looping sounds. SetUp
 * starts the loops and TearDown stops them. Both Update overloads share one call counter and end
 * in Step, which weighs the terrains, sets a target for each loop, moves the volumes towards the
 * targets and may then try a short event sound. Volumes and targets are kept unscaled between
 * steps; the scale is applied only as a volume goes to the player.
 */
#include "game/ingame/backgroundsound.h"

#include <algorithm>
#include <cstring>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "engine/graphics/displaywindow.h"
#include "game/map/map.h"
#include "game/map/mapgeometry.h"
#include "game/rules/terrain.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/d3d9.h"

namespace
{
// Indexed by ESound, so the entries must keep the enum's order: MOUNTAINS is 2 and picks
// "mountainranges".
char const* const NAMES[CBackgroundSound::SOUNDS] = {"desert", "jungle", "mountainranges", "opensea",
                                                     "shoresea", "forest", "plains"};
// The order the loops start and stop in.
CBackgroundSound::ESound const START_ORDER[] = {
    CBackgroundSound::DESERT,    CBackgroundSound::JUNGLE, CBackgroundSound::MOUNTAINS, CBackgroundSound::OPEN_SEA,
    CBackgroundSound::PLAINS,    CBackgroundSound::SHORE_SEA, CBackgroundSound::FOREST};
// The order the volumes move in.
CBackgroundSound::ESound const STEP_ORDER[] = {
    CBackgroundSound::DESERT, CBackgroundSound::JUNGLE, CBackgroundSound::MOUNTAINS, CBackgroundSound::OPEN_SEA,
    CBackgroundSound::FOREST, CBackgroundSound::PLAINS, CBackgroundSound::SHORE_SEA};

// Land terrains by tag, in the order they are matched, with the weight of a sample.
struct SLandSound
{
  char const* tag;
  CBackgroundSound::ESound sound;
  float weight;
};
// Step takes the first entry whose tag equals the terrain's exactly. One desert point among twelve
// of plains counts 4 of 16, a quarter instead of a thirteenth.
SLandSound const LAND[] = {
    {"hills", CBackgroundSound::MOUNTAINS, 1.0f},
    {"mountains", CBackgroundSound::MOUNTAINS, 1.0f},
    {"impassable_mountains", CBackgroundSound::MOUNTAINS, 1.0f},
    {"desert", CBackgroundSound::DESERT, 4.0f},
    {"jungle", CBackgroundSound::JUNGLE, 4.0f},
    {"marsh", CBackgroundSound::JUNGLE, 4.0f},
    {"decidous_forest", CBackgroundSound::FOREST, 1.0f},
    {"coniferous_forest", CBackgroundSound::FOREST, 1.0f},
    {"steppe", CBackgroundSound::PLAINS, 1.0f},
    {"plains", CBackgroundSound::PLAINS, 1.0f},
    {"farmland", CBackgroundSound::PLAINS, 1.0f},
};
// The terrain of the map's edge, which has no sound of its own.
char const* const EDGE_TAG = "pti";
constexpr int FRAMES_BETWEEN_UPDATES = 5;  // the counter's value after which an update runs
constexpr int EVENT_SOUNDS = 5;
constexpr int EVENT_DRAW = 64;
constexpr int PAN_RANGE = 20000;
constexpr int LOOP_PAN = 128;
} // namespace

CBackgroundSound::CBackgroundSound()
{
  m_Random.Seed();
}

int CBackgroundSound::IdOf(ESound sound, bool logMissing)
{
  return CSound::GetIdFromName(CString(NAMES[sound]), logMissing);
}

void CBackgroundSound::SetUp()
{
  CSound* player = CSound::AccessInstance();
  // Only this lookup logs a missing name; TearDown and Step ask silently, or the log would grow
  // with every step.
  for (ESound sound : START_ORDER)
    player->Play(IdOf(sound, true), CSound::PLAY_LOOP, 0, LOOP_PAN);
}

void CBackgroundSound::TearDown()
{
  CSound* player = CSound::AccessInstance();
  for (ESound sound : START_ORDER)
    player->Stop(IdOf(sound, false));
}

bool CBackgroundSound::IsDue()
{
  // Six calls raise the counter from 0 to 6 and the seventh clears it. Asking changes the state,
  // so an update must ask exactly once.
  if (!(m_nFrame > FRAMES_BETWEEN_UPDATES))
  {
    ++m_nFrame;
    return false;
  }
  m_nFrame = 0;
  return true;
}

std::array<std::array<int, 2>, CBackgroundSound::SAMPLES> CBackgroundSound::SamplePoints(int width, int height)
{
  int const x = width / 2, y = height / 2;
  static int const OFFSETS[SAMPLES][2] = {{0, 0},     {-50, -50}, {-50, 50},  {50, 50},  {50, -50},
                                          {-50, -25}, {-50, 25},  {50, 25},   {50, -25}, {-25, -50},
                                          {-25, 50},  {25, 50},   {25, -50}};
  std::array<std::array<int, 2>, SAMPLES> points{};
  for (int i = 0; i < SAMPLES; ++i)
    points[static_cast<size_t>(i)] = {x + OFFSETS[i][0], y + OFFSETS[i][1]};
  return points;
}

float CBackgroundSound::Scale(float ambientVolume, float masterVolume, float height, float minHeight,
                              float maxHeight)
{
  // Beyond the maximum height the camera's factor would turn negative; without one it is 0.
  float const camera = maxHeight > 0.0f ? std::clamp(1.0f - (height - minHeight) / maxHeight, 0.0f, 1.0f) : 0.0f;
  // Ambient 50, master 80 and a camera at 600 with limits 100 and 1000 give 0.5 * 0.8 * (1 - 500 /
  // 1000) = 0.2.
  return ambientVolume / 100.0f * (masterVolume / 100.0f) * camera;
}

void CBackgroundSound::Update(CQRVGraphics& graphics, CQRVCamera const& camera, CDisplayWindow* window)
{
  if (!IsDue())
    return;
  CMap const* map = dynamic_cast<CMap const*>(TMapGeometry::AccessInstance());
  // Stays empty without a map or a window; Step then finds no weight and lets the loops fade.
  std::vector<CTerrain const*> samples;
  if (map != nullptr && window != nullptr)
  {
    using namespace Windows;
    D3DXMATRIX view, projection;
    std::memcpy(static_cast<void*>(view.m), window->GetCamera().GetViewMatrix().m, sizeof view.m);
    std::memcpy(static_cast<void*>(projection.m), window->GetCamera().GetProjectionMatrix().m, sizeof projection.m);
    D3DVIEWPORT9 const viewport = window->GetViewport();
    SMapView mapView;
    // The view holds pointers to the locals above, so it must not outlive this block.
    mapView.view = &view;
    mapView.projection = &projection;
    mapView.viewport = &viewport;
    mapView.cameraPosition = camera.Get2dPosition();
    CPoint<int> const screen = graphics.GetResolution();
    for (auto const& point : SamplePoints(screen.x, screen.y))
      samples.push_back(map->GetTerrain(map->GetPixelFromPosition(
          CVector2<float>(static_cast<float>(point[0]), static_cast<float>(point[1])), &mapView)));
  }
  CSettings const* settings = CSettings::AccessInstance();
  Step(samples, Scale(settings->GetAmbientVolume(), settings->GetMasterVolume(), camera.GetHeight(),
                      static_cast<float>(camera.GetMinHeight()), static_cast<float>(camera.GetMaxHeight())));
}

void CBackgroundSound::Update(std::vector<CTerrain const*> const& samples, float scale)
{
  if (IsDue())
    Step(samples, scale);
}

void CBackgroundSound::Step(std::vector<CTerrain const*> const& samples, float scale)
{
  std::array<float, SOUNDS> weight{};
  float water = 0.0f;
  for (CTerrain const* terrain : samples)
  {
    if (terrain == nullptr)
      continue;
    if (terrain->IsWater())
    {
      water += 1.0f;
      continue;
    }
    std::string const tag = terrain->GetTag().GetStdString();
    auto const land = std::find_if(std::begin(LAND), std::end(LAND), [&tag](SLandSound const& entry) {
      return tag == entry.tag;
    });
    // The insert succeeds only the first time, which keeps a terrain that stays on the screen from
    // filling the log.
    if (land != std::end(LAND))
      weight[land->sound] += land->weight;
    else if (tag != EDGE_TAG && m_UnhandledTags.insert(tag).second)
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << "Unhandled terrain " << tag << " found when processing sounds" << std::endl;
  }
  float const total = weight[DESERT] + weight[JUNGLE] + weight[MOUNTAINS] + water + weight[FOREST] + weight[PLAINS];
  // A recognised sample weighs at least 1, so a smaller total means there was none; the test also
  // keeps the divisions below away from 0.
  if (total >= 1.0f)
  {
    // A loop without samples still gets BASE_VOLUME. One desert and twelve plains points total 16:
    // desert gets 10000 + 4 * 3500 / 16 = 10875, plains 12625.
    for (ESound sound : {DESERT, JUNGLE, MOUNTAINS, FOREST, PLAINS})
      m_Target[sound] = BASE_VOLUME + weight[sound] * ADD_VOLUME / total;
    // Little land on the screen is the open sea; a coast is the shore's.
    float const sea = BASE_VOLUME + water * ADD_VOLUME / total;
    // True once the land weighs more than 2, and the water's share then goes to SHORE_SEA. Ten
    // water and three plains points give 10 < 11, so the shore gets about 12692; eleven and two
    // give 11 < 11, false, and OPEN_SEA gets about 12962.
    bool const openSea = water < total - 2.0f;
    m_Target[OPEN_SEA] = openSea ? BASE_VOLUME : sea;
    m_Target[SHORE_SEA] = openSea ? sea : BASE_VOLUME;
  }
  else
    m_Target.fill(0.0f);

  CSound* player = CSound::AccessInstance();
  for (ESound sound : STEP_ORDER)
  {
    // A rising volume may pass its target by less than one step, and a falling one stops within a
    // step above it; this gap prevents swinging. For 10875 the volume climbs from 0 to 11000 and
    // rests there.
    float& volume = m_Volume[sound];
    if (m_Target[sound] > volume)
      volume += CHANGE_RATE;
    else if (volume > m_Target[sound] + CHANGE_RATE)
      volume = std::max(volume - CHANGE_RATE, 0.0f);
    // Sent even when the volume rests, because the scale follows the camera and the settings.
    player->Volume(IdOf(sound, false), static_cast<int>(scale * volume));
  }
  // Strictly more than a third, so 0 of 0 tries nothing. The three tries share m_nLastEventSound:
  // a sound started by one is what the next asks about.
  if (weight[FOREST] > total / 3.0f)
    for (char const* prefix : {"forest", "shoresea", "plains"})
      PlayRandomSound(CString(prefix), scale);
}

void CBackgroundSound::PlayRandomSound(CString const& prefix, float scale)
{
  CSound* player = CSound::AccessInstance();
  if (player->IsPlaying(m_nLastEventSound))
    return;
  int const n = m_Random.GetInteger() % EVENT_DRAW + 1;
  if (n > EVENT_SOUNDS)
    return;
  // Prefix "forest" and 3 ask for "forest_event_3". A name that is not found leaves -1 as the last
  // sound.
  m_nLastEventSound = CSound::GetIdFromName(prefix + "_event_" + CString(n), false);
  if (m_nLastEventSound == -1)
    return;
  int const volume = static_cast<int>(scale * m_Volume[FOREST]);
  player->Play(m_nLastEventSound, CSound::PLAY_ONCE, volume, LOOP_PAN);
  player->Pan(m_nLastEventSound, m_Random.GetInteger() % PAN_RANGE - PAN_RANGE / 2);
  player->Volume(m_nLastEventSound, volume);
}
