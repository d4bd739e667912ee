// call_step.cpp — the calls that go no plain way: methods, bound names.
#include "engine/call_step.h"

#include <algorithm>

#include "engine/numerical_methods.h"

namespace vorlix {

namespace {

// The call of `name` (cut to 6 characters) that selects no method: the
// used user function of that name, else the built-in `builtin`.
[[gnu::noinline]] Number CallByItsName(std::string_view name, BuiltinId builtin,
                                       ComparisonPlan comparison, const CallArguments& arguments) {
    return NamedCall(UsedFunction(CallNameKey(name)), builtin, comparison, arguments);
}

// The call of `name` (cut to 6 characters, no placeholder in it) that
// selects `method`. Methods nest in methods as deep as steps do, so the
// frames on their way stay small.
Number CallOfName(std::string_view name, CallMethod method, BuiltinId builtin,
                  ComparisonPlan comparison, const CallArguments& arguments) {
    switch (method) {
        case CallMethod::Root: return FindRoot(name, arguments);
        case CallMethod::Integral: return Integrate(name, arguments);
        case CallMethod::Derivative: return Differentiate(name, arguments);
        case CallMethod::Named: break;
    }
    return CallByItsName(name, builtin, comparison, arguments);
}

// RoutedCall of a name holding placeholders: the text with the markers
// written in.
[[gnu::noinline]] Number BoundCall(std::string_view name, const StepPlan& plan,
                                   const CallArguments& arguments) {
    const LineText bound = BoundText(name);
    return CallOfName(bound.View(), plan.method, plan.builtin, plan.comparison, arguments);
}

}  // namespace

Number RoutedCall(std::string_view call, const StepPlan& plan, const CallArguments& arguments) {
    const std::string_view name(call.data(), std::min<std::size_t>(plan.open, CallName::Capacity));
    if (plan.placeholders) return BoundCall(name, plan, arguments);
    return CallOfName(name, plan.method, plan.builtin, plan.comparison, arguments);
}

Number CallByName(std::string_view name) {
    name = name.substr(0, CallName::Capacity);
    return CallOfName(name, MethodOf(name), FindBuiltin(name), PlanComparison(std::string_view()),
                      OutsideArguments(std::string_view()));
}

}  // namespace vorlix
