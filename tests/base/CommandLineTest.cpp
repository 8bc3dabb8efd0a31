/*
 * Checks two helpers laid over CLI11. One shapes the help text, which must state the relations
 * between options in words; the other parses the arguments and tells the caller whether to stop,
 * and with which exit code.
 */
#include "base/CommandLine.h"

#include <CLI/CLI.hpp>
#include <gmock/gmock.h>

namespace {

TEST(CommandLine, TheHelpSaysWhatGoesTogetherAfterTheDescription) {
    CLI::App line("A program.", "program");
    UseReadableHelp(line);
    std::string file;
    double seconds = 1;
    bool quiet = false;
    auto* quietFlag = line.add_flag("--quiet", quiet, "Say nothing");
    // CLI11 records an exclusion on both options, so declaring it here also puts "Not with --save"
    // on the line of --quiet. A need is recorded on one side only.
    auto* save = line.add_option("--save", file, "Save a picture")->option_text("FILE")->excludes(quietFlag);
    line.add_option("--after", seconds, "Wait first")->needs(save);

    const std::string help = line.help();
    EXPECT_THAT(help, testing::Not(testing::HasSubstr("Excludes")));
    EXPECT_THAT(help, testing::Not(testing::HasSubstr("Needs")));
    EXPECT_THAT(help, testing::ContainsRegex("\n  --quiet +Say nothing. Not with --save\n"));
    EXPECT_THAT(help, testing::ContainsRegex("\n  --save FILE +Save a picture. Not with --quiet\n"));
    EXPECT_THAT(help, testing::ContainsRegex("\n  --after FLOAT +Wait first. Only with --save\n"));
}

TEST(CommandLine, ParsingSaysWhetherTheProgramGoesOn) {
    struct Case {
        std::vector<std::string> words;
        // Empty when the program should go on, otherwise its exit code.
        std::optional<int> stop;
    };
    const std::vector<Case> cases = {
        {{"--count", "3"}, std::nullopt},
        {{"--help"}, 0},
        {{"--count", "three"}, BadOptionExitCode},
        {{"--colour"}, BadOptionExitCode},
    };
    for (const Case& test : cases) {
        CLI::App line("A program.", "program");
        int count = 0;
        line.add_option("--count", count, "How many");
        std::vector<char*> argv{const_cast<char*>("program")};
        // The pointers lead into the strings of the case, which outlive the call.
        for (const std::string& word : test.words) argv.push_back(const_cast<char*>(word.c_str()));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::optional<int> stop = ParseCommandLine(line, static_cast<int>(argv.size()), argv.data());
        // Both captures must end before the next round, as GoogleTest allows one at a time for
        // each stream.
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(stop, test.stop) << test.words.front();
        if (!stop) EXPECT_EQ(count, 3);
    }
}

} // namespace
