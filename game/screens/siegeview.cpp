#include "game/screens/siegeview.h"

CSiegeView::CSiegeView(CSiegeCombat* siege, CQRVIdler* idler) : m_pSiege(siege), m_Window(idler, CString("siege_view"))
{
  m_Window.Show();
}
