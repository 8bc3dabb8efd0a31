/*
 * Keeps the run-time descriptions of types and finds them by name or type id. Register collects a
 * getter for each record; the first lookup builds an index over them, and a getter is called only
 * when its record is wanted. A table begins with NewType, is filled by Inherit, AddField,
 * AddMethod and Mark, and is checked by EndRecord. Registrations made after the index exists are
 * not found through it.
 */
#include "base/TypeInfo.h"

#include "base/Fields.h"
#include "base/Text.h"

#include <algorithm>
#include <cstring>
#include <cxxabi.h>
#include <deque>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace {

// Turns "(anonymous namespace)::A::B" into "A.B". The inner replacement must come first, since it
// looks for the colons that the outer one removes. If demangling fails, the raw name is used.
std::string DottedName(const std::type_info& id) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(id.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return Text::Replace(Text::Replace(name ? name.get() : id.name(), "(anonymous namespace)::", ""), "::", ".");
}

// Looks for the last dot before any template arguments, so "A.Box<B.C>" gives "Box<B.C>". Without
// a dot the whole name is returned. The result points into the argument.
std::string_view PlainName(std::string_view fullName) {
    return fullName.substr(fullName.rfind('.', fullName.find('<')) + 1);
}

struct Registration {
    const std::type_info* id;
    TypeGetter table;
};

// A local static, so that registering works during static initialization, whichever source file
// comes first.
std::vector<Registration>& Registered() {
    static std::vector<Registration> types;
    return types;
}

/// Built at first use, when every record has registered itself. A record's table is made when it is first asked for:
/// a program uses a part of those it links.
struct RecordIndex {
    RecordIndex() {
        // The names are looked at in place: none may move.
        fullNames.reserve(Registered().size());
        for (const Registration& type : Registered()) {
            byId.emplace(*type.id, type.table);
            const std::string& fullName = fullNames.emplace_back(DottedName(*type.id));
            // A plain name that two types share finds neither.
            if (const auto [entry, added] = byName.emplace(PlainName(fullName), type.table); !added)
                entry->second = nullptr;
        }
        // Full names go in last and overwrite, so a type outside any namespace is still found by
        // its name when another type's plain name clashes with it.
        for (size_t at = 0; at < fullNames.size(); ++at) byName[fullNames[at]] = Registered()[at].table;
    }

    std::vector<std::string> fullNames;
    std::unordered_map<std::string_view, TypeGetter> byName;
    std::unordered_map<std::type_index, TypeGetter> byId;
};

const RecordIndex& Records() {
    static const auto* index = new RecordIndex;
    return *index;
}

template <class Item> const Item* FindNamed(const std::vector<Item>& items, std::string_view name) {
    const auto item = std::ranges::find(items, name, &Item::name);
    return item == items.end() ? nullptr : &*item;
}

} // namespace

// Compares addresses, which relies on each type having a single table.
bool TypeInfo::IsA(const TypeInfo& other) const {
    return this == &other || (base && base->IsA(other));
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    return FindNamed(fields, name);
}
const PropertyInfo* TypeInfo::FindProperty(std::string_view name) const {
    return FindNamed(properties, name);
}

std::shared_ptr<void> TypeInfo::MakeValue() const {
    if (!create) throw Error(ErrorKind::NotSupported, fullName + " has no default constructor");
    return {create(), destroy};
}

// The size must be 1 to 8 bytes. Shifting up and back down copies the sign bit: a signed byte FF
// becomes 255, then -1, while an unsigned one stays 255. An unsigned 64-bit value above the signed
// maximum reads as negative.
int64_t TypeInfo::ReadInteger(const void* value) const {
    uint64_t bits = 0;
    std::memcpy(&bits, value, size);
    const int unused = static_cast<int>(64 - size * 8);
    return isSigned ? static_cast<int64_t>(bits << unused) >> unused : static_cast<int64_t>(bits);
}

void TypeInfo::WriteInteger(void* value, int64_t number) const {
    static_assert(std::endian::native == std::endian::little);
    // Reads back the low bytes that would be stored. For an unsigned byte, 300 reads as 44 and
    // throws before the target is touched.
    if (ReadInteger(&number) != number) throw Error(ErrorKind::Overflow, "the number is out of range");
    std::memcpy(value, &number, size);
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    const auto entry = Records().byName.find(name);
    // A null getter marks a plain name that several types share.
    return entry == Records().byName.end() || !entry->second ? nullptr : &entry->second();
}

const TypeInfo* TypeInfo::Find(const std::type_info& id) {
    const auto entry = Records().byId.find(id);
    return entry == Records().byId.end() ? nullptr : &entry->second();
}

// Calls every getter, so the first use builds the tables of all registered records.
const std::vector<const TypeInfo*>& TypeInfo::AllRecords() {
    static const auto* all = [] {
        auto* tables = new std::vector<const TypeInfo*>;
        for (const Registration& type : Registered()) tables->push_back(&type.table());
        std::ranges::sort(*tables, {}, &TypeInfo::fullName);
        return tables;
    }();
    return *all;
}

namespace FieldTables {

bool Register(const std::type_info& id, TypeGetter table) {
    Registered().push_back({&id, table});
    return true;
}

TypeInfo& NewType(TypeInfo::Kind kind, const std::type_info& id, size_t size) {
    static std::mutex mutex;
    // A deque, because growing it at the end leaves existing tables in place, and others hold
    // their addresses.
    static auto* types = new std::deque<TypeInfo>;
    const std::scoped_lock lock(mutex);
    TypeInfo& type = types->emplace_back();
    type.kind = kind;
    type.id = &id;
    type.size = size;
    type.fullName = DottedName(id);
    type.name = PlainName(type.fullName);
    return type;
}

// Replaces the table's members with the base's, so it must run before any are added and after the
// base is complete. Offsets are shifted to count from the derived object: a field at 8 in a base
// that lies at 16 ends up at 24.
void Inherit(TypeInfo& table, const TypeInfo& base, size_t offset) {
    table.base = &base;
    table.fields = base.fields;
    table.properties = base.properties;
    table.methods = base.methods;
    for (FieldInfo& field : table.fields) {
        field.offset += offset;
        field.inherited = true;
    }
    for (PropertyInfo& property : table.properties) property.offset += offset;
    for (MethodInfo& method : table.methods) method.offset += offset;
}

void AddField(TypeInfo& table, const char* member, size_t offset, TypeGetter type, bool optional, const char* name) {
    // Skips one leading underscore, so "_radius" is listed as "radius". Only views are kept: the
    // strings must outlive the table.
    table.fields.push_back({name ? name : member + (member[0] == '_'), member, offset, type, optional});
}

void AddMethod(TypeInfo& table, const char* name, std::initializer_list<MethodInfo::Parameter> parameters,
               void (*invoke)(void*, void* const*)) {
    // Inserted in front, so a search from the start meets a class's own methods before inherited
    // ones.
    table.methods.insert(table.methods.begin(), {name, parameters, invoke});
}

// Matches member names, underscore included, and ignores unknown ones. Marking an inherited field
// changes this table's copy, not the base's.
void Mark(TypeInfo& table, const char* marker, std::initializer_list<const char*> members) {
    for (FieldInfo& field : table.fields)
        if (std::ranges::count(members, field.memberName) > 0) field.markers.emplace_back(marker);
}

const TypeInfo& EndRecord(TypeInfo& table) {
    // FindField returns the first match, so a later field of the same name finds another address
    // than its own. Inherited fields count too.
    for (const FieldInfo& field : table.fields)
        if (table.FindField(field.name) != &field)
            throw Error(ErrorKind::Argument, table.fullName + " lists '" + std::string(field.name) + "' twice");
    return table;
}

} // namespace FieldTables
