#pragma once
// The engine's part of the user's settings: graphics, interface language, sound volumes
// and camera and mouse speeds, persisted as top-level keys of "settings.txt" in the data
// folder (the working directory). The game's settings singleton `CSettings` derives from
// this class and appends its own keys; that one object is what start-up loads, the frame
// reads every pass and shut-down saves. A missing file is no error: the defaults stay and
// the next save creates it.

#include <cstdint>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"

class CReader;
class CWriter;

class CSystemSettings : public CPersistent {
public:
    CSystemSettings();
    ~CSystemSettings() override;

    void WriteMembers(CWriter& writer) override;
    void ReadMember(CReader& reader, int token) override;
    void InitPostRead() override;

    // Reads "settings.txt" when it exists, logs the machine lines and, unless told to
    // skip it, probes the graphics hardware (`CGraphicsSettings::Init`).
    void LoadSettings(bool skipGraphicsInit);
    // Writes "settings.txt" with every key of the object through a temporary file renamed over
    // it; false (logged) when the file could not be written, the old one then whole.
    bool SaveSettings();

    // The processor's speed in MHz as the system reports it (0 when it does not), read the
    // first time and remembered for the process.
    int GetCPUSpeed() const;
    // Physical memory in MiB as the log gives it: rounded up to a multiple of 16 MiB.
    static int64_t GetRoundedMemoryMB(uint64_t bytes);

    CGraphicsSettings& GetGraphicsSettings() { return _GraphicsSettings; }
    CGUISettings& GetGUISettings() { return _GUISettings; }
    // The condition text look-ups pass (the interface settings' condition).
    STextFormatCondition const& GetTextFormatCondition() const { return _GUISettings.GetTextFormatCondition(); }

    // Volumes in percent (100 = full); a master volume below -0.01 switches sound off.
    float GetMasterVolume() const { return _fMasterVolume; }
    void SetMasterVolume(float volume) { _fMasterVolume = volume; }
    float GetEffectsVolume() const { return _fEffectsVolume; }
    void SetEffectsVolume(float volume) { _fEffectsVolume = volume; }
    float GetMusicVolume() const { return _fMusicVolume; }
    void SetMusicVolume(float volume) { _fMusicVolume = volume; }
    float GetAmbientVolume() const { return _fAmbientVolume; }
    void SetAmbientVolume(float volume) { _fAmbientVolume = volume; }
    // Effective volumes as fractions of full volume: master x part / 10,000.
    float GetEffectiveEffectsVolume() const { return _fMasterVolume * _fEffectsVolume / 10000.0f; }
    float GetEffectiveMusicVolume() const { return _fMasterVolume * _fMusicVolume / 10000.0f; }

    float GetScrollSpeed() const { return _fScrollSpeed; }
    void SetScrollSpeed(float speed) { _fScrollSpeed = speed; }
    float GetCameraRotationSpeed() const { return _fCameraRotationSpeed; }
    void SetCameraRotationSpeed(float speed) { _fCameraRotationSpeed = speed; }
    float GetZoomSpeed() const { return _fZoomSpeed; }
    void SetZoomSpeed(float speed) { _fZoomSpeed = speed; }
    float GetMouseSpeed() const { return _fMouseSpeed; }
    void SetMouseSpeed(float speed) { _fMouseSpeed = speed; }

    // The name of the mod that loaded at start-up; not saved. Empty for the base game.
    CString const& GetActiveModName() const { return _ActiveModName; }
    void SetActiveModName(CString const& name) { _ActiveModName = name; }

    // The settings file, relative to the data folder.
    static char const* const SETTINGS_FILE;

protected:
    // True when the statement just read opens a block; otherwise reports it malformed, so
    // that a stray value never makes a block reader swallow the rest of the file.
    static bool IsBlockValue(CReader& reader);

    CGraphicsSettings _GraphicsSettings;
    CGUISettings _GUISettings;
    float _fMasterVolume;
    float _fEffectsVolume;
    float _fMusicVolume;
    float _fAmbientVolume;
    float _fScrollSpeed;
    float _fCameraRotationSpeed;
    float _fZoomSpeed;
    float _fMouseSpeed;
    CString _ActiveModName;
};
