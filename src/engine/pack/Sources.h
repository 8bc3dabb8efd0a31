#pragma once
#include "base/Json.h"

#include <filesystem>
#include <map>
#include <set>

namespace Engine {

/// The files of a content folder, and the problems found in them.
class Sources {
public:
    /// Reads and parses every YAML file.
    explicit Sources(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return _folder; }
    /// By path; each entry of an `assets` file is a document of its own.
    const std::map<std::string, Json>& Documents() const { return _documents; }
    /// The paths of the documents, in the order written.
    const std::vector<std::string>& Paths() const { return _paths; }
    /// The files that are not YAML, each with a value that stands for its first line.
    const std::map<std::string, Json>& OtherFiles() const { return _otherFiles; }

    /// The document with its parameters filled in. The arguments are taken out of `user`, which is blamed for a
    /// missing document or argument.
    Json Include(const std::string& path, Json& user) const;
    /// The same, for a document that is compiled by itself rather than included.
    Json Filled(const std::string& path, Json& user) const;
    /// A document with whatever it `use`s merged under it. For data assets; objects have rules of their own.
    Json WithBase(Json document, int depth = 0) const;
    /// True for a document that is only ever included.
    static bool IsFragment(const Json& document);
    /// The documents that some other document has included.
    const std::set<std::string>& Included() const { return _included; }

    /// A component's fields with those of its `style` under them.
    Json Styled(const std::string& component, Json fields) const;
    Json ResolveColor(const Json& color) const;

    void Report(const std::string& message, uint32_t origin);
    /// Runs `work`. What it throws is reported, at `where` unless it names a better place.
    template <class Work> void Guarded(const Json& where, Work work) {
        try {
            work();
        } catch (const std::exception&) {
            ReportCurrent(where.Origin());
        }
    }
    /// "file:line: message", by file and line.
    std::vector<std::string> Problems() const;
    bool HasProblems() const { return !_problems.empty(); }

private:
    void ParseAll();
    void AddDocument(const std::string& path, Json document);
    void ReportCurrent(uint32_t origin);
    const Json& Theme() const;

    std::filesystem::path _folder;
    std::vector<std::string> _files, _paths;
    std::map<std::string, Json> _documents, _otherFiles;
    std::set<std::pair<uint32_t, std::string>> _problems;
    mutable std::set<std::string> _included;
};

} // namespace Engine
