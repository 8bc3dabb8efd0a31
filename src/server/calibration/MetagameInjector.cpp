/*
 * Loads the calibration files side by side and injects each once its text is settled.
 * StartInjection runs a routine that starts one load per file and then awaits them in list order.
 * Each load asks for the current hash, finds a text that matches it and hands that to the file.
 * PostInjection runs only when every load has succeeded.
 */
#include "server/calibration/MetagameInjector.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "base/Text.h"
#include "core/tasks/RoutineTask.h"
#include "core/tasks/WebTasks.h"
#include "data/Calibration.h"
#include "server/api/DedicatedServerHandlerClient.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/calibration/CalibrationCache.h"
#include "server/calibration/MetagameDataConfig.h"

namespace {

constexpr int StatusOk = 200;

void LogFailure(const Framework::Task& task) {
    if (task.IsFaulted()) Log::Warning("{}", Explain(task.Exception()));
}

// Both strings are taken by value, because the routine goes on after the caller's arguments may be
// gone.
RoutineOf<std::string> Download(std::string fileName, std::string hash) {
    const std::string url = MetagameDataConfig::Data().DownloadUrl() + hash;
    Log::Info("CDN download {}", url);
    const auto download = Framework::EngineWebRequestTask::Get(url);
    download->Send();
    co_await download;

    std::string problem = download->ErrorMessage();
    if (!download->IsFaulted() && download->StatusCode() == StatusOk) {
        // A status of 200 is not enough: the bytes must match the hash. Case is ignored because
        // IsHash admits upper-case digits, while GetChecksum writes lower-case ones.
        if (Text::EqualsIgnoringCase(MetagameDataConfig::GetChecksum(download->Text()), hash))
            co_return download->Text();
        problem = "the file does not match its hash";
    }
    Log::Warning("[Metagame] CDN download failed {} code: {}", problem, download->StatusCode());
    const std::string message = fmt::format("CDN download failed {} code: {}", problem, download->StatusCode());
    Log::Info("failed {}", fileName);
    throw Error(ErrorKind::InvalidOperation, message);
}

} // namespace

DESCRIBE(MetagameInjector)
DESCRIBE(FpsMetagameInjector)

Framework::TaskPtr MetagameInjector::StartInjection(bool builtinOnly) {
    // Set before the loads start, since Inject reads the member.
    _builtInOnly = builtinOnly;
    return Framework::StartTask(*this, StartInjectionTask());
}

Routine MetagameInjector::StartInjectionTask() {
    const std::vector<Framework::TaskPtr> loads = RetrieveInjectionTaskList();
    // Runs on every way out, also when a load's failure is rethrown below. It logs each failure,
    // including those that the loop never reached, and disposes of loads still running. Being
    // declared after the list, it runs while the list still exists.
    const ScopeExit cancelTheRest{[&loads] {
        for (const Framework::TaskPtr& load : loads) {
            LogFailure(*load);
            load->Dispose();
        }
    }};
    // If the third file fails early, that shows only after the first two have finished. Files
    // injected by then stay injected.
    for (const Framework::TaskPtr& load : loads) {
        co_await load;
        if (load->IsFaulted()) std::rethrow_exception(load->Exception());
    }
    PostInjection();
}

Routine MetagameInjector::Inject(const Calibration::File* file) {
    const std::string text = co_await LoadValidMetagame(file, _builtInOnly);
    try {
        file->Inject(text);
    } catch (const std::exception& error) {
        // Logged here because the record type is known here; the rethrow lets the load fault and
        // stop the injection.
        Log::Error("Error importing metagame {}", error.what());
        Log::Error("Error importing metagame for {}", file->recordType);
        throw;
    }
}

RoutineOf<std::string> MetagameInjector::LoadValidMetagame(const Calibration::File* file, bool builtinOnly) {
    const std::string packaged = file->PackagedText();
    if (builtinOnly) co_return packaged;

    const std::string name(file->name);
    const Framework::TaskPtrOf<std::string> request = RequestRemoteHash(name);
    // When another load fails first, nobody is left to read this one's failure.
    request->OnFinished([](const Framework::Task& finished) { finished.Exception(); });
    co_await request;
    if (request->IsFaulted()) std::rethrow_exception(request->Exception());

    const std::string hash = request->Result();
    // A malformed hash faults the load, as a failed request does. The packaged text is no fallback
    // for either.
    if (!CalibrationCache::IsHash(hash)) throw Error(ErrorKind::Format, "The server sent no valid hash for " + name);
    if (hash == MetagameDataConfig::GetChecksum(packaged)) {
        Log::Debug("use builtin calibration");
        co_return packaged;
    }

    const CalibrationCache cache(name);
    if (const std::optional<std::string> cached = cache.Read(hash)) {
        Log::Info("use localfile calibration");
        co_return *cached;
    }
    const std::string text = co_await Download(name, hash);
    // Download returns only text that matches the hash, so the copy is stored under its true name.
    cache.Store(hash, text);
    Log::Info("use downloaded calibration");
    co_return text;
}

std::vector<Framework::TaskPtr> FpsMetagameInjector::RetrieveInjectionTaskList() {
    std::vector<Framework::TaskPtr> loads;
    // The loads keep pointers to these entries while they wait, so the list must outlive them.
    for (const Calibration::File& file : Calibration::Files())
        loads.push_back(Framework::StartTask(*this, Inject(&file)));
    return loads;
}

Framework::TaskPtrOf<std::string> FpsMetagameInjector::RequestRemoteHash(const std::string& fileName) {
    const Ref<DedicatedServerHandlerClient> server = GetComponent<DedicatedServerHandlerClient>();
    if (server && server->IsConnected()) return server->GetMetagameHash(fileName);
    return GetComponent<MetagameHandlerClient>()->GetMetagameHash(fileName);
}
