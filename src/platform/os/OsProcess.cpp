/*
 * Keeps the process's arguments and title, and wraps standard output, local time, heap trimming
 * and the fatal exit. Both stores are static objects inside functions, built on first use, so even
 * another file's static initialisation can reach them; the getters return references, so a later
 * set shows through.
 */
#include "platform/os/OsProcess.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <malloc.h>

namespace os {

namespace {
std::vector<std::string>& ArgumentStore() {
    static std::vector<std::string> args;
    return args;
}
std::string& TitleStore() {
    static std::string title;
    return title;
}
} // namespace

void SetArguments(int argc, const char* const* argv) {
    auto& args = ArgumentStore();
    args.clear();
    // A null argv gives an empty list, and a null entry becomes an empty text so that later
    // arguments keep their index.
    for (int i = 0; i < argc && argv; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& Arguments() {
    return ArgumentStore();
}

void SetAppTitle(const std::string& title) {
    TitleStore() = title;
}

const std::string& AppTitle() {
    return TitleStore();
}

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PrintError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

std::string FormatLocalTime(const std::string& format) {
    if (format.empty())
        return {};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return {};
    char buf[256];
    size_t n = std::strftime(buf, sizeof buf, format.c_str(), &local);
    if (n == 0)
        return {};
    return std::string(buf, n);
}

bool ReturnFreeMemory() {
    return malloc_trim(0) != 0;
}

void FatalError(const std::string& message) {
    // Standard output goes first so that its pending text is not overtaken by the message.
    std::fflush(stdout);
    PrintError("Fatal error: " + message);
    std::exit(1);
}

} // namespace os
