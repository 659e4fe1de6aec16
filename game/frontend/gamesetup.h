#pragma once
// The game setup page, for now a stand-in on the background's sub-window "lobby": its title, a
// back button to the main menu and "start_button", which launches the game the program starts
// without the menu (the first bookmark's date and first country). It keeps the bookmark chosen and the last province clicked, and
// counts its resets, as the real page will.

#include "game/frontend/standinpage.h"

class CGameSetup : public CStandInPage
{
public:
  CGameSetup(CFrontEnd* frontEnd, CFixedWindow* lobby);

  // The first bookmark's game started alone, then handed to the front end.
  void Action() override;

  void OnProvinceClicked(CProvince const* province) override { m_pClicked = province; }
  void OnBookMarkSelected(CBookmark const& bookmark) override;
  CString const& GetBookMarkNameSelected() override { return m_Bookmark; }
  void ClearBookmark() override { m_Bookmark = CString(); }
  void ResetScreen() override;

  CProvince const* GetClickedProvince() const { return m_pClicked; }
  int GetResets() const { return m_nResets; }

private:
  CProvince const* m_pClicked = nullptr;
  CString m_Bookmark;
  int m_nResets = 0;
};
