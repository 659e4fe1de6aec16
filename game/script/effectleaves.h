#pragma once
// The leaf bases of the effect language: each holds the one value of a "key = value" line and
// leaves what it does to its class. The words `this` and `from` set a mark in place of the
// value (which stays 0) for the bases whose value is a number; what a mark means is the
// class's.
//
//   CValueEffect       a number, three decimals (values beyond the fixed-point range saturate)
//   CIntEffect         a whole number, held as a fixed-point value (x 1000, saturating)
//   CBoolEffect        true only for the keyword `yes`
//   CStringEffect      the token's text
//   CFlagEffect        a flag name; no word is special
//   CDiplomaticEffect  a country: `this`, `from`, `emperor` or a tag ("---" when unknown)

#include "engine/foundation/fixedpoint.h"
#include "game/country/countrytag.h"
#include "game/script/effect.h"

class CValueEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  // The keyed change: VALUE in two decimals (absolute), DIRECTION, WHERE (all looked up).
  CString GetActualDesc(CEventScope& scope, char const* key) const;
  CFixedPoint GetValue() const { return m_Value; }

protected:
  CFixedPoint m_Value;
};

class CIntEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  // The keyed change: VALUE as a plain signed number, DIRECTION, WHERE (all looked up).
  CString GetActualDesc(CEventScope& scope, char const* key) const;
  CFixedPoint GetValue() const { return m_Value; }

protected:
  CFixedPoint m_Value;
};

class CBoolEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  // The keyed change without a VALUE: DIRECTION ("GAIN" for yes) and WHERE.
  CString GetActualDesc(CEventScope& scope, char const* key) const;
  bool GetValue() const { return m_bValue; }

protected:
  bool m_bValue = false;
};

class CStringEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  // Never called: string effects build their own text.
  CString GetActualDesc(CEventScope& scope, char const* key) const;
  CString const& GetValue() const { return m_Value; }

protected:
  CString m_Value;
};

// Flag changes are never described.
class CFlagEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  CString GetDesc(CEventScope& scope) override;
  CString const& GetValue() const { return m_Value; }

protected:
  CString m_Value;
};

class CDiplomaticEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  // The country aimed at: with `this` the parent target's country, with `from` the scope's
  // from-country, with `emperor` the current emperor, else the stored tag.
  CCountryTag GetTarget(CEventScope& scope) const;
  CCountryTag const& GetTag() const { return m_Tag; }
  bool IsEmperor() const { return m_bEmperor; }

protected:
  CCountryTag m_Tag;
  bool m_bEmperor = false;
};
