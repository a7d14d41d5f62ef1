#pragma once
// Base of the reference types: shared through std::shared_ptr, compared by
// identity, with a run-time type name for "is a" checks and event methods
// called by name.
#include <memory>
#include <string>

#include "base/TTypeInfo.h"

class TObject : public std::enable_shared_from_this<TObject> {
public:
    virtual ~TObject() = default;

    static const TTypeInfo& TypeInfo();
    virtual const TTypeInfo& GetTypeInfo() const { return TypeInfo(); }

    const std::string& GetClassName() const { return GetTypeInfo().Name(); }
    bool IsA(const std::string& typeName) const { return GetTypeInfo().IsA(typeName); }
    // The text of the object where a text is needed (data dumps, comparisons).
    virtual std::string ToString() const { return GetClassName(); }
};

using TObjectPtr = std::shared_ptr<TObject>;

// A text held as an object: string values of TData, string senders and limits.
class TStringObject : public TObject {
public:
    explicit TStringObject(std::string text = {}) : value(std::move(text)) {}
    static std::shared_ptr<TStringObject> Create(const std::string& text) {
        return std::make_shared<TStringObject>(text);
    }
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }
    std::string ToString() const override { return value; }

    std::string value;
};

// The text if the object is a string, else null.
const std::string* AsString(const TObject* obj);
