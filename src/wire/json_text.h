#pragma once
// A finished JSON text, as sent back to the interface.

#include <string>

namespace tavoline::records {

struct JsonText {
    std::string text;
};

}  // namespace tavoline::records
