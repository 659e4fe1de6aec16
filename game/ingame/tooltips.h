#pragma once
// The tooltip texts of the running game's widgets, one function per kind of widget, grouped in
// files by the screen that shows them. The chain (tooltipchain.cpp) picks the function; each
// reads the player's country afresh and changes nothing (the manpower forecast puts back what
// it moves before it returns).

#include <cstdint>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"
#include "engine/foundation/text.h"
#include "game/state/tooltip.h"

#include <initializer_list>
#include <optional>

class CCountry;
class CGuiObject;
class CEconomyView;
class CEventScope;
class CProvince;
class CSiegeCombat;
class CSubUnit;
class CUnit;

namespace tooltips
{
// ---- texts
// The key's text, for named values.
CText Text(char const* key);
// The text finished in the user's language.
CString Finish(CText const& text);
// The key's finished text.
CString Say(char const* key);
// A named value that is a text of its own: a string that is no key stands for itself.
void SetText(CText& text, char const* name, CString const& value);
// One float in a C format ("%.2f", "%+d" takes the integer part).
CString Format(char const* format, float value);
// A tooltip of two keys (either may be null).
CToolTip Keys(char const* instant, char const* delayed = nullptr);
// The colour code of a letter.
CString Colour(char letter);

// ---- top bar and menu bar
CToolTip Stability(CCountry* player);
CToolTip Manpower(CCountry* player);
// The base of the maximum manpower before the manpower modifier, in men; empty when the
// modifier is -100 % or less (there is no base to divide back to).
CString ManpowerBase(CFixedPoint maximum, CFixedPoint modifier);
// The next month's reinforcement as it would draw on the pool: the pool grows by the month's
// manpower while the armies are asked, and is put back exactly.
struct SManpowerForecast
{
  float need = 0.0f;   // every unit's non-mercenary need
  float usage = 0.0f;  // what the armies not on a fleet would draw
  float used = 0.0f;   // the usage, at most the pool after the month
};
SManpowerForecast ForecastManpower(CCountry& player);
CToolTip Treasury(CCountry* player);
// Envoy type 0 colonists .. 4 diplomats.
CToolTip Envoys(CCountry* player, int envoyType);
// The speed buttons speak only on a machine that joined another's game.
CToolTip Speed(bool joined);

// ---- country screen
CToolTip LeaderKind(int frame);
CToolTip StateReligion(CCountry* player);
CToolTip Morale(CCountry* player, bool naval);
// The scope names the slider: "treasury", "stability" or a technology table.
// The share of the month's income a slider position stands for; nothing without income.
CFixedPoint SliderShare(float position, float income);
CToolTip BudgetSlider(CCountry* player, CEconomyView* economy, CString const& scope);
CToolTip Discipline(CCountry* player);
CToolTip MoveCapital();
CToolTip TaxBreakdown(CCountry* player);

// ---- colony dialog, ledger buildings and war rows
// name is one of "Days_Text_Value", "Chance_Text_Value", "Cost_Text_Value", "NewColSendButton";
// the scope holds the province id.
CToolTip Colony(CCountry* player, CString const& name, CString const& scope);
CToolTip LedgerBuilding(CString const& cell, CString const& scope);
// The scope is "waroverview_" and the other country's index.
CToolTip WarRow(CCountry* player, CString const& scope);
// " - ", the score in green (0 or more) or red, and "%".
CString WarScoreText(int score);
// The war score of a war overview row against the country whose tag is the scope.
CToolTip WarScore(CCountry* player, CString const& scope);

// ---- unit panels
CToolTip UnitStrength(CUnit* unit);
CToolTip UnitAttrition(CUnit* unit);
CToolTip UnitLeader(CUnit* unit);
CToolTip UnitMorale(CUnit* unit);
CToolTip Reorganise(int selected);

// ---- leaders page
CToolTip MakeRulerGeneral(CCountry* player);
// Leader type 0 general .. 3 explorer.
CToolTip RecruitLeader(CCountry* player, int leaderType);
CToolTip Tradition(CCountry* player, bool naval);

// ---- battle and siege windows
// A widget of a fixed text: the text of the key listed with its name; empty for a name not listed.
struct SNamedKey
{
  char const* name;
  char const* key;
};
CToolTip KeyOfName(CString const& name, std::initializer_list<SNamedKey> table);
// The sub-unit registered under the id of two decimal pieces; null for a missing object and for
// an object of another kind.
CSubUnit* FindSubUnit(CString const& type, CString const& number);
// A battle marker's scope is "regiment.", the id type, "." and the id number: the sub-unit's
// description and whom it last fought.
CToolTip BattleMarker(CString const& scope);
// "dice", "shock", "fire", "terrain" or "crossing": the part of the battle roll; empty otherwise.
CToolTip BattleRoll(CString const& name);
// The stage of an accumulated siege result: "CRBSIEGE1" .. "CRBSIEGE6".
char const* SiegeStageKey(int result);
// "has_breach" or "siege_town" of the window showing the siege.
CToolTip SiegeReadOut(CString const& name, CSiegeCombat const& siege);

// ---- sub-unit entries
// A month's upkeep: the yearly upkeep per unit of build cost over twelve, times the strength and
// the build cost, then times the mercenary factor when there is one, in that order.
CFixedPoint SubUnitMaintenance(CFixedPoint yearlyUpkeep, CFixedPoint strength, CFixedPoint buildCost,
                               std::optional<CFixedPoint> mercenaryFactor);
// The scope is the id type, "_" and the id number: the type's values and the month's upkeep.
CToolTip SubUnitEntry(CString const& scope);

// ---- menu bar
// "mapmode_1" .. "mapmode_6", "zoom_in" or "zoom_out"; empty otherwise.
CToolTip MenuBarButton(CString const& name);
// "button_home" or "button_goto"; empty otherwise.
CToolTip CameraButton(CString const& name);

// ---- overview and economy pages
// The badboy value and its limit, two decimals each ("3.50/25.00").
CString BadboyAndLimit(CCountry* player);
CToolTip Reputation(CCountry* player);
CToolTip ReputationLabel(CCountry* player);
CToolTip Inflation(CCountry* player);
CToolTip Culture(CCountry* player);
CToolTip Boost();
CToolTip BankLoan(CCountry* player);
// The instant key of the war tax button, or null for none.
char const* WarTaxKey(bool canTake, bool atWar, bool hasTaxes);
CToolTip WarTaxes(CCountry* player);

// ---- modifier icons and event options
// The scope holds a modifier's name: a triggered modifier of that name, else the player's
// last timed modifier of it.
CToolTip CountryModifier(CCountry* player, CString const& scope);
CToolTip ProvinceModifier(CProvince const* province, CString const& scope);
// An event option button's scope: "event_option_seed_province".
struct SEventOptionScope
{
  int event = 0;
  int option = 0;
  int32_t seed = 0;
  int province = 0;  // 0 for a country event
};
// False unless the scope holds four whole numbers (a seed within 32 bits).
bool ParseEventOptionScope(CString const& scope, SEventOptionScope& option);
// The scope the option is described in, its generator back at the stored seed.
CEventScope EventOptionScope(CCountry* player, SEventOptionScope const& option);
CToolTip EventOption(CCountry* player, CString const& scope);

// ---- ledger window
// The scope is one of the chain's column scopes.
CToolTip LedgerColumn(CString const& scope);
CToolTip LedgerChapter(CString const& name);
// country is the flag's index in the game state's list; ledgerPage the page the idler keeps.
CToolTip LedgerFlag(CCountry* player, int country, int ledgerPage);

// ---- any button
// The texts the button's layout record gives (`tooltipText`, `delayedTooltipText`) for a
// button without a tooltip box of its own; nothing for any other widget.
CToolTip ButtonRecord(CGuiObject* element);
}  // namespace tooltips
