#pragma once
// What entering an owner area costs a country on the way to another area, for the cheapest
// chain of areas (COwnerArea::FindBestPath, areapath.cpp). A negative cost closes the area.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/foundation/list.h"
#include "game/ai/areatable.h"
#include "game/country/countrytag.h"

class COwnerArea;

class CAreaCostCallback
{
public:
  virtual ~CAreaCostCallback() = default;
  virtual float Cost(COwnerArea& area) = 0;
};

// Only areas the country may enter: 1, else -1 (and -1 for an empty area).
class CAccessAreaCostCallback : public CAreaCostCallback
{
public:
  explicit CAccessAreaCostCallback(CCountryTag const& country) : m_Country(country) {}
  float Cost(COwnerArea& area) override;

private:
  CCountryTag m_Country;
};

// Areas the country may enter cost 1, its own land without access 0, any other land 2 (it
// would need access first); empty areas and areas of no real country are closed (-1).
class CMilAccessAreaCostCallback : public CAreaCostCallback
{
public:
  explicit CMilAccessAreaCostCallback(CCountryTag const& country) : m_Country(country) {}
  float Cost(COwnerArea& area) override;

private:
  CCountryTag m_Country;
};

// The military access rule over a run of searches while the game state stands still (one tick
// of the foreign minister): the rule reads nothing of an area but its first province's owner and
// controller, whether that province is land and inside the empire, so each such combination is
// asked of the rule once. Not for a state that changes while it lives.
class CSteadyMilAccessAreaCostCallback : public CAreaCostCallback
{
public:
  explicit CSteadyMilAccessAreaCostCallback(CCountryTag const& country) : m_Rule(country) {}
  float Cost(COwnerArea& area) override;

private:
  float CostOfFirstProvince(COwnerArea& area);

  CMilAccessAreaCostCallback m_Rule;
  CAreaTable<float> m_ByArea;
  std::unordered_map<std::uint64_t, float> m_Known;
};

// The cheapest chains of areas from `from` to each target in one search, as
// COwnerArea::FindBestPath finds each alone: paths[i] the areas after `from` up to
// targets[i] (empty for `from` itself), found[i] whether it is reached.
void FindBestAreaPaths(COwnerArea& from, std::vector<COwnerArea*> const& targets, CAreaCostCallback& cost,
                       std::vector<CList<COwnerArea*>>& paths, std::vector<bool>& found);
