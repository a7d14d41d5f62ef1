// Stand-in for the application logger, used only while the foundation library
// is not part of the build. It keeps the same call shape so the localization
// code never needs to change when the real logger arrives.
#pragma once

#include <cstdio>
#include <string>

constexpr int LOG_ERR = 1, LOG_WRN = 2, LOG_INFO = 4, LOG_DBG = 8, LOG_DEV = 16, LOG_LOAD = 64,
              LOG_GAME = 128, LOG_AI = 256, LOG_XML = 512, LOG_NET = 1024, LOG_SAVE = 2048, LOG_ALL = 4095;

class TLogger {
public:
    static void Log(const std::string& source, const std::string& message, int types, int exact = 0) {
        (void)exact;
        if (types & (LOG_ERR | LOG_WRN)) {
            std::fprintf(stderr, "%s | %s: %s\n", (types & LOG_ERR) ? "ERROR" : "WARNING", source.c_str(),
                         message.c_str());
        }
    }
};
