// A location service for the Windows tests: wine has none. An in-process COM server of
// CLSID_Location that answers the Location API as the system's service does, with a fixed
// position in Puebla, the stand-in backend's city. Test code only: never in the bundle.
//
// regsvr32 (or DllRegisterServer) registers it for the current user, under
// HKCU\Software\Classes\CLSID\{CLSID_Location}; regsvr32 /u takes it away. Wine 8's COM looks
// classes up in the machine's hive only, so under wine (a throwaway test prefix) the same key
// goes under HKLM\Software\Classes too.
//
// RESTAURANT_TEST_LOCATION, read at every call, sets what the service says:
//   running (or unset)  on and allowed, the fixed position at once
//   silent              on and allowed, but no report comes
//   denied              on, access refused; asking changes nothing
//   ask                 on, access refused until the program asks, then allowed (running)
//   off                 the service is off
// RESTAURANT_TEST_LOCATION_AT "latitude,longitude" moves the fixed position.
#include <windows.h>
#include <locationapi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// Plays a location service that COM loads into the calling process. DllGetClassObject hands out
// one static factory, the factory creates a Location, and GetReport on that creates a Report
// holding the position of that moment. Location and Report objects add themselves to a shared
// count, which together with the server locks decides whether the DLL may unload. The mode is
// never cached: status questions read the environment again, so a test can switch it mid-run, and
// a permission request can itself change it. Registration writes the path found through the module
// handle that DllMain stores at load.
HMODULE module = nullptr;
std::atomic<long> objects{0};
std::atomic<long> locks{0};

constexpr double kLatitude = 19.0504;
constexpr double kLongitude = -98.2163;

// GetEnvironmentVariableW returns 0 for an unset or empty variable and the needed size, terminator
// included, when the buffer is too small. So up to 63 characters are taken as they stand, and
// anything longer counts as "running".
std::wstring mode() {
  wchar_t value[64] = {};
  const DWORD n = GetEnvironmentVariableW(L"RESTAURANT_TEST_LOCATION", value, 64);
  return n > 0 && n < 64 ? std::wstring(value, n) : std::wstring(L"running");
}

// Sets the built-in position first, so every early way out leaves valid numbers. The override
// counts only when both numbers parse: "-34.6037,-58.3816" replaces both, while "-34.6037" alone
// converts one value and changes neither. The range is not checked.
void position(double& latitude, double& longitude) {
  latitude = kLatitude;
  longitude = kLongitude;
  char value[128] = {};
  const DWORD n = GetEnvironmentVariableA("RESTAURANT_TEST_LOCATION_AT", value, sizeof value);
  if (n == 0 || n >= sizeof value) return;
  double lat = 0, lon = 0;
  if (std::sscanf(value, "%lf,%lf", &lat, &lon) == 2) {
    latitude = lat;
    longitude = lon;
  }
}

// An unknown word falls through to running, and so does "silent", which GetReport has to tell
// apart itself. "ask" reads the same as "denied" until RequestPermissions rewrites the variable.
LOCATION_REPORT_STATUS status() {
  const std::wstring m = mode();
  if (m == L"off") return REPORT_NOT_SUPPORTED;
  if (m == L"denied") return REPORT_ACCESS_DENIED;
  if (m == L"ask") return REPORT_ACCESS_DENIED;
  return REPORT_RUNNING;
}

// Reference counting shared by the COM objects here. The destructor must stay virtual, because
// Release deletes through this base and Location's destructor has a sink to release.
template <typename Interface>
class Object : public Interface {
 public:
  Object() { ++objects; }
  virtual ~Object() { --objects; }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because refs_ is gone once the object has deleted itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  // Starts at 1: whoever calls new already owns a reference and must pass it on or release it.
  std::atomic<ULONG> refs_{1};
};

class Report final : public Object<ILatLongReport> {
 public:
  // Time and position are fixed here, so a report in a caller's hands does not change when the
  // environment does later. GetSystemTime gives UTC.
  Report() {
    GetSystemTime(&created_);
    position(latitude_, longitude_);
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILocationReport) || IsEqualIID(iid, IID_ILatLongReport)) {
      *out = static_cast<ILatLongReport*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE GetSensorID(SENSOR_ID* id) override {
    if (!id) return E_POINTER;
    *id = CLSID_Location;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTimestamp(SYSTEMTIME* created) override {
    if (!created) return E_POINTER;
    *created = created_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY, PROPVARIANT*) override {
    return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
  }
  HRESULT STDMETHODCALLTYPE GetLatitude(DOUBLE* v) override { return give(v, latitude_); }
  HRESULT STDMETHODCALLTYPE GetLongitude(DOUBLE* v) override { return give(v, longitude_); }
  HRESULT STDMETHODCALLTYPE GetErrorRadius(DOUBLE* v) override { return give(v, 25.0); }
  HRESULT STDMETHODCALLTYPE GetAltitude(DOUBLE* v) override { return give(v, 2135.0); }
  HRESULT STDMETHODCALLTYPE GetAltitudeError(DOUBLE* v) override { return give(v, 10.0); }

 private:
  static HRESULT give(DOUBLE* out, double value) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  SYSTEMTIME created_{};
  double latitude_ = 0, longitude_ = 0;
};

// Answers for latitude/longitude reports only. It owns one reference to the registered sink, given
// back on unregistering or, failing that, in the destructor.
class Location final : public Object<ILocation> {
 public:
  ~Location() override {
    if (events_) events_->Release();
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILocation)) {
      *out = static_cast<ILocation*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE RegisterForReport(ILocationEvents* events, REFIID type, DWORD) override {
    if (!events) return E_POINTER;
    if (!IsEqualIID(type, IID_ILatLongReport)) return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
    // One sink at a time: a second registration is refused and the first stays in place.
    if (events_) return HRESULT_FROM_WIN32(ERROR_ALREADY_REGISTERED);
    events_ = events;
    events_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE UnregisterForReport(REFIID type) override {
    if (!IsEqualIID(type, IID_ILatLongReport) || !events_) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    events_->Release();
    events_ = nullptr;
    return S_OK;
  }
  // The out pointer is cleared before any check that can fail, so a caller never sees a stale
  // report. Refused access gives E_ACCESSDENIED; off and silent both give ERROR_NO_DATA.
  HRESULT STDMETHODCALLTYPE GetReport(REFIID type, ILocationReport** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(type, IID_ILatLongReport)) return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
    const LOCATION_REPORT_STATUS s = status();
    if (s == REPORT_ACCESS_DENIED) return E_ACCESSDENIED;
    // Silent has to be asked for by name, since status() reports it as running.
    if (s != REPORT_RUNNING || mode() == L"silent") return HRESULT_FROM_WIN32(ERROR_NO_DATA);
    *out = new Report;
    return S_OK;
  }
  // An unsupported report type is not a failed call: it returns S_OK with REPORT_NOT_SUPPORTED as
  // the status.
  HRESULT STDMETHODCALLTYPE GetReportStatus(REFIID type, LOCATION_REPORT_STATUS* out) override {
    if (!out) return E_POINTER;
    *out = IsEqualIID(type, IID_ILatLongReport) ? status() : REPORT_NOT_SUPPORTED;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetReportInterval(REFIID, DWORD* ms) override {
    if (!ms) return E_POINTER;
    *ms = interval_;
    return S_OK;
  }
  // The interval is only remembered for GetReportInterval, one value for whatever report type is
  // named; it does not pace anything.
  HRESULT STDMETHODCALLTYPE SetReportInterval(REFIID, DWORD ms) override {
    interval_ = ms;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDesiredAccuracy(REFIID, LOCATION_DESIRED_ACCURACY* accuracy) override {
    if (!accuracy) return E_POINTER;
    *accuracy = accuracy_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetDesiredAccuracy(REFIID, LOCATION_DESIRED_ACCURACY accuracy) override {
    accuracy_ = accuracy;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RequestPermissions(HWND, IID*, ULONG count, WINBOOL) override {
    if (count == 0) return E_INVALIDARG;
    // Read once, before the variable may change, so the checks below judge the mode the request
    // arrived in. With "ask" the call succeeds and the next status() finds "running".
    const std::wstring m = mode();
    // The user allows it: from now on the process's service runs (whether or not this DLL
    // stays loaded).
    if (m == L"ask") SetEnvironmentVariableW(L"RESTAURANT_TEST_LOCATION", L"running");
    if (m == L"denied") return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    return S_OK;
  }

 private:
  ILocationEvents* events_ = nullptr;
  DWORD interval_ = 0;
  LOCATION_DESIRED_ACCURACY accuracy_ = LOCATION_DESIRED_ACCURACY_DEFAULT;
};

// Lives as long as the DLL, so its reference counts are constants and Release never deletes. It is
// not in the object count either; a client that needs the DLL kept without holding an object uses
// LockServer.
class Factory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // One static factory for the process.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* location = new Location;
    // The new object starts with one reference. If the interface is found the count goes to 2 and
    // the Release below leaves the caller's 1; if not, that Release brings it to 0 and deletes the
    // object, with out left null.
    const HRESULT hr = location->QueryInterface(iid, out);
    location->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    lock ? ++locks : --locks;
    return S_OK;
  }
};

Factory factory;

std::wstring classKey() {
  wchar_t clsid[40] = {};
  // A GUID in braces takes 38 characters and a terminator, so 40 is enough.
  StringFromGUID2(CLSID_Location, clsid, 40);
  return std::wstring(L"Software\\Classes\\CLSID\\") + clsid;
}

// The registry wants the size in bytes with the terminator: "Both" is (4 + 1) * 2 = 10. A null
// name sets the key's default value.
LONG setValue(HKEY key, const wchar_t* name, const std::wstring& value) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

bool underWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports this function and Windows' own does not. GetModuleHandleW adds no
  // reference, so there is nothing to free.
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

HRESULT registerUnder(HKEY root, const wchar_t* path) {
  HKEY key = nullptr;
  const std::wstring server = classKey() + L"\\InprocServer32";
  if (RegCreateKeyExW(root, server.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return E_ACCESSDENIED;
  // COM reads the DLL's path from the default value. "Both" lets it create the object directly in
  // either kind of apartment, without a proxy.
  const bool ok = setValue(key, nullptr, path) == ERROR_SUCCESS && setValue(key, L"ThreadingModel", L"Both") == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok ? S_OK : E_FAIL;
}

HRESULT unregisterUnder(HKEY root) {
  const LONG r = RegDeleteTreeW(root, classKey().c_str());
  // A key that is already gone counts as success, so unregistering twice is harmless.
  return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND ? S_OK : E_FAIL;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    // Kept for DllRegisterServer: a null handle would make GetModuleFileNameW name the host
    // program instead of this DLL.
    module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(clsid, CLSID_Location)) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, out);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  // S_OK lets COM unload the DLL, so one live report or location is enough to hold it.
  return objects == 0 && locks == 0 ? S_OK : S_FALSE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  // A return of MAX_PATH means the path was cut short, and a cut path must not be registered.
  if (n == 0 || n >= MAX_PATH) return E_FAIL;
  HRESULT hr = registerUnder(HKEY_CURRENT_USER, path);
  if (SUCCEEDED(hr) && underWine()) hr = registerUnder(HKEY_LOCAL_MACHINE, path);
  return hr;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer() {
  HRESULT hr = unregisterUnder(HKEY_CURRENT_USER);
  // The machine's key is removed even if the user's key failed, and a failure of either one is
  // reported.
  if (underWine() && FAILED(unregisterUnder(HKEY_LOCAL_MACHINE))) hr = E_FAIL;
  return hr;
}
