#pragma once
// Machines may play together only if they run the same program with the same data.
// `CVersion` says so: a name, a number identifying the program build and a number that
// sums the bytes of the data files the game reads (each byte 0..255, added with 32-bit
// wrap-around). Two versions are equal when all three agree. The byte sum of one file
// is also the checksum of a transferred file.

#include <cstdint>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CReader;
class CWriter;

class CVersion : public CPersistent {
public:
    CVersion(CString name = CString());
    CVersion(CVersion const& other);
    CVersion& operator=(CVersion const& other);
    ~CVersion() override;

    void SetExecutableValue(int32_t value) { _nExecutable = value; }
    void SetDataValue(int32_t value) { _nData = value; }
    int32_t GetExecutableValue() const { return _nExecutable; }
    int32_t GetData() const { return _nData; }
    CString const& GetName() const { return _Name; }

    // The byte sum of a file; 0 when it cannot be opened.
    static int32_t GetFileChecksum(CString const& path);
    // Adds the file's sum to the data value and returns the sum.
    int32_t AddFile(CString const& path);
    // Adds the sums of the files a pattern names ("common\*.txt": every entry of the
    // folder whose name contains ".txt"; a pattern without "*" takes every entry).
    void AddDirectory(CString const& pattern);

    bool operator==(CVersion const& other) const;
    bool operator!=(CVersion const& other) const { return !(*this == other); }

    // The name, the platform text and four letters derived from both values.
    CString GetDisplay() const;

    void WriteMembers(CWriter& writer) override;
    void ReadMember(CReader& reader, int token) override;

private:
    int32_t _nExecutable;
    int32_t _nData;
    CString _Name;
};
