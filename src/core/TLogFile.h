#pragma once
// A log file on disk. With immediate writing every line is appended as it is
// added, so the file is complete even if the process dies.
#include <memory>
#include <string>
#include <vector>

class TLogFile {
public:
    std::vector<std::string> Strings;
    std::string title;
    std::string filename;
    int headerWritten = 0;
    int immediateWrite = 1;
    // The file existed (or was made) when it was created.
    int created = 0;
    // A failed write was reported on standard error (once per file).
    int warnedUnwritable = 0;

    // Creates the file (or empties it) and enters it in the process-wide list.
    static std::shared_ptr<TLogFile> Create(const std::string& title, const std::string& filename,
                                            int immediateWrite = 1);
    // Appends a line (optionally prefixed with the time); returns 1. A file that
    // could not be created at all ends the process with "Cannot create
    // logfile: " + name. Once created, a file that cannot take more lines (a
    // full disk, a file-size limit) is reported once on standard error and the
    // program goes on; later lines are tried again, so the log resumes when
    // there is room.
    int AddLog(const std::string& text, int addTime = 0);
    // Rewrites every listed file from memory: title, then every line.
    static void DumpLogs();

    static std::vector<std::shared_ptr<TLogFile>>& AllLogFiles();

    // The program's own log file, written by TLogger; null before start-up.
    static std::shared_ptr<TLogFile>& AppLogFile();

    // Lines on disk: one byte per character, CRLF.
    static std::string EncodeLine(const std::string& text);
};
