/*
 * Resolves data files to paths in the base folders or in the active mod's copies of them. LoadMod
 * has the mod file read through ReadMember, which records one action per named folder, and
 * InitPostRead then turns those actions into mod paths. GetFilePath and GetFileList work from the
 * recorded actions and directories, whose arrays share one index with the folder names. Init has
 * to run before AccessInstance has an object to give out.
 */
#include "engine/frame/directorysettings.h"

#include "engine/foundation/file.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"

namespace {
constexpr int TOKEN_NAME = 26;
constexpr int TOKEN_REPLACE = 989;
constexpr int TOKEN_EXTEND = 990;

// The order must follow the DIRECTORIES enum, since the enum value is the index: LOCALISATION is 5
// and finds "localisation". The names must stay lower case because SetAction lowers the mod's text
// before it compares.
constexpr char const* FOLDER_NAMES[CDirectorySettings::NUMBER_OF_DIRECTORIES] = {
    "common", "events", "gfx", "history", "interface", "localisation", "map", "sound"};

bool IsValidFolder(int folder) { return folder >= 0 && folder < CDirectorySettings::NUMBER_OF_DIRECTORIES; }

// A mod is one file directly in the mod folder: its name holds no separator and is no
// "." or "..", so "mod\<name>" stays inside the data folder.
bool IsPlainFileName(CString const& name)
{
    if (name.IsEmpty() || name == CString(".") || name == CString(".."))
        return false;
    return name.Find('/') < 0 && name.Find('\\') < 0;
}

}  // namespace

CDirectorySettings* CDirectorySettings::_pDirectorySettings = nullptr;

CDirectorySettings::CDirectorySettings() : _bError(false)
{
    // Until a mod is loaded both directory arrays hold the same names, so a lookup gives the base
    // path whichever array it uses.
    for (int i = 0; i < NUMBER_OF_DIRECTORIES; ++i) {
        _ModActions[i] = NOT_MODDED;
        _BaseDirectories[i] = FOLDER_NAMES[i];
        _ModDirectories[i] = FOLDER_NAMES[i];
    }
}

CDirectorySettings::~CDirectorySettings() = default;

void CDirectorySettings::Init() { _pDirectorySettings = new CDirectorySettings(); }

CDirectorySettings* CDirectorySettings::AccessInstance() { return _pDirectorySettings; }

void CDirectorySettings::Deinit()
{
    delete _pDirectorySettings;
    // With the pointer cleared, AccessInstance returns null again and a second Deinit deletes
    // nothing.
    _pDirectorySettings = nullptr;
}

bool CDirectorySettings::LoadMod(CString const& name)
{
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Loading mod " << name << std::endl;
    // Undoes the redirection of an earlier load before anything can fail, so a refused name or a
    // missing mod file leaves every folder on its base path.
    for (int i = 0; i < NUMBER_OF_DIRECTORIES; ++i)
        _ModDirectories[i] = _BaseDirectories[i];

    if (!IsPlainFileName(name)) {
        Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
            << "Mod name \"" << name << "\" is not the name of a file in the mod folder." << std::endl;
        return false;
    }
    CString const path = CString("mod\\") + name + ".mod";
    if (!CSystem::AccessInstance()->FileExists(path)) {
        Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Modfile " << path << " couldn't be opened." << std::endl;
        return false;
    }

    // Must be set before Read, because InitPostRead builds the mod paths from this name.
    _ModName = name;
    _bError = false;
    bool readOk = false;
    try {
        CReader reader(new CTextLexer(new CBufferedInputDiscFile(path, false)), "UNNAMED_SESSION");
        Read(reader);
        readOk = reader.IsOk();
    } catch (CFileException const&) {
        // The file can still fail to open after the FileExists test. readOk then stays false and
        // the load ends as a failure below.
        Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Modfile " << path << " couldn't be opened." << std::endl;
    }
    // InitPostRead is skipped after a reading error; the recognised folders still apply.
    if (!readOk)
        InitPostRead();

    // The names are cleared only here, after InitPostRead has used _ModName. An unknown folder
    // fails the load even when the reader itself reports no error.
    if (_bError || !readOk) {
        _ModName = CString();
        _DisplayName = CString();
        return false;
    }
    return true;
}

// Reads a folder name in any case and stores the action for it. If a mod names a folder twice, the
// later line wins. An unknown name only sets _bError, which LoadMod checks once reading is over.
void CDirectorySettings::SetAction(CReader& reader, int action)
{
    CString folder;
    reader.Read(folder, false);
    folder.ToLower();
    for (int i = 0; i < NUMBER_OF_DIRECTORIES; ++i) {
        if (folder == _BaseDirectories[i]) {
            _ModActions[i] = action;
            return;
        }
    }
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Error in modfile. Token \"" << folder << "\" is not recognised." << std::endl;
    _bError = true;
}

void CDirectorySettings::ReadMember(CReader& reader, int token)
{
    switch (token) {
    case TOKEN_NAME:
        reader.Read(_DisplayName, false);
        break;
    case TOKEN_REPLACE:
        SetAction(reader, REPLACE);
        break;
    case TOKEN_EXTEND:
        SetAction(reader, EXTEND);
        break;
    default:
        // An unknown key is passed over without setting _bError, unlike an unknown folder name.
        reader.SkipToken();
        break;
    }
}

// Redirects the folders that have an action: with the mod name "foo" and gfx extended, entry 2
// becomes "mod\foo\gfx". The others keep their base name.
void CDirectorySettings::InitPostRead()
{
    for (int i = 0; i < NUMBER_OF_DIRECTORIES; ++i)
        if (_ModActions[i] != NOT_MODDED)
            _ModDirectories[i] = CString("mod\\") + _ModName + "\\" + _BaseDirectories[i];
}

int CDirectorySettings::GetModAction(int folder) const
{
    return IsValidFolder(folder) ? _ModActions[folder] : NOT_MODDED;
}

CString CDirectorySettings::GetOriginalDirectory(int folder) const
{
    return IsValidFolder(folder) ? _BaseDirectories[folder] : CString();
}

CString CDirectorySettings::GetModDirectory(int folder) const
{
    return IsValidFolder(folder) ? _ModDirectories[folder] : CString();
}

bool CDirectorySettings::IsConfinedPath(CString const& path)
{
    int start = 0;
    int const size = path.GetSize();
    // The loop runs one step past the last character so that the end closes a part as a separator
    // does; without it a trailing ".." would pass. In "\..\x" the second separator is at 3 and the
    // part starts at 1, so its length is 2 and both characters are dots: refused. A name such as
    // "..." has length 3 and passes.
    for (int i = 0; i <= size; ++i) {
        if (i == size || path[i] == '/' || path[i] == '\\') {
            if (i - start == 2 && path[start] == '.' && path[start + 1] == '.')
                return false;
            start = i + 1;
        }
    }
    return true;
}

CString CDirectorySettings::GetCorrectFileName(CString const& modDirectory, CString const& baseDirectory,
                                               CString const& file)
{
    if (!IsConfinedPath(file)) {
        Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
            << "The file \"" << file << "\" lies outside its data folder and is not read." << std::endl;
        return CString();
    }
    CString const modFile = modDirectory + file;
    if (CSystem::AccessInstance()->FileExists(modFile))
        return modFile;
    return baseDirectory + file;
}

CString CDirectorySettings::GetFilePath(int folder, CString const& file) const
{
    CString base = GetOriginalDirectory(folder);
    // A replaced folder swaps the base for the mod's directory and does not test whether the file
    // exists, so there is no fallback. An extended folder leaves the choice, and the check of the
    // file part, to GetCorrectFileName.
    int const action = GetModAction(folder);
    if (action == REPLACE)
        base = GetModDirectory(folder);
    if (action == EXTEND)
        return GetCorrectFileName(GetModDirectory(folder), base, file);
    if (!IsConfinedPath(file)) {
        Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
            << "The file \"" << file << "\" lies outside its data folder and is not read." << std::endl;
        return CString();
    }
    return base + file;
}

CList<CString> CDirectorySettings::GetFileList(int folder, CString const& suffix) const
{
    CSystem* system = CSystem::AccessInstance();
    int const action = GetModAction(folder);
    // Stays empty for an unmodded folder, so nothing is held back from the base list. For a
    // replaced folder the base list stays empty instead.
    CList<CString> modNames;
    if (action != NOT_MODDED)
        modNames = system->GetFileNames(GetModDirectory(folder), suffix);
    CList<CString> baseNames;
    if (action != REPLACE)
        baseNames = system->GetFileNamesExcept(GetOriginalDirectory(folder), modNames, suffix);

    // The names come without a separator, so one is added here, whereas GetFilePath expects it at
    // the front of its file argument.
    CList<CString> paths;
    for (CList<CString>::Iterator it = baseNames.GetHead(); it; it++)
        paths.Append(GetOriginalDirectory(folder) + "/" + *it);
    for (CList<CString>::Iterator it = modNames.GetHead(); it; it++)
        paths.Append(GetModDirectory(folder) + "/" + *it);
    return paths;
}
