// The interface's framed panels: every panel sprite a ground inside a bronze frame, their
// colours from one palette, so that the bars, panels and dialogs of every screen belong together.
#pragma once

#include <string>

namespace panelgen
{
// Writes the panel sprites into <data folder>/gfx/interface; false (with a message on stderr)
// when a file cannot be written.
bool WritePanels(std::string const& dataFolder);
}
