#pragma once
// The pieces every effect description is made of. An effect never holds a sentence: it names
// the upper-case key of a localised text and binds named values into it, each in one of three
// ways: looked up (the value passes through the key lookup first, so a key shows its text and
// anything else, a formatted number or a name, shows unchanged and enters the text database
// once as its own key), plain (inserted as it is) or as a whole number. The text renders in
// the settings' text condition; a text "*" renders as nothing, which hides that line.
//
// Number formats, through single precision (the stored value / 1000):
//   EFFECT_TWO_DECIMALS   the absolute value, two decimals        50 -> 50.00, -0.5 -> 0.50
//   EFFECT_HUNDREDTHS     the absolute value x 100, two decimals  0.05 -> 5.00
//   EFFECT_PLAIN          signed, six significant digits          2.5, 1.5e+06
//   EFFECT_NO_DECIMALS    signed, fixed with no decimals          -25.4 -> -25
//   EFFECT_MEN            signed men of a regiment's strength     1 -> 1,000, 150 -> 150K, -3 -> -3000

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"
#include "engine/foundation/text.h"
#include "game/country/countrytag.h"

class CEventScope;

enum EEffectNumberFormat
{
  EFFECT_TWO_DECIMALS,
  EFFECT_HUNDREDTHS,
  EFFECT_PLAIN,
  EFFECT_NO_DECIMALS,
  EFFECT_MEN,
};

CString FormatEffectNumber(CFixedPoint value, EEffectNumberFormat format);

// One localised text with its named values, bound in the order of the calls.
class CEffectText
{
public:
  explicit CEffectText(char const* key);
  CEffectText& LookedUp(char const* name, CString const& value);
  CEffectText& Plain(char const* name, CString const& value);
  CEffectText& Whole(char const* name, int value);
  CString Render() const;

private:
  CText m_Text;
};

// The direction words: "GAIN" for a gain (0 or more), else "LOSE".
char const* EffectDirection(bool gain);
// The name of a province record (the record 0 too); empty when the game holds none of that id.
CString EffectProvinceName(int id);
// The localised name of a country.
CString EffectCountryName(CCountryTag const& tag);
// "(" + the country's name + "): ", the header of a block described for another country.
CString EffectCountryHeader(CCountryTag const& tag);
