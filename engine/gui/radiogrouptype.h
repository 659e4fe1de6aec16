#pragma once
// The record of a radio button group (`radioButtonGroupType`): the names of its boxes
// (`radioButton`, repeatable, in reading order), the button records that make them, nested in
// the block (`guiButtonType`), a priority and a parent. A box name the record's own button
// records lack is looked for among the nested records of the parent record. A priority of 0
// counts as unset and is taken from the parent record.

#include <vector>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"
#include "engine/gui/guitype.h"

class CCheckBox;
class CGraphics;
class CGui;
class CRadioButtonGroup;

class CRadioButtonGroupType : public CGuiType, public CFactory
{
public:
  CRadioButtonGroupType(CGraphics& graphics, CGui& gui);
  ~CRadioButtonGroupType() override;

  void ReadMember(CReader& reader, int token) override;
  // The nested records against the record's own table; then the missing priority from the
  // parent chain.
  void InitPostRead(Registry* registry) override;
  using CGuiType::InitPostRead;
  // Always empty: the parent is not reported through here.
  CString GetParent() override { return CString(); }
  // A button record for guiButtonType.
  CPersistent* Create(CReader& reader, int token) override;
  using CFactory::Create;

  // A required key (the priority) is still unset.
  bool ElementLeft() const;
  // A new group of the record, owned by the caller.
  CRadioButtonGroup* Instantiate(CGraphics& graphics, CGui& gui);
  // A check box of the nested record of the name (or the parent record's), at the front of
  // the interface's list; null, logged once a name, when neither has it.
  CCheckBox* CreateCheckBox(CString const& name);

  std::vector<CString> const& GetRadioButtons() const { return m_RadioButtons; }
  CString const& GetParentName() const { return m_Parent; }
  unsigned short GetPriority() const { return m_nPriority; }
  void SetPriority(unsigned short priority) { m_nPriority = priority; }
  CGuiType* GetNestedType(CString const& name) { return m_Nested.Get(name); }

private:
  std::vector<CString> m_RadioButtons;
  CString m_Parent;
  unsigned short m_nPriority = 0;  // 0: not given
  CGraphics& m_Graphics;
  CGui& m_Gui;
  CTernary<CGuiType*> m_Nested;    // owns the nested button records
  std::vector<int> m_Required;
  std::vector<CString> m_LoggedMissing;
};
