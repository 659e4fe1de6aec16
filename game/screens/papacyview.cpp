#include "game/screens/papacyview.h"

CPapacyView::CPapacyView() : m_Window(CString("papacy_view")) {}
