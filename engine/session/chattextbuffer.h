#pragma once
// What a chat buffer needs of the text widget it writes plain lines to: appending text,
// limiting its length, attaching observers of the widget, and deletion through the interface
// (the chat buffer owns the widget it is given). The interface's text buffer widget
// implements it.

#include "engine/foundation/string.h"

class CTextBufferObserver
{
public:
  virtual ~CTextBufferObserver() = default;
  virtual void OnValueChange() = 0;
  virtual void OnStringChange() = 0;
  virtual void OnEnterPressed() = 0;
};

class TTextBuffer
{
public:
  virtual ~TTextBuffer() = default;
  // Appends the text at the end of the buffer's content.
  virtual void Write(CString const& text) = 0;
  virtual void Attach(CTextBufferObserver* observer) = 0;
  // Limits how many characters the widget holds.
  virtual void SetMaxChars(int count) = 0;
};
