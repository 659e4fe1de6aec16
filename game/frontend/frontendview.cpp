/*
 * Holds the lobby state the pages share and the base class's answers for bookmarks and saves.
 */
#include "game/frontend/frontendview.h"

#include "engine/foundation/blob.h"

CFrontEndView::ELobbyState CFrontEndView::s_State = CFrontEndView::LOBBY_SINGLEPLAYER;

CString const& CFrontEndView::GetBookMarkNameSelected()
{
  static CString const none;
  return none;
}

void CFrontEndView::AddSave(CBlob* save)
{
  delete save;
}
