#pragma once
// The journal's lines about wars: the war a declaration or an accepted call leaves, the terms of
// an accepted peace, and each war the daily peace pass moves to the previous wars.

#include <string>
#include <vector>

class CDiplomaticAction;

// " war NAME attackers A B defenders C ..." or " terms ..." for the actions that make or end
// wars; empty for every other action.
std::string DescribeWarOf(CDiplomaticAction const& action);
// A new game starts counting the previous wars afresh.
void ResetWarJournal();
// After a day: "war ended NAME DATE" for each war the previous wars gained.
void NoteEndedWars(std::vector<std::string>& journal);
