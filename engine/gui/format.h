#pragma once
// A text format answers the name, line height and width of its texts. CFormat is the fixed
// metric one: every character 16 pixels wide, every line 16 high, so that layout can be
// computed and tested without a font.

#include <cstdint>

#include "engine/foundation/string.h"

class TFormat
{
public:
  virtual ~TFormat() = default;
  virtual CString GetName() const = 0;
  // Pixels.
  virtual int GetLineHeight() const = 0;
  // The width of the text in pixels, kept to 16 bits.
  virtual uint16_t GetWidthOf(CString const& text) const = 0;
};

class CFormat : public TFormat
{
public:
  static constexpr int CHARACTER_SIZE = 16;  // pixels, both ways

  // "Mock GUI Fixed 16x16 Default Format".
  CString GetName() const override;
  int GetLineHeight() const override { return CHARACTER_SIZE; }
  // 16 times the number of characters.
  uint16_t GetWidthOf(CString const& text) const override;
};
