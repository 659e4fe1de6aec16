/*
 * Turns numbers, provinces and countries into the strings that effect descriptions bind into
 * localised texts. An effect creates a CEffectText from a key, chains its named values and calls
 * Render last. The leaf bases share KeyedChange, which adds the direction word and the province
 * name.
 */
#include "game/script/effectdesc.h"

#include <cmath>

#include "engine/frame/settings.h"
#include "game/map/province.h"
#include "game/script/effectleaves.h"
#include "game/script/eventscope.h"
#include "game/military/subunit.h"
#include "game/state/gamestate.h"

CString FormatEffectNumber(CFixedPoint value, EEffectNumberFormat format)
{
  float const number = value.Get();
  switch (format)
  {
  // The sign is dropped because the direction word carries it: -0.5 shows as 0.50 beside "LOSE".
  case EFFECT_TWO_DECIMALS: return CString(std::fabs(number), 2);
  case EFFECT_HUNDREDTHS: return CString(std::fabs(number * 100.0f), 2);
  case EFFECT_NO_DECIMALS: return CString(number, 0);
  case EFFECT_MEN: return CRegiment::GetVisualStrength(value);
  case EFFECT_PLAIN:
  default: return CString(number);
  }
}

CEffectText::CEffectText(char const* key) : m_Text(CCreateText(__FILE__, __LINE__)(CString(key)))
{
}

// Returns the object itself so that calls can be chained; the value is treated as a text key,
// whereas Plain binds it untouched.
CEffectText& CEffectText::LookedUp(char const* name, CString const& value)
{
  m_Text.Set(CString(name), CCreateText(__FILE__, __LINE__)(value));
  return *this;
}

CEffectText& CEffectText::Plain(char const* name, CString const& value)
{
  m_Text.Set(CString(name), value);
  return *this;
}

CEffectText& CEffectText::Whole(char const* name, int value)
{
  m_Text.Set(CString(name), value);
  return *this;
}

CString CEffectText::Render() const
{
  return m_Text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

char const* EffectDirection(bool gain)
{
  return gain ? "GAIN" : "LOSE";
}

CString EffectProvinceName(int id)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Valid ids run from 0 to one below the maximum; the test must precede GetProvince.
  if (state == nullptr || id < 0 || id >= state->GetMaxNumberOfProvinces())
    return CString();
  CProvince const* province = state->GetProvince(id);
  return province != nullptr ? province->GetName() : CString();
}

CString EffectCountryName(CCountryTag const& tag)
{
  return tag.GetName();
}

CString EffectCountryHeader(CCountryTag const& tag)
{
  return CString("(") + EffectCountryName(tag) + "): ";
}

// ---- the keyed changes of the leaf bases ----

namespace
{
// A null value leaves VALUE unbound, for texts that only need a direction.
CString KeyedChange(CEventScope& scope, char const* key, CString const* value, bool gain)
{
  CEffectText text(key);
  if (value != nullptr)
    text.LookedUp("VALUE", *value);
  return text.LookedUp("DIRECTION", CString(EffectDirection(gain)))
      .LookedUp("WHERE", EffectProvinceName(scope.GetProvince()))
      .Render();
}
}

CString CValueEffect::GetActualDesc(CEventScope& scope, char const* key) const
{
  CString const value = FormatEffectNumber(m_Value, EFFECT_TWO_DECIMALS);
  // Zero counts as a gain, so a change of 0 reads "GAIN".
  return KeyedChange(scope, key, &value, m_Value >= CFixedPoint());
}

CString CIntEffect::GetActualDesc(CEventScope& scope, char const* key) const
{
  CString const value = FormatEffectNumber(m_Value, EFFECT_PLAIN);
  // The plain format keeps the sign, unlike the two decimals above.
  return KeyedChange(scope, key, &value, m_Value >= CFixedPoint());
}

CString CBoolEffect::GetActualDesc(CEventScope& scope, char const* key) const
{
  // The flag itself chooses the direction: true gives "GAIN", false "LOSE".
  return KeyedChange(scope, key, nullptr, m_bValue);
}

CString CStringEffect::GetActualDesc(CEventScope&, char const*) const
{
  return CString("DON'T CALL THIS ONE");
}

CString CFlagEffect::GetDesc(CEventScope&)
{
  return CString();
}
