/*
 * Gives a test program a folder it may change freely. Including the header is enough: the global
 * at the end registers an environment, and googletest runs its SetUp before the first test. SetUp
 * copies the data, makes the copy the working directory and installs the file services, so
 * relative names in tests and in the two whole-file helpers land in the copy. TearDown removes it
 * after the last test.
 */
#pragma once
// A temporary copy of the sample data folder as the working directory, with a system
// object whose file services work on it. Settings, mods and checksums are then read and
// written exactly as in the game, and the source tree is never touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/foundation/system.h"
#include "platform/win32/path.h"

// File services over the working folder, through the platform's path handling.
class CDataFolderSystem : public CNullSystem {
public:
    // Answers by opening the file for reading, so a file that exists but may not be read counts as
    // missing.
    bool FileExists(CString const& path) override
    {
        FILE* file = Windows::fopen_fixed(path.GetCharPtr(), "rb");
        if (!file)
            return false;
        std::fclose(file);
        return true;
    }

    CList<CString> GetFileNames(CString const& folder, CString suffix) const override
    {
        return GetFileNamesExcept(folder, CList<CString>(), suffix);
    }

    // Matches the suffix with exact case and sorts by byte value, so "B.txt" comes before "a.txt".
    // Folders are not filtered out apart from the two dot entries, and a folder that cannot be
    // opened gives an empty list.
    CList<CString> GetFileNamesExcept(CString const& folder, CList<CString> const& except,
                                      CString suffix) const override
    {
        std::vector<std::string> names;
        if (DIR* dir = Windows::opendir_fixed(folder.GetCharPtr())) {
            while (dirent* entry = readdir(dir)) {
                std::string const name = entry->d_name;
                std::string const wanted = suffix.GetString();
                // The length is tested first because the subtraction is unsigned and would wrap
                // for a short name. For "a.txt" and "txt" the comparison starts at 5 - 3 = 2. An
                // empty suffix matches any name.
                if (name.size() < wanted.size() || name.compare(name.size() - wanted.size(), wanted.size(), wanted))
                    continue;
                if (name == "." || name == ".." || except.Find(CString(name)))
                    continue;
                names.push_back(name);
            }
            closedir(dir);
        }
        // readdir returns entries in no particular order; sorting makes the result repeatable.
        std::sort(names.begin(), names.end());
        CList<CString> result;
        for (std::string const& name : names)
            result.Append(CString(name));
        return result;
    }
};

class CDataFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/settings_test_XXXXXX";
        char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        s_Folder = made;
        std::filesystem::copy(std::filesystem::path(PROJECT_SOURCE_DIR) / "data", s_Folder,
                              std::filesystem::copy_options::recursive);
        Halvik::setDataFolderPath(s_Folder.c_str());
        // From here on relative paths mean the copy, so this must come after the copying.
        ASSERT_EQ(chdir(s_Folder.c_str()), 0);
        CSystem::SetInstance(new CDataFolderSystem());
    }

    void TearDown() override
    {
        std::error_code ignored;
        // Leaves the folder before it is deleted, so the process does not stay in a directory that
        // is gone.
        ASSERT_EQ(chdir("/tmp"), 0);
        // With an error code, a failed removal does not throw.
        std::filesystem::remove_all(s_Folder, ignored);
    }

    static std::string s_Folder;
};

inline std::string CDataFolderEnvironment::s_Folder;

// Being inline, this is one variable for the whole program, so the environment is registered once
// however many sources include the header. Googletest takes ownership of it.
inline ::testing::Environment* const g_DataFolderEnvironment =
    ::testing::AddGlobalTestEnvironment(new CDataFolderEnvironment());

inline std::string ReadWholeFile(std::string const& path)
{
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string
    // and no error, so a caller that needs the file has to check for that.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteWholeFile(std::string const& path, std::string const& text)
{
    std::filesystem::path const file(path);
    // A bare name such as "settings.txt" has no parent path and nothing to create.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
