#pragma once

#include <stdexcept>
#include <string>

namespace kov {

/// The one error type of the program. An error that escapes a user action is a KovError;
/// it is caught only at the action boundary, which logs the stop banner and its message.
class KovError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kov
