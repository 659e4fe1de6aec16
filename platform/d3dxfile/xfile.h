#pragma once
// The DirectX file interfaces: a file object keeps templates and opens enumerators, an
// enumerator hands out the top-level data objects of one .x source, a data object offers its
// name, type, member values and children. Objects handed out without a reference are
// borrowed from the enumerator that read them.
#include <cstdint>

#include "platform/d3d9/d3d9.h"

namespace Windows {

constexpr HRESULT DXFILE_OK = 0;
constexpr HRESULT DXFILEERR_BADVALUE = int32_t(0x88760353);
constexpr HRESULT DXFILEERR_NOTFOUND = int32_t(0x88760357);
constexpr HRESULT DXFILEERR_FILENOTFOUND = int32_t(0x88760359);
constexpr HRESULT DXFILEERR_BADFILETYPE = int32_t(0x8876035D);
constexpr HRESULT DXFILEERR_BADFILEVERSION = int32_t(0x8876035E);
constexpr HRESULT DXFILEERR_BADFILEFLOATSIZE = int32_t(0x8876035F);
constexpr HRESULT DXFILEERR_NOMOREOBJECTS = int32_t(0x88760367);
constexpr HRESULT DXFILEERR_BADTEMPLATE = int32_t(0x88760385);
constexpr HRESULT kXFileObjectFail = -2020;

constexpr DWORD DXFILELOAD_FROMFILE = 0;
constexpr DWORD DXFILELOAD_FROMMEMORY = 2;

struct DXFILELOADMEMORY {
  const void* lpMemory;
  DWORD dSize;
};

struct IDirectXFileData;
struct IDirectXFileEnumObject;

struct IDirectXFile : IUnknown {
  virtual HRESULT CreateEnumObject(const void* source, DWORD options, IDirectXFileEnumObject** out) = 0;
  virtual HRESULT CreateSaveObject(const char* path, DWORD format, void** out) = 0;
  virtual HRESULT RegisterTemplates(const void* block, DWORD size) = 0;

 protected:
  ~IDirectXFile() = default;
};

struct IDirectXFileEnumObject : IUnknown {
  virtual HRESULT GetNextDataObject(IDirectXFileData** out) = 0;
  virtual HRESULT GetDataObjectById(const GUID& id, IDirectXFileData** out) = 0;
  virtual HRESULT GetDataObjectByName(const char* name, IDirectXFileData** out) = 0;

 protected:
  ~IDirectXFileEnumObject() = default;
};

struct IDirectXFileObject : IUnknown {
  virtual HRESULT GetName(char* buffer, DWORD* size) = 0;
  virtual HRESULT GetId(GUID* id) = 0;

 protected:
  ~IDirectXFileObject() = default;
};

struct IDirectXFileData : IDirectXFileObject {
  virtual HRESULT GetData(const char* member, DWORD* size, void** data) = 0;
  virtual HRESULT GetType(const GUID** type) = 0;
  virtual HRESULT GetNextObject(IDirectXFileObject** out) = 0;
  virtual HRESULT AddDataObject(IDirectXFileData* child) = 0;
  virtual HRESULT AddDataReference(const char* name, const GUID* id) = 0;
  virtual HRESULT AddBinaryObject(const char* name, const GUID* id, const char* mimeType, void* data, DWORD size) = 0;

 protected:
  ~IDirectXFileData() = default;
};

extern const GUID IID_IDirectXFileData;
// The type of a frame's transform matrix, as the standard template block declares it.
extern const GUID TID_D3DRMFrameTransformMatrix;

}  // namespace Windows

// Makes an empty file object (no templates); the caller releases it.
Windows::HRESULT DirectXFileCreate(Windows::IDirectXFile** out);
