/*
 * Answers type and method questions by walking the parent pointers from the type itself up to a
 * null parent.
 */
#include "base/TTypeInfo.h"

#include "base/TLowerString.h"

TTypeInfo::TTypeInfo(std::string name, const TTypeInfo* parent, std::vector<TMethodEntry> methods)
    : _name(std::move(name)), _parent(parent), _methods(std::move(methods)) {}

bool TTypeInfo::IsA(const std::string& typeName) const {
    for (const TTypeInfo* t = this; t; t = t->_parent) {
        if (t->_name == typeName)
            return true;
    }
    return false;
}

// A derived entry hides a base entry of the same name. The pointer refers into a _methods table,
// so it lives only as long as that TTypeInfo.
const TTypeInfo::TMethodEntry* TTypeInfo::FindMethod(const std::string& name) const {
    const TLowerString key(name);
    for (const TTypeInfo* t = this; t; t = t->_parent) {
        for (const auto& m : t->_methods) {
            if (key.Compare(m.name) == 0)
                return &m;
        }
    }
    return nullptr;
}
