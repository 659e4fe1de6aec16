#pragma once
// The rows a lobby database statement answers, each row its cells as text in column order.
// Asking for a row or a cell the answer does not have gives the empty text or an empty row.

#include "engine/foundation/array.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CQueryResponce : public CPersistent
{
public:
  CQueryResponce() = default;

  bool IsEmpty() const { return m_Rows.IsEmpty(); }
  int GetNumberOfRows() const { return m_Rows.GetSize(); }
  CString GetValue(int row, int column) const;
  CArray<CString> GetRow(int row) const;
  void AddRow(CArray<CString> const& row) { m_Rows.Add(row); }

  // Each row with cells as a "row" list of quoted strings (a cell is cut to what a token holds).
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

private:
  CArray<CArray<CString> > m_Rows;
};

// The integer a cell holds ("12", "-3"; a decimal "1234.9" gives 1234); 0 for an empty or
// unreadable one.
int CellInteger(CString const& cell);
