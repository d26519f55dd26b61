#include "install/install_run.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/program_folder.h"
#include "core/window_operations.h"
#include "install/catalogue_message.h"
#include "install/checked_items.h"
#include "core/file_digest.h"
#include "install/installed_items.h"
#include "install/look_ahead.h"
#include "install/record_keeping.h"
#include "install/staging_folder.h"
#include "install/pak0_copy.h"
#include "install/unpack_archive.h"
#include "settings/settings.h"
#include "transfer/file_download.h"

InstallOrder OrderInstall(CWindowOperations& window, const CCatalogue& catalogue, const std::string& pak0Path,
                          const std::string& installPath, bool showMessage, bool hashesRequired)
{
    InstallOrder order;
    order.pak0Path = pak0Path;
    order.installPath = installPath;
    order.catalogue = &catalogue;
    order.choice = CollectCheckedItems(window, catalogue);
    order.plan = PlanInstall(catalogue, order.choice.names, installPath, ProgramFolder(), hashesRequired);
    order.showMessage = showMessage;
    for (const TreeNodeState& node : window.ReadAllNodes())
        order.treeItems.push_back(node.text);
    return order;
}

CInstallRun::CInstallRun(CNetwork& network, IProgressSink& window, InstallOrder order, const StopRequest& stop)
    : network(network), window(window), stop(stop), order(std::move(order)), progress(window)
{
}

CInstallRun::~CInstallRun() = default;

namespace {

void StartRun(CInstallRun& run)
{
    theLog.WriteLine("-= Installation =-");
    run.window.SetStatus("Initializing");
    run.window.SetItemProgress(0);
    run.window.SetOverallProgress(0);
    // What an earlier run left there goes.
    run.window.SetTaskbarProgress(TaskbarProgress::normal, 0);
    run.progress.onTaskbar = true;
    run.someItemFailed = false;
    EnterProgramFolder();
    run.progress.lastUnzipPercent = 0;
    run.progress.doneBytes = 0;
    run.progress.totalBytes = 0;
}

}  // namespace

DownloadReport DownloadReportOf(CInstallRun& run)
{
    CProgress& progress = run.progress;
    IProgressSink& window = run.window;
    const std::string& name = run.currentFileName;
    ProgressMark firstByte = progress.MarkProgress();
    DownloadReport report;
    report.startingAnew = [&progress, &window, &name, firstByte] {
        progress.ReturnToMark(firstByte);
        window.SetStatus("Connecting ... (" + name + ")");
    };
    report.received = [&progress, &window, &name](uint32_t bytes) {
        progress.AddReceived(bytes);
        window.SetStatus("Downloading " + name);
    };
    return report;
}

namespace {

// Counts a file the record says is installed as if it had just come.
bool InstalledAlready(CInstallRun& run)
{
    theLog.WriteLine("File already installed.");
    run.progress.AddReceived(run.progress.itemSize);
    return true;
}

// An installed loose file was written with the bytes the catalogue now
// names; the record knows no hash of an archive itself.
bool RecordedAsExpected(CRunRecord& record, const PlannedFile& file)
{
    if (file.sha256.empty() || file.archive)
        return true;
    const WrittenFile* written = record.FindWritten(RecordedPathOf(file));
    return written && written->check == file.sha256;
}

// The SHA-256 of the file at `path` in hex; empty when it cannot be read.
std::string Sha256HexOf(const std::string& path)
{
    CFileHandle file = OpenForReading(path, ReadPattern::straightThrough);
    std::optional<std::array<uint8_t, 32>> digest = file ? Sha256OfFile(file.get()) : std::nullopt;
    return digest ? HexOf(digest->data(), digest->size()) : "";
}

// A file of the declared size at its target holds the catalogue's bytes. The
// record vouches for one it wrote with them that nobody touched since; any
// other is hashed. One that does not is fetched again.
bool HoldsExpectedBytes(CRunRecord& record, const PlannedFile& file)
{
    if (file.sha256.empty())
        return true;
    std::optional<FileState> now = StateOfFile(file.target);
    const WrittenFile* written = record.FindWritten(RecordedPathOf(file));
    if (now && written && written->size == now->size && written->time == now->time && written->check == file.sha256)
        return true;
    if (Sha256HexOf(file.target) == file.sha256)
        return true;
    theLog.WriteFormatted("Hash mismatch: %s", file.target.c_str());
    return false;
}

bool FolderIsThere(const std::string& folder)
{
    DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What the record says of `file` of `itemName` as fetched, before the files it wrote.
RecordedFile RecordOf(const std::string& itemName, const PlannedFile& file, const Validators& validators)
{
    RecordedFile installed;
    installed.item = itemName;
    installed.recordFolder = file.recordFolder;
    installed.fileName = file.fileName;
    installed.declaredSize = file.declaredSize;
    installed.archive = file.archive;
    installed.etag = validators.etag;
    installed.lastModified = validators.lastModified;
    return installed;
}

// A loose file that came whole takes its place, the player's own file there
// kept in the backup first, and the record says what was written.
bool PlaceLooseFile(CInstallRun& run, const std::string& itemName, const PlannedFile& file, CFileFetch& fetch,
                    const Validators& validators, std::vector<std::string> made)
{
    CRunRecord& record = *run.record;
    std::string relative = RecordedPathOf(file);
    fetch.side.Close();
    // The download checked the catalogue's hash already: the file is hashed once.
    std::string check = file.sha256.empty() ? Sha256HexOf(fetch.side.Path()) : file.sha256;
    std::optional<FileState> now = StateOfFile(file.target);
    auto holdsSame = [&fetch, &now, &check](const std::string& path) {
        return !check.empty() && now->size == FileSizeOf(fetch.side.Path()).value_or(~0ull) &&
               Sha256HexOf(path) == check;
    };
    CRunRecord::Replacing replacing = record.MayReplace(relative, now, holdsSame);
    if (replacing == CRunRecord::Replacing::keep) {
        // The player's version stays, and stays the player's.
        if (const RecordedFile* before = record.Of(itemName, file)) {
            RecordedFile kept = *before;
            for (WrittenFile& written : kept.written)
                written.kept = written.kept || _stricmp(written.path.c_str(), relative.c_str()) == 0;
            record.Save(std::move(kept));
        }
        fetch.side.Discard();
        return true;
    }
    if (!PlaceDownload(fetch.side, file.target)) {
        if (replacing == CRunRecord::Replacing::replaceBackedUp)
            record.PutBack(relative);
        return false;
    }
    std::optional<FileState> placed = StateOfFile(file.target);
    if (!placed || check.empty())
        return true;
    RecordedFile installed = RecordOf(itemName, file, validators);
    installed.whole = true;
    installed.written.push_back({relative, placed->size, placed->time, check});
    installed.madeFolders = std::move(made);
    if (const RecordedFile* before = record.Of(itemName, file))
        for (const std::string& folder : before->madeFolders)
            installed.madeFolders.push_back(folder);
    record.Save(std::move(installed));
    return true;
}

// An archive that came whole is unpacked from where it was staged: it never
// lies at its target, so a run cut short leaves nothing there that could
// pass for it. Entries the player changed since an earlier install stay as
// they are; the record says what was written.
bool UnpackStaged(CInstallRun& run, const std::string& itemName, const PlannedFile& file, CFileFetch& fetch,
                  const Validators& validators)
{
    CRunRecord& record = *run.record;
    std::optional<RecordedFile> before;
    if (const RecordedFile* recorded = record.Of(itemName, file))
        before = *recorded;
    CArchiveKeeper keeper(record, file, before);
    fetch.side.Close();
    UnpackOutcome unpacked = UnpackArchive(fetch.side.Path(), file.target, run.progress, run.window, run.stop, &keeper,
                                           file.inProgramFolder ? &file.recordFolder : nullptr, run.freeBytes);
    theLog.WriteFormatted("Unzipped, (TotalBytesGained: %i )", static_cast<int>(run.progress.doneBytes));
    run.progress.lastUnzipPercent = 0;
    RecordedFile installed = RecordOf(itemName, file, validators);
    installed.whole = unpacked == UnpackOutcome::unpacked;
    record.Save(keeper.Result(std::move(installed)));
    return unpacked == UnpackOutcome::unpacked;
}

// A file at its turn, as the one-at-a-time run takes it: refused, installed
// already, there already, or fetched (ahead, or now), then placed by one
// rename or unpacked from where it was staged. False when it was not
// obtained.
bool InstallFile(CInstallRun& run, const std::string& itemName, size_t index)
{
    const PlannedFile& file = run.order.plan.files[index];
    CProgress& progress = run.progress;
    progress.itemSize = static_cast<uint32_t>(file.declaredSize);
    progress.itemBytes = 0;
    progress.itemIsArchive = file.archive;
    run.currentFileName = file.fileName;
    theLog.WriteBlankLines(1);
    theLog.WriteFormatted("Item name: %s", itemName.c_str());
    theLog.WriteFormatted("Item size: %i", file.declaredSize);
    if (file.refusal) {
        std::string named = file.recordFolder.empty() ? "" : file.recordFolder + "\\";
        theLog.WriteFormatted("Refused path: %s (it holds %s)", (named + file.fileName).c_str(), file.refusal);
        run.lookAhead->Pass(index);
        return false;
    }
    // Only the last level is made: its parents must be there.
    std::string folder = file.target.substr(0, file.target.size() - file.fileName.size());
    bool folderWasThere = folder.empty() || FolderIsThere(folder);
    bool folderThere = folderWasThere || MakeFolder(folder);
    std::vector<std::string> made;
    if (!folderWasThere && folderThere)
        made.push_back(RecordedPath(file.recordFolder));

    // Installed as the record says: the server, when it gave validators, is
    // asked whether its copy changed; otherwise nothing is fetched.
    CRunRecord& record = *run.record;
    Validators askIfChanged;
    if (record.IsInstalledNow(itemName, file) && RecordedAsExpected(record, file)) {
        const RecordedFile& recorded = *record.Of(itemName, file);
        askIfChanged = {recorded.etag, recorded.lastModified};
        if (askIfChanged.Empty()) {
            run.lookAhead->Pass(index);
            return InstalledAlready(run);
        }
    } else if (AlreadyDownloaded(file.target, progress.itemSize,
                                 [&record, &file] { return HoldsExpectedBytes(record, file); })) {
        run.lookAhead->Pass(index);
        // Already there: it counts as if it had just come.
        progress.AddReceived(progress.itemSize);
        return true;
    }

    const DownloadReport report = DownloadReportOf(run);
    // Where there is no folder for it, the file is fetched at its turn beside
    // its target all the same, and fails on its first block as it always has.
    std::shared_ptr<CFileFetch> fetch = run.lookAhead->FetchAtTurn(index, report, folderThere ? "" : file.target,
                                                                   askIfChanged.Empty() ? nullptr : &askIfChanged);
    FetchResult fetched = fetch->Wait();
    // Asked and unchanged, or nobody to ask: what is installed stays.
    if (!askIfChanged.Empty() && !fetched.whole && !run.stop)
        return InstalledAlready(run);
    if (!fetched.whole)
        return false;
    if (!file.archive && !PlaceLooseFile(run, itemName, file, *fetch, fetched.validators, std::move(made)))
        return false;
    theLog.WriteFormatted("Status: %i (TotalBytesGained: %i)", static_cast<int>(run.progress.OverallPercent()),
                          static_cast<int>(progress.doneBytes));
    if (!file.archive)
        return true;
    return UnpackStaged(run, itemName, file, *fetch, fetched.validators);
}

void InstallItem(CInstallRun& run, const PlannedItem& item)
{
    run.currentFileName.clear();
    run.progress.ResetItemProgress();
    run.window.SetInfoTexts(item.name, item.description);
    for (size_t i = 0; i < item.fileCount && !run.stop; ++i) {
        if (!InstallFile(run, item.name, item.firstFile + i))
            run.someItemFailed = true;
    }
}

void FinishRun(CInstallRun& run)
{
    IProgressSink& window = run.window;
    theLog.WriteBlankLines(1);
    if (run.someItemFailed)
        theLog.WriteLine("At least one item not downloaded.");
    theLog.WriteLine("End");

    unsigned position = 100;
    if (run.someItemFailed) {
        position = std::min(run.progress.OverallPercent(), 99u);
    } else {
        window.SetItemProgress(100);
        window.SetOverallProgress(100);
    }
    char finalText[64];
    std::snprintf(finalText, sizeof finalText, "%s (%u%%)", "Installation finished", position);
    window.SetStatus(finalText);
    // A failed run stays marked until the next one starts.
    if (run.someItemFailed)
        window.SetTaskbarProgress(TaskbarProgress::error, position);
    else
        window.SetTaskbarProgress(TaskbarProgress::none, 0);
    run.report.messageDue = run.order.showMessage;
}

}  // namespace

void RunInstall(CInstallRun& run)
{
    IProgressSink& window = run.window;
    const InstallOrder& order = run.order;
    StartRun(run);
    run.progress.totalBytes = order.choice.totalBytes;

    if (!order.pak0Path.empty()) {
        // The game cannot start without it: a copy that failed is no success.
        if (!CopyPak0(order.pak0Path, order.installPath, window, run.stop) && !run.stop)
            run.someItemFailed = true;
    } else {
        theLog.WriteLine("pak0.pk3 file not selected");
        if (order.choice.names.empty()) {
            run.report.nothingChosen = true;
            return;
        }
    }

    MakeFolderWithParents(order.installPath);
    theLog.WriteBlankLines(1);
    theLog.WriteFormatted("Install path: %s", order.installPath.c_str());
    theLog.WriteFormatted("Total bytes: %i", static_cast<int>(run.progress.totalBytes));
    {
        CStagingFolder staging(order.installPath);
        run.record = std::make_unique<CRunRecord>(order.installPath);
        // The run's own file is one of the transfers.
        run.lookAhead = std::make_unique<CLookAhead>(run.network, order.plan.files, staging, run.transfers - 1,
                                                     run.stop, run.record->Survey(order.plan));
        for (const PlannedItem& item : order.plan.items) {
            if (run.stop)
                break;
            InstallItem(run, item);
        }
        // Nothing is fetched ahead any more, and nothing fetched is left behind.
        run.lookAhead.reset();
    }
    if (run.stop) {
        // The window is gone; what was not finished is fetched again by the next run.
        theLog.WriteLine("Installation stopped.");
        return;
    }
    run.progress.ResetItemProgress();
    if (order.catalogue)
        run.report.installedItems =
            InstalledItems(*order.catalogue, order.treeItems, run.record->Record(), run.record->Listing());
    FinishRun(run);
}

void AnswerReport(const InstallReport& report, CWindowOperations& window, CSettings& settings,
                  const std::string& catalogueMessage, HWND owner)
{
    if (report.nothingChosen) {
        window.ShowMessage(nullptr, "You haven't selected anything to instal !", "Quake 3 Tavrin 2",
                           MB_OK | MB_ICONWARNING);
        window.SetStatus("Choose items to install");
        window.SetTaskbarProgress(TaskbarProgress::none, 0);
    }
    // Cleared first: the box waits for the user, and the settings record it
    // as seen. The controls stay locked while it is open.
    if (report.messageDue && settings.showMessage) {
        settings.showMessage = false;
        ShowCatalogueMessage(window, owner, catalogueMessage);
    }
}
