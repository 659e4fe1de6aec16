#include "game/rules/modifierdefinition.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"

std::unique_ptr<CNullModifier> CNullModifier::_pNullModifier;

CModifierDefinition::CModifierDefinition(int keyword, ModifierType type, CString const& key, bool percent,
                                         bool positiveIsGood)
    : m_nKeyword(keyword), m_eType(type), m_Key(key), m_bPercent(percent), m_bPositiveIsGood(positiveIsGood)
{
}

CString CModifierDefinition::GetName() const
{
  return CCreateText(__FILE__, __LINE__)(m_Key).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CNullModifier::CNullModifier() : CModifierDefinition(KW_none, static_cast<ModifierType>(0), "NONE", false, false)
{
}

CNullModifier* CNullModifier::GetNullModifier()
{
  if (!_pNullModifier)
    _pNullModifier.reset(new CNullModifier());
  return _pNullModifier.get();
}
