#pragma once
// Whether an owner area is a war zone, answered without walking the area when its owner holds
// no war with anyone: the owner's relation row says so in one block, where the area's walk
// opens the owner's status towards every neighbour and every province's owner.

class CCountry;
class COwnerArea;

// Whether any of the country's statuses holds a war (read from its relation row's bits).
bool HoldsAnyWar(CCountry const& country);

// COwnerArea::IsWarZone; `owner` is the country whose areas are asked and `ownerAtWar` its
// HoldsAnyWar, found once for all of them.
bool IsWarZoneOf(COwnerArea const& area, CCountry const& owner, bool ownerAtWar);
