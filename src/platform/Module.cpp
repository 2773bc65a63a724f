#include "platform/Module.h"

#include <dlfcn.h>

namespace kov {

Module::~Module() {
  // The window face's libraries keep threads and static objects of their own: it stays
  // mapped until the process ends.
}

std::unique_ptr<Module> Module::Load(const std::string& path, std::string& error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* message = dlerror();
    error = message != nullptr ? message : "cannot load " + path;
    return nullptr;
  }
  return std::unique_ptr<Module>(new Module(handle));
}

void* Module::Symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace kov
