#pragma once
// The settings screen: the window "menu_settings" with four panes (game, video, audio and
// controls) in which the player changes the video, sound, control and game settings. Every
// choice is made on the screen's own copy and reaches the settings only through Apply, with two
// exceptions: the four volume sliders act at once while the screen is shown (Back takes them
// back), and the gamma slider previews on the display at once. Apply stores the copy, saves
// "settings.txt" and tells the player when a new resolution, refresh rate or multisampling
// level needs a restart, or when the file could not be written.
//
// One class serves the front end's page and the in-game menu's page; they differ only in where
// Back leads. The resolutions and the multisampling table are the graphics settings'; the
// screen neither adds to nor reorders them. Steppers run through their choices as a ring.

#include <memory>

#include "engine/foundation/string.h"
#include "engine/frame/settings.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/scrollbarobserver.h"

class CCheckBox;
class CFixedWindow;
class CGraphics;
class CGraphicsSet;
class CGui;
class CQRVIdler;
class CResolution;
class CScrollbar;

class CSettingsScreen
{
public:
  // The window made, glued and filled from the settings, not shown (the video pane is the
  // one Show opens first); the owner hides it right after.
  explicit CSettingsScreen(CQRVIdler* idler);
  // The window killed; the glue goes with the screen.
  virtual ~CSettingsScreen();
  CSettingsScreen(CSettingsScreen const&) = delete;
  CSettingsScreen& operator=(CSettingsScreen const&) = delete;

  // The window with the pane last chosen, filled again from the settings, in front.
  virtual void Show();
  virtual void Hide();
  virtual bool IsShown() const { return m_bShown; }
  // Once a frame while shown: the volume sliders into the settings.
  virtual void Update();
  // The page the variant returns to; the volumes of the last Show or Apply back.
  virtual void Back() = 0;

  // Stores the copy, saves the file and says what the player must know (see the file comment).
  void Apply();
  // "BackButton" and "ApplyButton" enabled again.
  void OK();
  // The copy and the widgets from the settings; the gamma and volumes take effect at once.
  void LoadSettings();
  // The copy and the sliders into the settings.
  void StoreSettings();
  void SetupPanes();

  // The tabs.
  void OnGame() { ShowPane(m_pGamePane); }
  void OnVideo() { ShowPane(m_pVideoPane); }
  void OnAudio() { ShowPane(m_pAudioPane); }
  void OnControls() { ShowPane(m_pControlsPane); }
  // The steppers; each rewrites its text and touches no setting.
  void OnResolutionLeft() { StepResolution(-1); }
  void OnResolutionRight() { StepResolution(1); }
  void OnRefreshLeft() { StepRefresh(-1); }
  void OnRefreshRight() { StepRefresh(1); }
  void OnMultisampleLeft();
  void OnMultisampleRight();
  void OnAutosaveLeft() { StepAutosave(-1); }
  void OnAutosaveRigth() { StepAutosave(1); }
  // Each down and up event of its box inverts its flag.
  void OnCheckShadowEffect() { m_bShadows = !m_bShadows; }
  void OnCheckTrees() { m_bTrees = !m_bTrees; }
  void OnCheckSimpleWater() { m_bSimpleWater = !m_bSimpleWater; }
  // The display gamma from the slider: 50 is neutral, the display range 0 to 2.
  void OnGamma();

  // The copy, for the tests and the variants.
  int GetResolutionIndex() const { return m_nResolution; }
  int GetRefreshIndex() const { return m_nRefreshRate; }
  int GetMultisampling() const { return m_nMultisampling; }
  CSettings::AUTOSAVE GetAutosave() const { return m_eAutosave; }
  bool GetShadows() const { return m_bShadows; }
  bool GetTrees() const { return m_bTrees; }
  bool GetSimpleWater() const { return m_bSimpleWater; }
  CFixedWindow* GetWindow() const { return m_pWindow; }
  CFixedWindow* GetCurrentPane() const { return m_pCurrentPane; }

  // The slider value that is the neutral gamma, and the slider's span.
  static constexpr float NEUTRAL_GAMMA = 50.0f;
  static constexpr float MAX_GAMMA = 100.0f;

protected:
  // The volumes of the last Show or Apply back into the settings.
  void RestoreVolumes();
  CQRVIdler* GetIdler() const { return m_pIdler; }

private:
  using CButtonGlue = CButtonObserverGlue<CSettingsScreen>;
  using CBoxGlue = CCheckBoxObserverGlue<CSettingsScreen>;

  static std::unique_ptr<CButtonGlue> ClickGlue(CSettingsScreen& owner, void (CSettingsScreen::*click)());
  // Every stepper, tab, Back and Apply button with its glue.
  template <class F>
  void ForEachButtonGlue(F f);
  // The volume sliders into the settings, unless they are locked.
  void CopyVolumes();
  void SetupGamePane();
  void SetupVideoPane();
  void SetupAudioPane();
  void SetupControlsPane();
  void ShowPane(CFixedWindow* pane);
  void HidePanes();
  void StepResolution(int step);
  void StepRefresh(int step);
  void StepAutosave(int step);
  // The resolution at the index, null when the list has none there.
  CResolution* ResolutionAt(int index) const;
  // The position of the device's resolution in the list (-1 when the list has not its size) and
  // of the settings' rate in the list of the resolution at m_nResolution (0 when absent).
  int CurrentResolutionPosition() const;
  int CurrentRefreshPosition() const;
  // The video pane's three texts, and its steppers enabled only where there is a choice.
  void WriteVideoTexts();
  void WriteAutosaveText();
  void SetText(CFixedWindow* pane, char const* name, CString const& text);
  void EnableButton(CFixedWindow* pane, char const* name, bool enabled);
  void ShowDialog(char const* title, char const* description);
  // The gamma slider's value clamped to the slider's span.
  float ClampedGamma() const;

  bool m_bShown = false;
  std::unique_ptr<CButtonGlue> m_ResolutionLeftGlue, m_ResolutionRightGlue, m_RefreshLeftGlue, m_RefreshRightGlue,
      m_MultisampleLeftGlue, m_MultisampleRightGlue;
  int m_nResolution = 0;
  int m_nRefreshRate = 0;
  int m_nMultisampling = 0;
  CQRVIdler* m_pIdler;
  CGraphics* m_pGraphics = nullptr;
  CGui* m_pGui = nullptr;
  CGraphicsSet* m_pSet = nullptr;
  std::unique_ptr<CButtonGlue> m_ApplyGlue, m_BackGlue, m_OKGlue, m_GameTabGlue, m_VideoTabGlue, m_AudioTabGlue,
      m_ControlsTabGlue;
  CBoxGlue m_ShadowsGlue, m_TreesGlue;
  CScrollbarObserverGlue<CSettingsScreen> m_GammaGlue;
  CBoxGlue m_WaterGlue;
  CCheckBox* m_pShadowsBox = nullptr;
  CCheckBox* m_pTreesBox = nullptr;
  CCheckBox* m_pWaterBox = nullptr;
  CCheckBox* m_pOnmapBox = nullptr;
  CScrollbar* m_pGammaSlider = nullptr;
  bool m_bShadows = false;
  bool m_bTrees = false;
  bool m_bSimpleWater = false;
  CScrollbar* m_pMasterSlider = nullptr;
  CScrollbar* m_pEffectSlider = nullptr;
  CScrollbar* m_pMusicSlider = nullptr;
  CFixedWindow* m_pCurrentPane = nullptr;
  CScrollbar* m_pScrollSpeedSlider = nullptr;
  CScrollbar* m_pZoomSpeedSlider = nullptr;
  CScrollbar* m_pAmbientSlider = nullptr;
  CFixedWindow* m_pWindow = nullptr;  // the interface's
  CFixedWindow* m_pGamePane = nullptr;
  CFixedWindow* m_pVideoPane = nullptr;
  CFixedWindow* m_pAudioPane = nullptr;
  CFixedWindow* m_pControlsPane = nullptr;
  CSettings::AUTOSAVE m_eAutosave = CSettings::NEVER;
  std::unique_ptr<CButtonGlue> m_AutosaveLeftGlue, m_AutosaveRightGlue;
  float m_fSavedAmbient = 0.0f, m_fSavedMaster = 0.0f, m_fSavedEffect = 0.0f, m_fSavedMusic = 0.0f;
  // A stored master volume below -0.01 (sound off) locks the volume sliders for good.
  bool m_bVolumesLocked = false;
};
