#pragma once
// What the mercenary camp and the map's province menu share of a hire: which types count as
// offered, where the player may hire, and the hire itself.

class CCountry;
class CProvince;
class CQRVIdler;
class CSubUnitDefinition;

namespace mercenaryhire
{
// A real definition: the pool and a country without a type of a kind give the null one.
bool IsOffered(CSubUnitDefinition const* type);
// On the continent of the player's capital, or in the player's home area.
bool InReach(CCountry& player, CProvince const& province);
// Hires the type from the first offer of the player's technology group, raised in the
// province: the player joins the pool's recruiters and the order goes to the idler's session.
// Nothing happens without an offer or a session (false then), so no recruiter is left
// without an order that could clear it.
bool PostHire(CQRVIdler* idler, CCountry& player, CSubUnitDefinition const* type, CProvince const& province);
} // namespace mercenaryhire
