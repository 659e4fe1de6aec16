#pragma once
// What every page whose contents come later has: a titled window (a sub-window of the front
// end's background, or a window of its own that the page kills) and a button "back_button" that
// returns to the page it came from; a page may name one more button for its one action.

#include <memory>

#include "game/frontend/frontendview.h"

class CFixedWindow;
template <class T>
class CButtonObserverGlue;

class CStandInPage : public CFrontEndView
{
public:
  // ownsWindow: the page made the window and kills it when it goes. action: the button whose
  // click runs Action (none when null).
  CStandInPage(CFrontEnd* frontEnd, CFixedWindow* window, bool ownsWindow, EViewState back,
               char const* action = nullptr);
  ~CStandInPage() override;

  void Initialize() override {}
  void Show() override;
  void Hide() override;
  void Update() override {}

  // The back button's click: the page it returns to becomes current.
  void Back();
  // The action button's click.
  virtual void Action() {}
  CFixedWindow* GetWindow() const { return m_pWindow; }
  bool IsShown() const;

private:
  void RunAction() { Action(); }

  CFixedWindow* m_pWindow;
  bool m_bOwnsWindow;
  EViewState m_eBack;
  char const* m_pAction;
  std::unique_ptr<CButtonObserverGlue<CStandInPage>> m_pBackGlue, m_pActionGlue;
};
