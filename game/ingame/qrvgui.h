#pragma once
// The game's interface object: the engine's, whose layout files may also hold dialog layouts
// (`qrvdialogtype`): window records whose windows the game's dialogs fill by fixed child names
// ("Title", "Description", "AgreeButton", "DeclineButton").

#include "engine/gui/gui.h"
#include "engine/gui/windowtype.h"

class CFixedWindow;

// The record of a dialog layout: every key of a window record.
class CQRVDialogGuiType : public CWindowType
{
public:
  using CWindowType::CWindowType;
};

class CQRVGui : public CGui
{
public:
  using CGui::CGui;

  // A dialog layout for `qrvdialogtype`; every other keyword as the engine's interface reads it.
  CPersistent* Create(CReader& reader, int token) override;
  using CGui::Create;

  // A dialog window of the layout, at the front of the list and hidden; null (logged) when no
  // dialog layout has the name.
  CFixedWindow* CreateQRVDialog(CString const& name, CGraphicsSet& set);
};
