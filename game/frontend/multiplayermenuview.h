#pragma once
// The multiplayer menu, for now a stand-in on the background's sub-windows "multiplayer_menu"
// (titled, with a back button to the main menu) and "multiplayer_connect_menu" (hidden).

#include "game/frontend/standinpage.h"

class CMultiplayerMenuView : public CStandInPage
{
public:
  CMultiplayerMenuView(CFrontEnd* frontEnd, CFixedWindow* menu, CFixedWindow* connect);

  void Show() override;
  void Hide() override;
  void OnProvinceClicked(CProvince const*) override {}

private:
  CFixedWindow* m_pConnect;
};
