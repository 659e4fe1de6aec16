/*
 * Each definition keeps only its key and resolves the display text anew on every GetName call; the
 * null definition is built lazily and shared.
 */
#include "game/rules/modifierdefinition.h"

#include "engine/foundation/keywords.h"
#include "game/rules/ruletext.h"

std::unique_ptr<CNullModifier> CNullModifier::_pNullModifier;

CModifierDefinition::CModifierDefinition(int keyword, ModifierType type, CString const& key, bool percent,
                                         bool positiveIsGood)
    : m_nKeyword(keyword), m_eType(type), m_Key(key), m_bPercent(percent), m_bPositiveIsGood(positiveIsGood)
{
}

CString CModifierDefinition::GetName() const
{
  return GetRuleText(m_Key);
}

// Type 0 is also build_cost's index, so IsValid, not the type, tells them apart.
CNullModifier::CNullModifier() : CModifierDefinition(KW_none, static_cast<ModifierType>(0), "NONE", false, false)
{
}

CNullModifier* CNullModifier::GetNullModifier()
{
  if (!_pNullModifier)
    _pNullModifier.reset(new CNullModifier());
  return _pNullModifier.get();
}
