#pragma once
// The lobby page's receiver of "announcedone": the lobby listed the page's game, which the page
// now hosts.

#include "engine/lobby/gamehandlerinterface.h"

class CMetaserverInterface;

class CQRVGameLauncher : public CGameLaunchInterface
{
public:
  CQRVGameLauncher(CString const& session, CMetaserverInterface* page, bool offline);
  void OnGameLaunched(CGameInfo* game) override;

private:
  CMetaserverInterface* m_pPage;
  bool m_bOffline;
};
