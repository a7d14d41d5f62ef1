#pragma once

#include <string>

#include "base/TObject.h"

// Root of every on-screen object: a process-unique number that is never reused
// and an identity text. Ids start at 1 and only grow.
class TEntityBase : public TObject {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    TEntityBase();
    virtual ~TEntityBase() = default;

    TEntityBase(const TEntityBase&) = delete;
    TEntityBase& operator=(const TEntityBase&) = delete;

    int GetID() const { return id; }
    // Generates the identity text first when it is still empty.
    const std::string& GetGUID();
    // An empty text stores the type's generated identity instead.
    void SetGUID(const std::string& text);
    virtual std::string GenerateGUID() const;
    // Hook for owners that drop the entity; 1 = removed.
    virtual int Remove() { return 1; }
    std::string ToString() const override { return "TEntityBase"; }

    // Number the next constructed entity would get minus one; tests use it to
    // predict ids without depending on how many entities earlier code made.
    static int GetLastID();

    int id = 0;
    std::string GUID;
};
