/*
 * Drives CSimpleSound through its effect slots, fades, song functions and the game's own sound
 * definitions, and ends by measuring the sound it produced. A global environment first builds a
 * temporary data folder, makes it the working directory and selects the audio driver, since every
 * test opens its files by relative name and the driver must be chosen before a player opens the
 * device. The fixture then gives each test a fresh capturing logger, in which the refusal tests
 * look for messages. Several tests wait in real time because sounds end by the mixer's clock,
 * while fades follow the time passed to Update.
 */
#include "tests/engine/foundation/capturelogger.h"
#include "platform/shell/simplesound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/music.h"
#include "engine/frame/soundeffects.h"
#include "platform/win32/path.h"

// The player runs on SDL's "disk" audio driver, which mixes in real time and writes the mixed
// output to a file: the tests need no sound card, and the file shows what was heard.
namespace
{
namespace fs = std::filesystem;

// 16-bit mono PCM at 22,050 Hz: a sine of the given length.
void WriteTone(std::string const& path, double seconds, double frequency = 440.0)
{
  int const rate = 22050;
  // The count is cut to a whole number: 0.03 seconds at 22,050 Hz gives 661 samples.
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  // An amplitude of 12000 stays well inside the 16-bit limit of 32767, so the tone does not clip.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(12000.0 * std::sin(2.0 * 3.14159265358979 * frequency * i / rate));
  // Both helpers write the bytes as they lie in memory, which gives the little-endian fields of a
  // WAV file only on a little-endian machine.
  auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<char const*>(&v), 4); };
  auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<char const*>(&v), 2); };
  std::ofstream out(path, std::ios::binary);
  uint32_t const size = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. Three seconds are 66150 samples or 132300 bytes, so 132336 is
  // written.
  u32(out, 36 + size);
  out.write("WAVEfmt ", 8);
  // The format chunk is 16 bytes long: PCM, one channel, the rate, bytes per second, bytes per
  // sample frame, bits per sample. The rate is doubled because a mono 16-bit frame takes 2 bytes.
  u32(out, 16);
  u16(out, 1);
  u16(out, 1);
  u32(out, rate);
  u32(out, rate * 2);
  u16(out, 2);
  u16(out, 16);
  out.write("data", 4);
  u32(out, size);
  out.write(reinterpret_cast<char const*>(samples.data()), size);
}

// A temporary data folder as the working directory, with the sample sounds and a few made
// for the tests; the disk driver writes into it.
class CSoundFolderEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    // mkdtemp fills in the X characters in place, so the pattern must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/simplesound_test_XXXXXX";
    char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    s_Folder = made;
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", s_Folder, fs::copy_options::recursive);
    Halvik::setDataFolderPath(s_Folder.c_str());
    ASSERT_EQ(chdir(s_Folder.c_str()), 0);
    fs::create_directories("test");
    WriteTone("test/short.wav", 0.03);
    WriteTone("test/long.wav", 3.0);
    WriteTone("test/shortsong.wav", 0.2);
    // The name on disk is UTF-8, two bytes for the accented letter; the refusal test asks for it
    // with a single byte instead.
    WriteTone("test/caf\xc3\xa9.wav", 0.1);
    std::ofstream("test/garbage.wav", std::ios::binary) << "this is no sound file at all";
    // Both variables must be set before the first player opens its device. The output file named
    // here serves the tests that never look at it.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (s_Folder + "/test/unused.raw").c_str(), 1);
  }
  void TearDown() override
  {
    // The process leaves the folder before it is deleted, and errors are dropped since a failed
    // clean-up says nothing about the player.
    std::error_code ignored;
    (void)chdir("/tmp");
    fs::remove_all(s_Folder, ignored);
  }
  static std::string s_Folder;
};
std::string CSoundFolderEnvironment::s_Folder;
::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new CSoundFolderEnvironment);

void Wait(int milliseconds)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

class SimpleSoundTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pLogger = new CCaptureLogger;
    CLogger::SetInstance(m_pLogger);
  }
  // The logger goes last, so that it is still in place while the sound and music players are being
  // let go.
  void TearDown() override
  {
    CSound::SetInstance(nullptr);
    CMusic::SetInstance(nullptr);
    CLogger::SetInstance(nullptr);
  }
  CCaptureLogger* m_pLogger = nullptr;
};

TEST_F(SimpleSoundTest, VolumeScales)
{
  CSimpleSound sound;
  ASSERT_TRUE(sound.IsAudioOpen());
  ASSERT_TRUE(sound.AddSound(0, "test\\long.wav", CSound::VOICES_MULTIPLE));
  ASSERT_TRUE(sound.AddSound(1, "test/short.wav", CSound::VOICES_SINGLE));
  EXPECT_EQ(sound.GetSlotVolume(0), 256);

  struct SPercent
  {
    int percent, volume;
  };
  // The expected values follow units * 128 / 10000, cut to a whole number, and jump to 256 from
  // 10000 up. So 99 percent is 9900 units and gives 126, while 50 percent gives 64. At 150 percent
  // the slot stops at 256, but the default volume keeps its 15000.
  for (SPercent c : {SPercent{100, 256}, SPercent{99, 126}, SPercent{50, 64}, SPercent{0, 0}, SPercent{150, 256}})
  {
    sound.Volume(c.percent);
    EXPECT_EQ(sound.GetSlotVolume(0), c.volume) << c.percent;
    EXPECT_EQ(sound.GetSlotVolume(1), c.volume) << c.percent;
    EXPECT_EQ(sound.GetDefaultVolume(), c.percent * 100);
  }

  // The float overload takes a fraction and is not linear: the fourth root of 0.0625 is 0.5, and
  // half of 10000 is the 5000 expected here.
  sound.Volume(0.0625f);
  EXPECT_EQ(sound.GetDefaultVolume(), 5000);
  EXPECT_EQ(sound.GetSlotVolume(0), 64);
  // A master volume a hair below 0 silences, it does not break the root.
  sound.Volume(-0.00005f);
  EXPECT_EQ(sound.GetDefaultVolume(), 0);

  sound.Volume(0, 10000);
  EXPECT_EQ(sound.GetSlotVolume(0), 256);
  // One unit below full already falls to the lower scale: 9999 * 128 / 10000 is cut to 127.
  sound.Volume(0, 9999);
  EXPECT_EQ(sound.GetSlotVolume(0), 127);

  sound.Volume(0, 10000);
  // The first argument is a percentage of the slot's current volume: half of 256 is 128, the first
  // doubling restores 256 and the second must not go past it.
  sound.ModifyVolume(50, 0);
  EXPECT_EQ(sound.GetSlotVolume(0), 128);
  sound.ModifyVolume(200, 0);
  sound.ModifyVolume(200, 0);
  EXPECT_EQ(sound.GetSlotVolume(0), 256);

  // A pan from 0 to 255 becomes a balance from -128 to 127 by taking away 128.
  sound.Pan(0, 0);
  EXPECT_EQ(sound.GetSlotBalance(0), -128);
  sound.Pan(0, 255);
  EXPECT_EQ(sound.GetSlotBalance(0), 127);
}

TEST_F(SimpleSoundTest, BadSlotsAndBadFilesAreRefusedAndLogged)
{
  CSimpleSound sound;
  // Slots run from 0 to 127, so these are the nearest numbers outside on either side.
  EXPECT_FALSE(sound.AddSound(128, "test/short.wav", CSound::VOICES_MULTIPLE));
  EXPECT_FALSE(sound.AddSound(-1, "test/short.wav", CSound::VOICES_MULTIPLE));

  EXPECT_FALSE(sound.AddSound(2, "test/missing.wav", CSound::VOICES_MULTIPLE));
  EXPECT_TRUE(m_pLogger->Contains("Sound file not found: \"test/missing.wav\""));
  // The file exists, but its name is not plain ASCII (code page 1252 e-acute).
  EXPECT_FALSE(sound.AddSound(3, "test\\caf\xe9.wav", CSound::VOICES_MULTIPLE));
  EXPECT_TRUE(m_pLogger->Contains("not plain ASCII"));
  // A file that is no sound uses up its slot but leaves it empty.
  EXPECT_TRUE(sound.AddSound(4, "test/garbage.wav", CSound::VOICES_MULTIPLE));
  EXPECT_FALSE(sound.IsLoaded(4));
  EXPECT_TRUE(m_pLogger->Contains("Cannot load sound \"test/garbage.wav\""));

  // Operations on slots outside 0 to 127 or on empty slots do nothing.
  for (int slot : {-1, 128, 4, 5})
  {
    sound.Play(slot);
    sound.Fadeout(slot);
    sound.Resume(slot);
    sound.Volume(slot, 10000);
    EXPECT_FALSE(sound.IsPlaying(slot));
    EXPECT_FALSE(sound.IsFading(slot));
    EXPECT_EQ(sound.GetSlotVolume(slot), -1);
  }
  // An update must also get through the slots left empty by the failed loads.
  sound.Update(1.0f);
}

TEST_F(SimpleSoundTest, FadeLowersByOneHundredTwentyEightUnitsEveryThreeSecondsThenStops)
{
  CSimpleSound sound;
  ASSERT_TRUE(sound.AddSound(0, "test/long.wav", CSound::VOICES_MULTIPLE));
  ASSERT_TRUE(sound.AddSound(1, "test/long.wav", CSound::VOICES_MULTIPLE));
  sound.Play(0);
  sound.Play(1);
  sound.Fadeout(0);
  // The repeated call must not restart the fade or double its speed; the amounts below hold for a
  // single fade.
  sound.Fadeout(0);
  EXPECT_TRUE(sound.IsFading(0));
  // Update takes a running time in seconds, not a step. This first call sets the starting point,
  // so the next one counts as one second: 128 / 3 is 42.67, of which 42 whole units are taken off.
  sound.Update(0.0f);
  sound.Update(1.0f);
  EXPECT_EQ(sound.GetSlotVolume(0), 256 - 42);
  EXPECT_EQ(sound.GetSlotVolume(1), 256);
  // 128 units every three seconds: at 5 s it stands at 256 - 213, at 6 s it reaches 0.
  for (int second = 2; second <= 5; ++second)
    sound.Update(static_cast<float>(second));
  EXPECT_EQ(sound.GetSlotVolume(0), 256 - 213);
  EXPECT_TRUE(sound.IsPlaying(0));
  sound.Update(6.0f);
  EXPECT_FALSE(sound.IsFading(0));
  EXPECT_FALSE(sound.IsPlaying(0));
  EXPECT_TRUE(sound.IsPlaying(1));

  // Frames shorter than one volume unit still add up to a fade.
  sound.Volume(1, 10000);
  sound.Fadeout(1);
  // Each frame is worth only about 0.36 units, so cutting every step to a whole number would never
  // lower the volume. Over 120 frames the sum is 42.67, and the bounds leave room for rounding.
  for (int frame = 1; frame <= 120; ++frame)
    sound.Update(6.0f + frame / 120.0f);
  EXPECT_GE(256 - sound.GetSlotVolume(1), 41);
  EXPECT_LE(256 - sound.GetSlotVolume(1), 43);
}

TEST_F(SimpleSoundTest, LoopsRestartAndSingleSoundsEnd)
{
  CSimpleSound sound;
  ASSERT_TRUE(sound.AddSound(0, "test/short.wav", CSound::VOICES_MULTIPLE));
  sound.Play(0, CSound::PLAY_LOOP);
  // The clip lasts 0.03 seconds, so 200 milliseconds cover it more than six times; only a loop can
  // still be playing.
  Wait(200);
  sound.Update(1.0f);
  EXPECT_TRUE(sound.IsPlaying(0));

  // Played once after looping, it ends like any other.
  sound.Play(0);
  Wait(200);
  EXPECT_FALSE(sound.IsPlaying(0));
  // An update after the end must not start the sound again, which would happen if the slot still
  // counted as looping.
  sound.Update(2.0f);
  Wait(100);
  EXPECT_FALSE(sound.IsPlaying(0));
}

TEST_F(SimpleSoundTest, StopKeepsThePlaceAndResumeContinues)
{
  CSimpleSound sound;
  ASSERT_TRUE(sound.AddSound(0, "test/long.wav", CSound::VOICES_MULTIPLE));
  sound.Play(0, CSound::PLAY_LOOP);
  sound.Stop(0);
  EXPECT_FALSE(sound.IsPlaying(0));
  // The pause gives a stopped loop time to start again by itself, which it must not do before
  // Resume.
  Wait(50);
  EXPECT_FALSE(sound.IsPlaying(0));
  sound.Resume(0);
  EXPECT_TRUE(sound.IsPlaying(0));
  sound.Pause(0);
  EXPECT_FALSE(sound.IsPlaying(0));
  // A slot never started resumes from its beginning.
  ASSERT_TRUE(sound.AddSound(1, "test/long.wav", CSound::VOICES_MULTIPLE));
  sound.Resume(1);
  EXPECT_TRUE(sound.IsPlaying(1));
}

TEST_F(SimpleSoundTest, SongStates)
{
  CSimpleSound sound;
  EXPECT_TRUE(sound.Music_HasFinishedPlaying());
  EXPECT_FALSE(sound.Music_Play());
  // Without a song the call answers false but still keeps the volume for later: 0.5 gives 128, and
  // 2.0 is held at 256.
  EXPECT_FALSE(sound.Music_SetVolume(0.5f));
  EXPECT_EQ(sound.Music_GetVolume(), 128);
  EXPECT_TRUE(sound.Music_SetVolume(2.0f) == false);
  EXPECT_EQ(sound.Music_GetVolume(), 256);

  ASSERT_TRUE(sound.Music_LoadSong("test\\long.wav"));
  EXPECT_TRUE(sound.Music_HasFinishedPlaying());  // never started
  EXPECT_FALSE(sound.Music_IsRunning());
  EXPECT_TRUE(sound.Music_Play());
  EXPECT_TRUE(sound.Music_IsRunning());
  EXPECT_FALSE(sound.Music_HasFinishedPlaying());
  // Music_Pause is a toggle: the first call pauses and the second continues. A paused song is
  // neither running nor finished, so callers need both questions to tell the states apart.
  EXPECT_TRUE(sound.Music_Pause());
  EXPECT_FALSE(sound.Music_IsRunning());
  EXPECT_FALSE(sound.Music_HasFinishedPlaying());
  EXPECT_TRUE(sound.Music_Pause());
  EXPECT_TRUE(sound.Music_IsRunning());
  EXPECT_TRUE(sound.Music_SetBalance(0L));
  EXPECT_EQ(sound.GetSongBalance(), -128);
  EXPECT_TRUE(sound.Music_Stop());
  EXPECT_TRUE(sound.Music_HasFinishedPlaying());

  ASSERT_TRUE(sound.Music_LoadSong("test/shortsong.wav"));
  EXPECT_TRUE(sound.Music_Play());
  // Three times the song's 0.2 seconds leaves room for the mixer's buffering before the end is
  // expected.
  Wait(600);
  EXPECT_TRUE(sound.Music_HasFinishedPlaying());
  EXPECT_FALSE(sound.Music_IsRunning());

  // A missing song frees the one before; the music operations then refuse.
  EXPECT_FALSE(sound.Music_LoadSong("test/missing.wav"));
  EXPECT_FALSE(sound.HasSong());
  EXPECT_FALSE(sound.Music_Play());
  EXPECT_FALSE(sound.Music_Pause());
  EXPECT_TRUE(m_pLogger->Contains("Song file not found"));
}

TEST_F(SimpleSoundTest, GameDriverReadsTheSampleDefinitionsWithTheMusicBesideIt)
{
  CSimpleSound::RegisterPlayerFactories();
  CSound::InstallPlayers(false);
  CQRVDirectSound* driver = dynamic_cast<CQRVDirectSound*>(CSound::AccessInstance());
  ASSERT_NE(driver, nullptr);
  // Names and the handle counter are static and outlive a single player, so both are reset before
  // the definitions are read.
  CSound::ClearNames();
  CSoundConfigurator::_nSoundHandle = 0;
  CReader reader(new CTextLexer(CString("interface\\sound.sfx")), "UNNAMED_SESSION");
  EXPECT_TRUE(driver->InitFromFile(&reader));
  int const click = CSound::GetIdFromName("click", true);
  int const ambience = CSound::GetIdFromName("battle_background_naval", true);
  ASSERT_GE(click, 0);
  EXPECT_TRUE(driver->IsLoaded(click));
  // The definition's pan of 160 is a balance of 32.
  EXPECT_EQ(driver->GetSlotBalance(ambience), 32);
  // In whole numbers this is 153.
  EXPECT_EQ(driver->GetSlotVolume(ambience), 256 * 60 / 100);

  CMusic* music = CMusic::AccessInstance();
  ASSERT_NE(dynamic_cast<CSimpleMusic*>(music), nullptr);
  EXPECT_TRUE(music->LoadSong("music\\sample_theme.wav"));
  EXPECT_TRUE(music->Play());
  EXPECT_TRUE(music->IsRunning());
  EXPECT_TRUE(music->Stop());

  std::unique_ptr<CSound> platform(CSound::CreatePlatformSound());
  EXPECT_NE(dynamic_cast<CSimpleSound*>(platform.get()), nullptr);
  // The platform player is destroyed while the factories are still registered; clearing them
  // afterwards keeps later tests from getting these players.
  platform.reset();
  CSound::SetPlayerFactories(nullptr, nullptr);
}

// The peak sample of the raw 16-bit output.
int Peak(std::string const& path)
{
  // A file that cannot be opened yields no bytes and a peak of 0, the same as silence, so the
  // caller first checks that the file exists.
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int peak = 0;
  // The bound skips an odd last byte. Widening to int before taking the absolute value matters for
  // -32768, whose positive does not fit in 16 bits.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
  {
    int16_t sample;
    std::memcpy(&sample, &bytes[i], 2);
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return peak;
}

TEST_F(SimpleSoundTest, OutputIsHeardWhereSoundPlaysAndSilentAtVolumeZero)
{
  struct SCase
  {
    char const* name;
    std::function<void(CSimpleSound&)> act;
    bool heard;
  };
  SCase const cases[] = {
      {"nothing", [](CSimpleSound&) {}, false},
      {"effect", [](CSimpleSound& s) { s.Play(0); }, true},
      {"effect at volume 0", [](CSimpleSound& s) { s.Play(0, CSound::PLAY_ONCE, 0, 128); }, false},
      // A second slot of the same file keeps its own samples when the first slot's go.
      {"effect of a slot sharing the file, the first slot's sound replaced",
       [](CSimpleSound& s) {
         ASSERT_TRUE(s.AddSound(1, "sound\\chime.wav", CSound::VOICES_MULTIPLE));
         // The failed load still takes over slot 0 and empties it, so slot 1 must sound without
         // help from the slot that loaded the file first.
         ASSERT_TRUE(s.AddSound(0, "test/garbage.wav", CSound::VOICES_MULTIPLE));
         s.Play(1);
       },
       true},
      {"effect after the effect volume went to 0",
       [](CSimpleSound& s) {
         s.Volume(0.0f);
         s.Play(0);
       },
       false},
      {"song",
       [](CSimpleSound& s) {
         s.Music_LoadSong("music/sample_theme.wav");
         s.Music_Play();
       },
       true},
      {"song at volume 0",
       [](CSimpleSound& s) {
         // The volume is set before there is a song, so this case shows that it carries over to
         // the one loaded next.
         s.Music_SetVolume(0.0f);
         s.Music_LoadSong("music/sample_theme.wav");
         s.Music_Play();
       },
       false},
  };
  int index = 0;
  for (SCase const& c : cases)
  {
    std::string const output = CSoundFolderEnvironment::s_Folder + "/test/out" + std::to_string(index++) + ".raw";
    // The disk driver reads this name when the device is opened, so it has to be set before the
    // player is constructed. Each case gets its own file.
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
      // The inner scope ends the player, and with it the writing, before the file is read.
      CSimpleSound sound;
      ASSERT_TRUE(sound.IsAudioOpen()) << c.name;
      ASSERT_TRUE(sound.AddSound(0, "sound\\chime.wav", CSound::VOICES_MULTIPLE));
      c.act(sound);
      Wait(400);
    }
    ASSERT_TRUE(fs::exists(output)) << c.name;
    // Without a minimum size the silent cases would pass on an empty file, although the mixer
    // never ran.
    EXPECT_GT(fs::file_size(output), 4096u) << c.name;
    int const peak = Peak(output);
    if (c.heard)
      EXPECT_GT(peak, 1000) << c.name;
    else
      EXPECT_EQ(peak, 0) << c.name;
  }
}
}  // namespace
