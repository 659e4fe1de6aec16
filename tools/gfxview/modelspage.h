#pragma once
// gfxview's models page: the sample figure latingfx_1 declared by the small-avatar repository
// from gfx/anims, three avatars side by side walking, idling (in the country texture of FRA)
// and firing, a puff of smoke on the fire pose's cannon locator that starts again at the
// model's effect start frame. After the first frame it prints "models page ready: figures N
// puffs M", the pixels of the figures and of the puff.

class CGraphics;

// Runs the frames (or until the window closes); answers the frames drawn.
int RunModelsPage(CGraphics& graphics, int frames);
