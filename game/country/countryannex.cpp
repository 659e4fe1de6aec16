// A country taken over by another: its land, works under way, units, electorate, control,
// cardinals, court, wars, treaties and merchants pass on or end; an inheritance is an
// annexation that costs no reputation.
#include "game/country/country.h"

#include "game/country/centeroftrade.h"
#include "game/country/construction.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/country/empire.h"
#include "game/country/monarch.h"
#include "game/country/trademanagement.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

namespace
{
// Ends the relations of the kinds an annexation ends between the annexed country and another,
// from the other country's status towards it.
void EndTreaties(CCountry& other, CDiplomacyStatus& status)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CDiplomacy& registry = state.GetDiplomacy();
  registry.EndRelation(status.GetAlliance());
  if (status.GetDependency() != nullptr)
  {
    // A lesser partner whose senior vanishes needs a ruler of its own.
    if (status.IsLesserInUnion() && state.GetGamePlaySettings().GetValue(CGamePlaySettings::MONARCH) == 0)
      other.CreateNewMonarch(nullptr);
    // Ended only after the test for a lesser partner, which asks the status while the dependency
    // still stands in it.
    registry.EndRelation(status.GetDependency());
  }
  registry.EndRelation(status.GetRoyalMarriage());
  registry.EndRelation(status.GetGuarantee());
  registry.EndRelation(status.GetWarning());
  registry.EndRelation(status.GetTradeAgreement());
}
} // namespace

void CCountry::Annex(CCountryTag const& annexedTag)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // A tag with index 0 or below names no country to annex. That case, an unknown country and this
  // country itself all return before anything has changed.
  CCountry* annexed = annexedTag.GetIndex() > 0 ? state.GetCountry(annexedTag) : nullptr;
  if (annexed == nullptr || annexed == this)
    return;
  // Counted now because the conquests below take the land away, while the reputation cost that
  // needs the number is worked out only after them.
  int const cities = annexed->GetNumOfCities();

  // Cores away from the annexed capital's continent or outside its culture group go.
  CProvince const* capital = state.GetProvince(annexed->GetCapital());
  // A copy is walked, since removing a core may change the country's own list during the loop.
  CList<int> const cores = annexed->GetCoreProvinces();
  for (int id : cores)
  {
    CProvince* province = state.GetProvince(id);
    // The core on the capital itself is kept whatever its culture.
    if (province == nullptr || id == annexed->GetCapital())
      continue;
    CCulture const* culture = province->GetCulture();
    CCulture const* primary = annexed->GetPrimaryCulture();
    // Both tests must hold, the same continent and the same culture group. A missing capital or
    // culture counts as a failure, so without a capital province each other core is removed.
    bool const home = capital != nullptr && province->GetContinent() == capital->GetContinent() &&
                      culture != nullptr && primary != nullptr && culture->GetGroup() == primary->GetGroup();
    if (!home)
      province->RemoveAsCore(annexedTag, true);
  }

  CQRVDate const today = GetToday();
  // Copied because each conquest changes who owns the province, and with it the list being walked.
  CList<int> const owned = annexed->m_OwnedProvinces;
  for (int id : owned)
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr)
      continue;
    province->Conquer(m_Tag, today, true);
    if (!province->IsDiscoveredBy(m_Tag))
      province->Discover(m_Tag, today, true, false);
  }
  // The whole map is walked, not just the land taken, because a work is matched by the country it
  // belongs to and could stand in a province that country did not own.
  for (int id = 0; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = state.GetProvince(id))
    {
      CList<CConstruction*> const works = province->GetConstructions();
      for (CConstruction* work : works)
        if (work->GetCountry() == annexedTag)
          work->HandTo(m_Tag);
    }
  annexed->DeleteUnits(true);

  CEmpire& empire = state.GetEmpire();
  if (empire.IsElector(annexedTag))
    empire.RemoveElector(annexedTag, true);
  // Taken after the conquests, with each owner read afresh: land that was the annexed country's
  // goes to this country, and land it had occupied from a third country goes back to that one.
  CList<int> const controlled = annexed->m_ControlledProvinces;
  for (int id : controlled)
    if (CProvince* province = state.GetProvince(id))
      province->SetController(province->GetOwner(), today, true);
  if (CReligion* religion = annexed->GetReligion(); religion != nullptr && religion->GetDefender() == annexedTag)
    religion->SetDefender(CCountryTag());

  CPapacy& papacy = state.GetPapacy();
  // The cardinals pass to this country only if its religion can play with the papacy; otherwise
  // they go to the country tagged PAP. The papacy's controller is determined again after each one
  // handed on.
  CCountryTag const heir = m_pReligion != nullptr && m_pReligion->CanPlayWithPapacy()
                               ? m_Tag
                               : CCountryDataBase::AccessInstance()->GetTag("PAP");
  CList<CCardinal*> const cardinals = papacy.GetCardinals();
  for (CCardinal* cardinal : cardinals)
    if (cardinal->GetController() == annexedTag)
    {
      cardinal->SetNewController(heir);
      papacy.DetermineController();
    }

  // A faith that forbids annexation makes each city taken cost a point (the null faith of a
  // country without one forbids nothing).
  CReligion const* religion = annexed->GetReligion();
  // Uses the count made at the start: a country of four cities whose faith forbids annexation
  // costs four points, and one whose faith allows it costs none.
  if (religion != nullptr && religion->IsValid() && !religion->CanBeAnnexed())
    AddBadboy(CFixedPoint(cities));
  annexed->ReturnCourtToPool();
  // Cleared before the lucky countries are determined again, so that the vanished country does not
  // enter that step still marked.
  annexed->SetLucky(false);
  state.DetermineLuckyCountries();

  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  for (int index = 0; index < database->GetNumberOfCountries(); ++index)
  {
    CCountry* other = database->FindCountry(index);
    if (other == nullptr || other == annexed)
      continue;
    // Each status is read from the other country's side. Only the annexed country is skipped, so
    // this country is visited too, and its own war and treaties with the annexed one end here as
    // well.
    CDiplomacyStatus* status = other->GetRelation(annexedTag);
    if (status == nullptr)
      continue;
    if (CWar* war = status->GetWar())
    {
      // The war came from a status towards the annexed country, so if that country is not among
      // the attackers it is taken to be a defender.
      if (war->IsAttacker(annexedTag))
        war->RemoveAttacker(annexedTag, true);
      else
        war->RemoveDefender(annexedTag, true);
    }
    EndTreaties(*other, *status);
    // Clearing comes last: the war and the relations to be ended are all found through this
    // status.
    status->Clear();
  }

  for (CCenterOfTrade* center : state.GetTradeManagement().GetCenters())
    if (center->GetMerchant(annexedTag) != nullptr)
    {
      // A blank entry has nothing to lose.
      if (CCoTMerchant* merchant = center->FindMerchant(annexedTag))
      {
        merchant->SetLevel(0);
        merchant->DeleteEnroute();
      }
      // The centre's total counts placed merchants: it must not keep the vanished ones.
      center->CalculateTotalLevel();
    }
}

// Here this country is the one that vanishes: the heir runs Annex on it. Messages, the elector's
// seat, discoveries and cores are dealt with first, while this country still has its land and its
// seat.
void CCountry::GetInheritedBy(CCountryTag const& heirTag)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountry* heir = heirTag.GetIndex() > 0 ? state.GetCountry(heirTag) : nullptr;
  if (heir == nullptr || heir == this)
    return;

  CList<CMessageValue> values;
  CGovernment const* government = heir->GetGovernment();
  bool const female = m_pCurrentMonarch != nullptr && m_pCurrentMonarch->IsFemale();
  values.Append(CMessageValue("MONARCHTITLE", GetLocalisedText("MY") + " " +
                                                  (government != nullptr ? government->GetRulerTitle(female) : CString())));
  values.Append(CMessageValue("MESSENGER", GetLocalisedText("MESSAGE_HEAD_CHAN")));
  values.Append(CMessageValue("INHERITED", GetName()));
  values.Append(CMessageValue("COUNTRY", heir->GetName()));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CProvince const* heirCapital = heir->GetCapitalLocation();
  CCountryTag const& player = state.GetPlayer();
  // An heir played here gets its own message; any other player hears of it only if they have
  // discovered the heir's capital.
  if (heir->IsLocalPlayer())
    handler->DoMessage(CMessage(handler->GetMessageType("INHERITWE"), values, heirTag, heirCapital, m_Tag));
  else if (player.IsCountry() && heirCapital != nullptr && heirCapital->IsDiscoveredBy(player))
    handler->DoMessage(CMessage(handler->GetMessageType("INHERITOTHER"), values, heirTag, heirCapital, m_Tag));

  CEmpire& empire = state.GetEmpire();
  // The seat must move before the annexation, which would only remove it. An heir who already sits
  // as elector gains no second seat, so the electorate is then one smaller.
  if (empire.IsElector(m_Tag))
  {
    empire.RemoveElector(m_Tag, true);
    if (!empire.IsElector(heirTag))
      empire.AddElector(heirTag, true);
  }
  CQRVDate const today = GetToday();
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
  {
    CProvince* province = state.GetProvince(id);
    // The heir learns the provinces this country knew and it did not; those it already knows are
    // left alone.
    if (province != nullptr && !province->IsDiscoveredBy(heirTag) && province->IsDiscoveredBy(m_Tag))
      province->Discover(heirTag, today, true, false);
  }
  // Must run before Annex, because this list names the inherited land only until the conquests
  // hand it on.
  for (int id : m_OwnedProvinces)
    if (CProvince* province = state.GetProvince(id); province != nullptr && !province->GetCores().Contains(heirTag))
      province->AddAsCore(heirTag, true);

  // Annex may charge the heir for the cities, so its reputation is saved and put back: an heir at
  // 3 who takes five cities of a faith that forbids annexation rises to 8 and ends at 3 again.
  CFixedPoint const badboy = heir->GetBadboy();
  heir->Annex(m_Tag);
  heir->SetBadboy(badboy);
}
