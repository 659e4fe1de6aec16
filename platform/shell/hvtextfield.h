#pragma once
// A text label that greys its text while disabled: at creation it keeps its text colour as
// the enabled colour and takes a grey of level 0.5 for the disabled state; every enable
// change picks one of the two. The dialogs draw their labels with it.
#include <cstdint>
#include <string>

namespace Halvik {

struct SDialogColor {
  uint8_t r, g, b, a;
  bool operator==(const SDialogColor&) const = default;
};

class HvTextField {
 public:
  HvTextField(std::string text, SDialogColor color, bool enabled = true);

  // Enables or disables the field and sets its text colour to match.
  void setEnabled(bool enabled);
  bool isEnabled() const { return mEnabled; }
  SDialogColor textColor() const { return mTextColor; }
  const std::string& text() const { return mText; }
  void setText(std::string text) { mText = std::move(text); }

 private:
  std::string mText;
  SDialogColor mSavedTextColor;
  SDialogColor mDisabledTextColor{128, 128, 128, 255};  // calibrated white 0.5, alpha 1
  SDialogColor mTextColor;
  bool mEnabled = true;
};

}  // namespace Halvik
