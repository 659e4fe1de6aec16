#pragma once
// The tutorial's page of the front end, on the background's sub-window "tutorial_panel": eight
// chapter buttons and a back button to the main menu. A chapter button prepares the game for
// that chapter (its country, its saved game or the first start date), posts the local player
// and the chapter's country, and has the front end launch the game once the player holds the
// country; the running game then plays the chapter.

#include <memory>
#include <set>
#include <string>

#include "game/country/countrytag.h"
#include "game/frontend/frontendview.h"

class CFixedWindow;
class CGuiObject;
class CTutorial;
template <class T>
class CButtonObserverGlue;

class CTutorialScreen : public CFrontEndView
{
public:
  static constexpr char const* LOCAL_PLAYER = "Mr Human";

  CTutorialScreen(CFrontEnd* frontEnd, CFixedWindow* window);
  ~CTutorialScreen() override;

  void Initialize() override {}
  void Show() override;
  void Hide() override;
  // Launches the chosen chapter's game once the orders have made the player its country.
  void Update() override;

  // A chapter button's click.
  void Click(CGuiObject* clicked);
  void Back();

  // The chapter number a button starts; 0 for any other name.
  static int ChapterOfButton(CString const& name);
  CTutorial& GetTutorial() const { return *m_pTutorial; }
  bool IsShown() const;
  bool IsLaunchPending() const { return m_Pending.IsCountry(); }

private:
  using Glue = CButtonObserverGlue<CTutorialScreen>;
  // The game state for a chapter: its save loaded or the first start date; false on a save
  // that fails to load (the game is then back at its start).
  bool Prepare(CString const& save);
  void ReportWidgets();

  CFixedWindow* m_pWindow;
  std::unique_ptr<Glue> m_pChapterGlue, m_pBackGlue;
  std::unique_ptr<CTutorial> m_pTutorial;
  CCountryTag m_Pending;  // the country of the chapter whose launch waits for its orders
  std::set<std::string> m_Reported;
  std::set<int> m_Refused;  // chapters whose country is none, logged once
};
