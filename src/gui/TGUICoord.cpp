/*
 * Wraps a position as an object and reads it back out of event data.
 */
#include "gui/TGUICoord.h"

const TTypeInfo& TGUICoord::TypeInfo() {
    static const TTypeInfo info("TGUICoord", &TObject::TypeInfo());
    return info;
}

const TVec2D* TGUICoord::FromData(const TData* data, const std::string& key) {
    if (!data)
        return nullptr;
    const TObjectPtr value = data->Get(key);
    if (!value || !value->IsA("TGUICoord"))
        return nullptr;
    // Points into the stored object, so it is valid only while something still owns that object.
    return &static_cast<const TGUICoord*>(value.get())->vec;
}
