// call_step.cpp — the calls that go no plain way: methods, bound names.
#include "engine/call_step.h"

#include "engine/numerical_methods.h"

namespace vorlix {

namespace {

// The call of `name` (cut to 6 characters, no placeholder in it) that
// selects `method`.
Number CallOfName(std::string_view name, CallMethod method, BuiltinId builtin,
                  ComparisonPlan comparison, const CallArguments& arguments) {
    switch (method) {
        case CallMethod::Root: return FindRoot(name, arguments);
        case CallMethod::Integral: return Integrate(name, arguments);
        case CallMethod::Derivative: return Differentiate(name, arguments);
        case CallMethod::Named: break;
    }
    return NamedCall(UsedFunction(CallNameKey(name)), builtin, comparison, arguments);
}

}  // namespace

Number RoutedCall(std::string_view call, const StepPlan& plan, const CallArguments& arguments) {
    const std::string_view name = call.substr(0, plan.open).substr(0, CallName::Capacity);
    if (!plan.placeholders)
        return CallOfName(name, plan.method, plan.builtin, plan.comparison, arguments);
    const LineText bound = BoundText(name);
    return CallOfName(bound.View(), plan.method, plan.builtin, plan.comparison, arguments);
}

Number CallByName(std::string_view name) {
    name = name.substr(0, CallName::Capacity);
    return CallOfName(name, MethodOf(name), FindBuiltin(name), PlanComparison(std::string_view()),
                      CallArguments(std::string_view()));
}

}  // namespace vorlix
