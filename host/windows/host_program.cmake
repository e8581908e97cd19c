# The host program restaurant.exe and its window library, for the engine and plugin targets
# given: the real ones (the Windows build of the whole project) or the stand-ins (this
# folder's own project, for the host's tests).
#   restaurant_add_host(ENGINE <target> PLUGINS <targets...> [OUTPUT_DIRECTORY <dir>])
set(RESTAURANT_HOST_DIR ${CMAKE_CURRENT_LIST_DIR})

# The version block of a target that compiles resources/restaurant.rc: the product version
# carries the build number after a "+", which the logic reads back for its start checks.
function(restaurant_version_definitions target)
  target_compile_definitions(${target} PRIVATE
    APP_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} APP_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    APP_VERSION_PATCH=${PROJECT_VERSION_PATCH}
    APP_FILE_VERSION=${PROJECT_VERSION}
    APP_PRODUCT_VERSION=${PROJECT_VERSION}+${APP_BUILD_NUMBER})
endfunction()

function(restaurant_add_host)
  cmake_parse_arguments(H "" "ENGINE;OUTPUT_DIRECTORY" "PLUGINS" ${ARGN})
  set(dir ${RESTAURANT_HOST_DIR})
  set(win32_definitions UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)

  add_library(host_window STATIC ${dir}/src/win32_window.cpp ${dir}/src/win32_window.h
              ${dir}/src/utils.cpp ${dir}/src/utils.h)
  target_include_directories(host_window PUBLIC ${dir}/src)
  target_compile_definitions(host_window PUBLIC ${win32_definitions})
  target_link_libraries(host_window PUBLIC ${H_ENGINE} dwmapi)

  set_source_files_properties(${dir}/resources/restaurant.rc PROPERTIES
    OBJECT_DEPENDS "${dir}/resources/app_icon.ico;${dir}/resources/restaurant.exe.manifest")
  add_executable(restaurant WIN32
    ${dir}/src/main.cpp
    ${dir}/src/engine_window.cpp ${dir}/src/engine_window.h
    ${dir}/src/engine_project.h
    ${dir}/src/engine_view_controller.cpp ${dir}/src/engine_view_controller.h
    ${dir}/src/plugin_registrant.cpp ${dir}/src/plugin_registrant.h
    ${dir}/src/app_services_core.cpp
    ${dir}/resources/restaurant.rc)
  target_include_directories(restaurant PRIVATE ${dir}/resources)
  restaurant_version_definitions(restaurant)
  target_link_libraries(restaurant PRIVATE host_window ${H_ENGINE} ${H_PLUGINS} ole32 shell32)
  # No mingw runtime DLL for the program itself: libgcc, libstdc++ and winpthread go into it.
  target_link_options(restaurant PRIVATE -municode -static)
  if(H_OUTPUT_DIRECTORY)
    set_target_properties(restaurant PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${H_OUTPUT_DIRECTORY})
  endif()

  # The installer's helper that finds and closes the running program; packed into the
  # installer, never into the bundle.
  add_executable(close_program WIN32 ${dir}/installer/close_program.cpp)
  target_compile_definitions(close_program PRIVATE ${win32_definitions})
  target_link_options(close_program PRIVATE -municode -static)
  set_target_properties(close_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/installer-tools)
endfunction()
