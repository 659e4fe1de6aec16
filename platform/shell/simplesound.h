#pragma once
// CSimpleSound is the desktop's sound player, over SDL2_mixer: 128 numbered effect slots and one
// music channel, serving both the engine's effect interface (CSound) and, through
// TMusicChannel, its music player (CSimpleMusic forwards to it). Slot n holds one decoded sound
// and plays on mixer channel n, so a slot never competes with another for a voice; the song is
// streamed from its file.
//
// Volumes are kept on a 0 to 256 scale (256 full) and balances on -128 to 128 (0 centre), the
// scales the engine's conversions are written for; the mixer gets half the volume (its full
// scale is 128) and the balance as left and right gains. A stopped slot keeps its place, so
// Resume continues it; Play always starts from the beginning. Fades lower a slot's volume by
// 128 units every three seconds of the times Update is given, and stop it at 0.
//
// Every slot operation ignores slot numbers outside 0 to 127 and empty slots. File names are
// relative to the working directory (the data folder), "\" taken as "/"; a file that is
// missing, has a name that is not plain ASCII or cannot be decoded is logged and leaves its
// slot (or the song) empty.
//
// CQRVDirectSound is the game's sound driver: the same player, reading the game's sound
// definitions (files resolved in the sound folder through the active mod).
//
// The engine never links this library: the desktop program calls RegisterPlayerFactories once
// at start-up, and the platform system and start-up then make these players through CSound.

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/frame/music.h"
#include "engine/frame/sound.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

class CSimpleSound : public CSound, public TMusicChannel
{
public:
  static constexpr int SLOT_COUNT = 128;
  // The volume scale's full volume.
  static constexpr int FULL_VOLUME = 256;

  // Opens the audio device; when it cannot be opened the failure is logged and the player
  // plays nothing (it does not throw).
  CSimpleSound();
  ~CSimpleSound() override;
  CSimpleSound(CSimpleSound const&) = delete;
  CSimpleSound& operator=(CSimpleSound const&) = delete;

  using CSound::Play;
  using CSound::Volume;

  // False for a bad slot or a file that is missing or not plain ASCII; true otherwise, also
  // when the file could not be decoded (the slot is then empty). The voices are ignored.
  bool AddSound(int slot, CString file, EVoices voices) override;
  void RemoveSound(int) override {}
  // From the beginning at the volume (engine scale), looping unless the type is 0; the pan is
  // not applied.
  void Play(int slot, EPlayType type, int volume, int pan) override;
  void Stop(int slot) override;
  void Fadeout(int slot) override;
  void Pause(int slot) override;
  void Resume(int slot) override;
  void Pitch(int, int) override {}
  void Pan(int slot, int pan) override;
  void Volume(int slot, int volume) override;
  // Percent: stores percent x 100 as the default volume and sets every loaded slot's volume.
  void Volume(int percent) override;
  // The fourth root of the fraction, as percent.
  void Volume(float fraction) override;
  void ModifyVolume(int percent, int slot) override;
  bool IsPlaying(int slot) override;
  bool IsFading(int slot) override;
  void Update(float now) override;

  bool Music_LoadSong(CString file) override;
  bool Music_Play() override;
  bool Music_Stop() override;
  bool Music_Pause() override;
  bool Music_SetVolume(float fraction) override;
  bool Music_SetVolume(long volume) override;
  int Music_GetVolume() override;
  bool Music_SetBalance(long balance) override;
  int Music_GetBalance() override;
  bool Music_IsRunning() override;
  bool Music_HasFinishedPlaying() override;

  // True when the audio device opened.
  bool IsAudioOpen() const { return m_bAudioOpen; }
  // The slot holds a sound.
  bool IsLoaded(int slot) const;
  // A loaded slot's volume (0 to 256) and balance (-128 to 128); -1 and 0 for an empty slot.
  int GetSlotVolume(int slot) const;
  int GetSlotBalance(int slot) const;
  // A song is loaded.
  bool HasSong() const { return m_pMusic != nullptr; }
  // The song's balance (-128 to 128), as last set.
  int GetSongBalance() const { return m_nMusicBalance; }

  // Conversions to the 0 to 256 volume scale: the engine scale (0 to 10,000), percent.
  static int VolumeFromEngineScale(int volume);
  static int VolumeFromPercent(int percent);

  // Lets the engine make this player (CSound::CreatePlatformSound) and the game's sound driver
  // (CSound::CreateGameSound).
  static void RegisterPlayerFactories();

private:
  struct SSlot
  {
    Mix_Chunk* m_pChunk = nullptr; // the decoded sound; null when empty
    CString m_File;                // the file it was decoded from
    int m_nVolume = FULL_VOLUME;   // 0 to 256
    int m_nBalance = 0;            // -128 to 128
    bool m_bStarted = false;       // its channel holds it, playing or stopped
  };

  bool IsValid(int slot) const;
  // The sound of the slot has played to its end.
  bool HasEnded(int slot) const;
  // Starts the slot's channel from the beginning, looping when the slot loops.
  void Start(int slot);
  void SetSlotVolume(int slot, int volume);
  void SetSlotBalance(int slot, int balance);
  void FreeSong();
  bool HasSongEnded() const;
  void ApplyMusicVolume() const;

  SSlot m_Slots[SLOT_COUNT];
  bool m_bPlaying[SLOT_COUNT];  // started and not seen ending or stopped
  bool m_bFading[SLOT_COUNT];
  bool m_bLooping[SLOT_COUNT];  // restarts when it ends
  CList<int> m_Fading;          // slots being faded out
  CList<int> m_Looping;         // slots that loop
  float m_fLastTime;            // the time of the previous Update, in seconds

  Mix_Music* m_pMusic;          // the song; null when none
  bool m_bMusicPlaying;         // started and not seen ending or stopped
  bool m_bMusicPaused;
  bool m_bMusicStarted;         // the stream has been started since the song was loaded
  float m_fMusicVolume;         // 0 to 1
  int m_nMusicBalance;          // -128 to 128

  bool m_bAudioInitialised;     // the audio subsystem is ours to quit
  bool m_bAudioOpen;            // the mixer is ours to close

  static int _nInstances;
};

// The game's sound driver: reads the game's sound definitions.
class CQRVDirectSound : public CSimpleSound
{
public:
  bool InitFromFile(CReader* reader) override;
};
