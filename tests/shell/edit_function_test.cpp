// edit_function_test.cpp — EDFU name.
#include "engine/user_functions.h"
#include "machine/keys.h"
#include "shell/command_edfu.h"
#include "shell_fixture.h"

namespace vorlix::testing {
namespace {

// Ctrl-F is End in the line editor.
constexpr char End[] = "\x06";

TEST_F(ShellTest, EditedDefinitionIsInterpretedOnceRightAway) {
    // The keys are queued before Run because the editor takes them while EDFU is running. G is not
    // defined yet, so the editor offers "G()=" and the 7 completes it.
    frontend.keys = std::string(End) + "7\r";
    EXPECT_EQ(Run("EDFU G"), " G()=7");  // the marker column, then the line
    EXPECT_EQ(DefinitionText("G").View(), "G()=7");
    EXPECT_EQ(Run("G+G()"), "      14");
}

TEST_F(ShellTest, EditorStartsFromTheStoredDefinition) {
    (void)Run("f(x,y)=x*y");
    frontend.keys = std::string(End) + "+1\r";
    EXPECT_EQ(Run("edfu f"), " f(x,y)=x*y+1");
    // 2 * 3 + 1 = 7; the name is found although the definition was typed in lower case.
    EXPECT_EQ(Run("F(2,3)"), "       7");
}

TEST_F(ShellTest, EditFunctionReachesEveryFunctionOfAFullTable) {
    std::string script;
    for (char name = 'A'; name < 'A' + UserFunctionCount; ++name)
        script += std::string(1, name) + "()=1\n";
    (void)Run(script.substr(0, script.size() - 1));
    // A new name needs a free slot and is refused before any key is read; T already has one.
    EXPECT_EQ(Run("EDFU Z"), "kein Platz mehr für Funktionen");
    frontend.keys = std::string(End) + "+1\r";
    EXPECT_EQ(Run("EDFU T"), " T()=1+1");
    EXPECT_EQ(Run("T"), "       2");
}

}  // namespace
}  // namespace vorlix::testing
