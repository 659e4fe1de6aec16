#pragma once
// The lobby page's receiver of the host's own notices: a failed sender check ("notconnected")
// takes the page back to its login window; the message of the day is not shown.

#include "engine/lobby/lobbyhandlers.h"

class CMetaserverInterface;

class CServerMessagehandler : public CServerInterface
{
public:
  CServerMessagehandler(CString const& session, CMetaserverInterface* page);
  void OnNotConnected() override;
  void OnMotDReceived(CString const& text) override;

private:
  CMetaserverInterface* m_pPage;
};
