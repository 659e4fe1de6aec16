#pragma once
// CMusic plays one song at a time, one installed player for the whole program; the idlers
// choose the songs and start them. It keeps a play list (Cfilelist) from which LoadFirst and
// SwitchSong pick the next song; neither starts playback.
//
// The platform's sound player owns the one music channel: CSimpleMusic holds nothing and
// forwards every operation to the music operations of the installed sound, which it reaches
// through TMusicChannel (the desktop shell's player implements it). When the installed sound
// has no music channel (sound off, or its creation failed) every CSimpleMusic operation does
// nothing and reports false, with volume and balance 0. CNullMusic is the null object.

#include "engine/foundation/filelist.h"
#include "engine/foundation/string.h"

// The music operations of a sound player. Volumes are fractions 0 to 1 in, 0 to 256 out;
// balance is 0 to 255 with 128 the centre.
class TMusicChannel
{
public:
  virtual ~TMusicChannel() = default;
  // Frees the song loaded before, then loads the file; false when it is missing or unreadable.
  virtual bool Music_LoadSong(CString file) = 0;
  // From the beginning at the music volume; false without a song.
  virtual bool Music_Play() = 0;
  virtual bool Music_Stop() = 0;
  // Toggles between paused and playing; false without a song.
  virtual bool Music_Pause() = 0;
  virtual bool Music_SetVolume(float fraction) = 0;
  virtual bool Music_SetVolume(long volume) = 0;
  virtual int Music_GetVolume() = 0;
  virtual bool Music_SetBalance(long balance) = 0;
  virtual int Music_GetBalance() = 0;
  // Playing and not paused.
  virtual bool Music_IsRunning() = 0;
  // No song, stopped, never started or played to its end; false while paused or playing.
  virtual bool Music_HasFinishedPlaying() = 0;
};

class CMusic
{
public:
  CMusic() = default;
  virtual ~CMusic();

  // Copies the list into the play list.
  virtual void SetPlayList(Cfilelist list);
  virtual bool LoadSong(CString file) = 0;
  virtual bool Play() = 0;
  virtual bool Stop() = 0;
  virtual bool Pause() = 0;
  virtual bool SetVolume(float fraction) = 0;
  virtual bool SetVolume(long volume) = 0;
  virtual int GetVolume() = 0;
  virtual bool SetBalance(long balance) = 0;
  virtual int GetBalance() = 0;
  virtual bool HasFinishedPlaying() = 0;
  // Loads the play list's next song (after the last, the first).
  virtual void SwitchSong() = 0;
  // Loads the play list's first song.
  virtual void LoadFirst() = 0;
  virtual bool IsRunning() = 0;

  // The installed player; installs a new null music first when none is installed.
  static CMusic* AccessInstance();
  // Installs the player (owned from now on), deleting a different one installed before; null
  // deletes the current one.
  static void SetInstance(CMusic* music);
  // Makes the null system hand out null music (see CNullSystem::SetNullFactories).
  static void RegisterNullFactory();

  static CMusic* _pInstance;   // the installed player; owned; null at start
  static Cfilelist _SongNames; // the play list
};

class CNullMusic : public CMusic
{
public:
  bool LoadSong(CString) override { return false; }
  bool Play() override { return false; }
  bool Stop() override { return false; }
  bool Pause() override { return false; }
  bool SetVolume(float) override { return false; }
  bool SetVolume(long) override { return false; }
  int GetVolume() override { return -10000; }
  bool SetBalance(long) override { return false; }
  int GetBalance() override { return 0; }
  bool HasFinishedPlaying() override { return false; }
  void SwitchSong() override {}
  void LoadFirst() override {}
  bool IsRunning() override { return false; }
  virtual bool LoadPlayList(Cfilelist) { return false; }
};

// The music of the platform's sound player (see the top of this file).
class CSimpleMusic : public CMusic
{
public:
  bool LoadSong(CString file) override;
  bool Play() override;
  bool Stop() override;
  bool Pause() override;
  bool SetVolume(float fraction) override;
  bool SetVolume(long volume) override;
  int GetVolume() override;
  bool SetBalance(long balance) override;
  int GetBalance() override;
  bool HasFinishedPlaying() override;
  void SwitchSong() override;
  void LoadFirst() override;
  bool IsRunning() override;

private:
  // The installed sound's music channel, or null when it has none.
  static TMusicChannel* AccessChannel();
};
