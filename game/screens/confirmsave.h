#pragma once
// The question before a save overwrites a saved game of the same name: the layout
// "DefaultConfirm" centred on the screen, titled "CONFIRMSAVETITLE", with "CONFIRMSAVETEXT"
// naming the file. Accepting builds the path again from the save folder of that moment and
// saves there; declining leaves the old file as it is.

#include "engine/foundation/string.h"
#include "game/screens/qrvdialog.h"

class CInGameIdler;

class CConfirmSave : public CQRVDialog
{
public:
  // The name is the file's name with its extension, without a folder.
  CConfirmSave(CInGameIdler* idler, CString const& name);
  void OnAccept() override;
  void OnDecline() override;

  CString const& GetSaveName() const { return m_SaveName; }

private:
  CString m_SaveName;
  CInGameIdler* m_pInGameIdler;
};
