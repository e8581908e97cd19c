// What the engine is to run: the three paths (relative; the engine library resolves them
// against the program's folder), the entry point's name and its arguments.
#pragma once

#include <string>
#include <vector>

namespace host {

class EngineProject {
 public:
  // assets in "<folder>\app_assets", "<folder>\icudtl.dat" and the logic "<folder>\app.so".
  explicit EngineProject(const std::wstring& folder)
      : assets_path_(folder + L"\\app_assets"),
        icu_data_path_(folder + L"\\icudtl.dat"),
        logic_library_path_(folder + L"\\app.so") {}

  const std::wstring& assets_path() const { return assets_path_; }
  const std::wstring& icu_data_path() const { return icu_data_path_; }
  const std::wstring& logic_library_path() const { return logic_library_path_; }

  // Empty leaves the choice of the entry point to the engine library.
  const std::string& entry_point() const { return entry_point_; }

  void set_entry_point_arguments(std::vector<std::string> arguments) {
    entry_point_arguments_ = std::move(arguments);
  }
  const std::vector<std::string>& entry_point_arguments() const { return entry_point_arguments_; }

 private:
  std::wstring assets_path_;
  std::wstring icu_data_path_;
  std::wstring logic_library_path_;
  std::string entry_point_;
  std::vector<std::string> entry_point_arguments_;
};

}  // namespace host
