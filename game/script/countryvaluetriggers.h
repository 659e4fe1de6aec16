#pragma once
// Conditions on one quantity or one state of the scope's country, or on the scope's year.
// Every leaf holds when the country's value is at least its own (a fixed-point value compared
// on its raw number, an integer, or, for the yes/no leaves, equality with the written state).
// A scope without a country tests the null-object country; a country without a ruler the
// null monarch. The line is the text of the leaf's negative key (negated) or positive key,
// then its own value in the leaf's format, then the suffix; the yes/no leaves show no value.

#include "game/script/triggerleaf.h"

// Fixed-point quantities.
DECLARE_TRIGGER_LEAF(CTreasuryTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CPrestigeTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CStabilityTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CInflationTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CWarexhaustionTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CBlockadeTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CManpowerTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CMaxManpowerTrigger, CValueTrigger)
// Manpower over its maximum; a maximum never computed (0) gives the share 0.
DECLARE_TRIGGER_LEAF(CManpowerPercentTrigger, CValueTrigger)
// The current manpower, as `manpower`.
DECLARE_TRIGGER_LEAF(CMaxManpowerGreaterThanTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CLandMaintenanceTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CNavalMaintenanceTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CArmyTraditionTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CNavyTraditionTrigger, CValueTrigger)
// Badboy over the badboy limit (1.0 at the limit).
DECLARE_TRIGGER_LEAF(CBadboyTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CProductionEfficiencyTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CTradeEfficiencyTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CMonthlyIncomeTrigger, CValueTrigger)
// Last month's share of gold (trade) in the income; false when last month brought nothing.
DECLARE_TRIGGER_LEAF(CGoldIncomePercentageTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CTradeIncomePercentageTrigger, CValueTrigger)

// States, compared with the written yes or no.
DECLARE_TRIGGER_LEAF(CLuckTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CWartaxesTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CAtWarTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CBankruptTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CRegencyTrigger, CBoolTrigger)
// No human controls the country.
DECLARE_TRIGGER_LEAF(CIsAiTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CIsMonarchLeaderTrigger, CBoolTrigger)

// Integers: the scope's year (`month` tests the year too) and the ruler's skills.
DECLARE_TRIGGER_LEAF(CYearTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CMonthTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CADMTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CDIPTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CMILTrigger, CIntTrigger)
