#pragma once
// The texts of events for a scope: a localisation key rendered as the event window renders
// titles, descriptions and option names, with the named values of the scope filled in. The
// country is the scope's, or for none (or "XXX") the controller of the scope's province: its
// COUNTRY, MONARCH, CAPITAL (empty without one), COUNTRY_RELIGION and, per advisor of its court,
// the advisor type's placeholder (THEOLOGIAN, DIPLOMAT, ...) with the advisor's name. YEAR is
// today's day number divided by 365; PROVINCENAME and PROVINCECULTURE those of the province.

#include "engine/foundation/string.h"

class CCountry;
class CEventScope;

CString GetEventString(CEventScope const& scope, CString const& key);
// The country whose values the texts take; null when there is none.
CCountry* GetEventTextCountry(CEventScope const& scope);
// The scope's country's name; without a country, the name of its province's owner, else of
// the province itself; empty for a scope of neither.
CString GetEventCountryName(CEventScope const& scope);
