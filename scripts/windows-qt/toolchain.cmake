# mingw-w64 (posix threads) for the Qt for Windows that scripts/windows-qt/build makes, which
# keeps a copy of this file in <prefix>/share/restaurant/. WINDOWS_QT_PREFIX names that prefix
# (by default the one holding this copy); nothing outside it and the mingw root is searched.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)

if(NOT WINDOWS_QT_PREFIX AND DEFINED ENV{WINDOWS_QT_PREFIX})
  set(WINDOWS_QT_PREFIX $ENV{WINDOWS_QT_PREFIX})
endif()
if(NOT WINDOWS_QT_PREFIX)
  get_filename_component(WINDOWS_QT_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX} ${WINDOWS_QT_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
