/*
 * Forwards the loss of the connection to the page given at construction, which may be null, and
 * drops the message text.
 */
#include "game/frontend/servermessagehandler.h"

#include "game/frontend/metaserverinterface.h"

CServerMessagehandler::CServerMessagehandler(CString const& session, CMetaserverInterface* page)
  : CServerInterface(session), m_pPage(page)
{
}

void CServerMessagehandler::OnNotConnected()
{
  if (m_pPage != nullptr)
    m_pPage->LostConnection();
}

void CServerMessagehandler::OnMotDReceived(CString const&) {}
