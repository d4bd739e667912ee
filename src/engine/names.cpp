// names.cpp — upper-cased names and texts.
#include "engine/names.h"

namespace vorlix {

CallName UpperName(std::string_view text) {
    return Upper(CallName(text));
}

LineText UpperText(std::string_view text) {
    return Upper(LineText(text));
}

bool SameName(std::string_view name, std::string_view key) {
    key = key.substr(0, CallName::Capacity);
    if (name.size() != key.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (UpperChar(name[i]) != key[i]) return false;
    return true;
}

}  // namespace vorlix
