/*
 * Compiles a content folder, reports its problems, and on request writes the result or lists what
 * nothing uses. Options choose among these steps, which share one compiler object and run in that
 * order, so a folder with problems is neither written nor searched for unused content.
 */
#include "base/CommandLine.h"
#include "base/Version.h"
#include "engine/pack/CodeReferences.h"
#include "engine/pack/ContentCompiler.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

namespace {

struct Options {
    std::filesystem::path content = "content", out, check, code;
    bool unused = false;
};

int Pack(const Options& options) {
    const std::filesystem::path folder = options.check.empty() ? options.content : options.check;
    // The cache lies beside the output, not in it: "build/data" gives "build/pack-cache".
    Engine::ContentCompiler compiler(folder, options.out.empty() ? "" : options.out.parent_path() / "pack-cache");
    if (!compiler.Compile()) {
        // Joining puts the folder before each problem's text, so a path at its start can be
        // followed from where the program was run.
        for (const std::string& problem : compiler.Problems()) fmt::print(stderr, "{}\n", (folder / problem).string());
        return 1;
    }
    if (!options.out.empty()) compiler.WriteTo(options.out);
    if (options.unused) {
        for (const std::string& type : compiler.UnusedComponents()) fmt::print("{}\n", type);
        // The folder is made canonical first because a relative "content" has no parent to go to.
        // As /game/content it leads to /game/src.
        const Engine::CodeReferences code(
            options.code.empty() ? std::filesystem::canonical(folder).parent_path() / "src" : options.code);
        for (const std::string& path : compiler.UnusedAssets(code)) fmt::print("{}\n", path);
    }
    return 0;
}

} // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): what escapes ends the program, with its message
int main(int argc, char** argv) {
    Options options;
    CLI::App app("Checks the game's content and compiles it into resources and bundles.", "gravik-pack");
    UseReadableHelp(app);
    app.set_version_flag("--version", std::string(ProgramVersion()));
    auto* content = app.add_option("--content", options.content, "The content folder")->capture_default_str();
    auto* out = app.add_option("--out", options.out, "The data folder to write");
    // With --check there can be no output path, so Pack skips the writing without a test of its
    // own.
    app.add_option("--check", options.check, "Check this content folder and write nothing")->excludes(content, out);
    app.add_flag("--unused", options.unused,
                 "List the component types that nothing carries or adds, and the content that nothing uses");
    app.add_option("--code", options.code, "The code that may load content by name (default: src beside it)");
    // A bare run is refused, though the content folder has a default.
    app.require_option();
    if (const auto stop = ParseCommandLine(app, argc, argv)) return *stop;
    try {
        return Pack(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "gravik-pack: {}\n", error.what());
        return 1;
    }
}
