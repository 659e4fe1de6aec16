// A country's side of the diplomatic actions: the factory that makes them from their keywords,
// the list the diplomacy screen offers towards another country, and the incoming actions.
#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/moneyactions.h"
#include "game/diplomacy/subjectactions.h"
#include "game/diplomacy/tradeactions.h"
#include "game/diplomacy/treatyactions.h"
#include "game/diplomacy/waractions.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"
#include "game/state/reofferedanswers.h"

// Makes a blank action with null tags, a default date and placeholder terms, to be filled by
// reading or by CreateDiplomaticAction. The caller owns the result unless it is the shared _Null.
CDiplomaticAction* CCountry::CreateEmptyAction(int token)
{
  CCountryTag const none;
  CQRVDate const date;
  switch (token)
  {
  case KW_royal_marriage: return new CRoyalMarriageAction(none, none, date, true);
  case KW_declarewar: return new CDeclareWarAction(none, none, false, date);
  case KW_requestpeace: return new CRequestPeaceAction(none, none, date);
  case KW_allianceaction: return new CAllianceAction(none, none, date);
  case KW_embargoaction: return new CEmbargoAction(none, none, date, true);
  case KW_tradeagreementaction: return new CTradeAgreementAction(none, none, date);
  case KW_annexationaction: return new CDemandAnnexationAction(none, none, date);
  case KW_vassalaction: return new CVassalAction(none, none, date);
  case KW_guaranteeaction: return new CGuaranteeAction(none, none, date);
  case KW_warningaction: return new CSendWarningAction(none, none, date);
  case KW_milaccess: return new CMilitaryAccessAction(none, none, date);
  case KW_offermilaccess: return new COfferMilitaryAccessAction(none, none, date);
  case KW_insultaction: return new CInsultAction(none, none, date);
  case KW_giftaction: return new CSendGiftAction(none, none, date);
  case KW_claimaction: return new CClaimThroneAction(none, none, date);
  case KW_callaction: return new CCallAllyAction(none, none, none, date);
  case KW_offerloan: return new COfferLoan(none, none, 0, 0, 0, date);
  case KW_warsubsidy: return new CWarSubsidy(none, none, date, true, 0, 0);
  case KW_sellprov: return new CSellProvince(none, none, date, -1, -1);
  case KW_open_market: return new CMarkedOpenedAction(none, none, date, true);
  // The command's reader relies on this to tell an action block from its other members.
  default: return &CNullDiplomaticAction::_Null;
  }
}

CDiplomaticAction* CCountry::CreateDiplomaticAction(int token, CCountryTag recipient, bool value)
{
  CDiplomaticAction* action = CreateEmptyAction(token);
  // Must come before the setters, which would otherwise write a country and a value into the
  // object everyone shares.
  if (action == &CNullDiplomaticAction::_Null)
    return action;
  action->SetActor(m_Tag);
  action->SetRecipient(recipient);
  action->SetValue(value);
  return action;
}

// The caller owns both the list and the actions in it. A missing relation on either side gives an
// empty list, not null. MayGiveNow checks a joined machine's requests against this same list, so
// dropping an entry or changing its flag here also makes those requests be refused.
CList<CDiplomaticAction*>* CCountry::CreateDiplomaticActions(CCountryTag recipient)
{
  auto* list = new CList<CDiplomaticAction*>();
  CDiplomacyStatus const* status = GetRelation(recipient);
  CCountry const* other = recipient.GetIndex() > 0 ? recipient.GetCountry() : nullptr;
  CDiplomacyStatus const* back = other != nullptr ? other->GetRelation(m_Tag) : nullptr;
  if (status == nullptr || back == nullptr)
    return list;
  auto add = [&](int token, bool value) { list->Append(CreateDiplomaticAction(token, recipient, value)); };
  // Exactly one of the two is offered: peace during a war between them, otherwise a declaration.
  add(status->GetWar() != nullptr ? KW_requestpeace : KW_declarewar, true);
  if (status->IsLeadingVassal())
    add(KW_annexationaction, false);
  if (CCurrentGameState::AccessInstance().GetGamePlaySettings().GetValue(CGamePlaySettings::MONARCH) == 0)
    add(KW_royal_marriage, !status->HasRoyalMarriage());
  // The flag is the opposite of the present state, as for the other two-form entries: without an
  // alliance it is true and the entry makes one, with an alliance it is false and the entry ends
  // it.
  add(KW_allianceaction, !status->HasAlliance());
  add(KW_embargoaction, !status->IsEmbargoing());
  add(KW_tradeagreementaction, !status->HasTradeAgreement());
  // False when the bond exists in either direction, so both the leading and the lesser side are
  // offered its end.
  add(KW_vassalaction, !(status->IsLeadingVassal() || status->IsLesserInVassal()));
  if (!IsVassal())
  {
    add(KW_guaranteeaction, true);
    add(KW_warningaction, true);
  }
  add(KW_milaccess, !status->HasMilitaryAccess());
  // Reads the other country's status, because here it is the recipient who would gain or lose
  // access.
  add(KW_offermilaccess, !back->HasMilitaryAccess());
  for (int token : {KW_giftaction, KW_insultaction, KW_claimaction, KW_offerloan})
    add(token, true);
  // Three cases: no subsidies offers to start them, subsidies this country pays offers to stop
  // them, and subsidies it does not pay offers nothing.
  if (!status->HasSubsidies())
    add(KW_warsubsidy, true);
  else if (status->PaySubsidies())
    add(KW_warsubsidy, false);
  // The other country is known to exist here, since its relation was found above.
  if (!status->HasOpenMarket() && other->GetNumOfCots() > 0)
    add(KW_open_market, false);
  add(KW_sellprov, true);
  return list;
}

void CCountry::AddIncommingAction(CDiplomaticAction* action)
{
  if (action == nullptr || action == &CNullDiplomaticAction::_Null)
    return;
  // Restamps the very object passed in, so the caller must hand over a copy of its own.
  // ANSWER_DAYS counts from this date: a request arriving on day 10 waits for a computer's answer
  // until day 13.
  action->SetLastCommandDate(GetToday());
  m_IncomingActions.Append(action);
}

void ShowIncomingActions(CQRVIdler& idler)
{
  CReofferedAnswers::OfferOnce(idler);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const player = state.GetPlayer();
  if (CCountry* country = player.IsCountry() ? state.GetCountry(player) : nullptr)
  {
    for (CDiplomaticAction* action : country->GetIncommingActions())
      action->CreateDiplomaticDialog(idler);
    // Emptied after one pass so that the next pass does not raise the same dialogs again. Answers
    // in the list made no dialog and simply go.
    country->ClearIncomingActions();
  }
  // Every request reaches every machine's copy of its recipient, but only the player's own
  // machine answers a human's and only the calendar machine's opponents a computer's. The copies
  // no machine here will answer are dropped too, so that no machine keeps them (in its saves
  // and digests) after the answering one has emptied its list.
  bool const answersComputers = state.IsCalendarMachine();
  // On the calendar machine the computer-led countries keep their lists and all others are
  // emptied; on any other machine every list is emptied. The player's own list may be cleared a
  // second time, which changes nothing.
  for (int index = 0; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* other = state.GetCountryAt(index);
        other != nullptr && (!answersComputers || !state.IsControllerAI(other->GetTag())))
      other->ClearIncomingActions();
}
