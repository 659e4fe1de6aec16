/*
 * Reads a radio group's block into button records and box names, then makes the group and its
 * boxes from them. ReadMember stores nested button records by name in m_Nested, and InitPostRead
 * completes them. Instantiate passes the names to the group, whose constructor calls back
 * CreateCheckBox for each one.
 */
#include "engine/gui/radiogrouptype.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/gui/buttontype.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/grouptypepostread.h"
#include "engine/gui/gui.h"
#include "engine/gui/radiogroup.h"

CRadioButtonGroupType::CRadioButtonGroupType(CGraphics& graphics, CGui& gui)
  : m_Graphics(graphics), m_Gui(gui), m_Required{KW_priority}
{
}

CRadioButtonGroupType::~CRadioButtonGroupType()
{
  // The table holds plain pointers, so its records are deleted here.
  m_Nested.ForEach([](CGuiType* type) { delete type; });
}

CPersistent* CRadioButtonGroupType::Create(CReader& reader, int token)
{
  if (token == KW_guiButtonType)
    return new CButtonType(m_Graphics, m_Gui);
  return CFactory::Create(reader, token);
}

void CRadioButtonGroupType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_guiButtonType:
  {
    auto* button = new CButtonType(m_Graphics, m_Gui);
    reader.Read(*button);
    // The name is the table's key, so a record the table cannot hold would have no owner; it is
    // deleted on the spot.
    if (!CTernary<CGuiType*>::CanHold(button->GetName()))
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "Radio group record \"" << GetName() << "\": a button record without a name in " << reader.GetFileName()
          << " is dropped." << std::endl;
      delete button;
      break;
    }
    // The later of two records of one name is kept.
    if (CGuiType* held = m_Nested.Get(button->GetName()))
      delete held;
    m_Nested.Add(button->GetName(), button);
    break;
  }
  case KW_parent:
    reader.Read(m_Parent);
    break;
  case KW_priority:
    reader.Read(m_nPriority);
    break;
  case KW_radioButton:
  {
    CString name;
    reader.Read(name);
    if (!name.IsEmpty())
      m_RadioButtons.push_back(name);
    break;
  }
  default:
    CGuiType::ReadMember(reader, token);
  }
}

bool CRadioButtonGroupType::ElementLeft() const
{
  // m_Required holds the priority alone, so this is true exactly while m_nPriority is 0.
  return std::any_of(m_Required.begin(), m_Required.end(), [this](int token) {
    if (token == KW_priority)
      return m_nPriority == 0;
    if (token == KW_radioButton)
      return m_RadioButtons.empty();
    return true;
  });
}

void CRadioButtonGroupType::InitPostRead(Registry* registry)
{
  GroupTypePostRead::Complete(*this, m_Nested, registry);
}

CRadioButtonGroup* CRadioButtonGroupType::Instantiate(CGraphics& graphics, CGui& gui)
{
  // The record goes in twice, as the CGuiType of the new object and as the maker of its boxes.
  return new CRadioButtonGroup(this, graphics, gui, *this, m_nPriority, m_Parent, m_RadioButtons);
}

CCheckBox* CRadioButtonGroupType::CreateCheckBox(CString const& name)
{
  // The record's own buttons win over the parent's. The search goes one level up: the parent's
  // nested table is looked in, but not that of its own parent.
  auto* type = dynamic_cast<CButtonType*>(m_Nested.Get(name));
  if (type == nullptr && !m_Parent.IsEmpty())
    if (auto* parent = dynamic_cast<CRadioButtonGroupType*>(m_Gui.GetGuiType(m_Parent)))
      type = dynamic_cast<CButtonType*>(parent->m_Nested.Get(name));
  if (type == nullptr)
  {
    if (std::find(m_LoggedMissing.begin(), m_LoggedMissing.end(), name) == m_LoggedMissing.end())
    {
      m_LoggedMissing.push_back(name);
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "Radio group record \"" << GetName() << "\": no button record \"" << name
          << "\" here or in its parent; the box is left out." << std::endl;
    }
    return nullptr;
  }
  // Made at (0, 0) with the graphics and gui the record was built with, not those given to
  // Instantiate.
  CCheckBox* box = type->InstansiateCheckBox(m_Graphics, m_Gui, nullptr, CVector2<int>(0, 0));
  m_Gui.AppendGuiObject(box);
  return box;
}
