#pragma once
// A modifier definition is one kind of rule value (tax income, land morale, the research
// speed of one technology table): the keyword a rule file writes it under, its index in every
// modifier set, the localisation key of its display name and the two display flags. The
// definitions are made once at start-up (CModifier::InitDefinitions, then two per technology
// table) and live until shut-down; CNullModifier is the one definition that stands for none.

#include <memory>

#include "engine/foundation/string.h"
#include "game/rules/modifiertypes.h"

class CModifierDefinition
{
public:
  CModifierDefinition(int keyword, ModifierType type, CString const& key, bool percent, bool positiveIsGood);
  virtual ~CModifierDefinition() = default;

  // False only for the null definition.
  virtual bool IsValid() const { return true; }

  int GetKeyword() const { return m_nKeyword; }
  ModifierType GetType() const { return m_eType; }
  CString const& GetKey() const { return m_Key; }
  bool IsPercent() const { return m_bPercent; }
  bool IsPositiveGood() const { return m_bPositiveIsGood; }
  // The localised text of the key in the settings' text condition.
  CString GetName() const;

private:
  int m_nKeyword;          // keyword id a rule file line is matched against
  ModifierType m_eType;    // index in the definition list and in every set
  CString m_Key;           // localisation key of the display name
  bool m_bPercent;         // shown as value x 100 with "%"
  bool m_bPositiveIsGood;  // chooses the colour of a shown value
};

class CNullModifier : public CModifierDefinition
{
public:
  CNullModifier();
  bool IsValid() const override { return false; }

  // Keyword `none`, type 0, key "NONE"; made on first use, lives for the process.
  static CNullModifier* GetNullModifier();

private:
  static std::unique_ptr<CNullModifier> _pNullModifier;
};
