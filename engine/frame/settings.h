#pragma once
// The game's one settings object. It extends the engine settings with what the game
// remembers between runs: the player name and last host of the multiplayer menu, the
// online lobby's address, the autosave interval, the outliner's visible entry types and
// the map drawing options. Everything is kept in "settings.txt", after the engine keys.
// `CSettings::AccessInstance()` creates it with its defaults on first use; start-up
// then loads it.

#include <cstdint>

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/frame/systemsettings.h"

class CReader;
class CWriter;

// The map drawing switches the player chooses and the mask the current map mode allows.
// The user options mirror the three saved switches in fixed bits (trees 1, on-map objects
// 64, full water 256); the options in force are user options AND map options.
class CMapRenderingOptions : public CPersistent {
public:
    enum MODE { MODE_TERRAIN = 0, MODE_POLITICAL = 2, MODE_RELIGION = 3, MODE_TRADE = 4, MODE_EMPIRE = 5, MODE_DIPLOMACY = 6 };

    static constexpr uint32_t OPTION_TREES = 1u << 0;
    static constexpr uint32_t OPTION_ONMAP_OBJECTS = 1u << 6;
    static constexpr uint32_t OPTION_FULL_WATER = 1u << 8;

    CMapRenderingOptions();
    ~CMapRenderingOptions() override;

    void WriteMembers(CWriter& writer) override;
    void ReadMember(CReader& reader, int token) override;
    // Sets the user-option bits from the three switches, as the setters do.
    void InitPostRead() override;

    void SetRenderTrees(bool render);
    void SetOnmapObjects(bool use);
    void SetSimpleWater(bool simple);
    void SetMode(MODE mode) { _eMode = mode; }
    MODE GetMode() const { return _eMode; }
    void SetMapOptions(uint32_t options) { _nMapOptions = options; }
    uint32_t GetOptions() const { return _nUserOptions & _nMapOptions; }
    uint32_t GetUserOptions() const { return _nUserOptions; }
    // The developer's bits beyond the three switches (the statistics overlay's among them).
    void SetUserOptions(uint32_t options) { _nUserOptions = options; }
    bool RenderTrees() const { return _bRenderTrees; }
    bool UseOnmapObjects() const { return _bOnmap; }
    bool UseSimpleWater() const { return _bSimpleWater; }

private:
    bool _bRenderTrees;
    bool _bSimpleWater;
    uint32_t _nUserOptions;
    uint32_t _nMapOptions;
    MODE _eMode;
    bool _bOnmap;
};

class CSettings : public CSystemSettings {
public:
    enum AUTOSAVE { NEVER = 0, MONTHLY = 1, HALFYEAR = 2, YEARLY = 3, FIVE_YEAR = 4 };

    CSettings();
    ~CSettings() override;

    // The singleton, created with its defaults on first use; never null.
    static CSettings* AccessInstance();
    // Deletes the singleton; the next access creates a fresh one.
    static void UninitialiseInstance();

    void WriteMembers(CWriter& writer) override;
    void ReadMember(CReader& reader, int token) override;

    CString const& GetLastName() const { return _LastPlayer; }
    void SetLastName(CString const& name) { _LastPlayer = name; }
    CString const& GetLastHost() const { return _LastHost; }
    void SetLastHost(CString const& host) { _LastHost = host; }
    CString const& GetMetaserverAdress() const { return _ServerAddress; }
    void SetMetaserverAdress(CString const& address) { _ServerAddress = address; }
    AUTOSAVE GetAutosave() const { return _eAutosave; }
    void SetAutosave(AUTOSAVE autosave) { _eAutosave = autosave; }
    // The list itself, not a copy.
    CList<int>* GetVisibleOutlinerTypes() { return &_OutlinerTypes; }
    CMapRenderingOptions* GetMapRenderOptions() { return &_MapRenderingOptions; }

    // The keyword of an interval ("NEVER" ... "FIVE_YEAR"); empty for any other value.
    static CString GetAutosaveString(AUTOSAVE autosave);
    // Exact, case-sensitive; any other text gives NEVER.
    static AUTOSAVE GetAutosaveFromString(CString const& text);

    // The host name of the online lobby service the build talks to.
    static char const* const DEFAULT_SERVER_ADDRESS;

private:
    CMapRenderingOptions _MapRenderingOptions;
    CString _LastPlayer;
    CString _LastHost;
    CString _ServerAddress;
    AUTOSAVE _eAutosave;
    CList<int> _OutlinerTypes;

    static CSettings* _pInstance;
};
