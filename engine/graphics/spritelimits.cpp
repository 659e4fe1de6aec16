/*
 * Brings numbers read from a sprite definition into range, so that bad data costs a warning and
 * not the reading. The clamping functions all go through Bounded, which returns a good value
 * untouched and otherwise reports it and returns the nearest bound.
 */
#include "engine/graphics/spritelimits.h"

#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"

namespace SpriteLimits
{
int64_t Bounded(CReader& reader, int64_t value, int64_t low, int64_t high, char const* what)
{
  if (value >= low && value <= high)
    return value;
  int64_t const bound = value < low ? low : high;
  CString const text = CString("The ") + what + " " + CString(std::to_string(value).c_str()) +
                       " is beyond what a texture holds and reads as " + CString(std::to_string(bound).c_str());
  // The lexer's warning carries the line number; a reader without a lexer can only name its file.
  if (CLexer* lexer = reader.GetLexer())
    lexer->Warn(text, reader.GetLineNumber());
  else
    Log(__FILE__, __LINE__, KeldaneError.GetKey()) << "Warning: " << text << " in " << reader.GetFileName()
                                                   << std::endl;
  return bound;
}

void ClampFrames(CReader& reader, unsigned int& frames)
{
  frames = static_cast<unsigned int>(Bounded(reader, frames, 0, MAX_FRAMES, "frame count"));
}

void ClampFrames(CReader& reader, int& frames)
{
  // A negative count becomes 0 and 20000 becomes 16384.
  frames = static_cast<int>(Bounded(reader, frames, 0, MAX_FRAMES, "frame count"));
}

void ClampExtent(CReader& reader, CPoint<int>& point, char const* what)
{
  point.x = static_cast<int>(Bounded(reader, point.x, 0, MAX_EXTENT, what));
  point.y = static_cast<int>(Bounded(reader, point.y, 0, MAX_EXTENT, what));
}
}  // namespace SpriteLimits
