/*
 * Links templates, data objects and enumerators through the file object that owns the templates. A
 * data object stores its values as one packed block and finds their meaning by looking up its
 * template by name. References count from enumerator to object and from object to child, while
 * links back to the file object are plain pointers, so it must outlive everything made from it.
 * The usual order is to register templates, create an enumerator and pull objects from it.
 */
#pragma once
// The layer's .x reader objects: the file object with its template registry, the enumerator
// (the tokenizer plus the top-level objects read so far), the data objects and the parsed
// templates. Every count read from a file is bounded by the bytes it stands in.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3dxfile/xfile.h"
#include "platform/d3dxfile/xfiletoken.h"
#include "platform/d3dunknown/iunknownimp.h"

namespace Halvik {

class IDirectXFileImp;
class IDirectXFileEnumObjectImp;

// Either a fixed count or the name of an earlier integer member that holds the size; when name is
// set, count stays 0.
struct QLDXXFileTemplateArrayDimension {
  std::optional<std::string> name;
  int32_t count = 0;
  bool Equals(const QLDXXFileTemplateArrayDimension& o) const { return count == o.count && name == o.name; }
};

struct QLDXXFileTemplateMember {
  // 0 to 10 for the built-in types as TypeCode gives them, 11 for a member typed by another
  // template.
  int32_t type = 4;
  std::optional<std::string> name;
  // Empty for a single value; otherwise the sizes are multiplied together.
  std::vector<QLDXXFileTemplateArrayDimension> dimensions;
  // Set whenever type is 11; the reading and measuring code dereferences it on that condition
  // alone.
  std::optional<std::string> templateName;
  bool LoadFromXFile(XFileTokenizer& in);
  bool Equals(const QLDXXFileTemplateMember& o) const;
};

// One entry in the list of a restricted template. The GUID counts when two templates are compared,
// not when containment is checked.
struct QLDXXFileOptionalMemberName {
  std::string name;
  std::optional<Windows::GUID> guid;
  bool Equals(const QLDXXFileOptionalMemberName& o) const;
};

class QLDXXFileTemplate {
 public:
  enum Restriction : int32_t { kClosed = 0, kOpen = 1, kRestricted = 2 };
  std::string name;
  Windows::GUID guid{};
  std::vector<QLDXXFileTemplateMember> members;
  int32_t restriction = kClosed;
  std::vector<QLDXXFileOptionalMemberName> restrictions;
  // Set by ReadSingleTemplate after parsing; while it is null, lookups of nested templates fail.
  IDirectXFileImp* file = nullptr;

  bool LoadFromXFile(XFileTokenizer& in);
  // For text input; binary objects fill their block without it.
  bool ReadInMembers(XFileTokenizer& in, std::vector<uint8_t>& data, int depth = 0) const;
  // Where member index lies in a data block of size bytes; false when the block cannot hold
  // the layout up to it or the index is beyond the members.
  // Floats take floatWidth bytes: 8 in a file of 64-bit floats, where the values are stored so.
  bool GetMemberSpan(size_t index, const uint8_t* data, uint64_t size, uint32_t floatWidth, uint64_t& offset,
                     uint64_t& length) const;
  bool MeasureElement(const uint8_t* data, uint64_t start, uint64_t size, uint32_t floatWidth, int depth,
                      std::vector<uint64_t>& offsets, size_t upTo = SIZE_MAX) const;
  int GetIndexOfMember(const char* memberName) const;
  bool AllowedContainedObject(const char* templateName) const;
  bool EqualsContents(const QLDXXFileTemplate& o) const;
};

class IDirectXFileDataImp final : public TUnknown<Windows::IDirectXFileData> {
 public:
  explicit IDirectXFileDataImp(IDirectXFileImp* file) : mFile(file) {}
  ~IDirectXFileDataImp() override;
  Windows::HRESULT QueryInterface(Windows::REFIID iid, void** out) override;
  Windows::HRESULT GetName(char* buffer, Windows::DWORD* size) override;
  Windows::HRESULT GetId(Windows::GUID*) override { return 0; }
  Windows::HRESULT GetData(const char* member, Windows::DWORD* size, void** data) override;
  Windows::HRESULT GetType(const Windows::GUID** type) override;
  Windows::HRESULT GetNextObject(Windows::IDirectXFileObject** out) override;
  Windows::HRESULT AddDataObject(Windows::IDirectXFileData*) override { return 0; }
  Windows::HRESULT AddDataReference(const char*, const Windows::GUID*) override { return 0; }
  Windows::HRESULT AddBinaryObject(const char*, const Windows::GUID*, const char*, void*, Windows::DWORD) override { return 0; }

  // Meant for a newly made object, since values and children are appended. After a failure the
  // object may be partly filled, and the caller releases it.
  Windows::HRESULT ReadFromFile(IDirectXFileEnumObjectImp& in, int depth = 0);
  IDirectXFileDataImp* GetDataObjectByName(const char* name);
  IDirectXFileDataImp* GetDataObjectById(const Windows::GUID& id);
  const std::string& TemplateName() const { return mTemplateName; }
  const std::string& Name() const { return mName; }
  size_t ChildCount() const { return mChildren.size(); }
  uint32_t FloatWidth() const { return mFloatWidth; }

 private:
  IDirectXFileImp* mFile;
  std::string mName;
  std::string mTemplateName;
  std::optional<Windows::GUID> mId;
  // Values in member order, with nested templates inline. GetData returns pointers into this
  // block, which stay good while the object lives because it does not grow after reading.
  std::vector<uint8_t> mData;
  uint32_t mFloatWidth = 4;
  // Holds one reference per entry. An object named by reference can stand under several parents.
  std::vector<IDirectXFileDataImp*> mChildren;
  // Belongs to the object, not to the caller, so two walks over the same children disturb each
  // other.
  int32_t mCursor = 0;
};

// Being a tokenizer itself, it is passed straight to the template and object readers, and they all
// advance the same read position.
class IDirectXFileEnumObjectImp final : public TUnknown<Windows::IDirectXFileEnumObject>, public XFileTokenizer {
 public:
  explicit IDirectXFileEnumObjectImp(IDirectXFileImp* file) : mFile(file) {}
  ~IDirectXFileEnumObjectImp() override;
  Windows::HRESULT GetNextDataObject(Windows::IDirectXFileData** out) override;
  Windows::HRESULT GetDataObjectById(const Windows::GUID& id, Windows::IDirectXFileData** out) override;
  Windows::HRESULT GetDataObjectByName(const char* name, Windows::IDirectXFileData** out) override;

  Windows::HRESULT LoadFile(const char* path);
  Windows::HRESULT LoadMemoryFile(const void* block, size_t size);
  IDirectXFileDataImp* FindByName(const char* name) const;
  IDirectXFileDataImp* FindById(const Windows::GUID& id) const;

 private:
  IDirectXFileImp* mFile;
  // In reading order, one reference each; this is also the set in which references between objects
  // are resolved.
  std::vector<IDirectXFileDataImp*> mObjects;
};

class IDirectXFileImp final : public TUnknown<Windows::IDirectXFile> {
 public:
  Windows::HRESULT CreateEnumObject(const void* source, Windows::DWORD options, Windows::IDirectXFileEnumObject** out) override;
  Windows::HRESULT CreateSaveObject(const char*, Windows::DWORD, void**) override { return 0; }
  Windows::HRESULT RegisterTemplates(const void* block, Windows::DWORD size) override;
  Windows::HRESULT RegisterEnumTemplates(IDirectXFileEnumObjectImp& in);

  Windows::HRESULT RegisterDefaultTemplates();
  Windows::HRESULT RegisterMeshTemplates();
  const QLDXXFileTemplate* FindTemplateByName(const char* name) const;
  Windows::HRESULT ReadSingleTemplate(XFileTokenizer& in);
  size_t TemplateCount() const { return mTemplates.size(); }

 private:
  // Held by pointer so that a template keeps its address when the vector grows; results of
  // FindTemplateByName and GetType depend on that.
  std::vector<std::unique_ptr<QLDXXFileTemplate>> mTemplates;
};

// The three built-in template blocks, each a complete .x stream.
extern const char D3DRM_XTEMPLATES[];
extern const uint32_t D3DRM_XTEMPLATES_SIZE;
extern const char D3DX_SKIN_XTEMPLATES[];
extern const uint32_t D3DX_SKIN_XTEMPLATES_SIZE;
extern const char D3DX_VERTEX_XTEMPLATES[];
extern const uint32_t D3DX_VERTEX_XTEMPLATES_SIZE;

}  // namespace Halvik
