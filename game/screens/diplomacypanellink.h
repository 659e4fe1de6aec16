#pragma once
// What a dialog opened from the diplomacy panel asks of the panel: whether it is still shown
// (the dialog lives only as long), and to compare its action rows again once an order went out.
// The token expires with the panel, which may go first at the game's end.

#include <memory>

// A money slider's value (0 to 100) as a share of a sum, in single precision and cut towards
// zero: 50 of 333 is 166, 50 of 123.9 is 61, 50 of -10 is -5.
inline int SliderShare(float sliderValue, float whole)
{
  return static_cast<int>(sliderValue / 100.0f * whole);
}

class CDiplomacyPanelLink
{
public:
  CDiplomacyPanelLink() = default;
  virtual ~CDiplomacyPanelLink() = default;
  CDiplomacyPanelLink(CDiplomacyPanelLink const&) = delete;
  CDiplomacyPanelLink& operator=(CDiplomacyPanelLink const&) = delete;
  virtual bool IsShown() const = 0;
  virtual void RefreshActionList() = 0;
  std::weak_ptr<bool> GetAlive() const { return m_pAlive; }

private:
  std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

// A dialog's hold on the panel that opened it: shown only while the panel lives and is shown.
class CDiplomacyPanelHold
{
public:
  explicit CDiplomacyPanelHold(CDiplomacyPanelLink* panel)
    : m_pPanel(panel), m_Alive(panel != nullptr ? panel->GetAlive() : std::weak_ptr<bool>()) {}
  bool IsShown() const { return !m_Alive.expired() && m_pPanel->IsShown(); }
  void RefreshActionList() const
  {
    if (!m_Alive.expired())
      m_pPanel->RefreshActionList();
  }

private:
  CDiplomacyPanelLink* m_pPanel;
  std::weak_ptr<bool> m_Alive;
};
