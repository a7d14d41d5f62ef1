#pragma once
// The one call through which the program reports on itself. Each message may
// become a line on standard output and a line in the log file, each filtered
// by its own mask of type bits.
#include <string>

constexpr int LOG_ERR = 1;
constexpr int LOG_WRN = 2;
constexpr int LOG_INFO = 4;
constexpr int LOG_DBG = 8;
constexpr int LOG_DEV = 16;
constexpr int LOG_LOAD = 64;
constexpr int LOG_GAME = 128;
constexpr int LOG_AI = 256;
constexpr int LOG_XML = 512;
constexpr int LOG_NET = 1024;
constexpr int LOG_SAVE = 2048;
constexpr int LOG_ALL = 4095;

class TLogger {
public:
    static constexpr int MODE_LENGTH = 8;

    static void setPrintMode(int mask);
    static void setLogMode(int mask);
    static void changePrintMode(int types, int enable);
    static void changeLogMode(int types, int enable);
    static int getPrintMode();
    static int getLogMode();

    // exact = 0: emitted where types share a bit with the mask; otherwise only
    // where every bit of types is in the mask.
    static void Log(const std::string& source, const std::string& message, int types, int exact = 0);

    // The type column: labels in a fixed order, cut or padded to MODE_LENGTH.
    static std::string TypeText(int types);
    // Forgets the last source of both outputs (module start-up).
    static void ResetMemory();
};
