/*
 * Adds dialog layouts to the records the engine's interface can read, and makes windows and
 * minimaps from records already loaded. Create yields the layout type during reading; the two
 * factories later find a type by name, build the object on it and register it through
 * AddGuiObject. The layout files must therefore be read before a factory is called.
 */
#include "game/ingame/qrvgui.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/icontype.h"
#include "game/worldmap/minimap.h"

CPersistent* CQRVGui::Create(CReader& reader, int token)
{
  if (token == KW_qrvdialogtype)
    return new CQRVDialogGuiType(GetGraphics(), *this);
  return CGui::Create(reader, token);
}

CQRVDialogGui* CQRVGui::CreateQRVDialog(CString const& name, CGraphicsSet& set)
{
  // The cast also turns away a record of this name but another kind, which is then reported like a
  // missing one.
  auto* type = dynamic_cast<CQRVDialogGuiType*>(GetGuiType(name));
  if (type == nullptr)
  {
    if (std::find(m_ReportedLayouts.begin(), m_ReportedLayouts.end(), name) == m_ReportedLayouts.end())
    {
      m_ReportedLayouts.push_back(name);
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No dialog layout \"" << name << "\"." << std::endl;
    }
    return nullptr;
  }
  CQRVDialogGui* window = type->Instantiate(GetGraphics(), *this, set, nullptr);
  AddGuiObject(window);
  return window;
}

CQRVMinimap* CQRVGui::CreateQRVMinimapIcon(CString const& name, CGraphicsSet& set)
{
  auto* type = dynamic_cast<CQRIconType*>(GetGuiType(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No icon record \"" << name << "\"." << std::endl;
    return nullptr;
  }
  auto* minimap = new CQRVMinimap(type, GetGraphics(), *this, set);
  AddGuiObject(minimap);
  return minimap;
}
