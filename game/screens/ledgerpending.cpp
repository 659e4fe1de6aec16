// The ledger's pages whose contents come later: each shows its title over an empty frame. A
// page's own file takes its builder out of here.
#include "game/screens/statisticsledger.h"

// The structure building page's categories.
void CStatisticsLedger::MiscBuildings() {}
void CStatisticsLedger::EconomicalBuilding() {}
void CStatisticsLedger::MilitaryBuildings() {}
