/*
 * Holds the installed music player and the play list that the players share, and implements the
 * player that passes its work to the installed sound. Each forwarded call looks the channel up
 * afresh, so replacing the sound takes effect at the next call. Two static objects frame the
 * program's life: one registers the null factory at start, the other deletes the player at the
 * end.
 */
#include "engine/frame/music.h"

#include "engine/foundation/system.h"
#include "engine/frame/sound.h"

namespace
{
CMusic* MakeNullMusic() { return new CNullMusic; }

// The null system hands out null music in every program that links the music player.
struct SNullMusicRegistration
{
  SNullMusicRegistration() { CMusic::RegisterNullFactory(); }
} gNullMusicRegistration;
}  // namespace

CMusic* CMusic::_pInstance = nullptr;
Cfilelist CMusic::_SongNames;

namespace
{
// At program end the installed player is deleted.
struct SMusicCleanup
{
  // Defined after _SongNames in the same file, so it is destroyed before it: the play list still
  // exists while the player's destructor runs.
  ~SMusicCleanup() { CMusic::SetInstance(nullptr); }
} gMusicCleanup;
}  // namespace

CMusic::~CMusic() = default;

void CMusic::SetPlayList(Cfilelist list)
{
  _SongNames = list;
}

CMusic* CMusic::AccessInstance()
{
  if (_pInstance == nullptr)
    _pInstance = new CNullMusic;
  return _pInstance;
}

void CMusic::SetInstance(CMusic* music)
{
  // The new pointer is in place before the old player is deleted, so code run by that destructor
  // finds the new one. The comparison below keeps a player that is installed twice from being
  // deleted.
  CMusic* old = _pInstance;
  _pInstance = music;
  if (old != music)
    delete old;
}

void CMusic::RegisterNullFactory()
{
  CNullSystem::SNullFactories factories;
  factories.pMusic = MakeNullMusic;
  CNullSystem::SetNullFactories(factories);
}

TMusicChannel* CSimpleMusic::AccessChannel()
{
  // The object is asked at run time whether it also implements TMusicChannel; a sound that does
  // not gives null, which each caller tests.
  return dynamic_cast<TMusicChannel*>(CSound::AccessInstance());
}

bool CSimpleMusic::LoadSong(CString file)
{
  TMusicChannel* channel = AccessChannel();
  return channel ? channel->Music_LoadSong(file) : false;
}

bool CSimpleMusic::Play()
{
  TMusicChannel* channel = AccessChannel();
  return channel ? channel->Music_Play() : false;
}

bool CSimpleMusic::Stop()
{
  TMusicChannel* channel = AccessChannel();
  return channel ? channel->Music_Stop() : false;
}

bool CSimpleMusic::Pause()
{
  TMusicChannel* channel = AccessChannel();
  return channel ? channel->Music_Pause() : false;
}

bool CSimpleMusic::SetVolume(float fraction)
{
  TMusicChannel* channel = AccessChannel();
  return channel ? channel->Music_SetVolume(fraction) : false;
}

bool CSimpleMusic::SetVolume(long volume)
{
  TMusicChannel* channel = AccessChannel();
  return channel ? channel->Music_SetVolume(volume) : false;
}

int CSimpleMusic::GetVolume()
{
  TMusicChannel* channel = AccessChannel();
  return channel ? channel->Music_GetVolume() : 0;
}

bool CSimpleMusic::SetBalance(long balance)
{
  TMusicChannel* channel = AccessChannel();
  return channel ? channel->Music_SetBalance(balance) : false;
}

int CSimpleMusic::GetBalance()
{
  TMusicChannel* channel = AccessChannel();
  return channel ? channel->Music_GetBalance() : 0;
}

bool CSimpleMusic::HasFinishedPlaying()
{
  TMusicChannel* channel = AccessChannel();
  return channel ? channel->Music_HasFinishedPlaying() : false;
}

void CSimpleMusic::SwitchSong()
{
  // An empty list has no entry to ask for, so the song loaded before stays.
  if (_SongNames.IsEmpty())
    return;
  LoadSong(_SongNames.GetFileName(_SongNames.GetNextNumber()));
}

void CSimpleMusic::LoadFirst()
{
  if (_SongNames.IsEmpty())
    return;
  LoadSong(_SongNames.GetFileName(0));
}

bool CSimpleMusic::IsRunning()
{
  TMusicChannel* channel = AccessChannel();
  return channel ? channel->Music_IsRunning() : false;
}
