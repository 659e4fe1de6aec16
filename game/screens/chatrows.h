#pragma once
// A lobby's chat log: a message wrapped to the width of its row's text box, one row per line.
#include <string>
#include <vector>

#include "engine/foundation/string.h"

class CGui;
class CGraphics;
class CGraphicsSet;
class CStandardlistbox;

// Adds the rows (made from the record) to the log; the lines added, in order. Without a font
// (graphics null, no text box) the message stays one line.
std::vector<std::string> AddChatRows(CGui& gui, CGraphicsSet& set, CGraphics* graphics, CStandardlistbox& log,
                                     CString const& record, CString const& text);
