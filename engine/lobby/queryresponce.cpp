/*
 * Holds a statement's answer as rows of text cells, with bounds-checked access, and moves it over
 * the wire as one "row" list per row. ReadMember appends rows in the order they arrive.
 */
#include "engine/lobby/queryresponce.h"

#include <cstdlib>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/token.h"
#include "engine/foundation/writer.h"

CString CQueryResponce::GetValue(int row, int column) const
{
  if (row < 0 || row >= m_Rows.GetSize() || column < 0 || column >= m_Rows[row].GetSize())
    return CString();
  return m_Rows[row][column];
}

CArray<CString> CQueryResponce::GetRow(int row) const
{
  if (row < 0 || row >= m_Rows.GetSize())
    return CArray<CString>();
  return m_Rows[row];
}

void CQueryResponce::WriteMembers(CWriter& writer)
{
  for (CArray<CString> const& row : m_Rows)
  {
    // A row without cells is left out, so the reader can end up with fewer rows than were written
    // and later rows move up.
    if (row.IsEmpty())
      continue;
    // Each cell as a string token holds it: a longer cell is cut.
    CArray<CString> cells;
    for (CString const& cell : row)
    {
      CToken const token(cell);
      cells.Add(CString(token.GetString(), token.GetLength()));
    }
    writer.WriteUniform(KW_row, cells);
  }
}

void CQueryResponce::ReadMember(CReader& reader, int token)
{
  if (token != KW_row)
  {
    CPersistent::ReadMember(reader, token);
    return;
  }
  CArray<CString> row;
  reader.ReadUniform(row);
  m_Rows.Add(row);
}

int CellInteger(CString const& cell)
{
  // The base is fixed at 10, so "010" gives 10 and not the octal 8.
  return static_cast<int>(std::strtol(cell.GetCharPtr(), nullptr, 10));
}
