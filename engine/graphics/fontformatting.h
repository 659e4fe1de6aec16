#pragma once
// How a text is placed on its line: the values the interface layout files write as the
// `format` keywords left, right and centre.
enum FontFormatting : int
{
  FONT_FORMAT_LEFT = 0,
  FONT_FORMAT_RIGHT = 1,
  FONT_FORMAT_CENTRE = 2,
};
