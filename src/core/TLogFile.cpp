#include "core/TLogFile.h"

#include "core/CoreText.h"
#include "core/Time.h"
#include "platform/os/OsFiles.h"
#include "platform/os/OsProcess.h"

std::vector<std::shared_ptr<TLogFile>>& TLogFile::AllLogFiles() {
    static std::vector<std::shared_ptr<TLogFile>> files;
    return files;
}

std::shared_ptr<TLogFile>& TLogFile::AppLogFile() {
    static std::shared_ptr<TLogFile> file;
    return file;
}

std::shared_ptr<TLogFile> TLogFile::Create(const std::string& title, const std::string& filename,
                                           int immediateWrite) {
    auto f = std::make_shared<TLogFile>();
    f->title = title;
    f->filename = filename;
    f->immediateWrite = immediateWrite;
    // A failure here surfaces at the first line that should be written.
    f->created = os::CreateFile(filename) ? 1 : 0;
    AllLogFiles().push_back(f);
    return f;
}

std::string TLogFile::EncodeLine(const std::string& text) {
    std::string bytes = CoreText::ToLatin1Bytes(text);
    bytes += "\r\n";
    return bytes;
}

int TLogFile::AddLog(const std::string& text, int addTime) {
    std::string line = text;
    if (addTime)
        line = std::string("[").append(Time::GetSystemTime("%H:%M:%S")).append("] ").append(text);
    Strings.push_back(line);
    if (!immediateWrite)
        return 1;

    if (!created) {
        // Create could neither make nor empty it: there is no log of this
        // run at all (a folder in the way, a read-only disk). Emptying it
        // now is what Create would have done.
        if (!os::CreateFile(filename))
            os::FatalError("Cannot create logfile: " + filename);
        created = 1;
    }
    std::string bytes;
    bool atEnd = true;
    if (!headerWritten) {
        bytes = EncodeLine(title);
        atEnd = false;
    }
    bytes += EncodeLine(line);
    std::string reason;
    if (!os::WriteIntoFile(filename, bytes, atEnd, &reason)) {
        // The lines stay in Strings; the game is worth more than its log.
        if (!warnedUnwritable)
            os::PrintError("Warning: the log file " + filename + " cannot be written any more (" + reason +
                           "); the game goes on without it.");
        warnedUnwritable = 1;
        return 1;
    }
    headerWritten = 1;
    return 1;
}

void TLogFile::DumpLogs() {
    for (const auto& f : AllLogFiles()) {
        std::string bytes = EncodeLine(f->title);
        for (const auto& line : f->Strings)
            bytes += EncodeLine(line);
        // Marking the title as written makes a later AddLog append to the dumped file instead of
        // starting over with the title.
        if (os::WriteFileAtomic(f->filename, bytes))
            f->headerWritten = 1;
    }
}
