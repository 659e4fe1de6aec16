#pragma once
// The key of the status a country's relation shows the other as: the first of at war, war
// ally, union, vassalage, royal marriage, alliance and guarantee that holds, else "NEUTRAL"
// (also for no relation at all).

class CDiplomacyStatus;

char const* RelationKey(CDiplomacyStatus const* relation);
