#include "screens/TEntityBase.h"

namespace {
int lastEntityID = 0;
}

TEntityBase::TEntityBase() : id(++lastEntityID) {
    // The derived parts do not exist yet, so every entity starts with the base
    // type's text; SetGUID("") later gives the type-specific one.
    GUID = TEntityBase::GenerateGUID();
}

const std::string& TEntityBase::GetGUID() {
    if (GUID.empty())
        GUID = GenerateGUID();
    return GUID;
}

void TEntityBase::SetGUID(const std::string& text) {
    GUID = text.empty() ? GenerateGUID() : text;
}

std::string TEntityBase::GenerateGUID() const {
    return "entitybase-" + std::to_string(id);
}

const TTypeInfo& TEntityBase::TypeInfo() {
    static const TTypeInfo info("TEntityBase", &TObject::TypeInfo());
    return info;
}

int TEntityBase::GetLastID() {
    return lastEntityID;
}
