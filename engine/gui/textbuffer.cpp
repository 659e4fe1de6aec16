/*
 * Keeps an editable text as one flat string and derives its rows, cursor places and pixel
 * positions by wrapping that string anew on request. An edit turns the cursor into a position in
 * the string, changes the string there, and turns the new position back into a cursor, so the old
 * position must be taken before the string changes and the new cursor worked out after. Writes
 * also pass through the character limit and a take-back of what does not fit before observers are
 * told. A cached pixel position is the one derived result kept between calls, and code that
 * changes the text has to invalidate it.
 */
#include "engine/gui/textbuffer.h"

#include <algorithm>
#include <string>

#include "engine/graphics/font.h"
#include "engine/gui/clipboard.h"

namespace
{
int CountLineFeeds(std::string const& s)
{
  return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// The range is half-open, and a last beyond the rows is cut to their number.
CString Joined(std::vector<CRow> const& rows, std::size_t first, std::size_t last)
{
  std::string joined;
  for (std::size_t i = first; i < last && i < rows.size(); ++i)
    joined += rows[i].text.GetStdString();
  return CString(joined);
}

// The row's text without its line feed.
std::string RowText(CRow const& row)
{
  std::string text = row.text.GetStdString();
  if (!text.empty() && text.back() == '\n')
    text.pop_back();
  return text;
}
} // namespace

CTextBuffer::CTextBuffer(CClipboard& clipboard, CFont* font) : m_Clipboard(clipboard), m_pFont(font) {}

CString CTextBuffer::WrapWords(CFont& font, CString const& textIn, int width)
{
  if (width <= 0)
    return textIn;
  std::string const& text = textIn.GetStdString();
  std::string wrapped;
  wrapped.reserve(text.size() + 16);
  std::size_t lineStart = 0;
  // The comparison is <= so that a text ending in a line feed gets a final round with an empty
  // line.
  while (lineStart <= text.size())
  {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos)
      lineEnd = text.size();
    // Greedy: words join the line while the line stays within the width.
    std::string line;
    std::size_t at = lineStart;
    while (at < lineEnd)
    {
      std::size_t wordEnd = text.find(' ', at);
      if (wordEnd == std::string::npos || wordEnd > lineEnd)
        wordEnd = lineEnd;
      std::string word = text.substr(at, wordEnd - at);
      std::string candidate = line.empty() ? word : line + ' ' + word;
      // The first word of a line is taken without a width test, so a line is never ended while
      // empty. A run of spaces gives empty words: inside a line they keep the run, at its start
      // they leave the line empty and the spaces vanish.
      if (!line.empty() && font.GetWidthOfString(CString(candidate)) > width)
      {
        wrapped += line;
        wrapped += '\n';
        line = word;
      }
      else
        line = std::move(candidate);
      at = wordEnd + 1;
    }
    wrapped += line;
    if (lineEnd >= text.size())
      break;
    wrapped += '\n';
    lineStart = lineEnd + 1;
  }
  return CString(wrapped);
}

// ---- Measuring ----

int CTextBuffer::Width(std::string const& text) const
{
  return m_pFont == nullptr ? 0 : m_pFont->GetWidthOfString(CString(text));
}

int CTextBuffer::FontHeight() const
{
  return m_pFont == nullptr ? 0 : m_pFont->GetHeight();
}

void CTextBuffer::SetPixelSize(int width, int height)
{
  m_nPixelWidth = static_cast<uint16_t>(std::clamp(width, 0, 65535));
  m_nPixelHeight = static_cast<uint16_t>(std::clamp(height, 0, 65535));
  // A new width moves the row breaks, so the same cursor may stand at another pixel. The text is
  // not fitted again and m_nRows is not recounted until an edit does so.
  m_bCacheValid = false;
}

// ---- Wrapping ----

std::vector<CRow> CTextBuffer::GetWrappedTextAsRows(CString const& textIn) const
{
  std::string const& s = textIn.GetStdString();
  std::vector<CRow> rows;
  int const padding = m_pFont == nullptr ? 0 : m_pFont->GetPaddingWidth();
  // The limit is negative when the box is narrower than the padding; the cutting below still moves
  // forward then. Without a font all widths are 0, so rows end just at the text's own line feeds.
  int const limit = static_cast<int>(m_nPixelWidth) - padding;  // a row's text may be this wide
  std::size_t at = 0;
  for (;;)
  {
    std::size_t lineEnd = s.find('\n', at);
    bool const last = lineEnd == std::string::npos;
    if (last)
      lineEnd = s.size();
    if (!m_bAllowHorizontalScroll)
    {
      // Cut the line while it is wider than the row. Prefix widths grow with the count, so
      // the first prefix that passes (or reaches) the limit is found by doubling and halving:
      // a row costs a few measurements of its own length, not one per character.
      for (;;)
      {
        // Worked example: characters 10 pixels wide, a limit of 50 and the line "abcdefghijkl".
        // The probe goes 1, 2, 4, 8 and stops at 80 pixels; halving between 0 and 8 tries 4, 6 and
        // 5 and ends with n = 5. The rows become "abcde", "fghij" and "kl".
        std::size_t const length = lineEnd - at;
        auto prefixWidth = [&](std::size_t count) { return Width(s.substr(at, count)); };
        // Is the rest of the line wider than the row?
        std::size_t probe = 1;
        while (probe < length && prefixWidth(probe) <= limit)
          probe *= 2;
        // The rest of the line fits and is left to the code after the loop, which adds it as a row
        // with the proper ending.
        if (length == 0 || prefixWidth(std::min(probe, length)) <= limit)
          break;
        // n: the smallest count whose width reaches the limit, at least 1.
        std::size_t lo = 0, hi = std::min(probe, length);  // width(hi) >= limit
        if (prefixWidth(0) >= limit)
          hi = 0;
        // Throughout the halving, hi is a count that reaches the limit and lo one that does not,
        // or 0. As n is the first count to reach the limit, a cut piece can be wider than the
        // limit by part of one character.
        while (lo + 1 < hi)
        {
          std::size_t const mid = (lo + hi) / 2;
          if (prefixWidth(mid) >= limit)
            hi = mid;
          else
            lo = mid;
        }
        // At least one character is taken, which keeps the loop advancing even with a limit of 0
        // or less.
        std::size_t const n = std::max<std::size_t>(hi, 1);
        std::size_t const firstSpace = s.find(' ', at);
        // Breaking at a space requires the first word to fit the row by itself; otherwise the word
        // is cut at n characters.
        if (firstSpace != std::string::npos && firstSpace < lineEnd && Width(s.substr(at, firstSpace - at)) + padding <= m_nPixelWidth)
        {
          // Break at the last space before the cut (or the first space); that space gives
          // way to the line feed.
          std::size_t f = firstSpace;
          // The search covers the n characters before the cut. In "abcde fgh" with a limit of five
          // characters it finds nothing, and the first space, just behind the cut, serves as the
          // break.
          std::size_t const before = s.rfind(' ', at + n - 1);
          if (before != std::string::npos && before >= at && before < at + n)
            f = before;
          // The line feed takes the place of the space, so the row's size still equals the number
          // of text characters it covers.
          rows.push_back({CString(s.substr(at, f - at) + '\n'), false});
          at = f + 1;
        }
        else
        {
          // Here the line feed is an extra character. The flag lets GetCursorPositionInString
          // leave it out of the count.
          rows.push_back({CString(s.substr(at, n) + '\n'), true});
          at += n;
        }
      }
    }
    if (last)
    {
      // The last row is added even when empty, so the result has at least one row: an empty text
      // gives one empty row, and "a\n" gives "a\n" and an empty one.
      rows.push_back({CString(s.substr(at)), false});
      break;
    }
    rows.push_back({CString(s.substr(at, lineEnd + 1 - at)), false});
    at = lineEnd + 1;
  }
  return rows;
}

CString CTextBuffer::GetWrappedString(CString const& text) const
{
  std::vector<CRow> const rows = GetWrappedTextAsRows(text);
  return Joined(rows, 0, rows.size());
}

CString CTextBuffer::GetLastNRows(int n) const
{
  std::vector<CRow> const rows = GetWrappedTextAsRows(m_Text);
  // A negative n counts as 0 and gives an empty string; an n above the number of rows gives them
  // all.
  std::size_t const count = static_cast<std::size_t>(std::max(n, 0));
  std::size_t const first = rows.size() > count ? rows.size() - count : 0;
  return Joined(rows, first, rows.size());
}

CString CTextBuffer::GetRows(int first, int last) const
{
  std::vector<CRow> const rows = GetWrappedTextAsRows(m_Text);
  if (first < 0 || last <= first)
    return CString();
  return Joined(rows, static_cast<std::size_t>(first), std::min(static_cast<std::size_t>(last), rows.size()));
}

CString CTextBuffer::GetRowNo(int n) const
{
  std::vector<CRow> const rows = GetWrappedTextAsRows(m_Text);
  if (n < 0 || static_cast<std::size_t>(n) >= rows.size())
    return CString();
  return CString(RowText(rows[static_cast<std::size_t>(n)]));
}

int CTextBuffer::GetNoOfRowsInWrappedString() const
{
  // This is the index of the last row, one less than RowCount, and is 0 for an empty text. The
  // moves compare m_Cursor.row with it directly.
  return static_cast<int>(GetWrappedTextAsRows(m_Text).size()) - 1;
}

CCursorPosition CTextBuffer::GetEndOfWrappedBuffer() const
{
  // The column is the length of the cursor's row, not of the last row. The pair therefore equals
  // m_Cursor exactly when the cursor is at the end of the last row, which is what Write and
  // EnterDelete test.
  return CCursorPosition(GetEndOfLine(), GetNoOfRowsInWrappedString());
}

int CTextBuffer::GetNoOfRowsInString(CString const& text)
{
  return CountLineFeeds(text.GetStdString()) + 1;
}

int CTextBuffer::RowCount(CString const& text) const
{
  return static_cast<int>(GetWrappedTextAsRows(text).size());
}

// ---- Positions ----

int CTextBuffer::GetCursorPositionInString(int row, int column) const
{
  std::vector<CRow> const rows = GetWrappedTextAsRows(m_Text);
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
    return 0;
  // The column is not checked against the row's length. With the rows "abcde\n", "fghij\n" (both
  // cut inside a word) and "kl", row 2 and column 1 give 1 + 5 + 5 = 11, the index of 'l'.
  int position = column;
  for (int i = 0; i < row; ++i)
    position += rows[static_cast<std::size_t>(i)].text.GetSize() - (rows[static_cast<std::size_t>(i)].wrappedWithoutSpace ? 1 : 0);
  return position;
}

CCursorPosition CTextBuffer::CalculateCursorPosition(int position) const
{
  std::string const& text = m_Text.GetStdString();
  // Positions outside the text are moved to its nearer end.
  std::size_t const count = static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(text.size())));
  // Wrapping just the text before the position makes the line feeds the row and what follows the
  // last one the column. At five characters a row, position 7 of "abcdefghijkl" wraps as
  // "abcde\nfg" and gives row 1, column 2, while position 5 gives the end of row 0 rather than the
  // start of row 1.
  std::string const wrapped = GetWrappedString(CString(text.substr(0, count))).GetStdString();
  std::size_t const lastFeed = wrapped.rfind('\n');
  int const column = static_cast<int>(lastFeed == std::string::npos ? wrapped.size() : wrapped.size() - lastFeed - 1);
  return CCursorPosition(column, CountLineFeeds(wrapped));
}

char CTextBuffer::GetCharacterAt(CCursorPosition p) const
{
  int const position = GetCursorPositionInString(p.row, p.column);
  if (position < 0 || position >= m_Text.GetSize())
    return 0;
  return m_Text.GetStdString()[static_cast<std::size_t>(position)];
}

CVector2<unsigned short> CTextBuffer::GetCursorPositionInPixels()
{
  // The cursor alone does not prove the cache current: EnterDelete changes the text under an
  // unmoved cursor, for instance. Hence the separate flag that edits and resizing clear.
  if (m_bCacheValid && m_CachedFor == m_Cursor)
    return m_CachedPixels;
  std::string const row = GetRowNo(m_Cursor.row).GetStdString();
  // MoveCursor accepts any cursor, so the column is held to the row's length before the cut.
  std::size_t const column = std::min<std::size_t>(m_Cursor.column, row.size());
  int const x = Width(row.substr(0, column)) + 3;
  int const y = m_Cursor.row * FontHeight();
  m_CachedPixels = CVector2<unsigned short>(static_cast<unsigned short>(x), static_cast<unsigned short>(y));
  m_CachedFor = m_Cursor;
  m_bCacheValid = true;
  return m_CachedPixels;
}

CVector2<unsigned short> CTextBuffer::GetCanvasSize() const
{
  int const line = m_Format.GetLineHeight();
  if (m_bAllowHorizontalScroll)
    return CVector2<unsigned short>(static_cast<unsigned short>(m_Text.GetSize() * line), 64);
  int const feeds = CountLineFeeds(GetWrappedString().GetStdString());
  // Up to three rows keep the fixed height of 64; from the fourth on, the height is the line
  // height times the rows, for example 4 * 20 = 80.
  if (feeds <= 2)
    return CVector2<unsigned short>(m_nPixelWidth, 64);
  return CVector2<unsigned short>(m_nPixelWidth, static_cast<unsigned short>(line * (feeds + 1)));
}

CVector2<unsigned short> CTextBuffer::GetCanvasOffset() const
{
  int const line = m_Format.GetLineHeight();
  if (m_bAllowHorizontalScroll)
    return CVector2<unsigned short>(static_cast<unsigned short>(m_Text.GetSize() * line - 256), 64);
  int const feeds = CountLineFeeds(GetWrappedString().GetStdString());
  // Up to four rows need no offset. Beyond that the offset stays three rows above the cursor: on
  // row 6 with a line height of 16 it is 16 * 3 = 48.
  if (feeds < 4)
    return CVector2<unsigned short>(0, 0);
  return CVector2<unsigned short>(0, static_cast<unsigned short>(line * (m_Cursor.row - 3)));
}

// ---- Writing ----

void CTextBuffer::SetString(CString const& text)
{
  // The text is emptied first so that Write sees the whole character limit as free and the cursor
  // at the end. An empty string still goes through Write and notifies the observers.
  m_Text = CString();
  m_Cursor = CCursorPosition();
  m_bCacheValid = false;
  Write(text);
}

bool CTextBuffer::Fits(CString const& text) const
{
  // Vertical scrolling or a height of 0 switches off the row limit as well as the height test.
  if (m_bAllowVerticalScroll || m_nPixelHeight == 0)
    return true;
  int const rows = RowCount(text);
  int const height = FontHeight();
  // The last row's index is compared, so a height of 64 and a font height of 16 accept five rows
  // (4 is not above 4.0) and refuse six.
  if (height > 0 && static_cast<float>(rows - 1) > static_cast<float>(m_nPixelHeight) / static_cast<float>(height))
    return false;
  return m_nMaxRows == -1 || m_nMaxRows >= rows;
}

void CTextBuffer::TakeBack()
{
  if (Fits(m_Text))
    return;
  // The fewest characters before the cursor whose removal makes the text fit, found by
  // halving: one take-back, a few wraps, whatever was pasted.
  std::string const& text = m_Text.GetStdString();
  int const position = GetCursorPositionInString();
  auto without = [&](int count) {
    return CString(text.substr(0, static_cast<std::size_t>(position - count)) + text.substr(static_cast<std::size_t>(position)));
  };
  int lo = 0, hi = position;  // removing hi characters fits, or empties the text before the cursor
  // lo stays a count that does not fit and hi one that does, or everything before the cursor. If 3
  // of 10 characters must go, the tries 5, 2 and 3 settle on hi = 3. This relies on a text that
  // fits still fitting when more is removed. Text behind the cursor is kept.
  while (lo + 1 < hi)
  {
    int const mid = lo + (hi - lo) / 2;
    if (Fits(without(mid)))
      hi = mid;
    else
      lo = mid;
  }
  m_Text = without(hi);
  m_Cursor = CalculateCursorPosition(position - hi);
  m_nRememberedColumn = m_Cursor.column;
  m_nRows = static_cast<uint16_t>(RowCount(m_Text));
  if (m_Cursor.row > GetNoOfRowsInWrappedString())
    MoveToEndOfBuffer();
  m_Selection = CString();
}

void CTextBuffer::Write(CString const& text)
{
  if (text.GetSize() == 1 && std::find(m_Forbidden.begin(), m_Forbidden.end(), text.GetStdString()[0]) != m_Forbidden.end())
    return;
  m_bCacheValid = false;
  // Taken before the insertion, because afterwards the old cursor no longer tells whether writing
  // happened at the end.
  bool const atEnd = m_Cursor == GetEndOfWrappedBuffer();
  int const position = atEnd ? m_Text.GetSize() : GetCursorPositionInString();
  // Never more than the limit leaves room for.
  int const room = std::max(m_nMaxChars - m_Text.GetSize(), 0);
  // What exceeds the room is dropped from the end of the new text: with a limit of 10 and 8
  // characters present, a write of 5 inserts its first 2.
  int const added = std::min(text.GetSize(), room);
  if (added > 0)
  {
    std::string updated = m_Text.GetStdString();
    updated.insert(static_cast<std::size_t>(position), text.GetStdString(), 0, static_cast<std::size_t>(added));
    m_Text = CString(updated);
    m_Cursor = CalculateCursorPosition(position + added);
    if (atEnd && m_bAllowHorizontalScroll)
      m_Cursor.row = 0;
    if (atEnd)
      m_nColumns = GetEndOfLine();
  }
  m_nRows = static_cast<uint16_t>(RowCount(m_Text));
  TakeBack();
  // Recorded again because TakeBack may have shortened the row or moved the cursor since the
  // insertion.
  if (atEnd)
    m_nColumns = GetEndOfLine();
  // Observers are told even when the limit left no room and nothing was inserted.
  NotifyStringChange();
}

void CTextBuffer::Write(CKeyEvent key)
{
  if (key.IsEmpty())
    return;
  if (key.IsCharMsg())
  {
    int const c = key.GetKey() & 0xFF;
    if (c == 8)
    {
      if (m_bSelectionMode)
        EnterDelete();
      else
        EnterBackspace();
      m_nColumns = GetEndOfLine();
    }
    else if (c == 13)
    {
      // With a selection, Return neither writes a line feed nor reaches the observers. Without
      // one, the line feed goes in first, so an observer of Enter finds it already in the text.
      if (!m_bSelectionMode)
      {
        if (m_bPrintEnter)
          Write(CString("\n"));
        NotifyEnterPressed();
      }
    }
    else
      Write(key.GetString());
    return;
  }
  if (key.IsHome())
  {
    m_Cursor.column = 0;
    return;
  }
  if (key.IsEnd())
  {
    m_Cursor.column = static_cast<uint16_t>(std::max(m_nColumns, 0));
    return;
  }
  if (key.IsDelete())
  {
    EnterDelete();
    m_nColumns = GetEndOfLine();
  }
  if (key.IsDown())
    MoveDown();
  if (key.IsUp())
    MoveUp();
  if (key.IsRight())
    MoveRight();
  if (key.IsLeft())
    MoveLeft();
  if (key.IsLeftAndControll())
    MoveWordLeft();
  if (key.IsRightAndControll())
    MoveWordRight();
  if (key.IsLeftAndShift())
    MoveLeft(true);
  if (key.IsRightAndShift())
    MoveRight(true);
  if (key.IsCopy())
    Copy();
  if (key.IsPaste())
    Paste();
}

void CTextBuffer::SelectionRange(int& from, int& to) const
{
  int const cursor = GetCursorPositionInString();
  int const anchor = GetCursorPositionInString(m_Anchor.row, m_Anchor.column);
  // Columns are unchecked, so both ends are clamped to make them valid for substr and erase.
  from = std::clamp(std::min(cursor, anchor), 0, m_Text.GetSize());
  to = std::clamp(std::max(cursor, anchor), 0, m_Text.GetSize());
}

void CTextBuffer::RemoveSelectedRange()
{
  int from = 0, to = 0;
  SelectionRange(from, to);
  std::string text = m_Text.GetStdString();
  // The cursor and anchor still refer to the old text after this, so callers take the start of the
  // range beforehand and place the cursor from it.
  text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  m_Text = CString(text);
  m_bCacheValid = false;
}

void CTextBuffer::EnterBackspace()
{
  m_bCacheValid = false;
  if (m_bSelectionMode)
  {
    // The cursor goes to where the removed range began, whichever end the anchor was.
    int from = 0, to = 0;
    // The range has to be read before Delete, since its positions are worked out from the text
    // Delete changes.
    SelectionRange(from, to);
    Delete();
    m_Cursor = CalculateCursorPosition(from);
    m_Selection = CString();
    NotifyStringChange();
    return;
  }
  if (m_Cursor != CCursorPosition())
  {
    // At the start of a row cut inside a word, one press removes a real character: with "abcde\n"
    // above, row 1, column 0 is position 5, so 'e' goes and the cursor lands on row 0, column 4.
    int const position = GetCursorPositionInString();
    if (position > 0)
    {
      std::string text = m_Text.GetStdString();
      text.erase(static_cast<std::size_t>(position - 1), 1);
      m_Text = CString(text);
      m_Cursor = CalculateCursorPosition(position - 1);
    }
    else
      MoveLeft();
    m_nRememberedColumn = m_Cursor.column;
    m_bSelectionMode = false;
  }
  m_nRows = static_cast<uint16_t>(RowCount(m_Text));
  // The shorter text may wrap into fewer rows and leave the cursor below the last one.
  if (m_Cursor.row > GetNoOfRowsInWrappedString())
    MoveToEndOfBuffer();
  m_Selection = CString();
  NotifyStringChange();
}

void CTextBuffer::EnterDelete()
{
  m_bCacheValid = false;
  if (m_bSelectionMode)
  {
    int from = 0, to = 0;
    SelectionRange(from, to);
    Delete();
    m_Cursor = CalculateCursorPosition(from);
    m_Selection = CString();
    return;
  }
  int const position = GetCursorPositionInString();
  // The character behind the cursor is removed, so the cursor itself stays where it is; at the end
  // of the text nothing happens.
  if (m_Cursor != GetEndOfWrappedBuffer() && position < m_Text.GetSize())
  {
    std::string text = m_Text.GetStdString();
    text.erase(static_cast<std::size_t>(position), 1);
    m_Text = CString(text);
  }
  m_Selection = CString();
}

void CTextBuffer::Delete()
{
  // The cursor is not moved here; EnterBackspace and EnterDelete set it from the range they read
  // before calling.
  if (m_bSelectionMode)
    RemoveSelectedRange();
  m_Selection = CString();
  m_bSelectionMode = false;
}

void CTextBuffer::Copy()
{
  m_Clipboard.SetText(m_Selection);
}

void CTextBuffer::Cut()
{
  if (m_bSelectionMode)
  {
    m_Clipboard.SetText(m_Selection);
    m_Selection = CString();
    int from = 0, to = 0;
    // The range comes from the cursor and the anchor, not from m_Selection, so clearing that
    // string first does not affect it.
    SelectionRange(from, to);
    RemoveSelectedRange();
    m_Cursor = CalculateCursorPosition(from);
  }
  m_bSelectionMode = false;
}

void CTextBuffer::Paste()
{
  // Selected text is not replaced: the mode ends and the clipboard's text is inserted at the
  // cursor, under the same limits as any write.
  m_bSelectionMode = false;
  Write(m_Clipboard.GetText());
}

// ---- Selection ----

void CTextBuffer::BeginSelection()
{
  // The anchor is set by the first selecting move alone; later ones extend the range from the same
  // place.
  if (!m_bSelectionMode)
    m_Anchor = m_Cursor;
}

void CTextBuffer::SetSelection()
{
  int from = 0, to = 0;
  SelectionRange(from, to);
  m_Selection = CString(m_Text.GetStdString().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
  m_bSelectionMode = true;
}

void CTextBuffer::MoveLeft(bool select)
{
  if (!select)
  {
    MoveLeft();
    return;
  }
  // The order matters: the plain move clears the selection mode, so the anchor must be settled
  // while the mode still shows whether a selection was running, and SetSelection then turns the
  // mode on again.
  BeginSelection();
  MoveLeft();
  SetSelection();
}

void CTextBuffer::MoveRight(bool select)
{
  if (!select)
  {
    MoveRight();
    return;
  }
  BeginSelection();
  MoveRight();
  SetSelection();
}

void CTextBuffer::MoveToStartOfBuffer(bool select)
{
  if (!select)
  {
    MoveToStartOfBuffer();
    return;
  }
  BeginSelection();
  MoveToStartOfBuffer();
  SetSelection();
}

// ---- Moves ----

void CTextBuffer::MoveLeft()
{
  m_Selection = CString();
  if (m_Cursor.column > 0)
    --m_Cursor.column;
  else
  {
    // Saved before MoveUp lowers it. At row 0 MoveUp does nothing, and the cursor stays at the
    // start of the text.
    int const row = m_Cursor.row;
    MoveUp();
    if (row != 0)
      MoveToEndOfLine();
  }
  // This replaces the -1 that MoveToEndOfLine may just have left, so a later MoveDown keeps the
  // column instead of jumping to the row's end.
  m_nRememberedColumn = m_Cursor.column;
  m_bSelectionMode = false;
}

void CTextBuffer::MoveRight()
{
  m_Selection = CString();
  int const lastRow = GetNoOfRowsInWrappedString();
  if (m_Cursor.row >= lastRow && m_Cursor.column >= GetEndOfLine())
    return;
  // Stepping through the text position skips line feeds that are no characters: from the end of
  // "abcde" in "abcdefghijkl", position 5 becomes 6, which is row 1, column 1.
  m_Cursor = CalculateCursorPosition(GetCursorPositionInString() + 1);
  m_nRememberedColumn = m_Cursor.column;
  m_bSelectionMode = false;
}

void CTextBuffer::MoveUp()
{
  if (m_Cursor.row == 0)
    return;
  m_Selection = CString();
  // The column stays where the row above reaches it.
  int const above = GetSizeOfRowNo(m_Cursor.row - 1);
  if (m_Cursor.column > above)
    m_Cursor.column = static_cast<uint16_t>(above);
  --m_Cursor.row;
}

void CTextBuffer::MoveDown()
{
  if (m_Cursor.row >= GetNoOfRowsInWrappedString())
    return;
  m_Selection = CString();
  int const below = GetSizeOfRowNo(m_Cursor.row + 1);
  if (m_Cursor.column > below)
    m_Cursor.column = static_cast<uint16_t>(below);
  ++m_Cursor.row;
  // Must follow the row change, as MoveToEndOfLine measures the cursor's current row. It sets -1
  // again, so repeated moves down keep to the row ends.
  if (m_nRememberedColumn == -1)
    MoveToEndOfLine();
}

void CTextBuffer::MoveToStartOfLine()
{
  m_Selection = CString();
  m_Cursor.column = 0;
}

void CTextBuffer::MoveToEndOfLine()
{
  m_Selection = CString();
  m_Cursor.column = static_cast<uint16_t>(GetEndOfLine());
  m_nRememberedColumn = -1;
}

void CTextBuffer::MoveToStartOfBuffer()
{
  m_Selection = CString();
  m_Cursor = CCursorPosition();
}

void CTextBuffer::MoveToEndOfBuffer()
{
  m_Selection = CString();
  // The row is set first because MoveToEndOfLine takes the length of the row the cursor is on.
  m_Cursor.row = static_cast<uint16_t>(std::max(GetNoOfRowsInWrappedString(), 0));
  MoveToEndOfLine();
}

int CTextBuffer::FindSeparator(std::string const& s, int from)
{
  for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < s.size(); ++i)
    if (s[i] == ' ' || s[i] == '!')
      return static_cast<int>(i);
  return -1;
}

void CTextBuffer::MoveWordRight()
{
  m_Selection = CString();
  int const lastRow = GetNoOfRowsInWrappedString();
  std::string const row = GetRowNo(m_Cursor.row).GetStdString();
  int const length = static_cast<int>(row.size());
  if (m_Cursor.row > lastRow || (m_Cursor.row == lastRow && m_Cursor.column >= length))
    return;
  int const separator = FindSeparator(row, m_Cursor.column);
  // The target is just behind the separator: in "one two" from column 1, the space at 3 gives
  // column 4. With no separator left, or one ending the row, the cursor goes to the next row's
  // start or, on the last row, to its end.
  int const next = separator < 0 ? length : separator + 1;
  if (next >= length)
  {
    if (m_Cursor.row == lastRow)
      m_Cursor.column = static_cast<uint16_t>(length);
    else
      m_Cursor = CCursorPosition(0, m_Cursor.row + 1);
    return;
  }
  int const target = GetCursorPositionInString() + next - m_Cursor.column;
  if (target > m_Text.GetSize())
    return;
  m_Cursor = CalculateCursorPosition(target);
  m_nRememberedColumn = m_Cursor.column;
}

void CTextBuffer::MoveWordLeft()
{
  // Each round either stops or moves up a row, so the rows bound the rounds.
  for (;;)
  {
    m_Selection = CString();
    if (m_Cursor.column == 0)
    {
      if (m_Cursor.row == 0)
        return;
      --m_Cursor.row;
      MoveToEndOfLine();
      continue;
    }
    std::string const row = GetRowNo(m_Cursor.row).GetStdString();
    int const column = std::min<int>(m_Cursor.column, static_cast<int>(row.size()));
    // A '!' directly before the cursor is a stop of its own and is stepped over singly.
    if (column > 0 && row[static_cast<std::size_t>(column - 1)] == '!')
    {
      m_Cursor.column = static_cast<uint16_t>(column - 1);
      return;
    }
    int prev = 0;
    // The search starts two characters back, so a space right before the cursor does not hold it
    // in place. In "one two", column 7 leads to column 4, and from there no separator is found and
    // the start is reached. Index 0 is left out because prev uses 0 for "none".
    for (int i = column - 2; i >= 1; --i)
      if (row[static_cast<std::size_t>(i)] == ' ' || row[static_cast<std::size_t>(i)] == '!')
      {
        prev = i;
        break;
      }
    if (prev != 0)
    {
      m_Cursor.column = static_cast<uint16_t>(prev + 1);
      return;
    }
    if (m_Cursor.row == 0)
    {
      m_Cursor = CCursorPosition();
      return;
    }
    // The character of the text before the row tells whether the row begins a word. It is read
    // from the text, since the row above ends in a line feed either way.
    int const rowStart = GetCursorPositionInString(m_Cursor.row, 0);
    char const before = rowStart > 0 ? m_Text.GetStdString()[static_cast<std::size_t>(rowStart - 1)] : '\n';
    if (before == '\t' || before == '\n' || before == ' ' || before == '!')
    {
      m_Cursor.column = 0;
      return;
    }
    // The row continues a word cut at the end of the row above.
    MoveUp();
    MoveToEndOfLine();
  }
}
