/*
 * Turns one text key into both the dialog's wording and, on acceptance, the order given to the
 * idler.
 */
#include "game/screens/quitdialog.h"

#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "game/ingame/ingameidler.h"

namespace
{
// Shows the key itself when there is no text database.
CString Localised(CString const& key)
{
  CTextDatabase* texts = CTextDatabase::AccessInstance();
  return texts != nullptr ? texts->CreateText(key).GetString(CSettings::AccessInstance()->GetTextFormatCondition())
                          : key;
}
} // namespace

CQuitDialog::CQuitDialog(CInGameIdler* idler, CString const& key)
  : CQRVDialog(idler, CString("DefaultDialog")), m_pInGameIdler(idler), m_Key(key)
{
  SetTitle(Localised(key + "_TITLE"));
  SetDescription(Localised(key + "_DESC"));
  MoveToFront();
}

void CQuitDialog::OnAccept()
{
  if (m_pInGameIdler != nullptr)
  {
    if (m_Key == CString("RESIGN"))
      m_pInGameIdler->DoResign();
    else
      m_pInGameIdler->DoQuit();
  }
  // Runs after the order, and also when there is no idler to give it to.
  CQRVDialog::OnAccept();
}
