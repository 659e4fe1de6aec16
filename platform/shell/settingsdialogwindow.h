#pragma once
// The settings dialog's SDL window, drawn before the game window exists: three check boxes,
// the mod list, OK, Cancel and Credits. A click toggles a box or picks a mod; Up and Down
// move the mod selection; Return answers OK and Escape Cancel; closing the window cancels.
// Credits replace the settings window with the credits window until its OK (or Return or
// Escape). Both loops run the shell's timers (EasyTimer) once per pass.
#include <SDL2/SDL.h>

#include <functional>
#include <string>

#include "platform/shell/dialogpainter.h"
#include "platform/shell/settingsdialog.h"

namespace Halvik {

class CSettingsDialogWindow : public TSettingsDialogView {
 public:
  // Layout of the settings window, in its pixels.
  static constexpr int kWidth = 440, kHeight = 300;
  static constexpr SDialogRect kWindowedBox{20, 56, 16, 16};
  static constexpr SDialogRect kAcceleratedBox{20, 84, 16, 16};
  static constexpr SDialogRect kDontShowAgainBox{20, 112, 16, 16};
  static constexpr SDialogRect kModList{80, 144, 340, 88};
  static constexpr int kModRowHeight = 22;
  static constexpr SDialogRect kCreditsButton{20, 256, 90, 28};
  static constexpr SDialogRect kCancelButton{240, 256, 84, 28};
  static constexpr SDialogRect kOKButton{336, 256, 84, 28};
  // Layout of the credits window.
  static constexpr int kCreditsWidth = 380, kCreditsHeight = 420;
  static constexpr SDialogRect kCreditsText{20, 20, 340, 340};
  static constexpr SDialogRect kCreditsOKButton{276, 376, 84, 28};

  // creditsPath: the credits document; "" takes the resources' "data/mac/credits.html".
  explicit CSettingsDialogWindow(std::string creditsPath = "");

  void RunModal(CSettingsDialog& dialog) override;
  void RunCredits(CSettingsDialog& dialog) override;

  // Called once per pass of either loop after drawing and before presenting: which window
  // ("settings" or "credits"), its SDL id and renderer (pixels can be read back).
  using FrameObserver = std::function<void(const char* which, uint32_t windowId, SDL_Renderer* renderer)>;
  void SetFrameObserver(FrameObserver observer) { mObserver = std::move(observer); }
  // The credits' scroll position in points, while they run.
  float CreditsPosition() const { return mCreditsPosition; }

 private:
  void DrawSettings(CDialogPainter& painter, const CSettingsDialog& dialog);
  bool HandleSettingsEvent(const SDL_Event& event, CSettingsDialog& dialog);

  std::string mCreditsPath;
  FrameObserver mObserver;
  int mModScroll = 0;
  float mCreditsPosition = 0;
};

}  // namespace Halvik
