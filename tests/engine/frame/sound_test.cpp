/*
 * Tests the sound layer by watching the calls it makes rather than by playing anything. Definition
 * text goes through a memory file, a lexer and a reader into ReadSoundDefinitions, which calls the
 * installed CSound; a recording subclass turns those calls into strings that the tests compare.
 * The installed sound, music and logger, the name table, the id counter, the player factories and
 * the directory settings are shared by the whole process. The fixture therefore sets up or takes
 * down these between tests, and a test that installs another sound loses the recording one.
 */
#include "tests/engine/foundation/capturelogger.h"
#include "engine/frame/sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/music.h"
#include "engine/frame/soundeffects.h"
#include "settings_fixture.h"

namespace
{
// Records every call the definitions and the Play variants make.
class CRecordingSound : public CNullSound
{
public:
  using CSound::Play;
  using CSound::Volume;
  // The flag belongs to the caller and must outlive this object. Since the destructor sets it, a
  // test can see the deletion without touching freed memory; null means that nobody is watching.
  explicit CRecordingSound(bool* deleted = nullptr) : m_pDeleted(deleted) {}
  ~CRecordingSound() override
  {
    if (m_pDeleted)
      *m_pDeleted = true;
  }
  // The voice setting is noted as its number: the expected lists show 0 for single and 1 for
  // multi, and also 1 for a block that names no voicetype.
  bool AddSound(int id, CString file, EVoices voices) override
  {
    Note("AddSound " + std::to_string(id) + " " + file.GetString() + " " + std::to_string(voices));
    return true;
  }
  void ModifyVolume(int percent, int id) override
  {
    Note("ModifyVolume " + std::to_string(percent) + " " + std::to_string(id));
  }
  void Pitch(int id, int pitch) override { Note("Pitch " + std::to_string(id) + " " + std::to_string(pitch)); }
  void Pan(int id, int pan) override { Note("Pan " + std::to_string(id) + " " + std::to_string(pan)); }
  // The end point of the playing calls: CSound's shorter variants fill in type, volume and pan and
  // arrive here, so a plain Play(7) is noted as "Play 7 0 10000 128".
  void Play(int id, EPlayType type, int volume, int pan) override
  {
    Note("Play " + std::to_string(id) + " " + std::to_string(type) + " " + std::to_string(volume) + " " +
         std::to_string(pan));
  }
  // The id-only variants as CSound has them (CNullSound silences them).
  void Play(int id) override { CSound::Play(id); }
  // Two plain ints are two ids to choose between, while an EPlayType as the second argument
  // selects the overload that plays a single id. The type of the argument alone decides which one
  // is meant.
  void Play(int a, int b) override { CSound::Play(a, b); }
  void Play(int a, int b, int c) override { CSound::Play(a, b, c); }
  void Play(int a, int b, int c, int d) override { CSound::Play(a, b, c, d); }
  void Play(int a, int b, int c, int d, int e) override { CSound::Play(a, b, c, d, e); }
  // Must reach CSound, because later plays take their default volume from what is set here.
  void Volume(int volume) override { CSound::Volume(volume); }

  // Kept in call order. The tests mostly compare the whole vector, so an extra, missing or swapped
  // call fails as well as a wrong value.
  std::vector<std::string> m_Calls;

private:
  void Note(std::string const& call) { m_Calls.push_back(call); }
  bool* m_pDeleted;
};

// A sound with a music channel that records what it is asked.
class CChannelSound : public CNullSound, public TMusicChannel
{
public:
  // Succeeds for whatever name it is given, so the walk through a play list can be tested with
  // songs that do not exist on disk.
  bool Music_LoadSong(CString file) override
  {
    m_Loaded.push_back(file.GetString());
    return true;
  }
  bool Music_Play() override { return true; }
  bool Music_Stop() override { return true; }
  bool Music_Pause() override { return true; }
  bool Music_SetVolume(float) override { return true; }
  bool Music_SetVolume(long) override { return false; }
  // This 77, and the 5 for the balance, differ from the 0 that CSimpleMusic answers without a
  // channel, so seeing them proves that the question was forwarded.
  int Music_GetVolume() override { return 77; }
  bool Music_SetBalance(long) override { return true; }
  int Music_GetBalance() override { return 5; }
  bool Music_IsRunning() override { return true; }
  bool Music_HasFinishedPlaying() override { return true; }

  std::vector<std::string> m_Loaded;
};

class SoundTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Installed before the rest, so that whatever the following steps log already lands in it.
    m_pLogger = new CCaptureLogger;
    CLogger::SetInstance(m_pLogger);
    CSound::ClearNames();
    // Ids come from this static counter and are compared as numbers; a value left by an earlier
    // test would shift them.
    CSoundConfigurator::_nSoundHandle = 0;
    m_pSound = new CRecordingSound;
    CSound::SetInstance(m_pSound);
  }
  void TearDown() override
  {
    // Deletes the installed sound, so m_pSound must not be used from here on. The logger goes last
    // and still receives whatever the other steps log.
    CSound::SetInstance(nullptr);
    CMusic::SetInstance(nullptr);
    // The factories are static too; one registered by a test would otherwise still be in force in
    // the next.
    CSound::SetPlayerFactories(nullptr, nullptr);
    CDirectorySettings::Deinit();
    CLogger::SetInstance(nullptr);
  }

  // Reads definitions from the text with the given configurator maker.
  void ReadDefinitions(std::string const& text,
                       CSoundConfigurator* (*create)(CString const&) = CSoundConfigurator::Create)
  {
    // The memory file is given the address of this blob. Declared before the reader, the blob is
    // destroyed after it.
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    // True is expected even for text with mistakes in it: those show up in the log, not in the
    // result.
    EXPECT_TRUE(ReadSoundDefinitions(&reader, create));
  }

  CCaptureLogger* m_pLogger = nullptr;
  // Valid only while the sound from SetUp is installed, as SetInstance deletes what it replaces.
  CRecordingSound* m_pSound = nullptr;
};

TEST_F(SoundTest, DefinitionsRegisterInOrderWithTheirSettings)
{
  ReadDefinitions(
      "dup = { file = \"a.wav\" }\n"
      "dup = { file = \"c.wav\" volume = 50 pitch = 3 pan = 200 voicetype = single }\n"
      "zero = { file = \"d.wav\" pan = 0 pitch = -1 voicetype = multi }\n");
  std::vector<std::string> const expected = {
      // A block with only a file still gets its volume of 100 %, and nothing else.
      "AddSound 0 a.wav 1", "ModifyVolume 100 0",
      // A duplicate still loads and uses up an id.
      "AddSound 1 c.wav 0", "ModifyVolume 50 1", "Pitch 1 3", "Pan 1 200",
      // pan 0 and pitch -1 mean "not set".
      "AddSound 2 d.wav 1", "ModifyVolume 100 2"};
  EXPECT_EQ(m_pSound->m_Calls, expected);
  // The first definition keeps the name. The second block's sound was registered as id 1 all the
  // same, but "dup" does not lead to it.
  EXPECT_EQ(CSound::GetIdFromName("dup", false), 0);
  EXPECT_EQ(CSound::GetIdFromName("zero", false), 2);
  EXPECT_EQ(CSoundConfigurator::_nSoundHandle, 3);
  EXPECT_TRUE(m_pLogger->Contains("Duplicate sound: dup", 4096));
  // The line says 2 for the sound registered as id 1, followed by its volume of 50, so the first
  // number must not be read as the id.
  EXPECT_TRUE(m_pLogger->Contains("Loaded sound c.wav 2 50", 0));
}

TEST_F(SoundTest, BadKeyIsReportedAndTheRestStillUsed)
{
  ReadDefinitions(
      "bad = { file = \"e.wav\" colour = 3 volume = 30 }\n"
      "loose = 5\n"
      "after = { file = \"f.wav\" }\n");
  // The unknown key costs only itself, as the volume of 30 behind it is still applied. "loose" is
  // no block and uses up no id, which is why "after" gets 1.
  std::vector<std::string> const expected = {"AddSound 0 e.wav 1", "ModifyVolume 30 0", "AddSound 1 f.wav 1",
                                             "ModifyVolume 100 1"};
  EXPECT_EQ(m_pSound->m_Calls, expected);
  EXPECT_EQ(CSound::GetIdFromName("after", false), 1);
  EXPECT_EQ(CSound::GetIdFromName("loose", false), -1);
  EXPECT_TRUE(m_pLogger->Contains("Unexpected", 4096));
}

// A "}" that closes no block is passed over, a block cut by the end of the file keeps what it
// read; each is one warning with its line.
TEST_F(SoundTest, AStrayBraceAndAFileCutInsideABlockAreToldWithTheirLines)
{
  ReadDefinitions(
      "a = { file = \"a.wav\" }\n"
      "}\n"
      "b = { file = \"b.wav\" }\n"
      "c = { file = \"c.wav\"\n");
  std::vector<std::string> const expected = {"AddSound 0 a.wav 1", "ModifyVolume 100 0", "AddSound 1 b.wav 1",
                                             "ModifyVolume 100 1", "AddSound 2 c.wav 1", "ModifyVolume 100 2"};
  EXPECT_EQ(m_pSound->m_Calls, expected);
  EXPECT_TRUE(m_pLogger->Contains("closes no block; it is passed over in Memfile # 2", 4096));
  EXPECT_TRUE(m_pLogger->Contains("The file ends inside the block opened here; it is read as far as it goes in Memfile # 4", 4096));
}

TEST_F(SoundTest, NamesIgnoreCaseAndUnknownNamesLogOnlyWhenAsked)
{
  CSound::AddNameIdRelation("Revolt", 4);
  EXPECT_EQ(CSound::GetIdFromName("rEVOLT", true), 4);
  // A name differing only in case is the same name.
  CSound::AddNameIdRelation("REVOLT", 9);
  EXPECT_EQ(CSound::GetIdFromName("revolt", false), 4);
  EXPECT_TRUE(m_pLogger->Contains("Duplicate sound: REVOLT"));

  // Drops the duplicate warning from above, which would defeat the check for an empty log.
  m_pLogger->m_Lines.clear();
  EXPECT_EQ(CSound::GetIdFromName("nosuch", false), -1);
  EXPECT_TRUE(m_pLogger->m_Lines.empty());
  EXPECT_EQ(CSound::GetIdFromName("nosuch", true), -1);
  EXPECT_TRUE(m_pLogger->Contains("Sound nosuch not found.", 4096));
}

TEST_F(SoundTest, PlayVariantsPassTheDefaultVolumeAndTheCentre)
{
  m_pSound->Play(7);
  m_pSound->Play(7, CSound::PLAY_LOOP);
  m_pSound->Volume(5000);
  m_pSound->Play(3);
  // The fields are id, type, volume and pan. The type is 0 when none is given, and Volume(5000)
  // affects the play after it.
  std::vector<std::string> const expected = {"Play 7 0 10000 128", "Play 7 1 10000 128", "Play 3 0 5000 128"};
  EXPECT_EQ(m_pSound->m_Calls, expected);
}

TEST_F(SoundTest, RandomPlayChoosesEveryGivenIdAndNoOther)
{
  std::srand(1);
  struct SCase
  {
    std::function<void()> play;
    std::set<int> ids;
  };
  std::vector<SCase> const cases = {
      {[this] { m_pSound->Play(10, 11); }, {10, 11}},
      {[this] { m_pSound->Play(10, 11, 12); }, {10, 11, 12}},
      {[this] { m_pSound->Play(10, 11, 12, 13); }, {10, 11, 12, 13}},
      {[this] { m_pSound->Play(10, 11, 12, 13, 14); }, {10, 11, 12, 13, 14}},
  };
  for (SCase const& c : cases)
  {
    m_pSound->m_Calls.clear();
    // If five ids are drawn with equal odds, the chance that 400 plays miss a given one is 0.8 to
    // the power of 400, below 1e-38, so a missing id points to the choice and not to bad luck.
    for (int i = 0; i < 400; ++i)
      c.play();
    std::set<int> chosen;
    for (std::string const& call : m_pSound->m_Calls)
    {
      // "Play " is five characters long, so the id starts at index 5. For "Play 12 0 10000 128"
      // the next space is at 7 and the rest is " 0 10000 128"; stoi stops at that same space and
      // gives 12.
      EXPECT_EQ(call.substr(call.find(' ', 5)), " 0 10000 128");
      chosen.insert(std::stoi(call.substr(5)));
    }
    EXPECT_EQ(chosen, c.ids);
  }
}

TEST_F(SoundTest, SingletonsDeleteWhatTheyReplaceAndFallBackToNullPlayers)
{
  bool deleted = false;
  CSound* first = new CRecordingSound(&deleted);
  // This deletes the sound made by SetUp, so the rest of the test must leave m_pSound alone.
  CSound::SetInstance(first);
  // Installing the current instance again must not delete it, or the singleton would point at
  // freed memory.
  CSound::SetInstance(first);
  EXPECT_FALSE(deleted);
  CSound::SetInstance(nullptr);
  EXPECT_TRUE(deleted);
  // With nothing installed, the access itself creates a null player and keeps it, so the second
  // call below returns the same object.
  CSound* fresh = CSound::AccessInstance();
  EXPECT_NE(dynamic_cast<CNullSound*>(fresh), nullptr);
  EXPECT_EQ(CSound::AccessInstance(), fresh);
  EXPECT_FALSE(fresh->AddSound(0, "sound/click.wav", CSound::VOICES_SINGLE));
  EXPECT_FALSE(fresh->IsPlaying(0));

  CNullMusic* music = dynamic_cast<CNullMusic*>(CMusic::AccessInstance());
  ASSERT_NE(music, nullptr);
  // The null music answers -10000 here, unlike CSimpleMusic without a channel, which answers 0.
  EXPECT_EQ(music->GetVolume(), -10000);
  EXPECT_EQ(music->GetBalance(), 0);
  EXPECT_FALSE(music->LoadSong("music/sample_theme.wav"));
  EXPECT_FALSE(music->Play());
  EXPECT_FALSE(music->HasFinishedPlaying());
  EXPECT_FALSE(music->LoadPlayList(Cfilelist()));

  // The null system hands out the null players.
  CNullSystem system;
  std::unique_ptr<CSound> sound(system.CreateSound());
  std::unique_ptr<CMusic> nullMusic(system.CreateMusic());
  EXPECT_NE(dynamic_cast<CNullSound*>(sound.get()), nullptr);
  EXPECT_NE(dynamic_cast<CNullMusic*>(nullMusic.get()), nullptr);
}

TEST_F(SoundTest, DefinitionsReadIntoTheNullSoundStillGetNamesAndIds)
{
  CSound::SetInstance(new CNullSound);
  EXPECT_FALSE(CSound::AccessInstance()->InitFromFile(nullptr));
  // The null sound refuses AddSound, yet names and ids are still handed out, so a lookup by name
  // gives the same ids with or without a working player.
  ReadDefinitions("a = { file = \"a.wav\" }\nb = { file = \"b.wav\" }\n");
  EXPECT_EQ(CSound::GetIdFromName("b", false), 1);
}

TEST_F(SoundTest, SimpleMusicWithoutAMusicChannelDoesNothing)
{
  // The installed recording sound does not implement TMusicChannel, so there is nothing to forward
  // to and the calls must fail quietly.
  CSimpleMusic music;
  EXPECT_FALSE(music.LoadSong("music/sample_theme.wav"));
  EXPECT_FALSE(music.Play());
  EXPECT_FALSE(music.Stop());
  EXPECT_FALSE(music.Pause());
  EXPECT_FALSE(music.SetVolume(0.5f));
  EXPECT_FALSE(music.SetBalance(128L));
  EXPECT_FALSE(music.HasFinishedPlaying());
  EXPECT_FALSE(music.IsRunning());
  EXPECT_EQ(music.GetVolume(), 0);
  EXPECT_EQ(music.GetBalance(), 0);
}

TEST_F(SoundTest, SimpleMusicForwardsToTheChannelAndWalksThePlayList)
{
  CChannelSound* channel = new CChannelSound;
  CSound::SetInstance(channel);
  CSimpleMusic music;
  EXPECT_TRUE(music.Play());
  EXPECT_EQ(music.GetVolume(), 77);
  EXPECT_EQ(music.GetBalance(), 5);
  EXPECT_TRUE(music.HasFinishedPlaying());

  // With an empty list neither call may ask the channel for a song.
  music.SetPlayList(Cfilelist());
  music.LoadFirst();
  music.SwitchSong();
  EXPECT_TRUE(channel->m_Loaded.empty());

  // The dir entry is put in front of the file names after it, so "a.wav" is loaded as
  // "music/a.wav".
  std::string const text = "dir = \"music/\" file = \"a.wav\" file = \"b.wav\" file = \"c.wav\"";
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  Cfilelist list;
  list.Read(reader);
  music.SetPlayList(list);
  music.LoadFirst();
  // Starting from the first of three songs, three switches give b, c and then a again, as the list
  // wraps around.
  for (int i = 0; i < 3; ++i)
    music.SwitchSong();
  std::vector<std::string> const expected = {"music/a.wav", "music/b.wav", "music/c.wav", "music/a.wav"};
  EXPECT_EQ(channel->m_Loaded, expected);
}

CSound* MakeRecordingSound() { return new CRecordingSound; }
// Plays the part of a player that cannot be created; InstallPlayers has to catch the exception and
// fall back to the null sound.
CSound* ThrowSoundException() { throw CSoundException(__LINE__, __FILE__, "no card"); }

TEST_F(SoundTest, InstallPlayersFollowsTheSoundSwitch)
{
  CSound::InstallPlayers(true);
  EXPECT_NE(dynamic_cast<CNullSound*>(CSound::AccessInstance()), nullptr);
  EXPECT_NE(dynamic_cast<CNullMusic*>(CMusic::AccessInstance()), nullptr);
  EXPECT_TRUE(m_pLogger->Contains("Sound disabled (mastervolume is set to a negative value in settings.txt).", 65536));

  struct SCase
  {
    CSound::TSoundFactory factory;
    bool nullSound;
  };
  // No factory and a throwing factory both end in the null sound with the error line; a working
  // one gives its own sound without it. The music is CSimpleMusic in the three cases, since only
  // the switch above replaces it with the null music.
  for (SCase const& c : {SCase{nullptr, true}, SCase{ThrowSoundException, true}, SCase{MakeRecordingSound, false}})
  {
    m_pLogger->m_Lines.clear();
    CSound::SetPlayerFactories(nullptr, c.factory);
    CSound::InstallPlayers(false);
    EXPECT_EQ(dynamic_cast<CRecordingSound*>(CSound::AccessInstance()) == nullptr, c.nullSound);
    EXPECT_EQ(m_pLogger->Contains("Failed to initialize sound. Sound card not installed.", 65536), c.nullSound);
    EXPECT_NE(dynamic_cast<CSimpleMusic*>(CMusic::AccessInstance()), nullptr);
  }

  // Without a registered platform player the platform system's sound is the null sound.
  CSound::SetPlayerFactories(nullptr, nullptr);
  std::unique_ptr<CSound> platform(CSound::CreatePlatformSound());
  EXPECT_NE(dynamic_cast<CNullSound*>(platform.get()), nullptr);
}

TEST_F(SoundTest, GameDefinitionsResolveFilesInTheSoundFolderThroughTheMod)
{
  WriteWholeFile("mod/sndreplace.mod", "replace = \"sound\"\n");
  WriteWholeFile("mod/sndextend.mod", "extend = \"sound\"\n");
  WriteWholeFile("mod/sndextend/sound/modonly.wav", "RIFF");

  struct SCase
  {
    char const* mod;  // null: no mod
    char const* file;
    std::string expected;
  };
  // A replacing mod's path is used even though this test writes no such file there, while an
  // extending mod's path is used only for a file it has; otherwise the base folder answers.
  SCase const cases[] = {
      {nullptr, "click.wav", "sound/click.wav"},
      {"sndreplace", "click.wav", "mod\\sndreplace\\sound/click.wav"},
      {"sndextend", "modonly.wav", "mod\\sndextend\\sound/modonly.wav"},
      {"sndextend", "click.wav", "sound/click.wav"},
      // Names that leave the sound folder load nothing.
      {nullptr, "../settings.txt", ""},
      {"sndextend", "..\\..\\settings.txt", ""},
      {nullptr, "/etc/passwd", ""},
  };
  for (SCase const& c : cases)
  {
    // Starts again without a mod, or the one loaded by the previous case would still be in force
    // when c.mod is null.
    CDirectorySettings::Deinit();
    CDirectorySettings::Init();
    if (c.mod)
    {
      ASSERT_TRUE(CDirectorySettings::AccessInstance()->LoadMod(c.mod)) << c.mod;
    }
    m_pSound->m_Calls.clear();
    CSound::ClearNames();
    CSoundConfigurator::_nSoundHandle = 0;
    ReadDefinitions(std::string("s = { file = \"") + c.file + "\" }", CQRVSoundConfigurator::Create);
    ASSERT_FALSE(m_pSound->m_Calls.empty());
    // A refused name leaves an empty file between two spaces, "AddSound 0  1": the block still
    // takes its id.
    EXPECT_EQ(m_pSound->m_Calls[0], "AddSound 0 " + c.expected + " 1") << c.file;
  }
  EXPECT_TRUE(m_pLogger->Contains("lies outside the sound folder"));

  // Without directory settings the base folder is used.
  CDirectorySettings::Deinit();
  // The id counter is not reset here. The last case of the loop used 0, so this block gets 1.
  m_pSound->m_Calls.clear();
  ReadDefinitions("s = { file = \"click.wav\" }", CQRVSoundConfigurator::Create);
  EXPECT_EQ(m_pSound->m_Calls[0], "AddSound 1 sound/click.wav 1");
}

TEST_F(SoundTest, SampleDefinitionFileNamesExistingSoundsOnce)
{
  CReader reader(new CTextLexer(CString("interface\\sound.sfx")), "UNNAMED_SESSION");
  EXPECT_TRUE(ReadSoundDefinitions(&reader, CQRVSoundConfigurator::Create));
  EXPECT_TRUE(reader.IsOk()) << reader.GetErrors();
  EXPECT_FALSE(m_pLogger->Contains("Duplicate sound"));
  int loaded = 0;
  for (std::string const& call : m_pSound->m_Calls)
  {
    if (call.rfind("AddSound ", 0) != 0)
      continue;
    ++loaded;
    // "AddSound " is nine characters long, so the id starts at index 9. The file lies between the
    // space after the id and the last space, as "sound/click.wav" in "AddSound 3 sound/click.wav
    // 1"; a name containing spaces stays whole.
    std::string const file = call.substr(call.find(' ', 9) + 1, call.rfind(' ') - call.find(' ', 9) - 1);
    EXPECT_TRUE(CSystem::AccessInstance()->FileExists(CString(file.c_str()))) << file;
  }
  EXPECT_GE(loaded, 5);
  EXPECT_EQ(loaded, CSoundConfigurator::_nSoundHandle);
  for (char const* name : {"click", "revolt", "moneyin", "newmonarch", "diplomaticoffer", "cityambience"})
    EXPECT_GE(CSound::GetIdFromName(name, true), 0) << name;
}
}  // namespace
