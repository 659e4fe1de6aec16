#pragma once
// The lobby's chat window "MetaserverChatWindow": rows in "MetaChat" (a line wider than the
// list wraps onto more; a full list of 500 gives up its oldest row per message), the edit box
// and Send. A typed line goes to the current channel; "/join NAME" joins a channel instead.

#include <memory>
#include <set>
#include <string>

#include "engine/frame/userinfo.h"
#include "engine/lobby/lobbyhandlers.h"

class CChannelHandler;
class CFixedWindow;
class CGraphicsSet;
class CGui;
class CSession;
class CStandardlistbox;
template <class T>
class CButtonObserverGlue;
template <class T>
class CTextBufferObserverGlue;

class CChatMessagehandler : public CMessageHandlerInterface
{
public:
  static constexpr int MAX_ROWS = 500;
  // The rows' font and text width, as the layout's "chat_message" gives them.
  static constexpr char const* CHAT_FONT = "Sample_BitmapFont";
  static constexpr int ROW_WIDTH = 450;

  CChatMessagehandler(CSession* session, CUserInfo const& user, CGui& gui, CGraphicsSet& set);
  ~CChatMessagehandler() override;

  void OnIncommingMessage(CChatMessage* message, bool notice) override;
  // A line of this client's own (a notice), appended as it is.
  void AddLine(CString const& text);
  void SetChannelHandler(CChannelHandler* channels) { m_pChannels = channels; }

  void Show();
  void Hide();
  // The Send button and Return.
  void Send();
  CFixedWindow* GetWindow() const { return m_pWindow; }
  CStandardlistbox* GetRows() const;

private:
  CSession* m_pSession;
  CUserInfo m_User;
  CGui& m_Gui;
  CGraphicsSet& m_Set;
  CFixedWindow* m_pWindow = nullptr;
  CChannelHandler* m_pChannels = nullptr;
  std::unique_ptr<CButtonObserverGlue<CChatMessagehandler>> m_pSendGlue;
  std::unique_ptr<CTextBufferObserverGlue<CChatMessagehandler>> m_pReturnGlue;
};
