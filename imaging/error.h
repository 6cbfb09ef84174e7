#pragma once
#include <stdexcept>
#include <string>

namespace tessivo {

// An error a command raises; its text is German and is shown to the user as it stands.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
};

} // namespace tessivo
