// kept_files_test.cpp — SAVE and LOAD with a frontend that keeps files of
// its own (the web page's storage): asked before a file is looked at, told
// after one is written, and a refusal is the command's failure.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell_fixture.h"

namespace vorlix::testing {
namespace {

class KeepingFrontend : public ScriptFrontend {
public:
    std::vector<std::string> calls;  // "fetch NAME", "store NAME" in order
    bool fetchWorks = true;
    bool storeWorks = true;

    bool FetchFile(std::string_view name) override {
        calls.push_back("fetch " + std::string(name));
        return fetchWorks;
    }
    bool StoreFile(std::string_view name) override {
        calls.push_back("store " + std::string(name));
        return storeWorks;
    }
};

class KeptFilesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        char pattern[] = "/tmp/vorlix-kept-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        InitMachine(&keeping);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        InitMachine(&frontend);
        ShellTest::TearDown();
    }
    std::string Run(std::string_view script) {
        keeping.transcript.clear();
        for (std::size_t start = 0; start <= script.size();) {
            const std::size_t end = std::min(script.find('\n', start), script.size());
            InterpretInputLine(Cp437<LineText::Capacity>(script.substr(start, end - start)));
            start = end + 1;
        }
        return Readable(keeping.transcript);
    }

    KeepingFrontend keeping;
    std::string dir;
};

TEST_F(KeptFilesTest, SaveFetchesFirstAndStoresTheWrittenFile) {
    const std::string name = dir + "/W.clc";
    EXPECT_EQ(Run("X=5\nSAVE " + dir + "/W"), "       5");
    EXPECT_EQ(keeping.calls, (std::vector<std::string>{"fetch " + name, "store " + name}));
    EXPECT_TRUE(std::filesystem::exists(name));
    keeping.calls.clear();
    EXPECT_EQ(Run("X=\nLOAD " + dir + "/W\nX"), "       5");
    EXPECT_EQ(keeping.calls, (std::vector<std::string>{"fetch " + name}));
}

TEST_F(KeptFilesTest, ARefusedNameOrAFailedStoreIsTheCommandsFailure) {
    keeping.fetchWorks = false;
    EXPECT_EQ(Run("SAVE " + dir + "/W\nLOAD " + dir + "/W"),
              "speichern fehlgeschlagen\nladen fehlgeschlagen");
    EXPECT_EQ(keeping.calls.size(), 2u);  // refused before anything is written or asked
    EXPECT_FALSE(std::filesystem::exists(dir + "/W.clc"));
    keeping.fetchWorks = true;
    keeping.storeWorks = false;
    EXPECT_EQ(Run("SAVE " + dir + "/W"), "speichern fehlgeschlagen");
}

}  // namespace
}  // namespace vorlix::testing
