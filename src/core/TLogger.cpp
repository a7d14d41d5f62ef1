/*
 * Filters each message by two separate masks and writes it as one line to the program's log file,
 * standard output or both. Log builds the shared time and type prefix once, then SourceColumn adds
 * the source per output. Each output has its own memory of the last source, since the masks may
 * let different messages through.
 */
#include "core/TLogger.h"

#include "core/CoreText.h"
#include "core/TLogFile.h"
#include "core/Time.h"
#include "platform/os/OsProcess.h"

namespace {

struct TOutputMemory {
    int lastTypes = 0;
    std::string lastSource;
    // Tells "nothing written yet" from a remembered empty source with types 0.
    bool any = false;
};

int g_printMode = LOG_ALL;
int g_logMode = LOG_ALL;
TOutputMemory g_fileMemory;
TOutputMemory g_printMemory;

// For types 257 (LOG_ERR and LOG_AI) and mask 256, the loose test passes and the exact one fails.
// Types of 0 pass only the exact test.
bool Chosen(int types, int mask, int exact) {
    if (exact)
        return (types & mask) == types;
    return (types & mask) != 0;
}

std::string SourceColumn(TOutputMemory& memory, const std::string& source, int types) {
    // A repeat of both source and types gets blanks, counted in characters rather than bytes so
    // that the messages stay aligned.
    if (memory.any && memory.lastTypes == types && memory.lastSource == source) {
        return std::string(CoreText::CountCharacters(source), ' ');
    }
    memory.any = true;
    memory.lastTypes = types;
    memory.lastSource = source;
    return CoreText::ToUpperUnicode(source);
}

} // namespace

void TLogger::setPrintMode(int mask) {
    g_printMode = mask;
}
void TLogger::setLogMode(int mask) {
    g_logMode = mask;
}

void TLogger::changePrintMode(int types, int enable) {
    // Only the given bits change: disabling LOG_DBG (8) in 4095 leaves 4087.
    g_printMode = enable ? (g_printMode | types) : (g_printMode & ~types);
}

void TLogger::changeLogMode(int types, int enable) {
    g_logMode = enable ? (g_logMode | types) : (g_logMode & ~types);
}

int TLogger::getPrintMode() {
    return g_printMode;
}
int TLogger::getLogMode() {
    return g_logMode;
}

void TLogger::ResetMemory() {
    g_fileMemory = TOutputMemory{};
    g_printMemory = TOutputMemory{};
}

std::string TLogger::TypeText(int types) {
    struct TLabel {
        int bit;
        const char* text;
    };
    static constexpr TLabel kOrdered[] = {{LOG_LOAD, "LOAD "}, {LOG_GAME, "GAME "}, {LOG_AI, "AI "},
                                          {LOG_XML, "XML "},   {LOG_NET, "NET "},   {LOG_SAVE, "SAVE "},
                                          {LOG_DEV, "DEV "},   {LOG_DBG, "DBG "}};
    std::string text;
    for (const auto& l : kOrdered) {
        if (types & l.bit)
            text += l.text;
    }
    // Only the most severe of the three levels is shown.
    if (types & LOG_ERR) {
        text += "ERR ";
    } else if (types & LOG_WRN) {
        text += "WRN ";
    } else if (types & LOG_INFO) {
        text += "INFO ";
    }
    // LOG_LOAD with LOG_ERR gives nine characters, cut to "LOAD ERR".
    text.resize(MODE_LENGTH, ' ');
    return text;
}

void TLogger::Log(const std::string& source, const std::string& message, int types, int exact) {
    const bool toFile = Chosen(types, g_logMode, exact);
    const bool toPrint = Chosen(types, g_printMode, exact);
    // Leaving here keeps a filtered message out of both memories.
    if (!toFile && !toPrint)
        return;

    const std::string head = std::string("[")
                                 .append(Time::GetSystemTime("%H:%M:%S"))
                                 .append("] ")
                                 .append(TypeText(types))
                                 .append(" | ");
    if (toFile) {
        const std::string line = head + SourceColumn(g_fileMemory, source, types) + ": " + message;
        // The line already carries its time, hence the 0.
        if (auto& file = TLogFile::AppLogFile())
            file->AddLog(line, 0);
    }
    if (toPrint) {
        os::Print(head + SourceColumn(g_printMemory, source, types) + ": " +
                  CoreText::RemoveUmlauts(message));
    }
}
