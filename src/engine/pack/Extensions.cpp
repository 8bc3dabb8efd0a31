/*
 * Collects what the registration macros add into one table that lives as long as the program. The
 * macros call the Add functions from static initializers, and the content compiler's code reads
 * the table afterwards through Registered.
 */
#include "engine/pack/Extensions.h"

namespace Engine::PackRegistry {

// The table is created on the first call, so registration works whatever order the source files
// are initialized in.
Extensions& Registered() {
    static Extensions extensions;
    return extensions;
}

// emplace does not overwrite: a second builder of the same name is dropped and the result is
// false.
bool AddBuilder(const char* name, Builder builder) {
    return Registered().builders.emplace(name, builder).second;
}
bool AddGroupBuilder(const char* name, GroupBuilder builder) {
    return Registered().groupBuilders.emplace(name, builder).second;
}
bool AddLateBuilder(const char* name, const char* assetType, LateBuilder builder) {
    return Registered().lateBuilders.emplace(name, Extensions::Late{assetType, builder}).second;
}
bool AddFileBuilder(const char* extension, FileBuilder builder) {
    return Registered().fileBuilders.emplace(extension, builder).second;
}
bool AddShorthand(const char* key, Shorthand expand) {
    return Registered().shorthands.emplace(key, expand).second;
}

// The getter is stored uncalled, so registering needs no type information yet.
bool AddValueRule(TypeGetter type, ValueRule rule) {
    Registered().valueRules.emplace_back(type, rule);
    return true;
}

bool AddCheck(Check check) {
    Registered().checks.push_back(check);
    return true;
}

bool AddFinisher(Finisher finisher) {
    Registered().finishers.push_back(finisher);
    return true;
}

} // namespace Engine::PackRegistry
