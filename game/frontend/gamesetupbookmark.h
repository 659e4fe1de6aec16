#pragma once
// One row of the setup page's bookmark list: the bookmark's name and long date, and a button
// that posts the bookmark's choice. The row keeps a pointer to an entry of the bookmark
// database, which outlives the list.

#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"

class CBookmark;
class CButtonStandard;
class CGameSetup;

class CBookmarkEntry : public CStandardlistboxItem
{
public:
  CBookmarkEntry(CGui& gui, CGraphicsSet& set, CString const& layout, CBookmark const& bookmark, CGameSetup* setup);
  ~CBookmarkEntry() override;

  // Posts "selectbookmark" with a copy of the bookmark; nothing changes until it executes.
  void OnSelected();
  // The row's button disabled: a joined machine never chooses.
  void Disable();

  CBookmark const& GetBookmark() const { return *m_pBookmark; }
  CButtonStandard* GetButton() const;

private:
  CGui& m_Gui;
  CBookmark const* m_pBookmark;
  CButtonObserverGlue<CBookmarkEntry> m_SelectGlue;
  CGameSetup* m_pSetup;
};
