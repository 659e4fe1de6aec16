/*
 * Cuts semicolon-separated text into cells, either all at once from memory or one cell at a time
 * from a file. The in-memory table fills two parallel arrays with one entry per non-empty line, so
 * one row index serves both. The file reader holds no row or column count: its calls advance the
 * same file position, and the caller has to know the layout.
 */
#include "engine/foundation/localisationtable.h"

#include <string>

#include "engine/foundation/file.h"

CTable::CTable(CString const& text, int column)
{
    std::string const bytes = text.GetString();
    std::size_t const size = bytes.size();
    std::size_t lineStart = 0;
    while (lineStart < size)
    {
        std::size_t lineEnd = bytes.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = size;
        if (lineEnd > lineStart)
        {
            // Cell 0 is the key; the chosen cell is the text (none for column 0 or less).
            std::size_t cellStart = lineStart;
            int cell = 0;
            CString key;
            CString chosen;
            bool haveKey = false;
            while (true)
            {
                std::size_t cellEnd = bytes.find(';', cellStart);
                // The search runs over the whole text, so a hit may lie in a later line and is cut
                // back to this one.
                if (cellEnd == std::string::npos || cellEnd > lineEnd)
                    cellEnd = lineEnd;
                if (cell == 0)
                {
                    key = CString(bytes.data() + cellStart, static_cast<int>(cellEnd - cellStart));
                    haveKey = true;
                }
                else if (cell == column)
                {
                    chosen = CString(bytes.data() + cellStart, static_cast<int>(cellEnd - cellStart));
                    break;
                }
                // A row too short for the column ends here with the chosen text still empty: "K;a"
                // with column 2 keeps "K" and "".
                if (cellEnd >= lineEnd || column <= 0)
                    break;
                cellStart = cellEnd + 1;
                ++cell;
            }
            if (haveKey)
            {
                m_Keys.Add(key);
                m_Texts.Add(chosen);
            }
        }
        lineStart = lineEnd + 1;
    }
}

int CTable::GetNoOfRows() const
{
    return m_Keys.GetSize();
}

CString const& CTable::Get(int column, int row) const
{
    if (row < 0 || row >= m_Keys.GetSize())
        return m_EmptyCell;
    if (column == 0)
        return m_Keys[row];
    if (column == 1)
        return m_Texts[row];
    return m_EmptyCell;
}

CArray<CString> CTable::GetRow(int row) const
{
    CArray<CString> cells;
    // A row outside a non-empty table gives two empty cells instead, through Get.
    if (GetNoOfRows() == 0)
        return cells;
    cells.Add(Get(0, row));
    cells.Add(Get(1, row));
    return cells;
}

CExcelParse::CExcelParse(CFile* file) : m_pFile(file)
{
}

CExcelParse::~CExcelParse()
{
    delete m_pFile;
}

bool CExcelParse::ReadString(CString& cell)
{
    std::string bytes;
    while (true)
    {
        int const c = m_pFile->Get();
        // The result does not tell which of the two ended the cell.
        if (c == ';' || c == '\n')
        {
            cell = CString(bytes.data(), static_cast<int>(bytes.size()));
            return true;
        }
        if (c == -1)
        {
            // The end of the input leaves one character 0 behind, as callers have always seen it.
            bytes.push_back('\0');
            cell = CString(bytes.data(), static_cast<int>(bytes.size()));
            return false;
        }
        bytes.push_back(static_cast<char>(c));
    }
}

bool CExcelParse::ReadInt(int& value)
{
    CString cell;
    // A last number with no separator after it counts as the end of the input and is dropped.
    if (!ReadString(cell))
        return false;
    value = cell.GetInt();
    return true;
}

// Started mid-row, the rest of that row counts as the first; a count of 0 or less reads nothing
// and succeeds.
bool CExcelParse::SkipRows(int count) const
{
    for (int skipped = 0; skipped < count;)
    {
        int const c = m_pFile->Get();
        if (c == -1)
            return false;
        if (c == '\n')
            ++skipped;
    }
    return true;
}
