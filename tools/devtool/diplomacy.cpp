// devtool diplomacy TAG [data folder] [--load SAVE] [--script FILE] [--days N]: starts the game
// of a data folder (or a saved game) with no window, plays N days and then prints what the
// country's foreign minister thinks: for each country whose capital it knows, the war value
// (or -1 and the first condition that failed), then its war target, the best proposal of a
// tick with its value, and for each enemy the peace terms it would put. The minister's own
// generator makes the draws, as in its tick.
#include <cstdio>
#include <string>
#include <vector>

#include "game/ai/aiforeign.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/peaceoffer.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/opponentwatch.h"
#include "tools/headless/headlessgame.h"

namespace
{
// Gives exit status 2 for Run to return directly. The line goes to standard error, so standard
// output holds only the report.
int Usage()
{
  std::fprintf(stderr, "usage: devtool diplomacy TAG [data folder] [--load SAVE] [--script FILE] [--days N]\n");
  return 2;
}

// Puts a space before each number, so provinces 12 and 40 give " 12 40" and the caller can append
// it straight after a word. An empty list gives an empty text.
std::string Provinces(CList<CProvince*> const& provinces)
{
  std::string text;
  for (CProvince const* province : provinces)
    text.append(" ").append(std::to_string(province->GetID()));
  return text;
}

std::string Tags(CCountryList const& tags)
{
  std::string text;
  for (CCountryTag const& tag : tags)
    text += std::string(" ") + tag.GetTag();
  return text;
}

// The terms of an offer on one line.
std::string Terms(CPeaceOffer const& offer)
{
  // Annexation and white peace answer alone: any other terms and the peace score are left out.
  if (offer.IsAnnex())
    return "annexation";
  if (offer.IsWhitePeace())
    return "white peace";
  // One direction word covers the whole line, and empty terms add nothing. A demand for provinces
  // 12 and 40 alone reads "demanding provinces 12 40" and then the score.
  std::string text = offer.IsDemanding() ? "demanding" : "offering";
  if (!offer.GetProvinces().IsEmpty())
    text += " provinces" + Provinces(offer.GetProvinces());
  if (!offer.GetCoreClaims().IsEmpty())
    text += " renounced claims" + Provinces(offer.GetCoreClaims());
  if (!offer.GetCountriesToRelease().IsEmpty())
    text += " released" + Tags(offer.GetCountriesToRelease());
  if (!offer.GetVassalsToCancel().IsEmpty())
    text += " vassals freed" + Tags(offer.GetVassalsToCancel());
  if (offer.GetBecomeVassal())
    text += " vassalage";
  if (offer.GetGold() > 0)
    text += " gold " + std::to_string(offer.GetGold());
  return text + " (peace score " + std::to_string(offer.GetPeaceScore()) + ")";
}

// Shows whatever the minister holds at the moment, so the caller clears the old proposal and runs
// a search first.
void PrintBest(CAIForeignMinister const& minister, char const* what)
{
  CDiplomaticAction* best = minister.GetBestProposal();
  if (best == nullptr)
  {
    std::printf("%s: none\n", what);
    return;
  }
  // The mark needs a value strictly above the threshold; one equal to it is printed without the
  // mark.
  std::printf("%s: %s to %s value %.3f%s\n", what, best->GetTag().GetCharPtr(), best->GetRecipient().GetTag(),
              minister.GetBestValue(), minister.GetBestValue() > CAIForeignMinister::SEND_VALUE ? " (sent)" : "");
  if (auto* peace = dynamic_cast<CRequestPeaceAction*>(best))
    std::printf("  terms: %s\n", Terms(peace->GetPeaceTerms()).c_str());
}

int Run(std::vector<std::string> const& arguments)
{
  SOpponentArguments parsed;
  if (!DevReadOpponentArguments(arguments, parsed))
    return Usage();
  CHeadlessGame game(parsed.m_Options);
  if (!DevStartGame(game, "diplomacy"))
    return 1;
  CCountryTag tag;
  CCountry* country = nullptr;
  // Fills tag and country as well. Looking the opponent up before the days are played lets a wrong
  // tag fail without waiting for them.
  CQRVAI* opponent = DevFindOpponent(parsed.m_Letters, tag, country);
  if (opponent == nullptr || opponent->GetKing() == nullptr || opponent->GetKing()->GetForeignMinister() == nullptr)
    return DevNoComputerCountry("diplomacy", parsed.m_Letters);
  game.RunDays(parsed.m_nDays);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CAIKing& king = *opponent->GetKing();
  CAIForeignMinister& minister = *king.GetForeignMinister();
  std::printf("%s %s: diplomats %.3f%s\n", state.GetDate().GetQrvString().GetCharPtr(), tag.GetTag(),
              country->GetAmountOfEnvoys(ENVOY_DIPLOMAT).Get(), country->IsAtWar() ? " at war" : "");
  // Only a warning: the report below is still printed in full.
  if (country->GetAmountOfEnvoys(ENVOY_DIPLOMAT) < CFixedPoint(1))
    std::printf("below one diplomat: the tick would weigh and send nothing (no declaration is selectable)\n");
  // Nothing the minister decides here is posted: the orders are held and dropped.
  CQRVAI::HoldOrders(true);
  {
    // Lives until the end of this block, so the evaluations and the searches below all draw inside
    // it.
    CAIRandomScope scope(*opponent);
    CCountryDataBase* countries = CCountryDataBase::AccessInstance();
    for (int index = 1; index < countries->GetNumberOfCountries(); ++index)
    {
      CCountry* other = countries->FindCountry(index);
      // Stays null for an empty slot, so the test below can cover both cases before it asks about
      // discovery.
      CProvince const* capital = other != nullptr ? other->GetCapitalLocation() : nullptr;
      if (other == nullptr || other == country || capital == nullptr || !capital->IsDiscovered(tag))
        continue;
      // Reset for each country, because this text and not the returned number tells a failed
      // condition from a real value.
      char const* failed = nullptr;
      float const value = minister.EvaluateWar(other->GetTag(), &failed);
      if (failed != nullptr)
        std::printf("country %s war value -1 (%s)\n", other->GetTag().GetTag(), failed);
      else
        std::printf("country %s war value %.3f\n", other->GetTag().GetTag(), value);
    }
    minister.ClearBestProposal();
    minister.RebuildAccessNeeded();
    if (country->IsAtWar())
      minister.GetBestWarProposal();
    else
      minister.GetBestPeaceProposal();
    // The text the lambda returns is a temporary that lives until printf has returned, so its
    // c_str() stays valid for the call.
    std::printf("war target %s value %.3f; king prepares%s\n", minister.GetWarTarget().GetTag(), minister.GetWarTargetValue(),
                [&king] {
                  std::string text;
                  for (CCountryFloat const* target : king.GetWarTargets())
                    text += std::string(" ") + target->tag.GetTag();
                  return text.empty() ? std::string(" nothing") : text;
                }().c_str());
    PrintBest(minister, "best proposal");
    // A list of its own and not a reference, so the loop does not depend on the country's list
    // staying unchanged during the peace calls.
    CCountryList const enemies = country->GetCurrentAtWarWith();
    for (CCountryTag const& enemy : enemies)
    {
      CWar const* war = country->GetRelation(enemy)->GetWar();
      int const score = war != nullptr ? war->GetWarScore(tag, enemy) : 0;
      // Without this an enemy for whom no terms are found would show the previous enemy's
      // proposal.
      minister.ClearBestProposal();
      // A score of -10 sues for peace, while -9 still demands it. With no war found the score is
      // 0, which demands too.
      if (score < -9)
        minister.SueForPeace(enemy);
      else
        minister.DemandPeace(enemy);
      std::printf("enemy %s war score %d occupied %d%% (ours %d%%)\n", enemy.GetTag(), score,
                  CAIForeignMinister::PercOccupied(*enemy.GetCountry()), CAIForeignMinister::PercOccupied(*country));
      PrintBest(minister, "  peace");
    }
    minister.ClearBestProposal();
  }
  // The switch belongs to the class, not to this opponent, so a return added above must turn it
  // off and drop the held orders as well.
  CQRVAI::HoldOrders(false);
  CQRVAI::DiscardHeldOrders();
  std::printf("%s\n", game.Summary().c_str());
  return 0;
}

DevCommand s_Diplomacy("diplomacy", "print a computer country's war values, best proposal and peace terms", &Run);
} // namespace
