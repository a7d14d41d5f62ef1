#pragma once

#include <memory>
#include <string>

// One value of the registry: any shared object together with the identity of
// its type, so typed lookups hand back the object only when it is of the
// kind asked for. The type identity is the address of a per-type tag, which
// needs neither a common base class nor run-time type information.
class TRegistryValue {
public:
    TRegistryValue() = default;

    template <class T> static TRegistryValue Of(std::shared_ptr<T> obj) {
        TRegistryValue v;
        if (obj) {
            v._kind = Kind<T>();
            v._ptr = std::move(obj);
        }
        return v;
    }
    static TRegistryValue OfString(const std::string& s) { return Of(std::make_shared<std::string>(s)); }

    template <class T> std::shared_ptr<T> As() const {
        if (!_ptr || _kind != Kind<T>())
            return nullptr;
        return std::static_pointer_cast<T>(_ptr);
    }
    template <class T> bool Is() const { return _ptr && _kind == Kind<T>(); }

    bool IsNull() const { return !_ptr; }
    explicit operator bool() const { return static_cast<bool>(_ptr); }
    bool SameObject(const TRegistryValue& o) const { return _ptr == o._ptr; }

    // The text when the value is a string, else "".
    std::string AsString() const {
        auto s = As<std::string>();
        return s ? *s : std::string();
    }

    template <class T> static const void* Kind() {
        static const char tag = 0;
        return &tag;
    }

private:
    std::shared_ptr<void> _ptr;
    const void* _kind = nullptr;
};
