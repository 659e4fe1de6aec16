/*
 * Draws the settings dialog and its credits box with SDL and runs their modal loops. Each loop
 * drains the event queue, fires due timers, redraws the whole window, shows the frame to an
 * observer if one is set, and sleeps briefly. Input goes through HandleSettingsEvent() into the
 * CSettingsDialog fields, which DrawSettings() reads for the next frame, so no separate redraw
 * request is needed. The credits get a window of their own, and the settings window is destroyed
 * and remade around them.
 */
#include "platform/shell/settingsdialogwindow.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/shell/easytimer.h"
#include "platform/shell/hvtextfield.h"
#include "platform/shell/scrollyaboutbox.h"
#include "platform/win32/debug.h"
#include "platform/win32/path.h"

namespace Halvik {

namespace {

// An SDL window with a software renderer, made and unmade with the loop that uses it.
struct SDialogWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDialogWindow(const char* title, int w, int h) {
    // The video subsystem is started if nothing has done so yet, and the destructor leaves it
    // running. When it cannot start, both pointers stay null and Ok() is false.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // A window that could not be made leaves the renderer null too, so this one test covers both
    // failures.
    if (!renderer) QLDX_Log(15, "Cannot open the dialog window '%s': %s", title, SDL_GetError());
    else SDL_RaiseWindow(window);
  }
  ~SDialogWindow() {
    // The renderer draws into the window, so it goes first.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  uint32_t Id() const { return window ? SDL_GetWindowID(window) : 0; }
  bool Ok() const { return renderer != nullptr; }
};

// Events of other windows (the game window of a test, say) are not the dialog's.
bool IsFor(const SDL_Event& event, uint32_t id) {
  uint32_t target = 0;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: target = event.button.windowID; break;
    case SDL_MOUSEWHEEL: target = event.wheel.windowID; break;
    case SDL_KEYDOWN: case SDL_KEYUP: target = event.key.windowID; break;
    case SDL_WINDOWEVENT: target = event.window.windowID; break;
    // A quit request belongs to no window and is accepted. Other types, such as mouse motion, are
    // refused.
    default: return event.type == SDL_QUIT;
  }
  // Window id 0 means SDL knew no window for the event, and the dialog takes it as its own. A
  // refused event has already left the queue and is dropped by the loops.
  return target == 0 || target == id;
}

// The credits as wrapped paragraphs, scrolled in whole points over the text box.
class CCreditsView : public TScrollableText {
 public:
  CCreditsView(CDialogPainter& painter, SDL_Renderer* renderer, const std::vector<std::string>& paragraphs)
      : mRenderer(renderer) {
    TTF_Font* font = painter.Font();
    if (!font) return;
    // Leaves 4 pixels on either side, matching the offset of 4 in Draw().
    const int width = CSettingsDialogWindow::kCreditsText.w - 8;
    for (const std::string& paragraph : paragraphs) {
      SDL_Surface* surface =
          TTF_RenderUTF8_Blended_Wrapped(font, paragraph.c_str(), SDL_Color{0, 0, 0, 255}, width);
      if (!surface) continue;
      // The y of a paragraph is the height of all before it, measured from the top of the text, so
      // scrolling just shifts the origin.
      SLine line{SDL_CreateTextureFromSurface(renderer, surface), mTotalHeight, surface->w, surface->h};
      // Half a line of space follows the paragraph. The height counts even if the texture failed,
      // which leaves a gap rather than moving later paragraphs up.
      mTotalHeight += surface->h + TTF_FontLineSkip(font) / 2;
      SDL_FreeSurface(surface);
      if (line.texture) mLines.push_back(line);
    }
  }
  ~CCreditsView() override {
    // Textures belong to their renderer, so the view must be destroyed before the window that
    // holds it.
    for (SLine& line : mLines) SDL_DestroyTexture(line.texture);
  }
  // A text 500 high in a box 200 high can move by 300; a text shorter than its box gives 0, which
  // also keeps the clamp's range valid.
  float MaxPosition() const { return float(std::max(0, mTotalHeight - CSettingsDialogWindow::kCreditsText.h)); }
  float ScrollPosition() const override { return mPosition; }
  float ScrollTo(float y) override {
    mPosition = std::clamp(y, 0.0f, MaxPosition());
    return mPosition;
  }
  void Draw(CDialogPainter& painter) {
    const SDialogRect box = CSettingsDialogWindow::kCreditsText;
    painter.Fill(box, kDialogBoxFill);
    const SDL_Rect clip = box.Sdl();
    // A paragraph may be partly scrolled out of the box; the clip keeps that part from covering
    // the rest of the window.
    SDL_RenderSetClipRect(mRenderer, &clip);
    // The position is cut to a whole pixel for drawing alone. mPosition keeps its fraction, which
    // the automatic scrolling needs to get back the value it set.
    const int top = box.y + 4 - int(mPosition);
    for (const SLine& line : mLines) {
      const SDL_Rect target{box.x + 4, top + line.y, line.w, line.h};
      if (target.y + target.h < box.y || target.y > box.y + box.h) continue;
      SDL_RenderCopy(mRenderer, line.texture, nullptr, &target);
    }
    // Without this reset, later drawing outside the box, in this frame or the next, would be cut
    // away.
    SDL_RenderSetClipRect(mRenderer, nullptr);
    painter.Frame(box, kDialogText);
  }

 private:
  struct SLine {
    SDL_Texture* texture;
    int y, w, h;
  };
  SDL_Renderer* mRenderer;
  std::vector<SLine> mLines;
  int mTotalHeight = 0;
  float mPosition = 0;
};

}  // namespace

CSettingsDialogWindow::CSettingsDialogWindow(std::string creditsPath) : mCreditsPath(std::move(creditsPath)) {
  // The parts are joined without a separator, so this counts on resourcesPath() ending in a slash.
  if (mCreditsPath.empty()) mCreditsPath = std::string(resourcesPath()) + "data/mac/credits.html";
}

void CSettingsDialogWindow::DrawSettings(CDialogPainter& painter, const CSettingsDialog& dialog) {
  painter.Clear(kDialogBackground);
  painter.Text(20, 16, "Game settings", kDialogText);
  const struct {
    SDialogRect box;
    bool on;
    const char* title;
  } boxes[] = {{kWindowedBox, dialog.mWindowedMode, "Play in a window"},
               {kAcceleratedBox, dialog.mAcceleratedVideoMode, "Accelerated video mode"},
               {kDontShowAgainBox, dialog.mDontShowAgain, "Do not show this dialog again"}};
  for (const auto& b : boxes) {
    painter.CheckBox(b.box, b.on);
    painter.Text(b.box.x + b.box.w + 8, b.box.y - 2, b.title, kDialogText);
  }
  // With the base game alone there is nothing to choose: the label greys.
  const HvTextField modLabel("Mod:", kDialogText, dialog.mGameMod.size() > 1);
  painter.Label(20, kModList.y + 2, modLabel);
  painter.Fill(kModList, kDialogBoxFill);
  // Whole rows only: a remainder of the list's height stays blank.
  const int rows = kModList.h / kModRowHeight;
  for (int row = 0; row < rows; ++row) {
    const int index = mModScroll + row;
    if (index >= int(dialog.mGameMod.size())) break;
    const SDialogRect line{kModList.x + 1, kModList.y + row * kModRowHeight + 1, kModList.w - 2, kModRowHeight};
    const bool selected = index == dialog.mSelectedMod;
    if (selected) painter.Fill(line, kDialogMark);
    painter.Text(line.x + 4, line.y + 2, dialog.mGameMod[index], selected ? kDialogBoxFill : kDialogText);
  }
  painter.Frame(kModList, kDialogText);
  painter.Button(kCreditsButton, "Credits", false);
  painter.Button(kCancelButton, "Cancel", false);
  painter.Button(kOKButton, "OK", true);
}

// Turns one event into a change of the dialog. False is answered for a click on Credits alone,
// because RunModal() owns the window and painter that must go before the credits open.
bool CSettingsDialogWindow::HandleSettingsEvent(const SDL_Event& event, CSettingsDialog& dialog) {
  const int count = int(dialog.mGameMod.size());
  const int rows = kModList.h / kModRowHeight;
  // Clamps the index, then scrolls just far enough to show it. With 6 rows and no scroll,
  // selecting entry 6 moves the list by 1; stepping up from entry 0 stays there.
  auto select = [&](int index) {
    // With no entries the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (count == 0) return;
    dialog.mSelectedMod = std::clamp(index, 0, count - 1);
    if (dialog.mSelectedMod < mModScroll) mModScroll = dialog.mSelectedMod;
    if (dialog.mSelectedMod >= mModScroll + rows) mModScroll = dialog.mSelectedMod - rows + 1;
  };
  switch (event.type) {
    case SDL_QUIT:
      dialog.PressedCancelButton();
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) dialog.PressedCancelButton();
      // Exposure and focus changes need no handling, since the loop redraws everything in the next
      // frame.
      return true;
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_RETURN: case SDLK_KP_ENTER: dialog.PressedOKButton(); break;
        case SDLK_ESCAPE: dialog.PressedCancelButton(); break;
        case SDLK_UP: select(dialog.mSelectedMod - 1); break;
        case SDLK_DOWN: select(dialog.mSelectedMod + 1); break;
        default: break;
      }
      return true;
    case SDL_MOUSEWHEEL:
      // SDL counts a wheel turn away from the user as positive, which moves the list towards its
      // start. The selection stays, even if it scrolls out of view.
      mModScroll = std::clamp(mModScroll - event.wheel.y, 0, std::max(0, count - rows));
      return true;
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      const int x = event.button.x, y = event.button.y;
      if (kWindowedBox.Contains(x, y)) dialog.mWindowedMode = !dialog.mWindowedMode;
      else if (kAcceleratedBox.Contains(x, y)) dialog.mAcceleratedVideoMode = !dialog.mAcceleratedVideoMode;
      else if (kDontShowAgainBox.Contains(x, y)) dialog.mDontShowAgain = !dialog.mDontShowAgain;
      else if (kModList.Contains(x, y)) {
        // With the list scrolled by 2, a click in the third row gives 2 + 2 = entry 4.
        const int index = mModScroll + (y - kModList.y) / kModRowHeight;
        // Tested before select(), whose clamp would otherwise turn a click on the blank space
        // below into a choice of the last entry.
        if (index < count) select(index);
      } else if (kOKButton.Contains(x, y)) dialog.PressedOKButton();
      else if (kCancelButton.Contains(x, y)) dialog.PressedCancelButton();
      else if (kCreditsButton.Contains(x, y)) return false;  // the caller runs the credits
      return true;
    }
    default:
      return true;
  }
}

void CSettingsDialogWindow::RunModal(CSettingsDialog& dialog) {
  mModScroll = 0;
  const int rows = kModList.h / kModRowHeight;
  // Opens with the stored mod in view, on the last row: with 8 rows and entry 10 selected, the
  // list starts at entry 3.
  if (dialog.mSelectedMod >= rows) mModScroll = dialog.mSelectedMod - rows + 1;
  auto window = std::make_unique<SDialogWindow>("Settings", kWidth, kHeight);
  if (!window->Ok()) {
    dialog.PressedCancelButton();  // no dialog: as if cancelled, which ends the start
    return;
  }
  auto painter = std::make_unique<CDialogPainter>(window->renderer, 13);
  while (!dialog.mSessionDone) {
    SDL_Event event;
    // The flag is tested before polling, so events that follow the closing one stay in the queue
    // for whoever reads it next.
    while (!dialog.mSessionDone && SDL_PollEvent(&event)) {
      if (!IsFor(event, window->Id())) continue;
      if (!HandleSettingsEvent(event, dialog)) {
        // The painter works on the window's renderer, so it is released before the window and made
        // again after it.
        painter.reset();
        window.reset();  // hidden while the credits run
        dialog.PressedCreditsButton(*this);
        // The new window has a new id, which is why the loop asks for Id() again with each event.
        window = std::make_unique<SDialogWindow>("Settings", kWidth, kHeight);
        if (!window->Ok()) {
          dialog.PressedCancelButton();
          return;
        }
        painter = std::make_unique<CDialogPainter>(window->renderer, 13);
      }
    }
    if (dialog.mSessionDone) break;
    EasyTimer::FireDue();
    DrawSettings(*painter, dialog);
    // The observer runs before the frame is presented, because SDL does not guarantee the
    // renderer's contents afterwards.
    if (mObserver) mObserver("settings", window->Id(), window->renderer);
    SDL_RenderPresent(window->renderer);
    // Keeps the loop to 100 frames a second at most instead of taking a whole processor core.
    SDL_Delay(10);
  }
}

void CSettingsDialogWindow::RunCredits(CSettingsDialog& dialog) {
  SDialogWindow window("Credits", kCreditsWidth, kCreditsHeight);
  // Returning early brings the settings window back, as closing the credits does.
  if (!window.Ok()) return;
  CDialogPainter painter(window.renderer, 12);
  const std::vector<std::string> paragraphs = ReadCreditsParagraphs(mCreditsPath);
  // An unreadable or empty document is just logged: the box opens blank and can still be closed.
  if (paragraphs.empty()) QLDX_Log(15, "Cannot read the credits '%s'", mCreditsPath.c_str());
  // Declaration order matters here: the box goes first, then the view with its textures, then the
  // painter and the window.
  CCreditsView view(painter, window.renderer, paragraphs);
  ScrollyAboutBox box(view);
  box.go();
  while (!dialog.mCreditsSessionDone) {
    SDL_Event event;
    // A wheel turn moves the view by 20 points a notch without telling the box, whose next tick
    // finds the changed position and stops for good. Turning up at the very top changes nothing,
    // so the automatic scroll goes on.
    while (SDL_PollEvent(&event)) {
      if (!IsFor(event, window.Id())) continue;
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) ||
          (event.type == SDL_KEYDOWN &&
           (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_ESCAPE)) ||
          (event.type == SDL_MOUSEBUTTONUP && kCreditsOKButton.Contains(event.button.x, event.button.y)))
        dialog.PressedCreditsOKButton();
      else if (event.type == SDL_MOUSEWHEEL)
        view.ScrollTo(view.ScrollPosition() - 20.0f * float(event.wheel.y));
    }
    // The box's ticks run here, before the drawing, so the frame shows the position just reached.
    EasyTimer::FireDue();
    mCreditsPosition = view.ScrollPosition();
    painter.Clear(kDialogBackground);
    view.Draw(painter);
    painter.Button(kCreditsOKButton, "OK", true);
    if (mObserver) mObserver("credits", window.Id(), window.renderer);
    SDL_RenderPresent(window.renderer);
    SDL_Delay(10);
  }
  // Ends the timer while the view its callback scrolls still exists.
  box.done();
}

}  // namespace Halvik
