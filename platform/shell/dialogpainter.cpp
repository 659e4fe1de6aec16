/*
 * Draws the dialogs' controls straight to a caller's SDL renderer. The constructor looks the font
 * file up through fontconfig and opens it; CheckBox and Button are then built from Fill and Frame,
 * and Button from Text too. The caller presents the renderer to make the drawing visible.
 */
#include "platform/shell/dialogpainter.h"

#include <fontconfig/fontconfig.h>

namespace Halvik {

std::string FindDialogFontFile() {
  std::string file;
  if (!FcInit()) return file;
  // A wish, not a demand: after the two substitutions fontconfig answers the nearest font
  // installed, so the file may be another face.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* path = nullptr;
    // path points into match, so it is copied into file before match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

CDialogPainter::CDialogPainter(SDL_Renderer* renderer, int pointSize) : mRenderer(renderer) {
  if (!TTF_WasInit() && TTF_Init() != 0) return;
  const std::string file = FindDialogFontFile();
  if (!file.empty()) mFont = TTF_OpenFont(file.c_str(), pointSize);
}

CDialogPainter::~CDialogPainter() {
  if (mFont) TTF_CloseFont(mFont);
}

void CDialogPainter::Clear(SDialogColor c) {
  SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(mRenderer);
}

void CDialogPainter::Fill(const SDialogRect& rect, SDialogColor c) {
  SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
  const SDL_Rect r = rect.Sdl();
  SDL_RenderFillRect(mRenderer, &r);
}

void CDialogPainter::Frame(const SDialogRect& rect, SDialogColor c) {
  SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
  const SDL_Rect r = rect.Sdl();
  SDL_RenderDrawRect(mRenderer, &r);
}

int CDialogPainter::Text(int x, int y, const std::string& text, SDialogColor c) {
  if (!mFont || text.empty()) return 0;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(mFont, text.c_str(), SDL_Color{c.r, c.g, c.b, c.a});
  if (!surface) return 0;
  // Read before the surface is freed, and answered even when no texture could be made.
  const int width = surface->w;
  if (SDL_Texture* texture = SDL_CreateTextureFromSurface(mRenderer, surface)) {
    const SDL_Rect target{x, y, surface->w, surface->h};
    SDL_RenderCopy(mRenderer, texture, nullptr, &target);
    SDL_DestroyTexture(texture);
  }
  SDL_FreeSurface(surface);
  return width;
}

void CDialogPainter::CheckBox(const SDialogRect& box, bool on) {
  Fill(box, kDialogBoxFill);
  Frame(box, kDialogText);
  // The mark leaves 3 pixels free on each side: a 16x16 box gets a 10x10 mark.
  if (on) Fill(SDialogRect{box.x + 3, box.y + 3, box.w - 6, box.h - 6}, kDialogMark);
}

void CDialogPainter::Button(const SDialogRect& rect, const std::string& title, bool isDefault) {
  Fill(rect, isDefault ? kDialogMark : kDialogBoxFill);
  Frame(rect, kDialogText);
  const SDialogColor ink = isDefault ? kDialogBoxFill : kDialogText;
  int w = 0, h = 0;
  if (mFont) TTF_SizeUTF8(mFont, title.c_str(), &w, &h);
  // Centred by halving the spare room: a title 40 wide in a button 100 wide starts 30 in.
  Text(rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, title, ink);
}

}  // namespace Halvik
