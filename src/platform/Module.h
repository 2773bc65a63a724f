#pragma once

#include <memory>
#include <string>

namespace kov {

/// A shared library loaded at run time: the window face is one, so that a console run
/// never maps the window libraries.
class Module {
 public:
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  /// Loads the library at the path; nothing, with the loader's message in `error`, when it
  /// cannot be loaded.
  static std::unique_ptr<Module> Load(const std::string& path, std::string& error);

  /// The address of an exported symbol, or null.
  void* Symbol(const char* name) const;

 private:
  explicit Module(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace kov
