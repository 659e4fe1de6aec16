/*
 * Turns the bytes of a binary .x file into linked frames and mesh containers. Both public loaders
 * end in LoadHierarchy, which checks the header and starts the recursive frame parser behind it.
 * The parser works on copies of ParseChunk windows: the search helpers step through them with
 * NextToken, which counts bracket depth, and give back new windows for what follows a name or lies
 * in braces. Mesh bodies go through ReadHierarchyMesh to the registered builder, which must be set
 * before a load. That builder and the float width are globals shared by all loads.
 */
#include "platform/d3dxfile/framehierarchy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/d3dxfile/intermediatemesh.h"
#include "platform/d3dxfile/storage.h"
#include "platform/d3dxfile/xfilereader.h"
#include "platform/d3dxfile/xfiletoken.h"
#include "platform/win32/debug.h"
#include "platform/win32/stricmp.h"

namespace Windows {

// Bytes per value in a float list. Lists are passed over with it as well as read, so a wrong width
// puts the scan out of step with the tokens that follow.
int32_t gCurrentXMeshFloatSize = 4;
// A name's position is its case number in the frame parser's switch, so the order here and the
// cases there must change together. Slot 0 is a filler, as 0 also means no match.
const char* const gFrameObjectTypes[] = {"invalid", "FrameTransformMatrix", "Mesh", ""};

}  // namespace Windows

namespace Halvik {
namespace {

using Windows::HRESULT;
// The outermost frame is level 0 and only levels above 64 are refused, so up to 65 frames can
// nest. This bounds the recursion of the parser and of D3DXFrameFind over the trees it makes.
constexpr int kMaxFrameDepth = 64;

// While this is null, AddMeshContainer returns before it reads the mesh at all.
HierarchyMeshBuilder gMeshBuilder = nullptr;

// Reads one token and passes over its payload; false when no code is left. Names come back
// through name; the depth follows the brackets.
bool NextToken(ParseChunk& c, uint16_t& code, std::string* name, int& depth) {
  // A single byte left over cannot hold a code: it is dropped, and code keeps its former value.
  if (c.left < 2) {
    c.skip(uint64_t(std::max<int64_t>(c.left, 0)));
    return false;
  }
  code = c.wordval();
  switch (code) {
    case TOKEN_NAME: {
      std::string text = c.strval();
      if (name) *name = std::move(text);
      break;
    }
    case TOKEN_STRING: c.strval(); break;
    case TOKEN_INTEGER: c.skip(4); break;
    case TOKEN_GUID: c.skip(16); break;
    // Widened before the multiply: a count of 0x40000000 times 4 would wrap to 0 in 32 bits, and
    // the list's bytes would then be read as tokens.
    case TOKEN_INTEGER_LIST: c.skip(uint64_t(c.longval()) * 4); break;
    case TOKEN_FLOAT_LIST: c.skip(uint64_t(c.longval()) * uint64_t(Windows::gCurrentXMeshFloatSize)); break;
    case TOKEN_OBRACE: case TOKEN_OPAREN: case TOKEN_OBRACKET: case TOKEN_OANGLE: ++depth; break;
    // The depth can fall below zero on an unmatched closing bracket, which is why callers test for
    // <= 0 and not for 0.
    case TOKEN_CBRACE: case TOKEN_CPAREN: case TOKEN_CBRACKET: case TOKEN_CANGLE: --depth; break;
    case TOKEN_DOT: case TOKEN_COMMA: case TOKEN_SEMICOLON: case TOKEN_TEMPLATE: break;
    default:
      if (code >= TOKEN_WORD && code <= TOKEN_ARRAY) break;
      // Only the two bytes of the code are consumed, so the scan goes on at the next word.
      QLDX_Log(15, "unknown tag in binary mesh: %d", code);
      break;
  }
  return true;
}

// The part of whole that lies after part's end is at; both are windows on one block.
ParseChunk Rest(const ParseChunk& whole, const ParseChunk& at) {
  ParseChunk r = at;
  // With 100 bytes in whole and at 30 bytes further on, 70 are left, whatever count at carried.
  r.left = whole.left - (at.cursor - whole.cursor);
  return r;
}

// Never returns null: a missing allocator or a failed call throws, and LoadHierarchy turns that
// into its error result.
Windows::D3DXFRAME* MakeFrame(Windows::ID3DXAllocateHierarchy* allocator, const char* name) {
  Windows::D3DXFRAME* frame = nullptr;
  if (!allocator || allocator->CreateFrame(name, &frame) < 0 || !frame) throw std::runtime_error("CreateFrame failed");
  // The allocator's name stays: it owns that copy. The rest starts empty.
  frame->TransformationMatrix = Windows::D3DXMATRIX();
  frame->pMeshContainer = nullptr;
  frame->pFrameSibling = nullptr;
  frame->pFrameFirstChild = nullptr;
  return frame;
}

// The frame's Mesh made into a container by the builder and put after the frame's others.
void AddMeshContainer(Windows::D3DXFRAME* frame, const std::string& name, const ParseChunk& group,
                      Windows::ID3DXAllocateHierarchy* allocator, const HierarchyLoad& load) {
  if (!gMeshBuilder || !allocator) return;
  IntermediateMeshData record;
  if (!ReadHierarchyMesh(name, group, load.path, record)) return;
  Windows::D3DXMESHCONTAINER* container = nullptr;
  if (gMeshBuilder(name.c_str(), record, load.device, allocator, &container) < 0 || !container) {
    QLDX_Log(15, "Mesh '%s' of '%s' could not be made", name.c_str(), load.path);
    return;
  }
  // The container becomes the tail, and both the walk below and later ones stop at null.
  container->pNextMeshContainer = nullptr;
  // Points at the link to fill, not at a container, so an empty chain needs no case of its own.
  Windows::D3DXMESHCONTAINER** end = &frame->pMeshContainer;
  while (*end) end = &(*end)->pNextMeshContainer;
  *end = container;
}

// Low byte first, as wordval reads it: 0x1234 becomes 34 12. Bits above the lowest 16 are dropped.
void AppendWord(std::string& out, uint32_t v) {
  out += char(v & 255);
  out += char(v >> 8 & 255);
}

// The length goes out as two words, low one first, which longval reads back as one 32-bit count.
// "Mesh" takes 10 bytes: 2 for the code, 4 for the length, 4 for the letters.
void AppendName(std::string& out, const std::string& name) {
  AppendWord(out, TOKEN_NAME);
  AppendWord(out, uint32_t(name.size()) & 0xFFFF);
  AppendWord(out, uint32_t(name.size()) >> 16);
  out += name;
}

}  // namespace

void SetHierarchyMeshBuilder(HierarchyMeshBuilder builder) { gMeshBuilder = builder; }

// On false, out may be partly filled and is to be discarded.
bool ReadHierarchyMesh(const std::string& name, const ParseChunk& group, const char* path, IntermediateMeshData& out) {
  // The record alone as a file of its own (the header, the Mesh and its name, its body in
  // braces), so the reader that the mesh loader uses reads it with its bounds and checks.
  std::string file = "xof 0303bin 0032";
  AppendName(file, "Mesh");
  if (!name.empty()) AppendName(file, name);
  AppendWord(file, TOKEN_OBRACE);
  // A group window stops before its closing brace, so one is added after it.
  file.append(reinterpret_cast<const char*>(group.cursor), size_t(std::max<int64_t>(group.left, 0)));
  AppendWord(file, TOKEN_CBRACE);
  auto* reader = new IDirectXFileImp();
  bool ok = false;
  Windows::DXFILELOADMEMORY source{file.data(), Windows::DWORD(file.size())};
  Windows::IDirectXFileEnumObject* e = nullptr;
  if (reader->RegisterDefaultTemplates() == 0 && reader->RegisterMeshTemplates() == 0 &&
      reader->CreateEnumObject(&source, Windows::DXFILELOAD_FROMMEMORY, &e) == 0 && e) {
    Windows::IDirectXFileData* object = nullptr;
    if (e->GetNextDataObject(&object) == 0 && object) {
      try {
        out.readSkin = true;
        // The cast is unchecked: it relies on the reader made above handing out
        // IDirectXFileDataImp objects.
        out.ReadMeshIn(*static_cast<IDirectXFileDataImp*>(object));
        out.PreprocessAndTriangulizeFaces();
        out.MergeIdenticalMaterials();
        out.CreateMeshSubsets();
        out.RemoveUnusedMaterials();
        ok = true;
      } catch (const std::exception&) {
      }
    }
    // Reached after an exception too, since the catch above keeps a damaged mesh from ending the
    // whole load.
    e->Release();
  }
  reader->Release();
  if (!ok) QLDX_Log(15, "Mesh '%s' of '%s' is damaged: it gets no container", name.c_str(), path ? path : "");
  return ok;
}

// 0 can also be a real value, so a caller that must notice the end tests left first, as NextToken
// does.
uint16_t ParseChunk::wordval() {
  if (left < 2) {
    skip(uint64_t(std::max<int64_t>(left, 0)));
    return 0;
  }
  uint16_t v = uint16_t(cursor[0] | cursor[1] << 8);
  skip(2);
  return v;
}

uint32_t ParseChunk::longval() {
  if (left < 4) {
    skip(uint64_t(std::max<int64_t>(left, 0)));
    return 0;
  }
  uint32_t v = uint32_t(cursor[0]) | uint32_t(cursor[1]) << 8 | uint32_t(cursor[2]) << 16 | uint32_t(cursor[3]) << 24;
  skip(4);
  return v;
}

uint64_t ParseChunk::longlongval() {
  // The low half gets its own statement because the operands of | have no fixed order of
  // evaluation, and both calls move the cursor.
  uint64_t low = longval();
  return low | uint64_t(longval()) << 32;
}

std::string ParseChunk::strval() {
  uint64_t n = longval();
  uint64_t take = std::min<uint64_t>(n, uint64_t(std::max<int64_t>(left, 0)));
  const char* text = reinterpret_cast<const char*>(cursor);
  std::string s(text, strnlen(text, take));
  // Moves by the full stated length even when a NUL cut the text short: length 5 over "ab", NUL,
  // "cd" gives "ab" but passes all 5 bytes, so the next token is met at its start.
  skip(n);
  return s;
}

// Clamped, so a count taken from the file cannot move the cursor past the end: 10 with 6 left
// moves 6.
void ParseChunk::skip(uint64_t n) {
  uint64_t room = uint64_t(std::max<int64_t>(left, 0));
  if (n > room) n = room;
  cursor += n;
  left -= int64_t(n);
}

int interpretStringToCodes(const char* text, const char* const* table) {
  for (int i = 0; table[i][0] != '\0'; ++i)
    if (Windows::_stricmp(table[i], text) == 0) return i;
  return 0;
}

bool SearchForNameBin(const char* name, const ParseChunk& chunk, ParseChunk* after) {
  ParseChunk c = chunk;
  int depth = 0;
  uint16_t code;
  std::string text;
  while (NextToken(c, code, &text, depth)) {
    // Depth counts from the start of the window, so a Frame within another one's braces does not
    // match here; it is found when that body is searched in turn.
    if (code == TOKEN_NAME && depth <= 0 && Windows::_stricmp(text.c_str(), name) == 0) {
      if (after) *after = c;
      return true;
    }
  }
  return false;
}

// Names inside braces opened after start are passed over, so a walk through a frame's body meets
// its members and not their contents.
bool GetNextNameStartingAtBin(const ParseChunk& start, std::string* name, ParseChunk* after) {
  ParseChunk c = start;
  int depth = 0;
  uint16_t code;
  std::string text;
  while (NextToken(c, code, &text, depth)) {
    if (code != TOKEN_NAME) continue;
    if (name) *name = text;
    if (after) *after = c;
    if (depth <= 0) return true;
  }
  return false;
}

// The group excludes both braces. For an opening brace, a comma and a closing brace, group is the
// comma's 2 bytes and afterGroup starts 2 bytes behind it.
bool GetNextGroupStartingAtBin(const ParseChunk& start, ParseChunk* group, ParseChunk* afterGroup) {
  ParseChunk c = start;
  int depth = 0;
  uint16_t code = 0;
  while (NextToken(c, code, nullptr, depth))
    if (code == TOKEN_OBRACE) break;
  // When the bytes run out, code still holds the last token read, which cannot be an opening brace
  // since that ends the loop.
  if (code != TOKEN_OBRACE) return false;
  ParseChunk begin = c;
  depth = 0;
  for (;;) {
    ParseChunk before = c;
    int was = depth;
    // No closing brace was found: the group is everything up to the end of the window.
    if (!NextToken(c, code, nullptr, depth)) {
      *group = begin;
      if (afterGroup) *afterGroup = c;
      return true;
    }
    // was is the depth before this token: at 0 the brace closes the group itself, above 0 a nested
    // one.
    if (code == TOKEN_CBRACE && was <= 0) {
      group->cursor = begin.cursor;
      group->left = before.cursor - begin.cursor;
      if (afterGroup) *afterGroup = c;
      return true;
    }
  }
}

// Reads from the next float list, at whatever depth it lies, and leaves chunk behind the braces
// entered on the way. True does not promise count values: a shorter list leaves the rest of values
// as they were.
bool GetNextRealValues(uint32_t count, ParseChunk& chunk, float* values) {
  int depth = 0;
  for (;;) {
    if (chunk.left < 2) return false;
    ParseChunk before = chunk;
    uint16_t code = chunk.wordval();
    if (code != TOKEN_FLOAT_LIST) {
      // Steps back so that NextToken sees the code again, passes over its payload and counts its
      // bracket.
      chunk = before;
      uint16_t ignored;
      NextToken(chunk, ignored, nullptr, depth);
      continue;
    }
    uint64_t k = chunk.longval();
    uint64_t width = uint64_t(Windows::gCurrentXMeshFloatSize);
    // A list longer than the bytes left is read as far as it goes.
    uint64_t present = std::min<uint64_t>(k, uint64_t(std::max<int64_t>(chunk.left, 0)) / width);
    uint64_t take = std::min<uint64_t>(present, count);
    for (uint64_t i = 0; i < take; ++i) {
      if (width == 8) {
        uint64_t bits = chunk.longlongval();
        double d;
        std::memcpy(&d, &bits, 8);
        values[i] = float(d);
      } else {
        uint32_t bits = chunk.longval();
        std::memcpy(&values[i], &bits, 4);
      }
    }
    // With count 16 and a list of 20 floats of 4 bytes, 16 are read and the other 16 bytes are
    // passed here.
    chunk.skip((k - take) * width);
    ParseUntilIndentDone(depth, chunk);
    return true;
  }
}

// Passes tokens until the given number of open brackets has closed or the bytes run out; a depth
// of 0 or less moves nothing.
void ParseUntilIndentDone(int depth, ParseChunk& chunk) {
  uint16_t code;
  while (depth > 0 && NextToken(chunk, code, nullptr, depth)) {
  }
}

// With a parent, makes a child of it from each Frame at the top of chunk; without one, stops after
// the first. first receives the first frame made here, or null. A frame is linked to its parent
// before its body is read, then its own members are handled, then its child frames.
void ParseFrameHierarchyFromX_Binary(ParseChunk chunk, Windows::ID3DXAllocateHierarchy* allocator,
                                     Windows::D3DXFRAME* parent, Windows::D3DXFRAME** first, int level,
                                     const HierarchyLoad* load) {
  *first = nullptr;
  if (level > kMaxFrameDepth) {
    QLDX_Log(15, "Frames nested deeper than %d levels in binary mesh are not read", kMaxFrameDepth);
    return;
  }
  ParseChunk window = chunk;
  Windows::D3DXFRAME* last = nullptr;
  for (;;) {
    ParseChunk match;
    if (!SearchForNameBin("Frame", window, &match)) return;
    std::string name;
    GetNextNameStartingAtBin(match, &name, nullptr);
    Windows::D3DXFRAME* frame = MakeFrame(allocator, name.c_str());
    if (!*first) *first = frame;
    if (parent) {
      if (!parent->pFrameFirstChild) {
        parent->pFrameFirstChild = frame;
      } else {
        // Needed when the parent came in with children already: the end of their row is looked up
        // once, and last then follows each new frame.
        if (!last)
          for (last = parent->pFrameFirstChild; last->pFrameSibling; last = last->pFrameSibling) {
          }
        last->pFrameSibling = frame;
      }
      last = frame;
    }
    ParseChunk body, afterBody;
    // A frame without a body stays in the tree, but nothing behind it is read.
    if (!GetNextGroupStartingAtBin(match, &body, &afterBody)) return;
    ParseChunk walk = body;
    std::string member;
    ParseChunk after;
    while (GetNextNameStartingAtBin(walk, &member, &after)) {
      walk = after;
      switch (interpretStringToCodes(member.c_str(), Windows::gFrameObjectTypes)) {
        case 1:
          // Also moves walk past the matrix's closing brace, so the next name found is the next
          // member.
          GetNextRealValues(16, walk, &frame->TransformationMatrix.m[0][0]);
          break;
        case 2: {
          // An optional name, then the body in braces.
          ParseChunk at = walk;
          std::string meshName;
          // Looks at the code without consuming it: if a brace comes first, the mesh has no name
          // and at must stay where it is.
          if (at.left >= 2 && (at.cursor[0] | at.cursor[1] << 8) == TOKEN_NAME) {
            at.wordval();
            meshName = at.strval();
          }
          ParseChunk group, past;
          if (GetNextGroupStartingAtBin(at, &group, &past)) {
            // Done even without load; otherwise the mesh's own name would be taken for the next
            // member.
            walk = past;
            if (load) AddMeshContainer(frame, meshName, group, allocator, *load);
          }
          break;
        }
        default: break;
      }
    }
    Windows::D3DXFRAME* firstChild = nullptr;
    // firstChild goes unused, as the call links the children through frame itself. Searching body
    // again from its start finds the nested Frames that the member walk passed over.
    ParseFrameHierarchyFromX_Binary(body, allocator, frame, &firstChild, level + 1, load);
    if (!parent) return;
    window = Rest(chunk, afterBody);
    if (window.left <= 0) return;
  }
}

}  // namespace Halvik

using Windows::HRESULT;

namespace {

// root and controller may be null, and are written only after the tree has been built. Data
// without the leading mark and exceptions during the build both give -2020.
HRESULT LoadHierarchy(const void* block, Windows::DWORD size, const Halvik::HierarchyLoad& load,
                      Windows::ID3DXAllocateHierarchy* allocator, Windows::D3DXFRAME** root,
                      Windows::ID3DXAnimationController** controller) {
  const auto* bytes = static_cast<const uint8_t*>(block);
  if (!bytes || size < 4 || std::memcmp(bytes, "xof ", 4) != 0) return -2020;
  try {
    Windows::D3DXFRAME* top = nullptr;
    // The size test comes first so that the compares at offsets 8 and 12 stay within the block.
    if (size >= 16 && std::memcmp(bytes + 8, "bin ", 4) == 0 && std::memcmp(bytes + 12, "0032", 4) == 0) {
      // Set before the first token is scanned, since NextToken and GetNextRealValues both depend
      // on it.
      Windows::gCurrentXMeshFloatSize = 4;
      Halvik::ParseChunk chunk{bytes + 16, int64_t(size) - 16};
      Halvik::ParseFrameHierarchyFromX_Binary(chunk, allocator, nullptr, &top, 0, &load);
    }
    // Text files, 64-bit floats and binary files without a frame: one empty root, made by the
    // caller's allocator so it is the caller's full frame record.
    if (!top) {
      // A null allocator is accepted only here; once a Frame has been found, MakeFrame throws
      // without one.
      top = allocator ? Halvik::MakeFrame(allocator, nullptr) : new Windows::D3DXFRAME{};
    }
    if (root) *root = top;
    if (controller) *controller = new Halvik::ID3DXAnimationControllerImp();
    return 0;
  } catch (const std::exception&) {
    return -2020;
  }
}

}  // namespace

HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* block, Windows::DWORD size, Windows::DWORD,
                                           Windows::IDirect3DDevice9* device,
                                           Windows::ID3DXAllocateHierarchy* allocator, void*, Windows::D3DXFRAME** root,
                                           Windows::ID3DXAnimationController** controller) {
  return LoadHierarchy(block, size, Halvik::HierarchyLoad{"memory", device}, allocator, root, controller);
}

HRESULT D3DXLoadMeshHierarchyFromXA(const char* path, Windows::DWORD, Windows::IDirect3DDevice9* device,
                                    Windows::ID3DXAllocateHierarchy* allocator, void*,
                                    Windows::D3DXFRAME** root, Windows::ID3DXAnimationController** controller) {
  Halvik::SStream* stream = nullptr;
  void* data = nullptr;
  size_t size = 0;
  try {
    stream = Halvik::SOpen(path, 'r', true);
    stream->readToMemory(&data, &size, 0);
  } catch (const std::exception&) {
    // Either pointer may still be null here, which delete and free both accept.
    delete stream;
    std::free(data);
    return -2020;
  }
  delete stream;
  // LoadHierarchy takes a 32-bit size, and a larger one would be cut off by the cast.
  HRESULT r = size > 0xFFFFFFFFu ? -2020
                                  : LoadHierarchy(data, Windows::DWORD(size), Halvik::HierarchyLoad{path, device},
                                                  allocator, root, controller);
  // The block can go now: names were copied into strings and mesh bodies into buffers of their own
  // while parsing.
  std::free(data);
  return r;
}

HRESULT D3DXFrameDestroy(Windows::D3DXFRAME*, Windows::ID3DXAllocateHierarchy*) { return 0; }

// A frame with a null name, such as the empty root, cannot match, but its children are still
// searched.
Windows::D3DXFRAME* D3DXFrameFind(const Windows::D3DXFRAME* root, const char* name) {
  // Depth first: a frame, then its children, then its later siblings; siblings are walked in a
  // loop so a long row of them does not deepen the stack (the loader bounds the nesting).
  for (const Windows::D3DXFRAME* frame = root; frame; frame = frame->pFrameSibling) {
    if (name && frame->Name && std::strcmp(frame->Name, name) == 0) return const_cast<Windows::D3DXFRAME*>(frame);
    if (Windows::D3DXFRAME* found = D3DXFrameFind(frame->pFrameFirstChild, name)) return found;
  }
  return nullptr;
}

HRESULT D3DXFrameCalculateBoundingSphere(const Windows::D3DXFRAME*, Windows::D3DXVECTOR3*, Windows::FLOAT*) {
  return 0;
}
