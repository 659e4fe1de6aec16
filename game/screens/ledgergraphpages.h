#pragma once
// The ledger's graph pages (nation size, income, inflation): the countries each key set
// chooses, the axis labels of a graph and the curves of a series.

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/string.h"

class CGraphLedgerData;
class CGraphStatistics;
class CColor;

// A country of a key set: its tag letters (the series' key) and its name (the curve's).
using SLedgerGraphKey = std::pair<CString, CString>;

// The player first, then by the key set (0 neighbours, 1 largest with a discovered capital, 2
// friends, 3 enemies) up to eight keys in all.
std::vector<SLedgerGraphKey> LedgerGraphKeys(int keySet);

// The time labels (vertical names) and the value labels (horizontal names) of adjusted data.
// A zero x span labels from a span of 4; a grid whose top equals its bottom labels from a top
// of bottom + 4.
void AddLedgerGraphLabels(CGraphLedgerData& data);

// A curve per key that has a series of its own, in the palette's colour of its place in the
// list, then the data adjusted and labelled.
void FillLedgerGraph(CGraphLedgerData& data, CGraphStatistics& series, std::vector<SLedgerGraphKey> const& keys,
                     std::vector<CColor> const& palette);

// A float as default stream formatting writes it (at most six significant digits).
std::string LedgerGraphNumber(float value);
