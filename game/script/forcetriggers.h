#pragma once
// Conditions measuring the forces and the realm of the scope's country: the strength of each
// sub-unit kind (one full regiment or ship counts 1.000: two at half strength count as one),
// each kind's share of the land or naval strength (divided by at least 1.000), the army and
// navy against their force limits, the share of provinces overseas, and the numbers of cities,
// ports and revolts. Everything compares at least the value; shares are plain ratios (0.5 is
// half), shown with one decimal and a percent sign, unscaled.

#include "game/script/triggerleaf.h"

// Strength of one kind against whole regiments or ships.
DECLARE_TRIGGER_LEAF(CNumOfInfantyTrigger, CFixedIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfCavalryTrigger, CFixedIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfArtilleryTrigger, CFixedIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfBigshipsTrigger, CFixedIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfLightshipsTrigger, CFixedIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfGalleysTrigger, CFixedIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfTransportsTrigger, CFixedIntTrigger)

// A kind's share of the land (naval) strength.
DECLARE_TRIGGER_LEAF(CNumOfInfantyFractionTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CNumOfCavalryFractionTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CNumOfArtilleryFractionTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CNumOfBigshipsFractionTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CNumOfLightshipsFractionTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CNumOfGalleysFractionTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CNumOfTransportsFractionTrigger, CValueTrigger)

DECLARE_TRIGGER_LEAF(CArmySizePercentageTrigger, CValueTrigger)
DECLARE_TRIGGER_LEAF(CNavySizePercentageTrigger, CValueTrigger)
// Without provinces the share is -0.001 (a division by zero).
DECLARE_TRIGGER_LEAF(COverseasProvincesPercentageTrigger, CValueTrigger)

// The city and port lines show the country's own number, not the value.
DECLARE_TRIGGER_LEAF(CNumOfCitiesTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfPortsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfRevoltsTrigger, CIntTrigger)
// Revolts over cities; false for a country without cities.
DECLARE_TRIGGER_LEAF(CNumOfRevoltsFractionTrigger, CValueTrigger)
