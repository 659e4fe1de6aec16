#pragma once
// The country screen's leaders page: the player's army and navy tradition and discipline, the
// buttons that recruit a general, an admiral, an explorer or a conquistador and that make the
// ruler a general (each enabled while the country may do it, every frame), and a row per living
// leader with his type, name, command and four skills. The orders go through the country.

#include "engine/foundation/ref.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"
#include "game/country/leader.h"
#include "game/screens/countryview.h"

class CLeaderEntry : public CStandardlistboxItem
{
public:
  CLeaderEntry(CInGameIdler* idler, CLeader* leader);
  ~CLeaderEntry() override;

  // Whether the widget is the row's "leader_types" icon.
  bool HasGuiObject(CGuiObject* widget) const;
  CLeader* GetLeader() const { return m_Leader.GetPtr(); }

private:
  CRef<CLeader> m_Leader;
};

class CLeadersView : public CCountryView
{
public:
  CLeadersView(CString const& windowType, CInGameIdler& idler);
  ~CLeadersView() override;

  void Show() override;
  void Update() override;
  CToolTip GetToolTip(CGuiObject* widget) override;
  CString GetName() const override { return CString("LEADER"); }

  void RebuildLeaderList();
  void RecruitGeneral();
  void RecruitAdmiral();
  void RecruitExplorer();
  void RecruitConquistador();
  void ConvertKing();

  // A share as the page writes it: 0.456 is "46%".
  static CString Percent(float share);

private:
  CCountry* Player() const;
  void Recruit(int type);

  CButtonObserverGlue<CLeadersView> m_GeneralGlue;
  CButtonObserverGlue<CLeadersView> m_AdmiralGlue;
  CButtonObserverGlue<CLeadersView> m_ExplorerGlue;
  CButtonObserverGlue<CLeadersView> m_ConquistadorGlue;
  CButtonObserverGlue<CLeadersView> m_RulerGlue;
};
