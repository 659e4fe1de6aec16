#pragma once
// The graphics part of the user's settings: the `graphics` block of "settings.txt"
// (screen size, full screen, refresh rate, multisampling, anisotropy, shadows, gamma,
// adapter, vertical sync, debug monitor) plus what the start-up probe of the graphics
// hardware found (video memory, vertex processing, shader versions, display modes).
// Values read from the file are corrected to sane ranges; `Init` then clamps them to
// what the hardware offers. The hardware itself is reached through a `CGraphicsProbe`
// that the graphics layer installs, so this class needs no device layer of its own.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"

class CReader;
class CWriter;

// One display size and the refresh rates (Hz) in which the display offers it, in the
// order found.
class CResolution {
public:
    CResolution();
    CResolution(int width, int height);

    int GetWidth() const { return _nWidth; }
    int GetHeight() const { return _nHeight; }
    CArray<int>& GetRefreshRates() { return _RefreshRates; }
    CArray<int> const& GetRefreshRates() const { return _RefreshRates; }

    int _nWidth;
    int _nHeight;
    CArray<int> _RefreshRates;
};

// One record of the multisampling table: record i is for i + 2 samples.
struct SMultiSamplingData {
    int nSamples;
    bool bSupported;
    int nQuality;  // number of quality levels minus one
};

// What `CGraphicsSettings::Init` asks of the graphics hardware. The graphics layer
// implements it over its device layer and installs it with `CGraphicsSettings::SetProbe`;
// the calls come in the order of the probe: Open, adapters, multisampling, device, caps,
// instancing, Close.
class CGraphicsProbe {
public:
    struct SAdapterIdentifier {
        CString Description;
        CString Driver;
        uint32_t nVendorId = 0;
        uint32_t nDeviceId = 0;
        uint32_t nSubSysId = 0;
        uint32_t nRevision = 0;
        int32_t nDriverVersionHighPart = 0;
        int32_t nDriverVersionLowPart = 0;
    };
    struct SCaps {
        bool bTransformAndLighting = false;
        int nMaxAnisotropy = 0;
        uint32_t nVertexShaderVersion = 0;  // major in bits 8-15, minor in bits 0-7
        uint32_t nPixelShaderVersion = 0;
        int nMaxSimultaneousTextures = 0;
        int nMaxVertexBlendMatrices = 0;
        int nMaxVertexBlendMatrixIndex = 0;
        int nMaxTextureBlendStages = 0;
    };

    virtual ~CGraphicsProbe();
    // Video memory in megabytes.
    virtual int GetVideoMemory() = 0;
    // Creates the hidden probe window and the device layer's root object.
    virtual void Open() = 0;
    virtual int GetAdapterCount() = 0;
    virtual SAdapterIdentifier GetAdapterIdentifier(int adapter) = 0;
    // True when the adapter can render the sample count; sets the number of quality levels.
    virtual bool CheckMultiSampleType(int adapter, bool windowed, int samples, int& qualityLevels) = 0;
    // Creates the probe device with hardware or software vertex processing.
    virtual bool CreateDevice(int adapter, bool hardwareVertexProcessing) = 0;
    virtual SCaps GetCaps() = 0;
    // The instancing format check of a card below vertex shader 3.0; true when supported.
    virtual bool CheckInstancingFormat() = 0;
    // The display modes of adapter 0 in 32-bit colour.
    virtual int GetDisplayModeCount() = 0;
    virtual void GetDisplayMode(int index, int& width, int& height, int& refresh) = 0;
    // A modal error message (the probe owns the window side).
    virtual void ShowMessage(CString const& caption, CString const& text) = 0;
    // Releases the device, the root object and the probe window.
    virtual void Close() = 0;
};

class CGraphicsSettings : public CPersistent {
public:
    // Vertex-processing modes as the device layer numbers them.
    static constexpr int HARDWARE_VERTEXPROCESSING = 64;
    static constexpr int SOFTWARE_VERTEXPROCESSING = 32;
    static constexpr int MULTISAMPLING_RECORDS = 15;

    CGraphicsSettings();
    ~CGraphicsSettings() override;

    void WriteMembers(CWriter& writer) override;
    void ReadMember(CReader& reader, int token) override;

    // Probes the hardware once through the installed probe and clamps the settings to it.
    // Without a probe nothing is found: every capability stays at its default.
    virtual void Init();

    // The probe `Init` uses; not owned. Null uninstalls.
    static void SetProbe(CGraphicsProbe* probe);
    static CGraphicsProbe* GetProbe();

    int GetAdapter() const { return _nAdapter; }
    void SetFullscreen(bool fullScreen);  // off also clears the refresh rate
    bool IsFullscreen() const { return _bFullScreen; }
    void SetSize(CPoint<int> size) { _Size = size; }
    CPoint<int> GetSize() const { return _Size; }
    void SetRefreshRate(int rate) { _nRefreshRate = rate; }
    int GetRefreshRate() const { return _nRefreshRate; }
    void UseShadows(bool shadows) { _bShadows = shadows; }
    bool UseShadows() const { return _bShadows; }
    int GetShadowSize() const { return _nShadowSize; }
    void SetGamma(float gamma) { _fGamma = gamma; }
    float GetGamma() const { return _fGamma; }
    int GetMultisampling() const { return _nMultisampling; }
    // Samples; takes effect when the next device is made.
    void SetMultisampling(int samples) { _nMultisampling = samples; }
    int GetAnisotropicFiltering() const { return _nAnisotropicFiltering; }
    int GetPixelShaderVersion() const { return _nPixelShaderVersion; }
    int GetVertexShaderVersion() const { return _nVertexShaderVersion; }
    int GetVideoMemory() const { return _nVideoMemory; }
    int GetVertexProcessing() const { return _nVertexProcessing; }
    bool HasTransformAndLighting() const { return _bTransformAndLighting; }
    int GetMaxAnisotropy() const { return _nMaxAnisotropy; }
    bool SupportsInstancing() const { return _bInstancing; }
    CArray<CResolution>& GetResolutions() { return _Resolutions; }
    bool GetDebugMonitor() const { return _bDebugMonitor; }
    bool GetVSync() const { return _bVSync; }

    // The configured sample count when above 1 and supported, otherwise 0.
    int GetMultisamplingLevel() const;
    // The table record at the index clamped to 0..14 (index = samples - 2).
    static SMultiSamplingData& GetMultisampling(int index);

    // Fills the resolutions from the probe's display modes (1024 x 768 and more, 50 Hz and more).
    void EnumerateDisplayModes(CGraphicsProbe& probe);
    // A rate already listed for the size is not listed twice.
    void AddResolution(int width, int height, int refresh);
    // The screen's own size and rate, listed (under the same limits as the modes) so that the
    // desktop's size can be chosen where the screen offers no mode change.
    void AddDesktopResolution(int width, int height, int refresh);
    // The nearest offered size to the wanted one; sets the refresh rate for it.
    CPoint<int> FindBestResolution(CPoint<int> const& wanted, bool safest);
    // True when FindBestResolution finds an offered size for the wanted one (the same size,
    // or one of the same height or width) rather than keeping the wanted size.
    bool OffersNear(CPoint<int> const& wanted) const;
    void FindSafestRefresh(CResolution& resolution);
    void FindBestRefresh(CResolution& resolution);

    static SMultiSamplingData _MultiSamlingData[MULTISAMPLING_RECORDS];

protected:
    int _nVideoMemory;  // MB
    CArray<CResolution> _Resolutions;
    int _nVertexProcessing;
    bool _bTransformAndLighting;
    int _nMaxAnisotropy;
    int _nVertexShaderVersion;  // low 16 bits of the caps: major in the high byte
    int _nPixelShaderVersion;
    bool _bInstancing;
    bool _bVSync;
    bool _bDebugMonitor;
    int _nAdapter;
    CPoint<int> _Size;  // pixels
    int _nRefreshRate;  // Hz; 0 = no rate chosen (windowed)
    bool _bFullScreen;
    int _nAnisotropicFiltering;
    int _nMultisampling;  // samples
    bool _bShadows;
    float _fGamma;
    int _nShadowSize;  // texels

    static CGraphicsProbe* _pProbe;
};
