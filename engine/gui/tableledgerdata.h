#pragma once
// The data behind a ledger table: column headers, rows of cells kept by a row key, and the
// rows in display order after a sort by a named column. A cell knows how it compares: by its
// integer, its float, its text or its picture name, as the kind of cell it was made as says.
// The table draws nothing; the table page reads it.
//
// Sorting reads the column to compare from the class-wide _nCurrentColumn, which every sort
// sets first: tables are sorted one at a time, on the interface's thread.

#include <map>

#include "engine/foundation/array.h"
#include "engine/foundation/string.h"

class CTableLedgerItem
{
public:
  // An empty text cell.
  CTableLedgerItem() = default;
  virtual ~CTableLedgerItem() = default;
  CTableLedgerItem(CTableLedgerItem const&) = default;
  CTableLedgerItem& operator=(CTableLedgerItem const&) = default;

  // A country flag with a text; compares by the text, or by the flag id when the text is empty.
  static CTableLedgerItem FlagWithText(int flagId, CString const& text, bool button = false);
  // A text and a picture (sprite names); compares by the text, or by the picture name when the
  // text is empty.
  static CTableLedgerItem TextAndPicture(CString const& text, CString const& picture,
                                         CString const& overlayPicture = CString(), bool textFirst = true,
                                         bool button = false);
  // A number shown as a whole percentage of value × 100 followed by "%", or with one decimal
  // after the currency sign (byte 0xA4) when currency is set; compares by the value.
  static CTableLedgerItem Float(float value, bool percent, bool currency);
  // A whole number; compares by the number.
  static CTableLedgerItem Integer(int value);
  // Several flags, shown as their number; compares by that text.
  static CTableLedgerItem Flags(CArray<int> const& flagIds);

  // -1 for none.
  virtual int GetFlagId() const { return m_nFlagId; }
  virtual CString GetData() const { return m_Text; }
  virtual CString GetPicture() const { return m_Picture; }
  virtual CString GetOverlayPicture() const { return m_OverlayPicture; }
  virtual bool IsButton() const { return m_bButton; }
  virtual bool IsTextFirst() const { return m_bTextFirst; }
  // By this cell's kind: integer, else float (false when either is not a number), else text,
  // else picture name; texts compare byte by byte.
  virtual bool operator<(CTableLedgerItem const& other) const;
  // The same with the sides exchanged.
  virtual bool operator>(CTableLedgerItem const& other) const;
  virtual CString GetKey() const { return m_Key; }
  virtual void SetKey(CString const& key) { m_Key = key; }
  virtual bool IsMultiple() const { return m_bMultiple; }

  float GetFloat() const { return m_fValue; }
  int GetInteger() const { return m_nValue; }
  CArray<int> const& GetFlagIds() const { return m_FlagIds; }
  bool IsPercent() const { return m_bPercent; }
  bool IsCurrency() const { return m_bCurrency; }

private:
  // Whether a is below b by the kind of this cell.
  bool Less(CTableLedgerItem const& a, CTableLedgerItem const& b) const;

  CString m_Text;
  float m_fValue = 0.0f;
  int m_nValue = 0;  // the integer, or the flag id of a flag cell without text
  CString m_Picture;
  CString m_OverlayPicture;
  bool m_bTextFirst = true;
  int m_nFlagId = -1;
  CString m_Key;  // the row's key
  CArray<int> m_FlagIds;
  bool m_bCompareText = true;  // with both number kinds off: the text (true) or the picture name
  bool m_bCompareInteger = false;
  bool m_bCompareFloat = false;
  bool m_bPercent = false;
  bool m_bCurrency = false;
  bool m_bMultiple = false;
  bool m_bButton = false;
};

class CTableLedgerData
{
public:
  using Row = CArray<CTableLedgerItem>;
  struct SHeader
  {
    CString text;
    CString picture;  // sprite name of a picture header
    bool bPicture = false;
  };

  // Text headers, one per text.
  explicit CTableLedgerData(CArray<CString> const& headers);
  // Per entry a picture header named by the text when the flag is set, else a text header.
  explicit CTableLedgerData(CArray<std::pair<CString, bool>> const& headers);
  virtual ~CTableLedgerData() = default;

  // The row replaces whatever the key held; with setKeys every cell first takes the key.
  void AddDataByKey(CString const& key, Row row, bool setKeys);
  // A copy of the row under the key; an empty row for a key that holds none.
  Row GetDataByKey(CString const& key) const;
  // The rows in display order by the column whose header text (not empty) or picture name is
  // the name, column 0 when none is: smallest first when ascending, else largest first.
  void SortByColumns(CString const& column, bool ascending);
  void SetScope(CString const& scope) { m_Scope = scope; }
  CString GetScope() const { return m_Scope; }

  // a's cell below b's in the current column; a row without that cell comes first.
  static bool LedgerTableSort(Row const& a, Row const& b);
  // a's cell above b's in the current column; a row without that cell comes last.
  static bool LedgerTableSortSmallest(Row const& a, Row const& b);

  // The column's header text, else its picture name; empty past the last column. Sorting
  // names columns this way.
  CString GetColumnHeader(int column) const;
  CArray<SHeader> const& GetHeaders() const { return m_Headers; }
  std::map<CString, Row> const& GetRows() const { return m_Rows; }
  CArray<Row> const& GetSortedRows() const { return m_SortedRows; }
  bool IsAscending() const { return m_bAscending; }
  CString const& GetSortColumn() const { return m_SortColumn; }

  // The column the row comparisons read; set by every SortByColumns.
  static int _nCurrentColumn;

private:
  CArray<SHeader> m_Headers;      // in column order
  std::map<CString, Row> m_Rows;  // by key, ascending byte by byte
  CArray<Row> m_SortedRows;       // copies, in display order
  bool m_bAscending = true;       // the last sort's direction
  CString m_SortColumn;           // the last sort's column name
  CString m_Scope;                // the making page's own text
};
