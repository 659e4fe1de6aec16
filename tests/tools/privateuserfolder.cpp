// Every test process of the tools gets a user folder of its own, gone when it ends: the
// programs it starts keep their settings and map caches there, so test cases running side by
// side never rebuild or read each other's caches, and none reads the developer's own.

#include "../privateuserfolder.h"

namespace
{
SPrivateUserFolder const g_UserFolder("grandstrategy-test");
} // namespace
