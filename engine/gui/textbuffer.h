#pragma once
// The editable text model behind every edit box, and the word wrapper of the screens that wrap
// a text to a pixel width with a font. The whole text is wrapped to the pixel width every time
// rows are needed; the cursor is a (column, row) pair in those wrapped rows, and its position
// in the text is derived from it. A row cut inside a word ends in a "\n" that stands for no
// character of the text; a row ended at a space has that space replaced by "\n".
//
// Writing tells observers of the string change; Return tells them Enter was pressed. With
// vertical scrolling off, what does not fit the pixel height (or the row limit) is taken back
// at once. Selections are made with the shift moves and copied through the interface's
// clipboard.

#include <cstdint>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/observer.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/frame/inputevent.h"
#include "engine/gui/format.h"
#include "engine/session/chattextbuffer.h"

class CClipboard;
class CFont;
class CTextBufferClassObservable;

struct CCursorPosition
{
  uint16_t column = 0;
  uint16_t row = 0;

  CCursorPosition() = default;
  CCursorPosition(int c, int r) : column(static_cast<uint16_t>(c)), row(static_cast<uint16_t>(r)) {}
  bool operator==(CCursorPosition const& o) const { return column == o.column && row == o.row; }
  bool operator!=(CCursorPosition const& o) const { return !(*this == o); }
  int GetRow() const { return row; }
};

// One wrapped row; every row but the last ends in "\n".
struct CRow
{
  CString text;
  bool wrappedWithoutSpace = false;  // cut inside a word: its "\n" is no character of the text
  CString const& GetTextWithLinefeed() const { return text; }
};

class CTextBufferObservable : public CObservable<CTextBufferObserver, CTextBufferClassObservable>
{
public:
  void NotifyEnterPressed()
  {
    NotifyObservers([](CTextBufferObserver* o) { o->OnEnterPressed(); });
  }
  void NotifyStringChange()
  {
    NotifyObservers([](CTextBufferObserver* o) { o->OnStringChange(); });
  }
};

// Binds the three observer operations to members of an owner; a null member does nothing.
template <class T>
class CTextBufferObserverGlue : public CTextBufferObserver
{
public:
  using Member = void (T::*)();
  CTextBufferObserverGlue(T& owner, Member onValueChange, Member onStringChange, Member onEnterPressed)
    : m_Owner(owner), m_OnValueChange(onValueChange), m_OnStringChange(onStringChange), m_OnEnterPressed(onEnterPressed)
  {
  }
  void OnValueChange() override { Call(m_OnValueChange); }
  void OnStringChange() override { Call(m_OnStringChange); }
  void OnEnterPressed() override { Call(m_OnEnterPressed); }

private:
  void Call(Member member)
  {
    if (member != nullptr)
      (m_Owner.*member)();
  }
  T& m_Owner;
  Member m_OnValueChange, m_OnStringChange, m_OnEnterPressed;
};

class CTextBuffer : public TTextBuffer, public CTextBufferObservable
{
public:
  CTextBuffer(CClipboard& clipboard, CFont* font);
  ~CTextBuffer() override = default;

  void Attach(CTextBufferObserver* observer) override { CTextBufferObservable::Attach(observer); }
  void Detach(CTextBufferObserver* observer) override { CTextBufferObservable::Detach(observer); }

  // The greedy word wrap the fonts draw with: words join a line while it stays within the
  // width (no padding); a word wider than the width stands alone on its line. No width: the
  // text unchanged.
  static CString WrapWords(CFont& font, CString const& text, int width);

  // ---- Settings ----
  virtual void SetPixelSize(int width, int height);
  virtual void SetSize(CVector2<unsigned short> size) { SetPixelSize(size.x, size.y); }
  virtual CVector2<unsigned short> GetSize() const { return {m_nPixelWidth, m_nPixelHeight}; }
  // -1: no limit; otherwise at least 1.
  void SetMaxRows(int rows) { m_nMaxRows = rows < 0 ? -1 : (rows == 0 ? 1 : rows); }
  void SetMaxChars(int count) override { m_nMaxChars = count < 0 ? 0 : count; }
  int GetMaxChars() const { return m_nMaxChars; }
  // A one-character write of the character is refused.
  void AddForbiddenChars(char c) { m_Forbidden.push_back(c); }
  virtual void PrintEnter(bool on) { m_bPrintEnter = on; }
  virtual bool GetInsertMode() const { return m_bInsertMode; }
  virtual void SetInsertMode(bool on) { m_bInsertMode = on; }
  virtual bool GetMultiLineMode() const { return m_bMultiLineMode; }
  virtual void SetMultiLineMode(bool on) { m_bMultiLineMode = on; }
  virtual bool GetAllowVerticalScroll() const { return m_bAllowVerticalScroll; }
  virtual void SetAllowVerticalScroll(bool on) { m_bAllowVerticalScroll = on; }
  virtual bool GetAllowHorizontalScroll() const { return m_bAllowHorizontalScroll; }
  virtual void SetAllowHorizontalScroll(bool on) { m_bAllowHorizontalScroll = on; }
  virtual TFormat const& GetFormat() const { return m_Format; }

  // ---- The text ----
  // Empties the text, puts the cursor at (0, 0) and writes the text.
  virtual void SetString(CString const& text);
  virtual CString GetString() const { return m_Text; }
  virtual CString GetSelection() const { return m_Selection; }
  virtual bool GetSelectionMode() const { return m_bSelectionMode; }
  virtual char GetCharacterAt(CCursorPosition p) const;

  // ---- Rows ----
  virtual std::vector<CRow> GetWrappedTextAsRows(CString const& text) const;
  CString GetWrappedString(CString const& text) const;
  virtual CString GetWrappedString() const { return GetWrappedString(m_Text); }
  virtual CString GetLastNRows(int n) const;
  // Rows first to last - 1 joined.
  virtual CString GetRows(int first, int last) const;
  virtual int GetNoOfRows() const { return m_nRows; }
  virtual int GetNoOfColumns() const { return m_nColumns; }
  CString GetRowNo(int n) const;
  int GetSizeOfRowNo(int n) const { return GetRowNo(n).GetSize(); }
  int GetEndOfLine() const { return GetSizeOfRowNo(m_Cursor.row); }
  int GetNoOfRowsInWrappedString() const;
  CCursorPosition GetEndOfWrappedBuffer() const;
  static int GetNoOfRowsInString(CString const& text);

  // ---- The cursor ----
  virtual CCursorPosition GetCursorPosition() const { return m_Cursor; }
  // No checks.
  virtual void MoveCursor(CCursorPosition p) { m_Cursor = p; }
  virtual CVector2<unsigned short> GetCursorPositionInPixels();
  virtual CVector2<unsigned short> GetCanvasSize() const;
  virtual CVector2<unsigned short> GetCanvasOffset() const;
  // The position in the text of a cursor; 0 for a row beyond the last.
  int GetCursorPositionInString(int row, int column) const;
  int GetCursorPositionInString() const { return GetCursorPositionInString(m_Cursor.row, m_Cursor.column); }
  // The cursor of a position in the text.
  CCursorPosition CalculateCursorPosition(int position) const;

  // ---- Editing ----
  void Write(CString const& text) override;
  virtual void Write(CKeyEvent key);
  virtual void EnterBackspace();
  virtual void EnterDelete();
  virtual void Delete();
  virtual void Copy();
  virtual void Cut();
  virtual void Paste();

  // ---- Moves ----
  virtual void MoveLeft();
  virtual void MoveLeft(bool select);
  virtual void MoveRight();
  virtual void MoveRight(bool select);
  virtual void MoveUp();
  virtual void MoveDown();
  virtual void MoveToEndOfLine();
  virtual void MoveToStartOfLine();
  virtual void MoveToEndOfBuffer();
  virtual void MoveToStartOfBuffer();
  virtual void MoveToStartOfBuffer(bool select);
  virtual void MoveWordLeft();
  virtual void MoveWordRight();

protected:
  CFont* GetFont() const { return m_pFont; }

private:
  int Width(std::string const& text) const;
  int FontHeight() const;
  int RowCount(CString const& text) const;
  // The text fits the pixel height and the row limit (always with vertical scrolling on).
  bool Fits(CString const& text) const;
  // Takes back characters before the cursor until the text fits.
  void TakeBack();
  // Selection mode, the anchor and the selected text.
  void BeginSelection();
  void SetSelection();
  // The first and past-the-last positions of the selected range.
  void SelectionRange(int& from, int& to) const;
  void RemoveSelectedRange();
  // A word move: the separators are space and '!'.
  static int FindSeparator(std::string const& s, int from);

  bool m_bPrintEnter = false;
  bool m_bMultiLineMode = true;
  bool m_bAllowVerticalScroll = true;
  bool m_bAllowHorizontalScroll = false;
  int m_nMaxRows = -1;
  int m_nMaxChars = 1000000;
  CString m_Text;
  int m_nRememberedColumn = 0;        // -1 after MoveToEndOfLine: the next MoveDown ends at the row's end
  CCursorPosition m_Cursor;
  CFormat m_Format;
  uint16_t m_nRows = 1;               // as last counted
  int m_nColumns = 0;                 // length of the cursor's row, as last recorded by an edit
  uint16_t m_nPixelWidth = 256, m_nPixelHeight = 64;
  bool m_bInsertMode = true;
  CString m_Selection;
  bool m_bSelectionMode = false;
  CCursorPosition m_Anchor;
  CClipboard& m_Clipboard;
  CFont* m_pFont;
  CVector2<unsigned short> m_CachedPixels;
  CCursorPosition m_CachedFor;
  bool m_bCacheValid = false;
  std::vector<char> m_Forbidden;
};
