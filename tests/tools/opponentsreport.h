// Reads the headless game's report of a game the computer played: the opponents' counters,
// each country's forces, and the error lines of its journal.
#pragma once

#include <map>
#include <string>
#include <vector>

// A counter of the report's "opponents" line ("wars_declared=12"); -1 when it is missing.
int OpponentField(std::string const& line, std::string const& name);

struct SCountryForces
{
  int nRegiments = 0;
  float fLandForceLimit = 0.0f;
  int nProvinces = 0;
  int nRecruitBound = -1; // the report's recruit_bound line; -1 when it has none
};

// Every reported country's regiments (from its unit lines), land force limit, provinces and
// recruiting bound.
std::map<std::string, SCountryForces> CountForces(std::string const& output);

// The most regiments a country may have: recruiting starts only at or below trunc(1.25 x its
// land force limit), and one pass adds at most a fifth of its provinces plus one. The limit
// falls with the land a country loses while its regiments stay, so the bound is the highest the
// run reached (the report's recruit_bound line), else the one of the end's limit and provinces.
int RegimentBound(SCountryForces const& country);

// The journal's error lines ("--log") of a run that its start's journal does not hold, in order;
// the lines of a capital's home area lost to a besieger are counted apart.
std::vector<std::string> NewErrors(std::string const& start, std::string const& run, int& homeAreas);

// The calendar's years have 365 days: 1453.5.30 to 1553.5.30.
constexpr int kCenturyDays = 100 * 365;
constexpr int kHalfCenturyDays = 50 * 365;
