#pragma once
// The diplomacy panel of a foreign province's owner, on the province panel's sub-window
// "diplomacy": what the player knows of the owner (name, government, its status towards the
// player, the player's opinion of it, ruler, culture, reputation, stability, prestige) and
// one row per diplomatic action the player's country may address to it. A row is enabled
// while its action is possible and no diplomat of the player is on the way to the owner; a
// click opens the action's confirmation, whose Agree posts the order. Nothing here changes
// the game: the order checks again as it executes.

#include <memory>
#include <vector>

#include "engine/graphics/graphicsset.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"
#include "game/country/countrytag.h"
#include "game/screens/diplomacypanellink.h"
#include "game/screens/qrvdialog.h"
#include "game/state/tooltip.h"

class CCountry;
class CDiplomaticAction;
class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CProvinceView;
class CQRIcon;
class CDiplomacyView;

// The text key of the chance of acceptance in percent: impossible at 0 or below, then very
// unlikely, unlikely (from 10), maybe (20), likely (50), very likely (75).
char const* DiplomaticChanceKey(int acceptance);

// The ruler's line: the title, a blank and the name; the name alone when that is longer
// than 32 characters.
CString RulerLine(CString const& title, CString const& name);

// One action of the list: its title, and its button opening the confirmation.
class CDiplomaticActionItem : public CStandardlistboxItem
{
public:
  // Takes the action over.
  CDiplomaticActionItem(CInGameIdler* idler, CDiplomacyView* view, CDiplomaticAction* action);
  ~CDiplomaticActionItem() override;

  CDiplomaticAction* GetAction() const { return m_pAction.get(); }
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return m_bEnabled; }
  bool HasGuiObject(CGuiObject* widget) const;

private:
  void Clicked();

  CButtonObserverGlue<CDiplomaticActionItem> m_ClickGlue;
  CDiplomacyView* m_pView;
  std::unique_ptr<CDiplomaticAction> m_pAction;
  bool m_bEnabled = true;
};

// The confirmation of one action: its title and request, both countries' shields and the
// chance of acceptance (empty for an action that needs none). Agree posts the action; the
// dialog ends unposted once the panel is hidden, shows another country, or the action is no
// longer possible.
class CStandadDiplomacyDialogue : public CQRVDialog
{
public:
  // Keeps a copy of the action.
  CStandadDiplomacyDialogue(CInGameIdler* idler, CDiplomacyView* view, CDiplomaticAction const& action);
  ~CStandadDiplomacyDialogue() override;

  void OnAccept() override;
  bool IsValid() override;
  CDiplomaticAction* GetAction() const { return m_pAction.get(); }

private:
  CInGameIdler* m_pIdler;
  CDiplomacyView* m_pView;
  std::weak_ptr<bool> m_ViewAlive;  // the view may go first, at the game's end
  std::unique_ptr<CDiplomaticAction> m_pAction;
};

class CDiplomacyView : public CDiplomacyPanelLink
{
public:
  CDiplomacyView(CInGameIdler* idler, CProvinceView* panel, CFixedWindow* window);
  ~CDiplomacyView() override;
  CDiplomacyView(CDiplomacyView const&) = delete;
  CDiplomacyView& operator=(CDiplomacyView const&) = delete;

  void SetCountry(CCountryTag const& country);
  CCountryTag const& GetCountry() const { return m_Country; }
  // Its widgets answer in the scope "diplomacy_view".
  void Show();
  void Hide();
  bool IsShown() const override;
  // Each frame while shown: the texts, and the rows (rebuilt only when the actions changed).
  void Update();
  CToolTip GetToolTip(CGuiObject* widget) const;
  CFixedWindow* GetWindow() const { return m_pWindow; }
  // The idea icons, made on the view's own graphics set and deleted with it.
  std::vector<CQRIcon*> const& GetIdeaIcons() const { return m_IdeaIcons; }

  // A row's click: the peace window for a peace offer, else the action's confirmation.
  void ActionSelected(CDiplomaticAction const& action);
  // Whether an action of the player towards the shown country may be sent now.
  bool MaySend(CDiplomaticAction& action) const;
  // The rows' enabled states compared again with the game's.
  void RefreshActionList() override;
  // "toggle_diploview_button": the owner's opinion of every country it knows in place of the
  // actions, lowest first at the first opening, the order reversed at each further opening;
  // every second click closes it.
  void ToggleRelations();
  bool IsRelationListShown() const { return m_bRelations; }
  // "sortby_nation_button": the opinion list by name, Z to A at the first click, then the
  // other way at each further click; the name order holds until the list closes.
  void SortByNation();

private:
  void FillTexts();
  void CreateIdeaIcons();
  // The ties list, the three advisor seats, the land and naval levels and the idea icons.
  void FillCourtAndIdeas(CCountry& target);
  void SetText(char const* box, CString const& text) const;
  CStandardlistbox* ActionList() const;
  CStandardlistbox* RelationList() const;
  void FillRelations();
  void ShowSortButton(bool shown) const;

  static constexpr int IDEA_ICONS = 12;
  CInGameIdler* m_pIdler;
  CProvinceView* m_pPanel;
  CFixedWindow* m_pWindow;  // the panel's
  CCountryTag m_Country;

  CButtonObserverGlue<CDiplomacyView> m_ToggleGlue;
  CButtonObserverGlue<CDiplomacyView> m_SortGlue;
  bool m_bByName = false;
  bool m_bNameDirection = false;  // flipped at each click
  bool m_bRelations = false;
  bool m_bHighestFirst = true;  // flipped as the list opens
  std::vector<int> m_RowKinds;  // the keyword and form of each row, to tell when they change
  // The icons hang on the window but are the view's: the set they were made on outlives them.
  CGraphicsSet m_IdeaSet;
  std::vector<CQRIcon*> m_IdeaIcons;
};
