#pragma once
// One row of the setup page's saved-game list: the save's name without its extension, the
// date it was saved at, the shield of the country its player held, and the check box that
// chooses it. The row reads only the first two statements of the file: the date and the player.

#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"
#include "game/country/countrytag.h"
#include "game/state/qrvdate.h"

class CCheckBox;
class CGameSetup;

class CSavegameItem : public CStandardlistboxItem
{
public:
  // fileName: a name of the save folder, extension included.
  CSavegameItem(CGui& gui, CGraphicsSet& set, CString const& fileName, CGameSetup* setup);
  ~CSavegameItem() override;

  // The shield was clicked: on the chosen row, the save's country becomes the player's; on any
  // other row, the save is chosen.
  void Select() override;
  void SetSelected(bool selected) override;

  CString const& GetFileName() const { return m_FileName; }
  CCountryTag const& GetTag() const { return m_Tag; }
  CQRVDate const& GetSaveDate() const { return m_SaveDate; }
  bool IsChosen() const { return m_bSelected; }
  CCheckBox* GetCheckBox() const;
  // The title of a file name: up to the first ".qrv".
  static CString Title(CString const& fileName);

private:
  void ReadHeader();

  CGui& m_Gui;
  CString m_FileName;
  CCountryTag m_Tag;
  CQRVDate m_SaveDate;
  CGameSetup* m_pSetup;
  CButtonObserverGlue<CSavegameItem> m_SaveShieldGlue;
  bool m_bShieldBound = false;
  bool m_bSelected = false;
};
