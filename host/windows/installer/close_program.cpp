// What the installer and the uninstaller ask before they touch the installed files: whether the
// program is running from that folder for this user, and closing it as its window's close
// button does. Built with the program, packed into the installer, never installed.
//   close_program find <program path>               0: not running, 1: running
//   close_program close <program path> <timeout ms> 0: none left running, 1: still running
// 2 for a bad call. A process counts when its image is that file (by path or by identity: the
// same file may be reached through another drive letter) and it runs for this user, in this
// session.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The host's window class (host/windows/src/win32_window.cpp).
constexpr wchar_t kHostWindowClass[] = L"RESTAURANT_HOST_WINDOW";

struct Handle {
  HANDLE value = nullptr;
  explicit Handle(HANDLE h) : value(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (value) CloseHandle(value);
  }
  explicit operator bool() const { return value != nullptr; }
};

std::wstring lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

struct FileId {
  DWORD volume = 0, high = 0, low = 0;
  bool valid = false;
  bool operator==(const FileId& o) const { return valid && o.valid && volume == o.volume && high == o.high && low == o.low; }
};

FileId fileId(const std::wstring& path) {
  FileId id;
  Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (file && GetFileInformationByHandle(file.value, &info)) {
    id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, true};
  }
  return id;
}

std::vector<BYTE> userSid(HANDLE process) {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &raw)) return {};
  Handle token(raw);
  DWORD size = 0;
  GetTokenInformation(token.value, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (!size || !GetTokenInformation(token.value, TokenUser, buffer.data(), size, &size)) return {};
  auto* user = reinterpret_cast<TOKEN_USER*>(buffer.data());
  const DWORD length = GetLengthSid(user->User.Sid);
  const auto* sid = static_cast<const BYTE*>(user->User.Sid);
  return {sid, sid + length};
}

struct Program {
  std::wstring path;
  FileId id;
};

bool isOurs(DWORD pid, const Program& program, const std::vector<BYTE>& mySid, DWORD mySession) {
  DWORD session = 0;
  if (!ProcessIdToSessionId(pid, &session) || session != mySession) return false;
  // Another user's process cannot be opened this way, which is as good as not ours.
  Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return false;
  if (userSid(process.value) != mySid) return false;
  wchar_t image[MAX_PATH * 4] = {};
  DWORD size = static_cast<DWORD>(std::size(image));
  if (!QueryFullProcessImageNameW(process.value, 0, image, &size)) return false;
  return lower(image) == lower(program.path) || fileId(image) == program.id;
}

std::set<DWORD> runningFrom(const Program& program) {
  std::set<DWORD> found;
  const std::vector<BYTE> mySid = userSid(GetCurrentProcess());
  DWORD mySession = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &mySession);
  Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot || mySid.empty()) return found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.value, &entry); more; more = Process32NextW(snapshot.value, &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId() || entry.th32ProcessID == 0) continue;
    // The image's name first: opening every process of the system costs more.
    const std::wstring exe = lower(entry.szExeFile);
    const std::wstring want = lower(program.path.substr(program.path.find_last_of(L"\\/") + 1));
    if (exe != want) continue;
    if (isOurs(entry.th32ProcessID, program, mySid, mySession)) found.insert(entry.th32ProcessID);
  }
  return found;
}

struct CloseRequest {
  const std::set<DWORD>* pids;
  std::set<HWND>* asked;
};

// The close button's own message, to every host window of those processes not asked yet (a
// program still starting may create its window later).
BOOL CALLBACK askToClose(HWND window, LPARAM param) {
  auto* request = reinterpret_cast<CloseRequest*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (!request->pids->count(pid) || request->asked->count(window)) return TRUE;
  wchar_t name[64] = {};
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  if (wcscmp(name, kHostWindowClass) != 0) return TRUE;
  if (PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0)) request->asked->insert(window);
  return TRUE;
}

int closeAll(const Program& program, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  std::set<HWND> asked;
  for (;;) {
    const std::set<DWORD> pids = runningFrom(program);
    if (pids.empty()) return 0;
    CloseRequest request{&pids, &asked};
    EnumWindows(askToClose, reinterpret_cast<LPARAM>(&request));
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return 1;
    // Wait on the processes themselves: a process that has gone has let go of its files.
    std::vector<std::unique_ptr<Handle>> handles;
    std::vector<HANDLE> raw;
    for (DWORD pid : pids) {
      auto h = std::make_unique<Handle>(OpenProcess(SYNCHRONIZE, FALSE, pid));
      if (*h) {
        raw.push_back(h->value);
        handles.push_back(std::move(h));
      }
    }
    const DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(200, end - now));
    if (raw.empty() || raw.size() > MAXIMUM_WAIT_OBJECTS) {
      Sleep(slice);
    } else {
      WaitForMultipleObjects(static_cast<DWORD>(raw.size()), raw.data(), TRUE, slice);
    }
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring command = argv[1];
  Program program{argv[2], fileId(argv[2])};
  if (command == L"find") return runningFrom(program).empty() ? 0 : 1;
  if (command == L"close" && argc >= 4) return closeAll(program, static_cast<DWORD>(wcstoul(argv[3], nullptr, 10)));
  return 2;
}
