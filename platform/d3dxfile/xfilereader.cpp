/*
 * Turns a .x token stream into registered templates and trees of data objects. An enumerator peeks
 * at its next token, registers templates standing before the next object, then parses that object,
 * finding its layout by template name in the file object, so a template must be registered before
 * an object uses it. Text values are read member by member against the template; binary lists are
 * copied as they come and measured when GetData asks for a named member. The enumerator holds a
 * reference to each top-level object and a data object one to each child, which keeps the borrowed
 * pointers handed out alive.
 */
#include "platform/d3dxfile/xfilereader.h"

#include <cstring>

#include "platform/win32/debug.h"
#include "platform/win32/stricmp.h"

namespace Halvik {
namespace {

using Windows::HRESULT;

// Longest name ReadName accepts: 127 characters pass, 128 make the template fail to load.
constexpr size_t kMaxName = 127;
// Tests are depth > kMaxDepth, so depths 0 to 64 pass and 65 fails. This is what stops the
// recursion when a template has itself as a member.
constexpr int kMaxDepth = 64;  // nesting of objects and template-typed members

bool SameGuid(const Windows::GUID& a, const Windows::GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A payload shorter than 16 bytes gives a zero GUID, not an error.
Windows::GUID GuidOf(const XFileToken& t) {
  Windows::GUID g{};
  if (t.payload.size() >= 16) std::memcpy(&g, t.payload.data(), 16);
  return g;
}

// Clears the expected kinds first, so those set for an earlier token do not carry over to this
// one.
void Read(XFileTokenizer& in, XFileToken& t) {
  in.ExpectNone();
  in.ReadToken(t);
}

// The token stays in the stream, so a caller must still Read it to move on. With lists set, value
// lists and strings are expected too, which is needed where the values of a binary data object may
// begin.
void Peek(XFileTokenizer& in, XFileToken& t, bool lists = false) {
  in.ExpectNone();
  if (lists) {
    in.Expect(TOKEN_INTEGER_LIST);
    in.Expect(TOKEN_FLOAT_LIST);
    in.Expect(TOKEN_STRING);
  }
  in.PeekToken(t);
}

// Gives false for a token that is not a name or for one that is too long; in the second case out
// has already been changed.
bool ReadName(XFileTokenizer& in, std::string& out) {
  XFileToken t;
  Read(in, t);
  if (t.kind != TOKEN_NAME) return false;
  out = t.Text();
  return out.size() <= kMaxName;
}

bool ReadKind(XFileTokenizer& in, uint16_t kind) {
  XFileToken t;
  Read(in, t);
  return t.kind == kind;
}

// Maps a type keyword to the code kept in a member's type. Code 11, a member typed by another
// template, is not made here but in the member's LoadFromXFile; -1 means the token is no type at
// all.
int32_t TypeCode(uint16_t kind) {
  switch (kind) {
    case TOKEN_WORD: return 0;
    case TOKEN_DWORD: return 1;
    case TOKEN_FLOAT: return 2;
    case TOKEN_DOUBLE: return 3;
    case TOKEN_CHAR: return 4;
    case TOKEN_UCHAR: return 5;
    case TOKEN_SWORD: return 6;
    case TOKEN_SDWORD: return 7;
    case TOKEN_STRING:
    case TOKEN_LPSTR: return 8;
    case TOKEN_UNICODE: return 9;
    case TOKEN_CSTRING: return 10;
    default: return -1;
  }
}

enum class TypeClass { kInteger, kFloat, kString, kTemplate };
// Everything outside the float, string and template codes counts as an integer, so a WORD (0) and
// a CHAR (4) are both read from integer lists and both measured as 4 bytes.
TypeClass ClassOf(int32_t type) {
  if (type == 2 || type == 3) return TypeClass::kFloat;
  if (type >= 8 && type <= 10) return TypeClass::kString;
  if (type == 11) return TypeClass::kTemplate;
  return TypeClass::kInteger;
}

bool SameOptional(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a == b; }

}  // namespace

// ---- templates ----

bool QLDXXFileTemplateMember::LoadFromXFile(XFileTokenizer& in) {
  // For example, array DWORD idx[n][3]; gives type 1, name idx and two dimensions: the first with
  // name n, the second with count 3.
  XFileToken t;
  Read(in, t);
  bool isArray = t.kind == TOKEN_ARRAY;
  if (isArray) Read(in, t);
  if (t.kind == TOKEN_NAME) {
    type = 11;
    templateName = t.Text();
  } else {
    type = TypeCode(t.kind);
    if (type < 0) return false;
  }
  Read(in, t);
  // A plain member may leave out its name, so a semicolon straight after the type ends it. An
  // array without a name is refused.
  if (t.kind != TOKEN_NAME) return !isArray && t.kind == TOKEN_SEMICOLON;
  name = t.Text();
  Read(in, t);
  // The token just read is either the semicolon that ends a plain member or the bracket that opens
  // an array's first dimension.
  if (!isArray) return t.kind == TOKEN_SEMICOLON;
  if (t.kind != TOKEN_OBRACKET) return false;
  for (;;) {
    QLDXXFileTemplateArrayDimension dim;
    in.ExpectNone();
    in.Expect(TOKEN_INTEGER);
    in.Expect(TOKEN_NAME);
    in.ReadToken(t);
    // The payload size is checked because the copy takes exactly 4 bytes.
    if (t.kind == TOKEN_INTEGER && t.payload.size() == 4) {
      std::memcpy(&dim.count, t.payload.data(), 4);
    } else if (t.kind == TOKEN_NAME) {
      dim.name = t.Text();
    } else {
      return false;
    }
    if (!ReadKind(in, TOKEN_CBRACKET)) return false;
    dimensions.push_back(std::move(dim));
    // After a closing bracket, a semicolon ends the member and another opening bracket starts the
    // next dimension.
    Read(in, t);
    if (t.kind == TOKEN_SEMICOLON) return true;
    if (t.kind != TOKEN_OBRACKET) return false;
  }
}

bool QLDXXFileTemplateMember::Equals(const QLDXXFileTemplateMember& o) const {
  // Member names are compared with their case here, unlike the names of registered templates.
  if (type != o.type || !SameOptional(name, o.name) || !SameOptional(templateName, o.templateName) ||
      dimensions.size() != o.dimensions.size())
    return false;
  for (size_t i = 0; i < dimensions.size(); ++i)
    if (!dimensions[i].Equals(o.dimensions[i])) return false;
  return true;
}

bool QLDXXFileOptionalMemberName::Equals(const QLDXXFileOptionalMemberName& o) const {
  // Both entries must have a GUID or both must lack one; this also makes the two dereferences
  // below valid.
  if (name != o.name || guid.has_value() != o.guid.has_value()) return false;
  return !guid || SameGuid(*guid, *o.guid);
}

bool QLDXXFileTemplate::LoadFromXFile(XFileTokenizer& in) {
  if (!ReadKind(in, TOKEN_TEMPLATE) || !ReadName(in, name) || !ReadKind(in, TOKEN_OBRACE)) return false;
  XFileToken t;
  Read(in, t);
  if (t.kind != TOKEN_GUID) return false;
  guid = GuidOf(t);
  // Members run until an opening bracket or the closing brace. That token is only peeked, so the
  // code after the loop still finds it in the stream.
  for (;;) {
    Peek(in, t);
    if (t.kind == TOKEN_OBRACKET || t.kind == TOKEN_CBRACE) break;
    if (t.kind == TOKEN_NONE && in.AtEnd()) return false;
    QLDXXFileTemplateMember member;
    if (!member.LoadFromXFile(in)) return false;
    members.push_back(std::move(member));
  }
  if (t.kind == TOKEN_OBRACKET) {
    Read(in, t);
    Peek(in, t);
    if (t.kind == TOKEN_DOT) {
      // The first dot was only peeked, so three reads take the whole ellipsis of an open template.
      for (int i = 0; i < 3; ++i)
        if (!ReadKind(in, TOKEN_DOT)) return false;
      if (!ReadKind(in, TOKEN_CBRACKET)) return false;
      restriction = kOpen;
    } else if (t.kind == TOKEN_CBRACKET) {
      // Empty brackets mean the same as no brackets: closed.
      Read(in, t);
      restriction = kClosed;
    } else if (t.kind == TOKEN_NAME) {
      restriction = kRestricted;
      // At the top of each round the next name has been peeked but not read. In [A <guid>, B], the
      // first round reads A, its GUID and the comma, then peeks B and goes round again. The comma
      // is optional.
      for (;;) {
        QLDXXFileOptionalMemberName entry;
        if (!ReadName(in, entry.name)) return false;
        Peek(in, t);
        if (t.kind == TOKEN_GUID) {
          Read(in, t);
          entry.guid = GuidOf(t);
          Peek(in, t);
        }
        restrictions.push_back(std::move(entry));
        if (t.kind == TOKEN_COMMA) {
          Read(in, t);
          Peek(in, t);
        }
        if (t.kind == TOKEN_CBRACKET) {
          Read(in, t);
          break;
        }
        if (t.kind != TOKEN_NAME) return false;
      }
    } else {
      return false;
    }
  }
  return ReadKind(in, TOKEN_CBRACE);
}

int QLDXXFileTemplate::GetIndexOfMember(const char* memberName) const {
  // The first member of that name wins and case counts. A member without a name is skipped, so it
  // can serve neither as an array size nor in GetData.
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i].name && *members[i].name == memberName) return int(i);
  return -1;
}

bool QLDXXFileTemplate::AllowedContainedObject(const char* templateName) const {
  // A restricted template is matched by the names in its list; the GUIDs beside them are not
  // looked at.
  if (restriction == kOpen) return true;
  if (restriction == kClosed) return false;
  for (const auto& r : restrictions)
    if (r.name == templateName) return true;
  return false;
}

bool QLDXXFileTemplate::EqualsContents(const QLDXXFileTemplate& o) const {
  // The template's own GUID is left out; ReadSingleTemplate compares it separately.
  if (name != o.name || restriction != o.restriction || members.size() != o.members.size()) return false;
  for (size_t i = 0; i < members.size(); ++i)
    if (!members[i].Equals(o.members[i])) return false;
  if (restriction == kRestricted) {
    if (restrictions.size() != o.restrictions.size()) return false;
    for (size_t i = 0; i < restrictions.size(); ++i)
      if (!restrictions[i].Equals(o.restrictions[i])) return false;
  }
  return true;
}

bool QLDXXFileTemplate::ReadInMembers(XFileTokenizer& in, std::vector<uint8_t>& data, int depth) const {
  if (depth > kMaxDepth) return false;
  // Values are gathered here and appended to data after the last member has been read, so a failed
  // read leaves the caller's block as it was.
  std::vector<uint8_t> out;
  // The first value of each integer member already read, kept by member index so that a later
  // array can name it as its size.
  std::vector<int64_t> firstValue(members.size());
  std::vector<bool> hasInteger(members.size(), false);
  for (size_t m = 0; m < members.size(); ++m) {
    const QLDXXFileTemplateMember& member = members[m];
    // The dimensions are multiplied together: with n read as 2, idx[n][3] takes count from 1 to 2
    // to 6.
    uint64_t count = 1;
    for (const auto& dim : member.dimensions) {
      uint64_t factor;
      if (dim.name) {
        int index = GetIndexOfMember(dim.name->c_str());
        // A size must come from a member that stands earlier and has yielded at least one integer;
        // its value has not been read otherwise.
        if (index < 0 || size_t(index) >= m || !hasInteger[size_t(index)]) return false;
        if (firstValue[size_t(index)] < 0) return false;
        factor = uint64_t(firstValue[size_t(index)]);
      } else {
        // Read as unsigned, so a stored -1 becomes 4294967295 and fails the bound below instead of
        // turning into a negative size.
        factor = uint64_t(uint32_t(dim.count));
      }
      // Tested after each factor, not once at the end, so count is already small when the next
      // factor is applied. With 100 bytes left, 101 still passes and 102 fails.
      count *= factor;
      // Each element takes at least one byte of the source.
      if (count > in.BytesLeft() + 1) return false;
    }
    TypeClass kind = ClassOf(member.type);
    size_t before = out.size();
    if (kind == TypeClass::kTemplate) {
      // The nested template is looked up at each read and no pointer is kept, because registering
      // a template of the same name with other contents destroys the old one.
      const QLDXXFileTemplate* nested = file ? file->FindTemplateByName(member.templateName->c_str()) : nullptr;
      if (!nested) return false;
      for (uint64_t i = 0; i < count; ++i) {
        // Separators between two elements are taken here, those after the last element by the call
        // behind the loop.
        if (i > 0 && !in.EatMessedUpSeparators()) return false;
        if (!nested->ReadInMembers(in, out, depth + 1)) return false;
      }
      if (!in.EatMessedUpSeparators()) return false;
      continue;
    }
    uint16_t want = kind == TypeClass::kInteger ? TOKEN_INTEGER_LIST : kind == TypeClass::kFloat ? TOKEN_FLOAT_LIST : TOKEN_STRING;
    XFileToken t;
    // One call gathers all count values of the member into a single payload, whatever its number
    // of dimensions.
    in.ReadListToken(want, uint32_t(count), t);
    if (t.kind != want) return false;
    out.insert(out.end(), t.payload.begin(), t.payload.end());
    // An array of zero integers adds no bytes, so hasInteger stays false and a later dimension
    // naming it fails.
    if (kind == TypeClass::kInteger && out.size() - before >= 4) {
      int32_t v;
      std::memcpy(&v, out.data() + before, 4);
      firstValue[m] = v;
      hasInteger[m] = true;
    }
    if (!in.EatMessedUpSeparators()) return false;
  }
  data.insert(data.end(), out.begin(), out.end());
  return true;
}

// One forward pass over an element that starts at start: each member's offset (offsets gets
// members + 1 entries, the last the element's end). Counts and strings are measured against
// the block; anything that would run past its end gives false.
bool QLDXXFileTemplate::MeasureElement(const uint8_t* data, uint64_t start, uint64_t size, uint32_t floatWidth,
                                       int depth, std::vector<uint64_t>& offsets, size_t upTo) const {
  if (depth > kMaxDepth) return false;
  // offsets[m] is where member m starts and offsets[m + 1] where it ends. For DWORD n followed by
  // array DWORD idx[n], with n = 3 and start = 0, the result is 0, 4, 16.
  offsets.assign(1, start);
  uint64_t at = start;
  for (size_t m = 0; m < members.size() && m < upTo; ++m) {
    const QLDXXFileTemplateMember& member = members[m];
    uint64_t count = 1;
    for (const auto& dim : member.dimensions) {
      if (!dim.name) {
        count *= uint64_t(uint32_t(dim.count));
      } else {
        int c = GetIndexOfMember(dim.name->c_str());
        // The size member must come earlier, so that its offset is already known, and must be an
        // integer, so that the 4 bytes there can be read as a count.
        if (c < 0 || size_t(c) >= m || ClassOf(members[size_t(c)].type) != TypeClass::kInteger) {
          QLDX_Log(15, "Crash: Couldn't determine array size in .x file template");
          return false;
        }
        uint64_t where = offsets[size_t(c)];
        if (!data || where + 4 > size) return false;
        int32_t v;
        std::memcpy(&v, data + where, 4);
        if (v < 0) return false;
        count *= uint64_t(v);
      }
      // A count above the block size cannot fit, since even a string takes one byte. Stopping here
      // also keeps the products below small.
      if (count > size) return false;
    }
    switch (ClassOf(member.type)) {
      case TypeClass::kInteger:
        at += count * 4;
        break;
      case TypeClass::kFloat:
        // FLOAT and DOUBLE members use the same width, which depends on the file and not on the
        // declared type.
        at += count * floatWidth;
        break;
      case TypeClass::kString:
        for (uint64_t i = 0; i < count; ++i) {
          // Strings have no stored length, so each is measured by its terminator, searched for no
          // further than the end of the block. One that starts at 4 with two characters ends at 7.
          const void* nul = data && at < size ? std::memchr(data + at, 0, size_t(size - at)) : nullptr;
          if (!nul) return false;
          at = uint64_t(static_cast<const uint8_t*>(nul) - data) + 1;
        }
        break;
      case TypeClass::kTemplate: {
        const QLDXXFileTemplate* nested = file ? file->FindTemplateByName(member.templateName->c_str()) : nullptr;
        if (!nested) return false;
        // Reused for each element; the nested call resets it, and its last entry is where the next
        // element starts.
        std::vector<uint64_t> inner;
        for (uint64_t e = 0; e < count; ++e) {
          if (!nested->MeasureElement(data, at, size, floatWidth, depth + 1, inner)) return false;
          // An element of a template that has members must take up some bytes, so the walk moves
          // forward with each one.
          if (inner.back() == at && !nested->members.empty()) return false;
          at = inner.back();
          if (at > size) return false;
        }
        break;
      }
    }
    if (at > size) return false;
    offsets.push_back(at);
  }
  return true;
}

bool QLDXXFileTemplate::GetMemberSpan(size_t index, const uint8_t* data, uint64_t size, uint32_t floatWidth,
                                      uint64_t& offset, uint64_t& length) const {
  if (index >= members.size()) {
    QLDX_Log(15, "Crash: Member index beyond range in size request");
    return false;
  }
  std::vector<uint64_t> offsets;
  // Measuring stops after the wanted member, so later members need not fit the block. For index 1
  // offsets gets three entries, and entries 1 and 2 bound the span.
  if (!MeasureElement(data, 0, size, floatWidth, 0, offsets, index + 1)) return false;
  offset = offsets[index];
  length = offsets[index + 1] - offsets[index];
  return true;
}

// ---- data objects ----

IDirectXFileDataImp::~IDirectXFileDataImp() {
  // Gives back one reference per entry: the first one of an object nested here, or the one added
  // when an object was named by reference.
  for (IDirectXFileDataImp* child : mChildren) child->Release();
}

HRESULT IDirectXFileDataImp::QueryInterface(Windows::REFIID iid, void** out) {
  if (iid && out && SameGuid(*static_cast<const Windows::GUID*>(iid), Windows::IID_IDirectXFileData))
    *out = static_cast<Windows::IDirectXFileData*>(this);
  return 0;
}

HRESULT IDirectXFileDataImp::GetName(char* buffer, Windows::DWORD* size) {
  if (!size) return Windows::DXFILEERR_BADVALUE;
  // The size includes the terminator, so a name of four letters needs 5. A smaller *size fails and
  // is left unchanged, also when buffer is null.
  Windows::DWORD need = Windows::DWORD(mName.size() + 1);
  if (*size < need) return Windows::DXFILEERR_BADVALUE;
  *size = need;
  if (buffer) std::memcpy(buffer, mName.c_str(), need);
  return 0;
}

HRESULT IDirectXFileDataImp::GetType(const Windows::GUID** type) {
  // The GUID handed out lives inside the registered template, so the pointer is good as long as
  // that template stays registered.
  const QLDXXFileTemplate* t = mFile->FindTemplateByName(mTemplateName.c_str());
  if (!t || !type) return Windows::DXFILEERR_BADVALUE;
  *type = &t->guid;
  return 0;
}

HRESULT IDirectXFileDataImp::GetNextObject(Windows::IDirectXFileObject** out) {
  if (!out) return Windows::DXFILEERR_BADVALUE;
  // With two children, successive calls give the first, the second, then DXFILEERR_NOMOREOBJECTS,
  // which rewinds the cursor so that the next call gives the first again. No reference is added.
  if (mCursor >= 0 && size_t(mCursor) < mChildren.size()) {
    *out = mChildren[size_t(mCursor++)];
    return 0;
  }
  mCursor = 0;
  return Windows::DXFILEERR_NOMOREOBJECTS;
}

HRESULT IDirectXFileDataImp::GetData(const char* member, Windows::DWORD* size, void** data) {
  if (!size || !data) return Windows::DXFILEERR_BADVALUE;
  // Without a member name the caller gets the whole packed block, and the template is not needed.
  if (!member) {
    *size = Windows::DWORD(mData.size());
    *data = mData.empty() ? nullptr : mData.data();
    return 0;
  }
  const QLDXXFileTemplate* t = mFile->FindTemplateByName(mTemplateName.c_str());
  if (!t) return Windows::DXFILEERR_BADVALUE;
  int index = t->GetIndexOfMember(member);
  if (index < 0) return Windows::DXFILEERR_BADVALUE;
  uint64_t offset = 0, length = 0;
  // Values of a binary object were stored without a check against the template, so this is where a
  // block too short for its layout is noticed.
  if (!t->GetMemberSpan(size_t(index), mData.data(), mData.size(), mFloatWidth, offset, length) ||
      offset + length > mData.size()) {
    QLDX_Log(15, "Internal inconsistency!! object has less data than is needed for members!!!");
    return Windows::kXFileObjectFail;
  }
  *size = Windows::DWORD(length);
  *data = length ? mData.data() + offset : nullptr;
  return 0;
}

IDirectXFileDataImp* IDirectXFileDataImp::GetDataObjectByName(const char* name) {
  // Tests itself first, then its children depth first, so a parent wins over a descendant of the
  // same name.
  if (mName == name) return this;
  for (IDirectXFileDataImp* child : mChildren)
    if (IDirectXFileDataImp* found = child->GetDataObjectByName(name)) return found;
  return nullptr;
}

IDirectXFileDataImp* IDirectXFileDataImp::GetDataObjectById(const Windows::GUID& id) {
  if (mId && SameGuid(*mId, id)) return this;
  for (IDirectXFileDataImp* child : mChildren)
    if (IDirectXFileDataImp* found = child->GetDataObjectById(id)) return found;
  return nullptr;
}

HRESULT IDirectXFileDataImp::ReadFromFile(IDirectXFileEnumObjectImp& in, int depth) {
  constexpr HRESULT kFail = Windows::kXFileObjectFail;
  if (depth > kMaxDepth) return kFail;
  // Must be set before GetData measures anything: it decides whether a float member takes 4 or 8
  // bytes.
  mFloatWidth = in.Is64Bit() ? 8 : 4;
  XFileToken t;
  Read(in, t);
  if (t.kind != TOKEN_NAME) return kFail;
  mTemplateName = t.Text();
  Read(in, t);
  // The object's own name is optional; without it the opening brace follows the template name
  // directly.
  if (t.kind == TOKEN_NAME) {
    mName = t.Text();
    Read(in, t);
  }
  if (t.kind != TOKEN_OBRACE) return kFail;
  Peek(in, t, true);
  if (t.kind == TOKEN_GUID) {
    Read(in, t);
    mId = GuidOf(t);
    Peek(in, t, true);
  }
  // The pointer stays good for the whole read, because templates are registered between top-level
  // objects and not inside them.
  const QLDXXFileTemplate* tmpl = mFile->FindTemplateByName(mTemplateName.c_str());
  if (!tmpl) {
    QLDX_Log(15, "Template '%s' not found while reading .x file - don't know how to interpret data object",
             mTemplateName.c_str());
    return kFail;
  }
  if (in.IsText()) {
    // Text carries no reliable grouping of its own, so the template decides how many values of
    // which kind to take.
    if (!tmpl->ReadInMembers(in, mData)) return kFail;
    Peek(in, t);
  } else {
    // Binary lists state their own kind and length, so they are joined in stream order until some
    // other token shows up.
    while (t.kind == TOKEN_STRING || t.kind == TOKEN_INTEGER_LIST || t.kind == TOKEN_FLOAT_LIST) {
      uint16_t kind = t.kind;
      in.ExpectNone();
      in.Expect(kind);
      in.ReadToken(t);
      if (t.kind != kind) return kFail;
      mData.insert(mData.end(), t.payload.begin(), t.payload.end());
      Peek(in, t, true);
    }
  }
  // Breaking a template's containment rule is logged and the contained objects are read all the
  // same.
  if (tmpl->restriction == QLDXXFileTemplate::kClosed && t.kind != TOKEN_CBRACE)
    QLDX_Log(15, "Warning: data objects contained in data object described by template as closed");
  // Each round starts with t peeked but not yet read: a closing brace ends the object, an opening
  // brace starts a reference, a name starts a nested object.
  for (;;) {
    IDirectXFileDataImp* child = nullptr;
    if (t.kind == TOKEN_CBRACE) {
      Read(in, t);
      return 0;
    }
    if (t.kind == TOKEN_OBRACE) {
      // The first read takes the brace that was peeked, the second the name or GUID inside it.
      Read(in, t);
      Read(in, t);
      if (t.kind != TOKEN_NAME && t.kind != TOKEN_GUID) return kFail;
      if (t.kind == TOKEN_NAME) {
        // Searches finished top-level objects and what they contain. The object being read is not
        // among them, so no object can become its own descendant, and both the recursive searches
        // and the releases come to an end.
        child = in.FindByName(t.Text());
        Read(in, t);
      }
      if (t.kind == TOKEN_GUID && !child) {
        child = in.FindById(GuidOf(t));
        Read(in, t);
      }
      if (t.kind != TOKEN_CBRACE) return kFail;
      if (!child) {
        QLDX_Log(15, "Referenced object not found while reading .x file!!!");
        return kFail;
      }
      // The object now has one more owner, and the destructor releases every child alike.
      child->AddRef();
    } else if (t.kind == TOKEN_NAME) {
      // The new object's first reference passes to mChildren below. If the read fails, it is
      // released here together with the children it had gathered.
      child = new IDirectXFileDataImp(mFile);
      HRESULT r = child->ReadFromFile(in, depth + 1);
      if (r != 0) {
        child->Release();
        return r;
      }
    } else {
      return kFail;
    }
    if (tmpl->restriction != QLDXXFileTemplate::kOpen && !tmpl->AllowedContainedObject(child->mTemplateName.c_str()))
      QLDX_Log(15, "Warning: contained data object is forbidden by template definition");
    mChildren.push_back(child);
    Peek(in, t);
  }
}

// ---- enumerator ----

IDirectXFileEnumObjectImp::~IDirectXFileEnumObjectImp() {
  for (IDirectXFileDataImp* object : mObjects) object->Release();
}

HRESULT IDirectXFileEnumObjectImp::LoadFile(const char* path) {
  // A null path is treated as an empty one, and a path over 1023 characters is cut before it is
  // opened.
  std::string copy(path ? path : "");
  if (copy.size() > 1023) copy.resize(1023);
  for (char& c : copy)
    if (c == '\\') c = '/';
  if (!SetFile(copy.c_str())) return Windows::DXFILEERR_FILENOTFOUND;
  return AnalyzeHeader();
}

HRESULT IDirectXFileEnumObjectImp::LoadMemoryFile(const void* block, size_t size) {
  SetMemory(block, size);
  return AnalyzeHeader();
}

IDirectXFileDataImp* IDirectXFileEnumObjectImp::FindByName(const char* name) const {
  // Objects are searched in the order they were read, so the earliest match wins. Objects not yet
  // pulled by GetNextDataObject are not found.
  for (IDirectXFileDataImp* object : mObjects)
    if (IDirectXFileDataImp* found = object->GetDataObjectByName(name)) return found;
  return nullptr;
}

IDirectXFileDataImp* IDirectXFileEnumObjectImp::FindById(const Windows::GUID& id) const {
  for (IDirectXFileDataImp* object : mObjects)
    if (IDirectXFileDataImp* found = object->GetDataObjectById(id)) return found;
  return nullptr;
}

HRESULT IDirectXFileEnumObjectImp::GetDataObjectByName(const char* name, Windows::IDirectXFileData** out) {
  if (!out || !name) return Windows::DXFILEERR_BADVALUE;
  IDirectXFileDataImp* found = FindByName(name);
  if (!found) return Windows::DXFILEERR_NOTFOUND;
  *out = found;
  return 0;
}

HRESULT IDirectXFileEnumObjectImp::GetDataObjectById(const Windows::GUID& id, Windows::IDirectXFileData** out) {
  if (!out) return Windows::DXFILEERR_BADVALUE;
  IDirectXFileDataImp* found = FindById(id);
  if (!found) return Windows::DXFILEERR_NOTFOUND;
  *out = found;
  return 0;
}

HRESULT IDirectXFileEnumObjectImp::GetNextDataObject(Windows::IDirectXFileData** out) {
  XFileToken t;
  Peek(*this, t);
  if (AtEnd()) return Windows::DXFILEERR_NOMOREOBJECTS;
  // Templates between objects go into the shared file object, so they also serve other enumerators
  // made from it.
  while (t.kind == TOKEN_TEMPLATE) {
    if (mFile->ReadSingleTemplate(*this) != 0) return Windows::DXFILEERR_BADVALUE;
    Peek(*this, t);
    if (AtEnd()) return Windows::DXFILEERR_NOMOREOBJECTS;
  }
  // Any other token ends the enumeration just as the end of the input does.
  if (t.kind != TOKEN_NAME) return Windows::DXFILEERR_NOMOREOBJECTS;
  auto* object = new IDirectXFileDataImp(mFile);
  HRESULT r = object->ReadFromFile(*this);
  if (r != 0) {
    object->Release();
    return r;
  }
  // The enumerator keeps the object's first reference and the caller borrows it. With a null out
  // the object is still read and can be found later by name or id.
  mObjects.push_back(object);
  if (out) *out = object;
  return 0;
}

// ---- file object ----

HRESULT IDirectXFileImp::CreateEnumObject(const void* source, Windows::DWORD options,
                                          Windows::IDirectXFileEnumObject** out) {
  if (!out) return Windows::DXFILEERR_BADVALUE;
  auto* e = new IDirectXFileEnumObjectImp(this);
  HRESULT r;
  // The options decide what source points to: a path, or a DXFILELOADMEMORY that describes a
  // block.
  if (options == Windows::DXFILELOAD_FROMFILE) {
    r = e->LoadFile(static_cast<const char*>(source));
  } else if (options == Windows::DXFILELOAD_FROMMEMORY && source) {
    const auto* m = static_cast<const Windows::DXFILELOADMEMORY*>(source);
    r = e->LoadMemoryFile(m->lpMemory, m->dSize);
  } else {
    r = Windows::DXFILEERR_BADVALUE;
  }
  if (r != 0) {
    e->Release();
    return r;
  }
  *out = e;
  return 0;
}

HRESULT IDirectXFileImp::RegisterTemplates(const void* block, Windows::DWORD size) {
  Windows::DXFILELOADMEMORY source{block, size};
  Windows::IDirectXFileEnumObject* e = nullptr;
  HRESULT r = CreateEnumObject(&source, Windows::DXFILELOAD_FROMMEMORY, &e);
  if (r != 0) return r;
  // The cast holds because CreateEnumObject makes no other class of enumerator.
  r = RegisterEnumTemplates(*static_cast<IDirectXFileEnumObjectImp*>(e));
  e->Release();
  return r;
}

HRESULT IDirectXFileImp::RegisterEnumTemplates(IDirectXFileEnumObjectImp& in) {
  XFileToken t;
  // Templates registered before an error stay registered.
  while (!in.AtEnd()) {
    Peek(in, t);
    if (t.kind == TOKEN_TEMPLATE) {
      if (ReadSingleTemplate(in) != 0) return Windows::DXFILEERR_BADTEMPLATE;
    } else if (t.kind == TOKEN_NAME) {
      // Data objects in the block are passed over, not kept. The reads take the template name,
      // then an optional object name, up to the opening brace.
      Read(in, t);
      Read(in, t);
      if (t.kind == TOKEN_NAME) Read(in, t);
      if (t.kind != TOKEN_OBRACE) return Windows::DXFILEERR_BADTEMPLATE;
      // Skipped by its braces; the end of the input inside it ends the registration.
      for (int64_t open = 1; open > 0;) {
        // Counts braces so that nested objects and references are skipped too: an inner pair takes
        // open from 1 to 2 and back to 1.
        Read(in, t);
        if (in.AtEnd() && t.kind == TOKEN_NONE) return Windows::DXFILEERR_BADTEMPLATE;
        if (t.kind == TOKEN_OBRACE) ++open;
        if (t.kind == TOKEN_CBRACE) --open;
      }
    } else if (t.kind == TOKEN_NONE) {
      return 0;
    } else {
      return Windows::DXFILEERR_BADTEMPLATE;
    }
  }
  return 0;
}

const QLDXXFileTemplate* IDirectXFileImp::FindTemplateByName(const char* name) const {
  // Case is ignored. The result belongs to the registry, and the caller must not delete it.
  for (const auto& t : mTemplates)
    if (Windows::_stricmp(t->name.c_str(), name) == 0) return t.get();
  return nullptr;
}

HRESULT IDirectXFileImp::ReadSingleTemplate(XFileTokenizer& in) {
  auto t = std::make_unique<QLDXXFileTemplate>();
  // Parsed in full before the registry is touched, so a bad template changes nothing there.
  if (!t->LoadFromXFile(in)) return Windows::DXFILEERR_BADTEMPLATE;
  // Without this link, members typed by another template could not be resolved when data is read
  // or measured.
  t->file = this;
  for (auto& slot : mTemplates) {
    if (Windows::_stricmp(slot->name.c_str(), t->name.c_str()) != 0) continue;
    // A template of the same name with other contents takes over the slot and the old one is
    // destroyed. One with the same contents and GUID is dropped, so registering a block twice adds
    // nothing.
    if (!slot->EqualsContents(*t)) {
      slot = std::move(t);
      return 0;
    }
    if (SameGuid(slot->guid, t->guid)) return 0;
    break;
  }
  mTemplates.push_back(std::move(t));
  return 0;
}

HRESULT IDirectXFileImp::RegisterDefaultTemplates() { return RegisterTemplates(D3DRM_XTEMPLATES, D3DRM_XTEMPLATES_SIZE); }

HRESULT IDirectXFileImp::RegisterMeshTemplates() {
  // The vertex block is tried only after the skin block has registered; otherwise the first error
  // is returned.
  HRESULT r = RegisterTemplates(D3DX_SKIN_XTEMPLATES, D3DX_SKIN_XTEMPLATES_SIZE);
  if (r != 0) return r;
  return RegisterTemplates(D3DX_VERTEX_XTEMPLATES, D3DX_VERTEX_XTEMPLATES_SIZE);
}

}  // namespace Halvik

namespace Windows {
const GUID IID_IDirectXFileData = {0x3D82AB44, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
const GUID TID_D3DRMFrameTransformMatrix = {0xF6F23F41, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
}  // namespace Windows

Windows::HRESULT DirectXFileCreate(Windows::IDirectXFile** out) {
  if (!out) return Windows::DXFILEERR_BADVALUE;
  *out = new Halvik::IDirectXFileImp();
  return 0;
}
