#pragma once
// The pieces condition tooltips are built from: the indentation and the met / not-met marker
// of a line, localised key texts, and the number formats of leaf lines. A leaf line is the
// text of one of its two keys, its value in the leaf's format and a suffix; no blank is put
// between them (the wording of the key carries any separator). A percent suffix never scales
// the value: only the hundredfold format multiplies by 100.

#include <initializer_list>
#include <utility>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"

enum ETriggerFormat
{
  TRIGGER_FORMAT_ONE_DECIMAL,  // fixed notation, one decimal: 2.5, 100.0
  TRIGGER_FORMAT_TRUNCATED,    // truncated toward zero, as an integer: -1 for -1.5
  TRIGGER_FORMAT_HUNDREDFOLD,  // times 100, then one decimal: 25.0 for 0.25
};

// Suffixes of leaf lines: a line feed alone, a percent sign, the money sign (the byte 0xA4,
// which the bitmap font draws as a symbol).
extern char const TRIGGER_LINE_END[];
extern char const TRIGGER_PERCENT[];
extern char const TRIGGER_MONEY[];

// Three blanks per level.
CString TriggerIndent(int level);
// "(" 0xA7 'G' "*" 0xA7 'W' ")" when met, the same with 'R' when not.
CString TriggerMarker(bool met);
// The localised text of a key under the settings' text condition.
CString TriggerText(char const* key);
// The same with named placeholders of the text filled first (CText::Set).
CString TriggerTextWith(char const* key, std::initializer_list<std::pair<char const*, CString>> values);
CString FormatTriggerValue(CFixedPoint value, ETriggerFormat format);
