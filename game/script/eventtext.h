#pragma once
// The texts of events for a scope: a localisation key rendered as the event window renders
// titles, descriptions and option names, with the named values of the scope filled in:
// COUNTRY, MONARCH, CAPITAL, COUNTRY_RELIGION, YEAR, PROVINCENAME and PROVINCECULTURE (the
// names of the advisor types are left unfilled).

#include "engine/foundation/string.h"

class CEventScope;

CString GetEventString(CEventScope const& scope, CString const& key);
// The scope's country's name; without a country, the name of its province's owner, else of
// the province itself; empty for a scope of neither.
CString GetEventCountryName(CEventScope const& scope);
