#pragma once
// gfxview's skinned page: the "SkinnedArm" model drawn three times side by side, seen
// straight on (ten pixels a unit): at rest, bent by its second bone (turned 90 degrees about
// z) through the device's vertex blending, and bent the same way skinned in software (a second
// copy of the model prepared with no blend matrices). The page poses the bone itself: the
// layer's animation controller animates nothing. The first frame drawn prints "skinned page
// ready: hardware N software M differ D blended B": the arm's pixels in the blended and in the
// software column, the pixels where the two columns differ, and the containers drawn blended
// (0 where the device offers no blending).

class CGraphics;

// Runs the frames (or until the window closes); answers the frames drawn.
int RunSkinnedPage(CGraphics& graphics, int frames);
