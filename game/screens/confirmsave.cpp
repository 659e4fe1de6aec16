/*
 * Asks before a save is overwritten and saves only on acceptance. The constructor keeps the bare
 * file name and the idler; OnAccept turns the name into a path and hands it to the idler, then
 * lets the base class finish the dialog.
 */
#include "game/screens/confirmsave.h"

#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "game/ingame/ingameidler.h"
#include "game/screens/qrvdialoggui.h"
#include "game/state/savegame.h"
#include "engine/graphics/graphics.h"

CConfirmSave::CConfirmSave(CInGameIdler* idler, CString const& name)
  : CQRVDialog(idler, CString("DefaultConfirm")), m_SaveName(name), m_pInGameIdler(idler)
{
  STextFormatCondition const condition = CSettings::AccessInstance()->GetTextFormatCondition();
  // Without a text database the dialog is still built, but no title or description is set here.
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
  {
    SetTitle(texts->CreateText(CString("CONFIRMSAVETITLE")).GetString(condition));
    CText text = texts->CreateText(CString("CONFIRMSAVETEXT"));
    text.Set(CString("NAME"), name);
    SetDescription(text.GetString(condition));
  }
  if (CQRVDialogGui* window = GetWindow(); window != nullptr && idler != nullptr && idler->GetGraphics() != nullptr)
  {
    CPoint<int> const screen = idler->GetGraphics()->GetResolution();
    CVector2<short> const size = window->GetSize();
    MoveTo(CVector2<short>(static_cast<short>(screen.x / 2 - size.x / 2), static_cast<short>(screen.y / 2 - size.y / 2)));
  }
  MoveToFront();
}

void CConfirmSave::OnAccept()
{
  // The folder of this moment: a mod chosen meanwhile saves in its own folder.
  if (m_pInGameIdler != nullptr)
  {
    CString const path = CSaveGame::GetSavePath(m_SaveName);
    // An empty path means nothing is saved, yet the base class's accept still runs.
    if (!path.IsEmpty())
      m_pInGameIdler->DoSave(path);
  }
  CQRVDialog::OnAccept();
}

void CConfirmSave::OnDecline()
{
  CQRVDialog::OnDecline();
}
