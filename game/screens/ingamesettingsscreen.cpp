#include "game/screens/ingamesettingsscreen.h"

#include "game/ingame/ingameidler.h"

CIngameSettingsScreen::CIngameSettingsScreen(CInGameIdler* idler) : m_Window(idler, CString("ingame_settings")) {}
