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
    auto* save = line.add_option("--save", file, "Save a picture")->option_text("FILE")->excludes(quietFlag);
    line.add_option("--after", seconds, "Wait first")->needs(save);

    const std::string help = line.help();
    EXPECT_THAT(help, testing::Not(testing::HasSubstr("Excludes")));
    EXPECT_THAT(help, testing::Not(testing::HasSubstr("Needs")));
    EXPECT_THAT(help, testing::ContainsRegex("\n  --quiet +Say nothing. Not with --save\n"));
    EXPECT_THAT(help, testing::ContainsRegex("\n  --save FILE +Save a picture. Not with --quiet\n"));
    EXPECT_THAT(help, testing::ContainsRegex("\n  --after FLOAT +Wait first. Only with --save\n"));
}

} // namespace
