/*
 * Shapes the help text of CLI11 programs and turns the outcome of parsing into an exit code. The
 * formatter leaves an option's needs and exclusions out of the name column and adds them to the
 * description.
 */
#include "base/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace {

// The set is ordered by pointer, which can differ from run to run; sorting by name keeps the help
// text stable.
std::string NameList(const std::set<CLI::Option*>& options, const char* joiner) {
    std::vector<std::string> names;
    names.reserve(options.size());
    for (const CLI::Option* option : options) names.push_back(option->get_name());
    std::ranges::sort(names);
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : joiner) + name;
    return list;
}

class ReadableHelp final : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override {
        if (!option->get_option_text().empty()) return " " + option->get_option_text();
        // A type size of 0 marks a flag, which takes no value to describe.
        if (option->get_type_size() == 0) return "";
        std::string text;
        if (!option->get_type_name().empty()) text += " " + get_label(option->get_type_name());
        if (!option->get_default_str().empty()) text += "=" + option->get_default_str();
        if (option->get_required()) text += " " + get_label("REQUIRED");
        return text;
    }

    std::string make_option_desc(const CLI::Option* option) const override {
        std::string text = option->get_description();
        if (!option->get_needs().empty()) text += ". Only with " + NameList(option->get_needs(), " and ");
        if (!option->get_excludes().empty()) text += ". Not with " + NameList(option->get_excludes(), " or ");
        return text;
    }
};

} // namespace

void UseReadableHelp(CLI::App& line) {
    line.formatter(std::make_shared<ReadableHelp>());
}

std::optional<int> ParseCommandLine(CLI::App& line, int argc, char** argv) {
    try {
        line.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& problem) {
        // `exit` prints the help or the error and returns 0 for help and version; other codes
        // become the one for a bad option.
        return line.exit(problem) == 0 ? 0 : BadOptionExitCode;
    }
}
