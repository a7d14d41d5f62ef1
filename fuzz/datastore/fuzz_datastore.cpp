// Loads arbitrary bytes as a stored data file, saves what was read and loads
// that again: reading must never crash, every save of a loaded container must
// succeed, and the second load must give what the first one did (less the
// entries a file cannot carry).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/ModuleInit.h"
#include "base/TData.h"
#include "core/TLogger.h"
#include "profiles/TDataXmlStorage.h"
#include "resources/TXmlHelper.h"

namespace {

std::string g_in;
std::string g_out;

// What a save of `d` should give back on loading.
TDataPtr Storable(const TData& d, const std::string& ignore, int depth) {
    auto out = TData::Create();
    for (const auto& [key, value] : d.Entries()) {
        if (!TDataXmlStorage::IsStorableKey(key.ToString()))
            continue;
        if (!ignore.empty() && key.StartsWithLower(ignore))
            continue;
        if (auto nested = AsData(value)) {
            auto child = Storable(*nested, ignore, depth + 1);
            // An empty container is an element holding only its layout
            // whitespace, which reads back as that text.
            if (child->Count() == 0)
                out->AddString(key.ToString(), "\n" + std::string(static_cast<size_t>(depth + 1), '\t'));
            else
                out->Add(key, child);
        } else {
            out->AddString(key.ToString(), TDataXmlStorage::XmlSafeText(TData::ValueText(value.get())));
        }
    }
    return out;
}

bool Same(const TData& a, const TData& b) {
    if (a.Count() != b.Count())
        return false;
    for (const auto& [key, value] : a.Entries()) {
        auto other = b.Get(key.ToString());
        if (!other)
            return false;
        auto na = AsData(value);
        auto nb = AsData(other);
        if (static_cast<bool>(na) != static_cast<bool>(nb))
            return false;
        if (na ? !Same(*na, *nb) : TData::ValueText(value.get()) != TData::ValueText(other.get()))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitializeModules();
    TLogger::setPrintMode(0);
    TLogger::setLogMode(0);
    const std::string base = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    g_in = base + "/fuzz_datastore_" + std::to_string(getpid()) + "_in.xml";
    g_out = base + "/fuzz_datastore_" + std::to_string(getpid()) + "_out.xml";
    std::atexit([] {
        // A damaged input is copied aside before anything replaces it, under
        // ".damaged" and then ".damaged-2" onwards when the copies differ.
        for (const std::string& f : {g_in, g_out}) {
            unlink(f.c_str());
            unlink((f + ".damaged").c_str());
            for (int n = 2; n <= 10; ++n)
                unlink((f + ".damaged-" + std::to_string(n)).c_str());
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream f(g_in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TDataXmlStorage storage;
    TDataPtr first = storage.Load(g_in);
    if (!first)
        return 0;
    if (storage.Save(g_out, first) != TDataXmlStorage::SAVE_OK)
        __builtin_trap();
    // What we write must parse strictly, without falling back to recovery.
    {
        TXmlHelper strict;
        if (!strict.LoadDocument(g_out, "", 0))
            __builtin_trap();
    }
    TDataPtr second = TDataXmlStorage().Load(g_out);
    if (!second)
        __builtin_trap();
    if (!Same(*Storable(*first, storage.ignoreKeysStartingWith, 0), *second))
        __builtin_trap();
    return 0;
}
