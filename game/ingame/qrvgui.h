#pragma once
// The game's interface object: the engine's, whose layout files may also hold dialog layouts
// (`qrvdialogtype`, game/screens/qrvdialoggui.h), from which it makes the game's dialog
// windows.

#include <vector>

#include "engine/gui/gui.h"
#include "game/screens/qrvdialoggui.h"

class CQRVMinimap;

class CQRVGui : public CGui
{
public:
  using CGui::CGui;

  // A dialog layout for `qrvdialogtype`; every other keyword as the engine's interface reads it.
  CPersistent* Create(CReader& reader, int token) override;
  using CGui::Create;

  // A hidden dialog window of the layout, at the front of the list; null when no dialog layout
  // has the name (logged once per name).
  CQRVDialogGui* CreateQRVDialog(CString const& name, CGraphicsSet& set);
  // The minimap on the icon record of that name, at the front of the list; null (logged) when
  // no icon record has the name.
  CQRVMinimap* CreateQRVMinimapIcon(CString const& name, CGraphicsSet& set);

private:
  std::vector<CString> m_ReportedLayouts;
};
