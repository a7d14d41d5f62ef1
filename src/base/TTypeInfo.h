#pragma once
// Run-time type description of a reference type: its name, its base type and
// the event methods callable by name. One static instance per class, defined
// next to the class, e.g.
//
//   const TTypeInfo& TGUIButton::TypeInfo() {
//       static const TTypeInfo info("TGUIButton", &TGUIobject::TypeInfo(),
//                                   {TTypeInfo::Method<&TGUIButton::OnClickButtons>("OnClickButtons")});
//       return info;
//   }
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject;
class TEventBase;

class TTypeInfo {
public:
    using Invoker = std::function<void(TObject&, const std::shared_ptr<TEventBase>&)>;

    struct TMethodEntry {
        std::string name;
        Invoker call;
    };

    TTypeInfo(std::string name, const TTypeInfo* parent, std::vector<TMethodEntry> methods = {});

    const std::string& Name() const { return _name; }
    const TTypeInfo* Parent() const { return _parent; }
    // This type or one it derives from has the name (exact spelling).
    bool IsA(const std::string& typeName) const;
    // Case-insensitive lookup through this type and its bases, nearest first.
    const TMethodEntry* FindMethod(const std::string& name) const;

    // Wraps a member function taking the event (returning void or anything
    // else, which is ignored) into a table entry.
    template <auto M> static TMethodEntry Method(const char* name) {
        return {name, [](TObject& obj, const std::shared_ptr<TEventBase>& ev) { CallMember<M>(obj, ev); }};
    }

private:
    template <class C, class R, class A> static C& ClassOf(R (C::*)(A));

    template <auto M> static void CallMember(TObject& obj, const std::shared_ptr<TEventBase>& ev) {
        using C = std::remove_reference_t<decltype(ClassOf(M))>;
        (static_cast<C&>(obj).*M)(ev);
    }

    std::string _name;
    const TTypeInfo* _parent;
    std::vector<TMethodEntry> _methods;
    std::vector<std::string> _lowerNames;
};
