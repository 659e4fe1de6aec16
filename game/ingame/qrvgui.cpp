#include "game/ingame/qrvgui.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/fixedwindow.h"

CPersistent* CQRVGui::Create(CReader& reader, int token)
{
  if (token == KW_qrvdialogtype)
    return new CQRVDialogGuiType(GetGraphics(), *this);
  return CGui::Create(reader, token);
}

CFixedWindow* CQRVGui::CreateQRVDialog(CString const& name, CGraphicsSet& set)
{
  auto* type = dynamic_cast<CQRVDialogGuiType*>(GetGuiType(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No dialog layout \"" << name << "\"." << std::endl;
    return nullptr;
  }
  CFixedWindow* window = type->Instantiate(GetGraphics(), *this, set, GetGraphics().GetResolution(), nullptr);
  AddGuiObject(window);
  return window;
}
