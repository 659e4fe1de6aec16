/*
 * Cells are made by static factories, which fix both the shown text and the flags that later
 * choose the comparison. Rows of cells are stored in a map by key; a sort finds the column by its
 * header name, writes its index to the shared static and copies the rows into a separate list in
 * display order. The two row comparisons read that static and hand over to the cell operators, so
 * the index must be set before either is used.
 */
#include "engine/gui/tableledgerdata.h"

#include <algorithm>
#include <cmath>
#include <string>

// Static because the row comparisons go to the sort as plain functions and have no table to ask
// for the column.
int CTableLedgerData::_nCurrentColumn = 0;

CTableLedgerItem CTableLedgerItem::FlagWithText(int flagId, CString const& text, bool button)
{
  CTableLedgerItem item;
  item.m_Text = text;
  item.m_nFlagId = flagId;
  // The id is stored twice: m_nFlagId is for display, while the integer comparison reads only
  // m_nValue.
  item.m_nValue = flagId;
  item.m_bCompareInteger = text.IsEmpty();
  item.m_bButton = button;
  return item;
}

CTableLedgerItem CTableLedgerItem::TextAndPicture(CString const& text, CString const& picture,
                                                  CString const& overlayPicture, bool textFirst, bool button)
{
  CTableLedgerItem item;
  item.m_Text = text;
  item.m_Picture = picture;
  item.m_OverlayPicture = overlayPicture;
  item.m_bTextFirst = textFirst;
  item.m_bCompareText = !text.IsEmpty();
  item.m_bButton = button;
  return item;
}

CTableLedgerItem CTableLedgerItem::Float(float value, bool percent, bool currency)
{
  CTableLedgerItem item;
  item.m_fValue = value;
  item.m_bPercent = percent;
  item.m_bCurrency = currency;
  item.m_bCompareFloat = true;
  if (percent)
  {
    // The float a share travels in lies a little off its hundredths (0.53f is 0.52999...): a
    // nudge of a ten-thousandth of a percent away from zero keeps the unit it truncates to.
    double const hundredths = static_cast<double>(value) * 100.0;
    double const nudged = hundredths + (hundredths < 0.0 ? -0.0001 : 0.0001);
    // Truncated, not rounded: 0.537 gives 53%. A value of -0.53f is about -52.999997 in
    // hundredths, the nudge takes it just past -53, and the text is -53%.
    item.m_Text = std::to_string(static_cast<long long>(std::trunc(nudged))) + "%";
  }
  else if (currency)
    item.m_Text = "\xA4" + CString(value, 1).GetStdString();
  else
    item.m_Text = CString(value, 1);
  return item;
}

CTableLedgerItem CTableLedgerItem::Integer(int value)
{
  CTableLedgerItem item;
  item.m_Text = CString(value);
  item.m_nValue = value;
  item.m_bCompareInteger = true;
  return item;
}

CTableLedgerItem CTableLedgerItem::Flags(CArray<int> const& flagIds)
{
  CTableLedgerItem item;
  item.m_FlagIds = flagIds;
  item.m_Text = CString(flagIds.GetSize());
  item.m_bMultiple = true;
  return item;
}

bool CTableLedgerItem::Less(CTableLedgerItem const& a, CTableLedgerItem const& b) const
{
  if (m_bCompareInteger)
    return a.m_nValue < b.m_nValue;
  // A NaN on either side gives false in both directions, so it counts as equal to any number.
  if (m_bCompareFloat)
    return !std::isnan(a.m_fValue) && !std::isnan(b.m_fValue) && a.m_fValue < b.m_fValue;
  // An empty text against a text is the smaller: a cell left empty (a bank's nameless lender)
  // sorts to one end of a text column instead of equalling every other.
  if (m_bCompareText || a.m_bCompareText || b.m_bCompareText)
  {
    // Two equal texts that are not empty end here as equal; only when both are empty does the
    // picture name decide.
    if (a.m_Text != b.m_Text || !a.m_Text.IsEmpty())
      return a.m_Text < b.m_Text;
  }
  return a.m_Picture < b.m_Picture;
}

bool CTableLedgerItem::operator<(CTableLedgerItem const& other) const
{
  return Less(*this, other);
}

bool CTableLedgerItem::operator>(CTableLedgerItem const& other) const
{
  // The arguments are swapped rather than the objects, so the kind of this cell still decides how
  // the two compare.
  return Less(other, *this);
}

CTableLedgerData::CTableLedgerData(CArray<CString> const& headers)
{
  for (CString const& text : headers)
    m_Headers.Add(SHeader{text, CString(), false});
}

CTableLedgerData::CTableLedgerData(CArray<std::pair<CString, bool>> const& headers)
{
  for (auto const& [text, picture] : headers)
    m_Headers.Add(picture ? SHeader{CString(), text, true} : SHeader{text, CString(), false});
}

CString CTableLedgerData::GetColumnHeader(int column) const
{
  if (column < 0 || column >= m_Headers.GetSize())
    return CString();
  SHeader const& header = m_Headers[column];
  return header.text.IsEmpty() ? header.picture : header.text;
}

void CTableLedgerData::AddDataByKey(CString const& key, Row row, bool setKeys)
{
  if (setKeys)
    for (CTableLedgerItem& cell : row)
      cell.SetKey(key);
  // The sorted list holds copies and is not touched here; the new row appears in it after the next
  // SortByColumns.
  m_Rows[key] = std::move(row);
}

CTableLedgerData::Row CTableLedgerData::GetDataByKey(CString const& key) const
{
  // A lookup with find leaves the map as it is, where the index operator would insert an empty row
  // for an unknown key.
  auto const found = m_Rows.find(key);
  return found != m_Rows.end() ? found->second : Row();
}

void CTableLedgerData::SortByColumns(CString const& column, bool ascending)
{
  m_SortColumn = column;
  m_bAscending = ascending;
  _nCurrentColumn = 0;
  for (int i = 0; i < m_Headers.GetSize(); ++i)
  {
    SHeader const& header = m_Headers[i];
    if ((!header.text.IsEmpty() && header.text == column) || header.picture == column)
    {
      _nCurrentColumn = i;
      // When two headers share the name, the first one counts.
      break;
    }
  }
  m_SortedRows.RemoveAll();
  for (auto const& [key, row] : m_Rows)
    m_SortedRows.Add(row);
  // The order of equal rows is not promised. A merge sort stays inside the rows even when one
  // column mixes cells that compare by different kinds and so give no consistent order.
  std::vector<Row>& rows = m_SortedRows.GetVector();
  std::stable_sort(rows.begin(), rows.end(), ascending ? &LedgerTableSort : &LedgerTableSortSmallest);
}

bool CTableLedgerData::LedgerTableSort(Row const& a, Row const& b)
{
  int const column = _nCurrentColumn;
  bool const hasA = column >= 0 && column < a.GetSize(), hasB = column >= 0 && column < b.GetSize();
  // For column 2, a row of two cells comes before a row of three, while two rows of two cells are
  // equal, as the sort needs.
  if (!hasA || !hasB)
    return !hasA && hasB;
  return a[column] < b[column];
}

bool CTableLedgerData::LedgerTableSortSmallest(Row const& a, Row const& b)
{
  int const column = _nCurrentColumn;
  bool const hasA = column >= 0 && column < a.GetSize(), hasB = column >= 0 && column < b.GetSize();
  if (!hasA || !hasB)
    return hasA && !hasB;
  // Uses the greater comparison instead of negating the smaller one: a negation would be true for
  // equal cells in both directions, which the sort does not allow.
  return a[column] > b[column];
}
