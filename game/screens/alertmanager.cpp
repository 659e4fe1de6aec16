/*
 * Turns the player country's state into a row of alert icons. Update throttles the work and runs
 * Evaluate, whose helpers each test one condition, prepare the tooltip text and then switch the
 * icon through Show, or directly through AddAlert and RemoveAlert. An icon that appears takes the
 * free place at m_nNextX, and one that goes pulls the later icons back by a step. Several tooltips
 * are only filled when AddAlert runs, from the lists and texts the evaluation has just stored in
 * members, so those must be ready before the icon is created.
 */
#include "game/screens/alertmanager.h"

#include <algorithm>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "engine/foundation/text.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/icon.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/leadertype.h"
#include "game/country/loan.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/subjectactions.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/advisor.h"
#include "game/rules/advisorpool.h"
#include "game/rules/building.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
// Years and months are taken off today's date together: a truce is reported once the last war lies
// more than four years and nine months back.
constexpr int TRUCE_YEARS = 4;
constexpr int TRUCE_MONTHS = 9;
constexpr int LOAN_HORIZON_MONTHS = 24;
constexpr int ANNEX_ACCEPTANCE = 50;
constexpr int MOST_REVOLT_LINES = 21;
constexpr float DEFICIT_THRESHOLD = -0.05f;
// Raw thousandths of the fixed-point traditions: 0.900.
constexpr int32_t TRADITION_THRESHOLD = 900;

// The order must follow the ALERT enum, because the constructor pairs the names with the alerts by
// index. Each name is also the stem of the "_instant" and "_delayed" text keys and the action
// passed to the idler on a click, so renaming one affects all three uses.
char const* const kNames[CAlertManager::ALERT_COUNT] = {
  "alert_deficits",
  "alert_low_maintenance",
  "alert_can_change_slider",
  "alert_idea_slot",
  "alert_advisor_slot",
  "alert_loan_due",
  "alert_country_at_war",
  "alert_casus_belli_will_expire",
  "alert_truce_will_expire",
  "alert_army_tradition_high_no_general",
  "alert_navy_tradition_high_no_admiral",
  "alert_diplo_annexing",
  "alert_build_province_improvement",
  "alert_troops_in_foreign_territory",
  "alert_revoltrisk_in_provinces",
};

CText TextOf(CString const& key)
{
  return CCreateText(__FILE__, __LINE__)(key);
}

// A position type missing from the interface files yields the origin instead of a failure.
CPoint<int> PositionOf(CGui& gui, char const* name)
{
  if (auto* position = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name))))
    return position->GetPosition();
  return CPoint<int>(0, 0);
}

// Draws stay forbidden for the scope and the flag comes back as it was.
class CNoDrawsHere
{
public:
  // The old flag is read in the initialiser, before the body overwrites it; this is what lets the
  // scope nest inside another one that already forbids draws.
  CNoDrawsHere() : m_bWas(CRandom::IsForbidden()) { CRandom::SetForBidden(true); }
  ~CNoDrawsHere() { CRandom::SetForBidden(m_bWas); }
  CNoDrawsHere(CNoDrawsHere const&) = delete;
  CNoDrawsHere& operator=(CNoDrawsHere const&) = delete;

private:
  bool m_bWas;
};

// Owns at least one province.
bool ExistsOnMap(CCountryTag const& tag)
{
  CCountry* country = tag.GetCountry();
  return country != nullptr && !country->GetOwnedProvinces().IsEmpty();
}

// Compares element by element, so the same provinces in another order count as different. Equal
// sizes are checked first, which lets the loop run both iterators to the end together.
bool SameProvinces(CList<CProvince*> const& a, CList<CProvince*> const& b)
{
  if (a.GetSize() != b.GetSize())
    return false;
  for (auto i = a.GetHead(), j = b.GetHead(); i.IsValid() && j.IsValid(); ++i, ++j)
    if (*i != *j)
      return false;
  return true;
}

CString RevoltColour(float risk)
{
  if (risk < 1.0f)
    return "\xA7" "g";
  return risk < 4.0f ? "\xA7" "Y" : "\xA7" "R";
}
}  // namespace

// Reads the row's start and step from the interface layout, then fills every slot's name and
// texts. No icon is created here; that waits for the first evaluation.
CAlertManager::CAlertManager(CQRVIdler* idler, CGui& gui, CQRVGraphics& graphics)
  : m_Gui(gui), m_Graphics(graphics), m_pIdler(idler),
    m_ClickGlue(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CAlertManager::Click, nullptr, nullptr)
{
  CPoint<int> const start = PositionOf(gui, "alerticon_startposition");
  m_nNextX = start.x;
  m_nRowY = start.y;
  m_nStep = PositionOf(gui, "alerticon_offset").x;
  // No built loan text has three characters, so the first evaluation sets the loan tooltip.
  m_LoanText = "xds";
  for (int i = 0; i < ALERT_COUNT; ++i)
    InitAlert(static_cast<ALERT>(i), CString(kNames[i]));
}

// Closes the windows directly instead of through RemoveAlert, since a row that is going away need
// not close its gaps. The click glue is a member, so icons still alive have to be detached from it
// here.
CAlertManager::~CAlertManager()
{
  for (SAlert& alert : m_Alerts)
    CloseIcon(alert);
}

// The slot's pointer is cleared first, so the alert counts as not shown whichever way the method
// leaves. The old pointer is then only compared with the interface's live objects; it is
// dereferenced, even for IsKilled, only after it was found among them. The slot keeps its x, which
// RemoveAlert still needs afterwards.
void CAlertManager::CloseIcon(SAlert& alert)
{
  CFixedWindow* window = alert.window;
  alert.window = nullptr;
  // After the interface was cleared the window may be gone already.
  std::vector<CGuiObject*> const live = m_Gui.GetObjects();
  if (window == nullptr || std::find(live.begin(), live.end(), window) == live.end() || window->IsKilled())
    return;
  if (CQRIcon* icon = window->GetIcon(CString("alerticon")))
    icon->Detach(&m_ClickGlue);
  window->Hide();
  window->KillWindow();
}

// Sets the texts as they stand without values. Evaluations later replace the delayed text of
// alerts that list something, while the instant text stays as set here.
void CAlertManager::InitAlert(ALERT alert, CString const& name)
{
  SAlert& slot = m_Alerts[alert];
  slot.name = name;
  slot.tooltip.m_Instant = FinishText(TextOf(name + "_instant"));
  slot.tooltip.m_Delayed = FinishText(TextOf(name + "_delayed"));
}

// Creates the icon at the end of the row. If the window cannot be created, the slot stays unshown
// and m_nNextX does not move, so the next evaluation in which the condition holds tries again.
void CAlertManager::AddAlert(ALERT alert)
{
  SAlert& slot = m_Alerts[alert];
  auto* windowIdler = dynamic_cast<CQRVWindowIdler*>(m_pIdler);
  CFixedWindow* window = windowIdler != nullptr ? m_Gui.CreateFixedWindow(CString("alerticon_window"), windowIdler->GetSet())
                                                : m_Gui.CreateFixedWindow(CString("alerticon_window"));
  if (window == nullptr)
    return;
  window->Show();
  window->MoveToBack();
  window->SetScope(CString("alert_scope"));
  if (CQRIcon* icon = window->GetIcon(CString("alerticon")))
  {
    // The frame doubles as the icon's identity: AlertOf maps frame alert + 1 back to the alert.
    // The banner gets frame 0, which belongs to no alert, and is recognised by its pointer
    // instead.
    icon->SetFrame(alert + 1);
    icon->Attach(&m_ClickGlue);
  }
  if (CQRIcon* banner = window->GetIcon(CString("alerticon_banner")))
    banner->SetFrame(0);
  window->MoveTo(CVector2<short>(static_cast<short>(m_nNextX), static_cast<short>(m_nRowY)));
  slot.window = window;
  slot.x = m_nNextX;
  slot.y = m_nRowY;
  m_nNextX += m_nStep;

  // These alerts get their list when the icon appears. The war and improvement evaluations skip
  // their own update when the previous list was empty, and the two province alerts call AddAlert
  // without updating the tooltip themselves. Alerts in the default case have had their text set
  // before this point or need no list.
  switch (alert)
  {
  case ALERT_COUNTRY_AT_WAR:
  case ALERT_TRUCE_WILL_EXPIRE:
    UpdateTooltipCountryList(alert);
    break;
  case ALERT_BUILD_PROVINCE_IMPROVEMENT:
    UpdateTooltipList(alert, m_ImprovementText);
    break;
  case ALERT_TROOPS_IN_FOREIGN_TERRITORY:
  case ALERT_REVOLTRISK_IN_PROVINCES:
    UpdateTooltipList(alert, m_ProvinceText);
    break;
  default:
    break;
  }
}

// Closes the gap by moving every shown icon to the right of the removed one back by a step. With
// icons at 0, 40 and 80 and a step of 40, removing the one at 40 moves the last to 40 and m_nNextX
// from 120 to 80. The comparison by x relies on a positive step.
void CAlertManager::RemoveAlert(ALERT alert)
{
  SAlert& slot = m_Alerts[alert];
  if (slot.window == nullptr)
    return;
  CloseIcon(slot);
  for (SAlert& other : m_Alerts)
    if (other.window != nullptr && other.x > slot.x)
    {
      other.x -= m_nStep;
      other.window->MoveTo(CVector2<short>(static_cast<short>(other.x), static_cast<short>(other.y)));
    }
  m_nNextX -= m_nStep;
}

// Acts only when the condition and the icon disagree, so an alert that keeps holding keeps its
// window and its place in the row.
void CAlertManager::Show(ALERT alert, bool holds)
{
  if (IsShown(alert) && !holds)
    RemoveAlert(alert);
  else if (!IsShown(alert) && holds)
    AddAlert(alert);
}

// Starts again from the localised template each time, because the finished text in the tooltip no
// longer has a LIST placeholder to fill.
void CAlertManager::UpdateTooltipList(ALERT alert, CString const& list)
{
  CText text = TextOf(m_Alerts[alert].name + "_delayed");
  text.Set(CString("LIST"), list);
  m_Alerts[alert].tooltip.m_Delayed = FinishText(text);
}

void CAlertManager::UpdateTooltipCountryList(ALERT alert)
{
  UpdateTooltipList(alert, CCountry::GetCountryList(m_Countries[alert], CList<CCountryTag>()));
}

// An icon is recognised by its frame, a banner by being the very object inside a shown alert's
// window. Returns -1 for null or for an object that fits neither, which callers must test before
// indexing m_Alerts.
int CAlertManager::AlertOf(CGuiObject* object) const
{
  if (object == nullptr)
    return -1;
  for (int i = 0; i < ALERT_COUNT; ++i)
  {
    if (object->GetFrame() == i + 1)
      return i;
    CFixedWindow* window = m_Alerts[i].window;
    if (window != nullptr && window->GetIcon(CString("alerticon_banner")) == object)
      return i;
  }
  return -1;
}

void CAlertManager::Click(CGuiObject* object)
{
  int const alert = AlertOf(object);
  if (alert >= 0 && m_pIdler != nullptr)
    m_pIdler->OnAlertAction(m_Alerts[alert].name);
}

CToolTip CAlertManager::GetToolTip(CGuiObject* object) const
{
  int const alert = AlertOf(object);
  return alert >= 0 ? m_Alerts[alert].tooltip : CToolTip();
}

// The next evaluation is set from the current time, not from the missed deadline, so a long gap
// between calls leads to one evaluation and not a series of them.
void CAlertManager::Update()
{
  double const now = CSystem::AccessInstance()->GetTime();
  if (now < m_NextEvaluation)
    return;
  m_NextEvaluation = now + EVALUATION_PERIOD;
  // A named object, so that draws stay forbidden until Evaluate has returned.
  CNoDrawsHere const noDraws;
  Evaluate();
}

// Without a game state or a player country it returns early and leaves the row as it is. The order
// of the calls decides the order of icons that appear in the same pass: the policy slider is
// tested before low maintenance, although its enum value is higher.
void CAlertManager::Evaluate()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  CCountry* player = state->GetPlayer().GetCountry();
  if (player == nullptr || !state->GetPlayer().IsCountry())
    return;
  CCountry& country = *player;
  EvaluateDeficits(country);
  Show(ALERT_CAN_CHANGE_SLIDER, country.CanChangePolicy());
  EvaluateLowMaintenance(country);
  Show(ALERT_IDEA_SLOT, country.GetFreeIdeasSlots() != 0);
  EvaluateAdvisorSlot(country);
  EvaluateLoanDue(country);
  EvaluateAtWar(country);
  EvaluateCasusBelli(country);
  EvaluateTruce(country);
  // Both tradition tests are strict: a raw value of 900 does not raise the alert, 901 does.
  Show(ALERT_ARMY_TRADITION_HIGH_NO_GENERAL,
       country.GetNumOfLeaders(LEADER_GENERAL) == 0 && country.GetArmyTradition().GetRaw() > TRADITION_THRESHOLD);
  Show(ALERT_NAVY_TRADITION_HIGH_NO_ADMIRAL,
       country.GetNumOfLeaders(LEADER_ADMIRAL) == 0 && country.GetNavyTradition().GetRaw() > TRADITION_THRESHOLD);
  EvaluateAnnexing(country);
  EvaluateImprovements(country);
  EvaluateForeignTroops(country);
  EvaluateRevoltRisk(country);
}

// Warns when the treasury, shrinking by the estimated monthly loss, runs out before the current
// year ends. With 20 in the treasury and a balance of -4 that is 5 months: from March it falls in
// August and the alert shows, from September it falls in the next year and it does not.
void CAlertManager::EvaluateDeficits(CCountry& country)
{
  float const balance = country.CalcEstimatedMonthlyBalance();
  // Written as a negation so that a balance that is not a number also ends here. Past this point
  // the balance is below -0.05, so the division further down never meets zero.
  if (!(balance < DEFICIT_THRESHOLD))
  {
    Show(ALERT_DEFICITS, false);
    return;
  }
  CText delayed = TextOf(m_Alerts[ALERT_DEFICITS].name + "_delayed");
  delayed.Set(CString("BALANCE"), CString(-balance, 1));
  CString tooltip = FinishText(delayed);
  int const months = static_cast<int>(country.GetTreasury().Get() / -balance);
  CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
  CQRVDate runOut = today;
  runOut.AddMonths(months);
  // Compares whole years, not a span of twelve months.
  bool const thisYear = runOut.GetJulianDay() / CQRVDate::nDaysInYear == today.GetJulianDay() / CQRVDate::nDaysInYear;
  if (thisYear)
  {
    CText when = TextOf("DEFICIT_WHEN");
    when.Set(CString("WHEN"), runOut.GetLongQRVString());
    tooltip = tooltip + " " + FinishText(when);
  }
  // AddAlert does not fill this tooltip, so it is set before the icon can appear; it is kept up to
  // date even while the alert is hidden.
  m_Alerts[ALERT_DEFICITS].tooltip.m_Delayed = tooltip;
  Show(ALERT_DEFICITS, thisYear);
}

void CAlertManager::EvaluateLowMaintenance(CCountry& country)
{
  CString lines;
  if (country.IsAtWar())
  {
    CFixedPoint const land = country.GetLandMaintenanceSlider();
    CFixedPoint const naval = country.GetNavalMaintenanceSlider();
    if (land < CFixedPoint(1))
      lines = lines + GetLocalisedText("MVIEW_LAND") + ": \xA7" "Y" + CString(land.Get() * 100.0f, 0) + "\xA7" "W%\n";
    if (naval < CFixedPoint(1))
      lines = lines + GetLocalisedText("MVIEW_NAVAL") + ": \xA7" "Y" + CString(naval.Get() * 100.0f, 0) + "\xA7" "W%";
  }
  m_Alerts[ALERT_LOW_MAINTENANCE].tooltip.m_Delayed = lines;
  Show(ALERT_LOW_MAINTENANCE, !lines.IsEmpty());
}

// Needs both a free seat and a candidate the country may take; the search stops at the first one.
// A country without a pool gets no alert.
void CAlertManager::EvaluateAdvisorSlot(CCountry& country)
{
  bool holds = false;
  if (country.CanAddAdvisor())
    if (CAdvisorPool* pool = CCurrentGameState::AccessInstance().GetAdvisorManagement().GetAvailable(country.GetTag()))
      for (auto it = pool->GetHead(); it.IsValid() && !holds; ++it)
        holds = *it != nullptr && (*it)->Availiable(country.GetTag());
  Show(ALERT_ADVISOR_SLOT, holds);
}

// Lists the loans that expire within 24 months, including one that expires exactly on the horizon.
void CAlertManager::EvaluateLoanDue(CCountry& country)
{
  CQRVDate horizon = CCurrentGameState::AccessInstance().GetDate();
  horizon.AddMonths(LOAN_HORIZON_MONTHS);
  // Taken before the text is emptied, as the check after the loop compares the new text with the
  // previous one.
  int const before = m_LoanText.GetSize();
  m_LoanText = CString();
  bool listed = false;
  for (auto it = country.GetLoans().GetHead(); it.IsValid(); ++it)
  {
    CLoan const* loan = *it;
    if (loan == nullptr || loan->GetExpiryDate() > horizon)
      continue;
    // A bank loan is labelled with the general bank text and its lender is not asked for.
    CString const lender = loan->IsBankLoan() ? GetLocalisedText("BANK") : loan->GetLender().GetName();
    m_LoanText = m_LoanText + "- " + loan->GetExpiryDate().GetLongQRVString() + "\xA7" "Y" + lender + "\xA7" "W " +
                 CString(loan->GetAmount()) + "$\n";
    listed = true;
  }
  if (m_LoanText.GetSize() != before)
    UpdateTooltipList(ALERT_LOAN_DUE, m_LoanText);
  Show(ALERT_LOAN_DUE, listed);
}

// The icon follows IsAtWar itself; the list of opponents only feeds the tooltip. When the previous
// list was empty the update is left to AddAlert, which builds the text as it creates the icon.
void CAlertManager::EvaluateAtWar(CCountry& country)
{
  CList<CCountryTag>& list = m_Countries[ALERT_COUNTRY_AT_WAR];
  int const before = list.GetSize();
  list.RemoveAll();
  if (country.IsAtWar())
  {
    for (CDiplomacyStatus* status : country.GetDiplomacy())
      if (status != nullptr && status->GetTarget().IsCountry() && status->GetWar() != nullptr)
        list.Append(status->GetTarget());
    if (before != 0 && before != list.GetSize())
      UpdateTooltipCountryList(ALERT_COUNTRY_AT_WAR);
  }
  Show(ALERT_COUNTRY_AT_WAR, country.IsAtWar());
}

// A country is listed once at most, if it still owns a province and its status holds a casus
// belli. The tooltip must be set here, before Show, since AddAlert has no case for this alert.
// After a pass with an empty list the size check is bound to see a change.
void CAlertManager::EvaluateCasusBelli(CCountry& country)
{
  CList<CCountryTag>& list = m_Countries[ALERT_CASUS_BELLI_WILL_EXPIRE];
  int const before = list.GetSize();
  list.RemoveAll();
  for (CDiplomacyStatus* status : country.GetDiplomacy())
    if (status != nullptr && ExistsOnMap(status->GetTarget()) && !status->GetCasusBellis().IsEmpty() &&
        !list.Contains(status->GetTarget()))
      list.Append(status->GetTarget());
  if (!list.IsEmpty() && list.GetSize() != before)
    UpdateTooltipCountryList(ALERT_CASUS_BELLI_WILL_EXPIRE);
  Show(ALERT_CASUS_BELLI_WILL_EXPIRE, !list.IsEmpty());
}

// Lists countries with a running truce whose last war is older than the limit. On 1 December 1450
// the limit is about 1 March 1446: four years back, then nine months.
void CAlertManager::EvaluateTruce(CCountry& country)
{
  CQRVDate limit = CCurrentGameState::AccessInstance().GetDate();
  // The cast widens the first factor, so the whole product is computed as long long and not as
  // int.
  limit -= static_cast<long long>(TRUCE_YEARS) * CQRVDate::nDaysInYear * CQRVDate::nMySecondsInDay;
  limit.AddMonths(-TRUCE_MONTHS);
  CList<CCountryTag>& list = m_Countries[ALERT_TRUCE_WILL_EXPIRE];
  int const before = list.GetSize();
  list.RemoveAll();
  for (CDiplomacyStatus* status : country.GetDiplomacy())
    if (status != nullptr && status->GetTarget().IsCountry() && status->HasTruce() && ExistsOnMap(status->GetTarget()) &&
        status->GetLastWar() < limit)
      list.Append(status->GetTarget());
  if (!list.IsEmpty() && list.GetSize() != before)
    UpdateTooltipCountryList(ALERT_TRUCE_WILL_EXPIRE);
  Show(ALERT_TRUCE_WILL_EXPIRE, !list.IsEmpty());
}

// Without positive stability the list stays empty and the alert goes away. Otherwise each vassal
// that still owns land is tested.
void CAlertManager::EvaluateAnnexing(CCountry& country)
{
  CList<CCountryTag>& list = m_Countries[ALERT_DIPLO_ANNEXING];
  int const before = list.GetSize();
  list.RemoveAll();
  if (country.GetStability() > CFixedPoint(0))
  {
    CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
    for (CDiplomacyStatus* status : country.GetDiplomacy())
    {
      if (status == nullptr || !ExistsOnMap(status->GetTarget()))
        continue;
      CDependency const* dependency = status->GetDependency();
      if (dependency == nullptr || dependency->GetToken() != KW_vassal)
        continue;
      // The action is built only to ask for its acceptance value and is never posted. The
      // comparison is strict, so 50 is not enough and 51 is.
      CDemandAnnexationAction demand(country.GetTag(), status->GetTarget(), today);
      if (demand.GetAIAcceptance() > ANNEX_ACCEPTANCE)
        list.Append(status->GetTarget());
    }
  }
  if (!list.IsEmpty() && list.GetSize() != before)
    UpdateTooltipCountryList(ALERT_DIPLO_ANNEXING);
  Show(ALERT_DIPLO_ANNEXING, !list.IsEmpty());
}

// Writes one line for each building that costs less than the treasury holds and that at least one
// owned province lacks and may get. A cost equal to the treasury does not count.
void CAlertManager::EvaluateImprovements(CCountry& country)
{
  int const before = m_ImprovementText.GetSize();
  m_ImprovementText = CString();
  CString const in = GetLocalisedText("IN");
  CString const andText = GetLocalisedText("AND");
  CString const many = GetLocalisedText("MORE_THAN_THREE_PROV");
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CBuildingDataBase* buildings = CBuildingDataBase::AccessInstance();
  bool any = false;
  for (int b = 0; buildings != nullptr && b < buildings->GetSize(); ++b)
  {
    CBuilding* building = buildings->GetBuilding(b);
    // The cost does not depend on the province: a building the player cannot afford has none.
    if (building == nullptr || !(country.GetBuildCost(building) < country.GetTreasury()))
      continue;
    CList<CString> names;
    for (auto it = country.GetOwnedProvinces().GetHead(); it.IsValid(); ++it)
    {
      CProvince* province = state.GetProvince(*it);
      if (province != nullptr && !province->HasBuilding(building) && country.IsBuildingAllowed(building, province))
        names.Append(province->GetName());
    }
    if (names.IsEmpty())
      continue;
    any = true;
    if (!m_ImprovementText.IsEmpty())
      m_ImprovementText = m_ImprovementText + "\n";
    m_ImprovementText = m_ImprovementText + "\xA7" "Y" + building->GetName() + "\xA7" "W " + in + " ";
    // More than three provinces are summed up by one general phrase, and continue skips the
    // listing of names.
    if (names.GetSize() > 3)
    {
      m_ImprovementText = m_ImprovementText + many;
      continue;
    }
    int left = names.GetSize();
    for (auto it = names.GetHead(); it.IsValid(); ++it)
    {
      // Once lowered, left is the number of names still to come and picks the separator: for three
      // names it runs 2, 1, 0 and gives "A, B and C."; a single name gives "A.".
      --left;
      m_ImprovementText = m_ImprovementText + *it;
      if (left >= 2)
        m_ImprovementText = m_ImprovementText + ", ";
      else if (left == 1)
        m_ImprovementText = m_ImprovementText + " " + andText;  // the text ends in its own space
      else
        m_ImprovementText = m_ImprovementText + ".";
    }
  }
  if (before != 0 && before != m_ImprovementText.GetSize())
    UpdateTooltipList(ALERT_BUILD_PROVINCE_IMPROVEMENT, m_ImprovementText);
  Show(ALERT_BUILD_PROVINCE_IMPROVEMENT, any);
}

// Looks for land units standing in another country's province without a tie that allows it.
// Provinces without an owner and those of enemies are passed over; an owner with whom there is no
// relation record counts as foreign.
void CAlertManager::EvaluateForeignTroops(CCountry& country)
{
  // The old list is copied before it is cleared, for the change check after the loop.
  CList<CProvince*> const previous = m_ForeignTroopProvinces;
  m_ForeignTroopProvinces.RemoveAll();
  for (auto it = country.GetUnits()->GetHead(); it.IsValid(); ++it)
  {
    CUnit* unit = *it;
    if (unit == nullptr || unit->IsNavy() || unit->GetLocation() == nullptr)
      continue;
    CProvince* province = unit->GetLocation();
    CCountryTag const owner = province->GetOwner();
    if (!owner.IsCountry() || owner == country.GetTag() || country.IsEnemy(owner))
      continue;
    if (CDiplomacyStatus const* status = country.GetRelation(owner))
      if (status->HasAlliance() || status->HasMilitaryAccess() || status->IsLeadingUnion() || status->IsLesserInUnion() ||
          status->IsLeadingVassal() || status->IsLesserInVassal())
        continue;
    if (!m_ForeignTroopProvinces.Contains(province))
      m_ForeignTroopProvinces.Append(province);
  }
  bool const changed = !SameProvinces(previous, m_ForeignTroopProvinces);
  // Must be filled before AddAlert runs, which reads the list for the tooltip from this member.
  m_ProvinceText = CCountry::GetProvinceList(m_ForeignTroopProvinces);
  if (IsShown(ALERT_TROOPS_IN_FOREIGN_TERRITORY))
  {
    if (m_ForeignTroopProvinces.IsEmpty())
      RemoveAlert(ALERT_TROOPS_IN_FOREIGN_TERRITORY);
    else if (changed)
      UpdateTooltipList(ALERT_TROOPS_IN_FOREIGN_TERRITORY, m_ProvinceText);
  }
  else if (!m_ForeignTroopProvinces.IsEmpty())
    AddAlert(ALERT_TROOPS_IN_FOREIGN_TERRITORY);
  // EvaluateRevoltRisk shares this member and appends to it without clearing it first, so it has
  // to be left empty.
  m_ProvinceText = CString();
}

// Goes through the controlled provinces, not the owned ones, and keeps those with a risk above
// zero. The tooltip is rewritten on each pass while the icon is shown, with no change check.
void CAlertManager::EvaluateRevoltRisk(CCountry& country)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CList<CProvince*> risks;
  // True when the listed province has the lower risk; equal risks give false.
  auto lower = [](CProvince* listed, CProvince* added) {
    return added->GetRevoltRisk().Get() > listed->GetRevoltRisk().Get();
  };
  for (auto it = country.GetControlledProvinces().GetHead(); it.IsValid(); ++it)
  {
    CProvince* province = state.GetProvince(*it);
    if (province != nullptr && province->GetRevoltRisk() > CFixedPoint(0))
      risks.InsertSorted(province, lower);
  }
  // Counts the lines written, at most 21, and also tells afterwards whether there was any risk at
  // all. A province at 2.5 gives its name followed by "+2.5%" in the middle colour.
  int lines = 0;
  for (auto it = risks.GetHead(); it.IsValid() && lines < MOST_REVOLT_LINES; ++it, ++lines)
  {
    float const risk = (*it)->GetRevoltRisk().Get();
    m_ProvinceText = m_ProvinceText + (*it)->GetName() + ": +" + RevoltColour(risk) + CString(risk, 1) + "%\xA7" "W\n";
  }
  if (IsShown(ALERT_REVOLTRISK_IN_PROVINCES))
  {
    if (lines == 0)
      RemoveAlert(ALERT_REVOLTRISK_IN_PROVINCES);
    else
      UpdateTooltipList(ALERT_REVOLTRISK_IN_PROVINCES, m_ProvinceText);
  }
  else if (lines > 0)
    AddAlert(ALERT_REVOLTRISK_IN_PROVINCES);
  m_ProvinceText = CString();
}
