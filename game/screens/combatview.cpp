#include "game/screens/combatview.h"

CCombatView::CCombatView(CCombat* combat, CQRVIdler* idler) : m_pCombat(combat), m_Window(idler, CString("combat_view"))
{
  m_Window.Show();
}
