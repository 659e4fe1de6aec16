#pragma once
// A sound player for the window tests: it plays nothing and keeps what it was asked and which
// loops stand, so that a test reads the loops started and faded and the noises played.
#include <set>
#include <vector>

#include "engine/frame/sound.h"

class CRecordingSound : public CNullSound
{
public:
  using CSound::Play;
  void Play(int id, EPlayType type, int, int) override
  {
    plays.push_back({id, type});
    if (type == PLAY_LOOP)
      looping.insert(id);
    fading.erase(id);
  }
  void Fadeout(int id) override
  {
    fades.push_back(id);
    fading.insert(id);
    looping.erase(id);
  }
  bool IsPlaying(int id) override { return looping.count(id) > 0; }
  bool IsFading(int id) override { return fading.count(id) > 0; }

  struct SPlay
  {
    int id;
    EPlayType type;
  };
  std::vector<SPlay> plays;
  std::vector<int> fades;
  std::set<int> looping, fading;
};
