/*
 * Computes, compares, shows and stores the numbers that identify a program and its data. AddFile
 * and AddDirectory both build on GetFileChecksum and add to the same data value, so repeated calls
 * accumulate. Because it is a plain sum, the order of files and of calls does not matter, but
 * adding a file twice counts it twice. WriteMembers and ReadMember carry the two values and the
 * name through the engine's text format.
 */
#include "engine/frame/version.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "platform/win32/path.h"

namespace {

constexpr int TOKEN_NAME = 26;
constexpr int TOKEN_EXECUTABLE = 279;
constexpr int TOKEN_DATA = 280;

// The pattern buffer of the folder scan; longer patterns are refused.
constexpr std::size_t MAX_PATTERN = 2047;
// Only sets how much is read at once; the sum does not depend on it.
constexpr std::size_t BLOCK_SIZE = 1024;

// Sums with 32-bit wrap-around, as the peers compute it.
int32_t Wrap(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

CVersion::CVersion(CString name) : _nExecutable(0), _nData(0), _Name(name) {}

CVersion::CVersion(CVersion const& other)
    : CPersistent(), _nExecutable(other._nExecutable), _nData(other._nData), _Name(other._Name)
{
}

CVersion& CVersion::operator=(CVersion const& other)
{
    _nExecutable = other._nExecutable;
    _nData = other._nData;
    _Name = other._Name;
    return *this;
}

CVersion::~CVersion() = default;

// The bytes are unsigned, so 01 02 FF gives 1 + 2 + 255 = 258. Since only the sum counts, files
// with the same bytes in another order get the same value.
int32_t CVersion::GetFileChecksum(CString const& path)
{
    FILE* file = Windows::fopen_fixed(path.GetCharPtr(), "rb");
    if (!file)
        return 0;
    uint32_t sum = 0;
    unsigned char block[BLOCK_SIZE];
    // A read that fails (a folder, an I/O error) ends the sum with what was read before it.
    for (;;) {
        std::size_t const count = std::fread(block, 1, BLOCK_SIZE, file);
        for (std::size_t i = 0; i < count; ++i)
            sum += block[i];
        // A short block means the end of the file or a failed read.
        if (count < BLOCK_SIZE)
            break;
    }
    std::fclose(file);
    return Wrap(sum);
}

// Adds as unsigned numbers, where overflow wraps by definition; signed overflow would be
// undefined. A file that cannot be opened adds 0.
int32_t CVersion::AddFile(CString const& path)
{
    int32_t const sum = GetFileChecksum(path);
    _nData = Wrap(static_cast<uint32_t>(_nData) + static_cast<uint32_t>(sum));
    return sum;
}

// Splits "common\*.txt" into the folder "common/" and the filter ".txt". A pattern that is too
// long or a folder that cannot be opened leaves the data value unchanged.
void CVersion::AddDirectory(CString const& pattern)
{
    std::string path = pattern.GetString();
    if (path.size() > MAX_PATTERN)
        return;
    // Both kinds of separator become "/", so that one search finds the end of the folder part.
    for (char& c : path)
        if (c == '\\')
            c = '/';

    std::size_t const lastSlash = path.rfind('/');
    std::string const folder = lastSlash == std::string::npos ? path : path.substr(0, lastSlash + 1);
    std::size_t const star = path.rfind('*');
    bool const hasFilter = star != std::string::npos;
    std::string const filter = hasFilter ? path.substr(star + 1) : std::string();

    DIR* dir = Windows::opendir_fixed(folder.c_str());
    if (!dir)
        return;
    uint32_t sum = 0;
    // The order of readdir is not defined, which a sum tolerates. Without a filter "." and ".."
    // come up too, and add 0 because a folder has no bytes to read.
    while (dirent* entry = readdir(dir)) {
        std::string const name = entry->d_name;
        // The filter is a substring test: "x.txt.bak" counts for "*.txt".
        if (hasFilter && name.find(filter) == std::string::npos)
            continue;
        sum += static_cast<uint32_t>(GetFileChecksum(CString(folder + name)));
    }
    closedir(dir);
    _nData = Wrap(static_cast<uint32_t>(_nData) + sum);
}

bool CVersion::operator==(CVersion const& other) const
{
    return _nExecutable == other._nExecutable && _nData == other._nData && _Name == other._Name;
}

// Each letter comes from the total shifted by 0, 4, 8 and 12 bits, modulo 26. A total of 1000
// gives 1000, 62, 3 and 0, hence 12, 10, 3 and 0: "MKDA". Unequal versions can show the same
// letters, so compare with operator== instead.
CString CVersion::GetDisplay() const
{
    int32_t const value = Wrap(static_cast<uint32_t>(_nExecutable) + static_cast<uint32_t>(_nData));
    std::string letters;
    for (int shift = 0; shift <= 12; shift += 4) {
        int32_t const shifted = value >> shift;  // arithmetic: the sign stays
        // The remainder of a negative number is negative or zero; without abs the character could
        // fall before "A". A total of -1 gives "BBBB".
        letters += static_cast<char>('A' + std::abs(shifted % 26));
    }
    return _Name + " Linux v1.05 (" + CString(letters) + ")";
}

void CVersion::WriteMembers(CWriter& writer)
{
    writer.Write(TOKEN_EXECUTABLE, static_cast<int>(_nExecutable));
    writer.Write(TOKEN_DATA, static_cast<int>(_nData));
    writer.Write(TOKEN_NAME, _Name);
}

void CVersion::ReadMember(CReader& reader, int token)
{
    switch (token) {
    case TOKEN_EXECUTABLE: {
        // Starts from the present value, which therefore stays if the read stores nothing.
        int value = _nExecutable;
        reader.Read(value);
        _nExecutable = value;
        break;
    }
    case TOKEN_DATA: {
        int value = _nData;
        reader.Read(value);
        _nData = value;
        break;
    }
    case TOKEN_NAME:
        reader.Read(_Name, false);
        break;
    default:
        CPersistent::ReadMember(reader, token);
        break;
    }
}
