// The game state's checks and changes that touch the whole model: the integrity report of a
// started or loaded game, and one country continuing under another's tag.
#include <utility>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/session/session.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/loan.h"
#include "game/country/monarch.h"
#include "game/country/trademanagement.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/state/airouter.h"
#include "game/state/controlcommands.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
bool NamesCountry(CCountryTag const& tag)
{
  return tag.IsCountry();
}

CString Today(CGameState const& state)
{
  return state.GetDate().GetQrvString();
}

// The relation of `from` towards `to` takes over everything `old` held, and `old` is cleared.
void TakeOver(CDiplomacyStatus& to, CDiplomacyStatus& from)
{
  // Each field is copied one way: whatever `to` held before is overwritten, not exchanged. The war
  // is passed on as a pointer and stays owned by the game state's war lists. A field added to the
  // status needs its line here too, or its value is lost when `from` is cleared.
  to.SetValue(from.GetValue());
  to.SetGuarantee(from.GetGuarantee());
  to.SetWarning(from.GetWarning());
  to.SetRoyalMarriage(from.GetRoyalMarriage());
  to.SetTradeAgreement(from.GetTradeAgreement());
  to.SetAlliance(from.GetAlliance());
  to.SetDependency(from.GetDependency());
  to.SetWar(from.GetWar());
  to.SetPermanentCasusBelli(from.HasPermanentCasusBelli());
  to.SetFightingWarTogether(from.IsFightingWarTogether());
  to.SetEmbargoing(from.IsEmbargoing());
  to.SetMilitaryAccess(from.HasMilitaryAccess());
  to.SetSubsidies(from.GetSubsidies());
  to.SetOpenMarket(from.GetOpenMarket());
  // Clearing comes last because every line above reads from `from`. Without it both relations
  // would go on naming the same war, alliance and subsidies. The two must be different objects,
  // which ChangeTags ensures by refusing equal indices.
  from.Clear();
}
} // namespace

void CGameState::VerifyIntegrity()
{
  CString const today = Today(*this);
  for (CProvince* province : m_Provinces)
  {
    if (province == nullptr)
      continue;
    CCountryTag const& owner = province->GetOwner();
    CCountryTag const& controller = province->GetController();
    // Index 0 stands for no owner. The country then stays null, and a province without an owner is
    // never reported for its controller.
    CCountry const* ownerCountry = owner.GetIndex() != 0 ? GetCountry(owner) : nullptr;
    // A foreign controller is accepted only while the owner counts it as an enemy. With owner 5
    // and controller 5 nothing is logged; with owner 5 and controller 9 a line appears unless
    // IsEnemy holds for 9.
    if (owner.GetIndex() != controller.GetIndex() && ownerCountry != nullptr && !ownerCountry->IsEnemy(controller))
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << today << " : Inconsistency in owner/controller for #" << province->GetID() << " (" << province->GetName()
          << " )   (Owner = " << owner.GetTag() << " ) (Controller = " << controller.GetTag() << " ) when not at war."
          << std::endl;
    // Tested apart from the controller, so one province can give two lines.
    if (NamesCountry(owner) && !province->IsDiscoveredBy(owner))
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << today << " : " << province->GetID() << " ("
                                                       << province->GetName() << " ) is not discovered by their owner "
                                                       << owner.GetTag() << std::endl;
  }
  // Starts at 1 because index 0 is the place of no country.
  for (size_t index = 1; index < m_Countries.size(); ++index)
  {
    CCountry* country = m_Countries[index];
    if (country == nullptr)
      continue;
    CString const prefix = today + " " + country->GetName();
    // The definition is checked before the test for land below, so landless countries are covered
    // too. Tags that are not real skip these four checks but still go through the ones for landed
    // countries.
    if (country->GetTag().IsReal())
    {
      if (country->GetPrimaryCulture() == nullptr)
        Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << prefix << " has no primary culture specified." << std::endl;
      if (country->GetGovernment() == nullptr)
        Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << prefix << " has no government type specified." << std::endl;
      if (country->GetTechnologyGroup() == nullptr)
        Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << prefix << " has no technology group specified." << std::endl;
      if (country->GetReligion() == nullptr)
        Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << prefix << " has no religion specified." << std::endl;
    }
    if (country->GetOwnedProvinces().IsEmpty())
      continue;
    // The one change this pass makes to the game; all the rest only reads and logs.
    country->UpdateCultures(true);
    CMonarch const* ruler = country->GetCurrentMonarch();
    if (ruler == nullptr || !ruler->IsValid())
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << prefix << " lacks a ruler." << std::endl;
    // The relation is read from this country's side only. Two landed countries are therefore
    // visited twice, once from each side, and a fault held on both sides is logged twice. A
    // landless country is seen only as the other party.
    for (size_t otherIndex = 1; otherIndex < m_Countries.size(); ++otherIndex)
    {
      CCountry const* other = m_Countries[otherIndex];
      if (other == nullptr || other == country)
        continue;
      CDiplomacyStatus const* status = country->GetRelation(other->GetTag());
      if (status == nullptr)
        continue;
      CString const pair = prefix + " and " + other->GetName();
      if (status->GetWar() != nullptr)
      {
        if (status->HasAlliance())
          Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << pair << " has an alliance when at WAR." << std::endl;
        // Union is tested first, so a pair with both a union and a dependency gets the union line
        // alone.
        if (status->HasUnion())
          Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << pair << " has a union when at WAR." << std::endl;
        else if (status->HasDependency())
          Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << pair << " has a vassal-relationship when at WAR."
                                                           << std::endl;
      }
      // Holds in peace as well as in war. A union at war thus gives two lines in either case: the
      // union line, plus one for having an alliance or one for lacking it.
      if (status->HasUnion() && !status->HasAlliance())
        Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
            << pair << " is set to be in a union, but lacks a military alliance." << std::endl;
    }
  }
}

// `a` is the record that starts under oldTag and ends under newTag, `b` the reverse. Both tags are
// references read down to the last line, so they must not refer to anything changed on the way,
// such as m_Player or a country's own tag.
void CGameState::ChangeTags(CCountryTag const& oldTag, CCountryTag const& newTag)
{
  int const oldIndex = oldTag.GetIndex();
  int const newIndex = newTag.GetIndex();
  int const countries = static_cast<int>(m_Countries.size());
  // Refused before anything is touched: index 0, an index outside the table, and a tag changed to
  // itself, where the relations would be copied onto themselves and then cleared.
  if (oldIndex <= 0 || newIndex <= 0 || oldIndex >= countries || newIndex >= countries || oldIndex == newIndex)
    return;
  CCountry* a = m_Countries[static_cast<size_t>(oldIndex)];
  CCountry* b = m_Countries[static_cast<size_t>(newIndex)];
  if (a == nullptr || b == nullptr)
    return;
  // Noted before anything is posted or moved; the last step depends on who played the old tag at
  // the start.
  bool const humanOld = GetController(oldTag) != CONTROLLER_AI;

  // 1. The player follows his country on every machine.
  if (m_Player == oldTag)
    if (CSession* session = GetSession())
      session->Post(new CSetCountryControllerCommand(newTag, m_Player, GetLocalHuman().GetSessionID()));

  // 2. The records trade places.
  CCountryDataBase::AccessInstance()->SwapCountry(oldTag, newTag);
  // From here a lookup of newTag gives `a` and one of oldTag gives `b`, although the records carry
  // their former tags until SetCountryTag below.
  std::swap(m_Countries[static_cast<size_t>(oldIndex)], m_Countries[static_cast<size_t>(newIndex)]);

  // 3. and 4. Relations and loans follow.
  for (CCountry* country : m_Countries)
  {
    if (country == nullptr)
      continue;
    // These are the relations other countries hold towards the two tags. What was held towards
    // oldTag replaces what was held towards newTag, and the relation towards oldTag is left
    // cleared.
    CDiplomacyStatus* towardsNew = country->GetRelation(newTag);
    CDiplomacyStatus* towardsOld = country->GetRelation(oldTag);
    if (towardsNew != nullptr && towardsOld != nullptr)
      TakeOver(*towardsNew, *towardsOld);
    for (CLoan* loan : country->GetLoans())
      if (loan->GetLender() == oldTag)
        loan->SetLender(newTag);
  }
  for (CRelation* relation : m_pDiplomacy->GetActiveRelations())
  {
    if (relation->GetFirst() == oldTag)
      relation->SetFirst(newTag);
    if (relation->GetSecond() == oldTag)
      relation->SetSecond(newTag);
  }

  // 5. The cardinals and the curia.
  for (CCardinal* cardinal : m_pPapacy->GetCardinals())
    if (cardinal->GetController() == oldTag)
      cardinal->SetNewController(newTag);
  // Asked only after the cardinals have changed hands, so the choice is made from their new
  // controllers.
  if (m_pPapacy->GetCuriaController() == oldTag)
    m_pPapacy->DetermineController();

  // 6. The names and colours go with the tags.
  std::swap(a->GetLeaderNames(), b->GetLeaderNames());
  std::swap(a->GetShipNames(), b->GetShipNames());
  std::swap(a->GetMonarchNames(), b->GetMonarchNames());
  // `a` is about to carry newTag, so it takes the names and the colour that `b` had under that
  // tag, and `b` takes those of oldTag.
  CColor const colour = a->GetMapColor();
  a->SetMapColor(b->GetMapColor());
  b->SetMapColor(colour);

  // 7. Wars.
  for (CWar* war : m_CurrentWars)
    war->ChangeTag(oldTag, newTag);

  // 8. Merchants.
  for (CCenterOfTrade* centre : m_pTrade->GetCenters())
  {
    // Two blank entries have nothing to trade.
    if (centre->FindMerchant(oldTag) == nullptr && centre->FindMerchant(newTag) == nullptr)
      continue;
    CCoTMerchant* oldEntry = centre->AccessMerchant(oldTag);
    CCoTMerchant* newEntry = centre->AccessMerchant(newTag);
    if (oldEntry == nullptr || newEntry == nullptr)
      continue;
    // Level and priority are exchanged: with level 3 under oldTag and 1 under newTag, oldTag ends
    // with 1 and newTag with 3. Merchants on their way move in one direction only, joining those
    // newTag already has.
    int const level = oldEntry->GetLevel();
    int const priority = oldEntry->GetPriority();
    oldEntry->SetLevel(newEntry->GetLevel());
    oldEntry->SetPriority(newEntry->GetPriority());
    newEntry->SetLevel(level);
    newEntry->SetPriority(priority);
    for (CCoTEnroute* enroute : oldEntry->GetEnroutes())
      newEntry->GetEnroutes().Append(enroute);
    // The same pointers now stand in newTag's list; emptying this one keeps each in a single list.
    oldEntry->GetEnroutes().RemoveAll();
  }

  // 9. and 10. Titles.
  if (m_Empire.IsElector(oldTag))
  {
    m_Empire.RemoveElector(oldTag, true);
    m_Empire.AddElector(newTag, true);
  }
  if (m_Empire.GetEmperor() == oldTag)
    m_Empire.SetEmperor(newTag, true);
  if (CReligion* faith = a->GetReligion(); faith != nullptr && faith->GetDefender() == oldTag)
    faith->SetDefender(newTag);

  // 11. and 12. The records take their tags; cores of the old tag go.
  a->SetCountryTag(newTag);
  b->SetCountryTag(oldTag);
  for (CCountry* country : {a, b})
  {
    // A copy, so that removing cores cannot disturb the list being walked.
    CList<int> const cores = country->GetCoreProvinces();
    for (int id : cores)
      if (CProvince* province = GetProvince(id))
        province->RemoveAsCore(oldTag, true);
  }
  // Runs after the removal, so a province whose only core was oldTag's is now without one and gets
  // newTag's. A province that still has another country's core is left as it is, and one that `a`
  // does not own gains nothing.
  for (int id : CList<int>(a->GetOwnedProvinces()))
    if (CProvince* province = GetProvince(id); province != nullptr && province->GetCores().IsEmpty())
      province->AddAsCore(newTag, true);

  // 13. A human's country: the player's tag follows at once; the computer plays the old one.
  if (!humanOld)
    return;
  // Set at once, without waiting for the controller command posted in step 1 to execute.
  if (m_Player == oldTag)
    m_Player = newTag;
  if (!IsCalendarMachine())
    return;
  // Walked from the end because RemoveAt shifts the later entries down. The opponent that played
  // newTag has to go, since a human now holds that tag.
  for (int i = m_ComputerOpponents.GetSize() - 1; i >= 0; --i)
  {
    CQRVAI* opponent = m_ComputerOpponents[i];
    if (!(opponent->GetCountry() == newTag))
      continue;
    // The day's queue may still hold it.
    while (m_AIQueue.Remove(opponent))
    {
    }
    m_ComputerOpponents.RemoveAt(i);
    if (CCountry* country = GetCountry(newTag); country != nullptr && country->GetAI() == opponent)
      country->SetAI(nullptr);
    // Deleted only once the queue and the list have let go of it; ProcessAI would otherwise step a
    // destroyed opponent.
    delete opponent;
  }
  // Reached even when no opponent played newTag, so the country left under oldTag is given one in
  // either case.
  CreateComputerOpponent(oldTag);
}
