#include "game/screens/countryview.h"

#include "game/ingame/ingameidler.h"

CCountryView::CCountryView(CString const& window, CInGameIdler& idler) : m_Idler(idler), m_Window(&idler, window) {}
