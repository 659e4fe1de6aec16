// Writes the sample data folder's sounds, all synthesised here: a few short effects in
// sound/, short songs in music/, and the sound definitions interface/sound.sfx that name
// the effects the game plays. Everything is 16-bit mono PCM WAV at 22,050 Hz and the output
// is the same on every run, so the committed files can be made again.
//
// Usage: soundgen <data folder> [song seconds]

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "engine/foundation/programusage.h"

namespace
{
constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

using Samples = std::vector<double>;

void PutU16(std::FILE* f, uint16_t v)
{
  unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

void PutU32(std::FILE* f, uint32_t v)
{
  PutU16(f, static_cast<uint16_t>(v & 0xFFFF));
  PutU16(f, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(std::string const& path, Samples const& samples)
{
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr)
  {
    std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
    return false;
  }
  uint32_t const dataSize = static_cast<uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  PutU32(f, 36 + dataSize);
  std::fwrite("WAVEfmt ", 1, 8, f);
  PutU32(f, 16);
  PutU16(f, 1);         // PCM
  PutU16(f, 1);         // mono
  PutU32(f, RATE);
  PutU32(f, RATE * 2);  // bytes per second
  PutU16(f, 2);         // block align
  PutU16(f, 16);        // bits per sample
  std::fwrite("data", 1, 4, f);
  PutU32(f, dataSize);
  for (double s : samples)
  {
    double const clipped = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
    PutU16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32000.0))));
  }
  bool const ok = std::fclose(f) == 0;
  std::printf("%s: %zu samples\n", path.c_str(), samples.size());
  return ok;
}

// A tone of the given length whose frequency and amplitude follow functions of time.
Samples Tone(double seconds, std::function<double(double)> frequency, std::function<double(double)> amplitude,
             double harmonics = 0.0)
{
  Samples out(static_cast<size_t>(seconds * RATE));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i)
  {
    double const t = static_cast<double>(i) / RATE;
    phase += 2.0 * PI * frequency(t) / RATE;
    double const wave = std::sin(phase) + harmonics * std::sin(3.0 * phase) / 3.0;
    out[i] = amplitude(t) * wave;
  }
  return out;
}

// Short linear fade at both ends, so no effect clicks when it starts or stops.
void Soften(Samples& s, double seconds = 0.005)
{
  size_t const n = std::min(s.size() / 2, static_cast<size_t>(seconds * RATE));
  for (size_t i = 0; i < n; ++i)
  {
    double const g = static_cast<double>(i) / n;
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

void Append(Samples& to, Samples const& from)
{
  to.insert(to.end(), from.begin(), from.end());
}

void MixInto(Samples& to, Samples const& from, size_t at)
{
  if (to.size() < at + from.size())
    to.resize(at + from.size(), 0.0);
  for (size_t i = 0; i < from.size(); ++i)
    to[at + i] += from[i];
}

double Note(int semitonesFromA4)
{
  return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

Samples Click()
{
  Samples s = Tone(0.04, [](double) { return 2000.0; }, [](double t) { return 0.8 * std::exp(-t * 120.0); });
  Soften(s, 0.001);
  return s;
}

Samples Coin()
{
  Samples s = Tone(0.08, [](double) { return 988.0; }, [](double) { return 0.5; });
  Append(s, Tone(0.16, [](double) { return 1319.0; }, [](double t) { return 0.5 * std::exp(-t * 12.0); }));
  Soften(s);
  return s;
}

Samples Fanfare()
{
  Samples s;
  for (int step : {-9, -5, -2, 3})
    Append(s, Tone(0.15, [step](double) { return Note(step); }, [](double t) { return 0.45 * std::exp(-t * 4.0); }, 0.6));
  Soften(s);
  return s;
}

Samples Alarm()
{
  Samples s;
  for (int i = 0; i < 4; ++i)
    Append(s, Tone(0.125, [i](double) { return i % 2 ? 800.0 : 600.0; }, [](double) { return 0.4; }, 0.8));
  Soften(s);
  return s;
}

Samples Low()
{
  Samples s = Tone(0.4, [](double t) { return 400.0 - 250.0 * t / 0.4; }, [](double t) { return 0.6 * (1.0 - t / 0.4); });
  Soften(s);
  return s;
}

Samples Chime()
{
  Samples s(static_cast<size_t>(0.7 * RATE), 0.0);
  double const partials[][2] = {{880.0, 0.4}, {1760.0, 0.2}, {2640.0, 0.1}, {3520.0, 0.05}};
  for (auto const& p : partials)
  {
    double const f = p[0], a = p[1];
    MixInto(s, Tone(0.7, [f](double) { return f; }, [a, f](double t) { return a * std::exp(-t * f / 400.0); }), 0);
  }
  Soften(s);
  return s;
}

// A second of soft, low-passed noise that loops without a seam: its ends fade into each other.
Samples Ambience()
{
  Samples s(RATE);
  uint32_t state = 12345;
  double low = 0.0;
  for (double& v : s)
  {
    state = state * 1664525u + 1013904223u;
    double const white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    low += 0.05 * (white - low);
    v = 0.6 * low;
  }
  size_t const overlap = RATE / 10;
  for (size_t i = 0; i < overlap; ++i)
  {
    double const g = static_cast<double>(i) / overlap;
    s[i] = s[i] * g + s[s.size() - overlap + i] * (1.0 - g);
  }
  s.resize(s.size() - overlap);
  return s;
}

// A bird's two quick chirps, falling in pitch: the forest's occasional sound.
Samples Chirp()
{
  Samples s;
  for (int i = 0; i < 2; ++i)
  {
    Append(s, Tone(0.07, [](double t) { return 4200.0 - 12000.0 * t; }, [](double t) { return 0.35 * (1.0 - t / 0.07); }));
    Append(s, Samples(static_cast<size_t>(0.05 * RATE), 0.0));
  }
  Soften(s, 0.002);
  return s;
}

// A short tune: a melody over a bass line, repeated to the length asked for.
Samples Song(double seconds)
{
  int const melody[] = {0, 3, 7, 10, 12, 10, 7, 3, 5, 8, 12, 8, 7, 3, 0, -2};
  int const bass[] = {-24, -24, -21, -19};
  double const beat = 0.25;
  Samples s;
  size_t const total = static_cast<size_t>(seconds * RATE);
  size_t at = 0;
  for (int n = 0; at < total; ++n)
  {
    int const step = melody[n % 16] - 9;
    Samples note = Tone(beat, [step](double) { return Note(step); },
                        [beat](double t) { return 0.35 * std::exp(-t * 3.0) * (1.0 - t / beat); }, 0.3);
    MixInto(s, note, at);
    if (n % 4 == 0)
    {
      int const b = bass[(n / 4) % 4] - 9;
      MixInto(s, Tone(beat * 4, [b](double) { return Note(b); }, [](double t) { return 0.3 * std::exp(-t * 0.8); }), at);
    }
    at += static_cast<size_t>(beat * RATE);
  }
  s.resize(total);
  Soften(s, 0.05);
  return s;
}

// The rest of the running game's tracks, each a short tune.
char const* const OTHER_TRACKS[] = {
    "cityofjerusalem.mp3",   "mood_asongformerchants.mp3", "einekleinecourtmusik.mp3",
    "emperoroftheselands.mp3", "highlandwanderer.mp3",     "mareatlanticum.mp3",
    "mood_discovernewland.mp3", "mood_nightoverourempire.mp3", "parabellum.mp3",
    "mood_landofglory.mp3",  "swashbucklingprivateers.mp3", "war_acrucevictoria.mp3",
    "war_eastvswest.mp3",    "war_toconstantinople.mp3",   "prologue_quorvantis.mp3",
    "travelsouth.mp3",       "somewhere.mp3",
};

// The effects the game names, mapped onto the generated files.
struct SDefinition
{
  char const* name;
  char const* file;
  int volume;          // percent; 100 writes no key
  int pan;             // 0 writes no key
  bool single;
};

SDefinition const DEFINITIONS[] = {
    {"click", "click.wav", 100, 0, false},
    {"court_click", "click.wav", 80, 0, false},
    {"boat_click", "click.wav", 70, 0, false},
    {"country_select", "click.wav", 100, 0, false},
    {"time_forward", "click.wav", 60, 0, false},
    {"click_enemyprovince", "low.wav", 90, 0, false},
    {"moneyin", "coin.wav", 100, 0, true},
    {"moneyout", "coin.wav", 70, 0, true},
    {"newmonarch", "fanfare.wav", 100, 0, true},
    {"colonisationsuccess", "fanfare.wav", 90, 0, true},
    {"build_building", "fanfare.wav", 70, 0, false},
    {"revolt", "alarm.wav", 100, 0, true},
    {"call_to_arms", "alarm.wav", 90, 0, true},
    {"attacknatives", "alarm.wav", 80, 0, false},
    {"burncolony", "alarm.wav", 80, 0, false},
    {"seizecolony", "alarm.wav", 80, 0, false},
    {"stabilitydown", "low.wav", 100, 0, true},
    {"diplomaticoffer", "chime.wav", 100, 0, true},
    {"connecting", "chime.wav", 80, 0, true},
    {"mergearmynavy", "chime.wav", 70, 0, false},
    {"transferregimentship", "chime.wav", 70, 0, false},
    {"events_general", "chime.wav", 90, 0, true},
    {"cityambience", "ambience.wav", 50, 0, true},
    {"refinery", "ambience.wav", 40, 96, true},
    // A building of the town in the province panel, clicked: the temple sounds by the town's look.
    {"temple_northgfx", "chime.wav", 80, 0, true},
    {"temple_latingfx", "chime.wav", 80, 0, true},
    {"marketplace", "coin.wav", 80, 0, true},
    {"dockyard", "low.wav", 70, 0, true},
    {"admiralty", "fanfare.wav", 60, 0, true},
    {"royal_court", "fanfare.wav", 70, 0, true},
    {"weavery", "click.wav", 70, 0, true},
    {"mint", "coin.wav", 90, 0, true},
    {"battle_background_naval", "ambience.wav", 60, 160, true},
    {"battle_background", "ambience.wav", 60, 96, true},
    // The noises of a battle or an assault, six of each kind.
    {"battle_event_cannon_0", "low.wav", 80, 0, false},
    {"battle_event_cannon_1", "low.wav", 70, 64, false},
    {"battle_event_cannon_2", "low.wav", 80, 192, false},
    {"battle_event_cannon_3", "low.wav", 60, 0, false},
    {"battle_event_cannon_4", "low.wav", 70, 96, false},
    {"battle_event_cannon_5", "low.wav", 60, 160, false},
    {"battle_event_swordhit_0", "click.wav", 80, 0, false},
    {"battle_event_swordhit_1", "click.wav", 70, 64, false},
    {"battle_event_swordhit_2", "click.wav", 80, 192, false},
    {"battle_event_swordhit_3", "click.wav", 60, 0, false},
    {"battle_event_swordhit_4", "click.wav", 70, 96, false},
    {"battle_event_swordhit_5", "click.wav", 60, 160, false},
    {"battle_event_musket_0", "coin.wav", 80, 0, false},
    {"battle_event_musket_1", "coin.wav", 70, 64, false},
    {"battle_event_musket_2", "coin.wav", 80, 192, false},
    {"battle_event_musket_3", "coin.wav", 60, 0, false},
    {"battle_event_musket_4", "coin.wav", 70, 96, false},
    {"battle_event_musket_5", "coin.wav", 60, 160, false},
    // The landscape's loops under the camera and the forest's occasional bird.
    {"desert", "ambience.wav", 100, 0, true},
    {"jungle", "ambience.wav", 100, 0, true},
    {"mountainranges", "ambience.wav", 100, 0, true},
    {"opensea", "ambience.wav", 100, 0, true},
    {"shoresea", "ambience.wav", 100, 0, true},
    {"forest", "ambience.wav", 100, 0, true},
    {"plains", "ambience.wav", 100, 0, true},
    {"forest_event_1", "chirp.wav", 100, 0, true},
};

bool WriteDefinitions(std::string const& path)
{
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr)
  {
    std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
    return false;
  }
  std::fputs("# Sound effects: name = { file (in the sound folder), volume (percent), pan (0 to 255,\n"
             "# 128 the centre), pitch, voicetype (single or multi) }. Written by tools/soundgen.\n\n",
             f);
  for (SDefinition const& d : DEFINITIONS)
  {
    std::fprintf(f, "%s = {\n\tfile = \"%s\"\n", d.name, d.file);
    if (d.volume != 100)
      std::fprintf(f, "\tvolume = %d\n", d.volume);
    if (d.pan != 0)
      std::fprintf(f, "\tpan = %d\n", d.pan);
    std::fprintf(f, "\tvoicetype = %s\n}\n\n", d.single ? "single" : "multi");
  }
  bool const ok = std::fclose(f) == 0;
  std::printf("%s: %zu definitions\n", path.c_str(), sizeof(DEFINITIONS) / sizeof(DEFINITIONS[0]));
  return ok;
}
}  // namespace

namespace
{
SProgramUsage const kUsage{
    "soundgen",
    {"soundgen <data folder> [song seconds]"},
    {{"--help", "", "print this and exit"}}};
} // namespace

int main(int argc, char** argv)
{
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  if (argc < 2)
  {
    PrintProgramUsage(stderr, kUsage);
    return 2;
  }
  std::string const data = argv[1];
  double const songSeconds = argc > 2 ? std::atof(argv[2]) : 8.0;
  if (!(songSeconds > 0.0 && songSeconds <= 3600.0))
  {
    std::fprintf(stderr, "soundgen: the song length must be between 0 and 3600 seconds\n");
    return 2;
  }
  bool ok = true;
  ok &= WriteWav(data + "/sound/click.wav", Click());
  ok &= WriteWav(data + "/sound/coin.wav", Coin());
  ok &= WriteWav(data + "/sound/fanfare.wav", Fanfare());
  ok &= WriteWav(data + "/sound/alarm.wav", Alarm());
  ok &= WriteWav(data + "/sound/low.wav", Low());
  ok &= WriteWav(data + "/sound/chime.wav", Chime());
  ok &= WriteWav(data + "/sound/ambience.wav", Ambience());
  ok &= WriteWav(data + "/sound/chirp.wav", Chirp());
  ok &= WriteWav(data + "/music/sample_theme.wav", Song(songSeconds));
  // The front end's theme: a wave file under the name the game asks for; the player tells the
  // format from the file's bytes.
  ok &= WriteWav(data + "/music/conquistador_maintheme.mp3", Song(3.0));
  // Every track of the running game's list, in the same way, so that none is missing.
  ok &= WriteWav(data + "/music/battleofdamascus.mp3", Song(3.0));
  ok &= WriteWav(data + "/music/chooseyourpath.mp3", Song(4.0));
  for (char const* track : OTHER_TRACKS)
    ok &= WriteWav(data + "/music/" + track, Song(2.0));
  // The end-of-game screen's song.
  ok &= WriteWav(data + "/music/diesiraeintro.mp3", Song(5.0));
  ok &= WriteDefinitions(data + "/interface/sound.sfx");
  return ok ? 0 : 1;
}
