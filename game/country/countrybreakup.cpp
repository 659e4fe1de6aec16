// A country that collapses under its revolts: it leaves its wars and trade agreements, its
// rebels become countries, occupied land goes to its occupiers (or back to it), and it starts
// over at full stability.
#include "game/country/country.h"

#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/map/revolts.h"
#include "game/messages/messagehandler.h"
#include "game/military/unit.h"
#include "game/rules/religion.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

void CCountry::BreakCountry()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();

  CCountryTag const& player = state.GetPlayer();
  // Stays null when the player's tag is not a country, and then no message is built at all.
  CCountry* playerCountry = player.IsCountry() ? state.GetCountry(player) : nullptr;
  CProvince const* capital = GetCapitalLocation();
  if (playerCountry != nullptr)
  {
    CList<CMessageValue> values = playerCountry->GetStandardMessageList();
    values.Append(CMessageValue("OTHER", GetName()));
    values.Append(CMessageValue("MESSENGER", GetLocalisedText("MESSAGE_HEAD_CHAN")));
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    // The player whose own country breaks up is told in any case; another player is told only if
    // they have discovered its capital.
    if (playerCountry == this)
      handler->DoMessage(CMessage(handler->GetMessageType("BREAKCOUNTRY"), values, m_Tag, capital, CCountryTag()));
    else if (capital != nullptr && capital->IsDiscoveredBy(player))
      handler->DoMessage(CMessage(handler->GetMessageType("BREAKCOUNTRYOTHER"), values, m_Tag, capital, player));
  }
  if (state.GetGamePlaySettings().GetValue(CGamePlaySettings::MONARCH) == 0)
    CreateNewMonarch(nullptr);
  // Only this side lets the agreement go; the relation itself stays as it is.
  for (CDiplomacyStatus* status : m_Diplomacy)
    status->SetTradeAgreement(nullptr);
  // Walked as a copy, because taking a country out of a war may end that war and change the
  // state's list.
  CList<CWar*> const wars = state.GetCurrentWars();
  for (CWar* war : wars)
  {
    if (war->IsAttacker(m_Tag))
      war->RemoveAttacker(m_Tag, true);
    else if (war->IsDefender(m_Tag))
      war->RemoveDefender(m_Tag, true);
  }
  CRevoltManager::AccessInstance()->CreateCountriesFromRevolts(this, true);

  CQRVDate const today = GetToday();
  CCountryTag const rebels = database->GetTag("REB");
  // Copied after the revolts have made their countries, so it holds the land still owned at that
  // point, and the conquests below cannot disturb the walk.
  CList<int> const owned = m_OwnedProvinces;
  for (int id : owned)
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr)
      continue;
    CCountryTag const controller = province->GetController();
    // Rebel-held land returns to this country, the capital included. Land held by another country
    // is lost to it, except the capital, whose control always comes back. Any other province keeps
    // its controller.
    if (controller == rebels)
      province->SetController(m_Tag, today, true);
    else if (controller.GetIndex() > 0 && controller != m_Tag && id != m_nCapital)
    {
      province->Conquer(controller, today, true);
      // The occupier pays two points for each province gained without a core: three provinces, one
      // of them a core, cost it four.
      if (CCountry* occupier = controller.GetIndex() > 0 ? state.GetCountry(controller) : nullptr;
          occupier != nullptr && !province->IsCore(controller))
        occupier->AddBadboy(CFixedPoint(2));
    }
    else if (id == m_nCapital)
      province->SetController(m_Tag, today, true);
    // Rebel units are gathered first and deleted in a second loop, since deleting one may change
    // the province's unit list while it is being read.
    CList<CUnit*> rebelUnits;
    for (CUnit* unit : province->GetUnits())
      if (unit->GetCountry() == rebels)
        rebelUnits.Append(unit);
    for (CUnit* unit : rebelUnits)
      state.DeleteUnit(unit);
  }
  // The reverse case: land this country occupied goes back to its owners, while provinces it owns
  // are passed over.
  CList<int> const controlled = m_ControlledProvinces;
  for (int id : controlled)
    if (CProvince* province = state.GetProvince(id); province != nullptr && province->GetOwner() != m_Tag)
      province->SetController(province->GetOwner(), today, true);
  if (m_pReligion != nullptr && m_pReligion->GetDefender() == m_Tag)
    m_pReligion->SetDefender(CCountryTag());
  m_Stability = CFixedPoint(3);
  m_WarExhaustion = CFixedPoint();
  // Comes last, when the wars have been left and the land settled, and covers this country as well
  // as its former opponents and allies, whose standing may have changed with its leaving.
  for (int index = 0; index < database->GetNumberOfCountries(); ++index)
    if (CCountry* country = database->FindCountry(index))
      country->AtWarStatusChange();
}
