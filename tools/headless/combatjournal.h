#pragma once
// The journal's lines about combats: each battle by its name whenever it starts or changes phase,
// each siege by its name when it starts.

#include <string>
#include <vector>

// A new game starts with no combats seen.
void ResetCombatJournal();
// After a day: "battle NAME: PHASE DATE" and "siege NAME DATE" for what is new.
void NoteCombats(std::vector<std::string>& journal);
