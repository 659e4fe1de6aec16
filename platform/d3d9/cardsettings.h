#pragma once
// The settings of one graphics card: which OpenGL extensions the layer may use. A card is
// named by the first word of letters after the version number in its GL_VERSION text; its
// section of the layer preferences, "CardSettings#<word>", holds per extension -1 (never
// use), 1 (use even when the driver does not list it) or 0 (as the driver says). `get`
// answers from the settings alone; `checkExtension` also asks the driver. Both share one
// cache of answers, emptied whenever the card is named again.
#include <map>
#include <string>

#include "platform/d3d9/glcontext.h"

namespace Halvik {

class CardSettings {
 public:
  CardSettings();
  static CardSettings* me();

  // Names the card from the context's driver (with it current for the read); null changes
  // nothing.
  void askTheSystem(GLContext* context);
  // Names the card from a GL_VERSION text (what askTheSystem does once it has the text).
  void nameFromVersion(const char* versionText);
  const std::string& section() const { return mSection; }

  int getRaw(const char* name) const;
  // Whether the layer may use the extension: the settings decide, not the driver.
  bool get(const char* name);
  // Whether the driver offers the extension as the settings see it.
  bool checkExtension(const char* name);
  // The driver's GL_EXTENSIONS text, read before: checkExtension then needs no context.
  void knowExtensions(const std::string& extensions);

 private:
  bool _checkExtension(const char* name);

  std::string mSection;
  std::string mExtensions;  // GL_EXTENSIONS of the first context asked
  bool mHaveExtensions = false;
  bool mExtensionsGiven = false;  // by knowExtensions: the answers need no current context
  std::map<std::string, bool> mAnswers;
};

// The contexts in which a texture already exists, with a one-entry cache of the last found.
class ContextRegister {
 public:
  void Put(const void* context, int32_t value);
  bool IsKnown(const void* context);
  int32_t LastValue() const { return mLastValue; }
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const auto& entry : mEntries) visit(entry.first);
  }

 private:
  std::map<const void*, int32_t> mEntries;
  const void* mLastKey = nullptr;
  int32_t mLastValue = 0;
};

}  // namespace Halvik
