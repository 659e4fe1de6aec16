#pragma once
// The online lobby, for now a stand-in: its own titled window "metaserver_window" with a back
// button to the multiplayer menu.

#include "game/frontend/standinpage.h"

class CMetaserverInterface : public CStandInPage
{
public:
  explicit CMetaserverInterface(CFrontEnd* frontEnd);
};
