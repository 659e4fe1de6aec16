/*
 * Wraps a chat text to the width of the log's text box, adds one list row per resulting line and
 * returns those lines in the same order.
 */
#include "game/screens/chatrows.h"

#include "engine/graphics/font.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbuffer.h"

namespace
{
// Room kept free at the right of a row's text.
constexpr int CHAT_MARGIN = 10;
} // namespace

std::vector<std::string> AddChatRows(CGui& gui, CGraphicsSet& set, CGraphics* graphics, CStandardlistbox& log,
                                     CString const& record, CString const& text)
{
  CString wrapped = text;
  {
    // This item exists only to read the font and width of the record's text box, and is gone
    // before the rows are made. Without a box or font the text is split only at its own line
    // breaks.
    CStandardlistboxItem probe(gui, set, record);
    CInstantTextBox* box =
        probe.GetWindow() != nullptr ? probe.GetWindow()->GetInstantTextBox(CString("messagelogtext")) : nullptr;
    CFont* font = box != nullptr && graphics != nullptr ? graphics->GetFont(box->GetFontName()) : nullptr;
    if (font != nullptr)
      wrapped = CTextBuffer::WrapWords(*font, text, box->GetMaxWidth() - CHAT_MARGIN);
  }
  std::vector<std::string> lines;
  std::string const all = wrapped.GetStdString();
  size_t begin = 0;
  for (;;)
  {
    size_t const end = all.find('\n', begin);
    // For "ab\ncd" the first pass takes "ab" and continues at 3; the second finds no break and
    // takes the rest. An empty text still gives one empty row.
    lines.push_back(all.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    auto* row = new CStandardlistboxItem(gui, set, record);
    if (CFixedWindow* window = row->GetWindow())
      if (CInstantTextBox* box = window->GetInstantTextBox(CString("messagelogtext")))
        box->ChangeString(CString(lines.back().c_str()));
    log.Add(row, true);
    if (end == std::string::npos)
      return lines;
    begin = end + 1;
  }
}
