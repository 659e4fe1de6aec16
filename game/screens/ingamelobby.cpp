#include "game/screens/ingamelobby.h"

CIngameLobby::CIngameLobby(CMultiplayerConfiguration&, CChatBuffer*) : m_Window(CString("ingame_lobby")) {}
