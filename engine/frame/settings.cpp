/*
 * Saves and restores the game's settings as keyword statements, added to those of the engine
 * settings base class. Writing and reading meet through shared token numbers, and a token not
 * handled here goes to the base. The drawing options form a nested block and hold their switches
 * twice, as saved bools and as bits in the user options; the bools alone are written, so the bits
 * are rebuilt after a read. One shared object holds it all, made on first access and deleted at
 * process exit.
 */
#include "engine/frame/settings.h"

#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

namespace {

constexpr int TOKEN_MAPRENDERINGOPTIONS = 392;
constexpr int TOKEN_RENDERTREES = 393;
constexpr int TOKEN_LASTPLAYER = 399;
constexpr int TOKEN_LASTHOST = 400;
constexpr int TOKEN_SERVERADRESS = 401;
constexpr int TOKEN_OUTLINER = 404;
constexpr int TOKEN_ONMAP = 836;
constexpr int TOKEN_AUTOSAVE = 958;
constexpr int TOKEN_SIMPLEWATER = 994;

// A stored loopback lobby address is a leftover of a test set-up, never what a player wants.
constexpr char const* LOOPBACK_HOST = "localhost";

// Indexed by the AUTOSAVE value, so the order must match the enum: YEARLY is 3 and entry 3 is
// "YEARLY". A new interval needs its place in both.
constexpr char const* AUTOSAVE_NAMES[] = {"NEVER", "MONTHLY", "HALFYEAR", "YEARLY", "FIVE_YEAR"};
constexpr int AUTOSAVE_COUNT = static_cast<int>(sizeof(AUTOSAVE_NAMES) / sizeof(AUTOSAVE_NAMES[0]));

// Leaves the other bits alone: 0xFFFF with bit 64 switched off becomes 0xFFBF.
void SetBit(uint32_t& options, uint32_t bit, bool on)
{
    if (on)
        options |= bit;
    else
        options &= ~bit;
}

}  // namespace

char const* const CSettings::DEFAULT_SERVER_ADDRESS = "lobby.grandstrategy.invalid";
CSettings* CSettings::_pInstance = nullptr;

// Deletes the singleton at process exit.
static struct SSettingsCleanup {
    ~SSettingsCleanup() { CSettings::UninitialiseInstance(); }
} s_SettingsCleanup;

// With the low 16 bits set, the user options agree with the switches from the start: trees on,
// on-map objects on, and full water on because simple water is off.
CMapRenderingOptions::CMapRenderingOptions()
    : _bRenderTrees(true), _bSimpleWater(false), _nUserOptions(0xFFFF), _nMapOptions(0xFFFF), _eMode(MODE_TERRAIN),
      _bOnmap(true)
{
}

CMapRenderingOptions::~CMapRenderingOptions() = default;

void CMapRenderingOptions::SetRenderTrees(bool render)
{
    _bRenderTrees = render;
    SetBit(_nUserOptions, OPTION_TREES, render);
}

void CMapRenderingOptions::SetOnmapObjects(bool use)
{
    _bOnmap = use;
    SetBit(_nUserOptions, OPTION_ONMAP_OBJECTS, use);
}

void CMapRenderingOptions::SetSimpleWater(bool simple)
{
    _bSimpleWater = simple;
    // The sense is reversed, since the bit stands for full water: choosing simple water turns
    // 0xFFFF into 0xFEFF.
    SetBit(_nUserOptions, OPTION_FULL_WATER, !simple);
}

void CMapRenderingOptions::WriteMembers(CWriter& writer)
{
    writer.Write(TOKEN_RENDERTREES, _bRenderTrees);
    writer.Write(TOKEN_ONMAP, _bOnmap);
    writer.Write(TOKEN_SIMPLEWATER, _bSimpleWater);
}

void CMapRenderingOptions::ReadMember(CReader& reader, int token)
{
    switch (token) {
    case TOKEN_RENDERTREES:
        reader.Read(_bRenderTrees);
        break;
    case TOKEN_ONMAP:
        reader.Read(_bOnmap);
        break;
    case TOKEN_SIMPLEWATER:
        reader.Read(_bSimpleWater);
        break;
    default:
        CPersistent::ReadMember(reader, token);
        break;
    }
}

// Going through the setters changes just the three switch bits and keeps the rest of the user
// options. A second call gives the same result, so ReadMember of CSettings can repeat it.
void CMapRenderingOptions::InitPostRead()
{
    SetRenderTrees(_bRenderTrees);
    SetOnmapObjects(_bOnmap);
    SetSimpleWater(_bSimpleWater);
}

CSettings::CSettings() : _ServerAddress(DEFAULT_SERVER_ADDRESS), _eAutosave(YEARLY) {}

CSettings::~CSettings() = default;

CSettings* CSettings::AccessInstance()
{
    if (!_pInstance)
        _pInstance = new CSettings();
    return _pInstance;
}

void CSettings::UninitialiseInstance()
{
    // Deleting null does nothing, so this may run again at exit after an earlier call.
    delete _pInstance;
    _pInstance = nullptr;
}

CString CSettings::GetAutosaveString(AUTOSAVE autosave)
{
    int const index = static_cast<int>(autosave);
    // An enum can hold a number cast from elsewhere, so the index is checked before it reaches the
    // array.
    if (index < 0 || index >= AUTOSAVE_COUNT)
        return CString();
    return CString(AUTOSAVE_NAMES[index]);
}

CSettings::AUTOSAVE CSettings::GetAutosaveFromString(CString const& text)
{
    for (int i = 0; i < AUTOSAVE_COUNT; ++i)
        if (text == CString(AUTOSAVE_NAMES[i]))
            return static_cast<AUTOSAVE>(i);
    return NEVER;
}

void CSettings::WriteMembers(CWriter& writer)
{
    CSystemSettings::WriteMembers(writer);
    writer.Write(TOKEN_MAPRENDERINGOPTIONS, _MapRenderingOptions);
    writer.Write(TOKEN_LASTPLAYER, _LastPlayer);
    writer.Write(TOKEN_LASTHOST, _LastHost);
    writer.Write(TOKEN_SERVERADRESS, _ServerAddress);
    writer.Write(TOKEN_AUTOSAVE, GetAutosaveString(_eAutosave));
    writer.WriteUniformWithSpace(TOKEN_OUTLINER, _OutlinerTypes);
}

void CSettings::ReadMember(CReader& reader, int token)
{
    switch (token) {
    case TOKEN_MAPRENDERINGOPTIONS:
        if (IsBlockValue(reader)) {
            reader.Read(_MapRenderingOptions);
            // The bits follow the switches even when an earlier error kept Read from doing it.
            _MapRenderingOptions.InitPostRead();
        }
        break;
    case TOKEN_LASTPLAYER:
        reader.Read(_LastPlayer, false);
        break;
    case TOKEN_LASTHOST:
        reader.Read(_LastHost, false);
        break;
    case TOKEN_SERVERADRESS: {
        // Starts from the current address, so a read that stores nothing assigns the same address
        // back.
        CString address = _ServerAddress;
        reader.Read(address, false);
        if (address != CString(LOOPBACK_HOST))
            _ServerAddress = address;
        break;
    }
    case TOKEN_OUTLINER:
        if (IsBlockValue(reader)) {
            // Emptied so that the stored list replaces the current one, and only once a block is
            // known to follow; a value of another form leaves the list as it was.
            _OutlinerTypes.RemoveAll();
            reader.ReadUniform(_OutlinerTypes);
        }
        break;
    case TOKEN_AUTOSAVE: {
        CString text;
        reader.Read(text, false);
        // Empty text keeps the current interval, but an unknown word such as "WEEKLY" gives NEVER,
        // not the YEARLY the constructor sets.
        if (!text.IsEmpty())
            _eAutosave = GetAutosaveFromString(text);
        break;
    }
    default:
        CSystemSettings::ReadMember(reader, token);
        break;
    }
}
