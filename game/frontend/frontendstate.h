#pragma once
// The main menu: the page shown when the front end starts. Its buttons lead to the settings, the
// game setup (alone), the multiplayer menu (hosting), the credits and the tutorial, to the
// map-position nudge tool (never visible) and out of the program.

#include <memory>

#include "game/frontend/frontendview.h"

class CFixedWindow;
template <class T>
class CButtonObserverGlue;

class CFrontEndState : public CFrontEndView
{
public:
  // The buttons of the window, in the order their glue is attached.
  static constexpr char const* BUTTONS[7] = {"settings_button", "single_player_button", "multi_player_button",
                                             "nudge_button",    "credits_button",       "tutorial_button",
                                             "exit_button"};

  CFrontEndState(CFrontEnd* frontEnd, CFixedWindow* window);
  // Detaches each glue from its button.
  ~CFrontEndState() override;

  void Initialize() override {}
  // The window, without the nudge button.
  void Show() override;
  void Hide() override;
  void Update() override {}
  void OnProvinceClicked(CProvince const*) override {}

  void OpenSettings();
  void SinglePlayer();
  void MultiPlayer();
  void Nudge();
  void Credits();
  void Tutorial();
  void EndGame();

  CFixedWindow* GetWindow() const { return m_pWindow; }

private:
  using Glue = CButtonObserverGlue<CFrontEndState>;
  CFixedWindow* m_pWindow;  // a sub-window of the front end's background
  // One glue per button of BUTTONS, in that order.
  std::unique_ptr<Glue> m_Glue[7];
};
