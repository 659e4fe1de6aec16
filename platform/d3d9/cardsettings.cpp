/*
 * Decides which OpenGL extensions may be used, from the preferences section of the current card
 * and, on request, the driver's own list. Naming the card picks the section and drops the cached
 * answers, so it comes before the questions. The driver's extension text is kept across a
 * renaming. The register at the end remembers a value for each context.
 */
#include "platform/d3d9/cardsettings.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <cctype>

#include "platform/d3d9/prefs.h"

namespace Halvik {

CardSettings::CardSettings() : mSection("CardSettings#default") {}

CardSettings* CardSettings::me() {
  static CardSettings instance;
  return &instance;
}

// "4.6.0 Driver 12" skips the digits, dots and blanks, reads letters up to the next blank and
// gives "CardSettings#driver". Null text, or one with no word there, gives "CardSettings#".
void CardSettings::nameFromVersion(const char* versionText) {
  mAnswers.clear();
  const char* at = versionText ? versionText : "";
  while ((*at >= '0' && *at <= '9') || *at == '.') ++at;
  while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') ++at;
  std::string word;
  for (; (*at >= 'a' && *at <= 'z') || (*at >= 'A' && *at <= 'Z'); ++at)
    word += char(std::tolower(static_cast<unsigned char>(*at)));
  mSection = "CardSettings#" + word;
}

void CardSettings::askTheSystem(GLContext* context) {
  if (!context) return;
  GLContext* previous = GetCurrentContext();
  SetCurrentContext(context);
  nameFromVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  SetCurrentContext(previous);
}

int CardSettings::getRaw(const char* name) const {
  int value = 0;
  Prefs::me().get(mSection.c_str(), name, &value, 0, true);
  return value;
}

// Only -1 says no; an extension without an entry reads as 0 and is allowed.
bool CardSettings::get(const char* name) {
  if (const auto found = mAnswers.find(name); found != mAnswers.end()) return found->second;
  return mAnswers[name] = getRaw(name) != -1;
}

bool CardSettings::checkExtension(const char* name) {
  if (const auto found = mAnswers.find(name); found != mAnswers.end()) return found->second;
  return _checkExtension(name);
}

void CardSettings::knowExtensions(const std::string& extensions) {
  mExtensions = extensions;
  mHaveExtensions = true;
  mExtensionsGiven = true;
}

bool CardSettings::_checkExtension(const char* name) {
  // Without a context the no is not cached, so a later call can still ask the driver.
  if (!mExtensionsGiven && !SDL_GL_GetCurrentContext()) return false;
  if (!mHaveExtensions) {
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    mExtensions = extensions ? reinterpret_cast<const char*>(extensions) : "";
    mHaveExtensions = true;
  }
  const bool listed = gluCheckExtension(reinterpret_cast<const GLubyte*>(name),
                                        reinterpret_cast<const GLubyte*>(mExtensions.c_str()));
  const int setting = getRaw(name);
  // Setting -1 refuses even a listed extension, 1 accepts an unlisted one, and 0 follows the list.
  return mAnswers[name] = setting != -1 && (listed || setting == 1);
}

void ContextRegister::Put(const void* context, int32_t value) {
  mEntries[context] = value;
  mLastKey = context;
  mLastValue = value;
}

// LastValue belongs to the context asked about only after this returned true. A null context skips
// the shortcut, because null also marks the shortcut as empty.
bool ContextRegister::IsKnown(const void* context) {
  if (context == mLastKey && mLastKey) return true;
  const auto found = mEntries.find(context);
  if (found == mEntries.end()) return false;
  mLastKey = context;
  mLastValue = found->second;
  return true;
}

}  // namespace Halvik
