#pragma once
// CSound is the sound-effect player: short sounds played by id, one installed player for the
// whole program. Ids are handed out in the order the sound definition file
// ("interface\sound.sfx", soundeffects.h) is read, and code finds a sound's id by its name
// through GetIdFromName; the name table ignores case. CNullSound stands in until the
// application installs a real player and whenever sound is switched off.
//
// The real players live in the desktop shell (platform/shell/simplesound.h), which links the
// audio library; this layer never does. The shell registers two makers here
// (SetPlayerFactories): the platform player, which the platform system's CreateSound hands
// out, and the game's sound driver, which start-up installs (InstallPlayers). A program that
// registers none gets null players.
//
// Volumes are on the engine scale, 0 to 10,000 (hundredths of a percent, 10,000 full), except
// where a percent or a fraction is named.

#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"

class CReader;

class CSound
{
public:
  // 0 plays a sound once; any other value loops it.
  enum EPlayType : int
  {
    PLAY_ONCE = 0,
    PLAY_LOOP = 1
  };
  // "single" in the definitions: at most one voice at a time; the platform player ignores it.
  enum EVoices : int
  {
    VOICES_SINGLE = 0,
    VOICES_MULTIPLE = 1
  };

  CSound();
  virtual ~CSound();

  // Reads sound definitions until the end of the input, giving each the next id; true at the
  // end.
  virtual bool InitFromFile(CReader* reader);
  // Loads the file into the id's slot; false when that fails.
  virtual bool AddSound(int id, CString file, EVoices voices) = 0;
  virtual void RemoveSound(int id) = 0;
  // Plays at the default volume.
  virtual void Play(int id, EPlayType type);
  virtual void Play(int id);
  // Plays one of the ids, chosen with the standard library's rand(), never the synchronised
  // generator: sounds are not part of the simulation.
  virtual void Play(int a, int b);
  virtual void Play(int a, int b, int c);
  virtual void Play(int a, int b, int c, int d);
  virtual void Play(int a, int b, int c, int d, int e);
  // The one that really plays; the fourth value is passed as 128 and ignored by the players.
  virtual void Play(int id, EPlayType type, int volume, int pan) = 0;
  virtual void Stop(int id) = 0;
  virtual void Fadeout(int id) = 0;
  virtual void Pause(int id) = 0;
  virtual void Resume(int id) = 0;
  virtual void Pitch(int id, int pitch) = 0;
  // Pan 0 to 255, 128 the centre.
  virtual void Pan(int id, int pan) = 0;
  virtual void Volume(int id, int volume) = 0;
  // Stores the default volume.
  virtual void Volume(int volume);
  // The overall effect volume, 0 to 1.
  virtual void Volume(float fraction) = 0;
  // Scales one sound's volume by percent / 100.
  virtual void ModifyVolume(int percent, int id) = 0;
  virtual bool IsPlaying(int id) = 0;
  virtual bool IsFading(int id) = 0;
  virtual void UseSound(bool use);
  // Per-frame work of the player, given the system time in seconds.
  virtual void Update(float time) = 0;

  int GetDefaultVolume() const { return m_nDefaultVolume; }
  bool IsUsingSound() const { return m_bUseSound; }

  // The installed player; installs a new null sound first when none is installed.
  static CSound* AccessInstance();
  // Installs the player (owned from now on), deleting a different one installed before; null
  // deletes the current one.
  static void SetInstance(CSound* sound);
  // The id of the named sound (any case), or -1 when the name is unknown; logMissing logs the
  // unknown name.
  static int GetIdFromName(CString const& name, bool logMissing);
  // Enters name -> id; a name already known keeps its id and is logged as a duplicate.
  static void AddNameIdRelation(CString const& name, int id);
  // Forgets every name (a new definition file starts a new table).
  static void ClearNames();

  // Makers of the shell's players; either may be null.
  using TSoundFactory = CSound* (*)();
  static void SetPlayerFactories(TSoundFactory platformSound, TSoundFactory gameSound);
  // A new platform player (the platform system's CreateSound); a null sound when no shell
  // registered one.
  static CSound* CreatePlatformSound();
  // A new game sound driver; null when no shell registered one. May throw CSoundException.
  static CSound* CreateGameSound();
  // Installs the players start-up uses: with sound off the null music and the null sound;
  // otherwise the game's sound driver (the null sound, logged, when it cannot be made) and the
  // music player that forwards to it.
  static void InstallPlayers(bool soundOff);
  // Makes the null system hand out null sounds (see CNullSystem::SetNullFactories).
  static void RegisterNullFactory();

  static CSound* _pInstance;           // the installed player; owned; null at start
  static CTernary<int> _SoundNames;    // name -> id + 1; 0 means the name is unknown

protected:
  int m_nDefaultVolume;  // what Play(int) and Play(int, EPlayType) pass; 10,000 at start
  bool m_bUseSound;      // set by UseSound; the players do not consult it

private:
  static TSoundFactory _pPlatformFactory;
  static TSoundFactory _pGameFactory;
};

// The player that plays nothing. Definitions read into it still receive names and ids.
class CNullSound : public CSound
{
public:
  using CSound::Play;
  bool AddSound(int, CString, EVoices) override { return false; }
  void RemoveSound(int) override {}
  void Play(int) override {}
  void Play(int, int) override {}
  void Play(int, int, int) override {}
  void Play(int, int, int, int) override {}
  void Play(int, int, int, int, int) override {}
  void Play(int, EPlayType, int, int) override {}
  void Stop(int) override {}
  void Fadeout(int) override {}
  void Pause(int) override {}
  void Resume(int) override {}
  void Pitch(int, int) override {}
  void Pan(int, int) override {}
  void Volume(int, int) override {}
  void Volume(int) override {}
  void Volume(float) override {}
  void ModifyVolume(int, int) override {}
  bool IsPlaying(int) override { return false; }
  bool IsFading(int) override { return false; }
  void Update(float) override {}
};
