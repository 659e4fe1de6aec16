#pragma once
// Paths the Windows way on a POSIX file system. The engine and the game name their files
// relative to the data folder, with "\" as separator and in whatever case the data or the
// code happened to use ("save games\x.txt", "Map\Default.map"). Every file access of the
// engine goes through this layer, which
//   1. makes the data folder the working directory at the first access (SetDataPath),
//   2. turns every "\" into "/",
//   3. reads the 8-bit name as code page 1252 text and, when it is not plain ASCII, converts
//      it to the UTF-8 form the file system uses here (falling back to the raw bytes),
//   4. and, when a path does not exist as written, finds it case-insensitively one folder
//      at a time (Halvik::ResolvePath). This folding lives here and only here: fopen_fixed,
//      opendir_fixed, the Win32 file calls of files.h and the engine's folder creation all
//      call ResolvePath, so no caller ever compares case itself.
#include <cstdio>
#include <dirent.h>
#include <string>

namespace Windows {

// The data folder's name beside the application.
extern const char* const QLDXGameDataFolder;

// Replaces every "\" by "/" in place; a null pointer does nothing.
void ConvertBackslashToSlash(char* path);

// The path in the file system's own representation (code page 1252 read, UTF-8 written),
// in a shared 1,024-byte buffer valid until the next call; the path itself when the
// conversion does not fit or is not needed.
const char* GetFileSystemSuitablePath(const char* path);

// Once per process: makes the data folder beside the application the working directory.
// A failure is written to the layer log and not tried again.
void SetDataPath();

// Opens a file for the engine: "\" as separator, one trailing "." dropped, code page 1252
// converted, case folded where the path does not exist as written. Null when it cannot be
// opened or names a folder (errno EISDIR).
FILE* fopen_fixed(const char* path, const char* mode);

// Opens a folder listing with the same path handling (no trailing-point removal).
DIR* opendir_fixed(const char* path);

}  // namespace Windows

namespace Halvik {

// The folder that contains the running program, ending with "/".
const char* bundlePath();
// The program's resource folder, ending with "/": the folder "resources" beside the program
// when it exists, else the program's folder.
const char* resourcesPath();
// The user data folder ($XDG_DATA_HOME or ~/.local/share, then the program's sub-folder),
// ending with "/", created when missing; "." when it cannot be formed (tried again next time).
const char* userDataPath();
// False while userDataPath answers ".".
bool hasUserDataPath();
// The user cache folder ($XDG_CACHE_HOME or ~/.cache, then the program's sub-folder), ending
// with "/", created when missing; empty when it cannot be formed (tried again next time).
const char* userCachePath();

// Creates every missing folder of the path (all components), stopping at the first that
// cannot be created. Components are matched case-insensitively to existing folders.
void CreatePathIfNeeded(const char* path);

// Replaces every "\" by "/" in place and returns the path.
const char* winToMacPath(char* path);
// Copies the path into a shared growing buffer, converts it and returns the buffer; valid
// until the next call.
const char* winToMacPathG(const char* path);

// Length in bytes of an open file; the file position is kept. -1 for what is not a regular
// file (a folder, a device, a pipe).
long filelength(FILE* file);

// Chooses the data folder SetDataPath moves into, in place of the one beside the program.
// Must be called before the first file access to have an effect; a null or empty path
// restores the default.
void setDataFolderPath(const char* path);
// The folder SetDataPath moves (or moved) into.
std::string dataFolderPath();

// The path as the file system has it: "\" turned into "/", code page 1252 converted, and
// every component that does not exist as written replaced by the first entry of its folder
// that equals it without regard to case. Components that match nothing are kept as
// written, so a path to a file about to be created resolves its folders and keeps its new
// name. Does not change the working directory.
std::string ResolvePath(const char* path);

// Compares two names without regard to the case of ASCII and code page 1252 letters.
bool NamesEqualFolded(const char* a, const char* b);

}  // namespace Halvik
