// The lobby's chat window.
#include "game/frontend/chatmessagehandler.h"

#include <cstdio>
#include <vector>

#include "engine/graphics/font.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbuffer.h"
#include "engine/lobby/chatmessages.h"
#include "engine/session/chatmessage.h"
#include "engine/session/session.h"
#include "game/frontend/channelhandler.h"
#include "game/frontend/gamesetuptext.h"

namespace
{
// The line without its colour escapes (the byte 0xA7 and the code after it).
std::string Plain(CString const& text)
{
  std::string const in = text.GetStdString();
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i)
  {
    // The cast is needed where char is signed: the byte would then be negative and never equal
    // 0xA7, which is 167.
    if (static_cast<unsigned char>(in[i]) == 0xA7)
    {
      // Steps over the code byte as well, so "a", 0xA7, "Y", "b" yields "ab". An escape byte at
      // the very end only takes i past the size, which ends the loop.
      ++i;
      continue;
    }
    out += in[i];
  }
  return out;
}
// The rows a line takes in a list of the width: words carried over to a new row while the font
// draws the row wider; each later row starts white again.
std::vector<CString> Wrapped(CString const& text, CFont* font, int width)
{
  if (font == nullptr || font->GetWidthOfString(text) <= width)
    return {text};
  std::vector<CString> rows;
  std::string row;
  std::string const in = text.GetStdString();
  std::size_t at = 0;
  // The bound includes the size itself: after a trailing space at equals it, substr gives an empty
  // word and the search finds no further space, which ends the loop.
  while (at <= in.size())
  {
    std::size_t const space = in.find(' ', at);
    std::string const word = in.substr(at, space == std::string::npos ? std::string::npos : space - at);
    std::string const longer = row.empty() ? word : row + " " + word;
    // The first word of a row is never carried over, so a single word wider than the list stays
    // whole on its own row. At 450, with "aa bb" 440 wide and "aa bb cc" 600, the rows are "aa bb"
    // and "cc", the latter led by the white escape.
    if (!row.empty() && font->GetWidthOfString(CString(longer.c_str())) > width)
    {
      rows.push_back(CString(row.c_str()));
      row = "\xA7W" + word;
    }
    else
      row = longer;
    if (space == std::string::npos)
      break;
    at = space + 1;
  }
  if (!row.empty())
    rows.push_back(CString(row.c_str()));
  return rows;
}
} // namespace

CChatMessagehandler::CChatMessagehandler(CSession* session, CUserInfo const& user, CGui& gui, CGraphicsSet& set)
  : CMessageHandlerInterface(CString()), m_pSession(session), m_User(user), m_Gui(gui), m_Set(set)
{
  m_pSendGlue = std::make_unique<CButtonObserverGlue<CChatMessagehandler>>(
    *this, &CChatMessagehandler::Send, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  m_pReturnGlue = std::make_unique<CTextBufferObserverGlue<CChatMessagehandler>>(*this, nullptr, nullptr,
                                                                                  &CChatMessagehandler::Send);
  m_pWindow = gui.CreateFixedWindow(CString("MetaserverChatWindow"), set);
  if (m_pWindow != nullptr)
  {
    if (TButton* button = m_pWindow->GetButton(CString("ChatSendButton")))
      button->Attach(m_pSendGlue.get());
    if (CEditBox* edit = m_pWindow->GetEditBox(CString("ChatWindowEditBox")))
      edit->Attach(m_pReturnGlue.get());
    m_pWindow->Hide();
  }
}

CChatMessagehandler::~CChatMessagehandler()
{
  if (m_pWindow == nullptr)
    return;
  if (TButton* button = m_pWindow->GetButton(CString("ChatSendButton")))
    button->Detach(m_pSendGlue.get());
  if (CEditBox* edit = m_pWindow->GetEditBox(CString("ChatWindowEditBox")))
    edit->Detach(m_pReturnGlue.get());
  if (CStandardlistbox* rows = GetRows())
    rows->DeleteAndRemoveAll();
  m_pWindow->Hide();
  m_pWindow->KillWindow();
}

CStandardlistbox* CChatMessagehandler::GetRows() const
{
  return m_pWindow != nullptr ? m_pWindow->GetListbox(CString("MetaChat")) : nullptr;
}

void CChatMessagehandler::Show()
{
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Show();
  m_pWindow->MoveToFront();
  if (CStandardlistbox* rows = GetRows())
  {
    for (CStandardlistboxItem* row : rows->GetItems())
      row->Show();
    rows->UpdateGraphics();
  }
}

void CChatMessagehandler::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

// Received messages, channel notices and the reply to a refused /join all come through here. On a
// full list a message of three rows takes out one and adds three, so 500 becomes 502.
void CChatMessagehandler::AddLine(CString const& text)
{
  CStandardlistbox* rows = GetRows();
  if (rows == nullptr)
    return;
  // A full list gives up its oldest row for each message, whatever rows the message takes.
  if (rows->GetNumberOfItems() >= MAX_ROWS && !rows->GetItems().IsEmpty())
  {
    // Removed from the list before the delete, so that the list never holds a deleted row.
    CStandardlistboxItem* oldest = rows->GetItems().GetHeadData();
    rows->Remove(oldest, false);
    delete oldest;
  }
  for (CString const& part : Wrapped(text, m_Gui.GetGraphics().GetFont(CString(CHAT_FONT)), ROW_WIDTH))
  {
    auto* row = new CStandardlistboxItem(m_Gui, m_Set, CString("chat_message"));
    if (CFixedWindow* window = row->GetWindow())
      if (CInstantTextBox* box = window->GetInstantTextBox(CString("ChatMemberText")))
        box->ChangeString(part);
    rows->Add(row, true);
    // m_pWindow cannot be null here, as GetRows found a list through it. Rows added while the
    // window is hidden are shown later by Show.
    if (m_pWindow->IsVisible())
      row->Show();
  }
  rows->SetScrollbarToMax();
  // The log gets the message as one line, before wrapping and without colour escapes.
  std::printf("lobby: chat %s\n", Plain(text).c_str());
  std::fflush(stdout);
  if (m_pWindow->IsVisible())
    rows->UpdateGraphics();
}

void CChatMessagehandler::OnIncommingMessage(CChatMessage* message, bool)
{
  // Only the host's line keeps its colour escapes: it names its writer in yellow.
  if (message != nullptr)
    AddLine(message->GetMsg());
}

void CChatMessagehandler::Send()
{
  CEditBox* edit = m_pWindow != nullptr ? m_pWindow->GetEditBox(CString("ChatWindowEditBox")) : nullptr;
  if (edit == nullptr)
    return;
  CString const text = edit->GetString();
  // Trim serves only the test for blank input, which stays in the box; a message is posted with
  // its spaces as typed.
  if (text.Trim().IsEmpty())
    return;
  std::string const line = text.GetStdString();
  // This matches only at the very start, so a leading space, or "/join" without the space after
  // it, makes an ordinary message. The prefix is six characters long, hence substr(6): "/join
  // GENERAL" asks for "GENERAL".
  if (line.rfind("/join ", 0) == 0)
  {
    if (m_pChannels == nullptr || !m_pChannels->IsInChannel())
      AddLine(SetupString("You are not in a channel."));
    else
      m_pChannels->JoinChannel(CString(line.substr(6).c_str()).Trim());
  }
  else if (m_pSession != nullptr)
    m_pSession->Post(new CSendMessage(CString("\xA7W") + text, m_User.GetUserId(), m_User.GetName(), m_User.GetPass()));
  edit->SetString(CString());
  edit->UpdateEditSprite();
}
