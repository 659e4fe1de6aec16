#pragma once
// The layer's tuning switches: debugging switches and per-card overrides of OpenGL
// extensions, kept as section -> key -> text like a small registry. A value is looked up
// first in the user's preferences, then (when the caller allows) in the defaults shipped in
// the resources ("defaults.plist"), then the caller's default applies. Both files are
// property lists: a dictionary of section dictionaries whose values are strings (integers
// are read as their text). Nothing in the program writes them.
#include <map>
#include <stdexcept>
#include <string>

namespace Halvik {

// A missing item inside the reader; it never leaves the reader.
class RegException : public std::exception {
 public:
  const char* what() const noexcept override { return "Registry missing item"; }
};

class Prefs {
 public:
  using Sections = std::map<std::string, std::map<std::string, std::string>>;

  // Loads the defaults from the resource folder and takes the user's preferences from the
  // sections of the user's defaults (CUserDefaults::Standard, "preferences.plist").
  Prefs();
  static Prefs& me();

  // Replaces the defaults by the dictionary file at path (none when it cannot be read).
  void setDefaultsFilename(const char* path);
  // Replaces the user's preferences by the dictionary file at path (tests use it).
  void setUserPreferencesFilename(const char* path);

  // The text form: on entry *length is the capacity of buffer. A found value (or else the
  // default text) is copied, cut to capacity - 1 and terminated, and *length becomes its
  // full length; with neither, buffer and *length stay. False when the value came from the
  // user's preferences, true otherwise.
  bool get(const char* section, const char* key, char* buffer, int* length,
           const char* defaultText, bool useDefaults);
  // The integer form: the leading decimal number of the value (0 when there is none), or
  // the default.
  bool get(const char* section, const char* key, int* value, int defaultValue, bool useDefaults);

 private:
  const std::string* Find(const Sections& from, const char* section, const char* key) const;

  Sections mUser;
  Sections mDefaults;
  bool mHaveDefaults = false;
};

// Reads a property-list file of section dictionaries; false when it cannot be read.
bool ReadSectionsFile(const char* path, Prefs::Sections& sections);

}  // namespace Halvik
