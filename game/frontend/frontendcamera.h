#pragma once
// Where the front end's camera stands over a map of any size. The menu's camera position and
// height are chosen for a world map of thousands of pixels; on a map too small for them the
// screen would show nothing. The ground on screen is worked out from the camera's geometry
// (its eye straight above the map position, its fixed look-at point, its vertical field of view
// and the screen's aspect), and the view is kept over the map: the wanted position when all of
// the screen stays on the map there, else the map centred, at the wanted height or lower, low
// enough that the map fills the screen (never below the camera's lowest height).

#include "engine/foundation/vector.h"

// The camera's shape: its look-at point relative to the map position at height 0, its
// vertical field of view in radians, the screen's width / height and its lowest height.
struct SCameraShape
{
  CVector3<float> lookAt;
  float fieldOfView = 0.0f;
  float aspect = 1.0f;
  float minHeight = 0.0f;
};

// The map ground the screen shows, relative to the camera's map position: columns from left
// to right, rows from the screen's bottom edge (low) to its top edge (high).
struct SGroundSpan
{
  float left = 0.0f, right = 0.0f, low = 0.0f, high = 0.0f;
};
SGroundSpan GroundOnScreen(float height, SCameraShape const& shape);

struct SFrontEndView
{
  CVector2<float> position;
  float height = 0.0f;
  // The map centred, not the wanted position: later moves keep to the map (KeepOnMap).
  bool centred = false;
};

// The view over a map of mapWidth x mapHeight pixels for the wanted position and height.
SFrontEndView FrontEndView(CVector2<float> const& wanted, float height, int mapWidth, int mapHeight,
                           SCameraShape const& shape);

// A camera position moved as little as it takes for the screen's ground (span) to stay on the
// map; along a side where the ground is longer than the map, the centred view's. The columns
// are kept too: a map this small is drawn once, not wrapped.
CVector2<float> KeepOnMap(CVector2<float> const& at, SFrontEndView const& centred, SGroundSpan const& span,
                          int mapWidth, int mapHeight);
