#pragma once
// The grant of war subsidies, opened from the diplomacy panel's row: the monthly sum as a share
// (the slider, 0 to 100) of the player's estimated monthly income, cut to whole ducats, and the
// months in steps of six from 6 to 60, 12 at first. Agree posts the grant with the sum and the
// months last shown; it stays disabled while the sum is 0 or less, which the grant would refuse
// as it executes. The dialog ends unposted once the panel is hidden.

#include <memory>

#include "engine/gui/buttonobserver.h"
#include "game/screens/qrvdialog.h"

class CDiplomacyView;
class CDiplomaticAction;
class CWarSubsidy;

class CWarSubsidyDialog : public CQRVDialog
{
public:
  static constexpr int DURATION_STEP = 6;
  static constexpr int MAX_DURATION = 60;  // months
  static constexpr int START_DURATION = 12;

  // Keeps a copy of the action.
  CWarSubsidyDialog(CQRVIdler* idler, CWarSubsidy const& subsidy, CDiplomacyView* view);
  ~CWarSubsidyDialog() override;

  // The base's answer; the sum follows the slider on every frame, the last one included.
  bool Update() override;
  void OnAccept() override;
  void OnDecline() override;
  // While the panel that opened it is shown.
  bool IsValid() override;

  // 60 wraps to 6, 6 to 60.
  void IncreaseDuration();
  void DecreaseDuration();
  static int NextDuration(int months);
  static int PreviousDuration(int months);
  // The slider's share of the income, cut towards zero: 50 of 7.9 is 3.
  static int SumOf(float slider, float income);
  // The action the panel opens this dialog for: a grant (not its cancellation).
  static bool Grants(CDiplomaticAction const& action);

  int GetAmount() const { return m_nAmount; }
  int GetDuration() const { return m_nDuration; }
  CWarSubsidy* GetSubsidy() const { return m_pSubsidy.get(); }

private:
  void ShowAmount(int amount);
  void ShowDuration();
  float SliderValue() const;

  std::unique_ptr<CWarSubsidy> m_pSubsidy;
  CButtonObserverGlue<CWarSubsidyDialog> m_IncreaseGlue;
  CButtonObserverGlue<CWarSubsidyDialog> m_DecreaseGlue;
  int m_nAmount = 0;  // ducats a month
  int m_nDuration = START_DURATION;
  CDiplomacyView* m_pView;
  std::weak_ptr<bool> m_ViewAlive;  // the view may go first, at the game's end
};
