// evaluator.cpp — STUB: to be replaced by the evaluator.
#include "engine/evaluator.h"

namespace vorlix {
constinit ErrorNumber ErrorCode = NoError;
constinit Number AngleFactor = 1.0;
Number Evaluate(const LineText& text) {
    ErrorCode = NoError;
    Number v = 0;
    if (!ParseLiteral(text.View(), v)) return SetError(UnknownVariable);
    return v;
}
Number EvaluateStep(LineText) { return 0; }
std::size_t FindAtTopLevel(char, std::string_view) { return 0; }
LineText TakeFirstArgument(LineText& text) {
    LineText piece = text;
    text.Clear();
    return piece;
}
std::size_t FindOperator(std::string_view) { return 0; }
bool ParseLiteral(std::string_view text, Number& value) {
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}
}  // namespace vorlix
