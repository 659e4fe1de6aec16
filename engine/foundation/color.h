#pragma once
// CColor is the engine's colour value: red, green, blue and alpha as floats meant to lie in 0 to
// 1. In the script format a colour is a short list of numbers, { r g b } or { r g b a }; numbers
// above 1 are taken as 0-to-255 values, so files may use either scale. GetD3dColor packs the
// colour into the 32-bit ARGB value the graphics layer takes.

#include <cstdint>

#include "engine/foundation/persistent.h"

class CColor : public CPersistent
{
public:
  // Opaque white.
  CColor();
  CColor(float red, float green, float blue, float alpha);

  // The four components: red, green, blue, alpha.
  void Get(float& red, float& green, float& blue, float& alpha) const;
  float GetRed() const { return _fRed; }
  float GetGreen() const { return _fGreen; }
  float GetBlue() const { return _fBlue; }
  float GetAlpha() const { return _fAlpha; }
  // All four components above 0.999.
  bool IsWhite() const { return _bWhite; }
  void SetAlpha(float alpha);

  // Alpha in bits 24-31, red 16-23, green 8-15, blue 0-7: each component * 255, 0 when
  // negative, truncated, its low 8 bits (a component above 1 wraps).
  uint32_t GetD3dColor() const;

  // " { r g b [a] }" as integers 0 to 255 after the label its owner wrote; alpha only when not
  // exactly 1. A value of 1 is written as 2, since 1 would read back as full intensity.
  void Write(CWriter& writer) override;
  // The list form; components above 1 are divided by 255. A component that is no integer token
  // is reported malformed and still taken as a number; a missing "}" is reported malformed.
  void Read(CReader& reader) override;

  bool operator==(CColor const& other) const
  {
    return _fRed == other._fRed && _fGreen == other._fGreen && _fBlue == other._fBlue && _fAlpha == other._fAlpha;
  }

private:
  void UpdateWhite();

  float _fRed, _fGreen, _fBlue, _fAlpha;
  bool _bWhite; // all components above 0.999
};
