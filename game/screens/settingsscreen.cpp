/*
 * Runs the settings window: it loads the stored settings into widgets and pending members, lets
 * the player step through them, and writes them back on Apply. Size, refresh rate, multisampling
 * and autosave interval stay pending until then, while volumes go to the settings on each Update
 * and gamma to the display as the slider moves. The constructor must find the window and panes
 * before it attaches the glues, and set up the panes before LoadSettings fills their widgets. The
 * helpers skip a null widget, so a layout may lack some.
 */
#include "game/screens/settingsscreen.h"

#include <algorithm>
#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/graphicssettings.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/state/gamestate.h"

namespace
{
char const* const WINDOW = "menu_settings";
char const* const INFO_DIALOG = "DefaultInfoDialog";
// Every button of the window and the panes that the screen glues, with the pane it lives in.
char const* const GAME_PANE = "menu_settings_GAME";
char const* const VIDEO_PANE = "menu_settings_VIDEO";
char const* const AUDIO_PANE = "menu_settings_AUDIO";
char const* const CONTROLS_PANE = "menu_settings_CONTROLS";
// StepAutosave wraps at this count and casts the result, so the values 0 to 4 must all be valid
// CSettings::AUTOSAVE choices.
constexpr int AUTOSAVE_CHOICES = 5;

CString Localised(char const* key)
{
  CString text(key);
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
    text = texts->CreateText(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  return text;
}

CGraphicsSettings& Graphics()
{
  return CSettings::AccessInstance()->GetGraphicsSettings();
}

CArray<CResolution>& Resolutions()
{
  return Graphics().GetResolutions();
}

// The position of the value in the list, 0 when absent.
int PositionOf(CArray<int> const& rates, int rate)
{
  for (int i = 0; i < rates.GetSize(); ++i)
    if (rates[i] == rate)
      return i;
  return 0;
}

CString Decimal(int value)
{
  return CString(std::to_string(value).c_str());
}

// Each caller passes the stored setting as the fallback, so storing through a missing slider
// writes back what was there.
float Value(CScrollbar* slider, float fallback)
{
  return slider != nullptr ? slider->GetValue() : fallback;
}

void SetValue(CScrollbar* slider, float value)
{
  if (slider != nullptr)
    slider->SetValue(value, false);
}
} // namespace

// These buttons need only the click, so the glue's other callbacks stay null. The caller owns the
// result.
std::unique_ptr<CSettingsScreen::CButtonGlue> CSettingsScreen::ClickGlue(CSettingsScreen& owner,
                                                                         void (CSettingsScreen::*click)())
{
  return std::make_unique<CButtonGlue>(owner, click, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr);
}

// The glues are made in the initialiser list, but nothing is attached until the window exists.
// When it cannot be made, the constructor logs that and returns, leaving a screen whose Show does
// nothing.
CSettingsScreen::CSettingsScreen(CQRVIdler* idler)
  : m_ResolutionLeftGlue(ClickGlue(*this, &CSettingsScreen::OnResolutionLeft)),
    m_ResolutionRightGlue(ClickGlue(*this, &CSettingsScreen::OnResolutionRight)),
    m_RefreshLeftGlue(ClickGlue(*this, &CSettingsScreen::OnRefreshLeft)),
    m_RefreshRightGlue(ClickGlue(*this, &CSettingsScreen::OnRefreshRight)),
    m_MultisampleLeftGlue(ClickGlue(*this, &CSettingsScreen::OnMultisampleLeft)),
    m_MultisampleRightGlue(ClickGlue(*this, &CSettingsScreen::OnMultisampleRight)), m_pIdler(idler),
    m_ApplyGlue(ClickGlue(*this, &CSettingsScreen::Apply)), m_BackGlue(ClickGlue(*this, &CSettingsScreen::Back)),
    m_OKGlue(ClickGlue(*this, &CSettingsScreen::OK)), m_GameTabGlue(ClickGlue(*this, &CSettingsScreen::OnGame)),
    m_VideoTabGlue(ClickGlue(*this, &CSettingsScreen::OnVideo)),
    m_AudioTabGlue(ClickGlue(*this, &CSettingsScreen::OnAudio)),
    m_ControlsTabGlue(ClickGlue(*this, &CSettingsScreen::OnControls)),
    m_ShadowsGlue(*this, nullptr, &CSettingsScreen::OnCheckShadowEffect, &CSettingsScreen::OnCheckShadowEffect,
                  nullptr),
    m_TreesGlue(*this, nullptr, &CSettingsScreen::OnCheckTrees, &CSettingsScreen::OnCheckTrees, nullptr),
    m_GammaGlue(*this, &CSettingsScreen::OnGamma, nullptr, nullptr, nullptr),
    m_WaterGlue(*this, nullptr, &CSettingsScreen::OnCheckSimpleWater, &CSettingsScreen::OnCheckSimpleWater, nullptr),
    m_AutosaveLeftGlue(ClickGlue(*this, &CSettingsScreen::OnAutosaveLeft)),
    m_AutosaveRightGlue(ClickGlue(*this, &CSettingsScreen::OnAutosaveRigth))
{
  if (auto* windowIdler = dynamic_cast<CQRVWindowIdler*>(idler))
  {
    m_pGraphics = windowIdler->GetGraphics();
    m_pGui = &windowIdler->GetGui();
    m_pSet = &windowIdler->GetSet();
  }
  if (m_pGui != nullptr && m_pSet != nullptr)
    m_pWindow = m_pGui->CreateFixedWindow(CString(WINDOW), *m_pSet);
  if (m_pWindow == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "The settings screen has no window " << WINDOW << std::endl;
    return;
  }
  m_pGamePane = m_pWindow->GetSubWindow(CString(GAME_PANE));
  m_pVideoPane = m_pWindow->GetSubWindow(CString(VIDEO_PANE));
  m_pAudioPane = m_pWindow->GetSubWindow(CString(AUDIO_PANE));
  m_pControlsPane = m_pWindow->GetSubWindow(CString(CONTROLS_PANE));
  // The video pane is the first one Show brings up. ShowPane replaces it later, so the window
  // reopens on the pane last chosen.
  m_pCurrentPane = m_pVideoPane;
  ForEachButtonGlue([](TButton* button, CButtonGlue* glue) { button->Attach(glue); });

  // Made hidden: its owner shows it only when the player opens it, and Show builds the texts
  // then (showing it here would draw every pane's texts at the game's start for nothing).
  SetupPanes();
  LoadSettings();
}

// The glues come off before KillWindow, while the button, box and slider pointers still lead to
// live widgets; the glues themselves are destroyed only after this body. With no window nothing
// was attached.
CSettingsScreen::~CSettingsScreen()
{
  if (m_pWindow == nullptr)
    return;
  ForEachButtonGlue([](TButton* button, CButtonGlue* glue) { button->Detach(glue); });
  for (auto [box, glue] : {std::pair{m_pShadowsBox, &m_ShadowsGlue}, std::pair{m_pTreesBox, &m_TreesGlue},
                           std::pair{m_pWaterBox, &m_WaterGlue}})
    if (box != nullptr)
      box->Detach(glue);
  if (m_pGammaSlider != nullptr)
    m_pGammaSlider->Detach(&m_GammaGlue);
  m_pWindow->KillWindow();
}

// Calls f with each listed button that exists and its glue. The constructor attaches and the
// destructor detaches through this one table, so a button added here is handled in both. The table
// is built anew on each call from the pane pointers, which must be the same both times for the
// pairs to match.
template <class F>
void CSettingsScreen::ForEachButtonGlue(F f)
{
  struct SBinding
  {
    CFixedWindow* window;
    char const* name;
    CButtonGlue* glue;
  };
  SBinding const bindings[] = {
      {m_pWindow, "BackButton", m_BackGlue.get()},
      {m_pWindow, "ApplyButton", m_ApplyGlue.get()},
      {m_pWindow, "settings_tab_1", m_GameTabGlue.get()},
      {m_pWindow, "settings_tab_2", m_VideoTabGlue.get()},
      {m_pWindow, "settings_tab_3", m_AudioTabGlue.get()},
      {m_pWindow, "settings_tab_4", m_ControlsTabGlue.get()},
      {m_pVideoPane, "decrease_resolution_button", m_ResolutionLeftGlue.get()},
      {m_pVideoPane, "increase_resolution_button", m_ResolutionRightGlue.get()},
      {m_pVideoPane, "decrease_refreshrate_button", m_RefreshLeftGlue.get()},
      {m_pVideoPane, "increase_refreshrate_button", m_RefreshRightGlue.get()},
      {m_pGamePane, "decrease_autosave_button", m_AutosaveLeftGlue.get()},
      {m_pGamePane, "increase_autosave_button", m_AutosaveRightGlue.get()},
      {m_pVideoPane, "decrease_multisample_button", m_MultisampleLeftGlue.get()},
      {m_pVideoPane, "increase_multisample_button", m_MultisampleRightGlue.get()},
  };
  for (SBinding const& binding : bindings)
    if (binding.window != nullptr)
      if (TButton* button = binding.window->GetButton(CString(binding.name)))
        f(button, binding.glue);
}

void CSettingsScreen::SetupPanes()
{
  SetupGamePane();
  SetupVideoPane();
  SetupAudioPane();
  SetupControlsPane();
}

void CSettingsScreen::SetupGamePane()
{
  // The only place the screen reads the interval: Back keeps the choice until Apply stores it.
  m_eAutosave = CSettings::AccessInstance()->GetAutosave();
  WriteAutosaveText();
}

void CSettingsScreen::SetupVideoPane()
{
  if (m_pVideoPane == nullptr)
    return;
  m_pShadowsBox = m_pVideoPane->GetCheckbox(CString("shadows_checkbox"));
  m_pTreesBox = m_pVideoPane->GetCheckbox(CString("trees_checkbox"));
  m_pWaterBox = m_pVideoPane->GetCheckbox(CString("water_checkbox"));
  // This box gets no glue: StoreSettings reads its state directly. The other three report their
  // changes through glues, and the gamma slider previews while it moves.
  m_pOnmapBox = m_pVideoPane->GetCheckbox(CString("onmap_checkbox"));
  m_pGammaSlider = m_pVideoPane->GetScrollbar(CString("gamma_slider"));
  for (auto [box, glue] : {std::pair{m_pShadowsBox, &m_ShadowsGlue}, std::pair{m_pTreesBox, &m_TreesGlue},
                           std::pair{m_pWaterBox, &m_WaterGlue}})
    if (box != nullptr)
      box->Attach(glue);
  if (m_pGammaSlider != nullptr)
    m_pGammaSlider->Attach(&m_GammaGlue);
}

void CSettingsScreen::SetupAudioPane()
{
  if (m_pAudioPane == nullptr)
    return;
  m_pMasterSlider = m_pAudioPane->GetScrollbar(CString("mastervolume_slider"));
  m_pEffectSlider = m_pAudioPane->GetScrollbar(CString("effectvolume_slider"));
  m_pMusicSlider = m_pAudioPane->GetScrollbar(CString("musicvolume_slider"));
  m_pAmbientSlider = m_pAudioPane->GetScrollbar(CString("ambient_slider"));
}

void CSettingsScreen::SetupControlsPane()
{
  if (m_pControlsPane == nullptr)
    return;
  m_pScrollSpeedSlider = m_pControlsPane->GetScrollbar(CString("scrollspeed_slider"));
  m_pZoomSpeedSlider = m_pControlsPane->GetScrollbar(CString("zoomspeed_slider"));
}

void CSettingsScreen::HidePanes()
{
  for (CFixedWindow* pane : {m_pGamePane, m_pVideoPane, m_pAudioPane, m_pControlsPane})
    if (pane != nullptr)
      pane->Hide();
}

// A null pane is refused before anything is hidden, so a tab whose pane the layout lacks leaves
// the current one on screen.
void CSettingsScreen::ShowPane(CFixedWindow* pane)
{
  if (pane == nullptr)
    return;
  HidePanes();
  m_pCurrentPane = pane;
  pane->Show();
}

// LoadSettings runs at each opening, so a pending size, rate or check box left from an earlier
// visit gives way to the stored value. The panes are all hidden first so that only the current one
// is visible.
void CSettingsScreen::Show()
{
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Show();
  HidePanes();
  if (m_pCurrentPane != nullptr)
    m_pCurrentPane->Show();
  LoadSettings();
  m_pWindow->MoveToFront();
  m_bShown = true;
}

void CSettingsScreen::Hide()
{
  if (m_pWindow != nullptr)
  {
    m_pWindow->Hide();
    HidePanes();
  }
  m_bShown = false;
}

void CSettingsScreen::Update()
{
  CopyVolumes();
}

// Writes the slider positions straight into the settings, so a drag takes effect before Apply. The
// m_fSaved members keep the values to return to.
void CSettingsScreen::CopyVolumes()
{
  // Locked sliders cannot move; copying them would turn the stored "sound off" into a volume.
  if (m_bVolumesLocked)
    return;
  CSettings* settings = CSettings::AccessInstance();
  settings->SetMasterVolume(Value(m_pMasterSlider, settings->GetMasterVolume()));
  settings->SetEffectsVolume(Value(m_pEffectSlider, settings->GetEffectsVolume()));
  settings->SetMusicVolume(Value(m_pMusicSlider, settings->GetMusicVolume()));
  settings->SetAmbientVolume(Value(m_pAmbientSlider, settings->GetAmbientVolume()));
}

// Puts back the volumes as they were at the last LoadSettings or StoreSettings, undoing what
// CopyVolumes has written since. It leaves the sliders alone, so a later CopyVolumes would write
// their positions again unless LoadSettings has reset them.
void CSettingsScreen::RestoreVolumes()
{
  CSettings* settings = CSettings::AccessInstance();
  settings->SetMasterVolume(m_fSavedMaster);
  settings->SetEffectsVolume(m_fSavedEffect);
  settings->SetMusicVolume(m_fSavedMusic);
  settings->SetAmbientVolume(m_fSavedAmbient);
}

// Gives null for an index out of range, so the -1 of CurrentResolutionPosition and an empty list
// both come out as no entry.
CResolution* CSettingsScreen::ResolutionAt(int index) const
{
  CArray<CResolution>& list = Resolutions();
  return index >= 0 && index < list.GetSize() ? &list[index] : nullptr;
}

int CSettingsScreen::CurrentResolutionPosition() const
{
  if (m_pGraphics == nullptr)
    return 0;
  CPoint<int> const device = m_pGraphics->GetResolution();
  CArray<CResolution>& list = Resolutions();
  for (int i = 0; i < list.GetSize(); ++i)
    if (list[i].GetWidth() == device.x && list[i].GetHeight() == device.y)
      return i;
  // A size the list has not (a window the player resized): no entry is current, the drawn size
  // shows, and a step picks an entry.
  return -1;
}

// Reads m_nResolution, so that must be set first. The stored rate is looked up among the chosen
// entry's rates: with 60, 75 and 144 in the entry and 75 stored the result is 1, and for a rate
// the entry lacks it is 0.
int CSettingsScreen::CurrentRefreshPosition() const
{
  CResolution const* resolution = ResolutionAt(m_nResolution);
  return resolution != nullptr ? PositionOf(resolution->GetRefreshRates(), Graphics().GetRefreshRate()) : 0;
}

void CSettingsScreen::LoadSettings()
{
  CSettings* settings = CSettings::AccessInstance();
  m_nResolution = CurrentResolutionPosition();
  m_nRefreshRate = CurrentRefreshPosition();

  m_nMultisampling = Graphics().GetMultisamplingLevel();
  // With no supported level in the table the arrows could lead only to 0, so both are disabled.
  bool anySupported = false;
  for (SMultiSamplingData const& level : CGraphicsSettings::_MultiSamlingData)
    anySupported = anySupported || level.bSupported;
  EnableButton(m_pVideoPane, "decrease_multisample_button", anySupported);
  EnableButton(m_pVideoPane, "increase_multisample_button", anySupported);
  WriteVideoTexts();

  // The value change that follows sets the display gamma from the stored value.
  SetValue(m_pGammaSlider, Graphics().GetGamma());

  m_bShadows = Graphics().UseShadows();
  CMapRenderingOptions const* map = settings->GetMapRenderOptions();
  m_bTrees = map->RenderTrees();
  m_bSimpleWater = map->UseSimpleWater();
  auto put = [](CCheckBox* box, bool down) {
    if (box == nullptr)
      return;
    if (down)
      box->SetDownWithoutNotify();
    else
      box->SetUpWithoutNotify();
  };
  put(m_pShadowsBox, m_bShadows);
  put(m_pTreesBox, m_bTrees);
  // Down is full water: the box is up while simple water is on.
  put(m_pWaterBox, !m_bSimpleWater);
  put(m_pOnmapBox, map->UseOnmapObjects());

  m_fSavedMaster = settings->GetMasterVolume();
  m_fSavedEffect = settings->GetEffectsVolume();
  m_fSavedMusic = settings->GetMusicVolume();
  m_fSavedAmbient = settings->GetAmbientVolume();
  SetValue(m_pMasterSlider, m_fSavedMaster);
  SetValue(m_pEffectSlider, m_fSavedEffect);
  SetValue(m_pMusicSlider, m_fSavedMusic);
  SetValue(m_pAmbientSlider, m_fSavedAmbient);
  // A stored -1 would pass this test and lock the sliders, while -0.001, the kind of error
  // rounding leaves around 0, would not. The flag is not cleared here when a later load finds a
  // normal volume, and CopyVolumes does nothing once it is set.
  if (m_fSavedMaster < -0.01f)
  {
    m_bVolumesLocked = true;
    for (CScrollbar* slider : {m_pMasterSlider, m_pEffectSlider, m_pMusicSlider, m_pAmbientSlider})
      if (slider != nullptr)
        slider->PermaLock();
  }

  SetValue(m_pScrollSpeedSlider, settings->GetScrollSpeed());
  SetValue(m_pZoomSpeedSlider, settings->GetZoomSpeed());
}

// Writes the pending choices except size, rate and multisampling, which Apply handles because they
// need a device reset or a restart. Only the settings in memory change here; Apply saves them
// afterwards.
void CSettingsScreen::StoreSettings()
{
  CSettings* settings = CSettings::AccessInstance();
  Graphics().UseShadows(m_bShadows);
  if (m_pGraphics != nullptr)
  {
    if (m_bShadows)
      m_pGraphics->CreateShadowTextures();
    else
      m_pGraphics->ReleaseShadowTextures();
  }
  CMapRenderingOptions* map = settings->GetMapRenderOptions();
  map->SetRenderTrees(m_bTrees);
  map->SetSimpleWater(m_bSimpleWater);
  settings->SetAutosave(m_eAutosave);

  float const gamma = ClampedGamma();
  Graphics().SetGamma(gamma);
  // The device takes a factor relative to NEUTRAL_GAMMA, so a slider at that value gives 1, while
  // the setting keeps the slider's own scale.
  if (m_pGraphics != nullptr)
    m_pGraphics->SetGamma(gamma / NEUTRAL_GAMMA);

  CopyVolumes();
  // The applied volumes become the ones to return to; without this RestoreVolumes would undo them.
  m_fSavedMaster = settings->GetMasterVolume();
  m_fSavedEffect = settings->GetEffectsVolume();
  m_fSavedMusic = settings->GetMusicVolume();
  m_fSavedAmbient = settings->GetAmbientVolume();

  settings->SetScrollSpeed(Value(m_pScrollSpeedSlider, settings->GetScrollSpeed()));
  settings->SetZoomSpeed(Value(m_pZoomSpeedSlider, settings->GetZoomSpeed()));
  map->SetOnmapObjects(m_pOnmapBox != nullptr ? m_pOnmapBox->IsDown() : map->UseOnmapObjects());
}

// Stores the choices, saves them, then resets the device if size or rate changed. A failed save
// ends with an alert and without Back; a new multisampling level ends with the restart notice.
// When both happen only the alert shows, as that branch returns first.
void CSettingsScreen::Apply()
{
  StoreSettings();
  CGraphicsSettings& graphics = Graphics();
  bool restart = false;
  if (m_nMultisampling != graphics.GetMultisamplingLevel())
  {
    graphics.SetMultisampling(m_nMultisampling);
    restart = true;
  }
  // Without a list entry (no resolutions, or none at the index) size and rate stay as they are.
  // A new size or rate is taken at once: the device is reset to it and the interface is laid
  // out again for the size the window or the screen gave.
  CResolution const* resize = nullptr;
  // CurrentRefreshPosition looks in the chosen entry, so it can match although the size is new;
  // the comparison of resolution positions catches that case.
  if (CResolution const* resolution = ResolutionAt(m_nResolution))
    if (CurrentRefreshPosition() != m_nRefreshRate || CurrentResolutionPosition() != m_nResolution)
    {
      graphics.SetSize(CPoint<int>(resolution->GetWidth(), resolution->GetHeight()));
      CArray<int> const& rates = resolution->GetRefreshRates();
      if (m_nRefreshRate >= 0 && m_nRefreshRate < rates.GetSize())
        graphics.SetRefreshRate(rates[m_nRefreshRate]);
      resize = resolution;
    }

  bool saved = false;
  // An exception from saving counts as a failed save, so the steps below still run and the buttons
  // are enabled again.
  try
  {
    saved = CSettings::AccessInstance()->SaveSettings();
  }
  catch (...)
  {
    saved = false;
  }
  // Both buttons stay off through the device reset until a branch below calls OK. A new way out of
  // this method must call it too, or Back and Apply remain disabled.
  EnableButton(m_pWindow, "BackButton", false);
  EnableButton(m_pWindow, "ApplyButton", false);
  if (resize != nullptr && m_pGraphics != nullptr)
    m_pGraphics->SetResolution(*resize, graphics.GetRefreshRate(), graphics.IsFullscreen());
  if (!saved)
  {
    ShowDialog("SM_ALERT", "SM_WP");
    OK();
    return;
  }
  if (restart)
  {
    ShowDialog("RESTART_REQ", "RESTART_REQ_DESC");
    OK();
    LoadSettings();
    Back();
    return;
  }
  OK();
  Back();
  LoadSettings();
  Back();
}

void CSettingsScreen::OK()
{
  EnableButton(m_pWindow, "BackButton", true);
  EnableButton(m_pWindow, "ApplyButton", true);
}

void CSettingsScreen::ShowDialog(char const* title, char const* description)
{
  // The idler in front now: the one the game state knows, else the owner.
  CQRVIdler* idler = CCurrentGameState::AccessInstance().GetGraphicsOwner();
  if (idler == nullptr)
    idler = m_pIdler;
  if (idler != nullptr)
    idler->ShowInfoDialog(CString(INFO_DIALOG), Localised(title), Localised(description));
}

void CSettingsScreen::StepResolution(int step)
{
  int const count = Resolutions().GetSize();
  if (count == 0)
    return;
  // The second modulo is needed because % keeps the sign in C++: with 10 entries, index 0 and step
  // -1 give -1, then 9. From -1, where no entry is current, a step of 1 gives 0.
  m_nResolution = ((m_nResolution + step) % count + count) % count;
  // The rates belong to an entry, so the old index could mean another rate in the new one.
  m_nRefreshRate = 0;
  WriteVideoTexts();
}

void CSettingsScreen::StepRefresh(int step)
{
  CResolution const* resolution = ResolutionAt(m_nResolution);
  int const count = resolution != nullptr ? resolution->GetRefreshRates().GetSize() : 0;
  if (count == 0)
    return;
  m_nRefreshRate = ((m_nRefreshRate + step) % count + count) % count;
  WriteVideoTexts();
}

// Steps to the next supported entry in table order, and past the last one to 0, no multisampling.
// If the supported levels were 2, 4 and 8, presses starting from 0 would give 2, 4, 8 and 0 in
// turn.
void CSettingsScreen::OnMultisampleRight()
{
  // A level not in the table counts as the table's first entry.
  int from = -1;
  if (m_nMultisampling != 0)
  {
    from = 0;
    for (int i = 0; i < CGraphicsSettings::MULTISAMPLING_RECORDS; ++i)
      if (CGraphicsSettings::_MultiSamlingData[i].nSamples == m_nMultisampling)
        from = i;
  }
  int next = 0;
  for (int i = from + 1; i < CGraphicsSettings::MULTISAMPLING_RECORDS && next == 0; ++i)
    if (CGraphicsSettings::_MultiSamlingData[i].bSupported)
      next = CGraphicsSettings::_MultiSamlingData[i].nSamples;
  m_nMultisampling = next;
  WriteVideoTexts();
}

// The mirror of OnMultisampleRight: level 0 starts behind the last entry, so the first press gives
// the last supported one. From the first supported entry the search finds nothing and gives 0.
void CSettingsScreen::OnMultisampleLeft()
{
  int from = CGraphicsSettings::MULTISAMPLING_RECORDS;
  if (m_nMultisampling != 0)
  {
    from = 0;
    for (int i = 0; i < CGraphicsSettings::MULTISAMPLING_RECORDS; ++i)
      if (CGraphicsSettings::_MultiSamlingData[i].nSamples == m_nMultisampling)
        from = i;
  }
  int previous = 0;
  for (int i = from - 1; i >= 0 && previous == 0; --i)
    if (CGraphicsSettings::_MultiSamlingData[i].bSupported)
      previous = CGraphicsSettings::_MultiSamlingData[i].nSamples;
  m_nMultisampling = previous;
  WriteVideoTexts();
}

// With five choices, a step of -1 from 0 gives -1, then 4, and a step of 1 from 4 gives 5, then 0.
// Only the pending member changes; StoreSettings stores it.
void CSettingsScreen::StepAutosave(int step)
{
  int const next = ((static_cast<int>(m_eAutosave) + step) % AUTOSAVE_CHOICES + AUTOSAVE_CHOICES) % AUTOSAVE_CHOICES;
  m_eAutosave = static_cast<CSettings::AUTOSAVE>(next);
  WriteAutosaveText();
}

// Bounds the slider's value so that neither the settings nor the display gets a gamma below 0 or
// above MAX_GAMMA. Without a slider the stored gamma is bounded instead.
float CSettingsScreen::ClampedGamma() const
{
  return std::clamp(Value(m_pGammaSlider, Graphics().GetGamma()), 0.0f, MAX_GAMMA);
}

void CSettingsScreen::OnGamma()
{
  if (m_pGraphics != nullptr)
    m_pGraphics->SetGamma(ClampedGamma() / NEUTRAL_GAMMA);
}

// Shows the pending choices, not the stored ones, so the step and multisample methods call it
// after each change. The rate buttons are set here too, because a step to another size can lead to
// an entry without rates.
void CSettingsScreen::WriteVideoTexts()
{
  CResolution const* resolution = ResolutionAt(m_nResolution);
  CArray<int> const* rates = resolution != nullptr ? &resolution->GetRefreshRates() : nullptr;
  bool const rateChoice = rates != nullptr && !rates->IsEmpty();
  bool const sizeChoice = !Resolutions().IsEmpty();
  EnableButton(m_pVideoPane, "decrease_resolution_button", sizeChoice);
  EnableButton(m_pVideoPane, "increase_resolution_button", sizeChoice);
  EnableButton(m_pVideoPane, "decrease_refreshrate_button", rateChoice);
  EnableButton(m_pVideoPane, "increase_refreshrate_button", rateChoice);
  // Without a choice the device's size and the settings' rate show.
  CPoint<int> size = m_pGraphics != nullptr ? m_pGraphics->GetResolution() : Graphics().GetSize();
  if (resolution != nullptr)
    size = CPoint<int>(resolution->GetWidth(), resolution->GetHeight());
  int rate = Graphics().GetRefreshRate();
  if (rateChoice && m_nRefreshRate >= 0 && m_nRefreshRate < rates->GetSize())
    rate = (*rates)[m_nRefreshRate];
  SetText(m_pVideoPane, "resolution_value", Decimal(size.x) + "x" + Decimal(size.y));
  SetText(m_pVideoPane, "refreshrate_value", Decimal(rate) + " Hz");
  SetText(m_pVideoPane, "multisample_value", Decimal(m_nMultisampling));
}

void CSettingsScreen::WriteAutosaveText()
{
  CString const key = CSettings::GetAutosaveString(m_eAutosave);
  SetText(m_pGamePane, "autosave_value", Localised(key.GetCharPtr()));
}

void CSettingsScreen::SetText(CFixedWindow* pane, char const* name, CString const& text)
{
  if (pane == nullptr)
    return;
  if (CInstantTextBox* box = pane->GetInstantTextBox(CString(name)))
    box->ChangeString(text);
}

// A missing pane or button is passed over, so callers need not know which widgets the layout has.
void CSettingsScreen::EnableButton(CFixedWindow* pane, char const* name, bool enabled)
{
  if (pane == nullptr)
    return;
  if (TButton* button = pane->GetButton(CString(name)))
  {
    if (enabled)
      button->Enable();
    else
      button->Disable();
  }
}
