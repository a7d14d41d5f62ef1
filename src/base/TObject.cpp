/*
 * Gives both base types one shared type record, whose address serves as the type's identity.
 */
#include "base/TObject.h"

const TTypeInfo& TObject::TypeInfo() {
    static const TTypeInfo info("TObject", nullptr);
    return info;
}

const TTypeInfo& TStringObject::TypeInfo() {
    static const TTypeInfo info("TString", &TObject::TypeInfo());
    return info;
}

const std::string* AsString(const TObject* obj) {
    // Needs the exact type; a subclass with its own record yields null.
    if (!obj || &obj->GetTypeInfo() != &TStringObject::TypeInfo())
        return nullptr;
    return &static_cast<const TStringObject*>(obj)->value;
}
