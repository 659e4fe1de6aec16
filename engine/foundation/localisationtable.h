#pragma once
// Readers of ";"-separated text tables.
//
// CTable cuts a whole localisation table, held in memory as one text, into rows and
// keeps two columns of it: the key (cell 0) and the one language cell the player
// chose (cells 1 to 13 are english ... finnish). There is no quoting: a cell holds
// neither ";" nor a line feed. Bytes pass through unchanged (code page 1252).
//
// CExcelParse reads such a table cell by cell straight from a file; the world map
// reads its province definitions and adjacencies with it.

#include "engine/foundation/array.h"
#include "engine/foundation/string.h"

class CFile;

class CTable
{
public:
    // Splits the text into rows and keeps each row's key and the cell numbered by
    // column (0 or less, or a cell the row lacks, gives an empty text).
    CTable(CString const& text, int column);

    int GetNoOfRows() const;
    // Column 0 is the key, column 1 the chosen text; anything outside gives the empty cell.
    CString const& Get(int column, int row) const;
    // Key then text of the row; an empty array when the table has no rows.
    CArray<CString> GetRow(int row) const;

private:
    CArray<CString> m_Keys;  // one per row
    CArray<CString> m_Texts; // one per row, the chosen language
    CString m_EmptyCell;     // answer for any cell outside the table
};

class CExcelParse
{
public:
    // Takes ownership of an open file positioned at the first cell.
    explicit CExcelParse(CFile* file);
    virtual ~CExcelParse();

    CExcelParse(CExcelParse const&) = delete;
    CExcelParse& operator=(CExcelParse const&) = delete;

    // The next cell, up to ";" or a line feed (consumed). False at the end of the
    // input, where the cell ends with one character 0.
    bool ReadString(CString& cell);
    // The next cell's leading integer; false (value unchanged) at the end of the input.
    bool ReadInt(int& value);
    // Skips to after the count-th line feed; false when the input ends first.
    bool SkipRows(int count) const;

private:
    CFile* m_pFile; // owned
};
