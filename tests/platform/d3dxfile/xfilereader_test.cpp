// The .x reader over text and binary sources: headers, tokens, templates, data objects,
// member layout and the bounds on counts read from a file.
#include "platform/d3dxfile/xfilereader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Halvik;
using namespace Windows;

namespace {

// A file object and its enumerator, released in that order reversed. Just the default templates
// are registered; the test that needs the mesh ones adds them itself.
struct Reader {
  IDirectXFileImp* file = new IDirectXFileImp();
  IDirectXFileEnumObject* e = nullptr;
  Reader() { EXPECT_EQ(file->RegisterDefaultTemplates(), 0); }
  ~Reader() {
    if (e) e->Release();
    file->Release();
  }
  // Meant for one call per Reader: a second successful open would overwrite e without releasing
  // it.
  HRESULT Open(const std::string& bytes) {
    DXFILELOADMEMORY m{bytes.data(), DWORD(bytes.size())};
    return file->CreateEnumObject(&m, DXFILELOAD_FROMMEMORY, &e);
  }
};

// Packs in what the text reader must cope with: both kinds of comment, commas next to semicolons,
// faces of three and four corners, nested objects, and a string with a space and backslashes.
const char kCubeText[] = R"(xof 0303txt 0032
// a frame holding a mesh
Frame Root {
  FrameTransformMatrix { 1.0,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
  Mesh Cube {
    4;  # vertices
    0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
    2;
    3;0,1,2;, 4;0,1,2,3;;
    MeshMaterialList { 1; 2; 0, 0;; Material { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { "tex\\a b.dds"; } } }
  }
}
)";

// Low byte first whatever the machine, as binary .x files store their numbers.
std::string Le16(uint16_t v) { return std::string{char(v & 255), char(v >> 8)}; }
std::string Le32(uint32_t v) { return Le16(uint16_t(v)) + Le16(uint16_t(v >> 16)); }
// A name is its token, a 32-bit length and the bare characters, with no terminator.
std::string BinName(const std::string& s) { return Le16(TOKEN_NAME) + Le32(uint32_t(s.size())) + s; }
// A list is one token and a count, then the values with nothing between them.
std::string BinInts(std::vector<uint32_t> v) {
  std::string out = Le16(TOKEN_INTEGER_LIST) + Le32(uint32_t(v.size()));
  for (uint32_t x : v) out += Le32(x);
  return out;
}
std::string BinFloats(std::vector<float> v) {
  std::string out = Le16(TOKEN_FLOAT_LIST) + Le32(uint32_t(v.size()));
  for (float f : v) {
    uint32_t bits;
    // Copies the bits, so the float is stored as it is and not converted to an integer.
    std::memcpy(&bits, &f, 4);
    out += Le32(bits);
  }
  return out;
}

}  // namespace

// Shows the order of the checks too: "cmp" with 0016 gives the float size code while "cmp" with
// 0032 gives the file type, so the size is looked at before the format is refused. A version that
// is not a number is a file type fault; a number that is not accepted is a version fault.
TEST(XFileHeader, CodesForEveryHeaderFault) {
  struct Case {
    std::string header;
    HRESULT code;
  } cases[] = {
      {"xof 0303txt 003", DXFILEERR_BADFILETYPE},   {"xif 0303txt 0032", DXFILEERR_BADFILETYPE},
      {"xof 0304txt 0032", DXFILEERR_BADFILEVERSION}, {"xof 0203txt 0032", DXFILEERR_BADFILEVERSION},
      {"xof x303txt 0032", DXFILEERR_BADFILETYPE},   {"xof 0303txt 0016", DXFILEERR_BADFILEFLOATSIZE},
      {"xof 0303cmp 0032", DXFILEERR_BADFILETYPE},   {"xof 0303cmp 0016", DXFILEERR_BADFILEFLOATSIZE},
      {"xof 0303abc 0032", DXFILEERR_BADFILETYPE},   {"xof 0302txt 0064", 0},
      {"xof 0303bin 0032", 0},
  };
  for (const Case& c : cases) {
    Reader r;
    EXPECT_EQ(r.Open(c.header), c.code) << c.header;
  }
  Reader r;
  EXPECT_EQ(r.file->CreateEnumObject("/nonexistent/x.x", 0, &r.e), DXFILEERR_FILENOTFOUND);
  EXPECT_EQ(r.file->CreateEnumObject("x", 1, &r.e), DXFILEERR_BADVALUE);
}

// BYTE and string are keywords with tokens of their own, while LPSTR and SDWORD are read as
// ordinary names.
TEST(XFileTokens, TextLexicalRules) {
  XFileTokenizer t;
  std::string src = "xof 0303txt 0032 BYTE string LPSTR SDWORD <3d82ab44-62da-11cf-ab39-0020af71e433> name_1";
  t.SetMemory(src.data(), src.size());
  ASSERT_EQ(t.AnalyzeHeader(), 0);
  XFileToken k;
  uint16_t kinds[] = {TOKEN_UCHAR, TOKEN_STRING, TOKEN_NAME, TOKEN_NAME, TOKEN_GUID, TOKEN_NAME};
  for (uint16_t kind : kinds) {
    t.ReadToken(k);
    EXPECT_EQ(k.kind, kind);
  }
  EXPECT_STREQ(k.Text(), "name_1");  // ends at the end of the input
  // A space stands where the last dash of the GUID should be. The fault gives TOKEN_NONE and moves
  // to the end, so nothing after it is read by mistake.
  std::string bad = "xof 0303txt 0032 <3D82AB44-62DA-11CF-AB39 0020AF71E433>";
  t.SetMemory(bad.data(), bad.size());
  ASSERT_EQ(t.AnalyzeHeader(), 0);
  t.ReadToken(k);
  EXPECT_EQ(k.kind, TOKEN_NONE);
  EXPECT_TRUE(t.AtEnd());
  // A dash can't be part of a name: the name stops before it, and the dash then counts as a fault
  // that ends the input.
  std::string dash = "xof 0303txt 0032 Bip01-Spine";
  t.SetMemory(dash.data(), dash.size());
  ASSERT_EQ(t.AnalyzeHeader(), 0);
  t.ReadToken(k);
  EXPECT_STREQ(k.Text(), "Bip01");
  t.ReadToken(k);
  EXPECT_EQ(k.kind, TOKEN_NONE);
  EXPECT_TRUE(t.AtEnd());
}

TEST(XFileTokens, TextListJoinsDigitsAcrossWhitespaceAndStopsBeforeSeparator) {
  XFileTokenizer t;
  // Whitespace does not part numbers in a list, the comma does: "1 2," is 12, and the comment
  // before 3 is skipped.
  std::string src = "xof 0303txt 0032 1 2, # note\n 3;";
  t.SetMemory(src.data(), src.size());
  ASSERT_EQ(t.AnalyzeHeader(), 0);
  XFileToken k;
  // Text has no list tokens, so the caller says which kind and how many it wants and gets the same
  // packed payload a binary file would give: two values, 8 bytes.
  t.ReadListToken(TOKEN_INTEGER_LIST, 2, k);
  ASSERT_EQ(k.kind, TOKEN_INTEGER_LIST);
  ASSERT_EQ(k.payload.size(), 8u);
  int32_t v[2];
  std::memcpy(v, k.payload.data(), 8);
  EXPECT_EQ(v[0], 12);
  EXPECT_EQ(v[1], 3);
  // The semicolon after the list is left for the next read.
  t.ReadToken(k);
  EXPECT_EQ(k.kind, TOKEN_SEMICOLON);
  // A count beyond what the bytes left could hold is refused before anything is reserved.
  t.SetMemory(src.data(), src.size());
  ASSERT_EQ(t.AnalyzeHeader(), 0);
  t.ReadListToken(TOKEN_FLOAT_LIST, 0xFFFFFFFFu, k);
  EXPECT_EQ(k.kind, TOKEN_NONE);
  EXPECT_TRUE(t.AtEnd());
}

TEST(XFileTokens, BinaryLengthsBoundedByBytesLeft) {
  // The integer count is picked to wrap: 0x40000001 times 4 is 4 in 32 bits, just the four bytes
  // that follow, so the check must not multiply in 32 bits. A GUID needs 16 bytes and gets five.
  struct Case {
    std::string body;
  } cases[] = {
      {Le16(TOKEN_NAME) + Le32(0xFFFFFFFF) + "ab"},
      {Le16(TOKEN_STRING) + Le32(0x80000000) + "ab"},
      {Le16(TOKEN_INTEGER_LIST) + Le32(0x40000001) + Le32(1)},
      {Le16(TOKEN_FLOAT_LIST) + Le32(0xFFFFFFFF) + Le32(1)},
      {Le16(TOKEN_GUID) + "short"},
  };
  for (const Case& c : cases) {
    XFileTokenizer t;
    std::string src = "xof 0303bin 0064" + c.body;
    t.SetMemory(src.data(), src.size());
    ASSERT_EQ(t.AnalyzeHeader(), 0);
    XFileToken k;
    t.ReadToken(k);
    EXPECT_EQ(k.kind, TOKEN_NONE);
    EXPECT_TRUE(t.AtEnd());
  }
  // A string with an odd terminator still stands.
  XFileTokenizer t;
  // An opening brace follows the string where a comma or semicolon would be expected.
  std::string src = "xof 0303bin 0032" + Le16(TOKEN_STRING) + Le32(2) + "hi" + Le16(TOKEN_OBRACE);
  t.SetMemory(src.data(), src.size());
  ASSERT_EQ(t.AnalyzeHeader(), 0);
  XFileToken k;
  t.ReadToken(k);
  EXPECT_EQ(k.kind, TOKEN_STRING);
  EXPECT_STREQ(k.Text(), "hi");
}

TEST(XFileReader, TextCubeFramesMeshAndFacesLayout) {
  Reader r;
  ASSERT_EQ(r.Open(kCubeText), 0);
  IDirectXFileData* root = nullptr;
  ASSERT_EQ(r.e->GetNextDataObject(&root), 0);
  const GUID* type = nullptr;
  ASSERT_EQ(root->GetType(&type), 0);
  EXPECT_EQ(type->Data1, 0x3D82AB46u);
  char name[16];
  // "Root" needs five bytes with its terminator. The call fails and leaves size at 4 instead of
  // reporting the room needed.
  DWORD size = 4;
  EXPECT_EQ(root->GetName(name, &size), DXFILEERR_BADVALUE);
  EXPECT_EQ(size, 4u);
  size = sizeof name;
  ASSERT_EQ(root->GetName(name, &size), 0);
  EXPECT_STREQ(name, "Root");
  // On success size comes back as the length with the terminator.
  EXPECT_EQ(size, 5u);

  IDirectXFileObject* child = nullptr;
  ASSERT_EQ(root->GetNextObject(&child), 0);
  auto* matrix = static_cast<IDirectXFileData*>(child);
  void* data = nullptr;
  // A null member name asks for the object's whole block, here 16 floats.
  ASSERT_EQ(matrix->GetData(nullptr, &size, &data), 0);
  ASSERT_EQ(size, 64u);
  // Element 12 starts the fourth row, the x of the translation.
  EXPECT_EQ(static_cast<float*>(data)[12], 10.0f);
  ASSERT_EQ(root->GetNextObject(&child), 0);
  auto* mesh = static_cast<IDirectXFileData*>(child);
  // The end is reported once and resets the walk: the next call gives the first child again. A
  // loop must therefore stop at the first failure.
  EXPECT_EQ(root->GetNextObject(&child), DXFILEERR_NOMOREOBJECTS);
  ASSERT_EQ(root->GetNextObject(&child), 0);  // starts over
  EXPECT_EQ(child, matrix);

  ASSERT_EQ(mesh->GetData("faces", &size, &data), 0);
  // Each face is its count and then its numbers, so the block has no fixed stride: 4 + 5 words, 36
  // bytes.
  const uint32_t faces[] = {3, 0, 1, 2, 4, 0, 1, 2, 3};
  ASSERT_EQ(size, sizeof faces);
  EXPECT_EQ(std::memcmp(data, faces, sizeof faces), 0);
  ASSERT_EQ(mesh->GetData("nFaces", &size, &data), 0);
  EXPECT_EQ(*static_cast<uint32_t*>(data), 2u);
  EXPECT_EQ(mesh->GetData("nothing", &size, &data), DXFILEERR_BADVALUE);
  EXPECT_EQ(mesh->GetData("faces", nullptr, &data), DXFILEERR_BADVALUE);

  IDirectXFileData* found = nullptr;
  // The mesh is not at the top level; the search goes into children and gives the same object that
  // the walk gave.
  ASSERT_EQ(r.e->GetDataObjectByName("Cube", &found), 0);
  EXPECT_EQ(found, mesh);
  EXPECT_EQ(r.e->GetDataObjectByName("Sphere", &found), DXFILEERR_NOTFOUND);
  EXPECT_EQ(r.e->GetNextDataObject(&found), DXFILEERR_NOMOREOBJECTS);
}

TEST(XFileReader, TextureFileNameAndWordLayout) {
  Reader r;
  ASSERT_EQ(r.Open("xof 0303txt 0032 TextureFilename { \"a\\b.dds\"; } Header { 1; 2; 3; }"), 0);
  IDirectXFileData* o = nullptr;
  ASSERT_EQ(r.e->GetNextDataObject(&o), 0);
  DWORD size;
  void* data;
  ASSERT_EQ(o->GetData("filename", &size, &data), 0);
  // Seven characters and the terminator; the backslash is kept as written and starts no escape.
  EXPECT_EQ(size, 8u);
  EXPECT_STREQ(static_cast<char*>(data), "a\\b.dds");
  ASSERT_EQ(r.e->GetNextDataObject(&o), 0);
  ASSERT_EQ(o->GetData("flags", &size, &data), 0);  // a WORD takes 4 bytes
  EXPECT_EQ(*static_cast<uint32_t*>(data), 3u);
}

TEST(XFileReader, BinaryMeshMatchesTextLayoutIn64BitFloats) {
  std::string bin = "xof 0303bin 0064" + BinName("Mesh") + Le16(TOKEN_OBRACE) + BinInts({3});
  // The helper writes 32-bit floats, so this list is put together by hand; the token is the same,
  // and the header's 0064 alone says that each value takes 8 bytes.
  bin += Le16(TOKEN_FLOAT_LIST) + Le32(9);
  for (int i = 0; i < 9; ++i) {
    double d = i;
    char raw[8];
    std::memcpy(raw, &d, 8);
    bin += std::string(raw, 8);
  }
  // One list holds the face count and the face itself: lists in the file need not end where a
  // member of the template ends.
  bin += BinInts({1, 3, 0, 1, 2}) + Le16(TOKEN_CBRACE);
  Reader r;
  ASSERT_EQ(r.Open(bin), 0);
  IDirectXFileData* o = nullptr;
  ASSERT_EQ(r.e->GetNextDataObject(&o), 0);
  DWORD size;
  void* data;
  ASSERT_EQ(o->GetData("vertices", &size, &data), 0);
  // Three vertices of three doubles. The last value, 8, starts at byte 64.
  ASSERT_EQ(size, 72u);  // floats are 8 bytes in a file of 64-bit floats
  double last;
  std::memcpy(&last, static_cast<char*>(data) + 64, 8);
  EXPECT_EQ(last, 8.0);
  ASSERT_EQ(o->GetData("faces", &size, &data), 0);
  // One count and three vertex numbers, four bytes each; the wider floats do not change the
  // integers.
  EXPECT_EQ(size, 16u);
  (void)BinFloats;
}

TEST(XFileReader, ObjectFaultsFailWithGeneralCode) {
  const char* cases[] = {
      "xof 0303txt 0032 Unknown { 1; }",                           // no such template
      "xof 0303txt 0032 Mesh { 4000000000; 0;0;0;; 0;; }",           // count beyond the file
      "xof 0303txt 0032 Mesh { 2; 0;0;0;; 0;; }",                    // too few values
      "xof 0303txt 0032 Frame A { { B } } Frame B { }",            // reference to a later object
      "xof 0303txt 0032 Url { 2; \"a\", \"b\";; }",                  // list of strings
      "xof 0303txt 0032 Mesh { -1; 0;0;0;; 0;; }",                   // negative count
  };
  for (const char* c : cases) {
    Reader r;
    // The open looks at the header and succeeds; the fault comes out when the object is asked for.
    ASSERT_EQ(r.Open(c), 0) << c;
    IDirectXFileData* o = nullptr;
    EXPECT_EQ(r.e->GetNextDataObject(&o), kXFileObjectFail) << c;
  }
  // Binary: a block shorter than the layout gives -2020 from GetData, never a read past it.
  std::string bin = "xof 0303bin 0032" + BinName("Mesh") + Le16(TOKEN_OBRACE) + BinInts({100000, 1}) + Le16(TOKEN_CBRACE);
  Reader r;
  ASSERT_EQ(r.Open(bin), 0);
  IDirectXFileData* o = nullptr;
  ASSERT_EQ(r.e->GetNextDataObject(&o), 0);
  DWORD size;
  void* data;
  EXPECT_EQ(o->GetData("faces", &size, &data), kXFileObjectFail);
}

TEST(XFileTemplates, RegistrationReplacesAppendsOrKeeps) {
  IDirectXFileImp* file = new IDirectXFileImp();
  ASSERT_EQ(file->RegisterDefaultTemplates(), 0);
  EXPECT_EQ(file->TemplateCount(), 35u);
  // Registering the same templates again adds nothing.
  ASSERT_EQ(file->RegisterDefaultTemplates(), 0);
  EXPECT_EQ(file->TemplateCount(), 35u);
  ASSERT_EQ(file->RegisterMeshTemplates(), 0);
  EXPECT_EQ(file->TemplateCount(), 57u);
  // The same members under a new GUID: the template is added, 57 to 58, while the name, in any
  // case, still finds the first one.
  const char other[] = "xof 0303txt 0032 template Vector { <00000000-0000-0000-0000-000000000001> float x; float y; float z; }";
  ASSERT_EQ(file->RegisterTemplates(other, sizeof other - 1), 0);
  EXPECT_EQ(file->TemplateCount(), 58u);
  EXPECT_EQ(file->FindTemplateByName("vector")->guid.Data1, 0x3D82AB5Eu);
  // Other members under the known name: the lookup now gives this definition, whose GUID ends in
  // 2.
  const char changed[] = "xof 0303txt 0032 template VECTOR { <00000000-0000-0000-0000-000000000002> float x; }";
  ASSERT_EQ(file->RegisterTemplates(changed, sizeof changed - 1), 0);
  EXPECT_EQ(file->FindTemplateByName("Vector")->guid.Data4[7], 2);
  // A template must have a GUID; without one it is refused.
  const char broken[] = "xof 0303txt 0032 template T { float x; }";
  EXPECT_EQ(file->RegisterTemplates(broken, sizeof broken - 1), DXFILEERR_BADTEMPLATE);
  const char unbalanced[] = "xof 0303txt 0032 Frame A { Frame B {";
  EXPECT_EQ(file->RegisterTemplates(unbalanced, sizeof unbalanced - 1), DXFILEERR_BADTEMPLATE);
  // A template can limit what may stand inside it: this one takes Material and not Frame.
  const QLDXXFileTemplate* list = file->FindTemplateByName("MeshMaterialList");
  EXPECT_TRUE(list->AllowedContainedObject("Material"));
  EXPECT_FALSE(list->AllowedContainedObject("Frame"));
  file->Release();
}

// A file is found as the engine finds every file: "\" as separator, in any case; its frame
// matrix is of the standard template's type, and a name longer than the buffer is refused.
TEST(XFileReader, FileFoundInAnyCaseWithTheMatrixTypeAndNamesBounded) {
  // mkdtemp writes the folder's name over the X's, so this must be an array and not a pointer to a
  // literal.
  char pattern[] = "/tmp/xfilecaseXXXXXX";
  const std::string folder = mkdtemp(pattern);
  const std::string path = folder + "/Scene.x";
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(kCubeText, 1, sizeof kCubeText - 1, out);
  std::fclose(out);
  Reader r;
  // The file was written as Scene.x with a slash before it; neither the backslash nor the capitals
  // may stop it from being found.
  ASSERT_EQ(r.file->CreateEnumObject((folder + "\\SCENE.X").c_str(), DXFILELOAD_FROMFILE, &r.e), 0);
  IDirectXFileData* root = nullptr;
  ASSERT_EQ(r.e->GetNextDataObject(&root), 0);
  // Exactly the room needed, four letters and the terminator; with a size of 4 the same name is
  // refused.
  char name[5] = {};
  DWORD size = sizeof name;
  EXPECT_EQ(root->GetName(name, &size), 0);
  EXPECT_STREQ(name, "Root");
  size = 4;
  EXPECT_NE(root->GetName(name, &size), 0) << "no room for the terminator: refused, not cut";
  IDirectXFileObject* child = nullptr;
  ASSERT_EQ(root->GetNextObject(&child), 0);
  IDirectXFileData* matrix = nullptr;
  // Asks the child for the data interface instead of casting, since GetNextObject gives the
  // general object type.
  child->QueryInterface(&IID_IDirectXFileData, reinterpret_cast<void**>(&matrix));
  ASSERT_NE(matrix, nullptr);
  const GUID* type = nullptr;
  ASSERT_EQ(matrix->GetType(&type), 0);
  EXPECT_EQ(std::memcmp(type, &TID_D3DRMFrameTransformMatrix, sizeof *type), 0);
  // The file goes first: a folder that still holds something can't be removed.
  std::remove(path.c_str());
  std::remove(folder.c_str());
}
