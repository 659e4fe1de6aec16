#include "engine/gui/guiobject.h"

#include "engine/gui/gui.h"
#include "engine/gui/guitype.h"

int gui_obj_count = 0;

namespace
{
unsigned long long g_nWidgetsMade = 0;
}

CGuiObject::CGuiObject(CGuiType* type, CGui* gui) : m_pType(type), m_pGui(gui), m_nSerial(++g_nWidgetsMade)
{
  SetShown(false);
  ++gui_obj_count;
}

CGuiObject::~CGuiObject()
{
  if (m_pGui != nullptr)
    m_pGui->ForgetObject(this);
  --gui_obj_count;
}

bool CGuiObject::OnCollideWithMouseLine()
{
  m_bMouseOver = true;
  if (m_pGui != nullptr)
    m_pGui->SetObjectUnderMouse(this);
  return true;
}

CString CGuiObject::GetName() const
{
  return m_pType != nullptr ? m_pType->GetName() : CString();
}

void CGuiObject::GuiUpdate(CMouse* mouse)
{
  Update(mouse);
  m_bWasMouseOver = m_bMouseOver;
  m_bMouseOver = false;
}
