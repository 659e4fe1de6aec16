#pragma once
// Every game quantity is a decimal fixed-point number with three decimals, computed in integer
// arithmetic so that every machine of a multiplayer game gets the same bits. `fixed` is the raw
// number (value x 1000 in a signed 32-bit integer); CFixedPoint is the value type the game uses.
// Products and quotients go through signed 64 bits and truncate toward zero; nothing detects
// overflow, results keep the low 32 bits. Division by zero gives -0.001 (raw -1). Floats only
// appear at the edges: conversion from a float rounds to the nearest thousandth, ties upward.

#include <cstdint>

class CString;

// The integer operations are inline: the simulation adds and multiplies fixed-point values in
// its innermost loops, and a call for every addition costs more than the addition.
namespace fixedraw
{
// Low 32 bits of a wider result, as two's complement.
constexpr int32_t Wrap(int64_t value)
{
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
constexpr int32_t WrapAdd(int32_t a, int32_t b)
{
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b)
{
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
} // namespace fixedraw

class fixed
{
public:
  constexpr fixed() : m_nValue(0) {}

  constexpr int32_t GetUnderlyingValue() const { return m_nValue; }
  void SetUnderlyingValue(int32_t raw) { m_nValue = raw; }
  static constexpr int32_t GetResolution() { return 1000; }

  static fixed FromRaw(int32_t raw) { fixed f; f.m_nValue = raw; return f; }
  // Rounded to the nearest thousandth in single precision: floorf((f + 0.0005) * 1000).
  static fixed FromFloat(float value);

  fixed operator+(fixed other) const { return FromRaw(fixedraw::WrapAdd(m_nValue, other.m_nValue)); }
  fixed operator-(fixed other) const { return FromRaw(fixedraw::WrapSub(m_nValue, other.m_nValue)); }
  fixed multiply(fixed other) const
  {
    return FromRaw(fixedraw::Wrap(static_cast<int64_t>(m_nValue) * static_cast<int64_t>(other.m_nValue) / 1000));
  }
  fixed multiply(float other) const;
  fixed operator*(fixed other) const { return multiply(other); }
  fixed divide(fixed other) const
  {
    if (other.m_nValue == 0)
      return FromRaw(-1);
    return FromRaw(fixedraw::Wrap(static_cast<int64_t>(m_nValue) * 1000 / other.m_nValue));
  }
  fixed operator/(fixed other) const { return divide(other); }
  fixed& operator*=(fixed other) { *this = multiply(other); return *this; }
  fixed& operator/=(fixed other) { *this = divide(other); return *this; }

private:
  int32_t m_nValue; // value x 1000
};

// The integer taken as integer x 1000, minus the value.
inline fixed operator-(int value, fixed f)
{
  return fixed::FromRaw(fixedraw::WrapSub(fixedraw::Wrap(static_cast<int64_t>(value) * 1000), f.GetUnderlyingValue()));
}
inline fixed operator-(fixed f)
{
  return 0 - f;
}
inline fixed absx(fixed f)
{
  return f.GetUnderlyingValue() < 0 ? -f : f;
}

class CFixedPoint
{
public:
  constexpr CFixedPoint() = default;
  CFixedPoint(fixed value) : m_Value(value) {}
  // Raw value n x 1000 (wrapping like every other operation).
  CFixedPoint(int value) : m_Value(fixed::FromRaw(fixedraw::Wrap(static_cast<int64_t>(value) * 1000))) {}
  // Raw value = floorf((f + 0.0005) * 1000) in single precision.
  CFixedPoint(float value);
  // Narrowed to float first, then as the float form.
  CFixedPoint(double value) : CFixedPoint(static_cast<float>(value)) {}

  static CFixedPoint FromRaw(int32_t raw) { return CFixedPoint(fixed::FromRaw(raw)); }
  int32_t GetRaw() const { return m_Value.GetUnderlyingValue(); }
  void SetRaw(int32_t raw) { m_Value.SetUnderlyingValue(raw); }
  fixed GetFixed() const { return m_Value; }

  // Binary operators are friends so that an integer or float may stand on either side.
  friend CFixedPoint operator+(CFixedPoint a, CFixedPoint b) { return CFixedPoint(a.m_Value + b.m_Value); }
  friend CFixedPoint operator-(CFixedPoint a, CFixedPoint b) { return CFixedPoint(a.m_Value - b.m_Value); }
  friend CFixedPoint operator*(CFixedPoint a, CFixedPoint b) { return CFixedPoint(a.m_Value.multiply(b.m_Value)); }
  // The float converted to fixed first (rounded as the float constructor), then the product.
  friend CFixedPoint operator*(CFixedPoint a, float b) { return CFixedPoint(a.m_Value.multiply(b)); }
  friend CFixedPoint operator/(CFixedPoint a, CFixedPoint b) { return CFixedPoint(a.m_Value.divide(b.m_Value)); }
  // Raw remainder with the sign of the dividend.
  friend CFixedPoint operator%(CFixedPoint a, CFixedPoint b) { return a.Remainder(b); }
  CFixedPoint& operator+=(CFixedPoint other) { m_Value = m_Value + other.m_Value; return *this; }
  CFixedPoint& operator-=(CFixedPoint other) { m_Value = m_Value - other.m_Value; return *this; }
  CFixedPoint& operator*=(CFixedPoint other) { m_Value *= other.m_Value; return *this; }
  CFixedPoint& operator/=(CFixedPoint other) { m_Value /= other.m_Value; return *this; }
  CFixedPoint operator-() const { return CFixedPoint(::operator-(m_Value)); }

  friend bool operator<(CFixedPoint a, CFixedPoint b) { return a.GetRaw() < b.GetRaw(); }
  friend bool operator<=(CFixedPoint a, CFixedPoint b) { return a.GetRaw() <= b.GetRaw(); }
  friend bool operator>(CFixedPoint a, CFixedPoint b) { return a.GetRaw() > b.GetRaw(); }
  friend bool operator>=(CFixedPoint a, CFixedPoint b) { return a.GetRaw() >= b.GetRaw(); }
  friend bool operator==(CFixedPoint a, CFixedPoint b) { return a.GetRaw() == b.GetRaw(); }
  friend bool operator!=(CFixedPoint a, CFixedPoint b) { return a.GetRaw() != b.GetRaw(); }

  // Raw remainder with the sign of the dividend; a zero divisor answers 0.
  CFixedPoint Remainder(CFixedPoint divisor) const;

  CFixedPoint Abs() const { return CFixedPoint(absx(m_Value)); }
  // Raw value as float divided by 1000 in single precision.
  float Get() const { return static_cast<float>(GetRaw()) / 1000.0f; }
  // Integer part, truncated toward zero.
  int GetTruncated() const { return GetRaw() / 1000; }

  // The persistent text form: always three decimals, "-0.500" for -0.5.
  CString ToText() const;
  // Reads the persistent text form. Fails (value unchanged, text unchanged) when the text does
  // not begin with an integer; an empty text reads as 0. On success a text with a point is
  // rewritten to exactly three decimals ("1.5" becomes "1.500").
  // A number beyond the range reads as the nearest end of it; clamped (when given) tells so.
  static bool FromText(CString& text, CFixedPoint& value, bool* clamped = nullptr);
  // The same on a character string, without rewriting.
  static bool FromText(char const* text, CFixedPoint& value, bool* clamped = nullptr);
  // The raw value of a number of thousandths, or the nearest end of the range; clamped set when
  // it was beyond.
  static int32_t ClampRaw(int64_t thousandths, bool& clamped);

private:
  fixed m_Value;
};
