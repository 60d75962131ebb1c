#pragma once
// A finished JSON text, as sent back to the interface.

#include <string>

namespace tavoline::wire {

struct JsonText {
    std::string text;
};

}  // namespace tavoline::wire
