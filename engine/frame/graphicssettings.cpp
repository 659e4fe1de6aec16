/*
 * Keeps the user's graphics settings and fits them to the hardware. ReadMember corrects the size
 * and shadow values as they are read, and Init later asks the installed probe what the card can do
 * and lowers multisampling and anisotropy to match. The display modes are collected separately by
 * EnumerateDisplayModes and AddDesktopResolution, and FindBestResolution picks from that list and
 * sets the refresh rate. SetProbe must come before Init, and the list must be filled before a size
 * is looked up. The probe pointer and the multisampling table are static, so all instances share
 * them.
 */
#include "engine/frame/graphicssettings.h"

#include <cstdlib>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/mathtables.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

namespace {
// Keyword ids of the `graphics` block.
constexpr int TOKEN_SIZE = 46;
constexpr int TOKEN_FULLSCREEN = 47;
constexpr int TOKEN_REFRESHRATE = 95;
constexpr int TOKEN_FIRSTRUN = 96;
constexpr int TOKEN_USERANISOTROPY = 97;
constexpr int TOKEN_SHADOWS = 98;
constexpr int TOKEN_ANTI_ALIAS_GEOMETRY = 110;
constexpr int TOKEN_DYNAMIC_LIGHTS = 112;
constexpr int TOKEN_GAMMA = 117;
constexpr int TOKEN_VSYNC = 286;
constexpr int TOKEN_DEBUGMONITOR = 287;
constexpr int TOKEN_ADAPTER = 342;
constexpr int TOKEN_MULTISAMPLING = 355;
constexpr int TOKEN_ANISOTROPICFILTERING = 356;
constexpr int TOKEN_SHADOWSIZE = 361;

// The smallest screen accepted. The same limits give the default size, correct the size read from
// the file and filter the display modes, so these places agree.
constexpr int MIN_WIDTH = 1024;
constexpr int MIN_HEIGHT = 768;
// Shadow maps: at least 256 texels so a shadow stays visible, at most 4096 as cards allow.
constexpr int MIN_SHADOW_SIZE = 256;
constexpr int MAX_SHADOW_SIZE = 4096;
// Display modes below 50 Hz flicker; 0 means the display gives no rate and passes.
constexpr int MIN_REFRESH = 50;

// Its constructor fills the shared table, run at program start by the static object below. Record
// 0 stands for 2 samples and record 14 for 16, each unsupported until Init finds otherwise.
struct SMultiSamplingTableInit {
    SMultiSamplingTableInit()
    {
        for (int i = 0; i < CGraphicsSettings::MULTISAMPLING_RECORDS; ++i)
            CGraphicsSettings::_MultiSamlingData[i] = SMultiSamplingData{i + 2, false, 0};
    }
};

// Takes a version with the major number in the high byte: 0x0300 gives "3.0" and 0x0201 gives
// "2.1".
CString ShaderVersionText(int version)
{
    return CString((version >> 8) & 0xFF) + "." + CString(version & 0xFF);
}

}  // namespace

SMultiSamplingData CGraphicsSettings::_MultiSamlingData[CGraphicsSettings::MULTISAMPLING_RECORDS];
static SMultiSamplingTableInit s_MultiSamplingTableInit;
CGraphicsProbe* CGraphicsSettings::_pProbe = nullptr;

CResolution::CResolution() : _nWidth(0), _nHeight(0) {}

CResolution::CResolution(int width, int height) : _nWidth(width), _nHeight(height) {}

CGraphicsProbe::~CGraphicsProbe() = default;

// The hardware fields start at zero or false, meaning nothing found, and keep that if Init has no
// probe. The others are the values used when the settings file lacks the key, and WriteMembers
// relies on some of them when it leaves keys out.
CGraphicsSettings::CGraphicsSettings()
    : _nVideoMemory(0),
      _nVertexProcessing(0),
      _bTransformAndLighting(false),
      _nMaxAnisotropy(0),
      _nVertexShaderVersion(0),
      _nPixelShaderVersion(0),
      _bInstancing(false),
      _bVSync(true),
      _bDebugMonitor(false),
      _nAdapter(0),
      _Size(MIN_WIDTH, MIN_HEIGHT),
      _nRefreshRate(60),
      _bFullScreen(true),
      _nAnisotropicFiltering(0),
      _nMultisampling(2),
      _bShadows(false),
      _fGamma(50.0f),
      _nShadowSize(2048)
{
}

CGraphicsSettings::~CGraphicsSettings() = default;

// Only the pointer is kept, so the probe must stay alive for as long as Init may use it.
void CGraphicsSettings::SetProbe(CGraphicsProbe* probe) { _pProbe = probe; }

CGraphicsProbe* CGraphicsSettings::GetProbe() { return _pProbe; }

// Switching full screen on again does not bring back the earlier rate. It stays 0 until
// SetRefreshRate, FindSafestRefresh or the settings file gives a new one.
void CGraphicsSettings::SetFullscreen(bool fullScreen)
{
    _bFullScreen = fullScreen;
    if (!fullScreen)
        _nRefreshRate = 0;
}

void CGraphicsSettings::WriteMembers(CWriter& writer)
{
    writer.Write(TOKEN_SIZE, _Size);
    writer.Write(TOKEN_REFRESHRATE, _nRefreshRate);
    writer.Write(TOKEN_FULLSCREEN, _bFullScreen);
    writer.Write(TOKEN_SHADOWS, _bShadows);
    writer.Write(TOKEN_SHADOWSIZE, _nShadowSize);
    writer.Write(TOKEN_MULTISAMPLING, _nMultisampling);
    writer.Write(TOKEN_ANISOTROPICFILTERING, _nAnisotropicFiltering);
    writer.Write(TOKEN_GAMMA, _fGamma);
    // From here on a key is written only when it differs from the constructor's default, so a
    // missing key reads back as the same value. Changing the default of the adapter, vertical sync
    // or debug monitor would change what existing settings files mean.
    if (_nAdapter != 0)
        writer.Write(TOKEN_ADAPTER, _nAdapter);
    if (!_bVSync)
        writer.Write(TOKEN_VSYNC, false);
    // The debug monitor is saved only with adapter 0; with another adapter chosen, that adapter's
    // number is what the file keeps.
    if (_bDebugMonitor && _nAdapter == 0)
        writer.Write(TOKEN_DEBUGMONITOR, true);
}

void CGraphicsSettings::ReadMember(CReader& reader, int token)
{
    switch (token) {
    case TOKEN_SIZE:
        reader.Read(_Size);
        // Width and height are corrected one by one, so 800 x 900 becomes 1024 x 900.
        if (_Size.x < MIN_WIDTH) {
            Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
                << "Screen width " << _Size.x << " in settings.txt is below " << MIN_WIDTH << ", using " << MIN_WIDTH
                << std::endl;
            _Size.x = MIN_WIDTH;
        }
        if (_Size.y < MIN_HEIGHT) {
            Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
                << "Screen height " << _Size.y << " in settings.txt is below " << MIN_HEIGHT << ", using "
                << MIN_HEIGHT << std::endl;
            _Size.y = MIN_HEIGHT;
        }
        break;
    case TOKEN_REFRESHRATE:
        reader.Read(_nRefreshRate);
        break;
    case TOKEN_FULLSCREEN:
        reader.Read(_bFullScreen);
        break;
    case TOKEN_SHADOWS:
        reader.Read(_bShadows);
        break;
    case TOKEN_SHADOWSIZE:
        reader.Read(_nShadowSize);
        if (_nShadowSize <= 0)
            _nShadowSize = MIN_SHADOW_SIZE;
        // The cap comes before the rounding to a power of two. As 4096 is itself a power of two,
        // the rounding cannot go past it; 1500 becomes 2048.
        if (_nShadowSize > MAX_SHADOW_SIZE)
            _nShadowSize = MAX_SHADOW_SIZE;
        _nShadowSize = static_cast<int>(Pow2Ceiling(static_cast<uint32_t>(_nShadowSize)));
        break;
    case TOKEN_MULTISAMPLING:
        // Stored as read. Which sample counts are possible is known only after the probe, so Init
        // corrects this value, and the anisotropy below likewise.
        reader.Read(_nMultisampling);
        break;
    case TOKEN_ANISOTROPICFILTERING:
        reader.Read(_nAnisotropicFiltering);
        break;
    case TOKEN_GAMMA:
        reader.Read(_fGamma);
        break;
    case TOKEN_ADAPTER:
        reader.Read(_nAdapter);
        break;
    case TOKEN_VSYNC:
        reader.Read(_bVSync);
        break;
    case TOKEN_DEBUGMONITOR:
        reader.Read(_bDebugMonitor);
        break;
    // Keys that are accepted but have no effect. The value must still be read, or it would be left
    // in the input and taken for the next key. WriteMembers does not write them, so they vanish at
    // the next save.
    case TOKEN_FIRSTRUN:
    case TOKEN_ANTI_ALIAS_GEOMETRY:
    case TOKEN_DYNAMIC_LIGHTS: {
        bool ignored = false;
        reader.Read(ignored);
        break;
    }
    case TOKEN_USERANISOTROPY: {
        int ignored = 0;
        reader.Read(ignored);
        break;
    }
    default:
        CPersistent::ReadMember(reader, token);
        break;
    }
}

int CGraphicsSettings::GetMultisamplingLevel() const
{
    // The test for more than 1 has to come first: for 0 or 1 samples the index would be negative,
    // be clamped to 0 and give the answer for 2 samples. A setting of 4 looks at record 2.
    if (_nMultisampling > 1 && GetMultisampling(_nMultisampling - 2).bSupported)
        return _nMultisampling;
    return 0;
}

// Returns a reference into the shared table, so a change made through it is seen by every user of
// the table.
SMultiSamplingData& CGraphicsSettings::GetMultisampling(int index)
{
    if (index < 0)
        index = 0;
    if (index >= MULTISAMPLING_RECORDS)
        index = MULTISAMPLING_RECORDS - 1;
    return _MultiSamlingData[index];
}

// Runs the whole probe in one pass: adapters, multisampling, a trial device, its capabilities,
// then Close. After that it works only with copied values, clamps the settings and logs the
// result. If no device can be made, the process ends here.
void CGraphicsSettings::Init()
{
    if (!_pProbe) {
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "No graphics hardware to probe." << std::endl;
        // The settings stay as read from the file, without being clamped to any hardware.
        return;
    }
    CGraphicsProbe& probe = *_pProbe;

    // Asked before Open, so a probe must be able to answer it without its window and root object.
    _nVideoMemory = probe.GetVideoMemory();
    probe.Open();

    int const adapters = probe.GetAdapterCount();
    {
        auto line = Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE);
        line << "Graphic Adapters: ";
        for (int i = 0; i < adapters; ++i)
            line << "\t" << i << ": " << probe.GetAdapterIdentifier(i).Description;
        line << std::endl;
    }
    // Has to precede the checks below, which pass the adapter number on to the probe. With two
    // adapters, 0 and 1 are accepted and 2 falls back to 0.
    if (_nAdapter >= adapters || _nAdapter < 0) {
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
            << "Error in settings.txt. \"adapter\" has an invalid value. Setting it to 0." << std::endl;
        _nAdapter = 0;
    }
    // The debug monitor changes only the adapter that is probed. _nAdapter keeps its value, so the
    // choice is not written to the settings as an adapter number.
    int const probeAdapter = _bDebugMonitor ? 1 : _nAdapter;

    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Checking for multi-sampling support:" << std::endl;
    int highestSupported = 0;
    // The bounds match the table: 2 to 16 samples fill records 0 to 14. Changing them means
    // changing MULTISAMPLING_RECORDS as well. Support is asked for the current window mode, so
    // _bFullScreen must be settled before Init.
    for (int samples = 2; samples <= 16; ++samples) {
        SMultiSamplingData& record = _MultiSamlingData[samples - 2];
        int qualityLevels = 0;
        if (probe.CheckMultiSampleType(probeAdapter, !_bFullScreen, samples, qualityLevels)) {
            record.bSupported = true;
            // The highest usable quality index, as levels count from 0: a card with 4 levels gives
            // 3.
            record.nQuality = qualityLevels - 1;
            highestSupported = samples;
            Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "\t" << samples << " samples supported." << std::endl;
        } else if (samples == _nMultisampling) {
            Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
                << "\t" << samples << " samples NOT supported, yet set as option. Changing to 2 samples." << std::endl;
            _nMultisampling = 2;
        }
    }
    // Catches what the loop cannot: a setting above 16, or a card with no support at all, which
    // gives 0. With 8 set and only 2 and 4 supported, the loop has already chosen 2 and this
    // leaves it. If 2 itself is unsupported but 4 is not, the setting stays 2 and
    // GetMultisamplingLevel answers 0.
    if (highestSupported < _nMultisampling)
        _nMultisampling = highestSupported;

    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Using Adapter [" << probeAdapter << "]:" << std::endl;
    // Hardware vertex processing is tried first and software only if that fails.
    // _nVertexProcessing records which one worked, for whoever makes the real device later.
    if (probe.CreateDevice(probeAdapter, true)) {
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
            << "Succeeded to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING]." << std::endl;
        _nVertexProcessing = HARDWARE_VERTEXPROCESSING;
    } else {
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
            << "Failed to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING]... trying software." << std::endl;
        if (probe.CreateDevice(probeAdapter, false)) {
            Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
                << "Succeeded to create a device [D3DCREATE_SOFTWARE_VERTEXPROCESSING]." << std::endl;
            _nVertexProcessing = SOFTWARE_VERTEXPROCESSING;
        } else {
            Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Failed to create a device." << std::endl;
            if (adapters > 1) {
                Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
                    << "This might be because you have more than one screen/graphics card.\nYou could try to write "
                       "adapter=1 in the settings.txt file."
                    << std::endl;
                probe.ShowMessage("Error",
                                  "Failed to create a graphics device.\nThis might be because you have more than one "
                                  "screen/graphics card.\nYou could try to write adapter=1 in the settings.txt file.");
            } else {
                probe.ShowMessage("Error", "Failed to create a graphics device.\nExiting.");
            }
            // Ends the process after the message has been shown, so the code below can count on a
            // created device.
            std::exit(0);
        }
    }

    // Returned by value, so the capabilities can still be used after Close.
    CGraphicsProbe::SCaps const caps = probe.GetCaps();
    if (adapters > 0) {
        CGraphicsProbe::SAdapterIdentifier const id = probe.GetAdapterIdentifier(0);
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Graphics device: " << id.Description << std::endl;
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Graphics driver: " << id.Driver << std::endl;
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
            << " Driver version: " << (id.nDriverVersionLowPart & 0xFFFF) << std::endl;
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
            << "\n\n\nDumping all gfx info:\n"
            << "VendorId:\t" << id.nVendorId << "\n"
            << "DeviceId:\t" << id.nDeviceId << "\n"
            << "SubSysId:\t" << id.nSubSysId << "\n"
            << "Revision:\t" << id.nRevision << "\n"
            << "DriverVersion.HighPart:\t" << id.nDriverVersionHighPart << "\n"
            << "DriverVersion.LowPart:\t" << id.nDriverVersionLowPart << "\n"
            << "\n\n";
    }

    // Direct3D puts a shader type tag in the upper 16 bits of the version, so these are masked off
    // before comparing; otherwise the tag alone would make the number large enough. The format
    // check is asked only for cards below 3.0, and must come before Close.
    _bInstancing = (caps.nVertexShaderVersion & 0xFFFF) >= 0x0300 || probe.CheckInstancingFormat();
    if (_bInstancing)
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Instancing supported.\n";

    probe.Close();

    _bTransformAndLighting = caps.bTransformAndLighting;
    _nMaxAnisotropy = caps.nMaxAnisotropy;
    _nVertexShaderVersion = static_cast<int>(caps.nVertexShaderVersion & 0xFFFF);
    _nPixelShaderVersion = static_cast<int>(caps.nPixelShaderVersion & 0xFFFF);
    // Brings the setting into 0 to the card's maximum: 16 on a card that offers 8 becomes 8, and
    // on a card without anisotropic filtering it becomes 0.
    if (_nAnisotropicFiltering > _nMaxAnisotropy)
        _nAnisotropicFiltering = _nMaxAnisotropy;
    if (_nAnisotropicFiltering < 0)
        _nAnisotropicFiltering = 0;

    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Video memory amount: " << _nVideoMemory << "MB" << std::endl;
    if (_bTransformAndLighting)
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Support for T&L found." << std::endl;
    else
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
            << "No support for T&L!  This will have a huge impact on performance..." << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "MaxSimultaneousTextures: " << caps.nMaxSimultaneousTextures
                                                << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "MaxVertexBlendMatrices: " << caps.nMaxVertexBlendMatrices
                                                << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "MaxVertexBlendMatrixIndex: " << caps.nMaxVertexBlendMatrixIndex
                                                << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "MaxSimultaneousTextures: " << caps.nMaxSimultaneousTextures
                                                << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "MaxTextureBlendStages: " << caps.nMaxTextureBlendStages
                                                << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
        << "Support for Anisotropic filtering " << (_nMaxAnisotropy == 0 ? " not " : "") << "found." << std::endl;
    if (_nMaxAnisotropy > 0) {
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "\tMax Anisotropic filtering: " << _nMaxAnisotropy << std::endl;
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
            << "\tAnisotropic filtering set to: " << _nAnisotropicFiltering << std::endl;
    }
    // The masked version is 0 when the card reports no shader support, so 0 must not be printed as
    // version "0.0".
    if (_nVertexShaderVersion != 0)
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
            << "Vertex Shader version: " << ShaderVersionText(_nVertexShaderVersion) << std::endl;
    else
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Vertex Shader not supported!" << std::endl;
    if (_nPixelShaderVersion != 0)
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
            << "Pixel Shader version: " << ShaderVersionText(_nPixelShaderVersion) << std::endl;
    else
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Pixel Shader not supported!" << std::endl;
}

// Adds to the list without clearing it. Calling it again is harmless, since AddResolution drops
// what is already there.
void CGraphicsSettings::EnumerateDisplayModes(CGraphicsProbe& probe)
{
    int const count = probe.GetDisplayModeCount();
    for (int i = 0; i < count; ++i) {
        int width = 0, height = 0, refresh = 0;
        probe.GetDisplayMode(i, width, height, refresh);
        if (refresh > 0 && refresh < MIN_REFRESH)
            continue;
        // Both sides must reach the minimum: 1280 x 720 is left out because of its height,
        // although it is wide enough.
        if (width < MIN_WIDTH || height < MIN_HEIGHT)
            continue;
        Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
            << "Usable res: " << width << " " << height << " " << refresh << std::endl;
        AddResolution(width, height, refresh);
    }
}

// Keeps one entry per size and gathers the rates under it: 1920 x 1080 at 60 and then at 75 makes
// one entry with two rates. It applies no limits of its own; the callers filter first.
void CGraphicsSettings::AddResolution(int width, int height, int refresh)
{
    for (int i = 0; i < _Resolutions.GetSize(); ++i) {
        CResolution& resolution = _Resolutions[i];
        if (resolution.GetWidth() == width && resolution.GetHeight() == height) {
            CArray<int>& rates = resolution.GetRefreshRates();
            for (int r = 0; r < rates.GetSize(); ++r)
                if (rates[r] == refresh)
                    return;
            rates.Add(refresh);
            return;
        }
    }
    CResolution resolution(width, height);
    resolution.GetRefreshRates().Add(refresh);
    _Resolutions.Add(resolution);
}

// A desktop below the minimum size is left out without a log line.
void CGraphicsSettings::AddDesktopResolution(int width, int height, int refresh)
{
    if (width < MIN_WIDTH || height < MIN_HEIGHT)
        return;
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
        << "Screen size: " << width << " " << height << " " << refresh << std::endl;
    AddResolution(width, height, refresh);
}

// Must follow the same matching rules as FindBestResolution. An exact match needs no test of its
// own, as it already shares the width.
bool CGraphicsSettings::OffersNear(CPoint<int> const& wanted) const
{
    for (int i = 0; i < _Resolutions.GetSize(); ++i)
        if (_Resolutions[i].GetWidth() == wanted.x || _Resolutions[i].GetHeight() == wanted.y)
            return true;
    return false;
}

// Searches in three steps: the exact size, then the same height with the nearest width, then the
// same width with the nearest height. A size that differs in both is not considered, however
// close. For 1900 x 1080, an offered 1920 x 1080 wins with a distance of 20 and a 1900 x 1200 is
// not looked at. If nothing matches, the wanted size comes back and the refresh rate is left
// alone.
CPoint<int> CGraphicsSettings::FindBestResolution(CPoint<int> const& wanted, bool safest)
{
    int chosen = -1;
    for (int i = 0; i < _Resolutions.GetSize() && chosen < 0; ++i)
        if (_Resolutions[i].GetWidth() == wanted.x && _Resolutions[i].GetHeight() == wanted.y)
            chosen = i;
    if (chosen < 0) {
        int bestDistance = 0;
        for (int i = 0; i < _Resolutions.GetSize(); ++i) {
            if (_Resolutions[i].GetHeight() != wanted.y)
                continue;
            int const distance = std::abs(_Resolutions[i].GetWidth() - wanted.x);
            // The strict comparison keeps the entry found first when two are equally near. The
            // test for a negative index lets the first candidate in, as bestDistance holds no real
            // distance yet.
            if (chosen < 0 || distance < bestDistance) {
                chosen = i;
                bestDistance = distance;
            }
        }
    }
    // Reached without a choice only if no offered size has the wanted height. For 1280 x 800 with
    // 1280 x 1024 and 1280 x 768 offered, the distances are 224 and 32, so the second is taken.
    if (chosen < 0) {
        int bestDistance = 0;
        for (int i = 0; i < _Resolutions.GetSize(); ++i) {
            if (_Resolutions[i].GetWidth() != wanted.x)
                continue;
            int const distance = std::abs(_Resolutions[i].GetHeight() - wanted.y);
            if (chosen < 0 || distance < bestDistance) {
                chosen = i;
                bestDistance = distance;
            }
        }
    }
    if (chosen < 0) {
        Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
            << "The resolution \"" << wanted.x << "x" << wanted.y
            << "\" (or something similar) isn't supported by your screen. Please change resolution in settings.txt."
            << std::endl;
        return wanted;
    }
    CResolution& resolution = _Resolutions[chosen];
    if (safest)
        FindSafestRefresh(resolution);
    else
        FindBestRefresh(resolution);
    return CPoint<int>(resolution.GetWidth(), resolution.GetHeight());
}

// Takes the lowest listed rate whatever was set before: 75, 60 and 1000 give 60. If no rate
// qualifies, 60 is used.
void CGraphicsSettings::FindSafestRefresh(CResolution& resolution)
{
    // Rates of 1000 Hz and more are bogus entries of some drivers.
    int lowest = -1;
    CArray<int> const& rates = resolution.GetRefreshRates();
    for (int i = 0; i < rates.GetSize(); ++i)
        if (rates[i] < 1000 && (lowest < 0 || rates[i] < lowest))
            lowest = rates[i];
    _nRefreshRate = lowest < 0 ? 60 : lowest;
}

// Moves the current rate to the nearest one listed for the size: 70 with 60, 75 and 144 offered
// has distances 10, 5 and 74 and becomes 75. On a tie the rate listed first wins.
void CGraphicsSettings::FindBestRefresh(CResolution& resolution)
{
    // A rate of 0 means none is chosen, as SetFullscreen leaves it for a window, and must not be
    // turned into the lowest listed rate.
    if (_nRefreshRate == 0)
        return;
    CArray<int> const& rates = resolution.GetRefreshRates();
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < rates.GetSize(); ++i) {
        int const distance = std::abs(rates[i] - _nRefreshRate);
        if (best < 0 || distance < bestDistance) {
            best = rates[i];
            bestDistance = distance;
        }
    }
    // With an empty rate list the current rate is kept.
    if (best >= 0)
        _nRefreshRate = best;
}
