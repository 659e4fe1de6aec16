/*
 * Keeps a label's current text colour in step with its enabled state; the constructor goes through
 * setEnabled as well.
 */
#include "platform/shell/hvtextfield.h"

namespace Halvik {

HvTextField::HvTextField(std::string text, SDialogColor color, bool enabled)
    : mText(std::move(text)), mSavedTextColor(color), mTextColor(color) {
  setEnabled(enabled);
}

void HvTextField::setEnabled(bool enabled) {
  mEnabled = enabled;
  mTextColor = enabled ? mSavedTextColor : mDisabledTextColor;
}

}  // namespace Halvik
