#pragma once
// The three orders units give: march to a province, stop, and disband. The interface (a
// right-click), the daily update (a fleet sent out of a port it may no longer use, an empty
// fleet at sea) and combat (a beaten unit's retreat) post them to a session; every machine
// then executes them in the session's order. Each names the unit's owner as the acting
// country; executing it checks again what the poster checked.
//
// Until the order classes exist each post writes its order to the units' log and changes
// nothing.

class CSession;
class CUnit;

// The move order: find the unit's path to the province (from its destination when appending,
// else from its location) and hand it over with AddMovement(path, replace).
void PostMoveOrder(CSession* session, CUnit const* unit, int provinceId, bool replace);
// The cancel order: CancelMovement.
void PostCancelMovement(CSession* session, CUnit const* unit);
// The disband order: the unit is removed.
void PostDisband(CSession* session, CUnit const* unit);
