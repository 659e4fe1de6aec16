/*
 * Brings back, once after a saved game is set up, the diplomatic requests and due loans the local
 * player had not answered. Arm sets a flag that OfferOnce uses up. While a request's dialog is
 * being created, its arrival day can be read through GetArrival.
 */
#include "game/state/reofferedanswers.h"

#include "game/country/country.h"
#include "game/country/loan.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/pendingrequests.h"
#include "game/state/gamestate.h"
#include "game/state/human.h"
#include "game/state/qrvidler.h"

namespace
{
bool s_bArmed = false;
CQRVDate const* s_pArrival = nullptr;
} // namespace

void CReofferedAnswers::Arm(bool armed)
{
  s_bArmed = armed;
}

CQRVDate const* CReofferedAnswers::GetArrival()
{
  return s_pArrival;
}

void CReofferedAnswers::OfferOnce(CQRVIdler& idler)
{
  if (!s_bArmed)
    return;
  // Disarmed before the player is tested, so a machine with nobody to ask does not try again each
  // frame.
  s_bArmed = false;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const player = state.GetPlayer();
  CCountry* country = player.IsCountry() ? state.GetCountry(player) : nullptr;
  if (country == nullptr || !state.GetLocalHuman().IsPrimaryLocal())
    return;
  for (CDiplomaticAction* request : state.GetDiplomacy().GetPendingRequests().GetRequests())
  {
    if (request->GetRecipient().GetIndex() != player.GetIndex())
      continue;
    CQRVDate const arrival = request->GetLastCommandDate();
    // Points to a local copy, so it is cleared before that copy goes out of scope.
    s_pArrival = &arrival;
    request->CreateDiplomaticDialog(idler);
    s_pArrival = nullptr;
  }
  CQRVDate const today = state.GetDate();
  // The dialogs may settle a loan at once: the walk moves on a copy.
  CList<CLoan*> const loans = country->GetLoans();
  // Membership is tested before the loan is touched, as an earlier dialog may have settled it.
  for (CLoan* loan : loans)
    if (country->GetLoans().Contains(loan) && loan->GetExpiryDate() <= today)
      idler.OfferLoanRepayment(loan, player, loan->GetExpiryDate());
}
