// Stand-in of the desktop window manager's library: records the title-bar attributes it is
// given. Loaded in place of the system's by WINEDLLOVERRIDES=dwmapi=n,b.
#include <windows.h>

#include "standin_log.h"

extern "C" __declspec(dllexport) HRESULT WINAPI DwmSetWindowAttribute(HWND window, DWORD attribute,
                                                                      LPCVOID value, DWORD size) {
  long long number = -1;
  if (value && size == 4) number = *static_cast<const DWORD*>(value);
  standin::Log("dwm attribute=%lu value=%lld size=%lu window=%p", attribute, number, size, window);
  return S_OK;
}
