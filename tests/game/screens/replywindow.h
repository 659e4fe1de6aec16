#pragma once
// The reply dialogs' tests over a window of their own (launchedwindow.h): the window idler of a
// game launched for Vardemark, whose requests reach its own icon row and whose loans falling
// due show their dialogs; the answers and loan orders it posts, as the session sees them; and
// frames, clicks and keys driven by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/sound.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/session/command.h"
#include "engine/session/session.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/moneyactions.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/screens/diplomacydialogs.h"
#include "game/screens/diplomessagehandler.h"
#include "game/screens/diplomessages.h"
#include "game/screens/loandialogs.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/screens/launchedwindow.h"

namespace replywindow
{
using namespace launchedwindow;


// A sound player that tells which ids it started and answers what the test says it plays.
class CTestSound : public CNullSound
{
public:
  using CNullSound::Play;
  void Play(int id) override { started.push_back(id); }
  bool IsPlaying(int) override { return playing; }
  bool IsFading(int) override { return fading; }
  std::vector<int> started;
  bool playing = false, fading = false;
};

// The window idler of the launched game, whose requests go to its own icon row.
class CTestIdler : public CQRVWindowIdler
{
public:
  CTestIdler(CQRVGui& gui, CGraphics& graphics, CQRVApplication& application)
    : CQRVWindowIdler(gui), m_Graphics(graphics), m_Application(application)
  {
    row = gui.CreateFixedWindow(CString("diplomessageicons_window"), m_Set);
    if (row != nullptr)
    {
      row->MoveTo(CVector2<short>(0, 400));
      row->Show();
    }
    handler = std::make_unique<CDiplomessageHandler>(*this, row, 0.0);
  }
  ~CTestIdler() override
  {
    handler.reset();
    if (row != nullptr)
      row->KillWindow();
  }
  CSession* GetSession() override { return m_Application.GetSession(); }
  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override { return &m_Graphics; }
  CToolTip GetCurrentTooltip() override { return CToolTip(); }
  CClock* GetClock() override { return &clock; }
  CDisplayWindow* GetDisplayWindow() override { return &window; }
  CToolTip GetInterfaceToolTip(CGuiObject*) override { return CToolTip(); }
  void AddDiploIcon(CDiplomaticAction const& request, int index, CCountryTag const& sender) override
  {
    handler->Offer(request, index, sender);
  }
  // As the game's idler: the repayment dialog shows at once.
  void OfferLoanRepayment(CLoan* loan, CCountryTag const& borrower, CQRVDate const& today) override
  {
    if (CUpdateable* dialog = CreateRepaymentDialog(this, loan, borrower, today))
      AddUpdateable(dialog);
  }

  CSteppedClock clock;
  CDisplayWindow window{CVector2<int>(kWidth, kHeight)};
  CFixedWindow* row = nullptr;
  std::unique_ptr<CDiplomessageHandler> handler;

private:
  CGraphics& m_Graphics;
  CQRVApplication& m_Application;
  CGraphicsSet m_Set;
};

// The diplomatic answers posted, "KEYWORD TYPE ACTOR" (a loan offer's with " loan ID"), and the
// loan orders, "KEYWORD COUNTRY".
inline std::vector<std::string> gPosted;

inline void RecordPost(char const* stage, CCommand& command)
{
  if (std::string(stage) != "post")
    return;
  if (auto* diplomacy = dynamic_cast<CDiplomaticActionCommand*>(&command))
  {
    CDiplomaticAction const& action = *diplomacy->GetAction();
    std::string entry = CLexer::GetString(action.GetToken()).GetStdString() + " " + std::to_string(action.GetType()) +
                        " " + action.GetActor().GetTag();
    if (auto const* offer = dynamic_cast<COfferLoan const*>(&action))
      entry += " loan " + std::to_string(offer->GetLoanID().GetNumber());
    gPosted.push_back(entry);
  }
  else if (auto* order = dynamic_cast<CLoanOrder*>(&command))
    gPosted.push_back(CLexer::GetString(static_cast<int>(order->GetTokenType())).GetStdString() + " " +
                      order->GetActingCountry().GetTag());
}

// A game launched for Vardemark on 1453.6.1 for each test, its requests reaching the idler's row.
class CReplyWindowTest : public ::testing::Test
{
protected:
  // The window over the data copy, opened once by the suite: Tirenza no longer remembers the
  // Border War, so the alliance it offers can last.
  static void OpenWindow(char const* name)
  {
    sWin.Open(name, [](fs::path const& data) { fs::remove(data / "history" / "wars" / "border war.txt"); },
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/messages.gfx",
               "interface/map.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/messages.gui"});
    CSound::AddNameIdRelation(CString("diplomaticoffer"), 7);
  }
  static void CloseWindow() { sWin.Close(); }
  void SetUp() override
  {
    CString error;
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1453.6.1")), Tag("VAR"), 1, error)) << error.GetStdString();
    m_pIdler = std::make_unique<CTestIdler>(*sWin.gui, *sWin.graphics, *sWin.application);
    CCurrentGameState::AccessInstance().SetGraphicsOwner(m_pIdler.get());
    m_pSound = new CTestSound;
    CSound::SetInstance(m_pSound);
    gPosted.clear();
    SetCommandStageTrace(&RecordPost);
    // The launch's setup orders run first.
    for (int i = 0; i < 5; ++i)
      Frame();
    gPosted.clear();
  }
  void TearDown() override
  {
    SetCommandStageTrace(nullptr);
    CCurrentGameState::AccessInstance().SetGraphicsOwner(nullptr);
    m_pIdler->Deinitialize();
    m_pIdler.reset();
    CSound::SetInstance(nullptr);
    CRandom::SetForBidden(true);
    // The next launch starts its game afresh only on another date.
    CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1400.1.1")));
  }

  static CCountryTag Tag(char const* tag) { return CCountryDataBase::AccessInstance()->GetTag(CString(tag)); }
  static CQRVDate Today() { return CCurrentGameState::AccessInstance().GetDate(); }
  static void Post(CDiplomaticAction* request) { sWin.application->GetSession()->Post(new CDiplomaticActionCommand(request)); }
  CDiplomessageHandler& Row() { return *m_pIdler->handler; }

  // One frame: the events to the interface, the session's orders, then the idler's pass.
  void Frame(CList<CInputEvent>& events)
  {
    guitest::DrawAndPass(*sWin.graphics, *sWin.gui, m_Mouse, events, kWidth, kHeight);
    sWin.application->Update();
    m_pIdler->Idle();
    m_pIdler->handler->Update(m_pIdler->clock.now);
  }
  void Frame()
  {
    CList<CInputEvent> none;
    Frame(none);
  }
  // Frames enough for the session to run what was posted.
  void Run()
  {
    for (int i = 0; i < 10; ++i)
      Frame();
  }
  // A press and release of the mouse button over the middle of the button, then the mouse away.
  void Click(TButton& button, CInputEvent::EMouseButton which = CInputEvent::MOUSE_LEFT)
  {
    CVector2<short> const at = button.GetPositionAtScreen(), size = button.GetSize();
    m_Mouse.at = CPoint<int>(at.x + size.x / 2, at.y + size.y / 2);
    Frame();
    for (bool down : {true, false})
    {
      (which == CInputEvent::MOUSE_LEFT ? m_Mouse.left : m_Mouse.right) = down;
      CList<CInputEvent> events;
      events.Append(CInputEvent(&m_Mouse, down ? CInputEvent::MOUSE_DOWN : CInputEvent::MOUSE_UP, which));
      Frame(events);
    }
    m_Mouse.at = CPoint<int>(2, 2);
    Frame();
  }
  void Key(char const* name)
  {
    std::unique_ptr<CKeyBoard> keyboard(CSystem::AccessInstance()->CreateKeyBoard());
    CList<CInputEvent> events;
    events.Append(CInputEvent(keyboard->GetEventFromName(CString(name))));
    Frame(events);
    Frame();
  }
  int CountPosted(std::string const& entry) const { return static_cast<int>(std::count(gPosted.begin(), gPosted.end(), entry)); }
  // The dialogs the idler updates.
  template <class T>
  std::vector<T*> Open() const
  {
    std::vector<T*> found;
    for (auto it = m_pIdler->GetUpdateables().GetHead(); it.IsValid(); ++it)
      if (auto* dialog = dynamic_cast<T*>(*it))
        found.push_back(dialog);
    return found;
  }
  // The countries' indices the dialog's left and right shields show.
  static std::pair<int, int> Shields(CQRVDialog& dialog)
  {
    CQRVDialogGui& window = *dialog.GetWindow();
    return {window.GetShield(CString("LeftShield"))->GetCustomValue(),
            window.GetShield(CString("RightShield"))->GetCustomValue()};
  }
  // A reply dialog of the request registered with the idler, as a click on its icon leaves it.
  CRequestDialog* Opened(CDiplomaticAction* request, int index)
  {
    std::unique_ptr<CDiplomaticAction> owned(request);
    auto* dialog = dynamic_cast<CRequestDialog*>(CreateReplyDialog(m_pIdler.get(), *owned, index));
    if (dialog != nullptr)
      m_pIdler->AddUpdateable(dialog);
    return dialog;
  }

  inline static SLaunchedWindow sWin;
  CTestMouse m_Mouse;
  std::unique_ptr<CTestIdler> m_pIdler;
  CTestSound* m_pSound = nullptr;  // the installed player
};
} // namespace replywindow
