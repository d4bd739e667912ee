// names.cpp — upper-cased names and texts.
#include "engine/names.h"

namespace vorlix {

CallName UpperName(std::string_view text) {
    return Upper(CallName(text));
}

LineText UpperText(std::string_view text) {
    return Upper(LineText(text));
}

}  // namespace vorlix
