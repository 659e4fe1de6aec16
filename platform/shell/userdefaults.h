#pragma once
// The user's defaults: one property-list file in the user data folder ("preferences.plist")
// holding the shell's own keys (booleans and strings) beside the layer's preference sections
// (dictionaries of texts, which the Direct3D layer's `Prefs` reads). Values of other kinds
// are kept as they were read and written back unchanged, so no key is lost by a write.
// `Synchronize` writes the whole file to a temporary file beside it and renames it over the
// old one, so an interrupted write never leaves half a file.
#include <map>
#include <optional>
#include <string>

namespace Halvik {

class CUserDefaults {
 public:
  using Section = std::map<std::string, std::string>;

  // Empty, bound to no file until Open.
  CUserDefaults() = default;
  // Reads the file at path (a missing or unreadable file gives empty defaults).
  explicit CUserDefaults(const std::string& path) { Open(path); }

  // The program's defaults: userDataPath() + "preferences.plist", read at first use.
  static CUserDefaults& Standard();

  // Drops what is held and reads the file at path; false when it could not be read.
  bool Open(const std::string& path);
  const std::string& Path() const { return mPath; }

  bool Has(const std::string& key) const { return mValues.count(key) != 0; }
  // A boolean (<true/>, <false/>, a non-zero integer, or the texts YES/true/1); none when
  // the key is missing or holds something else.
  std::optional<bool> GetBool(const std::string& key) const;
  // A text value; none when missing or not a text.
  std::optional<std::string> GetString(const std::string& key) const;
  void SetBool(const std::string& key, bool value);
  void SetString(const std::string& key, const std::string& value);
  void Remove(const std::string& key) { mValues.erase(key); }

  // Every dictionary value as section -> key -> text (strings and integers as their text).
  std::map<std::string, Section> Sections() const;

  // Writes every value to the file (temporary file, then rename); false on failure.
  bool Synchronize() const;

 private:
  enum class EKind { kBool, kString, kInteger, kSection, kOther };
  struct SValue {
    EKind kind = EKind::kOther;
    std::string text;  // the text, integer digits, "1"/"0", or an unknown value's XML
    Section section;
  };

  std::string mPath;
  std::map<std::string, SValue> mValues;
};

}  // namespace Halvik
