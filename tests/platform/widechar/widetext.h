// A wide string as the engines' output sink and input source (one character pushed back).
#pragma once
#include <cstdarg>
#include <string>

#include "platform/widechar/widechar.h"

// Output collects in text; input is read from text at the position at.
struct SWideText {
  std::wstring text;
  size_t at = 0;
  bool failSink = false;

  // Returning a pointer other than null tells the engine to go on; null makes it fail.
  static void* Sink(void* self, const wchar_t* chars, size_t count) {
    auto* t = static_cast<SWideText*>(self);
    if (t->failSink) return nullptr;
    t->text.append(chars, count);
    return self;
  }
  // Answers -1 at the end of the input. Pushing back just steps the position, as the character is
  // still in text, and does nothing at the start. Any other action asks whether the end is
  // reached.
  static int Source(void* self, int c, int action) {
    auto* t = static_cast<SWideText*>(self);
    switch (action) {
      case Halvik::kWideSourceRead: return t->at < t->text.size() ? int(t->text[t->at++]) : -1;
      case Halvik::kWideSourceUnget: if (t->at > 0) --t->at; return c;
      default: return t->at >= t->text.size();
    }
  }
};

// Replaces what out held, also after a failure.
inline int Format(std::wstring& out, const wchar_t* format, ...) {
  SWideText sink;
  va_list arguments;
  va_start(arguments, format);
  const int n = Halvik::__wpformatter(&SWideText::Sink, &sink, format, arguments);
  va_end(arguments);
  out = sink.text;
  return n;
}

inline int Scan(const std::wstring& input, const wchar_t* format, ...) {
  SWideText source{input};
  va_list arguments;
  va_start(arguments, format);
  const int n = Halvik::__wsformatter(&SWideText::Source, &source, format, arguments);
  va_end(arguments);
  return n;
}
