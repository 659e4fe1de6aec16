#pragma once
// The recruit minister keeps a computer country's land army, transports and war fleet at the
// size its income and its enemies call for, and hires its leaders. It ticks daily: land
// regiments, transports and warships take turns (regiments every day for a country that may
// not build ships), then leaders. It spends the king's spendable money and acts only through
// orders (buildunit, create_leader, convert_king), each checked again when it runs. Its chance
// comes from the opponent's own generator.

#include <optional>

#include "game/ai/aiplan.h"
#include "game/country/leadertype.h"
#include "game/rules/subunitdefinition.h"

class CCountry;
class CProvince;

class CAIRecruitMinister : public CAIPlan
{
public:
  static constexpr int PLAN_KIND = 7;

  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return PLAN_KIND; }
  CString GetName() const override { return CString("Recruit Minister"); }
  // Plan value 9999, the first tick tomorrow.
  void Start() override;
  void NotifyTick() override;
  void Finish() override { CAIAgent::Finish(); }

  // Land sub-units, those being raised in owned provinces without a siege included.
  int GetCurrentAmountofRegiments();
  // What 30 % of the income keeps (a quarter of it at peace), within the force limit's bound.
  int GetDesiredAmountOfRegiments();
  void MaintainTrooplevels();
  void MaintainTPC();
  void MaintainFleet();
  void RecruitLeaders();

  int GetTickCount() const { return m_nTicks; }

private:
  CCountry* Country() const;
  // Posts buildunit for the definition in the province, paid from the spendable money.
  void Build(CSubUnitDefinition const* definition, CProvince* province, int mercenaryProvince);
  // Units of the type being raised in owned provinces (without a siege when asked).
  int Queued(SubUnitType type, bool skipSieges);
  // Infantry, cavalry and artillery being raised in owned provinces without a siege.
  void QueuedLand(int (&queued)[3]);
  // GetDesiredAmountOfRegiments with the force limit's bound given.
  int DesiredRegiments(int bound);
  // The same with the income's wish already read (nothing in between changed it).
  static int DesiredRegiments(int bound, std::optional<int> wish);
  // What 30 % of the income keeps (a quarter at peace) before the bound; none without a
  // positive price of upkeep, where only the bound holds.
  std::optional<int> IncomeWish();
  // The hire when allowed and affordable.
  void Hire(LeaderType type);

  int m_nTicks = 0;
};
