// The in-game idler's side of diplomatic requests (the icon row, the succession-war choice and
// the loans falling due) and of the command line's order script.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/gui/button.h"
#include "engine/session/command.h"
#include "engine/session/session.h"
#include "engine/gui/fixedwindow.h"
#include "game/app/qrvapplication.h"
#include "game/ingame/ingameidler.h"
#include "game/screens/diplomacydialogs.h"
#include "game/screens/diplomessagehandler.h"
#include "game/screens/diplomessages.h"
#include "game/screens/loandialogs.h"
#include "game/state/gamestate.h"
#include "game/state/orderscript.h"

// Passes diplomatic requests to the icon handler or opens a dialog for them, feeds a launch
// script's orders into the session, and prints where the request icons stand. Dialogs go to
// AddUpdateable, while icons stay with the handler, and without a handler they are ignored.
void CInGameIdler::AddDiploIcon(CDiplomaticAction const& request, int index, CCountryTag const& sender)
{
  if (m_pDiplomessageHandler != nullptr)
    m_pDiplomessageHandler->Offer(request, index, sender);
}

void CInGameIdler::OfferSuccessionWar(CCountryTag const& first, CCountryTag const& second)
{
  AddUpdateable(new CSetupSuccessionWar(this, first, second));
}

void CInGameIdler::OfferLoanRepayment(CLoan* loan, CCountryTag const& borrower, CQRVDate const& today)
{
  // No dialog may come back, in which case nothing is opened.
  if (CUpdateable* dialog = CreateRepaymentDialog(this, loan, borrower, today))
    AddUpdateable(dialog);
}

void CInGameIdler::PlayScript()
{
  SLaunchOptions const& options = m_Application.GetLaunchOptions();
  CSession* session = GetSession();
  if (options.script.empty() || session == nullptr)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The script is read once, and the game date at that moment becomes day 0: ten days later,
  // orders are posted as due for day 10.
  if (m_pScript == nullptr)
  {
    m_pScript = std::make_unique<COrderScript>();
    m_nScriptStartDay = state.GetDate().GetJulianDay();
    std::string error;
    // A failed read is only reported. The script object stays, so the file is not read again on
    // the next call.
    if (!m_pScript->Read(options.script, error))
      std::printf("ingame: %s\n", error.c_str());
    // Undated orders go out once, right after reading; release() gives each command up to the
    // session.
    for (std::unique_ptr<CCommand>& command : m_pScript->TakeUndated())
      session->Post(command.release(), false);
  }
  m_pScript->PostDue(*session, static_cast<int>(state.GetDate().GetJulianDay() - m_nScriptStartDay), state.GetDate());
}

void CInGameIdler::WriteRequestIcons()
{
  if (m_pDiplomessageHandler == nullptr)
    return;
  for (CDiploIcon const* icon : m_pDiplomessageHandler->GetIcons())
  {
    TButton* button = icon->GetButton();
    CFixedWindow* window = icon->GetWindow();
    if (!icon->IsPlaced() || button == nullptr || window == nullptr || !window->IsVisible())
      continue;
    CVector2<short> const at = button->GetPositionAtScreen(), size = button->GetSize();
    char line[96];
    std::snprintf(line, sizeof line, "request icon %d %s %d %d %d %d", icon->GetIndex(), icon->GetSender().GetTag(),
                  at.x, at.y, size.x, size.y);
    // The set holds whole lines, so an icon is printed again only when its index, sender, position
    // or size gives a line not seen before.
    if (m_ReportedIcons.insert(line).second)
      std::printf("%s\n", line);
  }
}
