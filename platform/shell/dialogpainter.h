#pragma once
// Drawing for the shell's small SDL dialogs (the settings dialog and the credits): boxes,
// check boxes, buttons and text in DejaVu Sans, found through fontconfig and drawn with
// SDL_ttf. Without a font the controls are drawn without their texts.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <string>

#include "platform/shell/hvtextfield.h"

namespace Halvik {

struct SDialogRect {
  int x, y, w, h;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  SDL_Rect Sdl() const { return SDL_Rect{x, y, w, h}; }
};

constexpr SDialogColor kDialogBackground{232, 232, 232, 255};
constexpr SDialogColor kDialogText{0, 0, 0, 255};
constexpr SDialogColor kDialogBoxFill{255, 255, 255, 255};
constexpr SDialogColor kDialogMark{40, 90, 200, 255};  // a check mark, a selection, the default button

// The file of the dialog face, or "" when fontconfig finds none.
std::string FindDialogFontFile();

class CDialogPainter {
 public:
  // Opens the dialog face at the size in points; the renderer stays the caller's.
  CDialogPainter(SDL_Renderer* renderer, int pointSize);
  ~CDialogPainter();
  CDialogPainter(const CDialogPainter&) = delete;
  CDialogPainter& operator=(const CDialogPainter&) = delete;

  bool HasFont() const { return mFont != nullptr; }
  TTF_Font* Font() const { return mFont; }
  void Clear(SDialogColor color);
  void Fill(const SDialogRect& rect, SDialogColor color);
  void Frame(const SDialogRect& rect, SDialogColor color);
  // Text with its top left at (x, y); answers its width.
  int Text(int x, int y, const std::string& text, SDialogColor color);
  void Label(int x, int y, const HvTextField& field) { Text(x, y, field.text(), field.textColor()); }
  void CheckBox(const SDialogRect& box, bool on);
  void Button(const SDialogRect& rect, const std::string& title, bool isDefault);

 private:
  SDL_Renderer* mRenderer;
  TTF_Font* mFont = nullptr;
};

}  // namespace Halvik
