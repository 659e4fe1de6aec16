#include "game/screens/hreview.h"

CHREView::CHREView() : m_Window(CString("hre_view")) {}
