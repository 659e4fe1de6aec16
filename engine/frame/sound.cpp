/*
 * Manages the program's one sound player and the behaviour players share. The short Play forms end
 * in the four-argument Play that a concrete player implements, and registered makers supply the
 * real players. The makers must be registered before InstallPlayers runs, or the null sound is
 * installed instead. The name table is static and outlives a change of player, while the default
 * volume and the on/off flag belong to the player object and start afresh with a new one.
 */
#include "engine/frame/sound.h"

#include <cstdlib>

#include "engine/foundation/exception.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"
#include "engine/frame/music.h"
#include "engine/frame/soundeffects.h"

namespace
{
// The centre balance the id-only Play variants pass on.
constexpr int CENTRE_PAN = 128;

CSound* MakeNullSound() { return new CNullSound; }

// The null system hands out null sounds in every program that links the sound player.
struct SNullSoundRegistration
{
  SNullSoundRegistration() { CSound::RegisterNullFactory(); }
} gNullSoundRegistration;
}  // namespace

CSound* CSound::_pInstance = nullptr;
CTernary<int> CSound::_SoundNames;
CSound::TSoundFactory CSound::_pPlatformFactory = nullptr;
CSound::TSoundFactory CSound::_pGameFactory = nullptr;

namespace
{
// At program end the installed player is deleted.
struct SSoundCleanup
{
  // Objects in one file are destroyed in reverse order of construction, so the name table still
  // exists while the player is deleted.
  ~SSoundCleanup() { CSound::SetInstance(nullptr); }
} gSoundCleanup;
}  // namespace

CSound::CSound() : m_nDefaultVolume(10000), m_bUseSound(true) {}

CSound::~CSound() = default;

bool CSound::InitFromFile(CReader* reader)
{
  return ReadSoundDefinitions(reader, CSoundConfigurator::Create);
}

void CSound::Play(int id, EPlayType type)
{
  Play(id, type, m_nDefaultVolume, CENTRE_PAN);
}

void CSound::Play(int id)
{
  Play(id, PLAY_ONCE, m_nDefaultVolume, CENTRE_PAN);
}

// The type of the second argument picks the overload: Play(5, PLAY_LOOP) loops sound 5, while
// Play(5, 1) plays sound 5 or sound 1 once.
void CSound::Play(int a, int b)
{
  int const ids[] = {a, b};
  Play(ids[std::rand() % 2]);
}

void CSound::Play(int a, int b, int c)
{
  int const ids[] = {a, b, c};
  // The remainder is 0, 1 or 2, an index into the array. Repeating an id gives it more weight:
  // Play(7, 7, 9) picks 7 about two times in three.
  Play(ids[std::rand() % 3]);
}

void CSound::Play(int a, int b, int c, int d)
{
  int const ids[] = {a, b, c, d};
  Play(ids[std::rand() % 4]);
}

void CSound::Play(int a, int b, int c, int d, int e)
{
  int const ids[] = {a, b, c, d, e};
  Play(ids[std::rand() % 5]);
}

void CSound::Volume(int volume)
{
  m_nDefaultVolume = volume;
}

void CSound::UseSound(bool use)
{
  m_bUseSound = use;
}

CSound* CSound::AccessInstance()
{
  if (_pInstance == nullptr)
    _pInstance = new CNullSound;
  return _pInstance;
}

void CSound::SetInstance(CSound* sound)
{
  CSound* old = _pInstance;
  // The new player is in place before the old one is deleted, so code run by the old destructor
  // does not find the dying player installed. Installing the same player again deletes nothing.
  _pInstance = sound;
  if (old != sound)
    delete old;
}

int CSound::GetIdFromName(CString const& name, bool logMissing)
{
  int const entry = _SoundNames.Get(name);
  if (entry == 0)
  {
    if (logMissing)
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Sound " << name << " not found." << std::endl;
    return -1;
  }
  // Undoes the shift made on entry: the first sound has id 0, is stored as 1 and comes back as 0,
  // which keeps it apart from an unknown name.
  return entry - 1;
}

void CSound::AddNameIdRelation(CString const& name, int id)
{
  if (_SoundNames.Get(name) != 0)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Duplicate sound: " << name << std::endl;
    return;
  }
  _SoundNames.Add(name, id + 1);
}

void CSound::ClearNames()
{
  _SoundNames.Erase();
}

void CSound::SetPlayerFactories(TSoundFactory platformSound, TSoundFactory gameSound)
{
  _pPlatformFactory = platformSound;
  _pGameFactory = gameSound;
}

CSound* CSound::CreatePlatformSound()
{
  CSound* sound = _pPlatformFactory ? _pPlatformFactory() : nullptr;
  // Covers both a missing maker and a maker that returns null, so the caller gets a player either
  // way.
  return sound ? sound : new CNullSound;
}

CSound* CSound::CreateGameSound()
{
  return _pGameFactory ? _pGameFactory() : nullptr;
}

void CSound::InstallPlayers(bool soundOff)
{
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Sound..." << std::endl;
  if (soundOff)
  {
    Log(__FILE__, __LINE__, LogCategory::SETUP)
        << "Sound disabled (mastervolume is set to a negative value in settings.txt)." << std::endl;
    // Both players are replaced and the method returns before the game's maker is called.
    CMusic::SetInstance(new CNullMusic);
    SetInstance(new CNullSound);
    return;
  }
  CSound* sound = nullptr;
  try
  {
    // A maker that throws CSoundException and one that returns null end in the same fallback
    // below; other exception types pass through to the caller.
    sound = CreateGameSound();
  }
  catch (CSoundException const&)
  {
    sound = nullptr;
  }
  if (sound == nullptr)
  {
    sound = new CNullSound;
    Log(__FILE__, __LINE__, LogCategory::SETUP) << "Failed to initialize sound. Sound card not installed." << std::endl;
  }
  SetInstance(sound);
  // Installed even when the null sound had to step in; the null music is for sound switched off.
  CMusic::SetInstance(new CSimpleMusic);
}

void CSound::RegisterNullFactory()
{
  CNullSystem::SNullFactories factories;
  factories.pSound = MakeNullSound;
  CNullSystem::SetNullFactories(factories);
}
