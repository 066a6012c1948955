// Readable C++ type names for reports, logs and the names of made objects.
#pragma once

#include <string>
#include <typeinfo>

namespace platform {

class TypeNames {
  public:
    TypeNames() = delete;

    // The demangled name ("std::runtime_error", "ns::Outer<int>"); the compiler's own name when the ABI
    // cannot read it.
    static std::string Demangled(const std::type_info& type);
};

}  // namespace platform
