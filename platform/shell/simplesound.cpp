#include "platform/shell/simplesound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/frame/soundeffects.h"
#include "platform/win32/path.h"

namespace
{
// The longest file name the player takes; longer names are cut.
constexpr size_t MAX_NAME = 1023;
// Engine-scale and percent full volumes.
constexpr int ENGINE_FULL = 10000;
constexpr int PERCENT_FULL = 100;
// Fade speed: volume units per second (128 units every three seconds).
constexpr float FADE_UNITS_PER_SECOND = 128.0f / 3.0f;

// The file name as the player opens it: at most MAX_NAME characters, "/" separators.
CString PlayerName(CString const& file)
{
  std::string name = file.GetStdString().substr(0, MAX_NAME);
  std::replace(name.begin(), name.end(), '\\', '/');
  return CString(name.c_str(), static_cast<int>(name.size()));
}

bool IsPlainAscii(CString const& name)
{
  for (unsigned char c : name.GetStdString())
    if (c >= 128)
      return false;
  return true;
}

// The file as a stream SDL reads and closes; null when it cannot be opened.
SDL_RWops* OpenStream(CString const& name)
{
  FILE* file = Windows::fopen_fixed(name.GetCharPtr(), "rb");
  return file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
}

// The mixer's volume (0 to 128) for a volume of the 0 to 256 scale.
int MixerVolume(int volume)
{
  return std::clamp(volume, 0, CSimpleSound::FULL_VOLUME) * MIX_MAX_VOLUME / CSimpleSound::FULL_VOLUME;
}

// A copy of a decoded sound that owns its own samples, so that each slot frees its own.
Mix_Chunk* CopyChunk(Mix_Chunk const& chunk)
{
  auto* samples = static_cast<Uint8*>(SDL_malloc(chunk.alen));
  if (samples == nullptr)
    return nullptr;
  std::copy(chunk.abuf, chunk.abuf + chunk.alen, samples);
  Mix_Chunk* copy = Mix_QuickLoad_RAW(samples, chunk.alen);
  if (copy == nullptr)
  {
    SDL_free(samples);
    return nullptr;
  }
  copy->allocated = 1;
  copy->volume = chunk.volume;
  return copy;
}

CSound* MakeSimpleSound() { return new CSimpleSound; }
CSound* MakeQRVDirectSound() { return new CQRVDirectSound; }
}  // namespace

int CSimpleSound::_nInstances = 0;

CSimpleSound::CSimpleSound()
    : m_bPlaying{},
      m_bFading{},
      m_bLooping{},
      m_fLastTime(0.0f),
      m_pMusic(nullptr),
      m_bMusicPlaying(false),
      m_bMusicPaused(false),
      m_bMusicStarted(false),
      m_fMusicVolume(1.0f),
      m_nMusicBalance(0),
      m_bAudioInitialised(false),
      m_bAudioOpen(false)
{
  ++_nInstances;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Cannot start the audio system: " << SDL_GetError() << std::endl;
    return;
  }
  m_bAudioInitialised = true;
  // Songs may be Ogg Vorbis or MP3; WAV needs no decoder. A missing decoder only fails the
  // files that need it.
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Cannot open the audio device: " << Mix_GetError() << std::endl;
    return;
  }
  m_bAudioOpen = true;
  Mix_AllocateChannels(SLOT_COUNT);
}

CSimpleSound::~CSimpleSound()
{
  for (int slot = 0; slot < SLOT_COUNT; ++slot)
  {
    if (m_Slots[slot].m_pChunk == nullptr)
      continue;
    Mix_HaltChannel(slot);
    Mix_SetPanning(slot, 255, 255);
    Mix_FreeChunk(m_Slots[slot].m_pChunk);
    m_Slots[slot] = SSlot();
    m_bPlaying[slot] = m_bFading[slot] = m_bLooping[slot] = false;
  }
  m_Fading.RemoveAll();
  m_Looping.RemoveAll();
  FreeSong();
  if (m_bAudioOpen)
    Mix_CloseAudio();
  if (--_nInstances == 0 && m_bAudioInitialised)
    Mix_Quit();
  if (m_bAudioInitialised)
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool CSimpleSound::IsValid(int slot) const
{
  return static_cast<unsigned>(slot) < static_cast<unsigned>(SLOT_COUNT) && m_Slots[slot].m_pChunk != nullptr;
}

bool CSimpleSound::IsLoaded(int slot) const
{
  return IsValid(slot);
}

int CSimpleSound::GetSlotVolume(int slot) const
{
  return IsValid(slot) ? m_Slots[slot].m_nVolume : -1;
}

int CSimpleSound::GetSlotBalance(int slot) const
{
  return IsValid(slot) ? m_Slots[slot].m_nBalance : 0;
}

int CSimpleSound::VolumeFromEngineScale(int volume)
{
  // Below full scale the multiplier is 128, not 256: the engine's volumes rely on it.
  if (volume >= ENGINE_FULL)
    return FULL_VOLUME;
  return static_cast<int>(static_cast<int64_t>(volume) * 128 / ENGINE_FULL);
}

int CSimpleSound::VolumeFromPercent(int percent)
{
  if (percent >= PERCENT_FULL)
    return FULL_VOLUME;
  return static_cast<int>(static_cast<int64_t>(percent) * 12800 / 10000);
}

bool CSimpleSound::HasEnded(int slot) const
{
  return !m_Slots[slot].m_bStarted || Mix_Playing(slot) == 0;
}

void CSimpleSound::Start(int slot)
{
  SSlot& entry = m_Slots[slot];
  // A looping slot loops in the mixer, so it restarts without a gap; the restart in Update
  // and IsPlaying remains for a start the mixer refused.
  int const channel = Mix_PlayChannel(slot, entry.m_pChunk, m_bLooping[slot] ? -1 : 0);
  Mix_Resume(slot);
  entry.m_bStarted = channel >= 0;
}

void CSimpleSound::SetSlotVolume(int slot, int volume)
{
  SSlot& entry = m_Slots[slot];
  entry.m_nVolume = std::clamp(volume, 0, FULL_VOLUME);
  Mix_Volume(slot, MixerVolume(entry.m_nVolume));
}

void CSimpleSound::SetSlotBalance(int slot, int balance)
{
  SSlot& entry = m_Slots[slot];
  entry.m_nBalance = std::clamp(balance, -128, 128);
  int const left = entry.m_nBalance > 0 ? 255 - entry.m_nBalance * 255 / 128 : 255;
  int const right = entry.m_nBalance < 0 ? 255 + entry.m_nBalance * 255 / 128 : 255;
  Mix_SetPanning(slot, static_cast<Uint8>(left), static_cast<Uint8>(right));
}

bool CSimpleSound::AddSound(int slot, CString file, EVoices)
{
  CString const name = PlayerName(file);
  if (static_cast<unsigned>(slot) >= static_cast<unsigned>(SLOT_COUNT))
    return false;
  SDL_RWops* stream = OpenStream(name);
  if (stream == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Sound file not found: \"" << name << "\"." << std::endl;
    return false;
  }
  if (!IsPlainAscii(name))
  {
    SDL_RWclose(stream);
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Sound file name is not plain ASCII: \"" << name << "\"."
                                               << std::endl;
    return false;
  }
  SSlot& entry = m_Slots[slot];
  if (entry.m_pChunk != nullptr)
  {
    // The sound loaded before is released (the mixer halts its channel first).
    Mix_FreeChunk(entry.m_pChunk);
    entry = SSlot();
  }
  // Many sounds share a file: one decoded in another slot is copied, not decoded again.
  Mix_Chunk const* decoded = nullptr;
  for (SSlot const& other : m_Slots)
    if (other.m_pChunk != nullptr && other.m_File == name)
      decoded = other.m_pChunk;
  if (decoded != nullptr && (entry.m_pChunk = CopyChunk(*decoded)) != nullptr)
    SDL_RWclose(stream);
  else
    entry.m_pChunk = m_bAudioOpen ? Mix_LoadWAV_RW(stream, 1) : (SDL_RWclose(stream), nullptr);
  entry.m_File = entry.m_pChunk != nullptr ? name : CString();
  if (entry.m_pChunk == nullptr)
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Cannot load sound \"" << name << "\": "
                                               << (m_bAudioOpen ? Mix_GetError() : "no audio device") << std::endl;
  else
  {
    Mix_HaltChannel(slot);
    SetSlotVolume(slot, FULL_VOLUME);
    SetSlotBalance(slot, 0);
  }
  m_bPlaying[slot] = false;
  m_bFading[slot] = false;
  return true;
}

void CSimpleSound::Play(int slot, EPlayType type, int volume, int)
{
  if (!IsValid(slot))
    return;
  m_Looping.Remove(slot);
  Volume(slot, volume);
  // A slot plays once unless this play asks for a loop: a slot looped earlier and now played
  // once must not start again by itself.
  m_bLooping[slot] = type != PLAY_ONCE;
  Start(slot);
  m_bPlaying[slot] = true;
  if (m_bLooping[slot])
    m_Looping.Append(slot);
}

void CSimpleSound::Stop(int slot)
{
  if (!IsValid(slot))
    return;
  // The sound keeps its place, so Resume continues it.
  Mix_Pause(slot);
  m_bPlaying[slot] = false;
  m_bFading[slot] = false;
  m_Fading.Remove(slot);
  m_Looping.Remove(slot);
}

void CSimpleSound::Fadeout(int slot)
{
  if (!IsValid(slot))
    return;
  // Once on the list: fading twice as fast for asking twice would be no fade at all.
  if (!m_Fading.Contains(slot))
    m_Fading.Append(slot);
  m_bFading[slot] = true;
}

void CSimpleSound::Pause(int slot)
{
  Stop(slot);
}

void CSimpleSound::Resume(int slot)
{
  if (!IsValid(slot))
    return;
  m_Fading.Remove(slot);
  m_Looping.Remove(slot);
  if (m_Slots[slot].m_bStarted)
    Mix_Resume(slot);
  else
    Start(slot);
  m_bPlaying[slot] = true;
  m_bFading[slot] = false;
  if (m_bLooping[slot])
    m_Looping.Append(slot);
}

void CSimpleSound::Pan(int slot, int pan)
{
  if (!IsValid(slot))
    return;
  SetSlotBalance(slot, pan - 128);
}

void CSimpleSound::Volume(int slot, int volume)
{
  if (!IsValid(slot))
    return;
  SetSlotVolume(slot, VolumeFromEngineScale(volume));
}

void CSimpleSound::Volume(int percent)
{
  m_nDefaultVolume = percent * 100;
  for (int slot = 0; slot < SLOT_COUNT; ++slot)
    if (IsValid(slot))
      SetSlotVolume(slot, VolumeFromPercent(percent));
}

void CSimpleSound::Volume(float fraction)
{
  // A master volume a hair below 0 leaves sound on; its root must not be taken.
  float const clamped = std::max(fraction, 0.0f);
  Volume(static_cast<int>(std::sqrt(std::sqrt(clamped)) * 100.0f));
}

void CSimpleSound::ModifyVolume(int percent, int slot)
{
  if (!IsValid(slot))
    return;
  int64_t const volume = static_cast<int64_t>(m_Slots[slot].m_nVolume) * percent / 100;
  SetSlotVolume(slot, static_cast<int>(std::min<int64_t>(volume, FULL_VOLUME)));
}

bool CSimpleSound::IsPlaying(int slot)
{
  if (!IsValid(slot) || !m_bPlaying[slot])
    return false;
  if (HasEnded(slot))
  {
    if (m_bLooping[slot])
      Start(slot);
    else
      m_bPlaying[slot] = false;
  }
  return m_bPlaying[slot];
}

bool CSimpleSound::IsFading(int slot)
{
  return IsValid(slot) && m_bPlaying[slot] && m_bFading[slot];
}

void CSimpleSound::Update(float now)
{
  int const step = static_cast<int>((now - m_fLastTime) * FADE_UNITS_PER_SECOND);
  // Only the time of whole volume units is used up; the rest counts towards the next frame.
  // Otherwise a frame rate above 43 per second would step by 0 every frame and a fade would
  // never end. A clock that went back starts again from its new time.
  if (now < m_fLastTime)
    m_fLastTime = now;
  else if (step > 0)
    m_fLastTime += static_cast<float>(step) / FADE_UNITS_PER_SECOND;
  if (m_Fading.IsEmpty() && m_Looping.IsEmpty())
    return;

  m_Fading.Lock();
  for (auto it = m_Fading.GetHead(); it; ++it)
  {
    if (it.IsRemoved())
      continue;
    int const slot = *it;
    if (!IsValid(slot))
      continue;
    int const volume = m_Slots[slot].m_nVolume - step;
    if (volume <= 0)
      Stop(slot);
    else
      SetSlotVolume(slot, volume);
  }
  m_Fading.Unlock();

  m_Looping.Lock();
  for (auto it = m_Looping.GetHead(); it; ++it)
  {
    if (it.IsRemoved())
      continue;
    int const slot = *it;
    if (IsValid(slot) && HasEnded(slot))
    {
      Start(slot);
      m_bPlaying[slot] = true;
    }
  }
  m_Looping.Unlock();
}

void CSimpleSound::FreeSong()
{
  if (m_pMusic != nullptr)
  {
    Mix_HaltMusic();
    Mix_FreeMusic(m_pMusic);
    m_pMusic = nullptr;
  }
  m_bMusicPlaying = false;
  m_bMusicPaused = false;
  m_bMusicStarted = false;
}

bool CSimpleSound::HasSongEnded() const
{
  return !m_bMusicStarted || Mix_PlayingMusic() == 0;
}

void CSimpleSound::ApplyMusicVolume() const
{
  Mix_VolumeMusic(MixerVolume(static_cast<int>(m_fMusicVolume * FULL_VOLUME)));
}

bool CSimpleSound::Music_LoadSong(CString file)
{
  FreeSong();
  CString const name = PlayerName(file);
  SDL_RWops* stream = OpenStream(name);
  if (stream == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Song file not found: \"" << name << "\"." << std::endl;
    return false;
  }
  if (!IsPlainAscii(name))
  {
    SDL_RWclose(stream);
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Song file name is not plain ASCII: \"" << name << "\"."
                                               << std::endl;
    return false;
  }
  // The song streams from the file, which the mixer closes with it.
  m_pMusic = m_bAudioOpen ? Mix_LoadMUS_RW(stream, 1) : (SDL_RWclose(stream), nullptr);
  if (m_pMusic == nullptr)
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Cannot load song \"" << name << "\": "
                                               << (m_bAudioOpen ? Mix_GetError() : "no audio device") << std::endl;
  return true;
}

bool CSimpleSound::Music_Play()
{
  if (m_pMusic == nullptr)
    return false;
  ApplyMusicVolume();
  m_bMusicStarted = Mix_PlayMusic(m_pMusic, 0) == 0;
  Mix_ResumeMusic();
  m_bMusicPlaying = true;
  m_bMusicPaused = false;
  return true;
}

bool CSimpleSound::Music_Stop()
{
  if (m_pMusic == nullptr)
    return false;
  Mix_PauseMusic();
  m_bMusicPlaying = false;
  m_bMusicPaused = false;
  return true;
}

bool CSimpleSound::Music_Pause()
{
  if (m_pMusic == nullptr)
    return false;
  m_bMusicPaused = !m_bMusicPaused;
  if (m_bMusicPaused)
    Mix_PauseMusic();
  else if (m_bMusicStarted)
    Mix_ResumeMusic();
  else
  {
    // Never started: it stands at its beginning.
    ApplyMusicVolume();
    m_bMusicStarted = Mix_PlayMusic(m_pMusic, 0) == 0;
    Mix_ResumeMusic();
  }
  m_bMusicPlaying = !m_bMusicPaused;
  return true;
}

bool CSimpleSound::Music_SetVolume(float fraction)
{
  m_fMusicVolume = std::clamp(fraction, 0.0f, 1.0f);
  if (m_pMusic == nullptr)
    return false;
  ApplyMusicVolume();
  return true;
}

bool CSimpleSound::Music_SetVolume(long)
{
  std::fputs("Unimplemented code: Music_SetVolume\n", stderr);
  return false;
}

int CSimpleSound::Music_GetVolume()
{
  return static_cast<int>(FULL_VOLUME * m_fMusicVolume);
}

bool CSimpleSound::Music_SetBalance(long balance)
{
  if (m_pMusic == nullptr)
    return false;
  // The mixer streams songs without a panning stage of their own, so the balance is kept
  // but not heard.
  m_nMusicBalance = std::clamp(static_cast<int>(balance) - 128, -128, 128);
  return true;
}

int CSimpleSound::Music_GetBalance()
{
  std::fputs("Unimplemented code: Music_GetBalance\n", stderr);
  return 0;
}

bool CSimpleSound::Music_IsRunning()
{
  return m_bMusicPlaying && !m_bMusicPaused;
}

bool CSimpleSound::Music_HasFinishedPlaying()
{
  if (m_pMusic == nullptr)
    return true;
  if (m_bMusicPaused)
    return false;
  if (!m_bMusicPlaying)
    return true;
  if (HasSongEnded())
    m_bMusicPlaying = false;
  return !m_bMusicPlaying;
}

void CSimpleSound::RegisterPlayerFactories()
{
  CSound::SetPlayerFactories(MakeSimpleSound, MakeQRVDirectSound);
}

bool CQRVDirectSound::InitFromFile(CReader* reader)
{
  return ReadSoundDefinitions(reader, CQRVSoundConfigurator::Create);
}
