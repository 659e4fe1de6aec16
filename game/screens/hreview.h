#pragma once
// The window of the empire of princes ("hre_window"): the emperor's shield and name, each
// landed elector's shield over the shield of the country it would vote for and the player's
// relation with it, and the shields of the princes (landed countries whose capital is in the
// empire), fifteen to a row. Every shield selects its country's capital and centres the map on
// it. "dismantel_button" is enabled while the player may dismantle the empire; a click posts
// the order. Each showing is a picture of its moment: only the dismantle button follows the
// game. Showing stores nothing in the game state (the votes are computed, not determined).

#include <memory>
#include <vector>

#include "engine/foundation/string.h"
#include "engine/gui/buttonobserver.h"
#include "game/country/countrytag.h"
#include "game/state/tooltip.h"

class CButtonStandard;
class CFixedWindow;
class CGuiObject;
class CQRVWindowIdler;
class CTextBox;

// One shield of the window: its button, its country, its click.
class CHREMember
{
public:
  CHREMember(CCountryTag const& country, CButtonStandard* shield);
  virtual ~CHREMember();
  CHREMember(CHREMember const&) = delete;
  CHREMember& operator=(CHREMember const&) = delete;

  virtual void Show();
  virtual void Hide();
  // The country owns at least one province.
  bool Exists() const;
  // The country's capital is a member province of the empire.
  bool IsEmpire() const;
  void OpenDiplomacy();
  CButtonStandard* GetShield() const { return m_pShield; }
  CCountryTag const& GetCountry() const { return m_Country; }

protected:
  CButtonStandard* m_pShield;  // the interface's
  CCountryTag m_Country;
  CButtonObserverGlue<CHREMember> m_ClickGlue;
};

// An elector's shield, the shield of its candidate and the player's relation with it (none for
// the player's own country).
class CHREElector : public CHREMember
{
public:
  CHREElector(CCountryTag const& country, CButtonStandard* shield, CButtonStandard* voteShield, CTextBox* relation);
  ~CHREElector() override;

  void Show() override;
  void Hide() override;
  // The candidate on the vote shield and the relation value in its box.
  void Update();
  void OpenVoteeDiplomacy();
  CButtonStandard* GetVoteShield() const { return m_pVoteShield; }
  CTextBox* GetRelation() const { return m_pRelation; }
  CCountryTag const& GetVotee() const { return m_Votee; }

private:
  CButtonStandard* m_pVoteShield;  // the interface's
  CCountryTag m_Votee;
  CTextBox* m_pRelation;  // the interface's; null for the player's own country
  CButtonObserverGlue<CHREElector> m_VoteGlue;
};

class CHREView
{
public:
  // The window of the idler's interface and set, hidden.
  explicit CHREView(CQRVWindowIdler& idler);
  ~CHREView();
  CHREView(CHREView const&) = delete;
  CHREView& operator=(CHREView const&) = delete;

  // The rows and widgets of the showing before go; the window is built anew and shown.
  void Show();
  // The window and every row hidden, the widgets detached from the window.
  void Hide();
  void Close() { Hide(); }
  bool IsShown() const { return m_bShown; }
  // The dismantle button follows the player's right to dismantle.
  void Update();
  // Posts the dismantling for the player's country.
  void Dismantle();
  // The emperor's shield clicked.
  void OpenDiplomacy(CGuiObject* widget);
  CToolTip GetToolTip(CGuiObject* widget) const;

  CFixedWindow* GetWindow() const { return m_pWindow; }

  // The x of the first of count widgets centred on x with the step between them (truncated).
  static int CentredStart(int x, int count, int step);
  // Where the j-th of count princes stands from the first place and the step, fifteen to a row.
  static void PlaceMember(int j, int count, int x, int y, int stepX, int stepY, int& atX, int& atY);

  // Princes per row.
  static constexpr int MEMBERS_PER_ROW = 15;

private:
  // The widgets and glues of the showing before: glues detached, widgets killed, rows deleted.
  void DiscardRows();
  CString DismantleToolTip() const;

  CQRVWindowIdler& m_Idler;
  CFixedWindow* m_pWindow = nullptr;  // the interface's
  bool m_bShown = false;
  CButtonObserverGlue<CHREView> m_CloseGlue;
  CButtonObserverGlue<CHREView> m_DismantleGlue;
  CButtonObserverGlue<CHREView> m_ShieldGlue;
  std::vector<std::unique_ptr<CHREMember>> m_Members;
  std::vector<std::unique_ptr<CHREElector>> m_Electors;
};

// Opens a shield's country: its capital selected (when not selected) and the map centred on it.
// Nothing for a country without a capital.
void OpenCountryCapital(CCountryTag const& country);
