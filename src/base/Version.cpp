/*
 * The version comes from a macro, which the build must define.
 */
#include "base/Version.h"

std::string_view ProgramVersion() {
    return GRAVIK_VERSION;
}
