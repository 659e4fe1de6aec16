/*
 * Parses property lists into nested maps and answers lookups from them. ReadSectionsFile walks the
 * XML tree with ForEachEntry twice, once for the sections and once for the keys in each. Prefs
 * holds one map for the user and one for the defaults, and the text form of get searches them in
 * that order through Find. The integer form is built on the text form, so both share the same
 * order and return value.
 */
#include "platform/d3d9/prefs.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shell/userdefaults.h"
#include "platform/win32/path.h"

namespace Halvik {

namespace {

bool IsElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string TextOf(xmlNode* node) {
  // libxml2 hands back an allocated copy that the caller must free, hence the move into a
  // std::string first.
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

// The element children of a dictionary as (key, value) pairs.
template <class Visit>
void ForEachEntry(xmlNode* dict, Visit visit) {
  std::string key;
  bool haveKey = false;
  for (xmlNode* child = dict->children; child; child = child->next) {
    // Line breaks and indentation between elements appear as text nodes; skipping them keeps each
    // key next to its value.
    if (child->type != XML_ELEMENT_NODE) continue;
    if (IsElement(child, "key")) {
      key = TextOf(child);
      haveKey = true;
    } else if (haveKey) {
      // A key serves one value: a value without its own key is dropped, and of two keys in a row
      // the later one counts.
      visit(key, child);
      haveKey = false;
    }
  }
}

}  // namespace

bool ReadSectionsFile(const char* path, Prefs::Sections& sections) {
  // Cleared before anything can fail, so a failed read leaves an empty map and not the previous
  // contents.
  sections.clear();
  if (!path) return false;
  // Property lists commonly name a document type by web address; XML_PARSE_NONET keeps the parser
  // from using the network for it.
  xmlDoc* doc = xmlReadFile(path, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  xmlNode* root = xmlDocGetRootElement(doc);
  xmlNode* top = nullptr;
  if (root && IsElement(root, "plist")) {
    for (xmlNode* child = root->children; child && !top; child = child->next)
      if (IsElement(child, "dict")) top = child;
  } else if (root && IsElement(root, "dict")) {
    top = root;
  }
  if (top) {
    ForEachEntry(top, [&](const std::string& section, xmlNode* value) {
      if (!IsElement(value, "dict")) return;  // a section that is not a dictionary is missing
      auto& keys = sections[section];
      ForEachEntry(value, [&](const std::string& key, xmlNode* item) {
        // Values of other kinds, such as true or real, are left out, so a lookup treats them as
        // missing. A repeated key keeps its last text.
        if (IsElement(item, "string") || IsElement(item, "integer")) keys[key] = TextOf(item);
      });
    });
  }
  xmlFreeDoc(doc);
  return top != nullptr;
}

Prefs::Prefs() {
  setDefaultsFilename((std::string(resourcesPath()) + "defaults.plist").c_str());
  mUser = CUserDefaults::Standard().Sections();
}

Prefs& Prefs::me() {
  static Prefs instance;
  return instance;
}

void Prefs::setDefaultsFilename(const char* path) {
  mHaveDefaults = ReadSectionsFile(path, mDefaults);
}

void Prefs::setUserPreferencesFilename(const char* path) {
  mUser = CUserDefaults(path ? path : "").Sections();
}

// A null result means missing, which differs from a pointer to an empty text. The pointer refers
// into the map and holds only until that map is replaced. Section and key must not be null, as
// both become std::string for the search.
const std::string* Prefs::Find(const Sections& from, const char* section, const char* key) const {
  const auto s = from.find(section);
  if (s == from.end()) return nullptr;
  const auto k = s->second.find(key);
  return k == s->second.end() ? nullptr : &k->second;
}

bool Prefs::get(const char* section, const char* key, char* buffer, int* length,
                const char* defaultText, bool useDefaults) {
  auto copy = [&](const std::string& text) {
    if (buffer && *length > 0) {
      // One byte is reserved for the terminator: 30 characters with a capacity of 20 copy 19, and
      // *length then becomes 30, which tells the caller of the cut.
      const size_t n = std::min(text.size(), size_t(*length - 1));
      std::memcpy(buffer, text.data(), n);
      buffer[n] = 0;
    }
    *length = int(text.size());
  };
  try {
    if (const std::string* user = Find(mUser, section, key)) {
      copy(*user);
      return false;
    }
    const std::string* value = useDefaults && mHaveDefaults ? Find(mDefaults, section, key) : nullptr;
    if (!value) throw RegException();
    copy(*value);
  } catch (const RegException&) {
    if (defaultText) copy(defaultText);
  }
  return true;
}

bool Prefs::get(const char* section, const char* key, int* value, int defaultValue,
                bool useDefaults) {
  char buffer[20];
  std::snprintf(buffer, sizeof buffer, "%d", defaultValue);
  int length = sizeof buffer;
  // The buffer already holds the default as text and no default text is passed, so a missing value
  // leaves it in place for atoi to read back.
  const bool result = get(section, key, buffer, &length, nullptr, useDefaults);
  *value = std::atoi(buffer);
  return result;
}

}  // namespace Halvik
