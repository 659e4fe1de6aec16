#pragma once
// CCountry is the nation state: one record per entry of the country database, index 0 being
// the null-object country of "---". It holds what the simulation knows of a country that is
// not a province, a unit or a war: identity, treasury and budget book, rulers and leaders,
// cultures, religion, government, technology, policies and ideas, its province, unit, loan and
// diplomacy lists, and a block of counters that the knowledge refresh rebuilds from scratch
// (rules, triggers, screens and computer opponents read those caches, never recompute them).
//
// Records are built only by the country database, sized once the registry is complete
// (SetTableSizes), reset with Clear whenever a game is initialised or loaded, and never deleted
// while the program runs. Clear keeps what the definition files set once: names, colours,
// historical ideas and units, graphical culture.
//
// Pointers to rule-database entries are never null: they hold the database's null entry until
// set. Only the computer opponent, the graphics owner and the graphical culture may be null.
//
// Setters of historical state take a final flag: when true the change is also filed in the
// country history at today's date. Every sum of money is booked through AddIncome or
// AddExpense. Operations whose rules belong to later work have a safe body in
// countrypending.cpp (no effect, a neutral answer) until that work replaces it.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/color.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/staggeredplacement.h"
#include "engine/foundation/string.h"
#include "engine/foundation/weightedtable.h"
#include "game/country/countryforces.h"
#include "game/country/countrytag.h"
#include "game/country/envoy.h"
#include "game/country/leadertype.h"
#include "game/country/ledger.h"
#include "game/country/messagevalue.h"
#include "game/country/monarch.h"
#include "game/diplomacy/relationrow.h"
#include "game/military/unitlist.h"
#include "game/rules/modifier.h"
#include "game/rules/staticmodifier.h"
#include "game/state/flags.h"
#include "game/state/qrvdate.h"

class CAdvisor;
class CAlliedArea;
class CBuilding;
class CCenterOfTrade;
class CColonyConstruction;
class CCommand;
class CCountryHistory;
class CCountryHistoryEntry;
class CCulture;
class CDiplomacyStatus;
class CDiplomaticAction;
class CDistributionSetting;
class CGovernment;
class CGraphicalCultureType;
class CHistoryEntry;
class CIdea;
class CLeader;
class CLoan;
class CMessage;
class CMonarch;
class COwnerArea;
class CPolicy;
class CProvince;
class CQRVAI;
class CQRVIdler;
class CReligion;
class CSpyAction;
class CStaticModifier;
class CSubUnit;
class CSubUnitDefinition;
class CTechnologyGroup;
class CTechnologyStatus;
class CTimedModifier;
class CTriggeredModifier;
class CUnit;
class CUnitList;

// Sub-unit kinds: 0 infantry, 1 cavalry, 2 artillery (regiments), 3 big ship, 4 light ship,
// 5 galley, 6 transport (ships).
enum SubUnitType : int;

class CCountry : public CPersistent
{
public:
  // The three unit colours (color1, color2, color3 of the colours file).
  enum UNIT_COLOR
  {
    UNIT_COLOR_1 = 0,
    UNIT_COLOR_2 = 1,
    UNIT_COLOR_3 = 2,
    UNIT_COLOR_COUNT = 3
  };
  static constexpr int PREFERRED_UNIT_TYPES = 7;  // one per sub-unit kind
  static constexpr int MAXIMUM_ADVISORS = 3;

  // ---- building, reset, sizing, re-tagging ----

  explicit CCountry(CCountryTag tag);
  ~CCountry() override;
  // The walks over all countries read the same members of each: records are staggered.
  STAGGERED_PLACEMENT
  CCountry(CCountry const&) = delete;
  CCountry& operator=(CCountry const&) = delete;

  // Resets the record to its empty state; keeps what the definition files set once.
  void Clear();
  // Appends one diplomacy status and one neighbour flag per country of the registry; once.
  void SetTableSizes();
  // Gives the record another tag (the tag exchange, after the database swapped the records).
  void SetCountryTag(CCountryTag tag);
  CCountryTag const& GetTag() const { return m_Tag; }

  // ---- persistence: the definition file and the save block ----

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void InitPostRead() override;
  virtual void AddAlliedArea(CAlliedArea& area);
  virtual void RemoveAlliedArea(CAlliedArea& area);
  CList<CAlliedArea*>& GetAlliedAreaList() { return m_AlliedAreas; }

  // ---- plain accessors and list maintenance ----

  CQRVAI* GetAI() const { return m_pAI; }
  void SetAI(CQRVAI* ai) { m_pAI = ai; }
  bool IsAI() const { return m_pAI != nullptr; }
  // The localised name of the tag.
  CString GetName() const;
  // The country played on this machine: its index is that of the game state's player tag.
  bool IsLocalPlayer() const;
  // Today's game date.
  static CQRVDate GetToday();
  // The unit a leader leaves gets the null leader.
  static void DetachLeaderFromUnit(CUnit* unit);
  // After every country block of a save has been read: the ruler and leader ids a block named
  // take their objects (a personal union's ruler may be read with a later country). Ids that
  // name no object are dropped with a log line.
  void ResolveSavedReferences();
  // The court's ids of a save: resolved once all name advisors (the block's end), else once
  // the game's advisors are loaded; ids that name none are dropped.
  void ResolveSavedCourt();
  // The court's deaths of the day (historical advisors only): each dead advisor leaves.
  void CheckAdvisorDeaths();
  // The knowledge of the cardinals the country controls; the papacy refreshes it whenever its
  // cardinals change, the knowledge refresh too.
  void CountCardinals();
  CList<int>& GetOwnedProvinces() { return m_OwnedProvinces; }
  CList<int>& GetControlledProvinces() { return m_ControlledProvinces; }
  void AddOwnedProvince(int id);
  void AddControlledProvince(int id);
  void RemoveOwnedProvince(int id);
  void RemoveControlledProvince(int id);
  // Does not mark the map colour as defined.
  void SetMapColor(CColor const& color) { m_MapColor = color; }
  CColor GetMapColor() const { return m_MapColor; }
  bool IsMapColorDefined() const { return m_bMapColorDefined; }
  // Capital province id; 0 = none.
  int GetCapital() const { return m_nCapital; }
  // The game state's province of the capital; null when there is none.
  CProvince* GetCapitalLocation() const;
  CQRVIdler* GetGraphicsOwner() const { return m_pGraphicsOwner; }
  // Stores the interface and hands it to every unit of the country.
  void SetGraphicsOwner(CQRVIdler* owner);
  // Posts an order through the session of the country's interface, which takes it over; with
  // no interface or session the order is logged and deleted. False when it was not posted.
  bool PostOrder(CCommand* command) const;
  // This machine hosts the session or plays alone: orders a country posts by itself (a bank
  // loan at the month's turn, a computer opponent's choice) are posted only here.
  static bool IsCalendarMachine();
  CTechnologyStatus* GetTechnologyStatus() const { return m_pTechnology; }
  CArray<CDiplomacyStatus*>& GetDiplomacy() { return m_Diplomacy; }
  CFixedPoint GetWarExhaustion() const { return m_WarExhaustion; }
  // Never below 0.
  void AddWarExhaustion(CFixedPoint amount);
  CList<CAdvisor*>& GetCourt() { return m_Court; }
  // True while the court holds at most 2 advisors.
  bool CanAddAdvisor() const { return m_Court.GetSize() < MAXIMUM_ADVISORS; }
  // Both rebuild the global modifier and the maximum manpower.
  void AddAdvisor(CAdvisor* advisor);
  void RemoveAdvisor(CAdvisor* advisor);

  // ---- knowledge caches (rebuilt by RefreshKnowledge) ----

  int GetNumOfRevolts() const { return m_nRevolts; }
  int GetNumOfControlledCities() const { return m_nControlledCities; }
  int GetNumOfPorts() const { return m_nPorts; }
  int GetNumOfTotalPorts() const { return m_nTotalPorts; }
  int GetNumOfMonopolies() const { return m_nMonopolies; }
  int GetNumOfPlacedMerchants() const { return m_nPlacedMerchants; }
  int GetNumOfMercenaries() const { return m_nMercenaries; }
  int GetNumOfCots() const { return m_nCots; }
  // Active leaders of the type as of the last refresh; 0 for a type outside the enumeration.
  int GetNumOfLeaders(LeaderType type) const { return type >= 0 && type < LEADER_TYPE_COUNT ? m_nLeaders[type] : 0; }
  int GetNumOfCities() const { return m_nCities; }
  int GetNumOfTradeAgreements() const { return m_nTradeAgreements; }
  int GetNumOfTradeEmbargoes() const { return m_nTradeEmbargoes; }
  int GetNumOfAllies() const { return m_nAllies; }
  int GetNumOfRoyalMarriages() const { return m_nRoyalMarriages; }
  int GetNumOfVassals() const { return m_nVassals; }
  int GetNumOfUnions() const { return m_nUnions; }
  int GetNumOfCardinals() const { return m_nCardinals; }
  int GetNumOfColonies() const { return m_nColonies; }
  int GetNumOfOverseas() const { return m_nOverseas; }
  int GetNumOfManufactories() const { return m_nManufactories; }
  int GetNumOfBuildings(CBuilding const* building) const;
  int GetNumOfBuildingsUnderConstruction(CBuilding const* building) const;
  int GetNumOfTradeGoodsProducingProvinces(int tradeGoodsIndex) const;
  int GetNumOfReligionProvinces(CReligion const* religion) const;
  int GetTotalWarWorth() const { return m_nTotalWarWorth; }
  CFixedPoint GetInlandSeaRatio() const { return m_InlandSeaRatio; }
  // 1 where the country borders the country of that index; false outside the registry.
  bool IsNeighbour(CCountryTag tag) const;
  // The flags IsNeighbour reads, by country index (for a walk of all of them).
  std::vector<uint8_t> const& GetNeighbourFlags() const { return m_NeighbourFlags; }

  // ---- budget book ----

  // Incomes of types 0 to 5, 11 and 12 gather in the month's income; others reach the
  // treasury at once. The local player hears "moneyin".
  void AddIncome(IncomeType type, CFixedPoint amount);
  // Leaves the treasury at once; the local player hears "moneyout".
  void AddExpense(ExpenseType type, CFixedPoint amount);
  CLedger& GetLedger() { return m_Ledger; }
  CLedger const& GetLedger() const { return m_Ledger; }
  CFixedPoint GetCurrentIncome() const { return m_CurrentIncome; }

  // ---- envoys ----

  CFixedPoint GetAmountOfEnvoys(EnvoyType type) const;
  void AddEnvoy(EnvoyType type, CFixedPoint amount);
  // Spends one envoy of the kind (the stock does not go below 0).
  void UseEnvoy(EnvoyType type);
  CArray<CEnvoy*> const& GetEnvoys() const { return m_Envoys; }

  // ---- standard message values and name lists ----

  // Refills and returns the country's own list: "MONARCHNAME", "COUNTRY", "MONARCHTITLE".
  CList<CMessageValue>& GetStandardMessageList();
  // The countries' names joined by ", " and " " + the localised "AND" before the last; a tag
  // whose index is in the marked list gets "*".
  static CString GetCountryList(CList<CCountryTag> tags, CList<CCountryTag> marked);
  // Province names joined the same way, each province once.
  static CString GetProvinceList(CList<CProvince*> const& provinces);
  static CString GetProvinceList(CList<int> const& provinceIds);
  // Centres the map on the capital of the message's first country; always true.
  bool MessageZoomToCapital(CMessage const& message);

  // ---- daily, monthly and yearly updates ----

  void DailyUpdate();
  void MonthlyUpdate();
  void YearlyUpdate();
  // Memory hints for the walk over all countries (they read and change nothing): the lines of
  // the record the daily pass reads, then, once those have arrived, the first lines of its
  // units' block and the first node of its leader list.
  void PrefetchDailyPass() const;
  void PrefetchDailyLists() const;
  // Once the lists' first nodes have arrived: the first leader's dates.
  void PrefetchDailyLeaders() const;

  // ---- revenue, inflation, stability and bankruptcy ----

  CFixedPoint GetTaxIncome();
  // The provinces' base tax and tax income; one sum serves a hold, as the direct taxes'.
  CFixedPoint GetPotentialBaseTax();
  CFixedPoint SumPotentialBaseTax() const;
  // The provinces' direct taxes; one sum serves a whole hold of the opponents' orders.
  CFixedPoint GetDirectTaxes();
  // The same sum worked out afresh.
  CFixedPoint SumDirectTaxes() const;
  void ProcessProductionIncome();
  CFixedPoint GetProductionEfficiency();
  CFixedPoint CalcProductionPower();
  void TakeWartaxes();
  void EnableWartaxes();
  bool HasWartaxes();
  bool CanTakeWartaxes();
  CFixedPoint GetInflationFromBudget();
  CFixedPoint GetInflationFromGold();
  CFixedPoint GetInflationReduction();
  void AddInflation(CFixedPoint amount);
  CFixedPoint GetInflation() const { return m_Inflation; }
  CString GetInflationDescription();
  void ChangeTreasury(CFixedPoint amount);
  CFixedPoint GetTreasury() const { return m_Treasury; }
  CFixedPoint GetEstimatedMonthlyIncome() const { return m_EstimatedMonthlyIncome; }
  CFixedPoint GetStabilityCost();
  void InvestInStability(CFixedPoint amount);
  void IncreaseStability(CFixedPoint amount);
  void DecreaseStability(CFixedPoint amount);
  CFixedPoint GetStability() const { return m_Stability; }
  CFixedPoint GetCurrentStabilityInvestment() const { return m_StabilityInvestment; }
  void GoBankrupt();
  bool IsDuringBankruptcy();
  float CalcEstimatedMonthlyBalance();
  bool IsDeficient(float reserve);

  // ---- loans ----
  // The executions of the loan orders act only on a loan of this country's own list; each
  // answers whether it did anything.
  bool OwnsLoan(CLoan const* loan) const;
  bool ExecuteTakeBankLoan(CID const& id);
  bool ExecuteExtendLoan(CLoan* loan);
  bool ExecutePayLoan(CLoan* loan);
  bool ExecuteCancelLoan(CLoan* loan);
  // The size factor of bank loans, in months of income (the `loan_size` key).
  int GetLoanSizeFactor() const { return m_nLoanSize; }

  CList<CLoan*>& GetLoans() { return m_Loans; }
  void TakeBankLoan();
  void PayLoan(CLoan* loan);
  void ExtendLoan(CLoan* loan);
  void CancelLoan(CLoan* loan);
  int GetBankLoanInterest();
  int GetLoanSize();
  void SetLoanSize(int size) { m_nLoanSize = size; }
  int GetMaximumBankLoans() const { return 5; }
  int GetCurrentNumberOfBankLoans();
  bool CanTakeBankLoan();
  void AddCancelledLoans() { ++m_nCancelledLoans; }
  int GetCancelledLoans() const { return m_nCancelledLoans; }
  void CancelAllLoansFrom(CCountryTag lender);

  // ---- budget sliders ----

  CArray<CDistributionSetting*>& GetDistribution() { return m_Distribution; }
  CFixedPoint GetDistributionForTreasury();

  // ---- relations and diplomatic actions ----

  // The status towards the tag's country; never fails for a tag of the registry. Inline: the
  // opponents ask it of every pair of countries, several times over, every day.
  CDiplomacyStatus* GetRelation(CCountryTag tag) const
  {
    int const index = tag.GetIndex();
    return index >= 0 && index < m_Diplomacy.GetSize() ? m_Diplomacy[index] : nullptr;
  }
  // The row's cell of that status (its value and holding bits, side by side with the other
  // countries'), or null where GetRelation finds none.
  SRelationCell const* GetRelationCell(CCountryTag tag) const
  {
    int const index = tag.GetIndex();
    return index >= 0 && index < m_Diplomacy.GetSize() && index < m_RelationRow.GetSize() ? &m_RelationRow[index]
                                                                                         : nullptr;
  }
  // The cells GetRelationCell reads, side by side from index 0, and how many it reads: for a
  // walk over many tags. Valid while no status is added.
  SRelationCell const* GetRelationCells(int& count) const
  {
    count = m_Diplomacy.GetSize() < m_RelationRow.GetSize() ? m_Diplomacy.GetSize() : m_RelationRow.GetSize();
    return count > 0 ? &m_RelationRow[0] : nullptr;
  }
  // False for itself; true at war, or when either side is a pseudo-country.
  bool IsEnemy(CCountryTag const& tag) const;
  // Our status towards the tag holds a war. The row's war bit is set exactly while the status
  // holds a war, and the row lies side by side: the paths ask this of every province they try.
  bool HoldsWarWith(CCountryTag tag) const
  {
    SRelationCell const* cell = GetRelationCell(tag);
    return cell != nullptr ? cell->Holds(SRelationCell::WAR) : StatusHoldsWarWith(tag);
  }
  CFixedPoint GetRelationProgress(CCountryTag tag);
  void ChangeRelation(CCountryTag tag, CFixedPoint amount);
  // Its own country, or one bound to us, fighting beside us while we are at war, or granting
  // us access. Kept by the tag's index while nothing it reads changes (friendserial.h).
  bool IsFriend(CCountryTag tag);
  // The same answer asked afresh of the statuses.
  bool IsFriendAfresh(CCountryTag tag);
  CFixedPoint GetDiplomaticDistance(CCountryTag tag);
  // The list takes the action over.
  void AddIncommingAction(CDiplomaticAction* action);
  void ClearIncomingActions();
  CList<CDiplomaticAction*>& GetIncommingActions() { return m_IncomingActions; }
  // A new empty action for the keyword, or the shared null action.
  static CDiplomaticAction* CreateEmptyAction(int token);
  CDiplomaticAction* CreateDiplomaticAction(int token, CCountryTag recipient, bool value);
  // The caller takes the list over.
  CList<CDiplomaticAction*>* CreateDiplomaticActions(CCountryTag recipient);
  void AddCasusBelli(CCountryTag target);
  void AddDiplomatEnroute(CCountryTag recipient, CQRVDate const& date);
  bool HasDiplomatEnroute(CCountryTag recipient);
  CQRVDate GetDiplomatArrival(CCountryTag recipient);

  // ---- diplomatic description ----

  CArray<CString> GetDiplomaticDescriptionArray();
  CString GetDiplomaticDescription();

  // ---- reputation and spies ----

  CFixedPoint GetBadboy() const { return m_Badboy; }
  CFixedPoint GetPrestige() const { return m_Prestige; }
  void SetBadboy(CFixedPoint value);
  void AddBadboy(CFixedPoint amount);
  CFixedPoint GetBadboyLimit();
  // A country no computer plays whose badboy is above its limit; every computer treats it as
  // an enemy. Control is known alike on every machine.
  bool IsSuperBadboy();
  void AddPrestige(CFixedPoint amount);
  CString GetBadboyDescription();
  CString GetPrestigeDescription();
  bool CanSendSpy(CSpyAction* action, CProvince* province);
  CString CanSendSpyDescription(CSpyAction* action, CProvince* province);

  // ---- ratings and rank ----

  int CalcMilitaryRatingValue();
  int CalcDiplomacyRatingValue();
  int CalcEconomyRatingValue();
  int CalcDifficultyRatingValue();
  int GetMilitaryRating();
  int GetDiplomacyRating();
  int GetEconomyRating();
  int GetDifficultyRating();
  int CalculateCurrentRank();

  // ---- war status, knowledge, access and areas ----

  void UpdateWarStatus();
  void AtWarStatusChange();
  bool IsAtWar() const { return m_bAtWar; }
  CCountryList& GetCurrentAtWarWith() { return m_AtWarWith; }
  void GiveBackOccupiedProvinces(CCountryTag formerEnemy);
  void RefreshKnowledge();
  CCountryList& GetNeighbours() { return m_Neighbours; }
  // The neighbours' country indexes in the list's order, renewed with the list by
  // RefreshKnowledge: a compact walk for the daily weighing. A list written through
  // GetNeighbours differs in size from it.
  std::vector<int32_t> const& GetNeighbourIndices() const { return m_NeighbourIndices; }
  CCountryList& GetAllies() { return m_Allies; }
  CCountryList& GetGuarantees() { return m_Guarantees; }
  bool HaveAccess(CProvince const* province);
  bool HaveAreaPath(CProvince const* from, CProvince const* to);
  COwnerArea* GetHomeArea();
  // The areas the computer opponents' area code gives the country; it owns neither.
  CList<COwnerArea*>& GetOwnerAreaList() { return m_OwnerAreas; }
  void AddOwnerArea(COwnerArea* area);
  void RemoveOwnerArea(COwnerArea* area);
  CFixedPoint CalcDesperation();

  // ---- monarchs, succession and regency ----

  bool CheckMonarchDeath();
  void CreateNewMonarch(CMonarch* monarch);
  void CreateRegent();
  void RemoveOldMonarch();
  void SetCurrentMonarch(CMonarch* monarch, bool history);
  CMonarch* GetCurrentMonarch() const { return m_pCurrentMonarch; }
  void AddPreviousMonarch(CMonarch* monarch);
  void RemoveLastPreviousMonarch();
  CArray<CMonarch*>& GetPreviousMonarchs() { return m_PreviousMonarchs; }
  CArray<CMonarch*> GetAllMonarchs();
  CQRVDate FindInauguration(CMonarch const* monarch, CHistoryEntry* history);
  bool CanConvertRuler();
  void ConvertRuler();
  // Today's chance of the ruler's death, in 32768ths: the base define, the ruler's battle and
  // the years of his reign counted from the accession date.
  int GetRulerDeathThreshold();
  CQRVDate GetAccessionDate() const { return m_AccessionDate; }
  // The whole years of a date's day number (its day number over 365.0, truncated).
  static long long YearNumber(CQRVDate const& date);
  void SetForceConverted() { m_bForceConverted = true; }
  bool IsForceConverted() const { return m_bForceConverted; }

  // ---- ruler names ----

  CWeightedStringTable& GetMonarchNames() { return m_MonarchNames; }
  CString GetNewMonarchName(CMonarch* monarch);
  CString GetNewRepublicName(bool allowWomen);

  // ---- annexation, inheritance, break-up and subjects ----

  bool UpdateSubjectStatus();
  bool IsVassal() const { return m_bVassal; }
  bool IsSubject() const { return m_bSubject; }
  bool IsLesserInUnion() const { return m_bLesserInUnion; }
  CCountryTag GetOverlord() const { return m_Overlord; }
  bool CanAnnexFromWar(CCountryTag const& enemy);
  CList<CCountryTag> GetPossibleVassals() const;
  bool MayReleaseVassals() const;
  void Annex(CCountryTag const& annexed);
  void GetInheritedBy(CCountryTag const& heir);
  void BreakCountry();
  void BreakOldRoyalMarriages();

  // ---- the empire of princes ----

  void DeterminePreferredForEmperor();
  // The country this elector would vote for now, by the rule above, without storing it.
  CCountryTag FindPreferredForEmperor() const;
  CCountryTag GetPreferredForEmperor() const { return m_PreferredEmperor; }
  bool CanDismantleHRE();
  bool IsElector() const;

  // ---- domestic policies ----

  CArray<CPolicy*> const& GetPolicies() const { return m_Policies; }
  // The slider at a definition index; null outside the policy list.
  CPolicy* GetPolicy(int index) const;
  void ChangePolicy(int index, int position, bool history);
  bool CanChangePolicy();
  CQRVDate GetLastPolicyChange() const { return m_LastPolicyChange; }
  void SetLastPolicyChange(CQRVDate const& date) { m_LastPolicyChange = date; }

  // ---- leaders ----

  void Recruit(LeaderType type);
  bool CanRecruit(LeaderType type);
  void AddLeader(CLeader* leader, CQRVDate const& date, bool history);
  void RemoveLeader(CLeader* leader);
  void CutOffOldLeaders(CQRVDate const& date);
  // The country keeps a leader it made in play (a recruit) and destroys it with the game.
  void AdoptLeader(CLeader* leader);
  // The same for a ruler made in play (an event's), before it is installed.
  void AdoptRuler(CMonarch* ruler);
  CList<CLeader*> const& GetActiveLeaders() const { return m_ActiveLeaders; }
  // Counts the active leaders of the type now.
  int GetAmountOf(LeaderType type) const;
  CArray<CString*>& GetLeaderNames() { return m_LeaderNames; }

  // ---- force limits, maintenance and manpower ----

  CFixedPoint GetBaseForceLimit();
  CFixedPoint GetLandForceLimit();
  CFixedPoint GetNavalForceLimit();
  CString GetLandForceLimitDescr();
  CString GetNavalForceLimitDescr();
  CFixedPoint GetTotalMen();
  CFixedPoint GetTotalShips();
  // Strength by sub-unit kind over every unit, kept while the forces' serial stands.
  SCountryForces const& GetForces();
  CFixedPoint GetLandMaintenanceCore();
  CFixedPoint GetNavalMaintenanceCore();
  CFixedPoint GetLandMaintenanceExtraFactor();
  CFixedPoint GetNavalMaintenanceExtraFactor();
  CFixedPoint GetLandMaintenance(CFixedPoint slider);
  CFixedPoint GetNavalMaintenance(CFixedPoint slider);
  CString GetPredictedLandMaintenanceDesc(CFixedPoint slider) const;
  CString GetPredictedNavalMaintenanceDesc(CFixedPoint slider) const;
  CFixedPoint GetLandMaintenanceSlider() const { return m_LandMaintenance; }
  CFixedPoint GetNavalMaintenanceSlider() const { return m_NavalMaintenance; }
  void ChangeMaintenanceSliders(CFixedPoint land, CFixedPoint naval);
  void SetMaintenanceSlidersFromCommand(CFixedPoint land, CFixedPoint naval);
  CFixedPoint GetManpower() const { return m_Manpower; }
  // Raised to 0 when negative.
  void SetManpower(CFixedPoint manpower);
  void AddManpower(CFixedPoint amount) { SetManpower(m_Manpower + amount); }
  void CalcMaxManpower();
  CFixedPoint GetMaxManpower() const { return m_MaxManpower; }
  CFixedPoint GetMonthlyManpower();

  // ---- unit naming and historical armies ----

  CString GenerateName(CSubUnitDefinition const* definition, CProvince const* province, bool mercenary);
  CString GenerateUnitName(bool navy);
  bool IsUnitNameUsed(CString& name);
  bool IsRegimentNameUsed(CString& name);
  bool IsShipNameUsed(CString& name);
  CArray<CString*>& GetShipNames() { return m_ShipNames; }
  CList<CSubUnitDefinition const*>& GetHistoricalSubUnits() { return m_HistoricalUnits; }
  CFixedPoint CreateHistoricalArmy();
  // Serial number of the generated starting units (id type 43); the game state saves it.
  static int _nStartUnitIndex;

  // ---- morale, discipline, traditions and military strength ----

  CFixedPoint GetDiscipline() const;
  CFixedPoint GetLandMorale() const;
  CFixedPoint GetNavalMorale() const;
  CString GetLandMoraleDescr() const;
  CString GetNavalMoraleDescr() const;
  CFixedPoint GetArmyTradition() const { return m_ArmyTradition; }
  CFixedPoint GetNavyTradition() const { return m_NavyTradition; }
  // Both clamp to 0..1.
  void SetArmyTradition(CFixedPoint value);
  void SetNavyTradition(CFixedPoint value);
  void AddArmyTradition(CFixedPoint amount) { SetArmyTradition(m_ArmyTradition + amount); }
  void AddNavyTradition(CFixedPoint amount) { SetNavyTradition(m_NavyTradition + amount); }
  void CalcBlockadedPercent();
  CFixedPoint GetBlockadedPercent() const { return m_BlockadedShare; }
  CFixedPoint CalcInlandSeaPortRatio();
  CFixedPoint CalcLandPower();
  CFixedPoint CalcNavalPower();
  CFixedPoint GetMilitaryPower();
  // 0 to 100: how well the country's wars go for it, from the strengths of the sides of the
  // wars it fights, its capital, rebels and war exhaustion.
  int CalcCapacityForWar();
  // The two sides of a war as the capacity for war reads them.
  struct SWarSides
  {
    CList<CCountryTag> attackers;
    CList<CCountryTag> defenders;
  };
  int CalcCapacityForWar(std::vector<SWarSides> const& wars);

  // ---- units and unit permissions ----

  CUnitList* GetUnits() { return &m_Units; }
  CUnitList const* GetUnits() const { return &m_Units; }
  // The list's units in order from one block (read again from the list when stale), and
  // whether the list holds the unit.
  std::vector<CUnit*> const& UnitsInOrder()
  {
#ifdef NDEBUG
    if (!m_bUnitBlockStale)
      return m_UnitBlock;
#endif
    return RenewUnitsInOrder();
  }
  bool ListsUnit(CUnit const* unit);
  void AddUnit(CUnit* unit);
  void RemoveUnit(CUnit* unit);
  // An empty unit just listed counts in the current kept sum of the forces, if there is one.
  void CountEmptyUnit(CUnit& unit);
  // The saved `army` and `navy` blocks in list order; an army on board is its fleet's.
  void WriteUnits(CWriter& writer);
  // An `army` or `navy` block: a unit of this country, dropped when it names no location.
  // False for any other key.
  bool ReadUnit(CReader& reader, int token);
  CFixedPoint GetTotal(SubUnitType type);
  bool CanDisbandUnit(CUnit* unit);
  bool CanTransferSubunit(CSubUnit* subUnit, CUnit* target);
  bool CanMergeUnits(CList<CUnit*>& units);
  bool CanMergeUnits(std::span<CUnit* const> units);
  bool CanReinforce(CList<CUnit*>& units);
  bool CanReinforce(std::span<CUnit* const> units);
  // The preferred definition of the kind; the null definition outside 0..6.
  CSubUnitDefinition const* GetSubunitTypePreferred(SubUnitType type) const;
  void SetSubunitTypePreferred(SubUnitType type, CSubUnitDefinition const* definition);
  void SetUnitColor(UNIT_COLOR which, CColor const& color);
  // White outside the three colours.
  CColor GetUnitColor(UNIT_COLOR which) const;
  bool AllowedToBuildShips();
  bool SelectUnitFromMessage(CMessage const& message);

  // ---- merchants and centres of trade ----

  CFixedPoint GetMerchantCost(CCenterOfTrade* center);
  int GetMerchantTime(CCenterOfTrade* center);
  int GetPlacementChance(CCenterOfTrade* center);
  int GetCompeteChance(CCenterOfTrade* center, CCountryTag rival);
  CFixedPoint GetTradeEfficiency();
  CFixedPoint CalcTradePower();
  bool CanWeSendMerchant(CCenterOfTrade* center);
  bool IsPotentialMerchantDestination(CProvince* province);
  bool CanPlaceMerchant(CCenterOfTrade* center);
  CString GetNoMerchantReason(CCenterOfTrade* center);
  void AttemptAutoSendMerchant();
  bool GetAutoSendingMerchants() const { return m_bAutoSendMerchants; }
  void SetAutoSendingMerchants(bool send) { m_bAutoSendMerchants = send; }
  bool CanCreateCoT(CProvince* province);
  bool CanDestroyCoT(CProvince* province);
  void CreateCoT(CProvince* province);
  bool CanWeCompeteIn(CCenterOfTrade* center);
  CCountryTag GetCompetitionTarget(CCenterOfTrade* center);

  // ---- colonists and missionaries ----

  CFixedPoint GetColonistChance(CProvince const* province) const;
  CFixedPoint GetColonistCost(CProvince const* province) const;
  int GetColonistTime(CProvince const* province) const;
  bool IsPotentialColonistDestination(CProvince const* province) const;
  bool CanPlaceColonist(CProvince const* province) const;
  CString GetNoColonistReason(CProvince const* province) const;
  CFixedPoint GetColonialRange() const;
  // 2000.0 means unreachable.
  CFixedPoint GetEffectiveDistance(CProvince const* from, CProvince const* to) const;
  CFixedPoint GetEffectiveDistanceFromCapital(CProvince const* province) const;
  bool IsInRange(CProvince const* province, CFixedPoint factor) const;
  bool CanBurnColony(CUnit* unit);
  bool CanSeizeColony(CUnit* unit);
  bool CanAttackNatives(CUnit* unit);
  CFixedPoint CalcColonialPower();
  CFixedPoint GetOverseasIncomePercent();
  CList<CColonyConstruction*> const& GetCurrentColonists() const { return m_CurrentColonists; }
  // Adding a construction already listed does nothing.
  void AddColonistConstruction(CColonyConstruction* construction);
  void RemoveColonistConstruction(CColonyConstruction* construction);
  CFixedPoint GetMissionaryChance(CProvince const* province) const;
  CFixedPoint GetMissionaryCost(CProvince const* province) const;
  int GetMissionaryTime(CProvince const* province) const;
  bool IsPotentialMissionaryDestination(CProvince const* province) const;
  bool CanPlaceMissionary(CProvince const* province) const;
  CString GetNoMissionaryChance(CProvince const* province) const;

  // ---- build costs, times and permissions ----

  int GetBuildTime(SubUnitType type, CProvince* province);
  CFixedPoint GetBuildCost(SubUnitType type, bool mercenary);
  CFixedPoint GetBuildCost(CBuilding* building);
  int GetBuildTimeInMonth(CBuilding* building);
  bool IsBuildingAllowed(CBuilding* building, CProvince const* province) const;
  bool CanBuild(CProvince const* province, CSubUnitDefinition const* definition);
  CString GetBuildTimeCostString(CSubUnitDefinition const* definition, CProvince* province, bool mercenary);

  // ---- history ----

  CCountryHistory* GetHistory();
  // Hands the entry unchanged to the history (it takes the history's current date).
  void AddHistory(CCountryHistoryEntry* entry);
  // Files a change at a date (every caller passes today).
  void AddHistory(CCountryHistoryEntry* entry, CQRVDate const& date);
  // Files a change today unless it records nothing new: when the history holds a change of
  // the same key its newest one decides, else `unchanged` (the setter left the value as it
  // was). A change not filed is destroyed; whether it was filed.
  bool AddHistoryIfNew(CCountryHistoryEntry* change, bool unchanged);

  // ---- cores and cultures ----

  CCulture const* GetPrimaryCulture() const { return m_pPrimaryCulture; }
  void SetPrimaryCulture(CCulture const* culture, bool history);
  CList<CCulture const*>& GetAcceptedCultures() { return m_AcceptedCultures; }
  bool IsAcceptedCulture(CCulture const* culture) const;
  void AddAcceptedCulture(CCulture const* culture, bool history);
  void RemAcceptedCulture(CCulture const* culture, bool history);
  CList<int>& GetCoreProvinces() { return m_CoreProvinces; }
  void AddCoreProvince(int id);
  void RemoveCoreProvince(int id);
  CFixedPoint GetCultureFraction(CCulture const* culture);
  CFixedPoint GetNationCultureFraction(CCulture const* culture);
  void UpdateCultures(bool verify);
  bool UpdateCores(bool verify);
  CGraphicalCultureType* GetGraphicalCulture() const { return m_pGraphicalCulture; }

  // ---- country modifiers ----

  void CalculateModifier();
  CModifier const& GetGlobalModifier() const { return m_GlobalModifier; }
  // After the rebuild of a loaded game: the global modifier's values as the saved game had them
  // (the month's pass moved what it is built from after building it); nothing for a save
  // without them. Once per load.
  void RestoreSavedModifier();
  // The load changed what the modifier is built from (a player's country loses its luck): the
  // rebuild stands and the saved values are dropped.
  void DiscardSavedModifier();
  // The global modifier's values (those not 0) as a block under the key, and its reading.
  void WriteSavedModifier(CWriter& writer, CString const& key);
  void ReadSavedModifier(CReader& reader);
  void MaintainTriggeredModifiers();
  void AddTemporaryModifier(CString name, int days);
  void RemoveTemporaryModifier(CStaticModifier const* modifier);
  bool HasModifier(CStaticModifier const* modifier);
  CList<CTimedModifier*>& GetTemporaryModifiers() { return m_TemporaryModifiers; }
  CList<CTriggeredModifier*>& GetTriggeredModifiers() { return m_TriggeredModifiers; }
  CStaticModifier GetStabilityModifier() const;
  CStaticModifier GetPosStabilityModifier() const;
  CStaticModifier GetNegStabilityModifier() const;
  CStaticModifier GetPrestigeModifier() const;

  // ---- religion, ideas, government and capital ----

  CReligion* GetReligion() const { return m_pReligion; }
  void SetReligion(CReligion* religion, bool history);
  CArray<CFixedPoint>& GetTolerance() { return m_Tolerance; }
  CFixedPoint GetTolerance(CReligion const* religion) const;
  CGovernment const* GetGovernment() const { return m_pGovernment; }
  void SetGovernment(CGovernment const* government, bool history);
  CTechnologyGroup const* GetTechnologyGroup() const { return m_pTechnologyGroup; }
  void SetTechnologyGroup(CTechnologyGroup const* group, bool history);
  // Stores the id without any test (the move-capital order).
  void SetCapital(int id) { m_nCapital = id; }
  // An id outside the map makes the capital 0.
  void SetCapital(int id, bool history);
  void ValidateCapital();
  bool CanMoveCapital(CProvince* province);
  CArray<CIdea const*>& GetIdeas() { return m_Ideas; }
  CArray<CIdea const*>& GetHistoricalIdeas() { return m_HistoricalIdeas; }
  bool HasIdea(CIdea const* idea) const;
  void AddIdea(CIdea const* idea, int slot, bool history);
  void AddIdea(CIdea const* idea, bool history);
  void RemoveIdea(CIdea const* idea);
  int GetCurrentAmountOfIdeas() const;
  int GetFreeIdeasSlots() const;
  bool CanConvertToReligion(CReligion const* religion);
  CString CanConvertToReligionDescription(CReligion const* religion);
  CFixedPoint GetDefenderOfFaithCost();
  bool CanClaimDefenderOfFaith();
  CFixedPoint CalcReligionPower();
  static CString GetCountryWithFlagsList(CList<CCountryTag> const& tags);
  CFlags& GetFlags() { return m_Flags; }
  bool IsLucky() const { return m_bLucky; }
  void SetLucky(bool lucky) { m_bLucky = lucky; }

  // A revolt check with a bonus, as replacing an idea runs it (the revolt manager's rules).
  void DoRevoltCheck(int bonus);

  // ---- attributes a new game generates ----

  // Once per country at a new game's start, in index order, after the cores, capital and
  // modifiers stand: what the history does not say (inflation, stability, court, tolerance,
  // prestige, the memory of wars, treasury, research, open markets and opinions, ideas,
  // traditions, preferred unit types, envoys, manpower, the starting army and fleet, merchants),
  // from the date and the game state. Naming the fleet's ships draws from the synchronised
  // generator (code 11), so the set-up runs it where draws are allowed, in the same order on
  // every machine.
  void GenerateNonHistoricalAttributes();
  // The years a start date lies after 1453: whole years of its day number, plus (month - 1)/12
  // with the month counted from 0 (a January start gives -1/12).
  static CFixedPoint GetStartElapsedYears(CQRVDate const& today);
  // The starting fleet, in the area's best port: ships by the port provinces' tax and manpower,
  // within the naval force limit, of the preferred types; none without an area or a port there.
  void CreateStartingFleet(COwnerArea* home);

private:
  // The steps of GenerateNonHistoricalAttributes in their order.
  void GenerateCourt();
  void GenerateTolerance();
  void GeneratePrestige();
  void GenerateWarMemory(CQRVDate const& today);
  void GenerateResearch(CFixedPoint elapsed);
  void GenerateRelations();
  void GenerateIdeas();
  void GenerateTraditions(int year);
  void GeneratePreferredUnits();
  void PlaceStartingMerchants();
  // Reads one list of texts into owned strings appended to the array.
  void ReadNames(CReader& reader, CArray<CString*>& names);
  void ReadHistoricalIdeas(CReader& reader);
  void ReadHistoricalUnits(CReader& reader);
  // Reads an int that names a province: outside the map it becomes 0 with a log line.
  int ReadProvinceId(CReader& reader, char const* key);
  // A key that is none of the record's own: a policy, an idea, another country's diplomacy
  // block, or unknown (logged and skipped).
  void ReadOtherMember(CReader& reader, int token);
  bool ReadPolicyOrIdea(CReader& reader, int token);
  void ReadDiplomacyStatus(CReader& reader, CCountryTag const& tag);
  // A preferred unit type key (infantry .. transport); false for any other key.
  bool ReadPreferredUnitType(CReader& reader, int token);
  // Technology effects and the ruler's own leadership after a read.
  void ApplyTechnologiesAfterRead();
  // A province id of the map, or 0 (none).
  static bool IsProvinceId(int id);
  void ClearKnowledge();
  void DeleteLoans();
  // Deletes every unit, through the game state when asked and there is one.
  void DeleteUnits(bool throughGameState);
  void DeleteTemporaryModifiers();
  // Economy define 10: the lowest bank interest.
  static CFixedPoint GetMinimumBankInterest();
  bool IsGovernmentReligious() const;
  // The succession's steps: an heir abroad inherits the realm (false when none qualifies), two
  // claimants (true when the throne goes to a plain heir), a personal union (the same).
  bool RunInheritanceLottery();
  bool TestSuccessionWar();
  bool FormPersonalUnion();
  // Installs the ruler (a generated one when null); a union ruler is filed as such.
  void InstallMonarch(CMonarch* monarch, bool unionRuler);
  // The union over the lesser country ends at this ruler's death: it crowns its own.
  void EndUnionWith(CCountry& lesser);
  void AnnounceNewMonarch(bool leavingRegent, CString const& leavingName);
  // The country this one is the lesser partner of in a union, or null.
  CCountry* FindLesserUnionPartner() const;
  // The daily update's steps.
  void ExpireUnions();
  void SettleLoansFallingDue(CQRVDate const& today);
  void SettleComputerLoan(CLoan* loan);
  void BuryDeadLeaders(CQRVDate const& today);
  void TellLeaderDied(CLeader const* leader);
  bool UpdateRuler(CQRVDate const& today);
  bool IsInSuccessionWarForThrone() const;
  void ExpireIncomingRequests(CQRVDate const& today);
  // Rulers and leaders this country made in play; the history refers to them, the country
  // destroys them with the game (a saved game's history owns them once read back).
  void DeleteMadeRulersAndLeaders();
  // Controlled by a human (the game state's business).
  bool IsHumanControlled() const;
  // Parts of the save block that the records of other families write and read.
  void WriteRuleState(CWriter& writer);
  void WriteHistoryBlock(CWriter& writer);
  void WriteIdeasAndCourt(CWriter& writer);
  void WriteGovernment(CWriter& writer);
  void WriteForces(CWriter& writer);
  // "BASE", the base force limit and the global modifier's lines of the two kinds.
  CString ForceLimitDescription(ModifierType plain, ModifierType share);
  // "COUNTRY_MORALE_TECH", the technology's morale and the global modifier's lines of the kind.
  CString MoraleDescription(CFixedPoint technology, ModifierType type) const;
  void WriteDiplomacyBlocks(CWriter& writer);
  bool ReadRuleMember(CReader& reader, int token);
  // The save keys of the record's own members; false for any other key.
  bool ReadSaveMember(CReader& reader, int token);
  // A list of shares for the budget sliders or the tolerances: values beyond the entries are
  // dropped, entries beyond the values keep theirs.
  void ReadShares(CReader& reader, bool tolerance);
  CArray<CFixedPoint> GetDistributionShares() const;
  void SetDistributionShares(CArray<CFixedPoint> const& shares);
  void WritePolicies(CWriter& writer);
  void WriteTimedModifiers(CWriter& writer);
  bool SavedReferencesResolve() const;

  // The work copies of the modifier calculation, one per scaled source, kept as last applied
  // so that tooltips can show each part.
  enum EComponent : int
  {
    COMPONENT_POLICY_LIMIT,
    COMPONENT_CARDINALS,
    COMPONENT_TRADE_REFUSAL,
    COMPONENT_TRADE_AGREEMENT,
    COMPONENT_MONOPOLY,
    COMPONENT_LAND_MAINTENANCE,
    COMPONENT_NAVAL_MAINTENANCE,
    COMPONENT_WAR_EXHAUSTION,
    COMPONENT_BADBOY,
    COMPONENT_PRESTIGE,
    COMPONENT_STABILITY,
    COMPONENT_POSITIVE_STABILITY,
    COMPONENT_NEGATIVE_STABILITY,
    COMPONENT_INFLATION,
    COMPONENT_BANK_LOAN,
    COMPONENT_CANCELLED_LOAN,
    COMPONENT_TRADE_EFFICIENCY,
    COMPONENT_PRODUCTION_EFFICIENCY,
    COMPONENT_NEIGHBOR_BONUS,
    COMPONENT_MINIMUM_DIPLOMATS,
    COMPONENT_COUNT  // 20
  };
  // Adds the role's static modifier (nothing for a role the data does not define).
  void AddRole(EStaticModifierRole role);
  // Copies the role into the component, scales the copy by the factor and adds it; the copy
  // is kept while the role and the factor stay.
  void AddScaledRole(EComponent component, EStaticModifierRole role, CFixedPoint factor);
  // Clears a component that AddScaledRole fills.
  void ClearScaledComponent(EComponent component);
  void AddTimedModifiers();
  void AddTechnologySpread();
  void AddDifficulty();
  // Sources whose records come later; each adds nothing yet.
  void AddAdvisorModifiers();
  void AddPrincesModifier();
  bool IsCuriaController() const;
  // The provinces it controls and owns, in list order, each passed to `visit`: the monthly
  // sums walk them without building a list.
  template <class Visit>
  void ForEachOwnProvince(Visit visit) const
  {
    for (int id : m_ControlledProvinces)
      if (CProvince* province = FindOwnProvince(id))
        visit(province);
  }
  // The province of the id when this country owns it; null otherwise.
  CProvince* FindOwnProvince(int id) const;
  // The yearly manpower of its own provinces and its modifier: the maximum and the month's gain
  // are reckoned from it.
  CFixedPoint GetYearlyManpower() const;
  void CalcMaxManpower(CFixedPoint yearly);
  // Sends `own` to the local player when this is the player's country; otherwise `other`
  // (when given) when the player's country has discovered this country's capital.
  void TellPlayer(char const* own, char const* other, CList<CMessageValue> const& values);
  // The monthly steps in their order.
  void SettleMaxedSliders();
  void NormaliseShares();
  void AidComputerResearch();
  void BookSubsidies();
  void BookTaxes();
  void BookDutiesAndFees();
  void GatherManpower(CFixedPoint gain);
  void MoveReputation();
  void MoveInflation();
  void PayInterest();
  void PayAdvisors();
  // The army's and the navy's upkeep at their sliders.
  void PayMaintenance();
  void DistributeIncome();
  void BorrowOrGoBankrupt();
  void AccrueEnvoys();
  // Each land owner's relation drifts, its treaties expire, a market of one faith opens.
  void DriftRelations();
  // Every unit of the list in order; a computer country's empty armies go at once each day.
  void UpdateUnitsDaily();
  void UpdateUnitsMonthly();
  void UpdateUnitSprites();
  // Owner areas that border each other.
  static bool AreNeighbouringAreas(COwnerArea const* first, COwnerArea const* second);
  // The steps of a change of war or peace and of the knowledge refresh.
  void ReviewCombats();
  void UpdateControlledBlockades();
  void UpdateUnitsExile();
  void CountMercenaries();
  void CountTreaties();
  void CountCentresOfTrade();
  void CountProvinces();
  // The gain and the loss of cores, each with its message or verify line.
  void GainCores(bool verify);
  void LoseCores(bool verify);
  // Sends a core change of the province to the local player when this is the player's country.
  void TellCoreChange(char const* type, CProvince const* province);
  // Sends a culture change to the local player when this is the player's country.
  void TellCultureChange(char const* type, CCulture const* culture);
  // Steps of a bankruptcy: the court goes back to the pool; every unit not in a field battle
  // loses its hired regiments, and one left empty goes after the day's update.
  void ReturnCourtToPool();
  void DisbandMercenaries();
  void DoRevoltCheck();
  void UpdateRevolts();
  // The province is the location of its own centre of trade (it then earns harbour fees).
  bool IsOwnCentreOfTrade(CProvince const& province) const;
  // Sends a triggered modifier's gain or loss to the local player.
  void SendTriggeredModifierMessage(char const* type, CTriggeredModifier const* modifier);
  // Reads an object id for later resolution.
  static CID ReadID(CReader& reader);
  // What the neighbouring records give: the province's name, the game state's province of an id
  // (null outside the map), the current ruler's name and title, a war with the tag's country.
  static CString GetProvinceName(CProvince const* province);
  static CProvince* FindProvince(int id);
  CString GetRulerName() const;
  CString GetRulerTitle() const;
  bool HasWarWith(CCountryTag const& tag) const;

  // Members in the order the record builds them, but for the block the drift reads.
  CList<CColonyConstruction*> m_CurrentColonists;  // not owned: they live in their provinces
  CList<CMessageValue> m_StandardMessageValues;    // refilled by GetStandardMessageList
  bool m_bAutoSendMerchants;                        // kept by Clear
  CFlags m_Flags;                                   // script flags
  CQRVAI* m_pAI;                                    // not owned
  CLedger m_Ledger;
  CFixedPoint m_Treasury;
  CFixedPoint m_CurrentIncome;                      // gathered this month, spread by the sliders
  CArray<CDistributionSetting*> m_Distribution;    // budget sliders; owned
  int32_t m_nLoanSize;                              // 6 after Clear
  CList<CTimedModifier*> m_TemporaryModifiers;      // owned
  CList<CTriggeredModifier*> m_TriggeredModifiers;  // not owned; Clear leaves it alone
  bool m_bLucky;
  CStaticModifier m_Components[COMPONENT_COUNT];
  // What each scaled component was last made from, so that a month whose factor stayed scales
  // nothing: the set, its database's serial and the factor (no set: made from nothing).
  struct SScaledFrom
  {
    CStaticModifier const* source = nullptr;
    uint64_t serial = 0;
    CFixedPoint factor;
  };
  SScaledFrom m_ScaledFrom[COMPONENT_COUNT];
  CFixedPoint m_Inflation;
  CFixedPoint m_Stability;
  CFixedPoint m_StabilityInvestment;
  bool m_bForceConverted;
  CQRVDate m_WarTaxDate;                            // when war taxes were last enabled
  CFixedPoint m_WarExhaustion;                      // never below 0
  CUnitList m_Units;                                // armies and navies in order of addition
  uint32_t m_nUnitRemovals = 0;                     // units taken out of m_Units, ever
  // The same units in one block, so the daily walk's copy need not chase the list's nodes:
  // AddUnit and RemoveUnit keep it in step, except that a removal from the locked list (its
  // node stays until Unlock) leaves it stale until UnitsInOrder reads the list again.
  std::vector<CUnit*> m_UnitBlock;
  bool m_bUnitBlockStale = false;
  // The block read again from the list where stale (and compared with it in a debug build).
  std::vector<CUnit*> const& RenewUnitsInOrder();
  // HoldsWarWith for a tag outside the relation row.
  bool StatusHoldsWarWith(CCountryTag tag) const;
  SCountryForcesMemo m_ForcesMemo;                         // the last sum of m_Units by kind
  CArray<CSubUnitDefinition const*> m_PreferredUnitTypes;  // one per sub-unit kind
  CList<CSubUnitDefinition const*> m_HistoricalUnits;
  CFixedPoint m_Manpower;
  CFixedPoint m_MaxManpower;
  CFixedPoint m_BlockadedShare;
  int32_t m_nCancelledLoans;
  CList<CLoan*> m_Loans;                            // owned
  CQRVDate m_LastBankrupt;
  CFixedPoint m_LandMaintenance;                    // 1 after Clear
  CFixedPoint m_NavalMaintenance;                   // 1 after Clear
  CFixedPoint m_EstimatedMonthlyIncome;
  int32_t m_nManufactories;
  CFixedPoint m_ArmyTradition;
  CFixedPoint m_NavyTradition;
  CFixedPoint m_Badboy;
  CColor m_MapColor;
  bool m_bMapColorDefined;
  CColor m_UnitColors[UNIT_COLOR_COUNT];
  // What the monthly drift reads of every other country, in two cache lines instead of seven:
  // the tag, IsFriend's answers and the relation row in the first, the rest in the second.
  alignas(64) CCountryTag m_Tag;
  // IsFriend's answers by the tag's index: the friend serial they were found under, shifted up
  // one, and the answer in the low bit (0: none yet). All forgotten when the control serial
  // moves from the number kept with them (never reached at first). Next to the tag, which
  // IsFriend reads first.
  std::vector<std::uint64_t> m_FriendAnswers;
  std::uint64_t m_nFriendControl = ~std::uint64_t{0};
  // IsFriend once no kept answer stands: the answer found afresh and kept.
  bool FindFriendAnswer(CCountryTag tag);
  CRelationRow m_RelationRow;                       // their values and holding bits, bound in SetTableSizes
  CList<int> m_OwnedProvinces;                      // no duplicates
  CCountryTag m_Overlord;
  CCulture const* m_pPrimaryCulture;
  CReligion* m_pReligion;
  CFixedPoint m_Prestige;
  bool m_bAtWar;
  CArray<CString*> m_LeaderNames;                   // owned
  CArray<CString*> m_ShipNames;                     // owned
  CWeightedStringTable m_MonarchNames;
  CList<CCulture const*> m_AcceptedCultures;
  CQRVDate m_AccessionDate;                         // when the current ruler took the throne
  CMonarch* m_pCurrentMonarch;
  // Arrays, not lists: every ruler and leader of centuries stays in them.
  CArray<CMonarch*> m_PreviousMonarchs;
  CList<int> m_ControlledProvinces;                 // no duplicates
  CList<int> m_CoreProvinces;                       // no duplicates
  CList<CAlliedArea*> m_AlliedAreas;                // not owned
  CList<COwnerArea*> m_OwnerAreas;                  // not owned
  CModifier m_GlobalModifier;                       // the sum of all modifiers in force
  CMonarchModifier m_MonarchModifier;               // the ruler's part of it
  CModifier m_SavedModifier;                        // the global modifier's values of a save
  bool m_bModifierSaved = false;                    // m_SavedModifier waits for RestoreSavedModifier
  CArray<CPolicy*> m_Policies;                      // one per policy definition; owned
  CQRVDate m_LastPolicyChange;
  CTechnologyStatus* m_pTechnology;                 // owned
  CTechnologyGroup const* m_pTechnologyGroup;
  CGovernment const* m_pGovernment;
  CArray<CIdea const*> m_HistoricalIdeas;
  CArray<CIdea const*> m_Ideas;                     // adopted ideas fill the slots from the front
  CList<CLeader*> m_ActiveLeaders;
  CArray<CEnvoy*> m_Envoys;                         // one per kind; owned
  int32_t m_nCapital;                               // province id; 0 = none
  CList<CAdvisor*> m_Court;                         // at most 3
  CArray<CDiplomacyStatus*> m_Diplomacy;            // one per country index; owned
  CCountryTag m_PreferredEmperor;
  CQRVIdler* m_pGraphicsOwner;                      // not owned
  CGraphicalCultureType* m_pGraphicalCulture;       // from the definition; "latingfx" when none
  CArray<CFixedPoint> m_Tolerance;                  // one per religion
  CList<CDiplomaticAction*> m_IncomingActions;      // awaiting an answer
  bool m_bVassal;
  bool m_bSubject;
  bool m_bLesserInUnion;
  int32_t m_nRevolts;                               // owned provinces the rebels control
  int32_t m_nControlledCities;                      // owned cities it controls itself
  std::vector<uint8_t> m_NeighbourFlags;            // one per country index
  CCountryList m_VassalList;
  CCountryList m_Allies;
  CCountryList m_Guarantees;
  CCountryList m_Neighbours;
  std::vector<int32_t> m_NeighbourIndices;          // m_Neighbours' indexes, same order
  CCountryList m_AtWarWith;
  int32_t m_nPorts;                                 // in the owner area of the capital
  int32_t m_nTotalPorts;
  int32_t m_nMonopolies;
  int32_t m_nPlacedMerchants;
  int32_t m_nMercenaries;                           // mercenary sub-units in its units
  int32_t m_nCots;
  int32_t m_nLeaders[LEADER_TYPE_COUNT];
  int32_t m_nCities;
  int32_t m_nTradeAgreements;
  int32_t m_nTradeEmbargoes;
  int32_t m_nAllies;
  int32_t m_nRoyalMarriages;
  int32_t m_nVassals;
  int32_t m_nUnions;
  int32_t m_nCardinals;
  int32_t m_nColonies;
  int32_t m_nOverseas;
  CFixedPoint m_InlandSeaRatio;
  CArray<int> m_BuildingCounts;                     // per building
  CArray<int> m_BuildingsUnderConstruction;         // per building
  CArray<int> m_TradeGoodsProvinces;                // per trade good
  CArray<int> m_ReligionProvinces;                  // per religion
  int32_t m_nTotalWarWorth;

  // Ids read from a save block and not yet resolved: the ruler, previous rulers, leaders.
  CID m_SavedMonarch;
  CList<CID> m_SavedPreviousMonarchs;
  CList<CID> m_SavedLeaders;
  bool m_bSavedReferences = false;
  CList<CID> m_SavedCourt;

  CCountryHistory* m_pHistory = nullptr;  // owned; made on first use
  CArray<CMonarch*> m_MadeRulers;          // owned: generated rulers and regents
  CArray<CLeader*> m_MadeLeaders;          // owned: recruited leaders
  // Destroys the history (the destructor) or empties it of what the country owns (Clear).
  void DeleteHistory();
  void ReleaseHistory();
};
