#pragma once
// The data folders and the active mod. The game reads its data from eight folders below
// the data folder. A mod is a text file "mod\<name>.mod" that says, folder by folder,
// whether the mod's own copy of the folder ("mod\<name>\<folder>") replaces the base
// folder or extends it; an extended folder falls back to the base folder file by file.
// Every loader turns a file of a folder into a path through this object. A mod's names
// are confined to the data folder: a mod name is one plain file name, a folder must be
// one of the eight, and a file part that climbs out of its folder ("..") resolves to
// nothing.

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CReader;

class CDirectorySettings : public CPersistent {
public:
    enum DIRECTORIES {
        COMMON = 0,
        EVENTS = 1,
        GFX = 2,
        HISTORY = 3,
        INTERFACE = 4,
        LOCALISATION = 5,
        MAP = 6,
        SOUND = 7,
        NUMBER_OF_DIRECTORIES = 8
    };
    enum MOD_ACTION { NOT_MODDED = 0, REPLACE = 1, EXTEND = 2 };

    CDirectorySettings();
    ~CDirectorySettings() override;

    // Creates the instance (an earlier one is not deleted: start-up calls it once).
    static void Init();
    // The instance, or null before Init.
    static CDirectorySettings* AccessInstance();
    static void Deinit();

    // Loads "mod\<name>.mod"; true when it loaded without error.
    bool LoadMod(CString const& name);

    void ReadMember(CReader& reader, int token) override;
    void InitPostRead() override;

    // The mod's display name (a localisation key); empty without a loaded mod.
    CString GetName() const { return _DisplayName; }
    // The name given to LoadMod that loaded; empty without a mod.
    CString const& GetModName() const { return _ModName; }
    int GetModAction(int folder) const;
    CString GetOriginalDirectory(int folder) const;
    // "mod\<name>\<folder>" for a modded folder, otherwise the folder name itself.
    CString GetModDirectory(int folder) const;

    // modDirectory + file when that file exists, otherwise baseDirectory + file. The file
    // part carries its own leading separator ("\defines.txt"). Empty for a file part
    // that climbs out of its folder.
    static CString GetCorrectFileName(CString const& modDirectory, CString const& baseDirectory, CString const& file);
    // The path of one file of a folder, as every loader resolves it: replaced folders
    // only from the mod, extended folders from the mod where it has the file.
    CString GetFilePath(int folder, CString const& file) const;
    // The files of a folder that end in the suffix, in reading order: the base files the
    // mod does not override, then the mod's files ("<folder>/<name>").
    CList<CString> GetFileList(int folder, CString const& suffix) const;

    // True for a relative path none of whose parts is ".." (either separator).
    static bool IsConfinedPath(CString const& path);

private:
    CString _ModName;
    CString _DisplayName;
    bool _bError;
    int _ModActions[NUMBER_OF_DIRECTORIES];
    CString _BaseDirectories[NUMBER_OF_DIRECTORIES];
    CString _ModDirectories[NUMBER_OF_DIRECTORIES];

    void SetAction(CReader& reader, int action);

    static CDirectorySettings* _pDirectorySettings;
};
