/*
 * Reads the whole file into memory and cuts it into rows in one pass, without trimming or quoting.
 */
#include "game/map/mapcells.h"

#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"

std::vector<std::vector<CString>> ReadCellRows(CString const& path)
{
  CDiscFile file(path, false);
  std::vector<std::vector<CString>> rows;
  std::vector<CString> row;
  std::string cell;
  bool inRow = false;
  CBlob content;
  file.ReadData(content);
  for (unsigned long i = 0; i < content.GetSize(); ++i)
  {
    char const c = content.GetData()[i];
    if (c == '\r')
      continue;
    // Empty cells are kept: "a;;b" gives three cells, and a blank line gives a row of one empty
    // cell.
    if (c == ';' || c == '\n')
    {
      row.push_back(CString(cell.c_str()));
      cell.clear();
      if (c == '\n')
      {
        rows.push_back(std::move(row));
        row.clear();
        inRow = false;
      }
      else
        inRow = true;
      continue;
    }
    cell.push_back(c);
    inRow = true;
  }
  // A last line without a line end still counts: "a;" there gives "a" and an empty cell. After a
  // final line end no row is added.
  if (inRow)
  {
    row.push_back(CString(cell.c_str()));
    rows.push_back(std::move(row));
  }
  return rows;
}
