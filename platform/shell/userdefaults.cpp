/*
 * Keeps the user's preferences in memory as typed values, read from and written to an XML property
 * list. Open replaces the whole map with the top dictionary of the file, the getters and setters
 * touch only the map, and a change reaches the disk when Synchronize is called. Values the code
 * does not interpret are held as raw XML, so that rewriting the file carries them along.
 */
#include "platform/shell/userdefaults.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/path.h"

namespace Halvik {

namespace {

bool IsElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string TextOf(xmlNode* node) {
  // libxml2 returns an allocated copy with entities resolved, which has to be released with
  // xmlFree.
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

std::string XmlOf(xmlDoc* doc, xmlNode* node) {
  xmlBuffer* buffer = xmlBufferCreate();
  // Formatting is off, so no white space is added and a value does not grow with each rewrite.
  xmlNodeDump(buffer, doc, node, 0, 0);
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
  xmlBufferFree(buffer);
  return text;
}

// Calls visit(key, value node) for the key/value element pairs of a dictionary.
template <class Visit>
void ForEachEntry(xmlNode* dict, Visit visit) {
  // A value without a key before it is skipped, and of two keys in a row the later one counts.
  std::string key;
  bool haveKey = false;
  for (xmlNode* child = dict->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (IsElement(child, "key")) {
      key = TextOf(child);
      haveKey = true;
    } else if (haveKey) {
      visit(key, child);
      haveKey = false;
    }
  }
}

// Goes through the input one character at a time, so the ampersand of an inserted entity is not
// escaped again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

CUserDefaults& CUserDefaults::Standard() {
  // Built on the first call and shared afterwards, so the user data path is taken once, at that
  // moment.
  static CUserDefaults defaults(std::string(userDataPath()) + "preferences.plist");
  return defaults;
}

bool CUserDefaults::Open(const std::string& path) {
  // Kept even when reading fails, so a first run without a file can still create it through
  // Synchronize. Clearing the map drops changes that were not written.
  mPath = path;
  mValues.clear();
  if (path.empty()) return false;
  // XML_PARSE_NONET stops the parser from fetching anything over the network, such as the document
  // type named in the file's head.
  xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  xmlNode* root = xmlDocGetRootElement(doc);
  xmlNode* top = nullptr;
  if (root && IsElement(root, "plist")) {
    // The first dictionary inside the plist element is used; a file whose root is itself a
    // dictionary is accepted too.
    for (xmlNode* child = root->children; child && !top; child = child->next)
      if (IsElement(child, "dict")) top = child;
  } else if (root && IsElement(root, "dict")) {
    top = root;
  }
  if (top) {
    ForEachEntry(top, [&](const std::string& key, xmlNode* node) {
      SValue value;
      if (IsElement(node, "true") || IsElement(node, "false")) {
        value.kind = EKind::kBool;
        value.text.assign(1, IsElement(node, "true") ? '1' : '0');
      } else if (IsElement(node, "string")) {
        value.kind = EKind::kString;
        value.text = TextOf(node);
      } else if (IsElement(node, "integer")) {
        value.kind = EKind::kInteger;
        value.text = TextOf(node);
      } else if (IsElement(node, "dict")) {
        value.kind = EKind::kSection;
        // The section is held twice: as XML for writing it back whole, and as a map of its string
        // and integer items for Sections.
        value.text = XmlOf(doc, node);
        ForEachEntry(node, [&](const std::string& name, xmlNode* item) {
          if (IsElement(item, "string") || IsElement(item, "integer")) value.section[name] = TextOf(item);
        });
      } else {
        value.text = XmlOf(doc, node);
      }
      // When a key occurs twice, the later value wins.
      mValues[key] = std::move(value);
    });
  }
  xmlFreeDoc(doc);
  return top != nullptr;
}

std::optional<bool> CUserDefaults::GetBool(const std::string& key) const {
  const auto found = mValues.find(key);
  if (found == mValues.end()) return std::nullopt;
  const SValue& value = found->second;
  switch (value.kind) {
    case EKind::kBool: return value.text == "1";
    // Any number but 0 is true; text without a leading number reads as 0 and so is false.
    case EKind::kInteger: return std::strtoll(value.text.c_str(), nullptr, 10) != 0;
    case EKind::kString:
      if (value.text == "YES" || value.text == "true" || value.text == "1") return true;
      if (value.text == "NO" || value.text == "false" || value.text == "0") return false;
      // Other text, including "yes" in small letters, gives no value rather than false, so the
      // caller can tell it from a real setting.
      return std::nullopt;
    default: return std::nullopt;
  }
}

std::optional<std::string> CUserDefaults::GetString(const std::string& key) const {
  const auto found = mValues.find(key);
  // Kinds are not converted: an integer stored under the key gives no string.
  if (found == mValues.end() || found->second.kind != EKind::kString) return std::nullopt;
  return found->second.text;
}

void CUserDefaults::SetBool(const std::string& key, bool value) {
  mValues[key] = SValue{EKind::kBool, value ? "1" : "0", {}};
}

void CUserDefaults::SetString(const std::string& key, const std::string& value) {
  mValues[key] = SValue{EKind::kString, value, {}};
}

std::map<std::string, CUserDefaults::Section> CUserDefaults::Sections() const {
  std::map<std::string, Section> sections;
  for (const auto& [key, value] : mValues)
    if (value.kind == EKind::kSection) sections[key] = value.section;
  return sections;
}

bool CUserDefaults::Synchronize() const {
  if (mPath.empty()) return false;
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : mValues) {
    text += "\t<key>" + Escaped(key) + "</key>\n\t";
    switch (value.kind) {
      case EKind::kBool: text += value.text == "1" ? "<true/>" : "<false/>"; break;
      case EKind::kString: text += "<string>" + Escaped(value.text) + "</string>"; break;
      case EKind::kInteger: text += "<integer>" + Escaped(value.text) + "</integer>"; break;
      // This text is already XML, and escaping it would turn its tags into plain text.
      default: text += value.text; break;  // sections and unknown kinds as they were read
    }
    text += "\n";
  }
  text += "</dict>\n</plist>\n";

  // The new content goes to a neighbouring file that is renamed over the old one, so a failed
  // write leaves the previous preferences intact.
  const std::string temporary = mPath + ".tmp";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The data is forced to disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  const bool flushed = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
  // fclose comes first in the condition so that the file is closed whichever step failed.
  if (std::fclose(file) != 0 || !written || !flushed) {
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), mPath.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace Halvik
