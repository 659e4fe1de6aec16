/*
 * Moves a text view at a steady pace from a timer, and reduces an HTML file to paragraphs of plain
 * text. go() arms the timer; its ticks call scroll(), which works out the position from the time
 * since the first tick rather than adding steps, so late ticks cause no drift.
 * ReadCreditsParagraphs() walks libxml2's tree and gathers text in one buffer, closed into a
 * paragraph at block borders and line breaks.
 */
#include "platform/shell/scrollyaboutbox.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <strings.h>

#include <cmath>

namespace Halvik {

ScrollyAboutBox::ScrollyAboutBox(TScrollableText& text) : mText(text) {}

void ScrollyAboutBox::go() {
  mText.ScrollTo(0);
  mRestart = true;
  mScrollPos = mText.ScrollPosition();
  mTimer.startWithInterval(0, [this] { scroll(EasyTimer::Now()); }, true);
  mTimer.setFireDate(EasyTimer::Now() + kStartDelaySeconds);
}

void ScrollyAboutBox::scroll(double now) {
  if (mRestart) {
    mStartTime = now;
    mRestart = false;
  }
  // The exact float comparison holds because mScrollPos keeps what the view answered, not what was
  // asked of it.
  if (mText.ScrollPosition() != mScrollPos) {  // the reader scrolled
    done();
    return;
  }
  // 2.5 seconds after the first tick this asks for 25 points; the first tick asks for 0 and so
  // cannot end the scrolling.
  const float wanted = float((now - mStartTime) * kPointsPerSecond);
  mScrollPos = mText.ScrollTo(wanted);
  if (mScrollPos < wanted) done();  // the end of the text: it cannot move further
}

namespace {

bool IsBlock(const char* name) {
  static const char* const blocks[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "li", "div",
                                       "tr", "blockquote", "pre", "center"};
  for (const char* block : blocks)
    if (strcasecmp(name, block) == 0) return true;
  return false;
}

struct SParagraphs {
  std::vector<std::string> paragraphs;
  std::string current;
  void Add(const char* text) {
    for (const char* c = text; *c; ++c) {
      const bool space = *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r';
      if (space) {
        // The buffer outlives a text node, so "a " followed by " b" in the next node still gives
        // "a b".
        if (!current.empty() && current.back() != ' ') current += ' ';
      } else {
        current += *c;
      }
    }
  }
  void End() {
    while (!current.empty() && current.back() == ' ') current.pop_back();
    if (!current.empty()) paragraphs.push_back(current);
    current.clear();
  }
  void Walk(xmlNode* node) {
    for (; node; node = node->next) {
      if (node->type == XML_TEXT_NODE && node->content) {
        Add(reinterpret_cast<const char*>(node->content));
      } else if (node->type == XML_ELEMENT_NODE) {
        const char* name = reinterpret_cast<const char*>(node->name);
        if (strcasecmp(name, "script") == 0 || strcasecmp(name, "style") == 0 || strcasecmp(name, "head") == 0)
          continue;
        if (strcasecmp(name, "br") == 0) {
          End();
          continue;
        }
        const bool block = IsBlock(name);
        // Closing before and after keeps loose text around a block out of its paragraph.
        if (block) End();
        Walk(node->children);
        if (block) End();
      }
    }
  }
};

}  // namespace

std::vector<std::string> ReadCreditsParagraphs(const std::string& htmlPath) {
  htmlDocPtr doc = htmlReadFile(htmlPath.c_str(), "UTF-8",
                                HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  if (!doc) return {};
  SParagraphs reader;
  // A document without a root gives null here, which Walk() takes as an empty list.
  reader.Walk(xmlDocGetRootElement(doc));
  reader.End();
  xmlFreeDoc(doc);
  return reader.paragraphs;
}

}  // namespace Halvik
