/*
 * Puts the wars behind diplomatic actions, and the wars that have ended, into words for a journal.
 * DescribeWarOf returns a fragment with a leading space, or an empty string when there is nothing
 * to tell, so its result can be appended as it is. NoteEndedWars instead compares the game's list
 * of previous wars with the count kept from its last call. That count is shared by the whole
 * process, so ResetWarJournal has to run before another game is followed.
 */
#include "tools/headless/warjournal.h"

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/state/gamestate.h"

namespace
{
// Wars already noted as ended; -1 until a first count is taken.
int s_nPreviousWars = -1;

std::string Side(CCountryList const& side)
{
  std::string text;
  for (CCountryTag const& tag : side)
    text += std::string(" ") + tag.GetTag();
  return text;
}

std::string WarLine(CWar const* war)
{
  if (war == nullptr)
    return std::string();
  return " war \"" + war->GetName().GetStdString() + "\" attackers" + Side(war->GetAttackers()) + " defenders" +
         Side(war->GetDefenders());
}

// Looks the war up through a's relation with b; null when a is no country, has no such relation or
// is not at war with b.
CWar const* WarBetween(CCountryTag const& a, CCountryTag const& b)
{
  CCountry const* country = a.GetIndex() > 0 ? a.GetCountry() : nullptr;
  CDiplomacyStatus const* status = country != nullptr ? country->GetRelation(b) : nullptr;
  return status != nullptr ? status->GetWar() : nullptr;
}
} // namespace

std::string DescribeWarOf(CDiplomaticAction const& action)
{
  if (action.GetToken() == KW_declarewar)
    return WarLine(WarBetween(action.GetActor(), action.GetRecipient()));
  // An accepted call is described by the actor's war with the country the call is against, not
  // with the recipient.
  if (action.GetToken() == KW_callaction && action.GetType() == CDiplomaticAction::ACCEPTED)
    return WarLine(WarBetween(action.GetActor(), static_cast<CCallAllyAction const&>(action).GetVersus()));
  if (action.GetToken() != KW_requestpeace || action.GetType() == CDiplomaticAction::REQUEST)
    return std::string();
  CPeaceOffer terms = static_cast<CRequestPeaceAction const&>(action).GetPeaceTerms();
  CBlob blob;
  {
    // The inner block destroys the writer before the blob is read.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    terms.WriteMembers(writer);
  }
  std::string written(blob.GetData(), blob.GetSize());
  // Keeps the terms on one journal line.
  for (char& c : written)
    if (c == '\n' || c == '\t')
      c = ' ';
  while (!written.empty() && written.back() == ' ')
    written.pop_back();
  return " terms " + written;
}

void ResetWarJournal()
{
  s_nPreviousWars = -1;
}

void NoteEndedWars(std::vector<std::string>& journal)
{
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  CList<CWar*> const& previous = state.GetPreviousWars();
  int const now = previous.GetSize();
  // The first call after a reset only counts. Later, with 2 wars noted and 4 in the list, indexes
  // 0 and 1 are passed over and 2 and 3 are written, which relies on ended wars being added at the
  // back.
  if (s_nPreviousWars >= 0 && now > s_nPreviousWars)
  {
    int index = 0;
    for (CWar const* war : previous)
      if (index++ >= s_nPreviousWars)
        journal.push_back("war ended \"" + war->GetName().GetStdString() + "\" " +
                          state.GetDate().GetQrvString().GetStdString());
  }
  s_nPreviousWars = now;
}
