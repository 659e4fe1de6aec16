#pragma once
// The landscape's ambience under the camera: seven looping sounds, one per kind of landscape,
// whose volumes follow the terrain of 13 points around the screen's centre, and now and then
// a short sound of the forest, the shore or the plains. Every seventh update samples the
// screen and moves each loop by at most 200 towards its target, so a jump of the camera fades
// over many frames; zooming out lowers the whole ambience. Its chance comes from a generator
// of its own, never the synchronised one: the ambience is this machine's alone.

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/foundation/string.h"

class CDisplayWindow;
class CQRVCamera;
class CQRVGraphics;
class CTerrain;

class CBackgroundSound
{
public:
  // The loops, in the order of their volumes.
  enum ESound
  {
    DESERT,
    JUNGLE,
    MOUNTAINS,
    OPEN_SEA,
    SHORE_SEA,
    FOREST,
    PLAINS,
    SOUNDS
  };
  static constexpr float CHANGE_RATE = 200.0f;   // volume change per update
  static constexpr float ADD_VOLUME = 3500.0f;   // shared out among the loops by weight
  static constexpr float BASE_VOLUME = 10000.0f;
  static constexpr int SAMPLES = 13;

  // The generator seeded from the clock.
  CBackgroundSound();

  // Every loop starts at volume 0; TearDown stops them. The volumes are kept between the two.
  void SetUp();
  void TearDown();
  // Once in seven calls: the terrain under the sample points of the window's camera, then the
  // step below with the scale of the settings' volumes and the camera's height.
  void Update(CQRVGraphics& graphics, CQRVCamera const& camera, CDisplayWindow* window);
  // Once in seven calls, the step on terrains already sampled (null for a point off the map).
  void Update(std::vector<CTerrain const*> const& samples, float scale);
  // A short sound "PREFIX_event_N", N from 1 to 5, in 5 of 64 calls while the last one is not
  // playing, at the scale of the forest's volume and panned at random.
  void PlayRandomSound(CString const& prefix, float scale);

  // The volumes' scale: the ambient and master volumes (percent) times how far the camera is
  // from its highest, within 0 .. 1 (0 when its maximum height is 0).
  static float Scale(float ambientVolume, float masterVolume, float height, float minHeight, float maxHeight);
  // The screen points sampled around the centre of a screen of that size, x then y.
  static std::array<std::array<int, 2>, SAMPLES> SamplePoints(int width, int height);

  float GetVolume(ESound sound) const { return m_Volume[sound]; }
  float GetTarget(ESound sound) const { return m_Target[sound]; }
  void SeedRandom(unsigned int seed) { m_Random.Seed(seed); }
  int GetLastEventSound() const { return m_nLastEventSound; }

private:
  // The counter's test: true on every seventh call.
  bool IsDue();
  // The weights of the samples, their targets, the volumes' step and the event sounds.
  void Step(std::vector<CTerrain const*> const& samples, float scale);
  // The sound ids of the loops' names.
  static int IdOf(ESound sound, bool logMissing);

  int m_nFrame = 0;
  std::array<float, SOUNDS> m_Volume{};
  std::array<float, SOUNDS> m_Target{};
  CSimpleRandom m_Random;
  int m_nLastEventSound = -1;
  // The terrain tags without a loop, logged once each.
  std::set<std::string> m_UnhandledTags;
};
