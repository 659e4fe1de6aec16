#pragma once
// What entering an owner area costs a country on the way to another area, for the cheapest
// chain of areas (COwnerArea::FindBestPath, areapath.cpp). A negative cost closes the area.

#include <cstdint>
#include <vector>

#include "engine/foundation/list.h"
#include "game/country/countrytag.h"

class COwnerArea;
class CProvince;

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
  // The same for an area headed by that province (null: an empty area).
  float CostOfHead(CProvince const* first);

private:
  CCountryTag m_Country;
};

// The military access rule over a run of searches while the game state stands still (one tick
// of the foreign minister): the rule reads nothing of an area but its first province's owner and
// controller, whether that province is land and inside the empire, so each such combination is
// asked of the rule once. Not for a state that changes while it lives.
class CSteadyMilAccessAreaCostCallback final : public CAreaCostCallback
{
public:
  explicit CSteadyMilAccessAreaCostCallback(CCountryTag const& country);
  float Cost(COwnerArea& area) override;
  // The same answer, read inline by the searches of areapath.cpp (defined there only): of the
  // area, or of an area headed by `first` whose land flag is known and whose HeldSlotOf is
  // `held`.
  float ReadCost(COwnerArea& area);
  float ReadCost(CProvince const* first, bool land, std::uint32_t held);
  // The answer kept for that slot; NaN while unknown (and for NO_SLOT).
  float ReadKnown(std::uint32_t held) const;

  // Where the answer for an area headed by `first` is kept when its owner controls it: a
  // function of the first province's owner (index and letters), controller and place in the
  // empire and of its land flag alone, so that it can be kept while those stand. NO_SLOT for
  // an empty area and one held by another.
  static constexpr std::uint32_t NO_SLOT = 0xFFFFFFFFu;
  static std::uint32_t HeldSlotOf(CProvince const* first, bool land);

private:
  // A combination of what the rule reads, and its cost; an open block by the key's hash.
  struct SKnown
  {
    std::uint64_t key = 0;
    float cost = 0.0f;
    bool used = false;
  };

  // A combination met the first time: asked of the rule and kept; also every combination of
  // a province its owner does not control, and an empty area (null).
  [[gnu::noinline]] float CostOfNewCombination(CProvince const* first, bool land);
  // The slot of the key: its own, or the free one it takes (used still false).
  SKnown& FindKnown(std::uint64_t key);

  CMilAccessAreaCostCallback m_Rule;
  // The combinations of a province its owner controls (most areas' first): by HeldSlotOf, NaN
  // while unknown.
  std::vector<float> m_ByOwner;
  // Every other combination.
  std::vector<SKnown> m_Known;  // a power of two long, at most half full
  std::size_t m_nKnown = 0;
};

// The cheapest chains of areas from `from` to each target in one search, as
// COwnerArea::FindBestPath finds each alone: paths[i] the areas after `from` up to
// targets[i] (empty for `from` itself), found[i] whether it is reached.
void FindBestAreaPaths(COwnerArea& from, std::vector<COwnerArea*> const& targets, CAreaCostCallback& cost,
                       std::vector<CList<COwnerArea*>>& paths, std::vector<bool>& found);
// The same search, each chain as the areas in order in a vector: a caller that only reads the
// steps makes no list node for each.
void FindBestAreaSteps(COwnerArea& from, std::vector<COwnerArea*> const& targets, CAreaCostCallback& cost,
                       std::vector<std::vector<COwnerArea*>>& steps, std::vector<bool>& found);
