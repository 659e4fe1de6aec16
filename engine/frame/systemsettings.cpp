/*
 * Loads, saves and holds the engine's settings, and logs what the machine offers. LoadSettings
 * reads the text file through ReadMember, one key at a time, over the defaults set by the
 * constructor, then logs memory and processor speed and may initialise the graphics settings.
 * SaveSettings goes the other way: WriteMembers composes the text in memory and only a complete
 * text replaces the file. The processor speed is kept in a variable shared by the whole process.
 */
#include "engine/frame/systemsettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/replacefile.h"
#include "engine/foundation/system.h"
#include "engine/foundation/token.h"
#include "engine/foundation/writer.h"
#include "platform/win32/time.h"

namespace {
// WriteMembers and ReadMember share these numbers. A new setting needs its token in both, or it is
// saved without being read back.
constexpr int TOKEN_GUI = 189;
constexpr int TOKEN_GRAPHICS = 190;
constexpr int TOKEN_SOUND_FX_VOLUME = 271;
constexpr int TOKEN_MUSIC_VOLUME = 272;
constexpr int TOKEN_SCROLL_SPEED = 273;
constexpr int TOKEN_CAMERA_ROTATION_SPEED = 274;
constexpr int TOKEN_ZOOM_SPEED = 275;
constexpr int TOKEN_MOUSE_SPEED = 276;
constexpr int TOKEN_MASTER_VOLUME = 277;
constexpr int TOKEN_AMBIENT_VOLUME = 362;

// The processor speed does not change while the program runs; it is read once.
int s_nCPUSpeed = -1;

// The processor's rated speed in MHz as the system reports it: the first processor's highest
// frequency, else the first "cpu MHz" line of /proc/cpuinfo; 0 when neither says.
int ReadCPUSpeedFromSystem()
{
    if (std::FILE* file = std::fopen("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "r")) {
        long kilohertz = 0;
        bool const read = std::fscanf(file, "%ld", &kilohertz) == 1;
        std::fclose(file);
        // The file gives kilohertz, so 3600000 becomes 3600. Zero or an unreadable number falls
        // through to the second source.
        if (read && kilohertz > 0)
            return static_cast<int>(kilohertz / 1000);
    }
    if (std::FILE* file = std::fopen("/proc/cpuinfo", "r")) {
        char line[256];
        double megahertz = 0.0;
        while (std::fgets(line, sizeof line, file) != nullptr)
            if (std::strncmp(line, "cpu MHz", 7) == 0) {
                // The number follows the colon: "cpu MHz : 2893.412" gives 2893, the fraction
                // being cut off.
                if (char const* colon = std::strchr(line, ':'))
                    megahertz = std::atof(colon + 1);
                // Only the first processor's line counts, whether or not a number was found in it.
                break;
            }
        std::fclose(file);
        if (megahertz > 0.0)
            return static_cast<int>(megahertz);
    }
    return 0;
}

// Bytes of physical memory, or 0 when the system does not tell the page count or page size. Both
// are widened before the multiplication so that the product is formed in 64 bits.
uint64_t GetPhysicalMemory()
{
    long const pages = sysconf(_SC_PHYS_PAGES);
    long const pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

}  // namespace

char const* const CSystemSettings::SETTINGS_FILE = "settings.txt";

// These values remain for every key the file lacks. At 100 for both master and effects, the
// effective effects volume is 100 x 100 / 10,000 = 1.
CSystemSettings::CSystemSettings()
    : _fMasterVolume(100.0f),
      _fEffectsVolume(100.0f),
      _fMusicVolume(100.0f),
      _fAmbientVolume(50.0f),
      _fScrollSpeed(50.0f),
      _fCameraRotationSpeed(50.0f),
      _fZoomSpeed(50.0f),
      _fMouseSpeed(50.0f)
{
}

CSystemSettings::~CSystemSettings() = default;

void CSystemSettings::WriteMembers(CWriter& writer)
{
    writer.Write(TOKEN_GUI, _GUISettings);
    writer.Write(TOKEN_GRAPHICS, _GraphicsSettings);
    writer.Write(TOKEN_SOUND_FX_VOLUME, _fEffectsVolume);
    writer.Write(TOKEN_MUSIC_VOLUME, _fMusicVolume);
    writer.Write(TOKEN_SCROLL_SPEED, _fScrollSpeed);
    writer.Write(TOKEN_CAMERA_ROTATION_SPEED, _fCameraRotationSpeed);
    writer.Write(TOKEN_ZOOM_SPEED, _fZoomSpeed);
    writer.Write(TOKEN_MOUSE_SPEED, _fMouseSpeed);
    writer.Write(TOKEN_MASTER_VOLUME, _fMasterVolume);
    writer.Write(TOKEN_AMBIENT_VOLUME, _fAmbientVolume);
}

void CSystemSettings::ReadMember(CReader& reader, int token)
{
    switch (token) {
    case TOKEN_GUI:
        // A value that is no block is reported and the section keeps what it had.
        if (IsBlockValue(reader))
            reader.Read(_GUISettings);
        break;
    case TOKEN_GRAPHICS:
        if (IsBlockValue(reader))
            reader.Read(_GraphicsSettings);
        break;
    case TOKEN_SOUND_FX_VOLUME:
        reader.Read(_fEffectsVolume);
        break;
    case TOKEN_MUSIC_VOLUME:
        reader.Read(_fMusicVolume);
        break;
    case TOKEN_SCROLL_SPEED:
        reader.Read(_fScrollSpeed);
        break;
    case TOKEN_CAMERA_ROTATION_SPEED:
        reader.Read(_fCameraRotationSpeed);
        break;
    case TOKEN_ZOOM_SPEED:
        reader.Read(_fZoomSpeed);
        break;
    case TOKEN_MOUSE_SPEED:
        reader.Read(_fMouseSpeed);
        break;
    case TOKEN_MASTER_VOLUME:
        reader.Read(_fMasterVolume);
        break;
    case TOKEN_AMBIENT_VOLUME:
        reader.Read(_fAmbientVolume);
        break;
    default:
        // Unknown keys are skipped silently: the file outlives the keys of older builds.
        reader.SkipToken();
        break;
    }
}

void CSystemSettings::InitPostRead() {}

// Looks at the token the reader took last, without reading further: "{" passes, while a plain
// number in its place is reported and refused.
bool CSystemSettings::IsBlockValue(CReader& reader)
{
    if (reader.GetLast()->Match(TOKEN_OPEN_BRACE))
        return true;
    reader.ReportMalformed();
    return false;
}

// Adding 2^24 - 1 and clearing the low 24 bits rounds up to 16 MiB; the shift by 20 turns bytes
// into MiB. So 100 MiB gives 112, while 112 MiB stays 112 and 0 stays 0.
int64_t CSystemSettings::GetRoundedMemoryMB(uint64_t bytes)
{
    uint64_t const rounded = (bytes + 16777215u) & ~static_cast<uint64_t>(0xFFFFFF);
    return static_cast<int64_t>(rounded >> 20);
}

void CSystemSettings::LoadSettings(bool skipGraphicsInit)
{
    if (CSystem::AccessInstance()->FileExists(SETTINGS_FILE)) {
        // A file error is logged and start-up goes on; keys read before it keep their new values.
        try {
            CReader reader(new CTextLexer(new CBufferedInputDiscFile(SETTINGS_FILE, false)), "UNNAMED_SESSION");
            Read(reader);
        } catch (CFileException const&) {
            Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Could not read " << SETTINGS_FILE << std::endl;
        }
    }

    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
        << "System memory:   " << GetRoundedMemoryMB(GetPhysicalMemory()) << "MB" << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "CPU speed:       " << GetCPUSpeed() << "MHz" << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "OS: Linux" << std::endl;

    // Comes after the file was read, so Init starts from the loaded graphics settings and not from
    // the defaults.
    if (!skipGraphicsInit)
        _GraphicsSettings.Init();
}

// The text is composed completely before the disc is touched, so an error while composing leaves
// the old file alone. An empty failure text means that no step has failed so far.
bool CSystemSettings::SaveSettings()
{
    CBlob text;
    std::string failure;
    try {
        // The writer lives only inside the try block; the blob is used after the writer is gone.
        CWriter writer(new CMemoryFile(&text, true, FILE_TYPE_TEXT));
        // A virtual call: a derived class that overrides WriteMembers gets its own keys into the
        // same text.
        WriteMembers(writer);
    } catch (CFileException const&) {
        failure = "cannot compose the text";
    }
    if (failure.empty() && WriteFileReplacing(CString(SETTINGS_FILE), text.GetData(), text.GetSize(), failure))
        return true;
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Could not write " << SETTINGS_FILE << ": " << failure
                                                        << std::endl;
    return false;
}

// The starting value -1 means not yet read. A result of 0 is remembered as well, so a system that
// reports no speed is asked only once.
int CSystemSettings::GetCPUSpeed() const
{
    if (s_nCPUSpeed < 0)
        s_nCPUSpeed = ReadCPUSpeedFromSystem();
    return s_nCPUSpeed;
}
