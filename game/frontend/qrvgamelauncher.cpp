/*
 * Passes a launched game on to its page through InitiateLobby, and does nothing when either is
 * null.
 */
#include "game/frontend/qrvgamelauncher.h"

#include "game/frontend/metaserverinterface.h"

CQRVGameLauncher::CQRVGameLauncher(CString const& session, CMetaserverInterface* page, bool offline)
  : CGameLaunchInterface(session), m_pPage(page), m_bOffline(offline)
{
  (void)m_bOffline;
}

void CQRVGameLauncher::OnGameLaunched(CGameInfo* game)
{
  if (m_pPage != nullptr && game != nullptr)
    m_pPage->InitiateLobby(game);
}
