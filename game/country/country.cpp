/*
 * Builds, empties, re-tags and destroys a country's record. The constructor allocates the owned
 * sliders, policies, envoys and technology status, sizes the tables that follow the rule
 * databases, and ends in Clear, which later resets reuse. Clear therefore writes new values into
 * those tables and objects instead of rebuilding them. The tables with one entry per country come
 * later, from SetTableSizes, once the registry is complete. Other code keeps answers derived from
 * these records, so changes to them are announced through the serials and ControlledSum.
 */
#include "game/country/country.h"

#include "engine/foundation/keywords.h"
#include "game/country/construction.h"
#include "game/country/controlledsum.h"
#include "game/country/controlserial.h"
#include "game/country/countrydatabase.h"
#include "game/country/distributionsetting.h"
#include "game/country/friendserial.h"
#include "game/country/monarch.h"
#include "game/country/policy.h"
#include "game/country/researchspread.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"

namespace
{
// An equal share of 1 for each of n sliders, rounded half up to three decimals: with 7 sliders
// 0.143 each (which add up to 1.001).
CFixedPoint EqualShare(int sliders)
{
  // Works in thousandths: 1000 / n with half added before the division. With 16 sliders, 2016 / 32
  // gives 63, so 62.5 rounds up to 0.063. No sliders gives 0 instead of dividing by zero.
  return sliders > 0 ? CFixedPoint::FromRaw((2000 + sliders) / (2 * sliders)) : CFixedPoint();
}
} // namespace

// Shared by all records; neither the constructor nor Clear sets it back.
int CCountry::_nStartUnitIndex = 1;

CCountry::CCountry(CCountryTag tag)
    : m_bAutoSendMerchants(true), m_pAI(nullptr), m_nLoanSize(6), m_bLucky(false), m_bForceConverted(false),
      m_nCancelledLoans(0), m_LandMaintenance(1), m_NavalMaintenance(1), m_nManufactories(0),
      m_MapColor(1.0f, 1.0f, 1.0f, 1.0f), m_bMapColorDefined(false), m_Tag(tag),
      m_pPrimaryCulture(CNullCulture::GetNullCulture()), m_pReligion(CNullReligion::GetNullReligion()),
      m_bAtWar(false), m_pCurrentMonarch(CNullMonarch::GetNullMonarch()), m_pTechnology(nullptr),
      m_pTechnologyGroup(CNullTechnologyGroup::GetNullTechnologyGroup()),
      m_pGovernment(CNullGovernment::GetNullGovernment()), m_nCapital(0), m_pGraphicsOwner(nullptr),
      m_pGraphicalCulture(nullptr), m_bVassal(false), m_bSubject(false), m_bLesserInUnion(false), m_nRevolts(0),
      m_nControlledCities(0), m_nTotalWarWorth(0)
{
  m_Components[COMPONENT_NEIGHBOR_BONUS] = CStaticModifier("neighbor_bonus");
  m_Components[COMPONENT_MINIMUM_DIPLOMATS] = CStaticModifier("minimum_diplomats");
  for (CColor& color : m_UnitColors)
    color = CColor(1.0f, 1.0f, 1.0f, 1.0f);
  for (CPolicyDefinition const* definition : CPolicyDataBase::AccessInstance()->GetPolicies())
    m_Policies.Add(new CPolicy(definition, 0));
  // Must exist before Clear runs at the end, which resets its levels without testing the pointer.
  m_pTechnology = new CTechnologyStatus(this);
  // Treasury stands at index 0, stability at 1 and the technology tables from 2, so five tables
  // would make seven sliders. Clear divides the budget by this count.
  m_Distribution.Add(new CDistributeTreasury(this));
  m_Distribution.Add(new CDistributeStability(this));
  for (CTechnologyTable const* table : CTechnologyDataBase::AccessInstance()->GetTables())
    m_Distribution.Add(new CDistributeTechnology(this, table));
  for (int type = 0; type < ENVOY_TYPE_COUNT; ++type)
    m_Envoys.Add(new CEnvoy(static_cast<EnvoyType>(type), CEnvoy::GetKeyword(static_cast<EnvoyType>(type))));
  // One zero per building, indexed as the database is. These sizes are fixed here: ClearKnowledge
  // only overwrites entries that exist.
  for (int i = 0; i < CBuildingDataBase::AccessInstance()->GetSize(); ++i)
  {
    m_BuildingCounts.Add(0);
    m_BuildingsUnderConstruction.Add(0);
  }
  for (int i = 0; i < CTradeGoodsDataBase::AccessInstance()->GetSize(); ++i)
    m_TradeGoodsProvinces.Add(0);
  for (int i = 0; i < CReligionDataBase::AccessInstance()->GetNumberOfReligions(); ++i)
  {
    m_ReligionProvinces.Add(0);
    m_Tolerance.Add(CFixedPoint());
  }
  for (int i = 0; i < PREFERRED_UNIT_TYPES; ++i)
    m_PreferredUnitTypes.Add(CNullSubUnitDefinition::GetNullSubUnitDefinition());
  for (int i = 0; i < CIdeaDataBase::AccessInstance()->GetIdeaCount(); ++i)
    m_Ideas.Add(CNullIdea::GetNullIdea());
  ClearKnowledge();
  // Last, because it walks the sliders, policies, envoys, ideas and tolerances made above.
  Clear();
}

CCountry::~CCountry()
{
  // Units first: they point to the country's leaders. The game state may be going too.
  DeleteUnits(false);
  for (int i = 0; i < m_LeaderNames.GetSize(); ++i)
    delete m_LeaderNames[i];
  for (int i = 0; i < m_ShipNames.GetSize(); ++i)
    delete m_ShipNames[i];
  m_LastBankrupt = m_WarTaxDate = m_LastPolicyChange = CQRVDate();

  for (int i = 0; i < m_Distribution.GetSize(); ++i)
    delete m_Distribution[i];
  for (int i = 0; i < m_Policies.GetSize(); ++i)
    delete m_Policies[i];
  for (int i = 0; i < m_Envoys.GetSize(); ++i)
    delete m_Envoys[i];
  DeleteLoans();
  ClearIncomingActions();
  DeleteTemporaryModifiers();
  DeleteHistory();
  DeleteMadeRulersAndLeaders();
  delete m_pTechnology;
  ResearchSpread::Touch();
  // The kept sums are keyed by the record's address, so all are dropped: a later record built at
  // the same address would otherwise find this one's sum still marked valid.
  ControlledSum::ForgetAll();
  for (int i = 0; i < m_Diplomacy.GetSize(); ++i)
    delete m_Diplomacy[i];
  FriendSerial::Touch();
}

// Empties the list as well as deleting its entries, since Clear leaves the record in use and the
// destructor walks the same list again.
void CCountry::DeleteTemporaryModifiers()
{
  for (CTimedModifier* modifier : m_TemporaryModifiers)
    delete modifier;
  m_TemporaryModifiers.RemoveAll();
}

// Zeroes the counters the knowledge refresh fills. Revolts, controlled cities, manufactories and
// total war worth are not among them; Clear resets those itself.
void CCountry::ClearKnowledge()
{
  m_nPorts = m_nTotalPorts = m_nMonopolies = m_nPlacedMerchants = m_nMercenaries = m_nCots = 0;
  for (int32_t& count : m_nLeaders)
    count = 0;
  m_nCities = m_nTradeAgreements = m_nTradeEmbargoes = m_nAllies = m_nRoyalMarriages = 0;
  m_nVassals = m_nUnions = m_nCardinals = m_nColonies = m_nOverseas = 0;
  m_InlandSeaRatio = CFixedPoint();
  // Zeroed in place: the arrays are read by database index and must keep their lengths.
  for (CArray<int>* counts : {&m_BuildingCounts, &m_BuildingsUnderConstruction, &m_ReligionProvinces, &m_TradeGoodsProvinces})
    for (int i = 0; i < counts->GetSize(); ++i)
      (*counts)[i] = 0;
}

void CCountry::Clear()
{
  // Goes through the game state, unlike the destructor. It also comes before the leaders are
  // destroyed further down, because units point to them.
  DeleteUnits(true);
  m_pAI = nullptr;
  m_nLoanSize = 6;
  m_bForceConverted = false;
  m_Flags.Clear();
  m_GlobalModifier.Clear();
  m_SavedModifier.Clear();
  // Dropped with the values, so that RestoreSavedModifier cannot apply one game's modifier to the
  // next.
  m_bModifierSaved = false;
  m_Ledger.Clear();

  m_Treasury = m_CurrentIncome = m_EstimatedMonthlyIncome = m_BlockadedShare = CFixedPoint();
  m_AccessionDate = CQRVDate();
  m_Badboy = m_Prestige = CFixedPoint();

  m_nManufactories = 0;
  m_bVassal = m_bSubject = m_bLesserInUnion = false;
  m_Overlord = CCountryTag();
  ClearIncomingActions();
  m_nTotalWarWorth = 0;
  m_NavyTradition = m_ArmyTradition = CFixedPoint();
  m_bLucky = false;

  m_Neighbours.RemoveAll();
  m_NeighbourIndices.clear();
  m_Allies.RemoveAll();
  m_Guarantees.RemoveAll();
  m_AtWarWith.RemoveAll();
  m_VassalList.RemoveAll();
  m_nRevolts = m_nControlledCities = 0;
  // Overwritten, not removed: SetTableSizes adds these entries once, and a shorter list would no
  // longer cover each country index.
  for (uint8_t& flag : m_NeighbourFlags)
    flag = 0;

  ClearKnowledge();

  m_WarExhaustion = CFixedPoint();
  m_LandMaintenance = m_NavalMaintenance = CFixedPoint(1);
  m_Stability = m_StabilityInvestment = m_Inflation = CFixedPoint();

  m_nCapital = 0;
  m_Manpower = m_MaxManpower = CFixedPoint();
  m_nCancelledLoans = 0;
  m_pGraphicsOwner = nullptr;
  m_bAtWar = false;
  // Moves the serial under which IsFriend keeps its answers, so those found before the reset are
  // not reused.
  FriendSerial::Touch();

  DeleteTemporaryModifiers();
  DeleteLoans();
  m_ActiveLeaders.RemoveAll();
  m_Court.RemoveAll();
  // The history refers to rulers and leaders made in play, so it is emptied before they are
  // destroyed on the next line.
  ReleaseHistory();
  DeleteMadeRulersAndLeaders();

  m_LastBankrupt = m_WarTaxDate = m_LastPolicyChange = CQRVDate();

  CFixedPoint const share = EqualShare(m_Distribution.GetSize());
  for (CDistributionSetting* slider : m_Distribution)
    slider->SetValue(share);

  m_pTechnology->ResetLevels();
  m_pTechnology->ClearEffects();
  for (CPolicy* policy : m_Policies)
    policy->SetPosition(0);
  for (int i = 0; i < m_Envoys.GetSize(); ++i)
    m_Envoys[i]->SetAmount(CFixedPoint());
  // Does nothing when the constructor calls Clear, as no status exists until SetTableSizes; later
  // resets clear each status in place.
  for (CDiplomacyStatus* status : m_Diplomacy)
    status->Clear();
  for (int i = 0; i < m_PreferredUnitTypes.GetSize(); ++i)
    m_PreferredUnitTypes[i] = CNullSubUnitDefinition::GetNullSubUnitDefinition();

  // False keeps these resets out of the country history, which was emptied above and should not
  // begin with them.
  SetPrimaryCulture(CNullCulture::GetNullCulture(), false);
  SetReligion(CNullReligion::GetNullReligion(), false);
  SetCurrentMonarch(CNullMonarch::GetNullMonarch(), false);
  SetGovernment(CNullGovernment::GetNullGovernment(), false);
  SetTechnologyGroup(CNullTechnologyGroup::GetNullTechnologyGroup(), false);

  m_AcceptedCultures.RemoveAll();
  m_OwnedProvinces.RemoveAll();
  m_ControlledProvinces.RemoveAll();
  ResearchSpread::Touch();
  // The controlled list was emptied directly, so the kept sum must be told; ControlledSum::Of
  // would otherwise go on returning the old provinces' modifiers.
  ControlledSum::ListChanged(*this);
  m_CoreProvinces.RemoveAll();
  m_PreviousMonarchs.RemoveAll();

  for (int i = 0; i < m_Ideas.GetSize(); ++i)
    m_Ideas[i] = CNullIdea::GetNullIdea();
  for (int i = 0; i < m_Tolerance.GetSize(); ++i)
    m_Tolerance[i] = CFixedPoint();
  m_CurrentColonists.RemoveAll();
  // Ids still waiting to be resolved belong to the game being dropped, and must not be looked up
  // among the next game's objects.
  m_SavedMonarch = CID();
  m_SavedPreviousMonarchs.RemoveAll();
  m_SavedLeaders.RemoveAll();
  m_bSavedReferences = false;
  m_SavedCourt.RemoveAll();
}

// To be run once per record: the statuses continue from the present size, but the neighbour flags
// are appended for the whole registry at each call.
void CCountry::SetTableSizes()
{
  CCountryDataBase* database = CCountryDataBase::AccessInstance();
  for (int i = m_Diplomacy.GetSize(); i < database->GetNumberOfCountries(); ++i)
    m_Diplomacy.Add(new CDiplomacyStatus(database->IDToTag(i)));
  // Bound only when the status array is complete, so that the row covers each of them.
  m_RelationRow.Bind(m_Diplomacy);
  FriendSerial::Touch();
  for (int i = 0; i < database->GetNumberOfCountries(); ++i)
    m_NeighbourFlags.push_back(0);
}

void CCountry::SetCountryTag(CCountryTag tag)
{
  // Kept for the whole method: discovery and the searches of the provinces' histories below ask
  // for the tag being left.
  CCountryTag const old = m_Tag;
  // The units take the new colours and flag and stand again where they stood; a fight goes on
  // under the new tag.
  for (CUnit* unit : m_Units)
  {
    unit->SetCountry(tag);
    unit->InitialiseAvatar();
    if (unit->IsMoving())
      unit->SetMovementSprite();
    unit->SetLocation(unit->GetLocation());
    if (unit->InCombat())
      unit->OnCombatStart(unit->IsAttacker());
  }
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  int const provinces = state != nullptr ? state->GetMaxNumberOfProvinces() : 0;
  for (int id = 0; id < provinces; ++id)
  {
    CProvince* province = state->GetProvince(id);
    if (province == nullptr)
      continue;
    // Joins what the two tags know: a province discovered by only one of them becomes discovered
    // by the other, and no knowledge is taken away.
    bool const oldKnows = province->IsDiscoveredBy(old);
    bool const newKnows = province->IsDiscoveredBy(tag);
    if (oldKnows && !newKnows)
      province->SetDiscoveredBy(tag, true);
    else if (!oldKnows && newKnows)
      province->SetDiscoveredBy(old, true);
  }
  // Walked from the last to the first, over copies: the province moves the ids between lists.
  CList<int> const owned = m_OwnedProvinces;
  for (auto it = owned.GetTail(); it.IsValid(); --it)
    if (CProvince* province = FindProvince(*it))
    {
      // The province's last owner change under the old tag is looked up and handed over with the
      // new owner; the controller loop below does the same with controller changes.
      province->SetOwner(tag, province->FindLastOwnerChange(&province->GetHistory(), old), true);
      for (CConstruction* construction : province->GetConstructions())
        construction->SetCountry(tag);
    }
  // The current colonists stay in this record's list under the new tag.
  for (CColonyConstruction* colonist : m_CurrentColonists)
    colonist->SetCountry(tag);
  CList<int> const controlled = m_ControlledProvinces;
  for (auto it = controlled.GetTail(); it.IsValid(); --it)
    if (CProvince* province = FindProvince(*it))
      province->SetController(tag, province->FindLastControllerChange(&province->GetHistory(), old), true);
  CList<int> const cores = m_CoreProvinces;
  for (auto it = cores.GetTail(); it.IsValid(); --it)
    if (CProvince* province = FindProvince(*it))
      province->AddAsCore(tag, true);
  // Changed only after the provinces have been moved, so the record still carries the old tag
  // while they update its lists. The serial follows at once, because kept lookups depend on which
  // tag each record carries.
  m_Tag = tag;
  ControlSerial::Touch();
}

void CCountry::AddAlliedArea(CAlliedArea& area)
{
  // An area already listed is not added twice. The list holds bare addresses it does not own, so
  // an area has to be taken out before it is destroyed.
  if (!m_AlliedAreas.Contains(&area))
    m_AlliedAreas.Append(&area);
}

void CCountry::RemoveAlliedArea(CAlliedArea& area)
{
  m_AlliedAreas.Remove(&area);
}
