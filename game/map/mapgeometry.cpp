/*
 * Holds the installed map's pointer, null until SetInstance sets it.
 */
#include "game/map/mapgeometry.h"

TMapGeometry* TMapGeometry::_pInstance = nullptr;
